# Checks that platform/ stands below both programs: every `#include "..."` in it names a header
# of platform/ itself, and no line names a file format of either program (INI, CMD, ICM, GRP,
# GRI, in any letter case, as a word; system headers aside).
# Run as: cmake -DROOT=<platform folder> -P check_platform.cmake
if(NOT ROOT)
  get_filename_component(ROOT ${CMAKE_CURRENT_LIST_DIR} ABSOLUTE)
endif()

set(word_edge "(^|[^A-Za-z0-9_])")
set(word_end "([^A-Za-z0-9_]|$)")
set(formats "([Ii][Nn][Ii]|[Cc][Mm][Dd]|[Ii][Cc][Mm]|[Gg][Rr][Pp]|[Gg][Rr][Ii])")

set(violations "")
set(checked 0)
file(GLOB_RECURSE sources ${ROOT}/*.h ${ROOT}/*.cpp ${ROOT}/*.txt ${ROOT}/*.cmake)
foreach(source IN LISTS sources)
  file(RELATIVE_PATH file ${ROOT} ${source})
  if(file STREQUAL "check_platform.cmake")
    continue()
  endif()
  file(STRINGS ${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  foreach(line IN LISTS includes)
    math(EXPR checked "${checked} + 1")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"platform/")
      string(APPEND violations "\n  ${file}: ${line}")
    endif()
  endforeach()
  file(STRINGS ${source} named REGEX "${word_edge}${formats}${word_end}")
  foreach(line IN LISTS named)
    # A system header such as <grp.h> is the host's, not a program's.
    if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*<")
      continue()
    endif()
    string(APPEND violations "\n  ${file}: names a program's file: ${line}")
  endforeach()
endforeach()

if(violations)
  message(FATAL_ERROR "platform/ reaches into the programs:${violations}")
endif()
message(STATUS "${checked} includes of platform/ stay in platform/")
