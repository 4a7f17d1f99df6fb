#!/usr/bin/env python3
"""The saver's run modes under Wine: full screen (/s), preview inside a host window (/p), the
password change (/a) on a system without it, and what each leaves behind."""

import time

from harness import WineTestCase, main, wait_for
from saver_fixture import bmp_bytes, make_saver

TITLE = "Modes Test"
SC_SCREENSAVE = 0xF140
RED, BLUE, BLACK = (255, 0, 0), (0, 0, 255), (0, 0, 0)


class ModesTest(WineTestCase):
    def screensaver_running(self) -> int:
        return self.s.run(self.s.bin("saverhost"), ["--screensaver-running"], answers_by_exit_code=True).returncode

    def preview_saver(self):
        picture = self.s.state.scratch / "preview.bmp"
        picture.write_bytes(bmp_bytes(16, 8, lambda x, y: RED if x < 8 else BLUE))
        return make_saver(self.s, Title=TITLE, Preview=picture)

    def test_full_screen_saver(self):
        saver = make_saver(self.s, Title=TITLE, BackColor1=0)
        process = self.s.start(saver, ["/s"])
        window = self.s.inspect(title=TITLE, timeout=20)
        self.assertEqual(window["class"], "TSSWindow")
        self.assertEqual((window["rect"]["left"], window["rect"]["top"]), (0, 0))
        screen = self.s.grab()
        self.assertEqual((window["rect"]["width"], window["rect"]["height"]), (screen.width, screen.height))
        self.assertNotIn("WS_CAPTION", window["styles"])
        self.assertIn("WS_EX_TOPMOST", window["exstyles"])
        self.assertEqual(self.screensaver_running(), 1)
        wait_for(lambda: self.s.grab(window["rect"]).fraction(BLACK) > 0.99, what="the black background")

        self.s.run(self.s.bin("saverhost"), ["--syscommand", window["hwnd"], SC_SCREENSAVE])
        time.sleep(0.5)
        self.assertTrue(process.running)
        self.assertEqual(self.s.inspect(title=TITLE)["rect"], window["rect"])

        self.s.close_window(title=TITLE)
        self.assertEqual(process.wait(timeout=15), 0)
        self.assertEqual(self.screensaver_running(), 0)  # given back when the run ends

    def test_preview_inside_the_host_window(self):
        saver = self.preview_saver()
        host_process = self.s.start(self.s.bin("saverhost"), [])
        host = self.s.inspect(title="Preview Host", timeout=20)
        frame = next(c for c in host["controls"] if c["id"] == 100)
        process = self.s.start(saver, ["/p", frame["hwnd"]])

        def preview_child():
            # Taken into the host first and sized afterwards: wait for the settled window.
            window = self.s.inspect(title="Preview Host")
            child = next((c for c in window["controls"] if c["class"] == "TSSWindow"), None)
            return child if child and (child["rect"]["width"], child["rect"]["height"]) == (152, 112) else None

        child = wait_for(preview_child, timeout=20, what="the saver inside the host at 152 x 112")
        self.assertEqual(child["parent"], frame["hwnd"])
        self.assertEqual((child["rect"]["width"], child["rect"]["height"]), (152, 112))
        self.assertEqual(child["screen"]["left"], frame["screen"]["left"])
        self.assertEqual(child["screen"]["top"], frame["screen"]["top"])
        self.assertTrue(process.running)
        self.assertEqual(self.screensaver_running(), 0)
        host_process.kill()

    def test_preview_without_a_usable_host_stays_unparented(self):
        saver = self.preview_saver()
        for args in (["/p"], ["/p", "abc"], ["/p", "-1"]):
            with self.subTest(args=args):
                process = self.s.start(saver, args)
                # The preview reads no texts of the package: the window keeps its designed caption.
                window = self.s.inspect(title="Screen Saver", cls="TSSWindow", timeout=20)
                self.assertNotEqual((window["rect"]["width"], window["rect"]["height"]), (152, 112))
                self.assertNotIn("WS_CHILD", window["styles"])
                # The preview picture, stretched over the whole window: red left, blue right.
                rect = window["client"]
                left = (rect["left"] + 4, rect["top"] + 4, rect["left"] + rect["width"] // 4, rect["bottom"] - 4)
                right = (rect["right"] - rect["width"] // 4, rect["top"] + 4, rect["right"] - 4, rect["bottom"] - 4)
                wait_for(lambda: self.s.grab(left).fraction(RED) > 0.99 and self.s.grab(right).fraction(BLUE) > 0.99,
                         what="the stretched preview picture")
                process.kill()
                self.assertTrue(self.s.window_gone(cls="TSSWindow", timeout=10))

    def test_preview_without_picture_is_black(self):
        saver = make_saver(self.s, Title=TITLE)
        process = self.s.start(saver, ["/p"])
        window = self.s.inspect(title="Screen Saver", cls="TSSWindow", timeout=20)
        wait_for(lambda: self.s.grab(window["client"]).fraction(BLACK) > 0.99, what="a black preview")
        process.kill()
        self.assertTrue(self.s.window_gone(cls="TSSWindow", timeout=10))

    def test_stand_alone_program(self):
        refused = make_saver(self.s, ext=".exe", Title=TITLE, AllowStandalone=0)
        self.assertEqual(self.s.run(refused, [], timeout=20).returncode, 0)  # not allowed: ends at once

        allowed = make_saver(self.s, ext=".exe", Title=TITLE, AllowStandalone=1)
        process = self.s.start(allowed, ["/c"])  # the command line does not matter
        window = self.s.inspect(title=TITLE, timeout=20)
        self.assertNotIn("WS_CAPTION", window["styles"])
        self.assertEqual((window["rect"]["left"], window["rect"]["top"]), (0, 0))
        self.assertEqual(self.screensaver_running(), 1)
        self.s.close_window(title=TITLE)
        self.assertEqual(process.wait(timeout=15), 0)

    def test_password_change_ends_at_once(self):
        saver = make_saver(self.s, Title=TITLE)
        result = self.s.run(saver, ["/a", "1234"], timeout=20)
        self.assertEqual(result.returncode, 0)
        self.assertTrue(self.s.window_gone(cls="TSSWindow", hidden=True, timeout=5))


if __name__ == "__main__":
    main()
