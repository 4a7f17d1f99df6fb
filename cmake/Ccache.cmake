# Compiler cache: several checkouts of the project (and repeated CI runs on one machine) compile the
# same sources. Paths are rewritten relative to the build directory and the working directory is
# left out of the hash, so a clone in another folder reuses the objects. SAVER_CCACHE=OFF turns it off.
option(SAVER_CCACHE "Compile through ccache when it is installed" ON)
find_program(CCACHE_PROGRAM ccache)
if(SAVER_CCACHE AND CCACHE_PROGRAM)
  get_filename_component(_saver_ccache_base "${CMAKE_SOURCE_DIR}/.." ABSOLUTE)
  set(_saver_launcher env CCACHE_BASEDIR=${_saver_ccache_base} CCACHE_NOHASHDIR=1 ${CCACHE_PROGRAM})
  set(CMAKE_C_COMPILER_LAUNCHER ${_saver_launcher})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${_saver_launcher})
endif()
