#!/usr/bin/env python3
"""The latency probe: how long the saver takes to close after a key, for keys sent at many moments
across item changes (items change every second, with transitions), in a show of 24-megapixel
JPEGs, in a show of small pictures and in a show where one-second video clips take turns with
small pictures (keys then also come while a clip's device opens or closes). Prints the median and
the worst key-to-close time of each as a table; the aim is at most 100 ms for all. A figure, not a
test: nothing here fails on a slow machine.

Runs only when SAVER_PROBE_LATENCY is set (`make probe-latency`); SAVER_PROBE_KEYS sets the keys
sent per show (24), SAVER_PROBE_SHOWS a word that picks the shows whose label has it. The close is seen as the saver's window leaving the X screen, polled with
xdotool every few milliseconds; the time runs from just before the key is sent."""

import os
import statistics
import subprocess
import time
import unittest

from harness import WineTestCase, main

SHOWS = [
    # (label, width, height, pictures, with clips between them)
    ("24 MP JPEG (6000 x 4000)", 6000, 4000, 4, False),
    ("small JPEG (640 x 480)", 640, 480, 4, False),
    ("1 s video clips between small JPEGs", 640, 480, 2, True),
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


def make_clip(folder):
    """One second of a 160 x 120 test pattern in MS Video 1, which Wine plays."""
    clip = folder / "clip.avi"
    if not clip.exists():
        subprocess.run(["ffmpeg", "-y", "-loglevel", "error", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=10",
                        "-t", "1", "-c:v", "msvideo1", str(clip)], check=True)
    return clip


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
        chosen = os.environ.get("SAVER_PROBE_SHOWS", "")
        rows = []
        for number, (label, width, height, count, clips) in enumerate(SHOWS):
            if chosen not in label:
                continue
            folder = self.s.state.scratch / "latency"
            items = []
            for photo in make_jpegs(folder, width, height, count):
                items.append({"file": photo})
                if clips:
                    items.append({"file": make_clip(folder), "size_mode": "own-size"})
            title = f"Latency {number}"
            saver = build_saver(self.s, title, items,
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
