#!/usr/bin/env bash
# Cross-builds the static picture libraries of the Windows programs (libjpeg-turbo with its SIMD
# code, libpng, libtiff, giflib) from the upstream tarballs of Debian's source packages, and takes
# the single-header HTTP library of scrpack's studio (cpp-httplib, with Debian's patches: Debian
# itself ships it split into a shared library, which mingw cannot use); zlib comes from the
# mingw-w64 sysroot (libz-mingw-w64-dev). The result lands in a cache outside the clone,
# keyed by the library versions, the toolchain and this script, so a second run returns at once.
#
#   scripts/build-win-deps.sh [--prefix-file FILE]
#
# --prefix-file FILE receives the prefix folder (with include/ and lib/) for SAVER_WIN_DEPS_PREFIX.
# SAVER_WIN_DEPS_CACHE overrides the cache folder. The first run needs root (apt sources, download).
set -euo pipefail
shopt -s inherit_errexit

readonly host=x86_64-w64-mingw32
readonly cc=$host-gcc-posix
readonly sysroot=/usr/$host
readonly cache_root=${SAVER_WIN_DEPS_CACHE:-$HOME/.cache/slideshow-saver/win64-deps}
readonly our_sources=/etc/apt/sources.list.d/slideshow-saver-deb-src.sources
readonly jobs=2

# Build order matters: libtiff links the libjpeg built before it.
readonly libs=(jpeg png gif tiff httplib)
declare -A source_package=([jpeg]=libjpeg-turbo [png]=libpng1.6 [gif]=giflib [tiff]=tiff [httplib]=cpp-httplib)
# Libraries whose Debian patches are applied too (security fixes): their Debian revision is part of
# the cache key, and the Debian tarball is fetched with the upstream one.
declare -A patched=([httplib]=1)
declare -A source_version=() upstream_version=() orig_tarball=() debian_tarball=()

log() { printf 'build-win-deps: %s\n' "$*"; }
die() { printf 'build-win-deps: error: %s\n' "$*" >&2; exit 1; }

