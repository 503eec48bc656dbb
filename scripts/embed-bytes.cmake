# SPDX-License-Identifier: MIT
# Writes OUT, a C++ source that holds the bytes of IN as the array NAME and
# their count as NAME##Size, in namespace veltrix: a file compiled into the
# program, read only by the code that asks for it.
file(READ "${IN}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
# Lines of a readable length; the compiler takes any.
string(REGEX REPLACE "((0x..,){24})" "\\1\n" bytes "${bytes}")
get_filename_component(from "${IN}" NAME)
file(WRITE "${OUT}.new"
  "// Made from ${from} by embed-bytes.cmake.\n"
  "#include <cstddef>\n"
  "namespace veltrix {\n"
  "extern const unsigned char ${NAME}[] = {\n${bytes}};\n"
  "extern const std::size_t ${NAME}Size = ${size};\n"
  "}  // namespace veltrix\n")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
