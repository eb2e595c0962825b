# Runs the skip probe (SkipProbe.cpp, with the plain test main) in each case
# below and checks its exit code and output: under CI=true a skip that
# tests/allowed-skips.txt does not allow fails its test; with KM_TEST_SKIP_CODE
# a run that passed with a skip exits with that code, and a failure still wins.
# -D PROBE=<program>
# A case: name | environment (a,b: what cmake -E env takes) | tests | reason |
# exit code ("nonzero" for any failure) | text the output contains
set(allowed "allowed reason of the skip probe")
set(cases
  "a skip outside CI is a skip|--unset=CI|SkipProbe.Skips|a tool is missing|0|[  SKIPPED ] SkipProbe.Skips"
  "CI fails an unlisted skip|CI=true|SkipProbe.Skips|a tool is missing|nonzero|has no line for it"
  "CI keeps a listed skip|CI=true|SkipProbe.Skips|${allowed}|0|[  SKIPPED ] SkipProbe.Skips"
  "the list allows the reason for its tests only|CI=true|SkipProbe.SkipsUnderAnotherName|${allowed}|nonzero|[  FAILED  ] SkipProbe.SkipsUnderAnotherName"
  "a run with a skip exits with the skip code|--unset=CI,KM_TEST_SKIP_CODE=77|SkipProbe.Skips:SkipProbe.Passes|a tool is missing|77|[  SKIPPED ]"
  "a failure wins over the skip code|--unset=CI,KM_TEST_SKIP_CODE=77|SkipProbe.Skips:SkipProbe.Fails|a tool is missing|nonzero|[  FAILED  ] SkipProbe.Fails"
  "a run without a skip exits 0|--unset=CI,KM_TEST_SKIP_CODE=77|SkipProbe.Passes|a tool is missing|0|[  PASSED  ] 1 test"
)
set(failures 0)
foreach(row IN LISTS cases)
  string(REPLACE "|" ";" fields "${row}")
  list(GET fields 0 name)
  list(GET fields 1 env)
  list(GET fields 2 tests)
  list(GET fields 3 reason)
  list(GET fields 4 want_rc)
  list(GET fields 5 want_text)
  string(REPLACE "," ";" env "${env}")
  if(NOT env MATCHES "KM_TEST_SKIP_CODE")
    list(APPEND env --unset=KM_TEST_SKIP_CODE)
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} -E env ${env} "KM_PROBE_REASON=${reason}" --unset=KM_TEST_EXCLUDE
      "${PROBE}" "--gtest_filter=${tests}"
    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE out TIMEOUT 120)
  set(bad "")
  if(want_rc STREQUAL "nonzero")
    if(rc EQUAL 0 OR rc EQUAL 77)
      set(bad "exit code ${rc}, not a failure")
    endif()
  elseif(NOT rc STREQUAL want_rc)
    set(bad "exit code ${rc}, not ${want_rc}")
  endif()
  string(FIND "${out}" "${want_text}" at)
  if(at EQUAL -1)
    string(APPEND bad " output without \"${want_text}\"")
  endif()
  if(bad)
    message("${name}: ${bad}\n${out}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} case(s) of the skip policy failed")
endif()
