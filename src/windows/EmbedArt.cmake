# SPDX-License-Identifier: MIT
# Writes OUT, a C++ source holding the XPM pictures NAMES (paths under
# ASSETS without ".xpm") as the C arrays they are, and a table of them in
# the order given (veltrix::art::kXpm, declared in windows/Art.h).
#
#   cmake -DASSETS=dir -DOUT=file.cpp -DNAMES="pieces/01;icon" -P EmbedArt.cmake
set(text "// Made by src/windows/EmbedArt.cmake from the XPM files of assets/.\n")
string(APPEND text "#include \"windows/Art.h\"\n\nnamespace {\n")
set(table "")
foreach(name ${NAMES})
  file(READ ${ASSETS}/${name}.xpm xpm)
  string(REGEX MATCH "char *\\* *([A-Za-z_][A-Za-z0-9_]*) *\\[" found "${xpm}")
  if(NOT found)
    message(FATAL_ERROR "${ASSETS}/${name}.xpm: no XPM array")
  endif()
  string(APPEND table "    ${CMAKE_MATCH_1},\n")
  string(APPEND text "${xpm}\n")
endforeach()
string(APPEND text "}  // namespace\n\nnamespace veltrix::art {\n")
string(APPEND text "const char* const* const kXpm[] = {\n${table}};\n}  // namespace veltrix::art\n")
file(WRITE ${OUT}.new "${text}")
file(COPY_FILE ${OUT}.new ${OUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}.new)
