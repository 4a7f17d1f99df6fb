#!/usr/bin/env python3
"""The soak: a long show of a mixed package (large JPEGs, PNGs with alpha, animated GIFs, a video,
captions, masks, every effect, one second per item) under Wine, sampling the saver's working set,
private bytes, handle count and GDI/USER object counts once a minute through procprobe. After the
warm-up minutes no figure may grow beyond its bound; the show then ends cleanly and leaves no
extracted file behind.

Runs only when SAVER_SOAK_MINUTES is set (`make soak`, 60 minutes unless SOAK_MINUTES says
otherwise); SAVER_SOAK_INTERVAL sets the seconds between samples (60)."""

import os
import subprocess
import time
import unittest

from damaged_media import gif_frames
from harness import WineTestCase, main
from leftovers import leftover_files
from process_probe import probe
from saver_fixture import png_bytes
from slideshow_fixture import PALETTE, build_saver, picture

WARM_UP_SAMPLES = 3
# Growth allowed after the warm-up, over the highest warm-up figure.
BOUNDS = {
    "working_set": 48 << 20,
    "private_bytes": 48 << 20,
    "handles": 40,
    "gdi_objects": 40,
    "user_objects": 10,
}


def make_media(folder):
    """The mixed items: files by kind."""
    folder.mkdir(parents=True, exist_ok=True)
    media = {"jpeg": [], "png": [], "gif": [], "video": []}
    for k, (a, b) in enumerate([("red", "blue"), ("yellow", "green"), ("white", "purple")]):
        path = folder / f"large{k}.jpg"
        subprocess.run(["convert", "-size", "3000x2000", f"gradient:{a}-{b}", "-quality", "90", str(path)],
                       check=True)
        media["jpeg"].append(path)
    for k in range(3):
        path = folder / f"alpha{k}.png"
        path.write_bytes(png_bytes(800, 600, (*PALETTE[k], 96 + 64 * k)))
        media["png"].append(path)
    for k in range(2):
        path = folder / f"anim{k}.gif"
        frames = [(10 * f, 8 * f, 40, 30, 1 + (f + k) % 3) for f in range(24)]
        path.write_bytes(gif_frames((280, 220), frames, delay_cs=5))
        media["gif"].append(path)
    clip = folder / "clip.avi"
    subprocess.run(["ffmpeg", "-y", "-loglevel", "error", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=10",
                    "-t", "2", "-c:v", "msvideo1", str(clip)], check=True)
    media["video"].append(clip)
    mask = folder / "mask.png"
    mask.write_bytes(png_bytes(64, 64, (200, 200, 200, 255)))
    media["mask"] = [mask]
    return media


class SaverSoakTest(WineTestCase):
    def test_memory_and_handles_stay_flat(self):
        minutes = os.environ.get("SAVER_SOAK_MINUTES")
        if not minutes:
            raise unittest.SkipTest("the soak runs through `make soak` (SAVER_SOAK_MINUTES)")
        interval = float(os.environ.get("SAVER_SOAK_INTERVAL", "60"))
        samples_wanted = max(WARM_UP_SAMPLES + 2, int(float(minutes) * 60 / interval))

        media = make_media(self.s.state.scratch / "soak")
        items = []
        for round_ in range(3):
            for k, path in enumerate(media["jpeg"] + media["png"] + media["gif"]):
                item = {"file": path}
                if k % 2 == 0:
                    item["caption"] = {"text": f"Item {round_}.{k} with a caption", "size": 18, "shadow": True}
                if k % 3 == 1:
                    item["mask"] = 0
                items.append(item)
            items.append({"file": media["video"][0]})
            items.append({"file": picture(self.s, PALETTE[round_], f"soak{round_}.bmp")})
        title = "Soak Show"
        saver = build_saver(self.s, title, items, saver={"effects": "all", "mute_video": True},
                            defaults={"seconds": 1, "order": "sequential", "effect_speed": 8},
                            masks=media["mask"])
        before = leftover_files(self.s)
        process = self.s.start(saver, ["/s"])
        self.s.inspect(title=title, timeout=30)

        samples = []
        started = time.monotonic()
        for n in range(samples_wanted):
            time.sleep(max(0.0, started + (n + 1) * interval - time.monotonic()))
            self.assertTrue(process.running, f"the saver ended after {n} samples: {process.stderr}")
            sample = probe(self.s, title)
            sample["minute"] = round((time.monotonic() - started) / 60, 1)
            samples.append(sample)
            print("soak sample", {k: sample[k] for k in ("minute", *BOUNDS, "pagefile_usage", "peak_working_set")},
                  flush=True)

        # Wine reports the working set and the pagefile usage (the private bytes under another
        # name) but leaves the private bytes, handle and GDI/USER counts at 0: a figure that is 0
        # in every sample is not reported, and says nothing either way.
        self.assertTrue(all(s["working_set"] > 0 for s in samples), samples)
        for s in samples:
            s["private_bytes"] = s["private_bytes"] or s["pagefile_usage"]
        warm = samples[:WARM_UP_SAMPLES]
        for key, bound in BOUNDS.items():
            if not any(s[key] for s in samples):
                print(f"soak {key}: not reported by the system", flush=True)
                continue
            base = max(s[key] for s in warm)
            worst = max(s[key] for s in samples[WARM_UP_SAMPLES:])
            print(f"soak {key}: warm-up max {base}, later max {worst}, bound +{bound}", flush=True)
            self.assertLessEqual(worst - base, bound, f"{key} grew: {[s[key] for s in samples]}")

        self.s.key("x")
        self.assertEqual(process.wait(timeout=30), 0, process.stderr)
        time.sleep(0.5)
        self.assertEqual(leftover_files(self.s) - before, set())


if __name__ == "__main__":
    main()