prefix_file=""
while (($#)); do
  case $1 in
    --prefix-file) (($# >= 2)) || die "--prefix-file needs a file name"; prefix_file=$2; shift 2 ;;
    --prefix-file=*) prefix_file=${1#*=}; shift ;;
    -h|--help) sed -n '2,10s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) die "unknown argument '$1' (usage: $0 [--prefix-file FILE])" ;;
  esac
done

announce() {
  log "prefix $1"
  if [[ -n $prefix_file ]]; then
    printf '%s\n' "$1" > "$prefix_file"
  fi
}

# --- what the cache key is made of ------------------------------------------------------------

command -v "$cc" > /dev/null || die "$cc not found; run scripts/install-deps.sh first"
[[ -f $sysroot/lib/libz.a ]] || die "$sysroot/lib/libz.a not found; install libz-mingw-w64-dev"

toolchain_version() {
  local v
  v=$(dpkg-query -W -f='${Version}_' gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev 2>/dev/null) ||
    v=$("$cc" -dumpfullversion)
  printf '%s' "${v%_}" | tr -c 'A-Za-z0-9.+_-' '_'
}
readonly toolchain=$(toolchain_version)
# Our own patches (scripts/patches/) change the libraries as much as this script does.
readonly patch_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/patches
readonly script_hash=$(cat "${BASH_SOURCE[0]}" "$patch_dir"/*.patch | sha256sum | cut -c1-12)
readonly key_suffix="gcc$toolchain-$script_hash"

# Reads apt's local source index (no network) for the newest version of each source package the
# configured suites serve; fills source_version, upstream_version and orig_tarball. Fails when no
# deb-src index is present yet.
resolve_sources() {
  local index lib pkg ver orig best
  index=$(apt-cache showsrc --only-source "${source_package[@]}" 2>/dev/null |
    awk '/^Package:/ {p = $2} /^Version:/ {v = $2} /\.orig\.tar\.[a-z0-9]+$/ {print p, v, $NF}' | sort -u)
  for lib in "${libs[@]}"; do
    best=""
    while read -r pkg ver orig; do
      [[ $pkg == "${source_package[$lib]}" ]] || continue
      if [[ -z $best ]] || dpkg --compare-versions "$ver" gt "$best"; then
        best=$ver
        orig_tarball[$lib]=$orig
      fi
    done <<< "$index"
    [[ -n $best ]] || return 1
    source_version[$lib]=$best
    upstream_version[$lib]=$(sed -E 's/^[^_]+_(.*)\.orig\.tar\.[a-z0-9]+$/\1/' <<< "${orig_tarball[$lib]}")
    if [[ -n ${patched[$lib]:-} ]]; then
      debian_tarball[$lib]=$(apt-cache showsrc --only-source "${source_package[$lib]}" 2>/dev/null |
        awk -v want="$best" '/^Version:/ {v = $2} v == want && /\.debian\.tar\.[a-z0-9]+$/ {print $NF; exit}')
      [[ -n ${debian_tarball[$lib]} ]] || return 1
      upstream_version[$lib]=${best#*:}
    fi
  done
}

cache_key() {
  local lib key=""
  for lib in "${libs[@]}"; do
    key+="$lib${upstream_version[$lib]}-"
  done
  printf '%s%s' "$key" "$key_suffix"
}

is_complete() { [[ -f $1/.complete ]]; }

mkdir -p "$cache_root"
exec 9> "$cache_root/.lock"
flock 9

# Cache first: the versions come from apt's local index; without one (a machine whose deb-src lists
# were dropped) the newest finished build of this toolchain and script is taken as it is.
if resolve_sources; then
  key=$(cache_key)
  if is_complete "$cache_root/$key"; then
    announce "$cache_root/$key"
    exit 0
  fi
else
  newest=""
  for entry in "$cache_root"/*-"$key_suffix"; do
    if is_complete "$entry" && [[ -z $newest || $entry/.complete -nt $newest/.complete ]]; then
      newest=$entry
    fi
  done
  if [[ -n $newest ]]; then
    log "no deb-src index to check the versions against; using the cached build"
    announce "$newest"
    exit 0
  fi
fi

# --- sources -----------------------------------------------------------------------------------

# Mirrors every configured Debian "deb" entry (deb822 or one-line) that has no "deb-src" twin as a
# deb-src stanza; prints the stanzas, nothing when every suite already has its sources.
wanted_deb_src() {
  python3 - "$our_sources" <<'PY'
import glob, re, sys

ours = sys.argv[1]
debian_uri = re.compile(r'/debian(-security|-ports)?/?$')

def deb822(path):
    text = open(path, encoding='utf-8').read()
    for block in re.split(r'\n[ \t]*\n', text):
        fields, key = {}, None
        for line in block.splitlines():
            if line.startswith('#'):
                continue
            if line[:1] in (' ', '\t') and key:
                fields[key] += '\n' + line
                continue
            m = re.match(r'([A-Za-z0-9-]+):[ \t]*(.*)$', line)
            if m:
                key = m.group(1).lower()
                fields[key] = m.group(2)
        if not fields or fields.get('enabled', 'yes').strip().lower() == 'no':
            continue
        yield (fields.get('types', '').split(), fields.get('uris', '').split(),
               fields.get('suites', '').split(), fields.get('components', '').split(),
               fields.get('signed-by', ''))

def one_line(path):
    for line in open(path, encoding='utf-8'):
        line = line.split('#', 1)[0].strip()
        m = re.match(r'(deb|deb-src)\s+(?:\[([^\]]*)\]\s+)?(\S+)\s+(\S+)\s*(.*)$', line)
        if not m:
            continue
        options = dict(o.split('=', 1) for o in (m.group(2) or '').split() if '=' in o)
        yield [m.group(1)], [m.group(3)], [m.group(4)], m.group(5).split(), options.get('signed-by', '')

entries = []
for path in ['/etc/apt/sources.list'] + sorted(glob.glob('/etc/apt/sources.list.d/*.list')):
    try:
        entries += list(one_line(path))
    except FileNotFoundError:
        pass
for path in sorted(glob.glob('/etc/apt/sources.list.d/*.sources')):
    if path != ours:
        entries += list(deb822(path))

have_src = {(u.rstrip('/'), s) for t, us, ss, _, _ in entries if 'deb-src' in t for u in us for s in ss}
stanzas = []
for types, uris, suites, comps, signed in entries:
    if 'deb' not in types or not comps:
        continue
    uris = [u for u in uris if debian_uri.search(u)]
    suites = [s for s in suites if any((u.rstrip('/'), s) not in have_src for u in uris)]
    if not uris or not suites:
        continue
    stanza = ['Types: deb-src', 'URIs: ' + ' '.join(uris), 'Suites: ' + ' '.join(suites),
              'Components: ' + ' '.join(comps)]
    if signed.strip():
        stanza.append('Signed-By: ' + signed)
    stanzas.append('\n'.join(stanza))
if stanzas:
    print('# Written by slideshow-saver scripts/build-win-deps.sh: sources of the cross-built libraries.')
    print('\n\n'.join(stanzas))
PY
}

ensure_deb_src() {
  local wanted current=""
  wanted=$(wanted_deb_src)
  [[ -f $our_sources ]] && current=$(< "$our_sources")
  if [[ $wanted != "$current" ]]; then
    [[ $(id -u) -eq 0 ]] || die "need root to add deb-src entries ($our_sources)"
    if [[ -n $wanted ]]; then
      log "adding deb-src entries in $our_sources"
      printf '%s\n' "$wanted" > "$our_sources"
    else
      rm -f "$our_sources"
    fi
    return 1
  fi
}

apt_update() {
  [[ $(id -u) -eq 0 ]] || die "need root for apt-get update"
  log "apt-get update"
  apt-get update -q > "$cache_root/apt-update.log" 2>&1 ||
    { tail -n 20 "$cache_root/apt-update.log" >&2; die "apt-get update failed"; }
}

if ! ensure_deb_src || ! resolve_sources; then
  apt_update
  resolve_sources || die "apt has no sources for ${source_package[*]} (check the deb-src entries)"
fi
key=$(cache_key)
if is_complete "$cache_root/$key"; then
  announce "$cache_root/$key"
  exit 0
fi

readonly downloads=$cache_root/downloads
mkdir -p "$downloads"

# Only the upstream tarballs are used. apt checks each file it fetches against the signed index, so
# a tarball that arrived is good even when the archive fails to serve the Debian packaging files.
fetch_sources() {
  local lib missing=() tmp
  for lib in "${libs[@]}"; do
    [[ -s $downloads/${orig_tarball[$lib]} ]] || missing+=("${source_package[$lib]}=${source_version[$lib]}")
    if [[ -n ${patched[$lib]:-} && ! -s $downloads/${debian_tarball[$lib]} ]]; then
      missing+=("${source_package[$lib]}=${source_version[$lib]}")
    fi
  done
  ((${#missing[@]})) || return 0
  mapfile -t missing < <(printf '%s\n' "${missing[@]}" | sort -u)
  log "downloading sources: ${missing[*]}"
  # apt downloads as the unprivileged _apt user, who cannot enter a root home: fetch into /tmp.
  tmp=$(mktemp -d)
  if [[ $(id -u) -eq 0 ]] && id _apt > /dev/null 2>&1; then
    chown _apt "$tmp"
  fi
  (cd "$tmp" && apt-get source --download-only -q "${missing[@]}") > "$cache_root/download.log" 2>&1 || true
  for lib in "${libs[@]}"; do
    if [[ -s $tmp/${orig_tarball[$lib]} ]]; then
      mv -f "$tmp/${orig_tarball[$lib]}" "$downloads/"
    fi
    if [[ -n ${patched[$lib]:-} && -s $tmp/${debian_tarball[$lib]} ]]; then
      mv -f "$tmp/${debian_tarball[$lib]}" "$downloads/"
    fi
  done
  rm -rf "$tmp"
  for lib in "${libs[@]}"; do
    [[ -s $downloads/${orig_tarball[$lib]} ]] || return 1
    [[ -z ${patched[$lib]:-} || -s $downloads/${debian_tarball[$lib]} ]] || return 1
  done
}
if ! fetch_sources; then
  # A stale index names files the archive has replaced: refresh once and try again.
  apt_update
  resolve_sources || die "apt has no sources for ${source_package[*]}"
  key=$(cache_key)
  if is_complete "$cache_root/$key"; then
    announce "$cache_root/$key"
    exit 0
  fi
  fetch_sources || { tail -n 20 "$cache_root/download.log" >&2; die "downloading the sources failed"; }
fi

# --- build -------------------------------------------------------------------------------------

readonly prefix=$cache_root/$key
readonly work=$cache_root/work-$key
rm -rf "$prefix" "$work"
mkdir -p "$prefix/include" "$prefix/lib" "$work/logs"

# Every function and datum in a section of its own, so that the programs' --gc-sections keeps only
# what they call.
readonly opt_flags="-O2 -DNDEBUG -ffunction-sections -fdata-sections"
cat > "$work/toolchain.cmake" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $cc)
set(CMAKE_CXX_COMPILER $host-g++-posix)
set(CMAKE_RC_COMPILER $host-windres)
set(CMAKE_FIND_ROOT_PATH $prefix $sysroot)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF

unpack() {
  local lib=$1 dir=$work/src/$1
  mkdir -p "$dir"
  if ! tar -xf "$downloads/${orig_tarball[$lib]}" -C "$dir" --strip-components=1; then
    rm -f "$downloads/${orig_tarball[$lib]}"
    echo "${orig_tarball[$lib]} is damaged; removed it so that the next run downloads it again" >&2
    return 1
  fi
  printf '%s' "$dir"
}

cmake_build() {
  local src=$1 build=$2
  shift 2
  cmake -S "$src" -B "$build" -G "Unix Makefiles" \
    -DCMAKE_TOOLCHAIN_FILE="$work/toolchain.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_C_FLAGS_RELEASE="$opt_flags" \
    -DBUILD_SHARED_LIBS=OFF "$@"
  cmake --build "$build" -j"$jobs"
  cmake --install "$build"
}

build_jpeg() {
  local src
  src=$(unpack jpeg)
  # libjpeg-turbo raises -O2 to -O3 for release builds; keep the optimisation level ours. TurboJPEG
  # (libturbojpeg.a) is scrpack's lossless JPEG turn; the saver links only libjpeg.a.
  sed -i 's/string(REGEX REPLACE "-O2" "-O3"/string(REGEX REPLACE "-O2" "-O2"/' "$src/CMakeLists.txt"
  # The C Huffman encoders count bits with the processor's instruction instead of a 64 KiB table
  # each (the library's own switch, on by default for Arm); the SIMD encoder and all decoding are
  # unchanged.
  cmake_build "$src" "$work/build/jpeg" -DCMAKE_C_FLAGS_RELEASE="$opt_flags -DUSE_CLZ_INTRINSIC" \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON \
    -DWITH_TURBOJPEG=ON -DWITH_SIMD=ON -DREQUIRE_SIMD=ON -DCMAKE_ASM_NASM_COMPILER=nasm
}

build_png() {
  local src
  src=$(unpack png)
  cmake_build "$src" "$work/build/png" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF \
    -DPNG_EXECUTABLES=OFF -DZLIB_LIBRARY="$sysroot/lib/libz.a" -DZLIB_INCLUDE_DIR="$sysroot/include"
}

build_gif() {
  local src obj=() f
  src=$(unpack gif)
  # giflib ships only a Unix makefile; the library is a handful of C files.
  mkdir -p "$work/build/gif"
  for f in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
    (set -x; "$cc" $opt_flags -Wall -c "$src/$f.c" -o "$work/build/gif/$f.o")
    obj+=("$work/build/gif/$f.o")
  done
  "$host-ar" rcs "$prefix/lib/libgif.a" "${obj[@]}"
  install -m 644 "$src/gif_lib.h" "$prefix/include/"
}

build_tiff() {
  local src
  src=$(unpack tiff)
  # No program of ours writes a JPEG-compressed TIFF: the JPEG codec decodes only, so reading TIFFs
  # does not link libjpeg's compressor.
  (set -x; patch -d "$src" -p1 --forward < "$patch_dir/tiff-jpeg-decode-only.patch")
  # Fax (CCITT), JPEG and zlib codecs only: nothing else the pictures need, nothing more to link.
  cmake_build "$src" "$work/build/tiff" -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF \
    -Dtiff-docs=OFF -Dsphinx=OFF -Dtiff-opengl=OFF -Dcxx=OFF -Dccitt=ON -Djpeg=ON -Dzlib=ON -Dpixarlog=ON -Dold-jpeg=ON \
    -Djpeg12=OFF -Dlzma=OFF -Dzstd=OFF -Dwebp=OFF -Djbig=OFF -Dlerc=OFF -Dlibdeflate=OFF \
    -DJPEG_LIBRARY="$prefix/lib/libjpeg.a" -DJPEG_INCLUDE_DIR="$prefix/include" \
    -DZLIB_LIBRARY="$sysroot/lib/libz.a" -DZLIB_INCLUDE_DIR="$sysroot/include"
}

build_httplib() {
  local src patch
  src=$(unpack httplib)
  # Debian's patches, in the order of its series file.
  tar -xf "$downloads/${debian_tarball[httplib]}" -C "$src"
  while read -r patch; do
    [[ -z $patch || $patch == \#* ]] && continue
    (set -x; patch -d "$src" -p1 --forward < "$src/debian/patches/$patch")
  done < "$src/debian/patches/series"
  install -m 644 "$src/httplib.h" "$prefix/include/"
}

declare -A lib_title=([jpeg]=libjpeg-turbo [png]=libpng [gif]=giflib [tiff]=libtiff [httplib]=cpp-httplib)
started=$SECONDS
n=0
for lib in "${libs[@]}"; do
  n=$((n + 1))
  t0=$SECONDS
  log "[$n/${#libs[@]}] ${lib_title[$lib]} ${upstream_version[$lib]} ..."
  # A subshell that is not a condition, so that errexit stops the build at its first failing step.
  set +e
  ( set -e; "build_$lib" ) > "$work/logs/$lib.log" 2>&1
  rc=$?
  set -e
  if ((rc != 0)); then
    printf 'build-win-deps: %s %s FAILED; last lines of %s:\n' \
      "${lib_title[$lib]}" "${upstream_version[$lib]}" "$work/logs/$lib.log" >&2
    tail -n 40 "$work/logs/$lib.log" >&2
    exit 1
  fi
  log "[$n/${#libs[@]}] ${lib_title[$lib]} done in $((SECONDS - t0)) s"
done

# Static libraries only: drop the tools, manuals and any import library that slipped in.
rm -rf "$prefix/bin" "$prefix/share"
find "$prefix/lib" -name '*.dll.a' -delete
for lib in lib/libjpeg.a lib/libturbojpeg.a lib/libpng16.a lib/libtiff.a lib/libgif.a include/httplib.h; do
  [[ -f $prefix/$lib ]] || die "$lib missing from $prefix after the build"
done
{
  for lib in "${libs[@]}"; do
    printf '%s %s from %s of Debian source %s %s\n' "${lib_title[$lib]}" "${upstream_version[$lib]}" \
      "${orig_tarball[$lib]}" "${source_package[$lib]}" "${source_version[$lib]}"
  done
  printf 'toolchain %s, build script %s\n' "$toolchain" "$script_hash"
} > "$prefix/BUILD-INFO"
touch "$prefix/.complete"
rm -rf "$work"
log "all libraries built in $((SECONDS - started)) s"
announce "$prefix"
