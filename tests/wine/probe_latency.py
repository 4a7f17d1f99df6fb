#!/usr/bin/env python3
"""The latency probe: how long the saver takes to close after a key, for keys sent at many moments
across item changes (items change every second, with transitions), in a show of 24-megapixel
JPEGs and in a show of small pictures. Prints the median and the worst key-to-close time of each
as a table; the aim is at most 100 ms for both. A figure, not a test: nothing here fails on a
slow machine.

Runs only when SAVER_PROBE_LATENCY is set (`make probe-latency`); SAVER_PROBE_KEYS sets the keys
sent per show (24). The close is seen as the saver's window leaving the X screen, polled with
xdotool every few milliseconds; the time runs from just before the key is sent."""

import os
import statistics
import subprocess
import time
import unittest

from harness import WineTestCase, main

SHOWS = [
    # (label, width, height, pictures)
    ("24 MP JPEG (6000 x 4000)", 6000, 4000, 4),
    ("small JPEG (640 x 480)", 640, 480, 4),
]
COLOURS = [("red", "blue"), ("yellow", "green"), ("white", "purple"), ("orange", "navy")]
# The moments after the window appears at which keys go, spread over three item periods.
SPREAD_SECONDS = 3.0
FIRST_KEY_SECONDS = 1.2
POLL_SECONDS = 0.003


def make_jpegs(folder, width, height, count):
    folder.mkdir(parents=True, exist_ok=True)
    paths = []
    for k in range(count):
        path = folder / f"photo{width}x{height}_{k}.jpg"
        if not path.exists():
            a, b = COLOURS[k % len(COLOURS)]
            # Grain makes the file cost what a photo costs to decode; a plain gradient decodes fast.
            subprocess.run(["convert", "-size", f"{width}x{height}", f"gradient:{a}-{b}", "-attenuate", "0.4",
                            "+noise", "Gaussian", "-quality", "90", str(path)], check=True)
        paths.append(path)
    return paths


class LatencyProbe(WineTestCase):
    def visible(self, title):
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                                env=self.s.env, capture_output=True, text=True)
        return bool(result.stdout.strip())

    def key_to_close(self, saver, title, delay):
        process = self.s.start(saver, ["/s"])
        self.s.inspect(title=title, timeout=60)
        shown = time.monotonic()
        time.sleep(max(0.0, shown + delay - time.monotonic()))
        sent = time.monotonic()
        self.s.key("x")
        while self.visible(title):
            if time.monotonic() - sent > 10:
                raise AssertionError(f"the saver did not close within 10 s of a key ({delay:.2f} s after start)")
            time.sleep(POLL_SECONDS)
        latency = time.monotonic() - sent
        self.assertEqual(process.wait(timeout=30), 0, process.stderr)
        return latency

    def test_key_to_close(self):
        if not os.environ.get("SAVER_PROBE_LATENCY"):
            raise unittest.SkipTest("the latency probe runs through `make probe-latency` (SAVER_PROBE_LATENCY)")
        from slideshow_fixture import build_saver

        keys = int(os.environ.get("SAVER_PROBE_KEYS", "24"))
        rows = []
        for label, width, height, count in SHOWS:
            photos = make_jpegs(self.s.state.scratch / "latency", width, height, count)
            title = f"Latency {width}x{height}"
            saver = build_saver(self.s, title, [{"file": p} for p in photos],
                                saver={"effects": "all", "fit": "none"},
                                defaults={"seconds": 1, "order": "sequential", "effect_speed": 8})
            latencies = []
            for n in range(keys):
                delay = FIRST_KEY_SECONDS + SPREAD_SECONDS * n / keys
                latencies.append(self.key_to_close(saver, title, delay))
                print(f"{label}: key {delay:.2f} s after the window, closed in {latencies[-1] * 1000:.0f} ms",
                      flush=True)
            rows.append((label, len(latencies), statistics.median(latencies), max(latencies)))

        print("\nKey-to-close latency, items every second with transitions (goal: worst <= 100 ms)")
        print(f"| show | keys | median | worst |\n|---|---|---|---|")
        for label, n, median, worst in rows:
            print(f"| {label} | {n} | {median * 1000:.0f} ms | {worst * 1000:.0f} ms |")


if __name__ == "__main__":
    main()
