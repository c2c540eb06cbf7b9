# Checks that our own sources are formatted with the repository's
# .clang-format: the program's layers, the tests, the tools, the benchmarks
# and the fuzzer. Called by CTest with -DCLANG_FORMAT and -DSOURCE_DIR; the
# sources are looked up when the test runs, so a new file is checked at once.
if(NOT CLANG_FORMAT)
  message(FATAL_ERROR "clang-format-14 was not found; it is in scripts/packages-test.txt")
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
    "clang-format-14 -i FILE...")
endif()
list(LENGTH sources count)
message(STATUS "${count} sources are formatted")
