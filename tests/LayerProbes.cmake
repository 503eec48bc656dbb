# SPDX-License-Identifier: MIT
# One small source per (layer, header of a layer it must not see), built
# against that layer's library only on demand: tests/layer_build.sh expects
# each to fail for want of the header, and each layer's own probe to build.
set(probe_header_shared shared/cells.h)
set(probe_header_stages stages/Library.h)
set(probe_header_solver solver/Solver.h)
set(probe_header_play play/Game.h)
set(probe_header_design design/Units.h)
set(probe_header_windows windows/Units.h)

# layer -> what its library must not show it
set(probe_hidden_shared stages design solver play windows)
set(probe_hidden_stages design solver play windows)
set(probe_hidden_design stages solver play windows)
set(probe_hidden_solver design play windows)
set(probe_hidden_play design windows)
set(probe_hidden_windows solver)

set(VELTRIX_LAYER_PROBES "")
set(probe_dir ${CMAKE_CURRENT_BINARY_DIR}/layer_probes)
foreach(layer shared stages design solver play windows)
  if(NOT TARGET veltrix_${layer})
    continue()
  endif()
  foreach(hidden ${layer} ${probe_hidden_${layer}})
    if(NOT TARGET veltrix_${hidden})
      continue()
    endif()
    set(name layer_probe_${layer}_sees_${hidden})
    file(WRITE ${probe_dir}/${name}.cpp "#include \"${probe_header_${hidden}}\"\n")
    add_library(${name} OBJECT EXCLUDE_FROM_ALL ${probe_dir}/${name}.cpp)
    target_link_libraries(${name} PRIVATE veltrix_${layer})
    if(hidden STREQUAL layer)
      list(APPEND VELTRIX_LAYER_PROBES "${name}:ok")
    else()
      list(APPEND VELTRIX_LAYER_PROBES "${name}:${probe_header_${hidden}}")
    endif()
  endforeach()
endforeach()

add_test(NAME layer_build
  COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/layer_build.sh ${CMAKE_BINARY_DIR} ${VELTRIX_LAYER_PROBES})
set_tests_properties(layer_build PROPERTIES TIMEOUT 120)
