"""Changes targets of an XLIFF file as a translator's tool would: loads it
with translate-toolkit's store, sets the target of each unit named, saves it.

    change_targets.py IN.xlf OUT.xlf UNIT_ID=TARGET...
"""
import sys

from translate.storage import factory


def main(source, destination, *changes):
    targets = dict(change.split("=", 1) for change in changes)
    store = factory.getobject(source)
    for unit in store.units:
        unit_id = unit.xmlelement.get("id")
        if unit_id in targets:
            unit.target = targets.pop(unit_id)
    if targets:
        sys.exit(f"no units {sorted(targets)}")
    store.savefile(destination)


if __name__ == "__main__":
    main(*sys.argv[1:])
