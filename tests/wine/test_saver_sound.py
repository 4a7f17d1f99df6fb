#!/usr/bin/env python3
"""Music and enter sounds under Wine (ALSA's null device: sound plays into nothing, faster than
real time, and completes). The order of the melodies is read from outside the saver: each melody is
a different generated WAV, and the saver extracts the one it plays to its fixed melody file in the
temporary folder, so that file's contents over time are the playlist's order. Enter sounds are
re-extracted at each showing; mute extracts nothing; the end of the show leaves no sound file."""

import os
import time
from pathlib import Path

from harness import WineTestCase, main
from leftovers import leftover_files
from saver_fixture import settings_key
from slideshow_fixture import PALETTE, build_saver, picture, wav

MELODY_FILE = "SSSND.WAV"
ENTER_SOUND_FILE = "SSESND.WAV"


class SaverSoundTest(WineTestCase):
    def setUp(self):
        super().setUp()
        scratch = self.s.state.scratch
        scratch.mkdir(parents=True, exist_ok=True)
        # One second each; Wine's null device plays them in real time or faster, depending on load.
        self.melodies = [wav(scratch / f"sound-melody{i}.wav", 1, 330 + 110 * i) for i in range(3)]
        self.contents = [m.read_bytes() for m in self.melodies]
        self.enter = wav(scratch / "sound-enter.wav", 0.3, 880)
        self.s.mouse_move(100, 100)

    def show(self, title: str, defaults: dict, items: int = 1, enter_sound: bool = False, seconds: int = 30):
        pictures = [{"file": picture(self.s, PALETTE[i], f"sound{i}.bmp"), **({"enter_sound": 0} if enter_sound else {})}
                    for i in range(items)]
        path = build_saver(self.s, title, pictures, defaults={"seconds": seconds, **defaults},
                           melodies=self.melodies, sounds=[self.enter])
        return self.s.start(path, ["/s"])

    def sound_files(self) -> dict[str, Path]:
        """The saver's melody and enter-sound files wherever they are in the prefix's user folders."""
        found = {}
        for path in (self.s.drive_c / "users").rglob("*"):
            name = path.name.upper()
            if name in (MELODY_FILE, ENTER_SOUND_FILE) and path.is_file():
                found[name] = path
        return found

    def temp_folders(self) -> list[Path]:
        """Every folder named Temp in the user folders: the saver's temporary folder is one of them."""
        return [p for p in (self.s.drive_c / "users").rglob("*") if p.is_dir() and p.name.upper() == "TEMP"]

    def files_in(self, folders: list[Path]) -> dict[str, Path]:
        names = {}
        for folder in folders:
            try:
                names.update({p.name.upper(): p for p in folder.iterdir()})
            except OSError:
                pass
        return names

    def melody_order(self, folders: list[Path], seconds: float, enough: int | None = None) -> list:
        """The melodies in the order their contents appeared in the melody file within `seconds`
        (or until `enough` were seen); None stands for the file missing for more than a second
        (the music stopped)."""
        order, missing_since = [], None
        end = time.monotonic() + seconds
        while time.monotonic() < end and (enough is None or len(order) < enough):
            names = self.files_in(folders)
            data = None
            if MELODY_FILE in names:
                try:
                    data = names[MELODY_FILE].read_bytes()
                except OSError:
                    pass
            if data in self.contents:
                index = self.contents.index(data)
                if not order or order[-1] != index:
                    order.append(index)
                missing_since = None
            elif MELODY_FILE not in names:
                missing_since = missing_since or time.monotonic()
                if time.monotonic() - missing_since > 1.0 and order and order[-1] is not None:
                    order.append(None)
            time.sleep(0.02)
        return order

    def end(self, process, title: str, before: set):
        self.s.inspect(title=title, timeout=10)
        self.s.key("x")
        self.assertEqual(process.wait(timeout=20), 0, process.stderr)
        self.assertTrue(self.s.window_gone(title=title, timeout=5))
        time.sleep(0.5)
        self.assertEqual(leftover_files(self.s) - before, set())

    def test_sequential_with_repeat_starts_over(self):
        before = leftover_files(self.s)
        folders = self.temp_folders()
        process = self.show("Sound Repeat", {"loop": True})
        order = self.melody_order(folders, 40.0, enough=5)
        self.assertGreaterEqual(len(order), 5, order)
        self.assertEqual(order[:5], [0, 1, 2, 0, 1])
        self.end(process, "Sound Repeat", before)

    def test_sequential_without_repeat_stops_after_the_last(self):
        before = leftover_files(self.s)
        folders = self.temp_folders()
        process = self.show("Sound Once", {"loop": False})
        order = self.melody_order(folders, 40.0, enough=4)
        self.assertEqual(order, [0, 1, 2, None])
        self.assertTrue(process.running)  # the show goes on without music
        self.end(process, "Sound Once", before)

    def test_shuffle_without_repeat_plays_each_once(self):
        before = leftover_files(self.s)
        folders = self.temp_folders()
        process = self.show("Sound Shuffle", {"loop": False, "shuffle_melody": True})
        order = self.melody_order(folders, 40.0, enough=4)
        self.assertEqual(order[-1], None, order)
        self.assertEqual(sorted(order[:-1]), [0, 1, 2], order)
        self.end(process, "Sound Shuffle", before)

    def test_enter_sound_restarts_at_each_showing_beside_the_music(self):
        before = leftover_files(self.s)
        process = self.show("Sound Enter", {"loop": True}, items=2, enter_sound=True, seconds=1)
        self.s.inspect(title="Sound Enter", timeout=30)
        folders = self.temp_folders()
        stamps, together = set(), False
        end = time.monotonic() + 4.0
        while time.monotonic() < end:
            names = self.files_in(folders)
            if ENTER_SOUND_FILE in names:
                try:
                    stamps.add(names[ENTER_SOUND_FILE].stat().st_mtime_ns)
                    together = together or MELODY_FILE in names
                except OSError:
                    pass
            time.sleep(0.02)
        # Four showings in 4 s at one second each; every one writes the file anew.
        self.assertGreaterEqual(len(stamps), 3, stamps)
        self.assertTrue(together, "the enter sound never played beside a melody")
        self.end(process, "Sound Enter", before)

    def test_a_melody_that_does_not_open_ends_the_music_there(self):
        broken = self.s.state.scratch / "sound-broken.wav"
        broken.write_bytes(b"RIFF\x10\x00\x00\x00WAVEjunk" + bytes(range(256)) * 8)
        self.melodies = [self.melodies[0], broken, self.melodies[2]]
        self.contents = [m.read_bytes() for m in self.melodies]
        before = leftover_files(self.s)
        folders = self.temp_folders()
        process = self.show("Sound Broken", {"loop": True})
        # The broken melody is extracted and stays: no completion follows, melody 2 never plays.
        self.assertEqual(self.melody_order(folders, 12.0), [0, 1])
        self.assertTrue(process.running)
        self.end(process, "Sound Broken", before)

    def opened(self, files: list[Path]):
        """The first of `files` that some process of the machine holds open, or None."""
        wanted = {str(f.resolve()): i for i, f in enumerate(files)}
        for fd_dir in Path("/proc").glob("[0-9]*/fd"):
            try:
                for fd in fd_dir.iterdir():
                    target = os.readlink(fd)
                    if target in wanted:
                        return wanted[target]
            except OSError:
                continue
        return None

    def own_playlist_order(self, title: str, entries: list[str], seconds: float, defaults: dict,
                           enough: int | None = None) -> list:
        """Plays the user's own list `entries` (Windows paths) and returns the melodies (by index
        in self.melodies) in the order their files were open, None once none was for a second."""
        key = settings_key(title)
        self.s.reg_delete_key(key)
        self.s.reg_write(key, "UseCustomPlaylist", "REG_DWORD", 1)
        for i, entry in enumerate(entries):
            self.s.reg_write(key + "\\PlayList", f"item{i}", "REG_SZ", entry)
        process = self.show(title, defaults)
        order, closed_since = [], None
        end = time.monotonic() + seconds
        while time.monotonic() < end and (enough is None or len(order) < enough):
            index = self.opened(self.melodies)
            if index is not None:
                if not order or order[-1] != index:
                    order.append(index)
                closed_since = None
            else:
                closed_since = closed_since or time.monotonic()
                if time.monotonic() - closed_since > 1.0 and order and order[-1] is not None:
                    order.append(None)
            time.sleep(0.02)
        self.end(process, title, leftover_files(self.s))
        return order

    def test_own_playlist_plays_the_users_files_and_stops_at_a_missing_one(self):
        files = [self.s.windows_path(m) for m in self.melodies]
        self.assertEqual(self.own_playlist_order("Sound Own", [files[2], files[0], files[1]], 40.0, {"loop": False},
                                                 enough=4),
                         [2, 0, 1, None])
        # A missing file and an empty entry each end the music there.
        self.assertEqual(self.own_playlist_order("Sound Own Missing", [files[1], "C:\\missing.wav", files[0]],
                                                 8.0, {"loop": True}), [1, None])
        self.assertEqual(self.own_playlist_order("Sound Own Empty", [files[0], "", files[2]], 8.0, {"loop": True}),
                         [0, None])

    def test_mute_plays_nothing(self):
        before = leftover_files(self.s)
        process = self.show("Sound Mute", {"mute": True}, items=2, enter_sound=True, seconds=1)
        self.s.inspect(title="Sound Mute", timeout=30)
        end = time.monotonic() + 3.5
        while time.monotonic() < end:
            self.assertEqual(self.sound_files(), {})
            time.sleep(0.1)
        self.assertTrue(process.running)
        self.end(process, "Sound Mute", before)


if __name__ == "__main__":
    main()
