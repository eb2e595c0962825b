# Fails when a header that only some files may use is included by any other.
# What the header declares then reaches no other file of the program, so the
# compiler, not a list of spellings, keeps the rest from using it.
#   DIRS     the folders whose .h, .hpp and .cpp files are read
#   HEADERS  header path prefixes (a header, or a folder of headers)
#   HOMES    the files that may include them; each must still do
#   RULE     what the folders keep to, for the messages
#   cmake -DSOURCE_DIR=<root> -DDIRS=<folders> -DHEADERS=<prefixes> -DHOMES=<files> -DRULE=<text> -P OneInclude.cmake
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/WalkLines.cmake)
set(alternatives "")
foreach(prefix IN LISTS HEADERS)
  string(REGEX REPLACE "([][.+*?^$()|\\])" "\\\\\\1" prefix "${prefix}")
  list(APPEND alternatives "${prefix}")
endforeach()
list(JOIN alternatives "|" alternatives)
km_walk_lines("^[ \t]*#[ \t]*include[ \t]*[<\"](${alternatives})")
km_fail_on_walk("${RULE}; these include what they may not" "no longer includes ${HEADERS}: name the file that does")
message(STATUS "${RULE}: only ${HOMES} include ${HEADERS}")
