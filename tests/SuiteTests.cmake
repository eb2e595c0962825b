# Run by ctest (cmake -P) before the tests, whenever the program is newer than
# its list: lists the program's tests and writes OUT, which adds one ctest test
# per GoogleTest suite, running that suite's tests in one process. A process
# per test would start the sanitized program, its libraries and the toolkit
# some 1,300 times, most of the CPU time of a run.
# -D PROGRAM=<test program> -D OUT=<file> -D WORKDIR=<folder> -D TIMEOUT=<s>
# -D LABEL=<label> -D SERIAL=<0|1> -D TEST_TMP=<KM_TEST_TMP>
# -D CLIPBOARD=<suite|suite...>: suites that write and read the display's
#    clipboard; no two of them run at once (one display serves every test)
execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
  RESULT_VARIABLE rc OUTPUT_VARIABLE listing ERROR_VARIABLE errors TIMEOUT 120)

get_filename_component(program_name "${PROGRAM}" NAME)
# A process whose tests passed but some skipped exits with 77 when asked
# (tests/SkipPolicy.h), and ctest shows it as skipped, not passed. Not through
# SKIP_REGULAR_EXPRESSION on GoogleTest's "[  SKIPPED ]": a match there wins
# over the exit code, and a part with a skip and a failure would show as skipped.
set(props "TIMEOUT ${TIMEOUT} LABELS ${LABEL} WORKING_DIRECTORY [==[${WORKDIR}]==] ENVIRONMENT [==[KM_TEST_TMP=${TEST_TMP};KM_TEST_SKIP_CODE=77]==] SKIP_RETURN_CODE 77")
if(SERIAL)
  string(APPEND props " RUN_SERIAL TRUE")
endif()

if(NOT rc EQUAL 0)
  # A program that cannot list its tests is one failing test, never none.
  file(WRITE "${OUT}" "add_test([==[${program_name}.ListsItsTests]==] [==[${PROGRAM}]==] --gtest_list_tests)\n"
    "set_tests_properties([==[${program_name}.ListsItsTests]==] PROPERTIES ${props})\n")
  return()
endif()

# A suite's line starts in the first column ("Suite." or "Prefix/Suite.");
# its tests' lines are indented. Comments (a parameter's value) go first.
# A suite of more than CHUNK tests is cut into parts of at most CHUNK (its
# name then numbered: "Suite#2"), so no one process holds the run's end.
set(CHUNK 8)
string(REGEX REPLACE "[ ]+#[^\n]*" "" listing "${listing}")
string(REPLACE ";" "" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
set(text "")
set(suite "")
set(names "")
function(km_add_part suite part names)
  set(name "${suite}")
  if(part GREATER 1 OR is_cut)
    set(name "${suite}#${part}")
  endif()
  list(TRANSFORM names PREPEND "${suite}.")
  list(JOIN names ":" filter)
  set(part_props "${props}")
  if(CLIPBOARD AND suite MATCHES "^(${CLIPBOARD})$")
    string(APPEND part_props " RESOURCE_LOCK clipboard")
  endif()
  string(APPEND text "add_test([==[${name}]==] [==[${PROGRAM}]==] [==[--gtest_filter=${filter}]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES ${part_props})\n")
  set(text "${text}" PARENT_SCOPE)
endfunction()
# Writes the suite gathered so far, in parts.
macro(km_end_suite)
  list(LENGTH names count)
  set(is_cut FALSE)
  if(count GREATER CHUNK)
    set(is_cut TRUE)
  endif()
  set(part 0)
  while(count GREATER 0)
    math(EXPR part "${part} + 1")
    set(take ${CHUNK})
    if(count LESS CHUNK)
      set(take ${count})
    endif()
    list(SUBLIST names 0 ${take} chunk)
    if(count GREATER take)
      list(SUBLIST names ${take} -1 names)
    else()
      set(names "")
    endif()
    km_add_part("${suite}" ${part} "${chunk}")
    list(LENGTH names count)
  endwhile()
  set(names "")
endmacro()
foreach(line IN LISTS lines)
  if(line MATCHES "^  +([^ ]+)")
    list(APPEND names "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^([^ .]+)\\.")
    km_end_suite()
    set(suite "${CMAKE_MATCH_1}")
  endif()
endforeach()
km_end_suite()
file(WRITE "${OUT}" "${text}")
