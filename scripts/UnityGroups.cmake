# Unity batches for every target of the tree: a source's batch is its folder
# (each target that compiles it has one batch per folder). A batch follows from
# the source's own path alone, so adding a file moves no other file: two
# sources that cannot share a batch (a helper of the same name in each) fail
# in the folder where the second was added, not in an unrelated one that the
# numbering of fixed-size batches happened to join.

#
# KM_UNITY_FIRST: which of a folder's sources leads its batch ("first", the
# default; "last": the batch takes them last to first; "middle": it starts
# with the middle one and wraps round). The source leading a batch is compiled
# as if alone; the test command builds each of its trees with another lead,
# and scripts/syntax-check leaves out what any of them compiled alone.
set(KM_UNITY_FIRST "first" CACHE STRING "Which source of a folder leads its unity batch: first, last or middle")
set_property(CACHE KM_UNITY_FIRST PROPERTY STRINGS first last middle)

# The folder batch of SOURCE (a path relative to BASE), as a C identifier.
function(km_unity_group source base out)
  cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${base} NORMALIZE)
  cmake_path(GET source PARENT_PATH folder)
  cmake_path(RELATIVE_PATH folder BASE_DIRECTORY ${CMAKE_SOURCE_DIR})
  string(MAKE_C_IDENTIFIER "${folder}" group)
  set(${out} ${group} PARENT_SCOPE)
endfunction()

# TARGET's sources in the order that gives each folder's batch the lead
# KM_UNITY_FIRST asks for; the other sources follow unchanged.
function(km_unity_order target base)
  get_target_property(sources ${target} SOURCES)
  if(KM_UNITY_FIRST STREQUAL "first" OR sources MATCHES "\\$<")
    return()
  endif()
  set(groups "")
  set(others "")
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      list(APPEND others ${source})
      continue()
    endif()
    km_unity_group(${source} ${base} group)
    if(NOT group IN_LIST groups)
      list(APPEND groups ${group})
      set(in_${group} "")
    endif()
    list(APPEND in_${group} ${source})
  endforeach()
  set(ordered "")
  foreach(group IN LISTS groups)
    set(list ${in_${group}})
    if(KM_UNITY_FIRST STREQUAL "last")
      list(REVERSE list)
    elseif(KM_UNITY_FIRST STREQUAL "middle")
      list(LENGTH list count)
      math(EXPR middle "${count} / 2")
      list(SUBLIST list ${middle} -1 tail)
      list(SUBLIST list 0 ${middle} head)
      set(list ${tail} ${head})
    else()
      message(FATAL_ERROR "KM_UNITY_FIRST is first, last or middle, not ${KM_UNITY_FIRST}")
    endif()
    list(APPEND ordered ${list})
  endforeach()
  set_property(TARGET ${target} PROPERTY SOURCES ${ordered} ${others})
endfunction()

# Every target made in DIR and in the folders below it.
function(km_unity_groups dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "INTERFACE_LIBRARY" OR type STREQUAL "UTILITY")
      continue()
    endif()
    set_property(TARGET ${target} PROPERTY UNITY_BUILD ON)
    set_property(TARGET ${target} PROPERTY UNITY_BUILD_MODE GROUP)
    get_target_property(base ${target} SOURCE_DIR)
    km_unity_order(${target} ${base})
    get_target_property(sources ${target} SOURCES)
    foreach(source IN LISTS sources)
      if(NOT source MATCHES "\\.cpp$")
        continue()
      endif()
      km_unity_group(${source} ${base} group)
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${base} NORMALIZE)
      set_property(SOURCE ${source} TARGET_DIRECTORY ${target} PROPERTY UNITY_GROUP ${group})
    endforeach()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    km_unity_groups(${sub})
  endforeach()
endfunction()
