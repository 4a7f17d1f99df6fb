#!/usr/bin/env bash
# The main job: builds the demo screen saver from examples/demo (drawing its media first), runs it
# full screen under Wine for about 20 seconds and writes a contact sheet of what was on screen.
# Then the same media folder goes through `scrpack init` and the screen saver built from that
# manifest runs for a few seconds too.
#   build/demo/Demo.scr                  the screen saver
#   build/demo/Demo Setup.exe            its installer
#   build/demo/contact-sheet.png         screenshots taken during the run
#   build/demo/Init.scr                  built from build/demo/init/screensaver.toml (scrpack init)
#   build/demo/init/contact-sheet.png    screenshots of its run
# The run uses a private Xvfb, or the X display in DISPLAY when one is set.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=$root/build/demo
scrpack=$root/build/native/bin/scrpack
engine=$root/build/win64/bin/saver.exe
for f in "$scrpack" "$engine" "$root/build/win64/bin/setup.exe"; do
  [[ -x $f || -f $f ]] || { echo "demo: $f is missing; run 'make native win64' first" >&2; exit 1; }
done

rm -rf "$out/package"
mkdir -p "$out/package"
echo "demo: drawing the media"
bash examples/demo/make-media.sh "$out/package"
echo "demo: building the screen saver"
"$scrpack" build "$out/package/screensaver.toml" -o "$out/Demo.scr" --engine "$engine" -q
echo "demo: building its installer"
"$scrpack" setup "$out/package/screensaver.toml" -o "$out/Demo Setup.exe" --saver "$out/Demo.scr" \
  --setup-program "$root/build/win64/bin/setup.exe" -q

echo "demo: writing a manifest for the media folder with scrpack init and building it"
"$scrpack" init "$out/package/media" -o "$out/init/screensaver.toml" --force
"$scrpack" build "$out/init/screensaver.toml" -o "$out/Init.scr" --engine "$engine" -q

echo "demo: running Demo.scr under Wine for about 20 seconds"
python3 scripts/demo_run.py --saver "$out/Demo.scr" --out "$out" --bin "$root/build/win64/bin" --seconds 20
echo "demo: running the screen saver scrpack init made for about 8 seconds"
python3 scripts/demo_run.py --saver "$out/Init.scr" --out "$out/init" --bin "$root/build/win64/bin" --seconds 8

echo
echo "Screen saver:  $out/Demo.scr"
echo "Installer:     $out/Demo Setup.exe"
echo "Contact sheet: $out/contact-sheet.png"
echo "From scrpack init: $out/Init.scr ($out/init/contact-sheet.png)"
