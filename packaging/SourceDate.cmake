# SPDX-License-Identifier: MIT
# The one time every stamp of the build takes (SOURCE_DATE_EPOCH): the
# resource compiler's file times, the package's archives. As the
# environment gives it; else the time of the checkout's last commit; else,
# outside git (a release tarball), the start of NEWS's newest release day.
# A checkout that git cannot read (git missing, or a tree owned by another
# user) falls back to NEWS too, with a warning: the stamps then no longer
# follow the commit.
#
# In a configure run: include() it, then call veltrix_source_date(). As a
# script, for the tests:
#   cmake -DSOURCE=DIR -DNEWS=FILE -P SourceDate.cmake
# prints "SOURCE_DATE_EPOCH=<seconds> (<where from>)".

include(${CMAKE_CURRENT_LIST_DIR}/News.cmake)

# Seconds from 1970 to the start of NEWS's newest release day.
function(veltrix_news_epoch news out)
  file(STRINGS "${news}" heads REGEX "^VELTRIX [^ ]+ \\([0-9]+-[0-9]+-[0-9]+\\)$" LIMIT_COUNT 1 ENCODING UTF-8)
  if(NOT heads MATCHES "\\(([0-9]+)-([0-9]+)-([0-9]+)\\)$")
    message(FATAL_ERROR "${news}: no release line \"VELTRIX <version> (<yyyy-mm-dd>)\"")
  endif()
  math(EXPR m "${CMAKE_MATCH_2}")
  math(EXPR d "${CMAKE_MATCH_3}")
  veltrix_epoch(${CMAKE_MATCH_1} ${m} ${d} epoch)
  set(${out} ${epoch} PARENT_SCOPE)
endfunction()

# Sets out to the epoch and out_FROM to where it came from.
function(veltrix_source_date source news out)
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    if(NOT "$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
      message(FATAL_ERROR "SOURCE_DATE_EPOCH is \"$ENV{SOURCE_DATE_EPOCH}\", not a count of seconds")
    endif()
    set(${out} $ENV{SOURCE_DATE_EPOCH} PARENT_SCOPE)
    set(${out}_FROM "the environment" PARENT_SCOPE)
    return()
  endif()
  veltrix_news_epoch("${news}" release)
  # Only the checkout of this very tree counts: a tarball unpacked inside
  # some other repository is outside git.
  if(NOT EXISTS "${source}/.git")
    set(${out} ${release} PARENT_SCOPE)
    set(${out}_FROM "NEWS's release, outside git" PARENT_SCOPE)
    return()
  endif()
  find_program(VELTRIX_GIT git)
  set(reason "git is not installed")
  if(VELTRIX_GIT)
    execute_process(COMMAND ${VELTRIX_GIT} -C "${source}" log -1 --format=%ct
                    OUTPUT_VARIABLE epoch ERROR_VARIABLE error RESULT_VARIABLE failed
                    OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_STRIP_TRAILING_WHITESPACE)
    if(NOT failed AND epoch MATCHES "^[0-9]+$")
      # A new commit or checkout configures again, so the time follows it.
      if(NOT CMAKE_SCRIPT_MODE_FILE)
        execute_process(COMMAND ${VELTRIX_GIT} -C "${source}" rev-parse --path-format=absolute
                                --git-path HEAD --git-path logs/HEAD
                        OUTPUT_VARIABLE heads OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
        string(REPLACE "\n" ";" heads "${heads}")
        foreach(head IN LISTS heads)
          if(EXISTS "${head}")
            set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${head}")
          endif()
        endforeach()
      endif()
      set(${out} ${epoch} PARENT_SCOPE)
      set(${out}_FROM "the last commit" PARENT_SCOPE)
      return()
    endif()
    string(REGEX REPLACE "\n.*" "" reason "${error}")
    if(reason STREQUAL "")
      set(reason "git log found no commit")
    endif()
  endif()
  message(WARNING "git cannot read the checkout ${source} (${reason}): every time stamp of the "
                  "build is NEWS's release day instead of the last commit's time. Set "
                  "SOURCE_DATE_EPOCH, or let git read the tree (git config --global --add "
                  "safe.directory ${source}).")
  set(${out} ${release} PARENT_SCOPE)
  set(${out}_FROM "NEWS's release: git cannot read the checkout" PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  veltrix_source_date("${SOURCE}" "${NEWS}" epoch)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "SOURCE_DATE_EPOCH=${epoch} (${epoch_FROM})")
endif()
