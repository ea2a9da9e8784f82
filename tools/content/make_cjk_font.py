#!/usr/bin/env python3
"""Writes content/font/NotoSansSC-Labels.otf: the Simplified Chinese face of
Debian's Noto Sans CJK (package fonts-noto-cjk, SIL Open Font License 1.1),
cut down to the characters of the app's fixed Chinese labels, which neither
the Korean nor the Japanese font has (读, 简 ...). Needs python3-fonttools.
Deterministic; run from anywhere with /usr/bin/python3."""
import pathlib
import shutil

from fontTools import subset
from fontTools.ttLib import TTCollection

SOURCE = pathlib.Path("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc")
LICENCE = pathlib.Path("/usr/share/doc/fonts-noto-cjk/copyright")
FONT_DIR = pathlib.Path(__file__).resolve().parents[2] / "content" / "font"
# The save-slot screen's mode labels, and the language names.
LABELS = "保存读取简体中文繁體"

font = next(f for f in TTCollection(SOURCE).fonts if f["name"].getDebugName(4) == "Noto Sans CJK SC")
options = subset.Options()
options.name_IDs = ["*"]  # keep the copyright and licence names
options.notdef_outline = True
options.recalc_timestamp = False
subsetter = subset.Subsetter(options)
subsetter.populate(text=LABELS)
subsetter.subset(font)
font.recalcTimestamp = False
FONT_DIR.mkdir(parents=True, exist_ok=True)
font.save(FONT_DIR / "NotoSansSC-Labels.otf")
shutil.copyfile(LICENCE, FONT_DIR / "LICENSE-noto-cjk.txt")
