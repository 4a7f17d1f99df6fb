#!/usr/bin/env python3
"""Video items under Wine: an MS Video 1 clip plays in the video panel placed by the size mode,
the player reports its end, and a clip that repeats keeps playing past its length."""

import shutil
import subprocess
import tempfile
import time
from pathlib import Path

from harness import WineTestCase, main, wait_for

TITLE = "Video Play Test"
GREY = (48, 48, 48)  # the window around the panel
CLIP_SECONDS = 2


def make_clip(folder: Path) -> Path:
    """160 x 120 test pattern (colour bars, moving parts, a counter), 10 frames a second."""
    clip = folder / "clip.avi"
    subprocess.run(["ffmpeg", "-y", "-loglevel", "error", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=10",
                    "-t", str(CLIP_SECONDS), "-c:v", "msvideo1", str(clip)], check=True)
    return clip


def log_lines(process) -> list[tuple[int, list[str]]]:
    lines = []
    for line in process.stdout.splitlines():
        fields = line.split()
        if len(fields) >= 2 and fields[0].isdigit():
            lines.append((int(fields[0]), fields[1:]))
    return lines


def event(process, name):
    return next(((t, f[1:]) for t, f in log_lines(process) if f[0] == name), None)


def coloured_fraction(image) -> float:
    """Share of pixels that are neither black nor the window's grey: the video's own pixels."""
    colours = image.colours()
    total = image.width * image.height
    return 1 - (colours.get((0, 0, 0), 0) + colours.get(GREY, 0)) / total if total else 0.0


class VideoPlayerTest(WineTestCase):
    def setUp(self):
        super().setUp()
        folder = Path(tempfile.mkdtemp(prefix="media-video-"))
        self.addCleanup(shutil.rmtree, folder, ignore_errors=True)
        self.clip = make_clip(folder)

    def playing_copy(self) -> Path:
        return self.clip.with_name(self.clip.stem + "-playing" + self.clip.suffix)

    def wait_for_picture(self, box):
        wait_for(lambda: coloured_fraction(self.s.grab(box)) > 0.5, timeout=5, what=f"the clip's picture in {box}")

    def play(self, mode: int, seconds: float, *flags: str):
        process = self.s.start(self.s.bin("videoplay"), [self.s.windows_path(self.clip), mode, seconds, *flags])
        self.s.inspect(title=TITLE, timeout=20)
        playing = wait_for(lambda: event(process, "playing") or not process.running, timeout=20, what="playing")
        self.assertTrue(process.running or event(process, "playing"),
                        f"videoplay ended with {process.returncode}: {process.stderr.strip()}")
        return process, playing

    def test_clip_plays_in_its_panel_and_its_end_is_reported(self):
        process, (started, place) = self.play(2, 15)
        asked = event(process, "asked")
        self.assertIsNotNone(asked, process.stdout)
        # The device opens on the player's media thread: the window thread only asks.
        print(f"Play returned after {int(asked[1][0]) / 1000:.1f} ms; the clip showed {started - asked[0]} ms later")
        # Own size, centred, one pixel larger each way: 161 x 121 at (512 - 80, 384 - 60).
        self.assertEqual(place, ["432", "324", "161", "121"])
        # The device's window paints its first frame on the media thread a moment after the panel shows.
        self.wait_for_picture((432, 324, 432 + 161, 324 + 121))
        around = self.s.grab((300, 200, 400, 300))
        self.assertGreater(around.fraction(GREY), 0.99, f"outside the panel: {around.colours().most_common(3)}")

        self.assertEqual(process.wait(timeout=CLIP_SECONDS + 10), 0, process.stderr)
        ended = event(process, "ended")
        self.assertIsNotNone(ended, process.stdout)
        # Wine plays MS Video 1 a little faster than real time; the end must come soon after it.
        self.assertGreater(ended[0] - started, CLIP_SECONDS * 1000 * 0.6)
        self.assertLess(ended[0] - started, CLIP_SECONDS * 1000 + 4000)
        # The player owned the copy it played and removed it once its device had closed.
        self.assertFalse(self.playing_copy().exists(), "the played file was left behind")
        self.assertTrue(self.clip.exists())

    def test_fitted_clip_is_scaled_to_the_screen(self):
        process, (_, place) = self.play(0, 15)
        # FitRect(1024, 768, 161, 121) = (0, 0, 1022, 768) for the 160 x 120 clip, plus one pixel.
        self.assertEqual(place, ["1", "0", "1023", "769"])
        self.wait_for_picture((0, 0, 1024, 768))
        self.assertEqual(process.wait(timeout=CLIP_SECONDS + 10), 0, process.stderr)

    def test_repeating_clip_plays_on_past_its_end(self):
        process, (started, _) = self.play(2, CLIP_SECONDS + 4, "mute", "repeat")
        area = (432, 324, 432 + 161, 324 + 121)
        time.sleep(CLIP_SECONDS + 1)
        first = self.s.grab(area)
        time.sleep(0.5)
        second = self.s.grab(area)
        self.assertTrue(process.running)
        self.assertGreater(coloured_fraction(second), 0.5, f"panel colours: {second.colours().most_common(4)}")
        self.assertNotEqual(first.data, second.data, "the picture stood still after the clip's length")
        self.assertEqual(process.wait(timeout=20), 4, "the program should end by its own time limit")
        self.assertIsNone(event(process, "ended"), process.stdout)
        self.assertFalse(self.playing_copy().exists(), "the played file was left behind")


if __name__ == "__main__":
    main()
