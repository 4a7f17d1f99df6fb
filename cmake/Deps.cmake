# Picture and compression libraries as deps::zlib, deps::jpeg, deps::png, deps::tiff, deps::gif on
# both builds, so core code links the same names natively and for Windows.
if(WIN32)
  # Static libraries cross-built by scripts/build-win-deps.sh into SAVER_WIN_DEPS_PREFIX.
  include(WinDeps OPTIONAL RESULT_VARIABLE _win_deps_found)
  return()
endif()

find_package(ZLIB REQUIRED)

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
