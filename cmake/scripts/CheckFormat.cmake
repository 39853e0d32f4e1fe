# Fails when a source file differs from what clang-format makes of it under
# the repository's .clang-format (so the style is kept, not only written down).
#   cmake -DROOT=source-tree [-DCLANG_FORMAT=clang-format] -P CheckFormat.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT ROOT)
  message(FATAL_ERROR "usage: cmake -DROOT=DIR [-DCLANG_FORMAT=FILE] -P CheckFormat.cmake")
endif()
if(NOT CLANG_FORMAT)
  find_program(CLANG_FORMAT clang-format REQUIRED)
endif()
set(patterns "")
foreach(folder engine game app tests bench fuzz examples web)
  list(APPEND patterns ${ROOT}/${folder}/*.cpp ${ROOT}/${folder}/*.hpp)
endforeach()
file(GLOB_RECURSE sources ${patterns})
list(FILTER sources EXCLUDE REGEX "/tests/data/")
list(LENGTH sources count)
execute_process(COMMAND ${CLANG_FORMAT} --style=file --dry-run -Werror ${sources}
                RESULT_VARIABLE status ERROR_VARIABLE report)
if(NOT status EQUAL 0)
  # clang-format names each file and line that it would change.
  string(REGEX MATCHALL "[^\n]*: error: [^\n]*" lines "${report}")
  list(LENGTH lines faults)
  list(JOIN lines "\n" shown)
  message(FATAL_ERROR "${shown}\n${faults} place(s) differ from the style; "
                      "run clang-format -i on the files named")
endif()
message(STATUS "${count} files in the style")
