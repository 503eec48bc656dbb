# SPDX-License-Identifier: MIT
# Read by cpack before it packs: the time stamp of every file and archive
# in the package is the build's SOURCE_DATE_EPOCH (the last commit's time,
# see SourceDate.cmake), the one the programs were built with, unless cpack
# itself is given another.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_VELTRIX_SOURCE_DATE_EPOCH})
endif()
