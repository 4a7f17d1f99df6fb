#!/usr/bin/env bash
# Installs the Debian packages the builds and tests need. Idempotent: when everything is present it
# only checks and returns; otherwise it runs apt-get update once and installs what is missing.
set -euo pipefail

packages=(
  # native build, unit tests, benchmarks
  build-essential cmake make pkg-config git python3 ca-certificates ccache
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libjpeg62-turbo-dev libturbojpeg0-dev libpng-dev libtiff-dev libgif-dev
  libcli11-dev libtomlplusplus-dev libfreetype-dev libfontconfig-dev
  fonts-dejavu-core fonts-liberation libpixman-1-dev
  # phone and camera photo formats scrpack converts: HEIC/AVIF, WebP, JPEG XL, colour profiles
  libheif-dev libwebp-dev libjxl-dev liblcms2-dev
  # fuzzing and sanitizers
  clang libclang-rt-14-dev
  # Windows cross build and the sources of the libraries we cross-build
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-x86-64-dev
  libz-mingw-w64-dev nasm dpkg-dev
  # running and watching the Windows programs
  wine64 xvfb xdotool imagemagick fonts-wine x11-utils xserver-xephyr
  # test media
  libtiff-tools sox ffmpeg
  # encoders that make the phone-format test photos and the HEIC benchmark's decode loop
  libheif-examples webp libjxl-tools
  # writes the metadata (EXIF, IPTC, XMP, QuickTime dates) into the test photos of every format
  libimage-exiftool-perl
  # the scrpack benchmark's parallel compressor to compare with
  pigz
  # the studio's browser test: headless Chromium driven through its WebDriver
  chromium chromium-driver python3-selenium
  # the studio's server: an embedded HTTP server and JSON
  libcpp-httplib-dev nlohmann-json3-dev
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done

# A package can be recorded as installed while a file it brought is gone (a half-removed toolchain
# was seen once): the commands the builds and tests call are checked too (by name on the PATH or
# by full path), and their package reinstalled.
declare -A command_package=(
  [x86_64-w64-mingw32-g++-posix]=g++-mingw-w64-x86-64-posix
  [x86_64-w64-mingw32-gcc-posix]=gcc-mingw-w64-x86-64-posix
  [x86_64-w64-mingw32-windres]=binutils-mingw-w64-x86-64
  [/usr/lib/wine/wine64]=wine64
  [/usr/lib/wine/wineserver]=wine64
  [Xvfb]=xvfb
  [chromedriver]=chromium-driver
)
broken=()
for c in "${!command_package[@]}"; do
  p=${command_package[$c]}
  if ! command -v "$c" >/dev/null 2>&1 && [[ ! -x "$c" ]] && [[ " ${missing[*]} " != *" $p "* ]]; then
    broken+=("$p")
  fi
done

if ((${#missing[@]} == 0 && ${#broken[@]} == 0)); then
  echo "install-deps: all ${#packages[@]} packages present"
  exit 0
fi

((${#missing[@]} == 0)) || echo "install-deps: installing ${missing[*]}"
if [[ $(id -u) -ne 0 ]]; then
  echo "install-deps: must run as root to install packages" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
if ((${#missing[@]} > 0)); then
  apt-get install -y -q --no-install-recommends "${missing[@]}"
fi
if ((${#broken[@]} > 0)); then
  echo "install-deps: reinstalling ${broken[*]} (a command they provide is missing)"
  apt-get install -y -q --no-install-recommends --reinstall "${broken[@]}"
fi
