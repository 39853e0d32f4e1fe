# The save file fuzzer (fuzz/). Every build makes save_file_corpus, which
# replays the seed corpus in tests/data/save-files through the fuzz target as
# a test. With clang and -DFUZZ=ON the libFuzzer target is built as well:
# scripts/fuzz does that and runs it for a bounded time.
set(SAVE_FILE_FUZZ_SOURCES ${CMAKE_SOURCE_DIR}/fuzz/SaveFileFuzzer.cpp ${CMAKE_SOURCE_DIR}/fuzz/SaveFileHarness.cpp)

add_executable(save_file_corpus ${SAVE_FILE_FUZZ_SOURCES} ${CMAKE_SOURCE_DIR}/fuzz/SaveFileCorpus.cpp)
target_link_libraries(save_file_corpus PRIVATE game)
target_compile_options(save_file_corpus PRIVATE ${WARNINGS})
add_test(NAME SaveFileCorpusReplay
         COMMAND save_file_corpus replay ${CMAKE_SOURCE_DIR}/tests/data/save-files)

option(FUZZ "Build the libFuzzer targets (needs clang)" OFF)
if(FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "FUZZ=ON needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # Coverage for the code under test, the fuzzer's driver for the target.
  target_compile_options(engine PRIVATE -fsanitize=fuzzer-no-link)
  target_compile_options(game PRIVATE -fsanitize=fuzzer-no-link)
  add_executable(fuzz_save_file ${SAVE_FILE_FUZZ_SOURCES})
  target_link_libraries(fuzz_save_file PRIVATE game)
  target_compile_options(fuzz_save_file PRIVATE -fsanitize=fuzzer)
  target_link_options(fuzz_save_file PRIVATE -fsanitize=fuzzer)
endif()
