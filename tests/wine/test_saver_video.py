#!/usr/bin/env python3
"""Video items in the running show under Wine: the clip plays in its panel over the background with
the logo, its end brings the next item at once and removes the extracted clip, a show of one clip
loops, and ending the show during a clip closes it cleanly."""

import subprocess
import time
from pathlib import Path

from harness import WineTestCase, main, wait_for
from slideshow_fixture import PALETTE, build_saver, closest_item, picture

CLIP_SECONDS = 2
SECONDS = 30  # the slide interval: far longer than any wait below, so only the clip's end moves on
LOGO = (250, 140, 0)
# 160 x 120 at own size, centred on the 1024 x 768 screen, one pixel larger each way.
PANEL = {"left": 432, "top": 324, "width": 161, "height": 121}


def make_clip(folder: Path) -> Path:
    """A 160 x 120 test pattern with moving parts, 10 frames a second, in MS Video 1."""
    clip = folder / "clip.avi"
    subprocess.run(["ffmpeg", "-y", "-loglevel", "error", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=10",
                    "-t", str(CLIP_SECONDS), "-c:v", "msvideo1", str(clip)], check=True)
    return clip


def panel_box() -> tuple[int, int, int, int]:
    return PANEL["left"], PANEL["top"], PANEL["left"] + PANEL["width"], PANEL["top"] + PANEL["height"]


def video_fraction(image) -> float:
    """Share of pixels that are neither the black background nor an item colour: the clip's own."""
    colours = image.colours()
    total = image.width * image.height
    plain = sum(n for colour, n in colours.items()
                if max(colour) < 16 or closest_item(colour, tolerance=8) is not None)
    return 1 - plain / total if total else 0.0


