# SPDX-License-Identifier: MIT
# The releases, listed once in NEWS, made into the Debian changelog and the
# AppStream releases; the newest must be the project's version.
#
# In a configure run: include() it, then call VeltrixNews(). As a script:
#   cmake -DNEWS=NEWS -DVERSION=1.0 -DMAINTAINER="..." -DOUT=DIR -P News.cmake
# writes DIR/changelog and DIR/releases.xml, or fails naming the version.
#
# NEWS holds, newest first, for each release a line "VELTRIX <version>
# (<yyyy-mm-dd>)", an empty line, and items "  * text", continued on lines
# indented by four.

# Seconds from 1970 to the start of a day (UTC), for SOURCE_DATE_EPOCH.
function(veltrix_epoch year month day out)
  # Days from the civil date, with March as the first month of a year.
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${y} - 1")
    math(EXPR m "${month} + 9")
  else()
    math(EXPR m "${month} - 3")
  endif()
  math(EXPR days "365 * ${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + (153 * ${m} + 2) / 5 + ${day} - 1 - 719468")
  math(EXPR seconds "${days} * 86400")
  set(${out} ${seconds} PARENT_SCOPE)
endfunction()

# The Debian changelog's date of a day: "Sun, 20 Dec 2026 00:00:00 +0000".
function(veltrix_rfc2822 year month day out)
  veltrix_epoch(${year} ${month} ${day} seconds)
  # 1 January 1970 was a Thursday.
  math(EXPR weekday "(${seconds} / 86400 + 4) % 7")
  set(weekdays Sun Mon Tue Wed Thu Fri Sat)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  list(GET weekdays ${weekday} weekday)
  math(EXPR index "${month} - 1")
  list(GET months ${index} name)
  set(${out} "${weekday}, ${day} ${name} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

function(veltrix_xml text out)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# CMake splits a list at each ";", but not at one after "\\" or inside
# "[" and "]": while a note is a list's element these four characters stand
# as the control characters 2 to 5 (hide ON), and get their own back when it
# is written (hide OFF).
function(veltrix_news_guard hide text out)
  set(code 2)
  foreach(ascii 92 91 93 59)  # \ [ ] ;
    string(ASCII ${ascii} char)
    string(ASCII ${code} stand)
    if(hide)
      string(REPLACE "${char}" "${stand}" text "${text}")
    else()
      string(REPLACE "${stand}" "${char}" text "${text}")
    endif()
    math(EXPR code "${code} + 1")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Reads news, checks that its newest release is version, writes
# out/changelog and out/releases.xml, and sets VELTRIX_RELEASE_DATE
# (yyyy-mm-dd of the newest release) in the caller.
function(VeltrixNews news version maintainer out)
  string(ASCII 1 sep)  # joins the lines of an item
  file(READ "${news}" text)
  string(REPLACE "\r" "" text "${text}")
  veltrix_news_guard(ON "${text}" text)
  string(REPLACE "\n" ";" lines "${text}")
  set(changelog "")
  set(releases "")
  set(newest "")
  set(items "")
  set(item "")
  # One more line closes the last release.
  list(APPEND lines "VELTRIX end (0000-00-00)")
  foreach(line IN LISTS lines)
    if(line MATCHES "^VELTRIX ([^ ]+) \\(([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])\\)$")
      set(next_version ${CMAKE_MATCH_1})
      set(next_date "${CMAKE_MATCH_2}-${CMAKE_MATCH_3}-${CMAKE_MATCH_4}")
      set(next_ymd ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4})
      if(NOT item STREQUAL "")
        list(APPEND items "${item}")
      endif()
      if(DEFINED current)
        if(items STREQUAL "")
          message(FATAL_ERROR "${news}: release ${current} lists nothing")
        endif()
        list(GET current_ymd 0 y)
        list(GET current_ymd 1 m)
        list(GET current_ymd 2 d)
        math(EXPR m "${m}")
        veltrix_rfc2822(${y} ${m} ${d} stamp)
        string(APPEND changelog "veltrix (${current}) unstable; urgency=medium\n\n")
        string(APPEND releases "    <release version=\"${current}\" date=\"${current_date}\">\n"
                               "      <description>\n        <ul>\n")
        # An item keeps its lines in the changelog and is one line in XML.
        foreach(lines_of_item IN LISTS items)
          string(REPLACE "${sep}" "\n    " wrapped "${lines_of_item}")
          string(APPEND changelog "  * ${wrapped}\n")
          string(REPLACE "${sep}" " " text "${lines_of_item}")
          veltrix_xml("${text}" escaped)
          string(APPEND releases "          <li>${escaped}</li>\n")
        endforeach()
        string(APPEND changelog "\n -- ${maintainer}  ${stamp}\n\n")
        string(APPEND releases "        </ul>\n      </description>\n    </release>\n")
      endif()
      if(newest STREQUAL "")
        set(newest ${next_version})
        set(newest_date ${next_date})
      endif()
      set(current ${next_version})
      set(current_date ${next_date})
      set(current_ymd ${next_ymd})
      set(items "")
      set(item "")
    elseif(line MATCHES "^  \\* (.*)$")
      if(NOT item STREQUAL "")
        list(APPEND items "${item}")
      endif()
      set(item "${CMAKE_MATCH_1}")
    elseif(line MATCHES "^    (.*)$" AND NOT item STREQUAL "")
      string(APPEND item "${sep}${CMAKE_MATCH_1}")
    elseif(NOT line STREQUAL "")
      veltrix_news_guard(OFF "${line}" line)
      message(FATAL_ERROR "${news}: a line that is no release, item or continuation: ${line}")
    endif()
  endforeach()
  if(NOT newest STREQUAL version)
    message(FATAL_ERROR "${news}: the newest release is ${newest}, not the project's version ${version}: "
                        "list the release in NEWS")
  endif()
  string(STRIP "${changelog}" changelog)
  veltrix_news_guard(OFF "${changelog}" changelog)
  veltrix_news_guard(OFF "${releases}" releases)
  file(WRITE "${out}/changelog" "${changelog}\n")
  file(WRITE "${out}/releases.xml" "${releases}")
  set(VELTRIX_RELEASE_DATE ${newest_date} PARENT_SCOPE)
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  VeltrixNews("${NEWS}" "${VERSION}" "${MAINTAINER}" "${OUT}")
endif()
