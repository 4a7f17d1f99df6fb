#!/usr/bin/env python3
"""Animated GIF items in the running show: a looping GIF's frames appear in order at the file's
delays with the show's background behind its transparent half, a GIF without the looping
extension stays on its last frame, and the show moves on from a GIF item at its interval."""

import subprocess
import time
from pathlib import Path

from harness import WineTestCase, main, wait_for
from slideshow_fixture import PALETTE, build_saver, closest_item, picture

CONVERT = "/usr/bin/convert"  # ImageMagick writes the frames exactly as asked
BACKGROUND = (255, 0, 255)
RED, LIME, BLUE = (255, 0, 0), (0, 255, 0), (0, 0, 255)
NAMES = {RED: "red", LIME: "lime", BLUE: "blue", BACKGROUND: "background"}


def make_gif(folder: Path, name: str, loop: bool, delay_cs: int) -> Path:
    """A 320 x 240 GIF of three frames: red, then left half transparent with a lime right half,
    then blue. Every frame is cleared after its time (disposal 2), so the transparent half shows
    what lies behind the GIF, never the frame before."""
    frames = [["xc:red"], ["xc:none", "-fill", "lime", "-draw", "rectangle 160,0 319,239"], ["xc:blue"]]
    args = [CONVERT, "-dispose", "Background"]
    for index, source in enumerate(frames):
        png = folder / f"{name}-{index}.png"
        subprocess.run([CONVERT, "-size", "320x240", *source, str(png)], check=True)
        args += ["-delay", str(delay_cs), str(png)]
    path = folder / f"{name}.gif"
    subprocess.run(args + ["-loop", "0" if loop else "1", str(path)], check=True)
    return path


def named(colour) -> str | None:
    for reference, name in NAMES.items():
        if all(abs(a - b) <= 24 for a, b in zip(colour, reference)):
            return name
    return None


class SaverGifTest(WineTestCase):
    def start_show(self, title: str, items: list[dict], seconds: int = 30):
        saver = build_saver(self.s, title, items, defaults={"seconds": seconds, "order": "sequential"},
                            background={"color1": "#FF00FF", "color2": "#FF00FF"})
        process = self.s.start(saver, ["/s"])
        window = self.s.inspect(title=title, timeout=30)
        rect = window["rect"]
        centre = (rect["left"] + rect["width"] // 2, rect["top"] + rect["height"] // 2)
        # Inside the GIF's left and right halves, whatever size the show gives it (at least 320 wide).
        self.left = (centre[0] - 60, centre[1])
        self.right = (centre[0] + 60, centre[1])
        return process

    def watch(self, seconds: float) -> list[tuple[float, tuple]]:
        """(time, (left name, right name)) at every change of the GIF's look."""
        looks, start = [], time.monotonic()
        while time.monotonic() - start < seconds:
            shot = self.s.grab()
            look = (named(shot.pixel(*self.left)), named(shot.pixel(*self.right)))
            if not looks or looks[-1][1] != look:
                looks.append((time.monotonic() - start, look))
            time.sleep(0.04)
        return looks

    def test_looping_gif_plays_its_frames_in_order_over_the_background(self):
        title = "Show Looping GIF"
        gif = make_gif(self.s.state.scratch, "looping", loop=True, delay_cs=70)
        process = self.start_show(title, [{"file": gif}])
        wait_for(lambda: named(self.s.grab().pixel(*self.right)) in ("red", "lime", "blue"), timeout=20,
                 what="the GIF on screen")
        looks = self.watch(6.0)
        self.assertTrue(process.running)
        frames = {("red", "red"): 0, ("background", "lime"): 1, ("blue", "blue"): 2}
        seen = [(t, frames[look]) for t, look in looks if look in frames]
        # Nothing but the three frames appears (the transparent half shows the background).
        self.assertEqual(len(seen), len(looks), looks)
        order = [frame for _, frame in seen]
        self.assertGreaterEqual(len(order), 7, looks)  # 6 s at 0.7 s a frame: more than two rounds
        for before, after in zip(order, order[1:]):
            self.assertEqual(after, (before + 1) % 3, looks)
        # Each whole frame (not the first or last one seen) stays for about its delay.
        for (t, _), (t_next, _) in zip(seen[1:-1], seen[2:]):
            self.assertGreater(t_next - t, 0.4, looks)
            self.assertLess(t_next - t, 1.2, looks)
        process.kill()

    def test_gif_without_looping_stops_on_its_last_frame_and_the_show_goes_on(self):
        title = "Show Single GIF"
        gif = make_gif(self.s.state.scratch, "once", loop=False, delay_cs=40)
        after = {"file": picture(self.s, PALETTE[2], "after.bmp", size=(320, 240))}
        process = self.start_show(title, [{"file": gif, "duration": 5}, after], seconds=30)
        wait_for(lambda: named(self.s.grab().pixel(*self.right)) == "blue", timeout=20, what="the last frame")
        looks = self.watch(2.0)
        self.assertEqual([look for _, look in looks], [("blue", "blue")], looks)
        # The GIF item's own duration ends it; the next item is the plain picture.
        wait_for(lambda: closest_item(self.s.grab().pixel(*self.right)) == 2, timeout=10, what="the next item")
        self.assertTrue(process.running)
        process.kill()


if __name__ == "__main__":
    main()
