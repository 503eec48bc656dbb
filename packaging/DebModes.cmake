# SPDX-License-Identifier: MIT
# Run by cpack after it packs (CPACK_POST_BUILD_SCRIPTS). CPack gives the
# three members of the .deb (an ar archive) the modes of the files it made
# them from, which follow the umask: 664 under umask 002. Each is set to
# 644, as dpkg-deb writes them, so that the package is the same bytes
# whatever the umask. An ar member's header is 60 bytes of text, its mode
# 8 of them from byte 40, its size 10 from byte 48; members start on even
# offsets.
set(want "100644  ")
foreach(deb IN LISTS CPACK_PACKAGE_FILES)
  if(NOT deb MATCHES "\\.deb$")
    continue()
  endif()
  file(READ "${deb}" magic LIMIT 8 HEX)
  if(NOT magic STREQUAL "213c617263683e0a")  # "!<arch>\n"
    message(FATAL_ERROR "${deb} is no ar archive")
  endif()
  file(SIZE "${deb}" size)
  set(offset 8)
  while(offset LESS size)
    file(READ "${deb}" header OFFSET ${offset} LIMIT 60)
    string(SUBSTRING "${header}" 40 8 mode)
    string(SUBSTRING "${header}" 48 10 length)
    string(STRIP "${length}" length)
    if(NOT length MATCHES "^[0-9]+$")
      message(FATAL_ERROR "${deb}: a member header at byte ${offset} without a size")
    endif()
    if(NOT mode STREQUAL want)
      math(EXPR at "${offset} + 40")
      execute_process(COMMAND printf "${want}"
                      COMMAND dd "of=${deb}" bs=1 seek=${at} conv=notrunc status=none
                      RESULT_VARIABLE failed)
      if(failed)
        message(FATAL_ERROR "${deb}: could not set the mode of the member at byte ${offset}")
      endif()
    endif()
    math(EXPR offset "${offset} + 60 + ${length} + ${length} % 2")
  endwhile()
endforeach()
