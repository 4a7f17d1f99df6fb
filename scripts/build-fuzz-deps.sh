#!/usr/bin/env bash
# Builds the four picture libraries of the decoders (libjpeg-turbo, libpng, libtiff, giflib) for
# the fuzz tree: static, with clang, AddressSanitizer, UndefinedBehaviorSanitizer and the fuzzer's
# coverage instrumentation, so that the fuzzers explore the libraries and see a fault inside them.
# The sources are the upstream tarballs of Debian's source packages that build-win-deps.sh fetches
# (it is run first and returns at once when its cache is complete); zlib is the system's. The
# result lands in a cache outside the clone keyed by the tarballs, the compiler and this script, so
# a second run returns at once.
#
#   scripts/build-fuzz-deps.sh [--prefix-file FILE]
#
# --prefix-file FILE receives the prefix folder (include/ and lib/) for SAVER_FUZZ_DEPS_PREFIX.
set -euo pipefail
shopt -s inherit_errexit

readonly here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
readonly win_cache=${SAVER_WIN_DEPS_CACHE:-$HOME/.cache/slideshow-saver/win64-deps}
readonly cache_root=${SAVER_FUZZ_DEPS_CACHE:-$HOME/.cache/slideshow-saver/fuzz-deps}
readonly jobs=2

log() { printf 'build-fuzz-deps: %s\n' "$*"; }
die() { printf 'build-fuzz-deps: error: %s\n' "$*" >&2; exit 1; }

