# How the programs that ship are built: small, reproducible, and still debuggable.
#
# SAVER_SMALL_BINARIES (on for the Windows build) puts every function and datum in a section of its
# own so the linker drops what nothing calls, and builds the code whose speed nobody sees (windows,
# dialogs, settings, package bookkeeping, the builder's command line) for size. The pixel paths
# (transitions, composition, decoding, stretching) keep -O2: the benchmarks measure them.
# Any tree may turn it on, so the native benchmarks can be built the way the Windows programs are.
if(WIN32)
  set(_saver_small_default ON)
else()
  set(_saver_small_default OFF)
endif()
option(SAVER_SMALL_BINARIES "Drop unused code and build non-pixel code for size" ${_saver_small_default})

if(SAVER_SMALL_BINARIES)
  add_compile_options(-ffunction-sections -fdata-sections)
  add_link_options(-Wl,--gc-sections)
endif()
if(WIN32)
  # The link time in the PE header would make every build of the same sources differ.
  add_link_options(-Wl,--no-insert-timestamp)
endif()

# Targets built for size; every other target keeps the build type's -O2.
set(SAVER_SIZE_TARGETS
  saver setup scrpack scrpack_common scrpack_manifest scrpack_render scrpack_build scrpack_setup scrpack_inspect
  win_common
  core_common core_codepage core_effects core_package core_playlist core_savermode core_settings core_setup
  core_show core_version core_weblink)

# Called once every folder has been added.
function(saver_apply_size_flags)
  if(NOT SAVER_SMALL_BINARIES)
    return()
  endif()
  foreach(target IN LISTS SAVER_SIZE_TARGETS)
    if(TARGET ${target})
      target_compile_options(${target} PRIVATE -Os)
    endif()
  endforeach()
endfunction()

# A shipped Windows program leaves the link stripped, in place, so every test, the demo and the
# builder (which copies the engine and the installer into what it makes) use exactly the file that
# ships. Its debug information moves to <name>.debug beside it, tied to it by a debug link (name
# and checksum), where gdb finds it when reading a crash.
find_program(SAVER_OBJCOPY NAMES ${CMAKE_CXX_COMPILER_TARGET}-objcopy x86_64-w64-mingw32-objcopy objcopy
  NO_CMAKE_FIND_ROOT_PATH)
function(saver_ship_stripped target)
  if(NOT WIN32)
    return()
  endif()
  set(debug_file ${target}.debug)
  # objcopy writes the current time into the PE header unless SOURCE_DATE_EPOCH says otherwise;
  # 0 is what the linker's --no-insert-timestamp leaves there.
  set(objcopy ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=0 ${SAVER_OBJCOPY})
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${objcopy} --only-keep-debug $<TARGET_FILE_NAME:${target}> ${debug_file}
    COMMAND ${objcopy} --strip-all $<TARGET_FILE_NAME:${target}>
    COMMAND ${objcopy} --add-gnu-debuglink=${debug_file} $<TARGET_FILE_NAME:${target}>
    WORKING_DIRECTORY $<TARGET_FILE_DIR:${target}>
    COMMENT "Stripping ${target}; debug information in ${debug_file}"
    VERBATIM)
endfunction()
