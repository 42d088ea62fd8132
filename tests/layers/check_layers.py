#!/usr/bin/env python3
"""Every include of the project's own headers points down the layers, never up:

    core, text      the bottom: dates, money, era table, the user port; text and encodings
    platform        what the operating system gives
    db              the Firebird layer and the data module
    acc             the account system and the balance computation
    link            the statement blocks and the statement data maker
    export          the XML writer and the statement export
    app             start-up, the run sequence, the command line
    wizard          every window and widget (Qt)

A folder may include its own headers and those of the folders below it. The windows and widgets
that still live in db/ and acc/ (the files of the widget library, named on the command line) are
the user interface wherever they lie: they may include anything below the wizard, and nothing of
the core may include them. zaimudb/ builds the databases: it stands on db/ and acc/, never on the
program layers.

    check_layers.py SOURCE_ROOT [WIDGET_SOURCE ...]

Prints every include that crosses a rule and exits 1 when there is one.
"""
import pathlib
import re
import sys

ORDER = ["core", "text", "platform", "db", "acc", "link", "export", "app", "wizard"]
ALLOWED = {
    "core": {"core"},
    "text": {"text"},
    "zaimudb": {"core", "text", "platform", "db", "acc", "zaimudb"},
}
for level, folder in enumerate(ORDER):
    if folder not in ALLOWED:
        ALLOWED[folder] = set(ORDER[: level + 1])
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z0-9_]+)/[^"]+"', re.MULTILINE)


def main():
    root = pathlib.Path(sys.argv[1])
    widgets = {pathlib.Path(p).resolve().with_suffix("") for p in sys.argv[2:]}
    faults = []
    files = [p for top in ("src", "zaimudb") for p in (root / top).rglob("*")
             if p.suffix in (".h", ".cpp")]
    for path in files:
        relative = path.relative_to(root)
        folder = relative.parts[1] if relative.parts[0] == "src" else relative.parts[0]
        if folder not in ALLOWED:
            continue
        is_widget = path.resolve().with_suffix("") in widgets
        allowed = set(ORDER) if is_widget else ALLOWED[folder]
        for target in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if target not in ALLOWED and target != "zaimudb":
                continue  # a generated header or a third party's
            if target not in allowed:
                faults.append(f"{relative}: includes {target}/ (allowed: {', '.join(sorted(allowed))})")
    # Nothing of the core includes a widget file, wherever it lies.
    for path in files:
        relative = path.relative_to(root)
        if path.resolve().with_suffix("") in widgets or relative.parts[:2] == ("src", "wizard"):
            continue
        for line in re.findall(r'^\s*#\s*include\s+"([^"]+)"', path.read_text(encoding="utf-8"), re.MULTILINE):
            target = (root / "src" / line).resolve().with_suffix("")
            if target in widgets:
                faults.append(f"{relative}: includes the widget file {line}")
    for fault in sorted(set(faults)):
        print(fault)
    print(f"check_layers: {len(files)} files, {len(set(faults))} includes across the rules")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
