#!/usr/bin/env bash
# Makes the release: a folder and its .tar.gz and .zip, from the programs already built by
# `make native win64`:
#   windows/   saver.exe, setup.exe, scrpack.exe (stripped: what the tests ran)
#   linux/     scrpack (stripped; for Debian 12 and alike, with its picture libraries installed)
#   examples/  the manifests, and the demo with its media drawn
#   docs/      README.md, CHANGELOG.md and the pages under docs/
#   licences/  the licence texts of the libraries linked into the programs
#   SHA256SUMS
# Debug information goes into a second archive, NAME-debug.tar.gz (the .debug files the programs'
# debug links name). Every time stamp is the last commit's time (SOURCE_DATE_EPOCH), so two runs
# on the same commit and the same programs give the same bytes. Prints the sizes.
#   scripts/make-dist.sh [OUT_DIR]     (default build/dist)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=${1:-$root/build/dist}
win=$root/build/win64/bin
native=$root/build/native/bin
version=$(sed -n 's/^#define PROJECT_VERSION_TEXT "\(.*\)"$/\1/p' build/native/generated/project_version.h)
[[ -n $version ]] || { echo "dist: no version in build/native/generated/project_version.h; run make native" >&2; exit 1; }
name=slideshow-saver-$version
for f in "$win/saver.exe" "$win/setup.exe" "$win/scrpack.exe" "$native/scrpack"; do
  [[ -f $f ]] || { echo "dist: $f is missing; run 'make native win64' first" >&2; exit 1; }
done
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct 2>/dev/null || echo 0)}
export SOURCE_DATE_EPOCH

stage=$out/$name
debug=$out/$name-debug
rm -rf "$stage" "$debug"
mkdir -p "$stage"/{windows,linux,docs,licences} "$debug"

cp "$win/saver.exe" "$win/setup.exe" "$win/scrpack.exe" "$stage/windows/"
cp "$win/saver.debug" "$win/setup.debug" "$win/scrpack.debug" "$debug/"
# The native scrpack is built with its debug information inside; it ships the way the Windows
# programs do.
objcopy --only-keep-debug "$native/scrpack" "$debug/scrpack-linux.debug"
objcopy --strip-all "$native/scrpack" "$stage/linux/scrpack"
(cd "$debug" && objcopy --add-gnu-debuglink=scrpack-linux.debug "$stage/linux/scrpack")

cp -r examples "$stage/examples"
bash examples/demo/make-media.sh "$stage/examples/demo" > /dev/null
cp README.md "$stage/docs/"
[[ -f CHANGELOG.md ]] && cp CHANGELOG.md "$stage/docs/"
cp docs/*.md docs/*.png "$stage/docs/"

# Library | the Debian package whose copyright file carries its licence text.
licences=(
  "libjpeg-turbo|libjpeg62-turbo-dev" "libpng|libpng-dev" "libtiff|libtiff-dev" "giflib|libgif-dev"
  "zlib|libz-mingw-w64-dev" "tomlplusplus|libtomlplusplus-dev" "CLI11|libcli11-dev"
  "mingw-w64-runtime|mingw-w64-x86-64-dev" "gcc-runtime-libstdc++|gcc-mingw-w64-base"
  "freetype|libfreetype-dev"
)
for row in "${licences[@]}"; do
  lib=${row%%|*} package=${row#*|}
  file=/usr/share/doc/$package/copyright
  [[ -f $file ]] || { echo "dist: $file is missing (install $package)" >&2; exit 1; }
  cp "$file" "$stage/licences/$lib.txt"
done
cat > "$stage/licences/README.txt" <<TEXT
The Windows programs link these libraries statically: libjpeg-turbo, libpng, libtiff, giflib,
zlib, the mingw-w64 runtime (with winpthreads) and the GCC runtime (libstdc++, libgcc; GPL with
the GCC Runtime Library Exception). scrpack also contains toml++ and CLI11. The Linux scrpack
uses the system's libjpeg-turbo, libpng, libtiff, giflib, zlib and FreeType. Each file here is
the licence and copyright text of one of them, as Debian ships it.
TEXT

python3 scripts/dist_archive.py "$stage" "$out"
python3 scripts/dist_archive.py "$debug" "$out"
rm -f "$out/$name-debug.zip"

echo "dist: $out"
(cd "$out" && stat -c '%10s  %n' "$name.tar.gz" "$name.zip" "$name-debug.tar.gz")
(cd "$stage" && stat -c '%10s  %n' windows/* linux/*)
