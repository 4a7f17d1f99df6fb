#!/usr/bin/env python3
"""A show of damaged items under Wine: items cut short, bit-flipped, wrongly named, of one byte, declaring
huge sizes in a few bytes, a GIF of thousands of frames and a video that does not play, between
good pictures. The show goes on past every one of them to the next good item, keeps going round,
ends cleanly on a key and leaves no extracted file in the temporary folder. The items declaring
huge pictures in a few kilobytes never make the saver's memory jump: its peak working set stays
far below what one such picture would take."""

import time

from damaged_media import damaged_items
from harness import WineTestCase, main
from process_probe import probe
from leftovers import leftover_files
from slideshow_fixture import PALETTE, build_saver, closest_item, picture, shown_order, watch_items

GOOD = 3
# The show's own pictures are tiny; one 16384 x 8192 picture alone would be 512 MB.
PEAK_WORKING_SET = 200 << 20


class SaverDamagedItemsTest(WineTestCase):
    def test_show_goes_on_past_every_damaged_item(self):
        title = "Damaged Items"
        damaged = self.s.state.scratch / "damaged-items"
        damaged.mkdir(parents=True, exist_ok=True)
        bad = []
        for name, data in damaged_items().items():
            path = damaged / name
            path.write_bytes(data)
            bad.append({"file": path})
        # The good pictures split the damaged ones into three runs.
        third = (len(bad) + 2) // 3
        items = []
        for k in range(GOOD):
            items.append({"file": picture(self.s, PALETTE[k], f"good{k}.bmp")})
            items += bad[k * third:(k + 1) * third]
        saver = build_saver(self.s, title, items, defaults={"seconds": 1, "order": "sequential"},
                            keep_broken=True)
        before = leftover_files(self.s)

        process = self.s.start(saver, ["/s"])
        window = self.s.inspect(title=title, timeout=30)
        rect = window["rect"]
        point = rect["left"] + rect["width"] * 5 // 8, rect["top"] + rect["height"] // 2
        # Two rounds: every item at least 1 s, the damaged ones skipped or shown for their time.
        changes = watch_items(self.s, point, 2 * len(items) + 10)
        order = shown_order(changes)
        self.assertTrue(process.running, process.stderr)
        # Every good item appears, in their order, twice round.
        self.assertIn(0, order, changes)
        start = order.index(0)
        self.assertGreaterEqual(len(order) - start, 2 * GOOD, changes)
        self.assertEqual(order[start:], [k % GOOD for k in range(len(order) - start)], changes)

        # No item held the show longer than a few seconds: the longest time without a good one.
        good_times = [t for t, index in changes if index is not None]
        gaps = [b - a for a, b in zip(good_times, good_times[1:])]
        self.assertLess(max(gaps), (third + 1) * 1.0 + 6.0, changes)

        sample = probe(self.s, title)
        print("order of the good items:", order, "peak working set:", sample["peak_working_set"], flush=True)
        self.assertLess(sample["peak_working_set"], PEAK_WORKING_SET, sample)

        self.s.key("x")
        self.assertEqual(process.wait(timeout=20), 0, process.stderr)
        self.assertTrue(self.s.window_gone(title=title, timeout=5))
        time.sleep(0.5)
        self.assertEqual(leftover_files(self.s) - before, set())


if __name__ == "__main__":
    main()
