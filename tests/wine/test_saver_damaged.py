#!/usr/bin/env python3
"""Damaged packages under Wine: every one makes the full-screen saver show the fixed message and
end, without a crash and without a slideshow window."""

import struct

from harness import WineTestCase, main
from saver_fixture import make_saver

READ_FAILURE = ("The screen saver can not run because of one of the following reasons:\r\n\r\n"
                "* The file is corrupted\r\n* Your computer is out of resources\r\n* Windows error")
TRAILER = 230          # trailer record and magic at the end of the file
ITEM_COUNT = 0x08      # offsets inside the trailer record
PACKAGE_SIZE = 0x00


def with_trailer_int(data: bytes, offset: int, value: int) -> bytes:
    start = len(data) - TRAILER + offset
    return data[:start] + struct.pack("<i", value) + data[start + 4:]


DAMAGES = {
    "truncated": lambda d: d[:-50],
    "wrong magic": lambda d: d[:-1] + bytes([d[-1] ^ 0x20]),
    "trailing bytes": lambda d: d + b"\0",
    "negative count": lambda d: with_trailer_int(d, ITEM_COUNT, -1),
    "huge count": lambda d: with_trailer_int(d, ITEM_COUNT, 0x7FFFFFFF),
    "package larger than the file": lambda d: with_trailer_int(d, PACKAGE_SIZE, len(d) + 4096),
}


class DamagedPackages(WineTestCase):
    def test_each_damage_shows_the_message_and_ends(self):
        good = make_saver(self.s, Title="Damage Test").read_bytes()
        for name, damage in DAMAGES.items():
            with self.subTest(damage=name):
                path = self.s.state.scratch / "damaged" / (name.replace(" ", "-") + ".scr")
                path.parent.mkdir(parents=True, exist_ok=True)
                path.write_bytes(damage(good))
                process = self.s.start(path, ["/s"])
                box = self.s.inspect(title="Screen Saver", cls="#32770", timeout=20)
                self.assertIn(READ_FAILURE, [c["text"] for c in box["controls"]])
                self.s.key("Return")
                self.assertEqual(process.wait(timeout=15), 0)
                self.assertTrue(self.s.window_gone(title="Damage Test", timeout=5))


if __name__ == "__main__":
    main()
