#!/usr/bin/env bash
# Renders docs/render-item.png and docs/effect-strip.png from generated media:
#   make-demo.sh SCRPACK [WORK_FOLDER]
# Needs ImageMagick. The engine is a stand-in: rendering reads only the package.
set -euo pipefail
scrpack=${1:?usage: make-demo.sh SCRPACK [WORK_FOLDER]}
here=$(cd "$(dirname "$0")" && pwd)
docs=$(cd "$here/../../docs" && pwd)
work=${2:-$(mktemp -d)}
media="$work/media"
mkdir -p "$media"
cp "$here/screensaver.toml" "$work/screensaver.toml"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

# A harbour scene whose lighthouse stands on the left and whose sign reads left to right, so the
# mirror shows; the vignette mask fades its edges into the background.
convert -size 720x460 gradient:'#F6B26B-#3D5A80' \
  \( -size 720x160 gradient:'#1B4965-#0B1D3A' \) -gravity south -composite \
  -fill '#FFE8A0' -draw 'circle 520,220 520,262' \
  -fill '#E8E8E8' -draw 'polygon 110,330 130,120 160,120 180,330' \
  -fill '#C0392B' -draw 'rectangle 124,170 166,195' -draw 'rectangle 119,240 171,265' \
  -fill '#FFF3B0' -draw 'rectangle 132,100 158,122' \
  -fill '#2B2D42' -draw 'rectangle 60,330 300,350' \
  -font "$font" -pointsize 40 -fill white -gravity northwest -annotate +230+40 'HARBOUR  >>>' \
  "$media/harbour.png"
convert -size 720x460 radial-gradient:white-black -level 0%,55% "$media/vignette.png"
convert -size 200x56 xc:black -fill '#F0C020' -draw 'roundrectangle 2,2 197,53 14,14' \
  -font "$font" -fill '#0B1D3A' -pointsize 22 -gravity center -annotate 0 'SCRPACK' "$media/logo.png"
convert -size 320x180 gradient:'#0B1D3A-#5FA8D3' "$media/from.png"
convert -size 320x180 xc:'#F6B26B' -fill '#3D5A80' -draw 'circle 160,90 160,150' "$media/to.png"

printf 'MZ stand-in engine\n' > "$work/engine.exe"
"$scrpack" build "$work/screensaver.toml" -o "$work/demo.scr" --engine "$work/engine.exe"
"$scrpack" render "$work/demo.scr" --item 0 --size 1280x720 --seed 1 -o "$docs/render-item.png"
"$scrpack" render --effect "Slide From Left" --speed 5 --frames 6 --columns 3 \
  --from "$media/from.png" --to "$media/to.png" -o "$docs/effect-strip.png"
