# Builds every item of the style tables: the first items (make_items.py) and
# the catalogue's variants, one module per kind of item.
#   blender -t 1 -b --factory-startup --python tools/content/blender/make_catalogue.py [-- NAME ...]
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import items_accessories  # noqa: E402
import items_backgrounds  # noqa: E402
import items_cloths  # noqa: E402
import items_hair  # noqa: E402
import items_textures  # noqa: E402
import make_items  # noqa: E402
import vq_common as vq  # noqa: E402

ITEMS = {**make_items.ITEMS, **items_hair.ITEMS, **items_cloths.ITEMS, **items_accessories.ITEMS,
         **items_backgrounds.ITEMS, **items_textures.ITEMS}


def main():
    wanted = vq.script_args() or list(ITEMS)
    unknown = [name for name in wanted if name not in ITEMS]
    if unknown:
        sys.exit("unknown items: " + ", ".join(unknown))
    for name in wanted:
        vq.reset_scene()
        ITEMS[name]()


if __name__ == "__main__":
    main()
