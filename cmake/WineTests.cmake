# End-to-end tests that run the Windows programs under Wine, in a private X server.
#
# One session per ctest run: the fixture test wine_session_setup starts Xvfb on a free display,
# copies a fresh Wine prefix to build/win64/wine/prefix and starts a persistent wineserver;
# wine_session_cleanup stops them again, also after failures. Tests find the session through the
# state file named by SAVER_WINE_SESSION (see tests/wine/README.md).
#
#   saver_wine_test(NAME <name> SCRIPT <file.py> [DEPENDS <targets>...] [TIMEOUT <s>] [ARGS <args>...])
#
# registers tests/wine/<file.py> (relative to the calling folder) to run with python3. DEPENDS names
# the programs the test runs: when one is not built, the test is reported as not run.

find_program(SAVER_PYTHON3 python3 REQUIRED NO_CMAKE_FIND_ROOT_PATH)

set(SAVER_WINE_HARNESS_DIR ${CMAKE_SOURCE_DIR}/tests/wine)
set(SAVER_WINE_STATE ${CMAKE_BINARY_DIR}/wine/session.json)
set(SAVER_WINE_ENVIRONMENT
  "SAVER_WINE_SESSION=${SAVER_WINE_STATE}"
  "SAVER_WINE_BIN=${CMAKE_RUNTIME_OUTPUT_DIRECTORY}"
  "PYTHONPATH=${SAVER_WINE_HARNESS_DIR}"
  "PYTHONDONTWRITEBYTECODE=1"
  "PYTHONUNBUFFERED=1")

add_test(NAME wine_session_setup
  COMMAND ${SAVER_PYTHON3} ${SAVER_WINE_HARNESS_DIR}/wine_session.py setup)
add_test(NAME wine_session_cleanup
  COMMAND ${SAVER_PYTHON3} ${SAVER_WINE_HARNESS_DIR}/wine_session.py cleanup)
set_tests_properties(wine_session_setup PROPERTIES
  FIXTURES_SETUP wine_session
  REQUIRED_FILES $<TARGET_FILE:wininspect>
  TIMEOUT 600)
set_tests_properties(wine_session_cleanup PROPERTIES
  FIXTURES_CLEANUP wine_session
  TIMEOUT 120)
set_tests_properties(wine_session_setup wine_session_cleanup PROPERTIES
  ENVIRONMENT "${SAVER_WINE_ENVIRONMENT}"
  LABELS wine
  RUN_SERIAL ON)

function(saver_wine_test)
  cmake_parse_arguments(ARG "" "NAME;SCRIPT;TIMEOUT" "DEPENDS;ARGS" ${ARGN})
  if(NOT ARG_NAME OR NOT ARG_SCRIPT)
    message(FATAL_ERROR "saver_wine_test needs NAME and SCRIPT")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(script ${ARG_SCRIPT})
  if(NOT IS_ABSOLUTE ${script})
    set(script ${CMAKE_CURRENT_SOURCE_DIR}/${script})
  endif()
  if(NOT EXISTS ${script})
    message(FATAL_ERROR "saver_wine_test(${ARG_NAME}): ${script} does not exist")
  endif()

  set(required $<TARGET_FILE:wininspect>)
  foreach(target IN LISTS ARG_DEPENDS)
    list(APPEND required $<TARGET_FILE:${target}>)
  endforeach()

  add_test(NAME ${ARG_NAME} COMMAND ${SAVER_PYTHON3} ${script} ${ARG_ARGS})
  set_tests_properties(${ARG_NAME} PROPERTIES
    ENVIRONMENT "${SAVER_WINE_ENVIRONMENT}"
    FIXTURES_REQUIRED wine_session
    REQUIRED_FILES "${required}"
    LABELS wine
    RUN_SERIAL ON
    TIMEOUT ${ARG_TIMEOUT})
endfunction()
