#!/usr/bin/env bash
# Draws the demo's media into OUT/media and copies the manifest to OUT: five pictures at
# 1920 x 1080 in different formats, an animated GIF, a logo, a short melody and an enter sound. Needs ImageMagick
# and sox.
set -euo pipefail
out=${1:?usage: make-media.sh OUT_FOLDER}
here=$(cd "$(dirname "$0")" && pwd)
media="$out/media"
mkdir -p "$media"
cp "$here/screensaver.toml" "$out/screensaver.toml"
# The installer's readme.
printf 'Demo Slideshow\n\nPictures drawn by the build itself, shown with 120 transition effects.\nOpen the Display settings to choose it as your screen saver.\n' > "$out/readme.txt"
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
W=1920 H=1080

# A sun setting behind two ranges of hills.
convert -size ${W}x${H} gradient:'#FF9A3C-#3A1C71' \
  -fill '#FFE08A' -draw "circle 1280,620 1280,470" \
  -fill '#5B2A5E' -draw "polygon 0,760 300,600 620,720 980,560 1400,740 1920,620 1920,1080 0,1080" \
  -fill '#2A1238' -draw "polygon 0,900 420,780 820,880 1240,760 1600,860 1920,800 1920,1080 0,1080" \
  -quality 90 "$media/sunset.jpg"
# Seeded plasma: the same clouds on every build.
convert -seed 42 -size 480x270 plasma:'#1E3C72-#E0F7FA' -resize ${W}x${H}! -blur 0x2 "$media/plasma.png"
# Concentric rings in two colours.
convert -size ${W}x${H} radial-gradient:'#FFFFFF-#000000' -function Sinusoid 12,0 \
  +level-colors '#0F2027,#A8E063' BMP3:"$media/rings.bmp"
# Diagonal stripes.
convert -size ${W}x${H} gradient:'#00C9FF-#92FE9D' \
  \( -size 90x90 gradient:'#FFFFFF-#707070' -write mpr:band +delete -size 2400x2400 tile:mpr:band \
     -rotate 30 -gravity center -extent ${W}x${H} \) -gravity northwest -compose multiply -composite \
  -compress lzw "$media/stripes.tif"
# A mosaic of coloured tiles with a label (mirrored by the item's own image effect).
convert -size 16x9 xc: -seed 7 +noise random -scale ${W}x${H}! -modulate 100,160 \
  -font "$font" -pointsize 120 -fill white -stroke '#00000080' -strokewidth 4 -gravity center \
  -annotate 0 'MOSAIC' "$media/mosaic.png"
# A ball bouncing over a floor, eight frames.
frames=()
for i in 0 1 2 3 4 5 6 7; do
  y=$(( 60 + (i < 4 ? i : 8 - i) * 40 ))
  frames+=( \( -size 320x240 xc:'#FDF6E3' -fill '#93A1A1' -draw "rectangle 0,220 320,240" \
               -fill '#DC322F' -draw "circle 160,$y 160,$((y + 26))" \) )
done
convert -delay 12 -loop 0 "${frames[@]}" "$media/bounce.gif"
# The logo: a rounded badge on magenta, the colour the manifest keys out.
# Hard edges on the key colour, so no pink fringe is left after keying.
convert -size 220x64 xc:'#FF00FF' +antialias -fill '#F5F5F5' -draw 'roundrectangle 0,0 219,63 18,18' \
  -antialias -font "$font" -fill '#1A1A2E' -pointsize 26 -gravity center -annotate 0 'DEMO' "$media/logo.png"
# A short melody: a rising arpeggio.
sox -n -r 22050 -c 1 "$media/melody.wav" synth 0.3 sine 523 : synth 0.3 sine 659 : synth 0.3 sine 784 \
  : synth 0.6 sine 1047 fade 0 0.6 0.3
# The enter sound of one item: a short two-note chime.
sox -n -r 22050 -c 1 "$media/chime.wav" synth 0.12 sine 1319 : synth 0.25 sine 1760 fade 0 0.25 0.2 vol 0.5
