#!/usr/bin/env bash
# Generates the small media of the Ocean Waves example into OUT/media and copies the manifest to
# OUT, so that `scrpack build OUT/screensaver.toml` finds everything. Needs ImageMagick, sox, ffmpeg.
set -euo pipefail
out=${1:?usage: make-media.sh OUT_FOLDER}
here=$(cd "$(dirname "$0")" && pwd)
media="$out/media"
mkdir -p "$media"
cp "$here/screensaver.toml" "$out/screensaver.toml"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf

convert -size 152x112 gradient:'#001830-#3080B0' BMP3:"$media/preview.bmp"
convert -size 460x60 gradient:'#3080B0-#001830' BMP3:"$media/config-banner.bmp"
convert -size 400x120 xc:'#102040' -font "$font" -fill white -pointsize 28 -gravity center \
  -annotate 0 'Thanks for watching' "$media/exit-banner.png"
convert -size 800x600 gradient:'#001830-#3080B0' -quality 85 "$media/background.jpg"
convert -size 96x48 xc:none -fill '#FFFFFFC0' -draw 'roundrectangle 0,0 95,47 10,10' \
  -font "$font" -fill '#102040' -pointsize 18 -gravity center -annotate 0 'OCEAN' "$media/logo.png"
convert -size 640x480 radial-gradient:white-black "$media/vignette.png"
convert -seed 7 -size 640x480 plasma:'#0060A0-#80E0FF' -quality 85 "$media/wave-1.jpg"
convert -seed 11 -size 640x480 plasma:'#004060-#A0F0FF' "$media/wave-2.png"
convert -size 160x120 -delay 25 -loop 0 \
  \( xc:'#87CEEB' -fill white -draw 'circle 40,60 48,60' \) \
  \( xc:'#87CEEB' -fill white -draw 'circle 80,50 88,50' \) \
  \( xc:'#87CEEB' -fill white -draw 'circle 120,60 128,60' \) "$media/gulls.gif"
ffmpeg -loglevel error -y -f lavfi -i 'testsrc=duration=2:size=320x240:rate=10' -c:v msvideo1 "$media/surf.avi"
sox -n -r 22050 -c 1 "$media/chime.wav" synth 0.4 sine 880 fade 0 0.4 0.3
sox -n -r 22050 -c 1 "$media/theme.wav" synth 3 sine 220:440 fade 0.2 3 0.5
printf 'Screen Saver\r\nCancel=Abbrechen\r\nSettings=Einstellungen\r\n' > "$media/german.txt"
