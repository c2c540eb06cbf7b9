# Checks that our own sources are formatted with the repository's
# .clang-format: the program's layers, the tests, the tools, the benchmarks
# and the fuzzer. Called by CTest with -DSOURCE_DIR; clang-format and the
# sources are looked up when the test runs, so a new file is checked at once.
#
# The format is clang-format 14's: a newer version lays some code out
# differently and would ask for changes that 14 undoes. Where no clang-format
# 14 is installed (Debian 13 and later have none), the check says so and
# CTest counts it as skipped.
find_program(CLANG_FORMAT NAMES clang-format-14 clang-format)
if(CLANG_FORMAT)
  execute_process(COMMAND ${CLANG_FORMAT} --version OUTPUT_VARIABLE version)
endif()
if(NOT version MATCHES "clang-format version 14\\.")
  if(CLANG_FORMAT)
    string(STRIP "${version}" version)
    set(found "only ${CLANG_FORMAT} (${version}) was found")
  else()
    set(found "no clang-format was found")
  endif()
  message(STATUS "format check skipped: it needs clang-format 14 (package clang-format on "
    "Debian 12), and ${found}")
  return()
endif()
set(patterns)
foreach(folder app base numbers trip further platform widgets panels tests tools bench fuzz)
  list(APPEND patterns ${SOURCE_DIR}/${folder}/*.cpp ${SOURCE_DIR}/${folder}/*.h)
endforeach()
file(GLOB_RECURSE sources RELATIVE ${SOURCE_DIR} ${patterns})
list(SORT sources)
execute_process(COMMAND ${CLANG_FORMAT} --dry-run -Werror ${sources}
  WORKING_DIRECTORY ${SOURCE_DIR} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Some sources are not formatted (see above); format them with: "
    "${CLANG_FORMAT} -i FILE...")
endif()
list(LENGTH sources count)
message(STATUS "${count} sources are formatted")
