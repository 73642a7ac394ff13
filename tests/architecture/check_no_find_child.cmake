cmake_minimum_required(VERSION 3.25)
# Production code reaches another component through a typed interface it was handed, never by
# looking it up: findChild belongs in tests. (findChildren over a widget's own children by type,
# to clear or restyle them all, stays allowed.) Run as: cmake -DSOURCE_DIR=<repo> -P <this file>

file(GLOB_RECURSE sources ${SOURCE_DIR}/src/*.cpp ${SOURCE_DIR}/src/*.h)
set(hits "")
foreach(file ${sources})
  file(STRINGS ${file} lines REGEX "findChild[<(]")
  foreach(line ${lines})
    file(RELATIVE_PATH rel ${SOURCE_DIR} ${file})
    string(STRIP "${line}" line)
    string(APPEND hits "  ${rel}: ${line}\n")
  endforeach()
endforeach()
if(hits)
  message(FATAL_ERROR "Production code looks up widgets by name:\n${hits}")
endif()
