#!/usr/bin/env python3
"""A package that carries the photo-frame entry with every option off shows exactly as one
without it: the first screen is what `scrpack render` makes of the item, and the show goes on."""

from harness import WineTestCase, main, wait_for
from slideshow_fixture import PALETTE, assert_screen_is_rendered_item, build_saver, closest_item, picture


class PhotoFrameEntryTest(WineTestCase):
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


if __name__ == "__main__":
    main()
