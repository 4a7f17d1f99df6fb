#!/usr/bin/env python3
"""Animated GIF items under Wine: the GIF player draws the frames of a looping GIF in order at the
file's delays over the backdrop (disposal and transparency composed), and a GIF that does not loop
stops on its last frame."""

import shutil
import subprocess
import tempfile
import time
from pathlib import Path

from harness import WineTestCase, main, wait_for

CONVERT = "/usr/bin/convert"  # ImageMagick itself: the GIF's frames must come out as written
TITLE = "GIF Play Test"
BACKDROP = (255, 0, 255)
RED, LIME, BLUE = (255, 0, 0), (0, 255, 0), (0, 0, 255)
SCALE = 4  # 40 x 30 frames shown at 160 x 120 from client (20, 20)
# The left and right halves of each frame on screen: the transparent half shows the backdrop.
LOOK = {"red": (RED, RED), "half": (BACKDROP, LIME), "blue": (BLUE, BLUE)}


def make_frames(folder: Path) -> dict[str, Path]:
    """Three 40 x 30 frames: red, blue, and one whose left half is transparent and right half lime."""
    frames = {"red": ["xc:red"], "blue": ["xc:blue"],
              "half": ["xc:none", "-fill", "lime", "-draw", "rectangle 20,0 39,29"]}
    paths = {}
    for name, source in frames.items():
        paths[name] = folder / f"{name}.png"
        subprocess.run([CONVERT, "-size", "40x30", *source, str(paths[name])], check=True)
    return paths


def make_gif(path: Path, frames: list[tuple[Path, int]], loop: bool) -> Path:
    """Every frame is cleared to the background after its time (disposal 2), so the transparent
    half shows the backdrop, not the frame before. -loop 1 writes no looping extension."""
    args = [CONVERT, "-dispose", "Background"]
    for frame, delay_cs in frames:
        args += ["-delay", str(delay_cs), str(frame)]
    subprocess.run(args + ["-loop", "0" if loop else "1", str(path)], check=True)
    return path


def parse_log(text: str) -> list[tuple[int, list[str]]]:
    lines = []
    for line in text.splitlines():
        fields = line.split()
        if len(fields) >= 2 and fields[0].isdigit():
            lines.append((int(fields[0]), fields[1:]))
    return lines


def frame_lines(log):
    """(time, frame, halted) of every frame the player drew."""
    return [(t, int(f[1]), len(f) > 2 and f[2] == "halted") for t, f in log if f[0] == "frame"]


class GifPlayerTest(WineTestCase):
    def setUp(self):
        super().setUp()
        self.folder = Path(tempfile.mkdtemp(prefix="media-gif-"))
        self.addCleanup(shutil.rmtree, self.folder, ignore_errors=True)
        self.frames = make_frames(self.folder)

    def start(self, gif: Path, seconds: float):
        process = self.s.start(self.s.bin("gifplay"), [self.s.windows_path(gif), seconds, "FF00FF", SCALE])
        window = self.s.inspect(title=TITLE, timeout=20)
        client = window["client"]
        self.origin = (client["left"], client["top"])
        return process

    def area(self, x: int, y: int, size: int = 12):
        """A small square of the client area, centred on (x, y), in screen coordinates."""
        left, top = self.origin[0] + x - size // 2, self.origin[1] + y - size // 2
        return left, top, left + size, top + size

    def assert_colour(self, image, colour, what):
        self.assertGreater(image.fraction(colour, tolerance=8), 0.95,
                           f"{what}: expected {colour}, saw {image.colours().most_common(3)}")

    # The picture covers client (20, 20)-(180, 140): its left half is x 20..100, its right half 100..180.
    def check_frame_on_screen(self, name: str, screen):
        crop = lambda x, y: screen.crop(*self.area(x, y))  # noqa: E731
        self.assert_colour(crop(10, 10), BACKDROP, "outside the picture")
        left, right = LOOK[name]
        self.assert_colour(crop(60, 80), left, f"left half of the {name} frame")
        self.assert_colour(crop(140, 80), right, f"right half of the {name} frame")

    def test_looping_gif_draws_its_frames_in_order_at_their_delays(self):
        # Frame k waits delay k before it is drawn: frame 1 (the transparent one) then stays up for
        # frame 2's 1.2 s, long enough to take its picture.
        order = ["red", "half", "blue"]
        gif = make_gif(self.folder / "loop.gif", [(self.frames["red"], 40), (self.frames["half"], 60),
                                                   (self.frames["blue"], 120)], loop=True)
        delays = {0: 400, 1: 600, 2: 1200}
        process = self.start(gif, seconds=6)

        # A screenshot counts for the frame logged last only if no other frame was logged while it was taken.
        seen = set()
        while process.running and len(seen) < 3:
            before = frame_lines(parse_log(process.stdout))
            if not before:
                time.sleep(0.05)
                continue
            screen = self.s.grab()
            after = frame_lines(parse_log(process.stdout))
            if before[-1] == after[-1] and process.running:
                self.check_frame_on_screen(order[before[-1][1]], screen)
                seen.add(order[before[-1][1]])
            wait_for(lambda: len(frame_lines(parse_log(process.stdout))) > len(after) or not process.running,
                     timeout=5, interval=0.02, what="the next frame")
        self.assertIn("half", seen, "no screenshot caught the transparent frame")
        self.assertEqual(process.wait(timeout=20), 0)

        log = parse_log(process.stdout)
        self.assertEqual(log[0][1], ["loaded", "3", "1", "1", "400", "600", "1200"])
        animate = next(t for t, f in log if f == ["animate"])
        drawn = frame_lines(log)
        self.assertGreaterEqual(len(drawn), 6, drawn)
        self.assertEqual([f for _, f, _ in drawn], [k % 3 for k in range(len(drawn))], "frame order")
        self.assertFalse(any(halted for *_, halted in drawn))
        # The first tick comes at once and repeats frame 0; each later frame waits its own delay.
        # Timers under Wine on a loaded machine run late, never early.
        self.assertLess(drawn[0][0] - animate, 250)
        for (t0, _, _), (t1, frame, _) in zip(drawn, drawn[1:]):
            self.assertGreaterEqual(t1 - t0, delays[frame] - 20, f"frame {frame} at {t1} came early: {drawn}")
            self.assertLessEqual(t1 - t0, delays[frame] + 300, f"frame {frame} at {t1} came late: {drawn}")

    def test_gif_without_looping_stops_on_its_last_frame(self):
        gif = make_gif(self.folder / "once.gif", [(self.frames["red"], 20), (self.frames["blue"], 20),
                                                   (self.frames["half"], 20)], loop=False)
        process = self.start(gif, seconds=3)
        wait_for(lambda: any(h for *_, h in frame_lines(parse_log(process.stdout))), timeout=10,
                 what="the last frame")
        time.sleep(0.5)
        self.check_frame_on_screen("half", self.s.grab())
        self.assertEqual(process.wait(timeout=20), 0)

        log = parse_log(process.stdout)
        self.assertEqual(log[0][1], ["loaded", "3", "0", "1", "200", "200", "200"])
        self.assertEqual([(f, h) for _, f, h in frame_lines(log)], [(0, False), (1, False), (2, True)])
        self.assertEqual(log[-1][1], ["end"])
        self.assertGreater(log[-1][0] - frame_lines(log)[-1][0], 1000, "the program ran on after the halt")


if __name__ == "__main__":
    main()
