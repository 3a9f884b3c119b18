# Fails when an include runs against the layering of the sources:
#  - a folder of plugin/ includes a folder of plugin/ that does not lie below
#    it (or anything outside plugin/, such as host/ or agent/ headers);
#  - plugin/boundary/, the contract, holds a source file: it is headers only,
#    so that a host that uses it links none of the library's code;
#  - agent/ includes a folder of plugin/;
#  - a folder of host/, bench/, tests/ or fuzz/ includes a folder of plugin/
#    that it may not reach (the table `reach` below), or has no row there; a
#    host reaches the plug-in only through the binary contract (boundary/)
#    and the catalogue's data.
# Every include of plugin/ names its folder first ("tags/TagBase.h"), so the
# first component of the path tells where it leads.
#
#   cmake -DSOURCE_ROOT=<tree> -P CheckIncludeDirections.cmake
cmake_minimum_required(VERSION 3.25)

# The folders each folder of plugin/ may include besides itself.
set(below_support)
set(below_boundary)
set(below_hostlink boundary)
set(below_catalogue boundary)
set(below_config support)
set(below_tags support boundary)
set(below_framework tags config support hostlink boundary)
set(below_sysvars framework config tags catalogue support hostlink boundary)
set(below_module hostlink boundary)
set(below_entry module sysvars framework config tags catalogue support hostlink boundary)
set(plugin_folders support boundary hostlink catalogue config tags framework sysvars module entry)

# The plug-in folders that the sources under each folder of host/, bench/,
# tests/ and fuzz/ may include: "folder=plugin folders", ALL for every one. The
# longest matching folder decides; a source under none of them is reported.
set(reach
  "host/harness=boundary"
  "host/panel=boundary"
  "host/tavo-smoke=boundary"
  "host/tavo-host=boundary catalogue"
  "bench/plugin=boundary"
  "bench/host="
  "bench/framework=ALL"
  "tests/plugin=ALL"
  "tests/doubles=ALL"
  "tests/host="
  "tests/agent="
  "tests/fixtures="
  "fuzz="
  "fuzz/plugin=ALL"
  "fuzz/agent=")
# Fixture trees of this check itself.
set(reach_skipped tests/layout)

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
  if(folder STREQUAL "boundary" AND source MATCHES "\\.(c|cpp)$")
    list(APPEND violations "plugin/${source}: boundary/ is the contract, headers only")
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

# The plug-in folders that `source` (relative to SOURCE_ROOT) may include, or
# "NONE_MATCHED" when no row of `reach` covers it.
function(reachable_folders source out)
  set(best_length 0)
  set(best NONE_MATCHED)
  foreach(row IN LISTS reach)
    string(REGEX REPLACE "=.*" "" folder "${row}")
    string(REGEX REPLACE "^[^=]*=" "" allowed "${row}")
    string(LENGTH "${folder}" length)
    string(FIND "${source}" "${folder}/" at)
    if(at EQUAL 0 AND length GREATER best_length)
      set(best_length ${length})
      separate_arguments(best UNIX_COMMAND "${allowed}")
      if(NOT best)
        set(best NOTHING)
      endif()
    endif()
  endforeach()
  set(${out} ${best} PARENT_SCOPE)
endfunction()

set(host_count 0)
foreach(top host bench tests fuzz)
  file(GLOB_RECURSE sources RELATIVE ${SOURCE_ROOT}
    ${SOURCE_ROOT}/${top}/*.h ${SOURCE_ROOT}/${top}/*.hpp ${SOURCE_ROOT}/${top}/*.c ${SOURCE_ROOT}/${top}/*.cpp)
  foreach(source IN LISTS sources)
    set(skipped FALSE)
    foreach(skip IN LISTS reach_skipped)
      string(FIND "${source}" "${skip}/" at)
      if(at EQUAL 0)
        set(skipped TRUE)
      endif()
    endforeach()
    if(skipped)
      continue()
    endif()
    math(EXPR host_count "${host_count} + 1")
    reachable_folders(${source} allowed)
    if(allowed STREQUAL "NONE_MATCHED")
      list(APPEND violations "${source}: its folder has no row in the include check's table")
      continue()
    endif()
    quoted_includes(${SOURCE_ROOT}/${source} paths)
    foreach(path IN LISTS paths)
      string(REGEX REPLACE "/.*" "" target ${path})
      if(NOT target IN_LIST plugin_folders OR allowed STREQUAL "ALL" OR target IN_LIST allowed)
        continue()
      endif()
      get_filename_component(folder ${source} DIRECTORY)
      list(APPEND violations "${source}: includes ${path}, but ${folder}/ may not reach plugin/${target}/")
    endforeach()
  endforeach()
endforeach()

list(LENGTH plugin_sources plugin_count)
list(LENGTH agent_sources agent_count)
if(violations)
  list(JOIN violations "\n  " shown)
  message(FATAL_ERROR "includes against the layering:\n  ${shown}")
endif()
message(STATUS "include directions kept: ${plugin_count} plug-in, ${agent_count} agent and ${host_count} host, benchmark, test and fuzz sources")
