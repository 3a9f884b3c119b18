# Fails when an include runs against the layering of the sources:
#  - a folder of plugin/ includes a folder of plugin/ that does not lie below
#    it (or anything outside plugin/, such as host/ or agent/ headers);
#  - agent/ includes a folder of plugin/.
# Every include of plugin/ names its folder first ("tags/TagBase.h"), so the
# first component of the path tells where it leads.
#
#   cmake -DSOURCE_ROOT=<tree> -P CheckIncludeDirections.cmake
cmake_minimum_required(VERSION 3.25)

# The folders each folder of plugin/ may include besides itself.
set(below_support)
set(below_boundary)
set(below_catalogue boundary)
set(below_config support)
set(below_tags support boundary)
set(below_framework tags config support boundary)
set(below_sysvars framework config tags catalogue support boundary)
set(below_entry sysvars framework config tags catalogue support boundary)
set(plugin_folders support boundary catalogue config tags framework sysvars entry)

if(NOT SOURCE_ROOT)
  message(FATAL_ERROR "SOURCE_ROOT not given")
endif()

set(include_pattern "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\"")
set(violations)

# The quoted includes of `file` as a list of paths.
function(quoted_includes file out)
  file(STRINGS ${file} lines REGEX "${include_pattern}")
  set(paths)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "${include_pattern}.*" "\\1" path "${line}")
    list(APPEND paths ${path})
  endforeach()
  set(${out} ${paths} PARENT_SCOPE)
endfunction()

file(GLOB_RECURSE plugin_sources RELATIVE ${SOURCE_ROOT}/plugin
  ${SOURCE_ROOT}/plugin/*.h ${SOURCE_ROOT}/plugin/*.hpp ${SOURCE_ROOT}/plugin/*.c ${SOURCE_ROOT}/plugin/*.cpp)
foreach(source IN LISTS plugin_sources)
  string(REGEX REPLACE "/.*" "" folder ${source})
  if(NOT folder IN_LIST plugin_folders)
    list(APPEND violations "plugin/${source}: plugin/${folder}/ has no place in the layering")
    continue()
  endif()
  quoted_includes(${SOURCE_ROOT}/plugin/${source} paths)
  foreach(path IN LISTS paths)
    string(REGEX REPLACE "/.*" "" target ${path})
    if(target STREQUAL folder OR target IN_LIST below_${folder})
      continue()
    endif()
    if(target IN_LIST plugin_folders)
      list(APPEND violations "plugin/${source}: includes ${path}, but ${target}/ does not lie below ${folder}/")
    else()
      list(APPEND violations "plugin/${source}: includes ${path}, which is not part of plugin/")
    endif()
  endforeach()
endforeach()

file(GLOB_RECURSE agent_sources ${SOURCE_ROOT}/agent/*.h ${SOURCE_ROOT}/agent/*.hpp ${SOURCE_ROOT}/agent/*.cpp)
foreach(source IN LISTS agent_sources)
  quoted_includes(${source} paths)
  foreach(path IN LISTS paths)
    string(REGEX REPLACE "/.*" "" target ${path})
    if(target IN_LIST plugin_folders OR target STREQUAL "plugin")
      file(RELATIVE_PATH shown ${SOURCE_ROOT} ${source})
      list(APPEND violations "${shown}: includes ${path}, but certkeep shares no code with the plug-in")
    endif()
  endforeach()
endforeach()

list(LENGTH plugin_sources plugin_count)
list(LENGTH agent_sources agent_count)
if(violations)
  list(JOIN violations "\n  " shown)
  message(FATAL_ERROR "includes against the layering:\n  ${shown}")
endif()
message(STATUS "include directions kept: ${plugin_count} plug-in and ${agent_count} agent sources")
