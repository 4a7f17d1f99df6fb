#!/usr/bin/env python3
"""Nothing left behind: however the show ends (a key, Escape, a mouse move, a key during a
transition, a key during a show of one looping video, the stand-alone program's close button), the
saver leaves none of its extracted files in the temporary folder. Only the background picture, the
logo and the exit banner stay there by design (see leftovers.py); these shows have none of them.
Every show's package carries a melody and items with masks and an enter sound, so their files are
covered as soon as the saver extracts them; the lone video's clip is checked to exist while it plays."""

import subprocess
import time

from harness import WineTestCase, main, wait_for
from leftovers import leftover_files
from saver_fixture import png_bytes
from slideshow_fixture import PALETTE, build_saver, closest_item, picture


class SaverLeftoversTest(WineTestCase):
    def setUp(self):
        super().setUp()
        scratch = self.s.state.scratch
        self.melody = scratch / "melody.wav"
        subprocess.run(["sox", "-n", "-r", "22050", "-c", "1", str(self.melody), "synth", "20", "sine", "440",
                        "vol", "0.1"], check=True)
        self.enter = scratch / "enter.wav"
        subprocess.run(["sox", "-n", "-r", "22050", "-c", "1", str(self.enter), "synth", "0.5", "sine", "660",
                        "vol", "0.1"], check=True)
        self.mask = scratch / "mask.png"
        self.mask.write_bytes(png_bytes(32, 32, (255, 255, 255, 255)))
        self.clip = scratch / "leftover-clip.avi"
        subprocess.run(["ffmpeg", "-y", "-loglevel", "error", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=10",
                        "-t", "2", "-c:v", "msvideo1", str(self.clip)], check=True)

    def pictures(self, count: int) -> list[dict]:
        return [{"file": picture(self.s, PALETTE[i], f"left{i}.bmp"), "mask": 0, "enter_sound": 0}
                for i in range(count)]

    def show(self, title: str, items: list[dict], saver=None, defaults=None, ext=".scr", args=("/s",)):
        path = build_saver(self.s, title, items, saver=saver, defaults={"seconds": 2, **(defaults or {})},
                           ext=ext, masks=[self.mask], melodies=[self.melody], sounds=[self.enter])
        process = self.s.start(path, list(args))
        window = self.s.inspect(title=title, timeout=30)
        return process, window

    def assert_ends_cleanly(self, process, title: str, before: set[str]):
        self.assertEqual(process.wait(timeout=20), 0, process.stderr)
        self.assertTrue(self.s.window_gone(title=title, timeout=5))
        time.sleep(0.5)
        self.assertEqual(leftover_files(self.s) - before, set())

    def test_every_way_of_ending(self):
        ends = {
            "key": lambda: self.s.key("x"),
            "escape": lambda: self.s.key("Escape"),
            "mouse": lambda: (self.s.mouse_move(100, 100), self.s.mouse_move(500, 400)),
        }
        for name, end in ends.items():
            with self.subTest(end=name):
                title = f"Leftovers {name}"
                before = leftover_files(self.s)
                self.s.mouse_move(100, 100)
                process, _ = self.show(title, self.pictures(3))
                time.sleep(3.0)  # past the first change of item
                self.assertTrue(process.running)
                end()
                self.assert_ends_cleanly(process, title, before)

    def test_key_during_a_transition(self):
        title = "Leftovers Transition"
        before = leftover_files(self.s)
        # Speed 1 on the whole screen: the transition to the second item runs for seconds.
        process, window = self.show(title, self.pictures(2), saver={"effects": [1]},
                                    defaults={"seconds": 1, "effect_speed": 1})
        rect = window["rect"]
        point = rect["left"] + rect["width"] * 5 // 8, rect["top"] + rect["height"] // 2
        wait_for(lambda: closest_item(self.s.grab().pixel(*point)) == 0, timeout=20, what="the first item")
        time.sleep(2.5)
        screen = self.s.grab()
        self.assertEqual(closest_item(screen.pixel(rect["left"] + 2, rect["top"] + 2)), 1, "no transition runs")
        self.s.key("k")
        self.assert_ends_cleanly(process, title, before)

    def test_key_during_a_lone_video(self):
        title = "Leftovers Video"
        before = leftover_files(self.s)
        process, _ = self.show(title, [{"file": self.clip, "size_mode": "own-size"}], saver={"mute_video": True})
        time.sleep(4.0)  # past the clip's first end: it plays again
        self.assertTrue(process.running)
        present = leftover_files(self.s) - before
        self.assertTrue(any("SSIMG.AVI" in path.upper() for path in present), present)
        self.s.key("x")
        self.assert_ends_cleanly(process, title, before)

    def test_close_button_of_the_stand_alone_program(self):
        title = "Leftovers Standalone"
        before = leftover_files(self.s)
        process, _ = self.show(title, self.pictures(3), saver={"allow_standalone": True}, ext=".exe", args=())
        time.sleep(3.0)
        self.assertTrue(process.running)
        self.s.close_window(title=title)
        self.assert_ends_cleanly(process, title, before)


if __name__ == "__main__":
    main()