class SaverVideoTest(WineTestCase):
    def setUp(self):
        super().setUp()
        self.clip = make_clip(self.s.state.scratch)
        self.logo = picture(self.s, LOGO, "logo.bmp", size=(40, 24))

    def build(self, title: str, items: list[dict]) -> Path:
        return build_saver(self.s, title, items, defaults={"seconds": SECONDS, "size_mode": "fit"},
                           saver={"mute_video": True},
                           logo={"file": self.logo, "position": "top-left"})

    def extracted_clips(self, name: str = "SSIMG.AVI") -> list[Path]:
        """The saver's extracted video files of that name anywhere in the users' folders of the prefix."""
        users = self.s.drive_c / "users"
        return [p for p in users.rglob("*") if p.name.upper() == name]

    def file_stamps(self, name: str = "SSIMG.AVI") -> list[int]:
        """When each extracted file of that name was last written, in nanoseconds."""
        stamps = []
        for path in self.extracted_clips(name):
            try:
                stamps.append(path.stat().st_mtime_ns)
            except FileNotFoundError:
                pass
        return stamps

    def wait_for_clip(self, what: str) -> float:
        wait_for(lambda: video_fraction(self.s.grab(panel_box())) > 0.5, timeout=20, what=what)
        return time.monotonic()

    def panel(self, title: str) -> dict | None:
        window = self.s.inspect(title=title)
        return next((c for c in window["controls"] if c["class"] == "SaverVideoPanel" and c["visible"]), None)

    def test_clip_plays_in_its_panel_and_its_end_brings_the_next_item(self):
        title = "Video Between Pictures"
        saver = self.build(title, [
            {"file": picture(self.s, PALETTE[0], "first.bmp"), "duration": 2},
            {"file": self.clip, "size_mode": "own-size"},
            {"file": picture(self.s, PALETTE[2], "last.bmp")},
        ])
        process = self.s.start(saver, ["/s"])
        self.s.inspect(title=title, timeout=30)
        outside = (800, 600)  # inside the fitted pictures, beside the panel, away from the logo
        wait_for(lambda: closest_item(self.s.grab().pixel(*outside)) == 0, timeout=20, what="the first picture")

        started = self.wait_for_clip("the clip in its panel")
        panel = self.panel(title)
        self.assertIsNotNone(panel, "no visible video panel while the clip plays")
        self.assertEqual({k: panel["screen"][k] for k in PANEL}, PANEL)
        first = self.s.grab(panel_box())
        time.sleep(0.4)
        screen = self.s.grab()
        self.assertNotEqual(first.data, screen.crop(*panel_box()).data, "the clip stood still")
        # Around the panel: the background with the logo, not the previous picture.
        self.assertEqual(closest_item(screen.pixel(*outside)), None, screen.pixel(*outside))
        self.assertLess(max(screen.pixel(*outside)), 16, screen.pixel(*outside))
        self.assertTrue(all(abs(a - b) <= 8 for a, b in zip(screen.pixel(30, 25), LOGO)), screen.pixel(30, 25))
        self.assertEqual(len(self.extracted_clips()), 1, "the clip plays from its extracted file")

        # The next picture comes as soon as the clip ends, long before the slide interval.
        wait_for(lambda: closest_item(self.s.grab().pixel(*outside)) == 2, timeout=CLIP_SECONDS + 8,
                 what="the picture after the clip")
        self.assertLess(time.monotonic() - started, CLIP_SECONDS + 5)
        centre = (PANEL["left"] + PANEL["width"] // 2, PANEL["top"] + PANEL["height"] // 2)
        self.assertEqual(closest_item(self.s.grab().pixel(*centre)), 2, "the panel is still over the picture")
        self.assertIsNone(self.panel(title))
        self.assertEqual(self.extracted_clips(), [])
        self.assertTrue(process.running)
        self.s.key("x")
        self.assertEqual(process.wait(timeout=10), 0)

    def test_clip_that_does_not_play_is_passed_like_a_bad_picture(self):
        title = "Broken Clip"
        broken = self.s.state.scratch / "broken.avi"
        broken.write_bytes(b"RIFF" + bytes(range(256)) * 8)
        saver = self.build(title, [
            {"file": picture(self.s, PALETTE[0], "first.bmp"), "duration": 1},
            {"file": broken},
            {"file": picture(self.s, PALETTE[2], "last.bmp")},
        ])
        process = self.s.start(saver, ["/s"])
        self.s.inspect(title=title, timeout=30)
        outside = (800, 600)
        wait_for(lambda: closest_item(self.s.grab().pixel(*outside)) == 0, timeout=20, what="the first picture")
        # The clip is found unplayable after the item change; the show goes on from the first
        # picture's one second, not from the 30 seconds of the show.
        wait_for(lambda: closest_item(self.s.grab().pixel(*outside)) == 2, timeout=10, what="the picture after the clip")
        self.assertIsNone(self.panel(title), "a video panel shows for a clip that does not play")
        self.assertEqual(self.extracted_clips(), [])
        self.s.key("x")
        self.assertEqual(process.wait(timeout=10), 0, process.stderr)

    def test_single_clip_loops_until_a_key_ends_the_show(self):
        title = "Video Alone"
        saver = self.build(title, [{"file": self.clip, "size_mode": "own-size"}])
        process = self.s.start(saver, ["/s"])
        self.s.inspect(title=title, timeout=30)
        self.wait_for_clip("the clip in its panel")
        time.sleep(CLIP_SECONDS + 1.5)  # past the clip's end: a clip that stopped stands still
        first = self.s.grab(panel_box())
        time.sleep(0.4)
        second = self.s.grab(panel_box())
        self.assertTrue(process.running)
        self.assertGreater(video_fraction(second), 0.5)
        self.assertNotEqual(first.data, second.data, "the clip did not play again")
        self.assertEqual(len(self.extracted_clips()), 1)
        # The clip loops from its one file: no second copy is made ahead for an item change
        # that never comes.
        self.assertEqual(self.extracted_clips("SSIMG2.AVI"), [])

        # Ending the show during the clip closes the device and removes its file.
        self.s.key("x")
        self.assertEqual(process.wait(timeout=10), 0, process.stderr)
        self.assertTrue(self.s.window_gone(title=title, timeout=5))
        self.assertEqual(self.extracted_clips(), [])

    def test_next_clip_is_extracted_beside_the_playing_one(self):
        title = "Two Clips"
        saver = self.build(title, [{"file": self.clip, "size_mode": "own-size"},
                                   {"file": self.clip, "size_mode": "own-size"}])
        process = self.s.start(saver, ["/s"])
        self.s.inspect(title=title, timeout=30)
        self.wait_for_clip("the first clip")
        # While the first clip plays from its file, the second waits extracted under the spare name.
        wait_for(lambda: len(self.extracted_clips("SSIMG2.AVI")) == 1, timeout=10, what="the next clip extracted")
        self.assertEqual(len(self.extracted_clips()), 1)
        first_file = self.file_stamps()
        # At its end the second one plays from the spare file; once the first clip's device has
        # closed, its file is removed and the first name takes the clip after the second.
        wait_for(lambda: self.file_stamps() != first_file, timeout=CLIP_SECONDS + 8,
                 what="the first clip's file removed or written again")
        self.assertEqual(len(self.extracted_clips("SSIMG2.AVI")), 1)
        first = self.s.grab(panel_box())
        time.sleep(0.4)
        self.assertNotEqual(first.data, self.s.grab(panel_box()).data, "the second clip stood still")
        self.s.key("x")
        self.assertEqual(process.wait(timeout=10), 0, process.stderr)
        self.assertEqual(self.extracted_clips() + self.extracted_clips("SSIMG2.AVI"), [])


if __name__ == "__main__":
    main()
