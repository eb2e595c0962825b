# Fails when a name that has one home in the program is used anywhere else:
#   DIRS   the folders whose .h, .hpp and .cpp files are read
#   NAMES  a regular expression of the calls that belong to the home
#   HOMES  the files where they may appear
#   RULE   what the folders keep to, for the messages
#   cmake -DSOURCE_DIR=<root> -DDIRS=<folders> -DNAMES=<regex> -DHOMES=<files> -DRULE=<text> -P OneHome.cmake
cmake_policy(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/WalkLines.cmake)
km_walk_lines("(^|[^A-Za-z0-9_])(${NAMES})[ \t]*\\(")
km_fail_on_walk("${RULE}; these are outside it" "no longer calls ${NAMES}: name the home that does")
message(STATUS "${RULE}: only ${HOMES} calls ${NAMES}")
