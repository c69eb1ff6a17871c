# Makes one installed documentation file from its source in the tree, at build time:
#   cmake -DKIND=manual|text|changelog|copyright -DSOURCE=... -DOUTPUT=... [-DPACKAGE=...]
#         [-DMAINTAINER=...] -P doc_file.cmake
# manual: the page compressed as Debian wants it (gzip -9n: no name, no time stamp, so the same
# page gives the same bytes). text: the page as groff shows it on a terminal, in UTF-8 without
# any overstriking, for a system without man. changelog: CHANGELOG.md rewritten as a Debian
# changelog, which is what a native package's changelog.gz must be, then compressed. copyright:
# LICENSE in Debian's machine-readable copyright format.
cmake_minimum_required(VERSION 3.25)

# RFC 5322's day of the week for a date, by Sakamoto's method; a Debian changelog's dates carry
# it, and lintian checks that it is the right one.
function(day_of_week year month day result)
  set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  math(EXPR index "${month} - 1")
  list(GET month_offsets ${index} offset)
  if(month LESS 3)
    math(EXPR year "${year} - 1")
  endif()
  math(EXPR weekday
       "(${year} + ${year} / 4 - ${year} / 100 + ${year} / 400 + ${offset} + ${day}) % 7")
  set(day_names Sun Mon Tue Wed Thu Fri Sat)
  list(GET day_names ${weekday} name)
  set(${result} ${name} PARENT_SCOPE)
endfunction()

function(changelog_date iso_date result)
  string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" matched "${iso_date}")
  if(NOT matched)
    message(FATAL_ERROR "${SOURCE}: the date '${iso_date}' is not YYYY-MM-DD")
  endif()
  math(EXPR month "${CMAKE_MATCH_2}")
  math(EXPR day "${CMAKE_MATCH_3}")
  day_of_week(${CMAKE_MATCH_1} ${month} ${day} weekday)
  set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  math(EXPR index "${month} - 1")
  list(GET month_names ${index} month_name)
  set(${result} "${weekday}, ${CMAKE_MATCH_3} ${month_name} ${CMAKE_MATCH_1} 00:00:00 +0000"
      PARENT_SCOPE)
endfunction()

# Each "## VERSION (YYYY-MM-DD)" heading opens an entry, each "- " item becomes a "  * " change
# and its two-blank continuation lines stay under it; the text before the first heading is the
# file's own introduction. Anything else is refused, so that no change is silently dropped.
function(debian_changelog markdown result)
  # A CMake list splits at every semicolon, so the text's own stand in for a control character
  # while the text is cut into lines.
  string(ASCII 1 semicolon)
  string(REPLACE ";" "${semicolon}" markdown "${markdown}")
  string(REPLACE "\n" ";" lines "${markdown}")
  set(text "")
  set(trailer "")
  set(line_number 0)
  foreach(line IN LISTS lines)
    math(EXPR line_number "${line_number} + 1")
    string(REPLACE "`" "" line "${line}")
    if(line MATCHES "^## ([0-9][0-9.]*) \\(([0-9-]+)\\)$")
      set(version ${CMAKE_MATCH_1})
      changelog_date(${CMAKE_MATCH_2} date)
      string(APPEND text "${trailer}${PACKAGE} (${version}) unstable; urgency=medium\n\n")
      set(trailer "\n -- ${MAINTAINER}  ${date}\n\n")
    elseif(trailer STREQUAL "" OR line STREQUAL "")
      continue()
    elseif(line MATCHES "^- (.+)$")
      string(APPEND text "  * ${CMAKE_MATCH_1}\n")
    elseif(line MATCHES "^  ([^ ].*)$")
      string(APPEND text "    ${CMAKE_MATCH_1}\n")
    else()
      message(FATAL_ERROR "${SOURCE}:${line_number}: not a version heading, an item or its "
                          "continuation: ${line}")
    endif()
  endforeach()
  string(REPLACE "${semicolon}" ";" text "${text}")
  if(trailer STREQUAL "")
    message(FATAL_ERROR "${SOURCE}: no version heading \"## VERSION (YYYY-MM-DD)\"")
  endif()
  string(REGEX REPLACE "\n+$" "\n" trailer "${trailer}")
  set(${result} "${text}${trailer}" PARENT_SCOPE)
endfunction()

# The licence's copyright line names the holders; the text after it is the licence itself, in
# the format's continuation lines (a blank line becomes " .").
function(debian_copyright licence result)
  if(NOT licence MATCHES "\nCopyright \\(c\\) ([^\n]+)\n\n(.*)$")
    message(FATAL_ERROR "${SOURCE}: no \"Copyright (c) ...\" line followed by the licence")
  endif()
  set(holders "${CMAKE_MATCH_1}")
  string(REGEX REPLACE "\n+$" "" body "${CMAKE_MATCH_2}")
  string(REGEX REPLACE "\n\n" "\n.\n" body "${body}")
  string(REGEX REPLACE "\n" "\n " body "${body}")
  set(${result} "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${PACKAGE}

Files: *
Copyright: ${holders}
License: Expat
 ${body}
" PARENT_SCOPE)
endfunction()

function(compress input output)
  execute_process(COMMAND gzip -9n -c "${input}" OUTPUT_FILE "${output}" RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip -9n failed on ${input}: ${status}")
  endif()
endfunction()

get_filename_component(output_folder "${OUTPUT}" DIRECTORY)
file(MAKE_DIRECTORY "${output_folder}")
if(KIND STREQUAL "manual")
  compress("${SOURCE}" "${OUTPUT}")
elseif(KIND STREQUAL "text")
  execute_process(COMMAND groff -man -Tutf8 -P-cbou "${SOURCE}" OUTPUT_FILE "${OUTPUT}"
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "groff failed on ${SOURCE}: ${status}")
  endif()
elseif(KIND STREQUAL "changelog")
  file(READ "${SOURCE}" markdown)
  debian_changelog("${markdown}" changelog)
  file(WRITE "${OUTPUT}.text" "${changelog}")
  compress("${OUTPUT}.text" "${OUTPUT}")
  file(REMOVE "${OUTPUT}.text")
elseif(KIND STREQUAL "copyright")
  file(READ "${SOURCE}" licence)
  debian_copyright("${licence}" copyright)
  file(WRITE "${OUTPUT}" "${copyright}")
else()
  message(FATAL_ERROR "doc_file.cmake: unknown KIND '${KIND}'")
endif()
