"""A copy of the urlrecord program standing in for a browser or an address handler: every start
appends its arguments to a log beside it; while a hold file exists it stays running, as a browser
window would, so a test can look at the screen while the saver waits for it."""

from __future__ import annotations

import shutil
from pathlib import Path


class Recorder:
    """A copy of urlrecord at `path`; `calls()` lists the argument lists of its starts."""

    def __init__(self, source: Path, path: Path):
        path.parent.mkdir(parents=True, exist_ok=True)
        shutil.copy(source, path)
        self.path = path
        self.log = Path(str(path) + ".log")
        self.hold_file = Path(str(path) + ".hold")

    def calls(self) -> list[list[str]]:
        if not self.log.exists():
            return []
        calls = []
        for line in self.log.read_text(encoding="utf-8").splitlines():
            fields = line.split("\t")
            count = int(fields[0])
            calls.append(fields[1:1 + count])
        return calls

    def hold(self) -> None:
        """Later starts stay running until release()."""
        self.hold_file.write_text("")

    def release(self) -> None:
        self.hold_file.unlink(missing_ok=True)
