"""A running Windows program's memory and object counts, read by the procprobe program."""

from __future__ import annotations

import json

from harness import WineSession


def probe(s: WineSession, title: str) -> dict:
    """working_set, peak_working_set, private_bytes, peak_private_bytes (bytes), handles,
    gdi_objects, user_objects (and their peaks) of the process owning the window `title`."""
    result = s.run(s.bin("procprobe"), ["--title", title], timeout=30)
    assert result.returncode == 0, f"procprobe failed ({result.returncode}): {result.stdout}{result.stderr}"
    return json.loads(result.stdout.strip().splitlines()[-1])
