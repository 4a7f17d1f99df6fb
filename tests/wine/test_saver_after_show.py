#!/usr/bin/env python3
"""What reaches outside the show under Wine: the exit banner (centred, once, also after a close that
waited for a transition; its close image and its link), F2 setting the wallpaper, the Website
button and the exit link, and package addresses that are not web addresses never handed on.

A small recording program (urlrecord) stands in for the browser: it is registered as the handler
of http and https addresses, and copied to where the saver looks for Internet Explorer; every
start appends its arguments to a log beside it."""

import re
import subprocess
import tempfile
import time
from pathlib import Path

from browser_recorder import Recorder, register_address_handler
from harness import WineTestCase, main, wait_for
from saver_fixture import bmp_bytes, control, png_bytes
from slideshow_fixture import PALETTE, build_saver, closest_item, picture

BANNER = (30, 160, 90)
BANNER_RECT = {"left": 312, "top": 234, "width": 400, "height": 300}  # 400 x 300 on 1024 x 768
CLOSE_IMAGE = (312 + 400 - 9 - 21 + 10, 234 + 8 + 10)  # the middle of the 21 x 21 close image
CURRENT_VERSION = r"HKLM\SOFTWARE\Microsoft\Windows\CurrentVersion"
DESKTOP = r"HKCU\Control Panel\Desktop"
DANGEROUS = ["C:\\Windows\\system32\\cmd.exe", '"x" /c calc']
# The maker's address behind the "created with" label, from its one definition.
MAKER = re.search(r'kMakerWebsite = "([^"]+)"',
                  (Path(__file__).resolve().parents[2] / "common" / "weblink" / "weblink.h").read_text()).group(1)