prefix_file=""
while (($#)); do
  case $1 in
    --prefix-file) (($# >= 2)) || die "--prefix-file needs a file name"; prefix_file=$2; shift 2 ;;
    --prefix-file=*) prefix_file=${1#*=}; shift ;;
    -h|--help) sed -n '2,12s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) die "unknown argument '$1' (usage: $0 [--prefix-file FILE])" ;;
  esac
done

announce() {
  log "prefix $1"
  if [[ -n $prefix_file ]]; then
    printf '%s\n' "$1" > "$prefix_file"
  fi
}

command -v clang > /dev/null || die "clang not found; run scripts/install-deps.sh first"

# The tarballs: the newest of each library in the cross build's download folder.
SAVER_WIN_DEPS_CACHE=$win_cache bash "$here/build-win-deps.sh" > /dev/null
readonly libs=(jpeg png gif tiff)
declare -A pattern=([jpeg]='libjpeg-turbo_*.orig.tar.*' [png]='libpng1.6_*.orig.tar.*' [gif]='giflib_*.orig.tar.*'
  [tiff]='tiff_*.orig.tar.*')
declare -A tarball=()
for lib in "${libs[@]}"; do
  tarball[$lib]=$(cd "$win_cache/downloads" && ls -1 ${pattern[$lib]} 2>/dev/null | sort -V | tail -n 1)
  [[ -n ${tarball[$lib]} ]] || die "no source tarball for $lib in $win_cache/downloads"
done

readonly script_hash=$(sha256sum "${BASH_SOURCE[0]}" | cut -c1-12)
readonly clang_version=$(clang -dumpversion)
key=""
for lib in "${libs[@]}"; do
  key+="$(sed -E 's/\.orig\.tar\.[a-z0-9]+$//' <<< "${tarball[$lib]}")-"
done
readonly key="${key}clang$clang_version-$script_hash"
readonly prefix=$cache_root/$key

mkdir -p "$cache_root"
exec 9> "$cache_root/.lock"
flock 9
if [[ -f $prefix/.complete ]]; then
  announce "$prefix"
  exit 0
fi

readonly work=$cache_root/work-$key
rm -rf "$prefix" "$work"
mkdir -p "$prefix/include" "$prefix/lib" "$work/logs"

readonly flags="-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=undefined -fsanitize=fuzzer-no-link"
# libtiff's LZW decoder reads its input 8 bytes at a time from any address on purpose (fine on x86,
# where the saver runs); UBSan's alignment check would stop every LZW picture there.
readonly tiff_flags="$flags -fno-sanitize=alignment"
export CC=clang CXX=clang++

unpack() {
  local dir=$work/src/$1
  mkdir -p "$dir"
  tar -xf "$win_cache/downloads/${tarball[$1]}" -C "$dir" --strip-components=1
  printf '%s' "$dir"
}

# Configures and builds one library target; the tools and tests are not needed.
cmake_build() {
  local src=$1 build=$2 target=$3
  shift 3
  cmake -S "$src" -B "$build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="${lib_flags:-$flags}" \
    -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build "$build" -j"$jobs" --target "$target"
}

# Copies the named files, found under the given folders, into the prefix's include/ or lib/.
take() {
  local into=$1 name path
  shift
  for name in "$@"; do
    path=$(find "$work/src" "$work/build" -name "$name" -not -path '*/test*' | head -n 1)
    [[ -n $path ]] || { echo "no $name" >&2; return 1; }
    install -m 644 "$path" "$prefix/$into/"
  done
}

# No SIMD: the sanitizers see C code only, and the fuzzers find the C paths' faults.
build_jpeg() {
  cmake_build "$(unpack jpeg)" "$work/build/jpeg" jpeg-static -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
    -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF
  take lib libjpeg.a
  take include jpeglib.h jmorecfg.h jerror.h jconfig.h
}

build_png() {
  cmake_build "$(unpack png)" "$work/build/png" png_static -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF
  take lib libpng16.a
  take include png.h pngconf.h pnglibconf.h
}

build_gif() {
  local src obj=() f
  src=$(unpack gif)
  mkdir -p "$work/build/gif"
  for f in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
    (set -x; clang $flags -Wall -c "$src/$f.c" -o "$work/build/gif/$f.o")
    obj+=("$work/build/gif/$f.o")
  done
  ar rcs "$prefix/lib/libgif.a" "${obj[@]}"
  install -m 644 "$src/gif_lib.h" "$prefix/include/"
}

# The codecs the decoders use, as in the Windows build.
build_tiff() {
  lib_flags=$tiff_flags cmake_build "$(unpack tiff)" "$work/build/tiff" tiff -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF \
    -Dtiff-docs=OFF -Dsphinx=OFF -Dtiff-opengl=OFF -Dcxx=OFF -Dccitt=ON -Djpeg=ON -Dzlib=ON -Dpixarlog=ON \
    -Dold-jpeg=ON -Djpeg12=OFF -Dlzma=OFF -Dzstd=OFF -Dwebp=OFF -Djbig=OFF -Dlerc=OFF -Dlibdeflate=OFF \
    -DJPEG_LIBRARY="$prefix/lib/libjpeg.a" -DJPEG_INCLUDE_DIR="$prefix/include"
  take lib libtiff.a
  take include tiff.h tiffio.h tiffvers.h tiffconf.h
}

started=$SECONDS
for lib in "${libs[@]}"; do
  t0=$SECONDS
  log "${tarball[$lib]} ..."
  set +e
  ( set -e; "build_$lib" ) > "$work/logs/$lib.log" 2>&1
  rc=$?
  set -e
  if ((rc != 0)); then
    tail -n 40 "$work/logs/$lib.log" >&2
    die "${tarball[$lib]} failed; log in $work/logs/$lib.log"
  fi
  log "${tarball[$lib]} done in $((SECONDS - t0)) s"
done

for lib in libjpeg.a libpng16.a libtiff.a libgif.a; do
  [[ -f $prefix/lib/$lib ]] || die "$lib missing from $prefix/lib after the build"
done
printf '%s\n' "${tarball[@]}" "clang $clang_version, build script $script_hash" > "$prefix/BUILD-INFO"
touch "$prefix/.complete"
rm -rf "$work"
log "all libraries built in $((SECONDS - started)) s"
announce "$prefix"
