#!/usr/bin/env python3
"""Packs a release folder into NAME.tar.gz and NAME.zip with the same bytes on every run: entries
sorted by path, every time stamp set to SOURCE_DATE_EPOCH, owner 0, modes 0755 for programs and
folders and 0644 for the rest, no gzip name or time. Writes SHA256SUMS inside the folder first.

    dist_archive.py FOLDER OUT_DIR
"""

import gzip
import hashlib
import io
import os
import sys
import tarfile
import time
import zipfile
from pathlib import Path


def executable(path: Path) -> bool:
    return path.suffix == ".exe" or os.access(path, os.X_OK)


def write_sums(folder: Path) -> None:
    lines = []
    for path in sorted(p for p in folder.rglob("*") if p.is_file() and p.name != "SHA256SUMS"):
        digest = hashlib.sha256(path.read_bytes()).hexdigest()
        lines.append(f"{digest}  {path.relative_to(folder).as_posix()}\n")
    (folder / "SHA256SUMS").write_text("".join(lines))


def entries(folder: Path) -> list[Path]:
    return sorted(folder.rglob("*"), key=lambda p: p.relative_to(folder).as_posix())


def write_tar(folder: Path, out: Path, epoch: int) -> None:
    raw = io.BytesIO()
    with tarfile.open(fileobj=raw, mode="w", format=tarfile.USTAR_FORMAT) as tar:
        for path in [folder] + entries(folder):
            name = (Path(folder.name) / path.relative_to(folder)).as_posix()
            info = tarfile.TarInfo(name)
            info.mtime = epoch
            info.uid = info.gid = 0
            info.uname = info.gname = "root"
            if path.is_dir():
                info.type = tarfile.DIRTYPE
                info.mode = 0o755
                tar.addfile(info)
            else:
                info.size = path.stat().st_size
                info.mode = 0o755 if executable(path) else 0o644
                with path.open("rb") as data:
                    tar.addfile(info, data)
    with out.open("wb") as f, gzip.GzipFile(filename="", mode="wb", fileobj=f, mtime=epoch, compresslevel=9) as gz:
        gz.write(raw.getvalue())


def write_zip(folder: Path, out: Path, epoch: int) -> None:
    # Zip times have two-second steps and no zone; the UTC time of the epoch is stored.
    stamp = time.gmtime(max(epoch, 315532800))[:6]
    with zipfile.ZipFile(out, "w", compression=zipfile.ZIP_DEFLATED, compresslevel=9) as z:
        for path in entries(folder):
            name = (Path(folder.name) / path.relative_to(folder)).as_posix()
            if path.is_dir():
                info = zipfile.ZipInfo(name + "/", stamp)
                info.external_attr = (0o40755 << 16) | 0x10
                z.writestr(info, b"")
            else:
                info = zipfile.ZipInfo(name, stamp)
                info.external_attr = (0o100755 if executable(path) else 0o100644) << 16
                info.compress_type = zipfile.ZIP_DEFLATED
                info.create_system = 3  # Unix, so the modes above are read
                z.writestr(info, path.read_bytes(), compresslevel=9)


def main() -> None:
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    folder, out_dir = Path(sys.argv[1]), Path(sys.argv[2])
    epoch = int(os.environ.get("SOURCE_DATE_EPOCH", "0"))
    write_sums(folder)
    out_dir.mkdir(parents=True, exist_ok=True)
    write_tar(folder, out_dir / f"{folder.name}.tar.gz", epoch)
    write_zip(folder, out_dir / f"{folder.name}.zip", epoch)


if __name__ == "__main__":
    main()
