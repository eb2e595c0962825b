# Unity batches for every target of the tree: a source's batch is its folder
# (each target that compiles it has one batch per folder). A batch follows from
# the source's own path alone, so adding a file moves no other file: two
# sources that cannot share a batch (a helper of the same name in each) fail
# in the folder where the second was added, not in an unrelated one that the
# numbering of fixed-size batches happened to join.

#
# KM_UNITY_REVERSED: each batch takes its folder's sources last to first. The
# first source of a batch is compiled as if alone; the test command builds
# its shipped tree so, and that tree then compiles alone a source that its
# sanitized tree compiles after others (scripts/syntax-check counts both).
option(KM_UNITY_REVERSED "Unity batches take their sources in reverse order" OFF)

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
    get_target_property(sources ${target} SOURCES)
    if(KM_UNITY_REVERSED AND NOT sources MATCHES "\\$<")
      list(REVERSE sources)
      set_property(TARGET ${target} PROPERTY SOURCES ${sources})
    endif()
    get_target_property(base ${target} SOURCE_DIR)
    foreach(source IN LISTS sources)
      if(NOT source MATCHES "\\.cpp$")
        continue()
      endif()
      cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${base} NORMALIZE)
      cmake_path(GET source PARENT_PATH folder)
      cmake_path(RELATIVE_PATH folder BASE_DIRECTORY ${CMAKE_SOURCE_DIR})
      string(MAKE_C_IDENTIFIER "${folder}" group)
      set_property(SOURCE ${source} TARGET_DIRECTORY ${target} PROPERTY UNITY_GROUP ${group})
    endforeach()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    km_unity_groups(${sub})
  endforeach()
endfunction()
