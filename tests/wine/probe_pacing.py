#!/usr/bin/env python3
"""The pacing probe (make probe-pacing): effects played through the saver's transition worker,
window and blit under Wine (tests/winprog/pacingprobe) at several screen sizes, in a Wine session
of its own whose Xvfb screen holds the largest size. For every effect and size it prints the real
duration over the designed one (frames x frame delay), the longest gap between two frames on the
screen, the time from the start to the first frame, the window thread's mean paint and blit time
per frame and its worst frame, the worker's mean time per frame in its calls to the window thread
(that work and the hand-over between the threads), the time Start itself takes and the time from
the last frame to the end, then the worst effect per size. Before the effects of a size it prints
the least a whole-screen frame costs there (a copy of a picture into the display, and a mix of the
two, each with its blit): the machine's floor for effects that change the whole screen every
frame.

    PACING_SIZES    sizes to play at (default "1024x768 1920x1080 3840x2160")
    PACING_EFFECTS  effect numbers (default all 120)
    PACING_SPEED    effect speed 1..10 whose step count for the width each transition takes, as a
                    show on that screen would (default 4, the saver's default setting)
    PACING_STEPS    a fixed number of steps for every size instead (short runs for a quick look;
                    they weigh a transition's fixed start and end far more than any show does)
    PACING_DELAY    frame delay in ms (default 9, the saver's)
    PACING_IN_ORDER any value: list the effects in the order played (numbers may repeat, to see
                    whether costs grow over a long run) instead of worst first

Needs SAVER_WINE_BIN (the Makefile sets it to build/win64/bin). The session lives in
build/win64/probe-pacing and is stopped at the end, also after a failure. Figures from a busy
machine read high: compare runs on a quiet one.
"""

from __future__ import annotations

import os
import sys
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

from session_state import STATE_ENV, SessionState  # noqa: E402


def sizes() -> list[tuple[int, int]]:
    text = os.environ.get("PACING_SIZES", "1024x768 1920x1080 3840x2160")
    return [tuple(int(v) for v in item.split("x")) for item in text.split()]


def parse(line: str) -> dict | None:
    words = line.split()
    if len(words) < 28 or words[0] != "effect" or words[2] != "frames":
        return None
    return {"effect": int(words[1]), "frames": int(words[3]), "real": int(words[5]), "designed": float(words[7]),
            "ratio": float(words[9]), "gap": int(words[11]), "first": int(words[13]), "paint": float(words[15]),
            "blit": float(words[17]), "worst_frame": float(words[19]), "start": float(words[21]), "last": int(words[23]),
            "call": float(words[25]), "name": " ".join(words[27:])}


def parse_floor(stdout: str) -> tuple[float, float] | None:
    """The probe's "floor copy_blit_ms C mix_blit_ms M" line."""
    for line in stdout.splitlines():
        words = line.split()
        if len(words) == 5 and words[0] == "floor" and words[1] == "copy_blit_ms" and words[3] == "mix_blit_ms":
            return float(words[2]), float(words[4])
    return None


def floor_cells(floor: tuple[float, float] | None) -> str:
    return f"{floor[0]:.2f} | {floor[1]:.2f}" if floor else " | "


