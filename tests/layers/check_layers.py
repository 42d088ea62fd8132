#!/usr/bin/env python3
"""Every include of the project's own headers points down the layers, never up:

    core, text      the bottom: dates, money, era table, the user port; text and encodings
    platform        what the operating system gives
    db              the Firebird layer and the data module
    acc             the account system and the balance computation
    link            the statement blocks and the statement data maker
    export          the XML writer and the statement export
    app/startup     start-up, the application information, the logon
    app/history     the history of the files written on the installation
    app/run         the run sequence the wizard, the command line and the batch share
    app/cli         the command line and its batch
    ui              every window and widget (Qt)

A folder may include its own headers and those of the folders below it. zaimudb/ builds the
databases: it stands on db/ and acc/, never on the program layers. Every file of the widget
library (named on the command line) lies in ui/, so no window hides in a core folder.

    check_layers.py SOURCE_ROOT [WIDGET_SOURCE ...]

Prints every include that crosses a rule and exits 1 when there is one.
"""
import pathlib
import re
import sys

ORDER = ["core", "text", "platform", "db", "acc", "link", "export",
         "app/startup", "app/history", "app/run", "app/cli", "ui"]
ALLOWED = {
    "core": {"core"},
    "text": {"text"},
    "zaimudb": {"core", "text", "platform", "db", "acc", "zaimudb"},
}
for level, folder in enumerate(ORDER):
    if folder not in ALLOWED:
        ALLOWED[folder] = set(ORDER[: level + 1])
INCLUDE = re.compile(r'^\s*#\s*include\s+"((?:app/)?[a-z0-9_]+)/[^"]+"', re.MULTILINE)


def main():
    root = pathlib.Path(sys.argv[1])
    src, ui = (root / "src").resolve(), (root / "src" / "ui").resolve()
    widget_files = [pathlib.Path(p).resolve() for p in sys.argv[2:]]
    faults = [f"{p.relative_to(src)}: a widget file outside src/ui/" for p in widget_files
              if src in p.parents and ui not in p.parents]  # generated files lie in the build
    files = [p for top in ("src", "zaimudb") for p in (root / top).rglob("*")
             if p.suffix in (".h", ".cpp")]
    for path in files:
        relative = path.relative_to(root)
        folder = relative.parts[1] if relative.parts[0] == "src" else relative.parts[0]
        if folder == "app":
            folder = "/".join(relative.parts[1:3])
        if folder not in ALLOWED:
            continue
        for target in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if target not in ALLOWED and target != "zaimudb":
                continue  # a generated header or a third party's
            if target not in ALLOWED[folder]:
                faults.append(f"{relative}: includes {target}/ (allowed: {', '.join(sorted(ALLOWED[folder]))})")
    for fault in sorted(set(faults)):
        print(fault)
    print(f"check_layers: {len(files)} files, {len(set(faults))} across the rules")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
