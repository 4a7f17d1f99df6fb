"""The saver's extracted files left in the temporary folders of the Wine prefix."""

from __future__ import annotations

from harness import WineSession

# Extracted files the saver deliberately leaves in the temporary folder: the background picture,
# the logo and the exit banner ("SSBG", "SSLG", "SSEB" with their extensions).
KEPT_PREFIXES = ("SSBG", "SSLG", "SSEB")
# Every other name the saver extracts to starts with one of these.
OUR_PREFIXES = ("SSIMG", "SSMASK", "SSSND", "SSESND", "SSWIMG", "SSDATA")


def leftover_files(s: WineSession) -> set[str]:
    """Paths (relative to drive C:) of the saver's temporary files that should not be there."""
    found = set()
    for path in (s.drive_c / "users").rglob("*"):
        name = path.name.upper()
        if path.is_file() and name.startswith(OUR_PREFIXES) and not name.startswith(KEPT_PREFIXES):
            found.add(str(path.relative_to(s.drive_c)))
    return found
