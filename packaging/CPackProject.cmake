# SPDX-License-Identifier: MIT
# Read by cpack before it packs: the time stamp of every file and archive
# in the package is SOURCE_DATE_EPOCH, by default the time of the last
# commit (the release date in NEWS outside a git checkout), so that two
# builds of one commit give the same bytes.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch "")
  find_program(VELTRIX_GIT git)
  if(VELTRIX_GIT)
    execute_process(COMMAND ${VELTRIX_GIT} -C "${CPACK_VELTRIX_SOURCE_DIR}" log -1 --format=%ct
                    OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE failed)
    if(failed)
      set(epoch "")
    endif()
  endif()
  if(NOT epoch MATCHES "^[0-9]+$")
    set(epoch ${CPACK_VELTRIX_RELEASE_EPOCH})
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${epoch})
endif()
