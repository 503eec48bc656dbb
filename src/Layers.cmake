# SPDX-License-Identifier: MIT
# Each layer's headers seen only by its own library and by those that link
# it; read by the desktop's build and by the browser edition's.
# veltrix_layer(TARGET FOLDER SCOPE): TARGET's headers, FOLDER/, seen by
# TARGET and, with SCOPE PUBLIC or INTERFACE, by whatever links it.
function(veltrix_layer target folder scope)
  set(root ${CMAKE_BINARY_DIR}/layers/${folder})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${VELTRIX_SRC}/${folder} ${root}/${folder} SYMBOLIC)
  target_include_directories(${target} ${scope} ${root})
endfunction()

# A file's bytes compiled in as `extern const unsigned char NAME[]` and
# its size `NAMESize`, written to OUT (scripts/embed-bytes.cmake).
function(veltrix_embed_bytes name in out)
  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/../scripts/embed-bytes.cmake)
  add_custom_command(OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DIN=${in} -DOUT=${out} -DNAME=${name} -P ${script}
    DEPENDS ${in} ${script} VERBATIM)
endfunction()
