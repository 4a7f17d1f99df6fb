#!/usr/bin/env python3
"""The transition worker in a window (tests/winprog/transplay): frames between the two pictures
reach the screen while it runs, it ends on exactly the new picture with its completion
notification after the worker, effect 0 shows the picture at once, and closing the window during
a transition stops it promptly without the notification."""

import time

from harness import WineTestCase, main, wait_for

TITLE = "Transition Play"
W, H = 320, 240


def old_pixel(x, y):
    return x * 255 // (W - 1), 40, y


def new_pixel(x, y):
    check = (x // 16 + y // 16) % 2 == 0
    return (250 if check else 120), 200 - y // 2, (20 if check else 90)


def picture(pixel):
    return bytes(channel for y in range(H) for x in range(W) for channel in pixel(x, y))


OLD, NEW = picture(old_pixel), picture(new_pixel)


class TransitionWorkerTest(WineTestCase):
    def start(self, effect, delay, steps):
        process = self.s.start(self.s.bin("transplay"), [effect, delay, steps])
        window = self.s.inspect(title=TITLE, timeout=20)
        client = window["client"]
        self.assertEqual((client["width"], client["height"]), (W, H))
        wait_for(lambda: self.s.grab(client).data == OLD, timeout=10, what="the old picture on the screen")
        return process, window

    def lines(self, process):
        return process.stdout.splitlines()

    def wait_line(self, process, prefix, timeout=20):
        return wait_for(lambda: next((l for l in self.lines(process) if l.startswith(prefix)), None),
                        timeout=timeout, what=f"a line {prefix!r} from transplay; so far {self.lines(process)}")

    def click_client(self, window, button=1):
        client = window["client"]
        self.s.click_at(client["left"] + 10, client["top"] + 10, button)

    def test_frames_differ_from_both_pictures_and_the_last_is_the_new_one(self):
        # Slide From Left, then a line pattern and a line drop: three families of runner.
        for effect in (5, 45, 66):
            with self.subTest(effect=effect):
                process, window = self.start(effect, 20, 160)  # about 3 s
                self.click_client(window)
                self.assertEqual(self.wait_line(process, "started"), "started 1")
                between = 0
                while not any(l.startswith("finished") for l in self.lines(process)):
                    shot = self.s.grab(window["client"]).data
                    if shot not in (OLD, NEW):
                        between += 1
                self.assertGreaterEqual(between, 2, "too few screenshots caught the transition in progress")
                self.assertRegex(self.wait_line(process, "finished"), r"^finished \d+ clean$")
                self.assertEqual(self.s.grab(window["client"]).data, NEW)
                self.s.close_window(title=TITLE)
                self.assertEqual(process.wait(timeout=15), 0)
                self.assertRegex(self.wait_line(process, "closed"), r"^closed 0 ")

    def test_effect_zero_shows_the_new_picture_at_once(self):
        process, window = self.start(0, 20, 160)
        self.click_client(window)
        self.assertEqual(self.wait_line(process, "started"), "started 0")
        wait_for(lambda: self.s.grab(window["client"]).data == NEW, timeout=5, what="the new picture")
        time.sleep(0.5)
        self.assertFalse(any(l.startswith("finished") for l in self.lines(process)), self.lines(process))
        self.s.close_window(title=TITLE)
        self.assertEqual(process.wait(timeout=15), 0)

    def test_skip_ends_on_the_new_picture_within_a_frame(self):
        process, window = self.start(5, 20, 2000)  # 40 s unless skipped
        self.click_client(window)
        self.wait_line(process, "started")
        wait_for(lambda: self.s.grab(window["client"]).data not in (OLD, NEW), timeout=10, what="a frame between")
        self.click_client(window, button=3)
        self.assertRegex(self.wait_line(process, "finished", timeout=10), r"^finished \d+ clean$")
        self.assertEqual(self.s.grab(window["client"]).data, NEW)

    def test_closing_during_a_transition_stops_it_without_the_notification(self):
        process, window = self.start(5, 20, 2000)  # 40 s unless stopped
        self.click_client(window)
        self.wait_line(process, "started")
        wait_for(lambda: self.s.grab(window["client"]).data not in (OLD, NEW), timeout=10, what="a frame between")
        self.s.close_window(title=TITLE)
        self.assertEqual(process.wait(timeout=15), 0)
        closed = self.wait_line(process, "closed").split()
        self.assertEqual(closed[1], "1", "the transition should still have been running at the close")
        print(f"close waited {closed[2]} ms for the worker")
        self.assertFalse(any(l.startswith("finished") for l in self.lines(process)), self.lines(process))


if __name__ == "__main__":
    main()
