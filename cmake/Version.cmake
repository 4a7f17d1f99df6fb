# The project's one version number comes from project(VERSION) in the top CMakeLists.txt. It reaches
# code and the Windows resource scripts through one generated header, project_version.h, which the
# interface target project_version puts on the include path. The header holds macros only, because
# windres reads it too.
configure_file(${CMAKE_SOURCE_DIR}/common/version/project_version.h.in
  ${CMAKE_BINARY_DIR}/generated/project_version.h @ONLY)
add_library(project_version INTERFACE)
target_include_directories(project_version INTERFACE ${CMAKE_BINARY_DIR}/generated)
