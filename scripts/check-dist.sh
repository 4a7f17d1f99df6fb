#!/usr/bin/env bash
# Checks that the release is reproducible, cheaply: `make-dist.sh` twice into two folders from the
# same built programs must give byte-identical archives, and relinking the engine from the same
# objects must give a byte-identical saver.exe (no link time or other run-dependent bytes in the
# image, the strip and the debug link included).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
work=$root/build/dist-check
rm -rf "$work"
mkdir -p "$work"

bash scripts/make-dist.sh "$work/a" > /dev/null
bash scripts/make-dist.sh "$work/b" > /dev/null
status=0
for archive in "$work"/a/*.tar.gz "$work"/a/*.zip; do
  other=$work/b/$(basename "$archive")
  if cmp -s "$archive" "$other"; then
    echo "check-dist: $(basename "$archive"): identical ($(stat -c %s "$archive") bytes)"
  else
    echo "check-dist: $(basename "$archive"): the two runs differ" >&2
    status=1
  fi
done

bin=$root/build/win64/bin
cp "$bin/saver.exe" "$work/saver.exe.before"
rm "$bin/saver.exe"
cmake --build build/win64 --target saver > "$work/relink.log"
if cmp -s "$bin/saver.exe" "$work/saver.exe.before"; then
  echo "check-dist: saver.exe relinked: identical"
else
  echo "check-dist: saver.exe differs after a relink of the same objects" >&2
  status=1
fi
exit $status
