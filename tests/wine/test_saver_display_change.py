#!/usr/bin/env python3
"""The monitor changes under a running show: after a real change of the display mode (a program's
ChangeDisplaySettingsEx, after which Wine sends WM_DISPLAYCHANGE as Windows does) the show's window
covers the monitor at its new size and its frame is the one `scrpack render` makes at that size,
also when the change comes in the middle of a transition; a clip playing then ends as at its end
and the next picture follows at the new size; a display-change message with nothing
changed (as Wine's session set-up sends) leaves the show as it was."""

import subprocess
import time

from harness import TwoMonitorTestCase, main, wait_for
from saver_fixture import settings_key
from slideshow_fixture import PALETTE, assert_screen_is_rendered_item, build_saver, closest_item, picture


class DisplayChangeTest(TwoMonitorTestCase):
    SCREENS = [(640, 480)]
    NESTED_NAME = "display-change"
    RESIZABLE = True

    def setUp(self):
        self.s.mouse_move(20, 20)

    def tearDown(self):
        super().tearDown()
        # Every test starts from the size the session was made with.
        self.change_size(*self.SCREENS[0])

    def change_size(self, width: int, height: int) -> None:
        result = self.s.run(self.s.bin("displaymode"), ["--size", f"{width}x{height}"], timeout=30)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertEqual(result.stdout.split(), [f"0,0,{width},{height}"], result.stdout)

    def settled(self) -> bool:
        """Whether the screen stands still for half a second."""
        first = self.s.grab().data
        time.sleep(0.5)
        return self.s.grab().data == first

    def window_rect(self, title: str) -> tuple[int, int, int, int]:
        r = self.s.inspect(title=title)["rect"]
        return r["left"], r["top"], r["right"], r["bottom"]

    def test_the_window_and_its_frames_follow_the_new_size(self):
        # One picture at its own size over a gradient: a frame of the old size stretched, or the
        # old frame left in a corner, shows the picture scaled or moved and the gradient cut. The
        # sizes are among those Xephyr's RandR offers; the second one turns the monitor upright.
        title = "Display Change Sizes"
        items = [{"file": picture(self.s, PALETTE[0], "change0.bmp", size=(160, 60))}]
        saver = build_saver(self.s, title, items, defaults={"seconds": 2, "size_mode": "own-size"},
                            background={"color1": "#203040", "color2": "#C0A060", "gradient": 2})
        process = self.s.start(saver, ["/s"])
        self.s.inspect(title=title, timeout=30)
        wait_for(lambda: closest_item(self.s.grab().pixel(320, 240)) == 0, timeout=20, what="the item on screen")
        for width, height in [(800, 600), (480, 640)]:
            with self.subTest(size=(width, height)):
                self.change_size(width, height)
                wait_for(lambda: self.window_rect(title) == (0, 0, width, height), timeout=15,
                         what=f"the show's window at {width}x{height}")
                # The frame is composed again for the new size (the old one is gone with it).
                wait_for(lambda: closest_item(self.s.grab().pixel(width // 2, height // 2)) == 0, timeout=20,
                         what="the item back on screen")
                wait_for(self.settled, timeout=20, what="the transition to it over")
                assert_screen_is_rendered_item(self, self.s.grab((0, 0, width, height)), saver, 0)
                self.assertTrue(process.running)
        self.s.close_window(title=title)
        self.assertEqual(process.wait(timeout=15), 0)

    def test_a_change_during_a_transition_leaves_a_running_show(self):
        # Crossfades of about three seconds after one-second items: the change comes in the middle
        # of one, which has to end before its window changes size.
        title = "Display Change Transition"
        items = [{"file": picture(self.s, PALETTE[i], f"fade{i}.bmp")} for i in range(3)]
        saver = build_saver(self.s, title, items, saver={"effects": [115]},
                            defaults={"seconds": 1, "order": "sequential", "effect_speed": 2})
        process = self.s.start(saver, ["/s"])
        self.s.inspect(title=title, timeout=30)
        wait_for(lambda: closest_item(self.s.grab().pixel(320, 240)) == 0, timeout=20, what="the first item")
        first = self.s.grab().data
        wait_for(lambda: self.s.grab().data != first, timeout=10, what="a transition under way")
        self.change_size(800, 600)
        wait_for(lambda: self.window_rect(title) == (0, 0, 800, 600), timeout=15, what="the show's window at 800x600")
        # The show goes on over the whole new monitor: the pictures come again, each covering a
        # place that a frame of the old size does not reach, and the saver ends as ever.
        seen = set()
        end = time.monotonic() + 40
        while time.monotonic() < end and len(seen) < 3:
            item = closest_item(self.s.grab().pixel(720, 540))
            if item is not None:
                seen.add(item)
            time.sleep(0.2)
        self.assertEqual(seen, {0, 1, 2})
        self.assertTrue(process.running)
        self.s.close_window(title=title)
        self.assertEqual(process.wait(timeout=15), 0)
        self.s.reg_delete_key(settings_key(title))

    def test_a_clip_playing_ends_and_the_next_picture_comes_at_the_new_size(self):
        title = "Display Change Clip"
        clip = self.s.state.scratch / "long-clip.avi"
        subprocess.run(["ffmpeg", "-y", "-loglevel", "error", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=10",
                        "-t", "30", "-c:v", "msvideo1", str(clip)], check=True)
        saver = build_saver(self.s, title, [
            {"file": picture(self.s, PALETTE[0], "before-clip.bmp"), "duration": 1},
            {"file": clip, "size_mode": "own-size"},
            {"file": picture(self.s, PALETTE[2], "after-clip.bmp")},
        ], defaults={"seconds": 60, "size_mode": "fit"}, saver={"mute_video": True})
        process = self.s.start(saver, ["/s"])
        self.s.inspect(title=title, timeout=30)
        panel = lambda: next((c for c in self.s.inspect(title=title)["controls"]
                              if c["class"] == "SaverVideoPanel" and c["visible"]), None)
        wait_for(panel, timeout=30, what="the clip in its panel")
        self.change_size(800, 600)
        # Half a minute of clip is left: only its end at the change brings the picture this soon.
        wait_for(lambda: closest_item(self.s.grab().pixel(720, 540)) == 2, timeout=15,
                 what="the picture after the clip over the new size")
        self.assertIsNone(panel())
        self.assertEqual(self.window_rect(title), (0, 0, 800, 600))
        self.assertTrue(process.running)
        self.s.key("x")
        self.assertEqual(process.wait(timeout=15), 0)

    def test_a_change_message_without_a_change_leaves_the_show_as_it_was(self):
        title = "Display Change Spurious"
        items = [{"file": picture(self.s, PALETTE[i], f"same{i}.bmp")} for i in range(3)]
        saver = build_saver(self.s, title, items, defaults={"seconds": 10, "order": "sequential"})
        process = self.s.start(saver, ["/s"])
        self.s.inspect(title=title, timeout=30)
        wait_for(lambda: closest_item(self.s.grab().pixel(320, 240)) == 0, timeout=20, what="the first item")
        before = self.s.grab().data
        for _ in range(3):
            result = self.s.run(self.s.bin("displaymode"), ["--announce", title], timeout=30)
            self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        time.sleep(1)  # past the time the saver waits for a burst of changes to settle
        # Still the first item, untouched: no window laid anew, no item brought forward.
        self.assertEqual(self.s.grab().data, before)
        self.assertEqual(self.window_rect(title), (0, 0, 640, 480))
        self.assertTrue(process.running)
        self.s.close_window(title=title)
        self.assertEqual(process.wait(timeout=15), 0)


if __name__ == "__main__":
    main()