class AfterShowTest(WineTestCase):
    @classmethod
    def setUpClass(cls):
        super().setUpClass()
        s = cls.s
        folder = Path(tempfile.mkdtemp(prefix="after-show-", dir=s.state.scratch))
        cls.folder = folder
        cls.handler = Recorder(s.bin("urlrecord"), folder / "handler" / "urlrecord.exe")
        # The browser the saver starts for the exit link: <ProgramFilesDir>\Internet Explorer\iexplore.exe.
        cls.browser = Recorder(s.bin("urlrecord"), folder / "programs" / "Internet Explorer" / "iexplore.exe")
        # Also the recorder's own path: handed to the shell it would run and leave its trace.
        cls.dangerous = DANGEROUS + [s.windows_path(cls.handler.path)]
        cls.saved = {}
        cls.restore_handler = register_address_handler(s, cls.handler)
        cls.saved["ProgramFilesDir"] = s.reg_read(CURRENT_VERSION, "ProgramFilesDir")
        s.reg_write(CURRENT_VERSION, "ProgramFilesDir", "REG_SZ", s.windows_path(folder / "programs"))

    @classmethod
    def tearDownClass(cls):
        s = cls.s
        cls.restore_handler()
        if cls.saved["ProgramFilesDir"] is not None:
            s.reg_write(CURRENT_VERSION, "ProgramFilesDir", "REG_SZ", cls.saved["ProgramFilesDir"])
        super().tearDownClass()

    def setUp(self):
        super().setUp()
        self.clear_logs()

    def clear_logs(self):
        for recorder in (self.handler, self.browser):
            recorder.log.unlink(missing_ok=True)

    # --- helpers --------------------------------------------------------------------------------

    def banner_file(self) -> Path:
        path = self.folder / "banner.bmp"
        path.write_bytes(bmp_bytes(400, 300, lambda x, y: BANNER))
        return path

    def jpeg(self, colour, name: str) -> Path:
        path = self.folder / name
        subprocess.run(["ffmpeg", "-y", "-loglevel", "error", "-f", "lavfi", "-i",
                        "color=c=0x%02x%02x%02x:s=64x48" % colour, "-frames:v", "1", str(path)], check=True)
        return path

    def show(self, title: str, items=None, saver=None, defaults=None):
        items = items or [{"file": picture(self.s, PALETTE[i], f"item{i}.bmp")} for i in range(2)]
        path = build_saver(self.s, title, items, saver=saver, defaults={"seconds": 30, **(defaults or {})})
        process = self.s.start(path, ["/s"])
        window = self.s.inspect(title=title, timeout=30)
        return process, window

    def banner_windows(self) -> list[dict]:
        return [w for w in self.s.windows() if w["class"] == "TExitWindow" and w["visible"]]

    def assert_nothing_opened(self, seconds: float = 2.0):
        time.sleep(seconds)
        self.assertEqual(self.handler.calls(), [])
        self.assertEqual(self.browser.calls(), [])

    # --- the exit banner ------------------------------------------------------------------------

    def test_banner_is_centred_once_and_its_close_image_ends_the_process(self):
        title = "After Banner Close"
        process, _ = self.show(title, saver={"exit_banner": self.banner_file(),
                                             "exit_banner_link": "http://example.com/banner"})
        self.s.key("a")
        banner = self.s.inspect(cls="TExitWindow", timeout=20)
        self.assertEqual({k: banner["rect"][k] for k in BANNER_RECT}, BANNER_RECT)
        self.assertEqual(banner["title"], "Exit Banner")
        self.assertTrue(self.s.window_gone(title=title, timeout=10), "the saver's window is hidden first")
        shot = self.s.grab()
        self.assertEqual(shot.pixel(512, 384), BANNER)
        self.assertEqual(len(self.banner_windows()), 1)
        self.assertTrue(process.running)

        self.s.click_at(*CLOSE_IMAGE)
        self.assertEqual(process.wait(timeout=15), 0)
        self.assertEqual(self.handler.calls(), [], "the close image opens nothing")

    def test_transparent_banner_shows_the_white_area_with_its_outline(self):
        title = "After Banner Transparent"
        path = self.folder / "clear.png"
        path.write_bytes(png_bytes(400, 300, (0, 0, 0, 0)))
        process, _ = self.show(title, saver={"exit_banner": path})
        self.s.key("a")
        banner = self.s.inspect(cls="TExitWindow", timeout=20)
        shot = self.s.grab(banner["rect"])
        self.assertEqual((shot.width, shot.height), (400, 300))
        for x, y in ((0, 0), (399, 0), (0, 299), (399, 299), (200, 0), (0, 150), (399, 150), (200, 299)):
            self.assertEqual(shot.pixel(x, y), (0, 0, 0), (x, y))
        for x, y in ((1, 1), (200, 150), (398, 298)):
            self.assertEqual(shot.pixel(x, y), (255, 255, 255), (x, y))
        # The close image is drawn in its corner.
        close = shot.crop(400 - 9 - 21, 8, 400 - 9, 8 + 21)
        self.assertLess(close.fraction((255, 255, 255)), 0.9)
        self.s.click_at(*CLOSE_IMAGE)
        self.assertEqual(process.wait(timeout=15), 0)

    def test_banner_click_opens_its_link_and_closes(self):
        title = "After Banner Link"
        link = "http://example.com/banner?a=1&b=2"
        process, _ = self.show(title, saver={"exit_banner": self.banner_file(), "exit_banner_link": link})
        self.s.key("a")
        self.s.inspect(cls="TExitWindow", timeout=20)
        self.s.click_at(450, 300)
        self.assertEqual(process.wait(timeout=15), 0)
        wait_for(lambda: self.handler.calls(), timeout=15, what="the link handed to the http handler")
        self.assertEqual(self.handler.calls(), [[link]])

    def test_banner_after_a_close_deferred_behind_a_transition_shows_once(self):
        title = "After Banner Transition"
        # Speed 1 on a 1024-pixel screen: the transition to the second item runs for seconds.
        process, window = self.show(title, saver={"exit_banner": self.banner_file(), "effects": [1]},
                                    defaults={"seconds": 1, "effect_speed": 1})
        point = (window["rect"]["left"] + 640, window["rect"]["top"] + 384)
        wait_for(lambda: closest_item(self.s.grab().pixel(*point)) == 0, timeout=20, what="the first item")
        time.sleep(2.5)
        # Mid-transition: the second item slides in from the top left over the first.
        screen = self.s.grab()
        self.assertEqual(closest_item(screen.pixel(window["rect"]["left"] + 2, window["rect"]["top"] + 2)), 1)
        self.assertEqual(closest_item(screen.pixel(*point)), 0)
        self.s.key("k")
        self.s.inspect(cls="TExitWindow", timeout=20)
        self.assertEqual(len(self.banner_windows()), 1)
        self.s.click_at(*CLOSE_IMAGE)
        # A second banner would hold the process open.
        self.assertEqual(process.wait(timeout=15), 0)

    def test_no_banner_without_one(self):
        title = "After No Banner"
        process, _ = self.show(title)
        self.s.key("a")
        self.assertEqual(process.wait(timeout=15), 0)
        self.assertEqual(self.banner_windows(), [])

    # --- the exit link --------------------------------------------------------------------------

    def test_exit_link_opens_in_the_browser_at_the_end_of_a_run(self):
        title = "After Exit Link"
        process, _ = self.show(title, saver={"exit_link": "www.example.com/thanks"})
        self.s.key("a")
        self.assertEqual(process.wait(timeout=20), 0)
        # Without a scheme the address would be taken for a file name.
        self.assertEqual(self.browser.calls(), [["http://www.example.com/thanks"]])
        self.assertEqual(self.handler.calls(), [])

    def test_exit_link_empty_or_not_a_web_address_opens_nothing(self):
        for n, link in enumerate([None, *self.dangerous]):
            with self.subTest(link=link):
                self.clear_logs()
                title = f"After Exit Link {n}"
                process, _ = self.show(title, saver={"exit_link": link} if link else None)
                self.s.key("a")
                self.assertEqual(process.wait(timeout=20), 0)
                self.assert_nothing_opened(1.0)

    # --- the configuration box's links ----------------------------------------------------------

    def click_website(self, title: str, website: str):
        path = build_saver(self.s, title, [{"file": picture(self.s, PALETTE[0], "item0.bmp")}],
                           saver={"website": website})
        process = self.s.start(path, ["/c"])
        window = self.s.inspect(title=title, timeout=30)
        self.s.click_control(control(window, "btnWebsite"))
        return process

    def test_website_opens_with_http_in_front_when_it_lacks_it(self):
        for n, (website, opened) in enumerate([("www.example.com/site", "http://www.example.com/site"),
                                               ("HTTP://Example.com/Up", "HTTP://Example.com/Up")]):
            with self.subTest(website=website):
                self.clear_logs()
                process = self.click_website(f"After Website {n}", website)
                wait_for(lambda: self.handler.calls(), timeout=15, what="the address handed to the http handler")
                self.assertEqual(self.handler.calls(), [[opened]])
                process.kill()

    def test_website_that_is_not_a_web_address_is_never_handed_on(self):
        for n, website in enumerate(self.dangerous):
            with self.subTest(website=website):
                self.clear_logs()
                process = self.click_website(f"After Website Danger {n}", website)
                self.assert_nothing_opened()
                self.assertTrue(process.running)
                process.kill()

    def test_exit_banner_link_that_is_not_a_web_address_is_never_handed_on(self):
        for n, link in enumerate(self.dangerous):
            with self.subTest(link=link):
                self.clear_logs()
                process, _ = self.show(f"After Banner Danger {n}",
                                       saver={"exit_banner": self.banner_file(), "exit_banner_link": link})
                self.s.key("a")
                self.s.inspect(cls="TExitWindow", timeout=20)
                self.s.click_at(450, 300)
                self.assertEqual(process.wait(timeout=15), 0, "the click closes the banner all the same")
                self.assert_nothing_opened(1.0)

    def test_created_with_label_opens_the_makers_page(self):
        title = "After Maker Link"
        path = build_saver(self.s, title, [{"file": picture(self.s, PALETTE[0], "item0.bmp")}])
        process = self.s.start(path, ["/c"])
        window = self.s.inspect(title=title, timeout=30)
        self.s.click_control(control(window, "Link"))
        wait_for(lambda: self.handler.calls(), timeout=15, what="the maker's address handed to the handler")
        self.assertEqual(self.handler.calls(), [[MAKER]])
        process.kill()

    # --- F2 and the wallpaper -------------------------------------------------------------------

    def wallpaper_file(self) -> Path:
        return self.s.drive_c / "windows" / "Screen Saver Wallpaper.bmp"

    def reset_wallpaper(self):
        self.wallpaper_file().unlink(missing_ok=True)
        for name in ("Wallpaper", "TileWallpaper", "WallpaperStyle", "WallpaperOriginX", "WallpaperOriginY"):
            self.s.reg_write(DESKTOP, name, "REG_SZ", "unset")

    def desktop_values(self) -> dict:
        return {name: self.s.reg_read(DESKTOP, name)
                for name in ("Wallpaper", "TileWallpaper", "WallpaperStyle", "WallpaperOriginX", "WallpaperOriginY")}

    def f2_on_a_jpeg(self, title: str, size_mode: str) -> dict:
        self.reset_wallpaper()
        colour = PALETTE[1]
        process, window = self.show(title, items=[{"file": self.jpeg(colour, "green.jpg")}],
                                    saver={"f2_wallpaper": True},
                                    defaults={"size_mode": size_mode, "exit_mouse_move": False,
                                              "exit_keyboard": True})
        time.sleep(1.0)
        self.s.key("F2")
        wait_for(lambda: self.desktop_values()["Wallpaper"] != "unset", timeout=20, what="the desktop values")
        # The notice over the picture, black on white at (100, 200), there until the next frame.
        notice = self.s.grab((100, 200, 300, 216))
        self.assertGreater(notice.count((255, 255, 255), 8), 200)
        self.assertGreater(notice.count((0, 0, 0), 60), 20)
        time.sleep(1.0)  # the key's release comes and goes
        self.assertTrue(process.running, "F2 with the keyboard exit on does not end the show")

        data = self.wallpaper_file().read_bytes()
        self.assertEqual(data[:2], b"BM")
        width, height = int.from_bytes(data[18:22], "little"), int.from_bytes(data[22:26], "little", signed=True)
        self.assertEqual((width, abs(height)), (64, 48))
        # The picture itself, not the screen: a pixel from the middle of its bottom-up rows.
        row = 24 * ((64 * 3 + 3) // 4 * 4)
        b, g, r = data[54 + row + 32 * 3:54 + row + 32 * 3 + 3]
        self.assertEqual(closest_item((r, g, b)), 1)

        self.s.key("Escape")
        self.assertEqual(process.wait(timeout=15), 0)
        return self.desktop_values()

    def test_f2_on_a_jpeg_stretched_sets_the_wallpaper_and_the_show_goes_on(self):
        values = self.f2_on_a_jpeg("After F2 Stretch", "stretch")
        self.assertEqual(values, {"Wallpaper": "C:\\windows\\Screen Saver Wallpaper.bmp", "TileWallpaper": "0",
                                  "WallpaperStyle": "2", "WallpaperOriginX": "0", "WallpaperOriginY": "0"})

    def test_f2_with_another_size_setting_centres_the_wallpaper(self):
        values = self.f2_on_a_jpeg("After F2 Fit", "fit")
        self.assertEqual(values["TileWallpaper"], "0")
        self.assertEqual(values["WallpaperStyle"], "0")

    def test_wallpaper_goes_to_the_users_folder_when_the_windows_folder_refuses_it(self):
        self.reset_wallpaper()
        local = next(self.s.drive_c.glob("users/*/AppData/Local"))
        fallback = local / "Screen Saver Wallpaper.bmp"
        fallback.unlink(missing_ok=True)
        # A folder of that name: the file cannot be written there, as for a standard user.
        self.wallpaper_file().mkdir()
        try:
            title = "After F2 Fallback"
            process, _ = self.show(title, items=[{"file": self.jpeg(PALETTE[2], "blue.jpg")}],
                                   saver={"f2_wallpaper": True}, defaults={"exit_mouse_move": False})
            time.sleep(1.0)
            self.s.key("F2")
            wait_for(lambda: self.desktop_values()["Wallpaper"] != "unset", timeout=20, what="the desktop values")
            expected = "C:\\" + str(fallback.relative_to(self.s.drive_c)).replace("/", "\\")
            self.assertEqual(self.desktop_values()["Wallpaper"].lower(), expected.lower())
            self.assertEqual(fallback.read_bytes()[:2], b"BM")

            # Neither place writable: the error is reported in a message box and the show goes on.
            fallback.unlink()
            fallback.mkdir()
            self.s.key("F2")
            wait_for(lambda: [w for w in self.s.windows() if w["class"] == "#32770" and w["visible"]], timeout=20,
                     what="the error message")
            self.s.close_window(cls="#32770")
            time.sleep(1.0)
            self.assertTrue(process.running)
            self.s.key("Escape")
            self.assertEqual(process.wait(timeout=15), 0)
        finally:
            self.wallpaper_file().rmdir()
            if fallback.is_dir():
                fallback.rmdir()
            fallback.unlink(missing_ok=True)

    def test_f2_while_a_video_plays_changes_nothing(self):
        self.reset_wallpaper()
        clip = self.folder / "clip.avi"
        subprocess.run(["ffmpeg", "-y", "-loglevel", "error", "-f", "lavfi", "-i", "testsrc=size=160x120:rate=10",
                        "-t", "20", "-c:v", "msvideo1", str(clip)], check=True)
        title = "After F2 Video"
        process, _ = self.show(title, items=[{"file": clip, "size_mode": "own-size"}],
                               saver={"f2_wallpaper": True, "mute_video": True},
                               defaults={"exit_mouse_move": False})
        wait_for(lambda: any(c["class"] == "SaverVideoPanel" and c["visible"]
                             for c in self.s.inspect(title=title)["controls"]), timeout=20, what="the clip")
        self.s.key("F2")
        time.sleep(2.0)
        self.assertFalse(self.wallpaper_file().exists())
        self.assertEqual(self.desktop_values()["Wallpaper"], "unset")
        self.assertTrue(process.running)
        self.s.key("Escape")
        self.assertEqual(process.wait(timeout=15), 0)


if __name__ == "__main__":
    main()
