#!/usr/bin/env bash
# Builds the Ocean Waves example: media into OUT, then OUT/Ocean Waves.scr, then checks it.
#   build-example.sh SCRPACK OUT_FOLDER [ENGINE]
# Without ENGINE scrpack takes the engine of the Windows build.
set -euo pipefail
scrpack=${1:?usage: build-example.sh SCRPACK OUT_FOLDER [ENGINE]}
out=${2:?usage: build-example.sh SCRPACK OUT_FOLDER [ENGINE]}
engine=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$out"
bash "$here/make-media.sh" "$out"
"$scrpack" build "$out/screensaver.toml" -o "$out/Ocean Waves.scr" ${engine:+--engine "$engine"}
"$scrpack" inspect --verify "$out/Ocean Waves.scr" > "$out/inspect.txt"
"$scrpack" extract "$out/Ocean Waves.scr" --item 3 -o "$out/surf.avi"
cmp "$out/surf.avi" "$out/media/surf.avi"
echo "built $out/Ocean Waves.scr"
