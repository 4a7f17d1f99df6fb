#!/usr/bin/env python3
"""The full-screen slideshow under Wine: the first frame is the composed item, items follow in
their order at their intervals, damaged items are skipped, and the exit conditions end the run
(or do not) as configured; the stand-alone program and its media bar."""

import time

from harness import WineTestCase, main, wait_for
from slideshow_fixture import (PALETTE, assert_screen_is_rendered_item, build_saver, closest_item, picture, shown_order,
                               watch_items)


class SlideshowTest(WineTestCase):
    def pictures(self, count: int) -> list[dict]:
        return [{"file": picture(self.s, PALETTE[i], f"item{i}.bmp")} for i in range(count)]

    def start_show(self, saver, title: str, args=("/s",)):
        process = self.s.start(saver, list(args))
        window = self.s.inspect(title=title, timeout=30)
        return process, window

    def sample_point(self, window) -> tuple[int, int]:
        # Right of the centre: inside every fitted picture, away from its white corner square.
        rect = window["rect"]
        return rect["left"] + rect["width"] * 5 // 8, rect["top"] + rect["height"] // 2

    def test_items_in_order_with_their_intervals(self):
        title = "Slides In Order"
        items = self.pictures(5)
        items[0]["duration"] = 10  # time to compare the first screen
        items[2]["duration"] = 5  # the others use seconds = 2
        saver = build_saver(self.s, title, items, defaults={"seconds": 2, "order": "sequential"})
        process, window = self.start_show(saver, title)
        point = self.sample_point(window)
        wait_for(lambda: closest_item(self.s.grab().pixel(*point)) == 0, timeout=20, what="the first item")

        # The first screen is what `scrpack render` makes of item 0 at the screen size.
        assert_screen_is_rendered_item(self, self.s.grab(window["rect"]), saver, 0)

        changes = watch_items(self.s, point, 24)
        self.assertTrue(process.running)
        order = shown_order(changes)
        self.assertEqual(order[:6], [0, 1, 2, 3, 4, 0], changes)
        # How long each item stayed: from its appearance to the next one's.
        starts = {}
        for (t, index), (t_next, _) in zip(changes, changes[1:]):
            if index is not None and index not in starts:
                starts[index] = t_next - t
        self.assertGreater(starts[2], 4.0, changes)  # its own duration
        for index in (1, 3):
            self.assertLess(starts[index], 3.5, changes)
            self.assertGreater(starts[index], 1.2, changes)
        self.s.close_window(title=title)
        self.assertEqual(process.wait(timeout=15), 0)

    def test_damaged_item_is_skipped(self):
        title = "Slides Damaged"
        items = self.pictures(3)
        damaged = self.s.state.scratch / "damaged.bmp"
        damaged.write_bytes(b"BM" + bytes(range(200)))
        items[1] = {"file": damaged}
        saver = build_saver(self.s, title, items, defaults={"seconds": 1}, keep_broken=True)
        process, window = self.start_show(saver, title)
        changes = watch_items(self.s, self.sample_point(window), 8)
        order = shown_order(changes)
        self.assertGreaterEqual(len(order), 3, changes)
        self.assertEqual(set(order), {0, 2}, changes)
        self.assertTrue(process.running)
        process.kill()

    def test_mouse_move_of_five_pixels_is_not_enough(self):
        title = "Slides Mouse"
        saver = build_saver(self.s, title, self.pictures(2), defaults={"seconds": 30})
        self.s.mouse_move(300, 300)
        process, window = self.start_show(saver, title)
        time.sleep(1.0)
        self.s.mouse_move(305, 305)
        self.s.mouse_move(295, 295)
        time.sleep(1.5)
        self.assertTrue(process.running)
        self.s.mouse_move(306, 300)
        self.assertEqual(process.wait(timeout=10), 0)

    def test_escape_only(self):
        title = "Slides Escape"
        saver = build_saver(self.s, title, self.pictures(2), defaults={
            "seconds": 30, "exit_mouse_move": False, "exit_mouse_button": False, "exit_keyboard": False,
            "exit_esc": True})
        self.s.mouse_move(100, 100)
        process, window = self.start_show(saver, title)
        time.sleep(1.0)
        self.s.key("a")
        self.s.key("space")
        self.s.mouse_move(600, 500)
        self.s.click(1)
        self.s.click(3)
        time.sleep(1.5)
        self.assertTrue(process.running)
        self.s.key("Escape")
        self.assertEqual(process.wait(timeout=10), 0)

    def test_any_key_ends_the_show(self):
        title = "Slides Keyboard"
        saver = build_saver(self.s, title, self.pictures(2), defaults={"seconds": 30, "exit_mouse_move": False})
        process, window = self.start_show(saver, title)
        time.sleep(1.0)
        self.s.key("b")
        self.assertEqual(process.wait(timeout=10), 0)

    def test_key_during_a_transition_ends_the_show_once(self):
        title = "Slides Transition Key"
        # Speed 1 on a 1024-pixel screen: 1024 steps of at least 9 ms, so the transition to the
        # second item runs for seconds.
        saver = build_saver(self.s, title, self.pictures(2), saver={"effects": [1]},
                            defaults={"seconds": 1, "effect_speed": 1})
        process, window = self.start_show(saver, title)
        rect = window["rect"]
        point = self.sample_point(window)
        wait_for(lambda: closest_item(self.s.grab().pixel(*point)) == 0, timeout=20, what="the first item")
        time.sleep(2.5)
        # Mid-transition: the second item slides in from the top left over the first.
        screen = self.s.grab()
        self.assertEqual(closest_item(screen.pixel(rect["left"] + 2, rect["top"] + 2)), 1)
        self.assertEqual(closest_item(screen.pixel(*point)), 0)
        self.assertTrue(process.running)

        # From the key to the end of the process, Wine's teardown included. Measured on a loaded
        # 2-core machine: 0.03 to 0.05 s for the saver, of which 0.01 to 0.02 s pass between the
        # program's return and the end of its process; a trivial full-screen window that closes
        # on a key takes 0.02 to 0.05 s the same way.
        pressed = time.monotonic()
        self.s.key("k")
        self.assertEqual(process.wait(timeout=5), 0)
        self.assertLessEqual(time.monotonic() - pressed, 1.0)
        self.assertTrue(self.s.window_gone(title=title, timeout=5))

    def test_stand_alone_program_with_its_media_bar(self):
        title = "Slides Standalone"
        saver = build_saver(self.s, title, self.pictures(3), saver={"allow_standalone": True},
                            defaults={"seconds": 30}, ext=".exe")
        self.s.mouse_move(200, 200)
        process, window = self.start_show(saver, title, args=())
        point = self.sample_point(window)
        wait_for(lambda: closest_item(self.s.grab().pixel(*point)) == 0, timeout=20, what="the first item")

        def panel_visible():
            w = self.s.inspect(title=title)
            return next((c for c in w["controls"] if c["class"] == "TPresPanel" and c["visible"]), None)

        self.assertIsNone(panel_visible())
        self.s.mouse_move(400, 300)  # far: no exit in a stand-alone show, the bar appears
        panel = wait_for(panel_visible, timeout=5, what="the media bar")
        self.assertTrue(process.running)
        bar = panel["screen"]
        self.assertEqual(bar["left"] + bar["width"] // 2, window["rect"]["width"] // 2, bar)
        self.assertLess(bar["bottom"], window["rect"]["bottom"])

        # A click away from the bar goes to the next item.
        self.s.click_at(100, 100)
        wait_for(lambda: closest_item(self.s.grab().pixel(*point)) == 1, timeout=10, what="the next item")
        self.assertTrue(process.running)
        self.s.key("a")
        time.sleep(1.0)
        self.assertTrue(process.running)
        self.s.key("Escape")
        self.assertEqual(process.wait(timeout=10), 0)


    def test_next_and_back_during_transitions_keep_the_stand_alone_show_running(self):
        title = "Slides Standalone Steps"
        # Speed 1: each transition runs for seconds, so every click lands in one.
        saver = build_saver(self.s, title, self.pictures(3), saver={"allow_standalone": True, "effects": [1]},
                            defaults={"seconds": 30, "effect_speed": 1}, ext=".exe")
        self.s.mouse_move(200, 200)
        process, window = self.start_show(saver, title, args=())
        point = self.sample_point(window)
        wait_for(lambda: closest_item(self.s.grab().pixel(*point)) == 0, timeout=20, what="the first item")
        rect = window["rect"]
        corner = (rect["left"] + 2, rect["top"] + 2)
        self.s.click_at(100, 100)  # Next: the second item slides in from the top left
        wait_for(lambda: closest_item(self.s.grab().pixel(*corner)) == 1, timeout=10, what="a transition")
        for step in range(6):
            # Each click during a transition skips it to its end and starts the next one at once.
            self.assertIsNotNone(closest_item(self.s.grab().pixel(*point)))
            self.s.click_at(100, 100)
            time.sleep(0.3)
            self.assertTrue(process.running, f"the show ended at click {step + 1}")
        time.sleep(1.0)
        self.assertTrue(process.running)
        self.s.key("Escape")
        self.assertEqual(process.wait(timeout=10), 0)

if __name__ == "__main__":
    main()