def main() -> int:
    bin_dir = os.environ.get("SAVER_WINE_BIN")
    if not bin_dir:
        print("SAVER_WINE_BIN is not set (make probe-pacing sets it)", file=sys.stderr)
        return 2
    root = Path(bin_dir).resolve().parent / "probe-pacing"
    root.mkdir(parents=True, exist_ok=True)
    state_file = root / "session.json"
    os.environ[STATE_ENV] = str(state_file)
    os.environ["SAVER_WINE_SCREEN"] = f"{max(w for w, _ in sizes())}x{max(h for _, h in sizes())}x24"
    effects = [int(v) for v in os.environ.get("PACING_EFFECTS", " ".join(map(str, range(1, 121)))).split()]
    speed = int(os.environ.get("PACING_SPEED", "4"))
    fixed_steps = os.environ.get("PACING_STEPS")
    delay = int(os.environ.get("PACING_DELAY", "9"))

    import wine_session
    from harness import WineSession

    if wine_session.setup(state_file) != 0:
        return 1
    try:
        session = WineSession.from_state(SessionState.load(state_file))
        probe = session.bin("pacingprobe")
        results: dict[tuple[int, int], list[dict]] = {}
        floors: dict[tuple[int, int], tuple[float, float] | None] = {}
        for w, h in sizes():
            # Generous: no speed takes more steps than the width (or 1024).
            most_steps = int(fixed_steps) if fixed_steps else max(w, 1024)
            budget = 60 + len(effects) * (most_steps * delay / 1000 * 3 + 5)
            out = session.run(probe, [w, h, delay, fixed_steps or f"speed{speed}", *effects], timeout=budget)
            steps = next((int(line.split()[1]) for line in out.stdout.splitlines() if line.startswith("steps ")), 0)
            rows = [r for r in map(parse, out.stdout.splitlines()) if r]
            floor = parse_floor(out.stdout)
            floors[(w, h)] = floor
            if "done" not in out.stdout.split():
                print(f"{w}x{h}: the probe did not finish: {out.stdout[-500:]} {out.stderr[-500:]}", file=sys.stderr)
            results[(w, h)] = rows
            how = "" if fixed_steps else f" (speed {speed})"
            print(f"\n{w} x {h}, frame delay {delay} ms, {steps} steps{how}; real / designed and worst gap, worst first")
            if floor:
                print(f"a whole-screen frame at least: copy + blit {floor[0]:.2f} ms, mix + blit {floor[1]:.2f} ms "
                      f"(frame delay {delay} ms)")
            print(f"{'effect':>6}  {'name':36} {'frames':>6} {'real ms':>8} {'designed':>8} {'ratio':>6} {'gap ms':>6} "
                  f"{'first ms':>8} {'paint ms':>8} {'blit ms':>8} {'call ms':>8} {'worst ms':>8} {'start ms':>8} {'last ms':>7}")
            for r in (rows if os.environ.get("PACING_IN_ORDER") else sorted(rows, key=lambda r: -r["ratio"])):
                print(f"{r['effect']:>6}  {r['name'][:36]:36} {r['frames']:>6} {r['real']:>8} {r['designed']:>8.0f} "
                      f"{r['ratio']:>6.3f} {r['gap']:>6} {r['first']:>8} {r['paint']:>8.2f} {r['blit']:>8.2f} {r['call']:>8.2f} "
                      f"{r['worst_frame']:>8.2f} {r['start']:>8.2f} {r['last']:>7}")
            sys.stdout.flush()
        print("\n| size | effects | within 1.05 × | worst effect | real / designed | median ratio | worst gap ms "
              "| worst first frame ms | floor: copy + blit ms | floor: mix + blit ms | hand-over ms a frame (median) |")
        print("|---|---:|---:|---|---:|---:|---:|---:|---:|---:|---:|")
        for (w, h), rows in results.items():
            if not rows:
                print(f"| {w} × {h} | 0 | | (no figures) | | | | | | | |")
                continue
            worst = max(rows, key=lambda r: r["ratio"])
            ratios = sorted(r["ratio"] for r in rows)
            # The worker's wait in its calls beyond the window thread's paint and blit.
            handovers = sorted(r["call"] - r["paint"] - r["blit"] for r in rows)
            within = sum(1 for r in rows if r["ratio"] <= 1.05)
            print(f"| {w} × {h} | {len(rows)} | {within} | {worst['effect']} {worst['name']} | {worst['ratio']:.3f} | "
                  f"{ratios[len(ratios) // 2]:.3f} | {max(r['gap'] for r in rows)} | {max(r['first'] for r in rows)} | "
                  f"{floor_cells(floors.get((w, h)))} | {handovers[len(handovers) // 2]:.2f} |")
        return 0
    finally:
        wine_session.cleanup(state_file)


if __name__ == "__main__":
    sys.exit(main())
