#!/usr/bin/env python3
"""hello_window under Wine: found and read through wininspect, its colour seen on the screen,
clicked and typed at with xdotool, and closed with the exit code that says how."""

import time

from harness import WineTestCase, find_control, main, wait_for

TITLE = "Hello Window"
IDLE = (32, 160, 96)  # free client area before a click
CLICKED = (200, 60, 40)  # after an odd number of clicks
EXIT_CLOSED, EXIT_ESCAPE = 0, 7
ODD_TEXT = 'Odd "q" \\b\\ tab\t& \u00e9 \u6f22 \U0001F600 \x01 lone \ud800 end'
PRESS, OPTION, CLICK_LABEL, ODD_LABEL, FRUITS, NUMBERS, FILES, TABS, TRACK, EDIT, UPDOWN = range(101, 112)

# id -> class and the fields wininspect must report for it
EXPECTED_CONTROLS = {
    PRESS: ("Button", {"text": "&Press me", "button_type": "push", "focused": True,
                       "rect": {"left": 10, "top": 10, "right": 110, "bottom": 38, "width": 100, "height": 28}}),
    OPTION: ("Button", {"text": "Option", "button_type": "auto_checkbox", "checked": 0}),
    CLICK_LABEL: ("Static", {"text": "Clicks: 0"}),
    ODD_LABEL: ("Static", {"text": ODD_TEXT}),
    FRUITS: ("ListBox", {"count": 3, "items": ["alpha", "beta", "gamma"], "selected": [1]}),
    NUMBERS: ("ComboBox", {"text": "three", "items": ["one", "two", "three"], "selected": 2, "dropped": False}),
    FILES: ("SysListView32", {"view": "details", "columns": ["Name", "Size"], "count": 2, "selected": [0]}),
    TABS: ("SysTabControl32", {"items": ["First", "Second"], "selected": 1}),
    TRACK: ("msctls_trackbar32", {"pos": 20, "range": [0, 50]}),
    EDIT: ("Edit", {"text": "42"}),
    UPDOWN: ("msctls_updown32", {"pos": 42, "range": [1, 99]}),
}


class HelloWindowTest(WineTestCase):
    def start_hello(self):
        started = time.monotonic()
        process = self.s.start(self.s.bin("hello_window"))
        window = self.s.inspect(title=TITLE, timeout=20)
        print(f"hello_window: window visible {time.monotonic() - started:.2f} s after start")
        return process, window

    def free_area(self, window):
        """Screen rect of the client strip below all controls (they end at client y 255)."""
        client = window["client"]
        return (client["left"] + 10, client["top"] + 270, client["right"] - 10, client["bottom"] - 10)

    def wait_for_colour(self, area, colour):
        def painted():
            return self.s.grab(area).fraction(colour) > 0.99

        try:
            wait_for(painted, timeout=10, interval=0.2, what=f"colour {colour}")
        except AssertionError:
            self.fail(f"area {area} is not {colour}; its colours: {self.s.grab(area).colours().most_common(3)}")

    def test_inspect_reports_every_control(self):
        _, window = self.start_hello()
        self.assertEqual((window["class"], window["title"]), ("SaverHelloWindow", TITLE))
        self.assertTrue(window["visible"] and window["enabled"])
        self.assertIn("WS_CAPTION", window["styles"])
        self.assertEqual((window["client"]["width"], window["client"]["height"]), (480, 360))
        for control_id, (cls, fields) in EXPECTED_CONTROLS.items():
            with self.subTest(id=control_id, cls=cls):
                control = find_control(window, id=control_id)
                self.assertEqual(control["class"], cls)
                self.assertEqual({key: control.get(key) for key in fields}, fields)
                self.assertTrue(control["visible"])

        files = find_control(window, id=FILES)
        rows = [(item["text"], item["subitems"], item["selected"], item["checked"]) for item in files["items"]]
        self.assertEqual(rows, [("a.jpg", ["10"], True, False), ("b.png", ["20"], False, True)])
        self.assertEqual(find_control(window, id=UPDOWN)["buddy"], find_control(window, id=EDIT)["hwnd"])
        self.assertEqual(window["focus"], find_control(window, id=PRESS)["hwnd"])
        # Screen rectangles are the client-relative ones moved by the client area's origin.
        press = find_control(window, id=PRESS)
        self.assertEqual(press["screen"]["left"] - window["client"]["left"], press["rect"]["left"])
        self.assertEqual(press["screen"]["top"] - window["client"]["top"], press["rect"]["top"])

    def test_click_repaints_and_escape_exits(self):
        process, window = self.start_hello()
        area = self.free_area(window)
        self.wait_for_colour(area, IDLE)

        self.s.click_control(find_control(window, id=PRESS))
        wait_for(lambda: find_control(self.s.inspect(title=TITLE), id=CLICK_LABEL)["text"] == "Clicks: 1",
                 what="the click counter to show 1")
        self.wait_for_colour(area, CLICKED)

        self.s.click_control(find_control(window, id=OPTION))
        wait_for(lambda: find_control(self.s.inspect(title=TITLE), id=OPTION)["checked"] == 1,
                 what="the check box to be ticked")

        self.s.key("Escape")
        self.assertEqual(process.wait(timeout=15), EXIT_ESCAPE)
        self.assertTrue(self.s.window_gone(title=TITLE, hidden=True, timeout=5))

    def test_close_request_ends_normally(self):
        process, _ = self.start_hello()
        self.s.close_window(title=TITLE)
        self.assertEqual(process.wait(timeout=15), EXIT_CLOSED)
        self.assertTrue(self.s.window_gone(title=TITLE, hidden=True, timeout=5))


if __name__ == "__main__":
    main()
