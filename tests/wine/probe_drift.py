#!/usr/bin/env python3
"""The drift probe (make probe-drift): a show of drifting photos at 1920 x 1080 under Wine, in a
session of its own whose Xvfb screen has that size. It prints how evenly the drift's frames
reached the screen (the share of gaps between two frames within 1.5 x the frame period, aim 99 %,
and the worst gap), read from the saver's own debug line for every item ("drift: N gaps at P ms,
K within 1.5x, worst W ms"), and the key-to-close latency while a picture drifts (aim at most
100 ms: from the key until the show's window is no longer on the screen), for keys sent at moments
spread over the items' time, with the time until the program has ended beside it. Figures, not a
test: nothing here fails on a slow machine.

    DRIFT_SECONDS  how long the pacing show runs (default 40)
    DRIFT_KEYS     keys sent for the latency, one saver run each (default 8)
    DRIFT_STRENGTH gentle or strong (default gentle)

Needs SAVER_WINE_BIN (the Makefile sets it to build/win64/bin). The session lives in
build/win64/probe-drift and is stopped at the end, also after a failure. Figures from a busy
machine read high: compare runs on a quiet one.
"""

from __future__ import annotations

import os
import re
import statistics
import subprocess
import sys
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

from session_state import STATE_ENV, SessionState  # noqa: E402

WIDTH, HEIGHT = 1920, 1080
TITLE = "Drift Probe"
GAPS = re.compile(r"drift: (\d+) gaps at ([\d.]+) ms, (\d+) within 1\.5x, worst (\d+) ms")
# The saver's own account of a close (tick counts inside the program).
CLOSE = re.compile(r"close: input queued (\d+) ms, hidden after (\d+) ms, handler after (\d+) ms, done after (\d+) ms")
# Photo shapes: a 4:3 one leaves bars (the view is 1440 x 1080), a 16:9 one fills the screen.
PHOTOS = [("3000x2250", "red", "blue"), ("3840x2160", "yellow", "green"), ("3000x2250", "white", "purple"),
          ("3840x2160", "orange", "navy")]
POLL_SECONDS = 0.003


def make_photos(folder: Path) -> list[Path]:
    folder.mkdir(parents=True, exist_ok=True)
    paths = []
    for k, (size, a, b) in enumerate(PHOTOS):
        path = folder / f"drift{k}_{size}.jpg"
        if not path.exists():
            # Grain gives the picture detail everywhere, as a photo has: the drift's filter works
            # on every pixel whatever it holds, but a plain picture would hide a shimmer.
            subprocess.run(["convert", "-size", size, f"gradient:{a}-{b}", "-attenuate", "0.4", "+noise", "Gaussian",
                            "-quality", "90", str(path)], check=True)
        paths.append(path)
    return paths


def visible(session, title: str) -> bool:
    result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"], env=session.env,
                            capture_output=True, text=True)
    return result.returncode == 0 and bool(result.stdout.strip())


def gap_lines(text: str) -> list[tuple[int, float, int, int]]:
    return [(int(m[1]), float(m[2]), int(m[3]), int(m[4])) for m in GAPS.finditer(text)]


def main() -> int:
    bin_dir = os.environ.get("SAVER_WINE_BIN")
    if not bin_dir:
        print("SAVER_WINE_BIN is not set (make probe-drift sets it)", file=sys.stderr)
        return 2
    root = Path(bin_dir).resolve().parent / "probe-drift"
    root.mkdir(parents=True, exist_ok=True)
    state_file = root / "session.json"
    os.environ[STATE_ENV] = str(state_file)
    os.environ["SAVER_WINE_SCREEN"] = f"{WIDTH}x{HEIGHT}x24"
    seconds = float(os.environ.get("DRIFT_SECONDS", "40"))
    keys = int(os.environ.get("DRIFT_KEYS", "8"))
    strength = os.environ.get("DRIFT_STRENGTH", "gentle")

    import wine_session
    from harness import WineSession
    from slideshow_fixture import build_saver

    if wine_session.setup(state_file) != 0:
        return 1
    try:
        session = WineSession.from_state(SessionState.load(state_file))
        photos = make_photos(root / "photos")
        # Items change every 6 s through a crossfade: the next transition starts from the frame
        # on screen, and each drift from where its transition ended.
        items = [{"file": p, "caption": {"text": f"Photo {k + 1}", "position": "bottom-left"}}
                 for k, p in enumerate(photos)]
        saver = build_saver(session, TITLE, items, saver={"effects": [115], "fit": "3840x2160"},
                            defaults={"seconds": 6, "drift": strength})

        # Frame gaps: the saver writes one line per drift to the debug output.
        process = session.start(saver, ["/s"], env={"WINEDEBUG": "-all,+debugstr"})
        session.inspect(title=TITLE, timeout=60)
        time.sleep(seconds)
        session.close_window(title=TITLE)
        process.wait(timeout=30)
        lines = gap_lines(Path(process.stderr_path).read_text(errors="replace"))
        total = sum(g for g, _, _, _ in lines)
        within = sum(w for _, _, w, _ in lines)
        worst = max((w for _, _, _, w in lines), default=0)
        period = lines[0][1] if lines else 0.0
        print(f"\ndrift {strength} at {WIDTH} x {HEIGHT}, {len(lines)} items over {seconds:.0f} s, "
              f"frame period {period:.2f} ms")
        for k, (g, _, w, worst_item) in enumerate(lines):
            print(f"  item {k}: {g} gaps, {w} within 1.5x ({100.0 * w / g if g else 0:.1f} %), worst {worst_item} ms")

        # Key-to-close while drifting: each key in a fresh run, at a moment inside an item's time.
        latencies, exits = [], []
        print()
        for k in range(keys):
            process = session.start(saver, ["/s"], env={"WINEDEBUG": "-all,+debugstr"})
            session.inspect(title=TITLE, timeout=60)
            moment = 2.0 + (k * 6.0 / max(keys, 1)) % 6.0
            time.sleep(moment)
            start = time.monotonic()
            session.key("space")
            while visible(session, TITLE) and time.monotonic() - start < 10:
                time.sleep(POLL_SECONDS)
            latencies.append((time.monotonic() - start) * 1000)
            while process.running and time.monotonic() - start < 30:
                time.sleep(POLL_SECONDS)
            exits.append((time.monotonic() - start) * 1000)
            process.wait(timeout=30)
            inside = CLOSE.search(Path(process.stderr_path).read_text(errors="replace"))
            account = (f" (inside: queued {inside[1]}, then hidden after {inside[2]}, close handler after "
                       f"{inside[3]}, its steps {inside[4]} ms)" if inside else "")
            print(f"  key {k + 1} at {moment:.2f} s after the window appeared: closed in {latencies[-1]:.0f} ms, "
                  f"ended in {exits[-1]:.0f} ms{account}")

        print("\n| size | strength | frame gaps | within 1.5 x period | worst gap ms | keys | key-to-close median ms "
              "| worst ms | key-to-end median ms | worst ms |")
        print("|---|---|---:|---:|---:|---:|---:|---:|---:|---:|")
        share = f"{100.0 * within / total:.1f} %" if total else "(no frames)"
        lat = (f"{statistics.median(latencies):.0f} | {max(latencies):.0f}" if latencies else " | ")
        end = (f"{statistics.median(exits):.0f} | {max(exits):.0f}" if exits else " | ")
        print(f"| {WIDTH} × {HEIGHT} | {strength} | {total} | {share} | {worst} | {len(latencies)} | {lat} | {end} |")
        return 0
    finally:
        wine_session.cleanup(state_file)


if __name__ == "__main__":
    sys.exit(main())
