#!/usr/bin/env python3
"""Where the bytes of the shipped Windows programs come from. Relinks each of saver, setup and
scrpack from its build tree's objects with a linker map (into a scratch file; the built program
is not touched), then sums the input sections by the library they came from and the output
section they went to, largest first.

    size_map.py BUILD_TREE [PROGRAM...]     (default programs: saver setup scrpack)
"""

import collections
import re
import shlex
import subprocess
import sys
from pathlib import Path

SECTIONS = (".text", ".rdata", ".data", ".pdata", ".xdata")
# " .text.name  0x0000000140001000  0x1a4 path/libfoo.a(member.o)" or the same with the name on
# the line before.
LINE = re.compile(r"^ (?:\.\S+)?\s+0x[0-9a-f]+\s+0x([0-9a-f]+)\s+(\S.*)$")
TOP = 20


def library(source: str) -> str:
    name = Path(source.split("(")[0]).name if "(" in source else ""
    # CMake hands a program's own objects to the linker as objects.a.
    return name if name and name != "objects.a" else "(the program's own objects)"


def relink_with_map(tree: Path, program: str, scratch: Path) -> Path:
    folder = next((d for d in (tree / program, tree / "tools" / program) if (d / "CMakeFiles").is_dir()), None)
    if folder is None:
        sys.exit(f"size_map: no build folder for {program} in {tree}")
    # link.txt gathers the objects into an archive, then links: the link is its last line.
    lines = (folder / "CMakeFiles" / f"{program}.dir" / "link.txt").read_text().strip().splitlines()
    map_file = scratch / f"{program}.map"
    args = shlex.split(lines[-1])
    out = args.index("-o")
    args[out + 1] = str(scratch / f"{program}.exe")
    args = [a for a in args if not a.startswith("-Wl,--out-implib")]
    args.append(f"-Wl,-Map={map_file}")
    for line in lines[:-1]:
        subprocess.run(line, shell=True, cwd=folder, check=True)
    subprocess.run(args, cwd=folder, check=True)
    return map_file


def sums(map_file: Path) -> collections.Counter:
    totals: collections.Counter = collections.Counter()
    section = None
    for raw in map_file.read_text(errors="replace").splitlines():
        if raw.startswith("."):
            section = raw.split()[0]
            continue
        match = LINE.match(raw)
        if match and section in SECTIONS:
            size = int(match.group(1), 16)
            if size:
                totals[(library(match.group(2)), section)] += size
    return totals


def report(program: str, totals: collections.Counter) -> None:
    by_library: collections.Counter = collections.Counter()
    for (lib, _), size in totals.items():
        by_library[lib] += size
    print(f"\n{program}.exe: {sum(by_library.values()) / 1024:.0f} KiB of code and data by library")
    print(f"| library | KiB | " + " | ".join(SECTIONS) + " |")
    print("|---|---|" + "---|" * len(SECTIONS))
    for lib, size in by_library.most_common(TOP):
        cells = " | ".join(f"{totals[(lib, s)] / 1024:.0f}" for s in SECTIONS)
        print(f"| {lib} | {size / 1024:.0f} | {cells} |")
    rest = sum(size for lib, size in by_library.most_common()[TOP:])
    if rest:
        print(f"| (the other {len(by_library) - TOP}) | {rest / 1024:.0f} |" + " |" * len(SECTIONS))


def main() -> None:
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    tree = Path(sys.argv[1]).resolve()
    programs = sys.argv[2:] or ["saver", "setup", "scrpack"]
    scratch = tree / "size-map"
    scratch.mkdir(exist_ok=True)
    for program in programs:
        report(program, sums(relink_with_map(tree, program, scratch)))


if __name__ == "__main__":
    main()
