"""A running Windows program's memory and object counts, read by the procprobe program."""

from __future__ import annotations

import json
import os

from harness import WineSession


def probe(s: WineSession, title: str) -> dict:
    """working_set, peak_working_set, private_bytes, peak_private_bytes (bytes), handles,
    gdi_objects, user_objects (and their peaks) of the process owning the window `title`."""
    result = s.run(s.bin("procprobe"), ["--title", title], timeout=30)
    assert result.returncode == 0, f"procprobe failed ({result.returncode}): {result.stdout}{result.stderr}"
    return json.loads(result.stdout.strip().splitlines()[-1])


def cpu_seconds(pid: int) -> float:
    """The CPU time (user and system, all threads) the Linux process `pid` has used so far: a
    program started through Wine runs as that process."""
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    # utime and stime are the 14th and 15th fields; the text after the name starts at the 3rd.
    return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
