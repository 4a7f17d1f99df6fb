#!/usr/bin/env python3
"""Runs a screen saver full screen under Wine and takes screenshots: the demo's second half.

    demo_run.py --saver Demo.scr --out build/demo --bin build/win64/bin [--seconds 20]

Uses the Wine test harness's session (a private Xvfb at 1920x1080 and a fresh prefix under
OUT/wine). With DISPLAY set, the saver runs on that display instead and the screenshots come from
it. Writes OUT/shots/*.ppm and OUT/contact-sheet.png."""

from __future__ import annotations

import argparse
import os
import shutil
import subprocess
import sys
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent / "tests" / "wine"))

import wine_session  # noqa: E402
from harness import WineSession  # noqa: E402
from session_state import SessionState  # noqa: E402


def main() -> int:
    parser = argparse.ArgumentParser()
    parser.add_argument("--saver", type=Path, required=True)
    parser.add_argument("--out", type=Path, required=True)
    parser.add_argument("--bin", type=Path, required=True)
    parser.add_argument("--seconds", type=float, default=20)
    args = parser.parse_args()

    user_display = os.environ.get("DISPLAY")
    os.environ.setdefault("SAVER_WINE_SCREEN", "1920x1080x24")
    state_file = (args.out / "wine" / "session.json").resolve()
    state_file.parent.mkdir(parents=True, exist_ok=True)
    shots = args.out / "shots"
    shutil.rmtree(shots, ignore_errors=True)
    shots.mkdir(parents=True)

    os.environ["SAVER_WINE_BIN"] = str(args.bin.resolve())
    os.environ["SAVER_WINE_SESSION"] = str(state_file)
    try:
        if wine_session.setup(state_file) != 0:
            print("demo: the Wine session did not start", file=sys.stderr)
            return 1
        session = WineSession(SessionState.load(state_file), args.bin)
        if user_display:
            session.env["DISPLAY"] = user_display
            print(f"demo: showing on DISPLAY={user_display}")
        saver = session.state.scratch / args.saver.name
        shutil.copy2(args.saver, saver)
        session.mouse_move(5, 5)
        process = session.start(saver, ["/s"])
        started = time.monotonic()
        count = 0
        time.sleep(2.0)
        while time.monotonic() - started < args.seconds:
            # Uncompressed: a PNG of the whole screen takes seconds to write on a busy machine.
            session._x_tool(["import", "-window", "root", "-depth", "8", f"ppm:{shots / f'shot-{count:02d}.ppm'}"])
            count += 1
            time.sleep(max(0.0, 2.2 - (time.monotonic() - started) % 2.2))
        alive = process.running
        session.mouse_move(400, 400)  # the user comes back: the saver ends
        try:
            code = process.wait(timeout=15)
        except subprocess.TimeoutExpired:
            process.kill()
            code = None
        print(f"demo: {count} screenshots; saver was running until the mouse moved: {alive}; exit code {code}")
    finally:
        if state_file.exists():
            wine_session.cleanup(state_file)

    sheet = args.out / "contact-sheet.png"
    subprocess.run(["montage", *sorted(map(str, shots.glob("shot-*.ppm"))), "-geometry", "480x270+6+6",
                    "-tile", "3x", "-background", "#202020", str(sheet)], check=True, timeout=300)
    return 0 if alive and code == 0 else 1


if __name__ == "__main__":
    sys.exit(main())
