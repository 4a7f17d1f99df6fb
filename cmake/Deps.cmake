# Picture and compression libraries as deps::zlib, deps::jpeg, deps::png, deps::tiff, deps::gif on
# both builds, so core code links the same names natively and for Windows.
if(WIN32)
  # Static libraries cross-built by scripts/build-win-deps.sh into SAVER_WIN_DEPS_PREFIX.
  include(WinDeps OPTIONAL RESULT_VARIABLE _win_deps_found)
  return()
endif()

find_package(ZLIB REQUIRED)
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
