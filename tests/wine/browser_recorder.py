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


def register_address_handler(s, recorder: Recorder):
    """Makes `recorder` the shell's handler of http and https addresses in the session's registry
    (a command, not a DDE conversation); returns what puts the previous handlers back."""
    saved = {}
    for scheme in ("http", "https"):
        key = rf"HKLM\Software\Classes\{scheme}\shell\open"
        saved[scheme] = s.reg_read(key + r"\command", "")
        s.reg_delete_key(key + r"\ddeexec")
        s.reg_write(key + r"\command", "", "REG_SZ", f'"{s.windows_path(recorder.path)}" "%1"')

    def restore():
        for scheme, command in saved.items():
            if command is not None:
                s.reg_write(rf"HKLM\Software\Classes\{scheme}\shell\open\command", "", "REG_SZ", command)
    return restore
