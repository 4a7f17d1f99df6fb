#!/usr/bin/env python3
"""The photo frame in the running show: a package that carries the photo-frame entry with every
option off shows exactly as one without it; a drifting picture moves while everything around it
stays; a blurred fill stands behind a portrait picture; two portrait pictures share a frame and
both count as shown; the user's choices from the "Photo frame" dialog reach the show."""

import time

from harness import WineTestCase, main, wait_for
from saver_fixture import bmp_bytes, control, settings_key
from slideshow_fixture import PALETTE, assert_screen_is_rendered_item, build_saver, closest_item, picture

PORTRAIT = (48, 64)  # fitted into the 1024x768 screen: 576 x 768 at x = 224, black bars beside it
PORTRAIT_LEFT, PORTRAIT_RIGHT = 224, 800
FRAME_CHOICES = ("Drift", "DriftStrength", "BlurFill", "PortraitPairs")


def checker(s, name: str, size=PORTRAIT):
    """A picture of 6-pixel squares in two colours: any pan or zoom changes many screen pixels."""
    path = s.state.scratch / name
    w, h = size
    path.write_bytes(bmp_bytes(w, h, lambda x, y: PALETTE[0] if (x // 6 + y // 6) % 2 else PALETTE[2]))
    return path


def differing(a, b) -> int:
    """Pixels whose colours differ by more than 8 in some channel."""
    da, db = a.data, b.data
    return sum(1 for i in range(0, len(da), 3)
               if max(abs(da[i] - db[i]), abs(da[i + 1] - db[i + 1]), abs(da[i + 2] - db[i + 2])) > 8)


class PhotoFrameTest(WineTestCase):
    def start_show(self, saver, title):
        process = self.s.start(saver, ["/s"])
        window = self.s.inspect(title=title, timeout=30)
        return process, window["rect"]

    def end_show(self, process, title):
        self.assertTrue(process.running)
        self.s.close_window(title=title)
        self.assertEqual(process.wait(timeout=15), 0)

    def test_entry_with_options_off_shows_as_before(self):
        title = "Frame Entry Off"
        items = [{"file": picture(self.s, PALETTE[i], f"frame{i}.bmp", size=(48, 64)), "focus": [0.25, 0.75]}
                 for i in range(2)]
        items[0]["duration"] = 8
        saver = build_saver(self.s, title, items, defaults={"seconds": 2, "drift": "off", "fill": "none",
                                                            "portrait_pairs": False})
        listing = self.s.run(self.s.bin("scrpack"), ["inspect", self.s.windows_path(saver)], timeout=60)
        self.assertEqual(listing.returncode, 0, listing.stdout + listing.stderr)
        self.assertIn("photo frame", listing.stdout)

        process = self.s.start(saver, ["/s"])
        window = self.s.inspect(title=title, timeout=30)
        rect = window["rect"]
        point = rect["left"] + rect["width"] // 2, rect["top"] + rect["height"] * 3 // 4
        wait_for(lambda: closest_item(self.s.grab().pixel(*point)) == 0, timeout=20, what="the first item")
        assert_screen_is_rendered_item(self, self.s.grab(rect), saver, 0)
        wait_for(lambda: closest_item(self.s.grab().pixel(*point)) == 1, timeout=20, what="the second item")
        self.assertTrue(process.running)
        self.s.close_window(title=title)
        self.assertEqual(process.wait(timeout=15), 0)

    def test_drift_moves_the_picture_while_logo_and_caption_stay(self):
        title = "Frame Drift"
        logo = self.s.state.scratch / "drift-logo.bmp"
        logo.write_bytes(bmp_bytes(40, 30, lambda x, y: (240, 220, 30)))
        # A 2:1 picture fitted into 1024 x 768: 1024 x 512 at y = 128, bars above and below it
        # holding the logo and the caption, where nothing may change. (Much wider pictures
        # scroll across the whole screen instead.)
        items = [{"file": checker(self.s, "drift0.bmp", (80, 40)), "duration": 12,
                  "caption": {"text": "Hi", "position": "bottom-left"}},
                 {"file": picture(self.s, PALETTE[1], "drift1.bmp")}]
        saver = build_saver(self.s, title, items, defaults={"seconds": 2, "drift": "strong"},
                            logo={"file": logo, "position": "top-left"})
        process, rect = self.start_show(saver, title)
        self.assertEqual((rect["width"], rect["height"]), (1024, 768))
        wait_for(lambda: self.s.grab().pixel(20, 20) == (240, 220, 30), timeout=20, what="the first item")
        first = self.s.grab(rect)
        time.sleep(2.5)
        later = self.s.grab(rect)
        self.assertTrue(process.running)

        for box in [(0, 0, 1024, 128), (0, 640, 1024, 768)]:
            a, b = first.crop(*box), later.crop(*box)
            self.assertEqual(a.data, b.data, f"the screen changed outside the picture, in {box}")
        # The logo and the caption are there (and so stayed), in bars that are otherwise black.
        self.assertEqual(later.pixel(20, 20), (240, 220, 30))
        caption = later.crop(0, 700, 120, 768)
        self.assertGreater(caption.count((255, 255, 255), 60), 20)
        self.assertGreater(caption.fraction((0, 0, 0)), 0.5)
        moved = differing(first.crop(0, 128, 1024, 640), later.crop(0, 128, 1024, 640))
        self.assertGreater(moved, 0.02 * 1024 * 512, "the picture did not move")
        self.end_show(process, title)

    def test_blurred_fill_stands_behind_a_portrait_picture(self):
        title = "Frame Fill"
        items = [{"file": picture(self.s, PALETTE[0], "fill0.bmp", size=PORTRAIT), "duration": 8},
                 {"file": picture(self.s, PALETTE[1], "fill1.bmp", size=PORTRAIT)}]
        saver = build_saver(self.s, title, items, defaults={"seconds": 2, "fill": "blur"})
        process, rect = self.start_show(saver, title)
        wait_for(lambda: closest_item(self.s.grab().pixel(512, 600)) == 0, timeout=20, what="the first item")
        shot = self.s.grab(rect)
        assert_screen_is_rendered_item(self, shot, saver, 0, ("--fill",))
        # Where the bars were: the picture's colour, darkened, not black.
        r, g, b = shot.pixel(100, 600)
        self.assertTrue(80 <= r <= 140 and g < 40 and b < 40, (r, g, b))
        self.end_show(process, title)

    def portrait_show(self, title, **defaults):
        items = [{"file": picture(self.s, PALETTE[i], f"pair{i}.bmp", size=PORTRAIT)} for i in range(2)]
        items.append({"file": picture(self.s, PALETTE[2], "pair2.bmp", size=(64, 48))})
        return build_saver(self.s, title, items, defaults={"seconds": 2, **defaults})

    def screen_items(self, shot=None):
        shot = shot or self.s.grab()
        return closest_item(shot.pixel(256, 600)), closest_item(shot.pixel(768, 600))

    def pair_shot(self, rect):
        """A screenshot that shows the pair (the show moves on every 2 s, so test that very shot)."""
        def shot():
            grabbed = self.s.grab(rect)
            return grabbed if self.screen_items(grabbed) == (0, 1) else None
        return wait_for(shot, timeout=20, what="the pair")

    def test_two_portraits_share_a_frame_and_both_count_as_shown(self):
        title = "Frame Pairs"
        saver = self.portrait_show(title, portrait_pairs=True)
        self.s.reg_delete_key(settings_key(title))
        process, rect = self.start_show(saver, title)
        assert_screen_is_rendered_item(self, self.pair_shot(rect), saver, 0, ("--pair", 1))
        # Sequential: the pair, then the landscape picture, then the pair again; never one of
        # the portraits alone (the order counted both).
        seen = []
        deadline = time.monotonic() + 9
        while time.monotonic() < deadline:
            items = self.screen_items()
            if not seen or seen[-1] != items:
                seen.append(items)
            time.sleep(0.05)
        self.assertIn((2, 2), seen)
        self.assertEqual([i for i in seen if None not in i and i not in ((0, 1), (2, 2))], [], seen)
        self.assertGreaterEqual(seen.count((0, 1)), 2, seen)
        self.end_show(process, title)

        # The user turned pairs off: the package's choice no longer counts.
        self.s.reg_write(settings_key(title), "PortraitPairs", "REG_DWORD", 0)
        process, rect = self.start_show(saver, title)
        wait_for(lambda: self.screen_items() == (0, 0), timeout=20, what="the first portrait alone")
        self.end_show(process, title)

    def test_the_power_choice_is_stored_only_while_made(self):
        title = "Frame Power"
        key = settings_key(title)
        saver = self.portrait_show(title)
        self.s.reg_delete_key(key)
        # Checked, then unchecked again: stored while on, gone when back at its default.
        for was, stored in ((0, ("REG_DWORD", 1)), (1, None)):
            process = self.s.start(saver, ["/c"])
            self.s.click_control(control(self.s.inspect(title=title, timeout=20), "btnPhotoFrame"))
            dialog = self.s.inspect(title="Photo frame", timeout=20)
            box = control(dialog, "cbHalfRateOnBattery")
            self.assertEqual((box["text"], box["visible"], box["checked"]),
                             ("&Half the frame rate of transitions on battery", True, was))
            self.s.click_control(box)
            self.s.click_control(control(dialog, "btnFrameOK"))
            wait_for(lambda: "Photo frame" not in [w["title"] for w in self.s.windows() if w["visible"]],
                     what="the dialog to close")
            self.s.click_control(control(self.s.inspect(title=title), "btnClose"))
            self.assertEqual(process.wait(timeout=15), 0)
            self.assertEqual(self.s.reg_values(key).get("HalfRateOnBattery"), stored)
        self.s.reg_delete_key(key)

    def test_dialog_choices_are_stored_and_reach_the_show(self):
        title = "Frame Dialog"
        key = settings_key(title)
        saver = self.portrait_show(title, drift="gentle")
        self.s.reg_delete_key(key)
        process = self.s.start(saver, ["/c"])
        box = self.s.inspect(title=title, timeout=20)
        button = control(box, "btnPhotoFrame")
        self.assertEqual((button["text"], button["visible"]), ("Photo frame...", True))
        self.s.click_control(button)
        dialog = self.s.inspect(title="Photo frame", timeout=20)
        # The package's choices as they stand: drift on (gentle), no fill, no pairs.
        self.assertEqual([control(dialog, n)["checked"] for n in
                          ("cbDrift", "rbGentleDrift", "rbStrongDrift", "cbBlurFill", "cbPortraitPairs")],
                         [1, 1, 0, 0, 0])
        self.s.click_control(control(dialog, "cbDrift"))
        wait_for(lambda: not control(self.s.inspect(title="Photo frame"), "rbGentleDrift")["enabled"],
                 what="the strength to follow drift off")
        self.s.click_control(control(dialog, "cbPortraitPairs"))
        self.s.click_control(control(dialog, "btnFrameOK"))
        wait_for(lambda: "Photo frame" not in [w["title"] for w in self.s.windows() if w["visible"]], what="the dialog to close")
        self.s.click_control(control(self.s.inspect(title=title), "btnClose"))
        self.assertEqual(process.wait(timeout=15), 0)
        stored = self.s.reg_values(key)
        self.assertEqual({n: stored.get(n) for n in FRAME_CHOICES},
                         {"Drift": ("REG_DWORD", 0), "DriftStrength": ("REG_DWORD", 1),
                          "BlurFill": ("REG_DWORD", 0), "PortraitPairs": ("REG_DWORD", 1)})

        # The show pairs the portraits and does not drift: the pair is exactly the still frame.
        process, rect = self.start_show(saver, title)
        assert_screen_is_rendered_item(self, self.pair_shot(rect), saver, 0, ("--pair", 1))
        self.end_show(process, title)

        # A box closed without the dialog keeps the choices; Defaults then OK gives them back.
        process = self.s.start(saver, ["/c"])
        self.s.click_control(control(self.s.inspect(title=title, timeout=20), "btnPhotoFrame"))
        dialog = self.s.inspect(title="Photo frame", timeout=20)
        self.assertEqual(control(dialog, "cbPortraitPairs")["checked"], 1)
        self.s.click_control(control(dialog, "btnFrameDefaults"))
        self.s.click_control(control(dialog, "btnFrameOK"))
        wait_for(lambda: "Photo frame" not in [w["title"] for w in self.s.windows() if w["visible"]], what="the dialog to close")
        self.s.click_control(control(self.s.inspect(title=title), "btnClose"))
        self.assertEqual(process.wait(timeout=15), 0)
        stored = self.s.reg_values(key)
        self.assertEqual([n for n in FRAME_CHOICES if n in stored], [])
        self.assertEqual(len(stored), 16, stored)


if __name__ == "__main__":
    main()
