# SPDX-License-Identifier: MIT
# Copies each data file from SRC to DST unless DST already has it.
foreach(name MENsample.txt BESTsample.txt DATAsample.txt)
  if(NOT EXISTS "${DST}/${name}")
    file(COPY "${SRC}/${name}" DESTINATION "${DST}")
  endif()
endforeach()
