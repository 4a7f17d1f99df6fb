#!/usr/bin/env python3
"""A show that remembers its place: a second run of a shuffled show brings the items the first run
did not show before any comes back; a show started afresh keeps no place; a sequential show with
"Resume" goes on after the item shown last; the configuration box offers both choices in the
order group and stores them only when they are set."""

import time

from harness import WineTestCase, main, wait_for
from saver_fixture import control, settings_key
from slideshow_fixture import PALETTE, build_saver, closest_item, picture

ORDER_VALUES = {"OrderItems", "OrderKind", "OrderBag", "OrderRecent"}


class OrderMemoryTest(WineTestCase):
    def pictures(self, count: int) -> list[dict]:
        return [{"file": picture(self.s, PALETTE[i], f"item{i}.bmp")} for i in range(count)]

    def run_show(self, saver, title: str, count: int) -> list[int]:
        """Starts the show, notes the items as they appear until `count` have, closes it."""
        process = self.s.start(saver, ["/s"])
        window = self.s.inspect(title=title, timeout=30)
        rect = window["rect"]
        point = (rect["left"] + rect["width"] * 5 // 8, rect["top"] + rect["height"] // 2)
        seen: list[int] = []
        end = time.monotonic() + 30 + 3 * count
        while len(seen) < count and time.monotonic() < end:
            index = closest_item(self.s.grab().pixel(*point))
            if index is not None and (not seen or seen[-1] != index):
                seen.append(index)
            time.sleep(0.05)
        self.assertEqual(len(seen), count, seen)
        self.s.close_window(title=title)
        self.assertEqual(process.wait(timeout=15), 0)
        return seen

    def stored(self, title: str) -> dict:
        return self.s.reg_values(settings_key(title)) or {}

    def test_second_run_of_a_shuffled_show_brings_the_items_the_first_did_not(self):
        title = "Order Remembers Shuffle"
        self.s.reg_delete_key(settings_key(title))
        saver = build_saver(self.s, title, self.pictures(6), defaults={"seconds": 2, "order": "shuffle"})
        first = self.run_show(saver, title, 2)
        self.assertEqual(len(set(first)), 2, first)
        self.assertLessEqual(ORDER_VALUES, set(self.stored(title)))
        second = self.run_show(saver, title, 6)
        # The four the first run left come first, then the permutation goes round again.
        self.assertEqual(set(second[:4]), set(range(6)) - set(first), (first, second))
        self.assertEqual(second[4:], first, (first, second))
        self.s.reg_delete_key(settings_key(title))

    def test_started_afresh_keeps_no_place(self):
        title = "Order Afresh"
        key = settings_key(title)
        self.s.reg_delete_key(key)
        self.s.reg_write(key, "StartAfresh", "REG_DWORD", 1)
        saver = build_saver(self.s, title, self.pictures(4), defaults={"seconds": 2, "order": "random"})
        self.run_show(saver, title, 2)
        self.assertEqual(set(self.stored(title)) & ORDER_VALUES, set())
        self.s.reg_delete_key(key)

    def test_sequential_show_resumes_after_the_last_item_when_asked(self):
        cases = [("off", None, [0, 1]), ("on", 1, [3, 4])]
        for number, (name, resume, want) in enumerate(cases):
            with self.subTest(resume=name):
                title = f"Order Sequential {number}"
                key = settings_key(title)
                self.s.reg_delete_key(key)
                if resume is not None:
                    self.s.reg_write(key, "ResumeSequential", "REG_DWORD", resume)
                saver = build_saver(self.s, title, self.pictures(5), defaults={"seconds": 2, "order": "sequential"})
                self.assertEqual(self.run_show(saver, title, 3), [0, 1, 2])
                self.assertEqual(self.run_show(saver, title, 2), want)
                self.s.reg_delete_key(key)

    def test_configuration_box_offers_the_choices_in_the_order_group(self):
        title = "Order Config"
        key = settings_key(title)
        self.s.reg_delete_key(key)
        saver = build_saver(self.s, title, self.pictures(2), defaults={"order": "sequential"})

        process = self.s.start(saver, ["/c"])
        window = self.s.inspect(title=title, timeout=30)
        resume, afresh = control(window, "cbResume"), control(window, "cbStartAfresh")
        self.assertEqual((resume["text"], afresh["text"]), ("Res&ume", "Start &afresh each time"))
        group = control(window, "gbOrder")["screen"]
        for box in (resume, afresh):
            r = box["screen"]
            self.assertTrue(group["left"] < r["left"] and r["right"] < group["right"] and group["top"] < r["top"]
                            and r["bottom"] < group["bottom"], (group, r))
        self.assertEqual((resume["enabled"], afresh["enabled"], resume["checked"], afresh["checked"]),
                         (True, False, 0, 0))
        self.s.click_control(resume)
        wait_for(lambda: control(self.s.inspect(title=title), "cbResume")["checked"] == 1, what="Resume checked")
        # Another order: the box that means nothing to it is disabled and keeps its state.
        self.s.click_control(control(window, "rbRandom"))
        window = wait_for(lambda: (w := self.s.inspect(title=title)) and control(w, "cbStartAfresh")["enabled"]
                          and w, what="Start afresh enabled")
        self.assertFalse(control(window, "cbResume")["enabled"])
        self.s.click_control(control(window, "cbStartAfresh"))
        wait_for(lambda: control(self.s.inspect(title=title), "cbStartAfresh")["checked"] == 1,
                 what="Start afresh checked")
        self.s.click_control(control(window, "btnClose"))
        self.assertEqual(process.wait(timeout=15), 0)
        stored = self.stored(title)
        self.assertEqual((stored["ResumeSequential"], stored["StartAfresh"], stored["DisplayOrder"]),
                         (("REG_DWORD", 1), ("REG_DWORD", 1), ("REG_DWORD", 1)))
        self.assertEqual(len(stored), 18, stored)

        # Unchecked again, both leave the key: it holds the sixteen values as before.
        process = self.s.start(saver, ["/c"])
        window = self.s.inspect(title=title, timeout=30)
        self.assertEqual(control(window, "rbRandom")["checked"], 1)
        self.assertEqual((control(window, "cbResume")["checked"], control(window, "cbStartAfresh")["checked"]),
                         (1, 1))
        self.s.click_control(control(window, "cbStartAfresh"))
        self.s.click_control(control(window, "rbSequential"))
        window = wait_for(lambda: (w := self.s.inspect(title=title)) and control(w, "cbResume")["enabled"] and w,
                          what="Resume enabled")
        self.s.click_control(control(window, "cbResume"))
        wait_for(lambda: (w := self.s.inspect(title=title)) and control(w, "cbResume")["checked"] == 0
                 and control(w, "cbStartAfresh")["checked"] == 0, what="both unchecked")
        self.s.click_control(control(window, "btnClose"))
        self.assertEqual(process.wait(timeout=15), 0)
        stored = self.stored(title)
        self.assertEqual(len(stored), 16, stored)
        self.assertFalse({"ResumeSequential", "StartAfresh"} & set(stored), stored)
        self.s.reg_delete_key(key)


if __name__ == "__main__":
    main()
