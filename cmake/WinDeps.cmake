# deps::zlib, deps::jpeg, deps::turbojpeg, deps::png, deps::tiff and deps::gif for the Windows build: the static
# libraries that scripts/build-win-deps.sh cross-builds into one prefix, and zlib from the mingw-w64
# sysroot (libz-mingw-w64-dev). Only this file knows where they live.
set(SAVER_WIN_DEPS_PREFIX "" CACHE PATH
  "Prefix (include/, lib/) of the cross-built picture libraries; scripts/build-win-deps.sh --prefix-file prints it")

if(NOT SAVER_WIN_DEPS_PREFIX OR NOT IS_DIRECTORY "${SAVER_WIN_DEPS_PREFIX}/lib")
  message(FATAL_ERROR
    "SAVER_WIN_DEPS_PREFIX is '${SAVER_WIN_DEPS_PREFIX}', not a folder of cross-built libraries.\n"
    "Build them with:  bash scripts/build-win-deps.sh --prefix-file build/win-deps-prefix\n"
    "then configure with -DSAVER_WIN_DEPS_PREFIX=\"$(cat build/win-deps-prefix)\" (make win64 does both).")
endif()

# The sysroot's zlib sits on the cross compiler's own search paths, so it needs no include folder.
find_library(SAVER_WIN_ZLIB NAMES libz.a)
if(NOT SAVER_WIN_ZLIB)
  message(FATAL_ERROR "Static zlib for mingw-w64 not found (libz.a); install libz-mingw-w64-dev")
endif()
add_library(deps::zlib STATIC IMPORTED GLOBAL)
set_target_properties(deps::zlib PROPERTIES IMPORTED_LOCATION "${SAVER_WIN_ZLIB}")

# name | archive in the prefix | header that shows it is there | libraries it needs...
set(_saver_win_deps
  "jpeg|libjpeg.a|jpeglib.h|"
  "turbojpeg|libturbojpeg.a|turbojpeg.h|"
  "png|libpng16.a|png.h|deps::zlib"
  "tiff|libtiff.a|tiffio.h|deps::jpeg|deps::zlib"
  "gif|libgif.a|gif_lib.h|")
foreach(row IN LISTS _saver_win_deps)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 name)
  list(GET fields 1 archive)
  list(GET fields 2 header)
  list(SUBLIST fields 3 -1 needs)
  set(lib "${SAVER_WIN_DEPS_PREFIX}/lib/${archive}")
  set(inc "${SAVER_WIN_DEPS_PREFIX}/include")
  if(NOT EXISTS "${lib}" OR NOT EXISTS "${inc}/${header}")
    message(FATAL_ERROR "${lib} or ${inc}/${header} is missing: SAVER_WIN_DEPS_PREFIX "
      "'${SAVER_WIN_DEPS_PREFIX}' is incomplete; rerun scripts/build-win-deps.sh")
  endif()
  add_library(deps::${name} STATIC IMPORTED GLOBAL)
  set_target_properties(deps::${name} PROPERTIES
    IMPORTED_LOCATION "${lib}"
    INTERFACE_INCLUDE_DIRECTORIES "${inc}"
    INTERFACE_LINK_LIBRARIES "${needs}")
endforeach()
unset(_saver_win_deps)
