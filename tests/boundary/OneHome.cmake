# Fails when a name that has one home in the program is used anywhere else:
#   DIRS   the folders whose .h, .hpp and .cpp files are read
#   NAMES  a regular expression of the calls that belong to the home
#   HOMES  the files where they may appear
#   RULE   what the folders keep to, for the messages
#   cmake -DSOURCE_DIR=<root> -DDIRS=<folders> -DNAMES=<regex> -DHOMES=<files> -DRULE=<text> -P OneHome.cmake
cmake_policy(VERSION 3.25)
set(faults "")
set(homesSeen "")
foreach(dir IN LISTS DIRS)
  file(GLOB_RECURSE files "${SOURCE_DIR}/${dir}/*.h" "${SOURCE_DIR}/${dir}/*.hpp" "${SOURCE_DIR}/${dir}/*.cpp")
  foreach(file IN LISTS files)
    file(RELATIVE_PATH name "${SOURCE_DIR}" "${file}")
    file(STRINGS "${file}" lines REGEX "(^|[^A-Za-z0-9_])(${NAMES})[ \t]*\\(")
    if(name IN_LIST HOMES)
      if(lines)
        list(APPEND homesSeen "${name}")
      endif()
      continue()
    endif()
    foreach(line IN LISTS lines)
      string(STRIP "${line}" line)
      list(APPEND faults "${name}: ${line}")
    endforeach()
  endforeach()
endforeach()

if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "${RULE}; these are outside it:\n  ${text}")
endif()
foreach(home IN LISTS HOMES)
  if(NOT home IN_LIST homesSeen)
    message(FATAL_ERROR "${home} no longer calls ${NAMES}: name the home that does")
  endif()
endforeach()
message(STATUS "${RULE}: only ${HOMES} calls ${NAMES}")
