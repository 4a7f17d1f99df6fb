#!/usr/bin/env python3
"""Decoding speed of the Windows build under Wine: decode_bench.exe on a 24-megapixel JPEG and on
12-megapixel TIFFs (JPEG-compressed, LZW) and a PNG, drawn once with ImageMagick and libtiff's
tools into build/bench-win-decode. Prints decode_bench's lines: best and median time of one
decode, and the processor time per decode.

    run_decode_bench.py DECODE_BENCH_EXE [DECODE_BENCH_EXE...]

More than one program (say the same bench linked against two builds of the libraries) run in
turn, ROUNDS times (default 3), so that a change of the machine's load meets all of them alike.
REPEATS (default 10) decodes per picture and run. Figures from a busy machine read high: compare
runs made together."""

from __future__ import annotations

import os
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "wine"))

from session_state import STATE_ENV, SessionState  # noqa: E402


def draw(folder: Path) -> list[Path]:
    """The pictures, made once: noise over gradients, so that the files carry a photo's detail."""
    folder.mkdir(parents=True, exist_ok=True)
    pictures = []

    def made(name: str, *commands: list[str]) -> None:
        path = folder / name
        if not path.exists():
            for command in commands:
                subprocess.run(command, check=True, cwd=folder)
        pictures.append(path)

    photo = ["-attenuate", "0.4", "+noise", "Gaussian", "-blur", "0x0.7"]
    made("photo-24mp.jpg", ["convert", "-size", "6000x4000", "gradient:#c04020-#2050d0", *photo,
                            "-quality", "90", "-sampling-factor", "2x2", "photo-24mp.jpg"])
    made("plain-12mp.tif", ["convert", "-size", "4000x3000", "gradient:#20a040-#e0d030", *photo,
                            "-depth", "8", "-compress", "none", "plain-12mp.tif"])
    made("jpeg-12mp.tif", ["tiffcp", "-c", "jpeg:90", "-r", "16", "plain-12mp.tif", "jpeg-12mp.tif"])
    made("lzw-12mp.tif", ["tiffcp", "-c", "lzw:2", "-r", "16", "plain-12mp.tif", "lzw-12mp.tif"])
    made("photo-12mp.png", ["convert", "plain-12mp.tif", "photo-12mp.png"])
    return [p for p in pictures if p.name != "plain-12mp.tif"]


def main() -> int:
    programs = [Path(p).resolve() for p in sys.argv[1:]]
    if not programs:
        sys.exit(__doc__)
    rounds = int(os.environ.get("ROUNDS", "3"))
    repeats = int(os.environ.get("REPEATS", "10"))
    root = ROOT / "build" / "bench-win-decode"
    pictures = draw(root / "pictures")
    state_file = root / "session.json"
    os.environ[STATE_ENV] = str(state_file)
    # The session's own checks run wininspect from the build's bin folder.
    os.environ.setdefault("SAVER_WINE_BIN", str(programs[0].parent))

    import wine_session
    from harness import WineSession

    if wine_session.setup(state_file) != 0:
        return 1
    try:
        session = WineSession.from_state(SessionState.load(state_file))
        names = [session.windows_path(p) for p in pictures]
        with open("/proc/loadavg") as f:
            print(f"load average before: {f.read().split()[0]}")
        for r in range(rounds):
            for program in programs:
                result = session.run(program, [repeats, *names], timeout=1800)
                print(f"round {r + 1}, {program}:\n{result.stdout}{result.stderr}", end="", flush=True)
                if result.returncode != 0:
                    return 1
        with open("/proc/loadavg") as f:
            print(f"load average after: {f.read().split()[0]}")
    finally:
        wine_session.cleanup(state_file)
    return 0


if __name__ == "__main__":
    sys.exit(main())
