# Writes a C++ source holding the given files as byte arrays, with a table of their names, so the
# page ships inside the program and nothing is read from disk or the network at run time.
# cmake -DROOT=<folder> -DOUTPUT=<file.cpp> -DFILES=<a;b;c relative to ROOT> -P embed_files.cmake
# Runs on the build machine for native and cross builds alike (no host compiler needed).
cmake_minimum_required(VERSION 3.25)

if(NOT ROOT OR NOT OUTPUT OR NOT FILES)
  message(FATAL_ERROR "embed_files.cmake needs ROOT, OUTPUT and FILES")
endif()
string(REPLACE "|" ";" FILES "${FILES}")
list(SORT FILES)

string(REPEAT "0x[0-9a-f][0-9a-f]," 24 line_pattern)
set(arrays "")
set(rows "")
set(index 0)
foreach(name IN LISTS FILES)
  file(READ "${ROOT}/${name}" hex HEX)
  string(LENGTH "${hex}" hex_length)
  math(EXPR size "${hex_length} / 2")
  # 24 bytes a line keeps the generated source readable in a diff or a debugger.
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(REGEX REPLACE "(${line_pattern})" "\\1\n    " bytes "${bytes}")
  if(size EQUAL 0)
    set(bytes "0x00,")  # an array may not be empty; the size below stays 0
  endif()
  string(APPEND arrays "// ${name}\nalignas(16) const unsigned char kFile${index}[] = {\n    ${bytes}\n};\n")
  string(APPEND rows "    {\"/${name}\", kFile${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()

string(CONCAT text
  "// Generated from tools/studio/page/web by embed_files.cmake: do not edit.\n"
  "#include \"tools/studio/page/embedded_file.h\"\n\n"
  "namespace studio::page::detail {\n\nnamespace {\n\n${arrays}\n}  // namespace\n\n"
  "const EmbeddedFile kEmbeddedFiles[] = {\n${rows}};\n"
  "const std::size_t kEmbeddedFileCount = ${index};\n\n"
  "}  // namespace studio::page::detail\n")

# Rewrite only on a change so that an unchanged page does not recompile.
if(EXISTS "${OUTPUT}")
  file(READ "${OUTPUT}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${OUTPUT}" "${text}")
