#!/usr/bin/env python3
"""The show rests while the display sleeps: the console-display notification (sent as the system
sends it, by powernotify) that the display went off stops every frame the saver draws (a
transition under way ends on its picture, a GIF stands on its frame) and the music, and its CPU
time stays flat; the notification that it is back lets the show and the music go on. The
notification from a display that only dims changes nothing."""

import time

from damaged_media import gif_frames
from harness import WineTestCase, main, wait_for
from process_probe import cpu_seconds
from slideshow_fixture import PALETTE, build_saver, picture, wav

MELODY_FILE = "SSSND.WAV"

# How long the screen is watched for a change while the show rests.
STILL_SECONDS = 5
# The most CPU time the resting saver may use meanwhile: 2 % of one core.
RESTING_CPU_SECONDS = 0.02 * STILL_SECONDS


class SaverRestTest(WineTestCase):
    def notify(self, title: str, *args: str) -> None:
        result = self.s.run(self.s.bin("powernotify"), ["--title", title, *args], timeout=30)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def moving_shows(self) -> list[tuple[str, list[dict], dict, dict]]:
        """(name, items, saver keys, defaults) of shows whose screen changes all the time."""
        gif = self.s.state.scratch / "rest-anim.gif"
        frames = [(8 * f, 6 * f, 40, 30, 1 + f % 3) for f in range(20)]
        gif.write_bytes(gif_frames((200, 150), frames, delay_cs=5))
        pictures = [{"file": picture(self.s, PALETTE[i], f"rest{i}.bmp")} for i in range(3)]
        return [
            # A crossfade of about ten seconds (1024 steps of 9 ms) after every one-second item.
            ("transitions", pictures, {"effects": [115]}, {"seconds": 1, "order": "sequential", "effect_speed": 1}),
            # One GIF item: the timer stays off and the animation runs on.
            ("gif", [{"file": gif}], {}, {"seconds": 1}),
        ]

    def changes(self, seconds: float) -> bool:
        first = self.s.grab().data
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if self.s.grab().data != first:
                return True
            time.sleep(0.1)
        return False

    def test_no_frames_while_the_display_is_off(self):
        for number, (name, items, saver_keys, defaults) in enumerate(self.moving_shows()):
            with self.subTest(show=name):
                title = f"Rest {number}"
                saver = build_saver(self.s, title, items, saver=saver_keys, defaults=defaults)
                process = self.s.start(saver, ["/s"])
                self.s.inspect(title=title, timeout=30)
                wait_for(lambda: self.changes(1), timeout=30, what="the show moving")

                # Dimmed is still seen: the show goes on.
                self.notify(title, "--display", "dimmed")
                self.assertTrue(self.changes(3), "the show stood still on a dimmed display")

                self.notify(title, "--display", "off")
                time.sleep(0.5)  # a transition under way ends on its picture meanwhile
                before = cpu_seconds(process.pid)
                self.assertFalse(self.changes(STILL_SECONDS), "a frame came while the display was off")
                used = cpu_seconds(process.pid) - before
                self.assertLess(used, RESTING_CPU_SECONDS, f"{used:.2f} s of CPU in {STILL_SECONDS} s of rest")
                self.assertTrue(process.running)

                self.notify(title, "--display", "on")
                self.assertTrue(self.changes(5), "the show did not go on with the display back")
                self.assertTrue(process.running)
                self.s.close_window(title=title)
                self.assertEqual(process.wait(timeout=15), 0)

    def test_the_music_holds_while_the_display_is_off(self):
        # One-second melodies in a loop: the melody file the saver extracts changes at every one
        # (Wine's null sound device plays them in real time or faster).
        scratch = self.s.state.scratch
        melodies = [wav(scratch / f"rest-melody{i}.wav", 1, 330 + 110 * i) for i in range(3)]
        title = "Rest Music"
        saver = build_saver(self.s, title, [{"file": picture(self.s, PALETTE[0], "rest-music.bmp")}],
                            defaults={"seconds": 30, "loop": True}, melodies=melodies)
        process = self.s.start(saver, ["/s"])
        self.s.inspect(title=title, timeout=30)

        def melody() -> bytes | None:
            for path in (self.s.drive_c / "users").rglob("*"):
                if path.name.upper() == MELODY_FILE and path.is_file():
                    try:
                        return path.read_bytes()
                    except OSError:
                        return None
            return None

        def changes(seconds: float) -> bool:
            first = melody()
            end = time.monotonic() + seconds
            while time.monotonic() < end:
                if melody() != first:
                    return True
                time.sleep(0.1)
            return False

        wait_for(lambda: changes(3), timeout=30, what="the music moving on")
        self.notify(title, "--display", "off")
        time.sleep(0.5)
        self.assertIsNotNone(melody(), "the melody's file went while the music held")
        self.assertFalse(changes(STILL_SECONDS), "the music moved on while the display was off")
        self.notify(title, "--display", "on")
        self.assertTrue(changes(8), "the music did not go on with the display back")
        self.s.close_window(title=title)
        self.assertEqual(process.wait(timeout=15), 0)


if __name__ == "__main__":
    main()
