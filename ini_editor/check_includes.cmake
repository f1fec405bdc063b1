# Checks every `#include "folder/..."` line under ini_editor/ against the directions of the layers:
#
#   platform  <-  base  <-  rewrite  <-  conditions  <-  front_end  <-  program
#
# A folder includes itself and the folders to its left; every folder includes platform/ (the
# top-level library below both programs). host/ (this host's implementations of the interfaces)
# includes base, rewrite and conditions, and only program/ includes it; testing/ includes base,
# rewrite, conditions and platform/testing/. A test (*_test.cpp) may also include testing/,
# platform/testing/ and host/ (tests link them all).
# Run as: cmake -DROOT=<ini_editor folder> -P check_includes.cmake
if(NOT ROOT)
  get_filename_component(ROOT ${CMAKE_CURRENT_LIST_DIR} ABSOLUTE)
endif()

set(allowed_base platform base)
set(allowed_rewrite platform base rewrite)
set(allowed_conditions platform base rewrite conditions)
set(allowed_front_end platform base rewrite conditions front_end)
set(allowed_host platform base rewrite conditions host)
set(allowed_program platform base rewrite conditions front_end host program)
set(allowed_testing platform platform/testing base rewrite conditions testing)
set(folders base rewrite conditions front_end host program testing)

set(violations "")
set(checked 0)
foreach(folder IN LISTS folders)
  file(GLOB sources ${ROOT}/${folder}/*.h ${ROOT}/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    get_filename_component(file ${source} NAME)
    set(allowed ${allowed_${folder}})
    if(file MATCHES "_test\\.cpp$")
      list(APPEND allowed testing host platform/testing)
    endif()
    file(STRINGS ${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"[^\"]*/")
    foreach(line IN LISTS lines)
      math(EXPR checked "${checked} + 1")
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"/]*)/.*$" "\\1" target "${line}")
      # platform/testing/ is a layer of its own: test helpers, kept out of the programs.
      if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*\"platform/testing/")
        set(target platform/testing)
      endif()
      list(FIND allowed "${target}" found)
      if(found EQUAL -1)
        string(APPEND violations "\n  ${folder}/${file}: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

# A folder that is not a layer would escape the check.
file(GLOB entries LIST_DIRECTORIES true ${ROOT}/*)
foreach(entry IN LISTS entries)
  get_filename_component(name ${entry} NAME)
  if(IS_DIRECTORY ${entry} AND NOT name STREQUAL "testdata")
    list(FIND folders ${name} found)
    if(found EQUAL -1)
      string(APPEND violations "\n  ${name}/: a folder that is no layer of check_includes.cmake")
    endif()
  endif()
endforeach()

if(violations)
  message(FATAL_ERROR "includes against the direction of the layers:${violations}")
endif()
message(STATUS "${checked} folder includes follow the directions of the layers")
