#!/usr/bin/env python3
"""The rest probe (make probe-rest): the CPU time a running show uses per minute while the display
is off, beside the same show with the display on. The show changes its 1920 x 1080 JPEG every
two seconds through a crossfade, with a melody playing; the display-off notification is sent as
the system sends it (powernotify). Prints, for the saver's process and for the session's
wineserver, CPU seconds per minute and the share of one core; the aim is under 1 % of one core for
the saver with the display off. A figure, not a test: nothing here fails on a slow machine.

Runs only when SAVER_PROBE_REST is set (`make probe-rest`); SAVER_PROBE_REST_SECONDS sets the
span measured in each state (60)."""

import os
import subprocess
import time
import unittest

from harness import WineTestCase, main
from process_probe import cpu_seconds
from slideshow_fixture import build_saver, wav


class RestProbe(WineTestCase):
    def test_cpu_per_minute_with_the_display_off(self):
        if not os.environ.get("SAVER_PROBE_REST"):
            raise unittest.SkipTest("the rest probe runs through `make probe-rest` (SAVER_PROBE_REST)")
        seconds = float(os.environ.get("SAVER_PROBE_REST_SECONDS", "60"))
        folder = self.s.state.scratch / "probe-rest"
        folder.mkdir(parents=True, exist_ok=True)
        items = []
        for k, (a, b) in enumerate([("red", "blue"), ("yellow", "green"), ("white", "purple")]):
            path = folder / f"photo{k}.jpg"
            subprocess.run(["convert", "-size", "1920x1080", f"gradient:{a}-{b}", "-quality", "90", str(path)],
                           check=True)
            items.append({"file": path})
        melody = wav(folder / "melody.wav", 30, 440)
        title = "Rest Probe"
        saver = build_saver(self.s, title, items, saver={"effects": [115]}, melodies=[melody],
                            defaults={"seconds": 2, "order": "sequential", "effect_speed": 6})
        process = self.s.start(saver, ["/s"])
        self.s.inspect(title=title, timeout=30)
        time.sleep(3)

        def measure() -> tuple[float, float]:
            server = self.s.state.wineserver_pid
            saver_before = cpu_seconds(process.pid)
            server_before = cpu_seconds(server) if server else 0.0
            time.sleep(seconds)
            return (cpu_seconds(process.pid) - saver_before,
                    (cpu_seconds(server) - server_before) if server else float("nan"))

        def notify(state: str) -> None:
            result = self.s.run(self.s.bin("powernotify"), ["--title", title, "--display", state], timeout=30)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

        on = measure()
        notify("off")
        time.sleep(1)
        off = measure()
        notify("on")
        self.assertTrue(process.running)
        process.kill()

        print(f"\nCPU time over {seconds:.0f} s per state, as seconds per minute and share of one core:")
        print(f"{'':24}{'saver':>18}{'wineserver':>22}")
        for label, (saver_s, server_s) in (("display on", on), ("display off", off)):
            per_min = [v * 60 / seconds for v in (saver_s, server_s)]
            cells = [f"{m:7.2f} s ({100 * m / 60:5.2f} %)" for m in per_min]
            print(f"{label:24}{cells[0]:>18}{cells[1]:>22}")
        print("aim: under 1 % of one core for the saver with the display off")


if __name__ == "__main__":
    main()
