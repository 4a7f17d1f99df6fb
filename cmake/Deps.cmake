# Picture and compression libraries as deps::zlib, deps::jpeg, deps::turbojpeg, deps::png, deps::tiff, deps::gif on
# both builds, so core code links the same names natively and for Windows.
if(WIN32)
  # Static libraries cross-built by scripts/build-win-deps.sh into SAVER_WIN_DEPS_PREFIX.
  include(WinDeps OPTIONAL RESULT_VARIABLE _win_deps_found)
  return()
endif()

find_package(ZLIB REQUIRED)

# TurboJPEG (the lossless JPEG turn), linked by scrpack only; Debian's library carries its own copy
# of libjpeg behind the tj* names, so it sits beside any libjpeg build, the fuzz tree's included.
find_package(PkgConfig REQUIRED)
pkg_check_modules(saver_turbojpeg REQUIRED IMPORTED_TARGET libturbojpeg)
add_library(deps::turbojpeg INTERFACE IMPORTED)
target_link_libraries(deps::turbojpeg INTERFACE PkgConfig::saver_turbojpeg)

# The fuzz tree links the sanitizer builds of the picture libraries (scripts/build-fuzz-deps.sh).
set(SAVER_FUZZ_DEPS_PREFIX "" CACHE PATH "Sanitizer builds of the picture libraries for the fuzz tree")
if(SAVER_FUZZ_DEPS_PREFIX)
  foreach(pair "jpeg;libjpeg.a" "png;libpng16.a" "tiff;libtiff.a" "gif;libgif.a")
    list(GET pair 0 short)
    list(GET pair 1 file)
    if(NOT EXISTS ${SAVER_FUZZ_DEPS_PREFIX}/lib/${file})
      message(FATAL_ERROR "${SAVER_FUZZ_DEPS_PREFIX}/lib/${file} missing; run scripts/build-fuzz-deps.sh")
    endif()
    add_library(deps::${short} STATIC IMPORTED)
    set_target_properties(deps::${short} PROPERTIES IMPORTED_LOCATION ${SAVER_FUZZ_DEPS_PREFIX}/lib/${file})
    target_include_directories(deps::${short} SYSTEM INTERFACE ${SAVER_FUZZ_DEPS_PREFIX}/include)
  endforeach()
  target_link_libraries(deps::png INTERFACE ZLIB::ZLIB m)
  target_link_libraries(deps::tiff INTERFACE deps::jpeg ZLIB::ZLIB m)
  add_library(deps::zlib INTERFACE IMPORTED)
  target_link_libraries(deps::zlib INTERFACE ZLIB::ZLIB)
  return()
endif()

find_package(JPEG REQUIRED)
find_package(PNG REQUIRED)
find_package(TIFF REQUIRED)
find_package(GIF REQUIRED)

foreach(pair "zlib;ZLIB::ZLIB" "jpeg;JPEG::JPEG" "png;PNG::PNG" "tiff;TIFF::TIFF" "gif;GIF::GIF")
  list(GET pair 0 short)
  list(GET pair 1 real)
  add_library(deps::${short} INTERFACE IMPORTED)
  target_link_libraries(deps::${short} INTERFACE ${real})
endforeach()
