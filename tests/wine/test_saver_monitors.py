#!/usr/bin/env python3
"""The full-screen show on several monitors: pictures take turns over the monitors starting with the
primary, each monitor keeping its picture while the others change and never showing the picture
another one shows; input on the second monitor ends the show; with the second monitor turned off
(package default or stored setting) only the primary is used and every other monitor is covered
black; the configuration box offers the setting."""

import subprocess
import time

from harness import TwoMonitorTestCase, main, wait_for
from leftovers import leftover_files
from saver_fixture import control, png_bytes, settings_key
from slideshow_fixture import PALETTE, assert_screen_is_rendered_item, build_saver, closest_item, picture

SECOND_CLASS = "TSecondMonitorForm"


class MonitorScreens:
    """What the monitors show, for the test classes below."""

    def pictures(self, count: int) -> list[dict]:
        return [{"file": picture(self.s, PALETTE[i], f"item{i}.bmp")} for i in range(count)]

    def setUp(self):
        # The pointer rests on the primary monitor, away from where the tests move it.
        self.s.mouse_move(100, 100)

    def sample_points(self) -> list[tuple[int, int]]:
        # Right of each monitor's centre: inside every fitted picture, away from its white corner.
        return [(left + (right - left) * 5 // 8, (top + bottom) // 2) for left, top, right, bottom in self.monitors]

    def shown(self) -> tuple:
        """The palette index each monitor shows (None: no item colour there)."""
        screen = self.s.grab()
        return tuple(closest_item(screen.pixel(*point)) for point in self.sample_points())

    def watch(self, seconds: float, at_least: int = 0, limit: float = 0.0) -> list[tuple]:
        """What the monitors show, each change once, for `seconds`; longer, up to `limit` seconds,
        until `at_least` states are seen (a loaded machine changes items later than their time)."""
        states: list[tuple] = []
        start = time.monotonic()
        while True:
            elapsed = time.monotonic() - start
            if elapsed >= seconds and (len(states) >= at_least or elapsed >= max(limit, seconds)):
                break
            state = self.shown()
            if not states or states[-1] != state:
                states.append(state)
            time.sleep(0.05)
        return states

    def saver_windows(self, title: str) -> dict[str, list[dict]]:
        """The saver's top-level windows by class, hidden ones included."""
        windows = {}
        for window in self.s.windows():
            if window["title"] == title or window["class"] == SECOND_CLASS:
                windows.setdefault(window["class"], []).append(window)
        return windows

    @staticmethod
    def rect_of(window: dict) -> tuple[int, int, int, int]:
        r = window["rect"]
        return r["left"], r["top"], r["right"], r["bottom"]



class MonitorsTest(MonitorScreens, TwoMonitorTestCase):
    def test_items_alternate_starting_with_the_primary(self):
        title = "Monitors Alternate"
        saver = build_saver(self.s, title, self.pictures(4), defaults={"seconds": 2, "order": "sequential"})
        process = self.s.start(saver, ["/s"])
        self.s.inspect(title=title, timeout=30)
        # The first item goes to the primary alone (the second shows the background until its
        # turn); from then on each item replaces the older of the two pictures.
        wait_for(lambda: self.shown()[0] == 0, timeout=20, what="the first item on the primary")
        states = self.watch(11)
        self.assertTrue(process.running)
        self.assertEqual(states[:5], [(0, None), (0, 1), (2, 1), (2, 3), (0, 3)], states)

        primary, second = self.monitors
        windows = self.saver_windows(title)
        self.assertEqual([self.rect_of(w) for w in windows.get("TSSWindow", [])], [primary], windows)
        self.assertEqual([(self.rect_of(w), w["visible"]) for w in windows.get(SECOND_CLASS, [])], [(second, True)],
                         windows)

        # The second monitor gets the frame composed for its own size (here the main window's).
        wait_for(lambda: self.shown()[1] == 1, timeout=15, what="item 1 on the second monitor")
        assert_screen_is_rendered_item(self, self.s.grab(second), saver, 1)

        self.s.close_window(title=title)
        self.assertEqual(process.wait(timeout=15), 0)
        self.assertTrue(self.s.window_gone(cls=SECOND_CLASS, hidden=True, timeout=5))

    def test_desktop_start_shows_the_first_item_on_the_primary_through_a_transition(self):
        title = "Monitors Desktop Start"
        # With a transition (64 steps on a 640-pixel screen), so the worker paints on both windows.
        saver = build_saver(self.s, title, self.pictures(3), saver={"effects": [1]},
                            defaults={"seconds": 2, "desktop_start": True, "effect_speed": 10})
        process = self.s.start(saver, ["/s"])
        self.s.inspect(title=title, timeout=30)
        wait_for(lambda: self.shown()[0] == 0, timeout=20, what="the first item on the primary")
        states = self.watch(3.5)
        self.assertTrue(process.running)
        # The desktop picture stays on the second monitor until the second item replaces it.
        self.assertEqual([s for s in states if s[0] is not None][:2], [(0, None), (0, 1)], states)
        process.kill()

    def test_input_on_the_second_monitor_ends_the_show(self):
        cases = [
            ("mouse move", {}, lambda x, y: self.s.mouse_move(x, y)),
            ("click", {"exit_mouse_move": False}, lambda x, y: (self.s.mouse_move(x, y), self.s.click(1))),
        ]
        for number, (name, exits, act) in enumerate(cases):
            with self.subTest(input=name):
                title = f"Monitors Input {number}"
                saver = build_saver(self.s, title, self.pictures(2), defaults={"seconds": 30, **exits})
                self.s.mouse_move(100, 100)
                process = self.s.start(saver, ["/s"])
                self.s.inspect(title=title, timeout=30)
                wait_for(lambda: self.shown()[0] == 0, timeout=20, what="the first item on the primary")
                time.sleep(0.5)
                self.assertTrue(process.running)
                x, y = self.sample_points()[1]
                act(x, y)
                self.assertEqual(process.wait(timeout=10), 0)
                self.assertTrue(self.s.window_gone(cls=SECOND_CLASS, hidden=True, timeout=5))

    def test_ending_during_the_second_monitors_turn_leaves_nothing(self):
        scratch = self.s.state.scratch
        melody, enter = scratch / "monitors-melody.wav", scratch / "monitors-enter.wav"
        for path, seconds in ((melody, "20"), (enter, "0.5")):
            subprocess.run(["sox", "-n", "-r", "22050", "-c", "1", str(path), "synth", seconds, "sine", "440",
                            "vol", "0.1"], check=True)
        mask = scratch / "monitors-mask.png"
        mask.write_bytes(png_bytes(32, 32, (255, 255, 255, 255)))
        items = [{**item, "mask": 0, "enter_sound": 0} for item in self.pictures(3)]
        title = "Monitors Leftovers"
        saver = build_saver(self.s, title, items, defaults={"seconds": 2, "order": "sequential"}, masks=[mask],
                            melodies=[melody], sounds=[enter])
        before = leftover_files(self.s)
        self.s.mouse_move(100, 100)
        process = self.s.start(saver, ["/s"])
        self.s.inspect(title=title, timeout=30)
        # Item 1 goes to the second monitor: its turn has come.
        wait_for(lambda: self.shown()[1] == 1, timeout=20, what="item 1 on the second monitor")
        self.assertTrue(process.running)
        self.s.mouse_move(*self.sample_points()[1])
        self.assertEqual(process.wait(timeout=10), 0)
        self.assertTrue(self.s.window_gone(cls=SECOND_CLASS, hidden=True, timeout=5))
        wait_for(lambda: leftover_files(self.s) - before == set(), timeout=5, what="no extracted file left")

    def test_second_monitor_turned_off(self):
        cases = [
            ("package default", {"disable_two_monitors": True}, None),
            ("stored setting", {"disable_two_monitors": False}, 1),
        ]
        for number, (name, defaults, stored) in enumerate(cases):
            with self.subTest(setting=name):
                title = f"Monitors Off {number}"
                if stored is not None:
                    self.s.reg_write(settings_key(title), "DisableTwoMonitors", "REG_DWORD", stored)
                saver = build_saver(self.s, title, self.pictures(3),
                                    defaults={"seconds": 2, "order": "sequential", **defaults})
                process = self.s.start(saver, ["/s"])
                self.s.inspect(title=title, timeout=30)
                wait_for(lambda: self.shown()[0] == 0, timeout=20, what="the first item on the primary")
                states = self.watch(5.5)
                self.assertTrue(process.running)
                self.assertEqual([s[0] for s in states][:3], [0, 1, 2], states)
                self.assertEqual({s[1] for s in states}, {None}, states)
                windows = self.saver_windows(title)
                # The second monitor is covered, black, instead of showing the desktop.
                self.assertEqual([(self.rect_of(w), w["visible"]) for w in windows.get(SECOND_CLASS, [])],
                                 [(self.monitors[1], True)], windows)
                cover = self.s.grab(self.monitors[1])
                self.assertEqual(cover.fraction((0, 0, 0)), 1.0, cover.colours().most_common(3))
                self.assertEqual([self.rect_of(w) for w in windows["TSSWindow"]], [self.monitors[0]], windows)
                process.kill()
                self.s.reg_delete_key(settings_key(title))

    def test_configuration_box_offers_the_setting(self):
        title = "Monitors Config"
        key = settings_key(title)
        self.s.reg_write(key, "DisableTwoMonitors", "REG_DWORD", 1)
        saver = build_saver(self.s, title, self.pictures(1))
        process = self.s.start(saver, ["/c"])
        window = self.s.inspect(title=title, timeout=30)
        tabs = control(window, "PageControl")
        behavior = tabs["items"].index("Behavior")
        self.s.click_at(tabs["screen"]["left"] + 8 + 76 * behavior + 38, tabs["screen"]["top"] + 12)
        window = wait_for(lambda: (w := self.s.inspect(title=title)) and control(w, "PageControl")["selected"]
                          == behavior and w, what="the Behavior tab")
        group, box = control(window, "gbDualMonitor"), control(window, "cbDisableDualMonitor")
        self.assertTrue(group["visible"] and box["visible"], (group, box))
        self.assertEqual(box["checked"], 1)

        self.s.click_control(box)
        wait_for(lambda: control(self.s.inspect(title=title), "cbDisableDualMonitor")["checked"] == 0,
                 what="the box unchecked")
        self.s.click_control(control(window, "btnClose"))
        self.assertEqual(process.wait(timeout=15), 0)
        self.assertEqual(self.s.reg_read(key, "DisableTwoMonitors"), 0)
        self.s.reg_delete_key(key)


class ThreeMonitorsTest(MonitorScreens, TwoMonitorTestCase):
    # Three sizes, side by side within the session's 1024-pixel-wide screen.
    SCREENS = [(400, 300), (360, 270), (256, 192)]
    NESTED_NAME = "three-monitors"

    def test_items_take_turns_over_all_three(self):
        title = "Three Monitors Turns"
        saver = build_saver(self.s, title, self.pictures(5), defaults={"seconds": 2, "order": "sequential"})
        process = self.s.start(saver, ["/s"])
        self.s.inspect(title=title, timeout=30)
        wait_for(lambda: self.shown()[0] == 0, timeout=20, what="the first item on the primary")
        states = self.watch(13)
        self.assertTrue(process.running)
        self.assertEqual(states[:6], [(0, None, None), (0, 1, None), (0, 1, 2), (3, 1, 2), (3, 4, 2), (3, 4, 0)],
                         states)
        windows = self.saver_windows(title)
        self.assertEqual(sorted((self.rect_of(w), w["visible"]) for w in windows.get(SECOND_CLASS, [])),
                         [(m, True) for m in self.monitors[1:]], windows)
        self.s.close_window(title=title)
        self.assertEqual(process.wait(timeout=15), 0)
        self.assertTrue(self.s.window_gone(cls=SECOND_CLASS, hidden=True, timeout=5))

    def test_each_monitor_shows_the_frame_of_its_own_size(self):
        # Own size over a gradient: a frame made for another monitor's size and stretched would
        # show the picture scaled and moved, and the gradient squeezed.
        title = "Three Monitors Sizes"
        items = [{"file": picture(self.s, PALETTE[i], f"wide{i}.bmp", size=(160, 60))} for i in range(3)]
        saver = build_saver(self.s, title, items,
                            defaults={"seconds": 2, "order": "sequential", "size_mode": "own-size"},
                            background={"color1": "#203040", "color2": "#C0A060", "gradient": 2})
        process = self.s.start(saver, ["/s"])
        self.s.inspect(title=title, timeout=30)
        # Item 0 comes back to the primary after item 2 and nothing else changes from then on.
        wait_for(lambda: self.shown() == (0, 1, 2), timeout=30, what="items 0, 1 and 2 on the three monitors")
        for number, monitor in enumerate(self.monitors):
            with self.subTest(monitor=monitor):
                assert_screen_is_rendered_item(self, self.s.grab(monitor), saver, number)
        self.assertTrue(process.running)
        process.kill()

    def test_a_random_show_never_has_one_picture_on_two_monitors(self):
        title = "Three Monitors Random"
        saver = build_saver(self.s, title, self.pictures(4), defaults={"seconds": 1, "order": "random"})
        process = self.s.start(saver, ["/s"])
        self.s.inspect(title=title, timeout=30)
        wait_for(lambda: self.shown()[0] is not None, timeout=20, what="the first item on the primary")
        states = self.watch(14, at_least=10, limit=40)
        self.assertTrue(process.running)
        self.assertGreaterEqual(len(states), 10, states)
        for state in states:
            shown = [i for i in state if i is not None]
            self.assertEqual(len(shown), len(set(shown)), states)
        process.kill()
        self.s.reg_delete_key(settings_key(title))

    def test_with_the_second_monitor_turned_off_the_others_are_black(self):
        title = "Three Monitors Off"
        saver = build_saver(self.s, title, self.pictures(3),
                            defaults={"seconds": 2, "order": "sequential", "disable_two_monitors": True})
        process = self.s.start(saver, ["/s"])
        self.s.inspect(title=title, timeout=30)
        wait_for(lambda: self.shown()[0] == 0, timeout=20, what="the first item on the primary")
        states = self.watch(4.5)
        self.assertEqual([s[0] for s in states][:2], [0, 1], states)
        for monitor in self.monitors[1:]:
            cover = self.s.grab(monitor)
            self.assertEqual(cover.fraction((0, 0, 0)), 1.0, (monitor, cover.colours().most_common(3)))
        process.kill()


if __name__ == "__main__":
    main()
