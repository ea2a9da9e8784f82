#!/usr/bin/env bash
# Regenerates every generated file under content/ from the scripts beside this
# one, in dependency order (tables, then the character, the items, the
# character template, UI art, fonts, sounds, scenes, then the icons rendered
# from all of them), and checks that every record of the tables can be shown.
# Stops at the first step that fails. Needs blender, python3-numpy,
# python3-pil, python3-fonttools, fonts-noto-cjk and vorbis-tools.
#   tools/content/make_all.sh
set -euo pipefail
cd "$(dirname "$0")/../.."

# Debian's python, which has the numpy, PIL and fontTools packages.
PYTHON=/usr/bin/python3
# A Python error in a Blender script would otherwise still exit 0.
BLENDER=(blender -t 1 -b --factory-startup --python-exit-code 1 --python)

step() {
    echo "== $*"
    "$@"
}

step "$PYTHON" tools/content/make_tables.py
step "${BLENDER[@]}" tools/content/blender/make_character.py
step "${BLENDER[@]}" tools/content/blender/make_catalogue.py
step "$PYTHON" tools/content/make_character_template.py
step "$PYTHON" tools/content/make_ui_art.py
step "$PYTHON" tools/content/make_banners.py
step "$PYTHON" tools/content/make_cjk_font.py
step "$PYTHON" tools/content/make_sounds.py
step "$PYTHON" tools/content/make_main_scene.py
step cmake --build --preset release --target vestiqora-studio
step build/release/tools/studio/vestiqora-studio icons
step "$PYTHON" tools/content/check_content.py
