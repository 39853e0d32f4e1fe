# The fuzzers (fuzz/): the save file's, the settings store's and the input
# timeline's. Every build
# makes their corpus tools, which replay the seed corpora in tests/data
# through the fuzz targets as tests. With clang and -DFUZZ=ON the libFuzzer
# targets are built as well: scripts/fuzz does that and runs one for a bounded time.
set(FUZZ_SUPPORT_SOURCES ${CMAKE_SOURCE_DIR}/fuzz/FuzzSupport.cpp)
set(SAVE_FILE_FUZZ_SOURCES ${CMAKE_SOURCE_DIR}/fuzz/SaveFileFuzzer.cpp ${CMAKE_SOURCE_DIR}/fuzz/SaveFileHarness.cpp
    ${FUZZ_SUPPORT_SOURCES})
set(SETTINGS_STORE_FUZZ_SOURCES ${CMAKE_SOURCE_DIR}/fuzz/SettingsStoreFuzzer.cpp ${FUZZ_SUPPORT_SOURCES})
# The timeline's reader is built into its targets (not linked from the session
# library, which would bring the window along), so the fuzzer instruments it.
set(INPUT_TIMELINE_FUZZ_SOURCES ${CMAKE_SOURCE_DIR}/fuzz/InputTimelineFuzzer.cpp ${CMAKE_SOURCE_DIR}/app/input/InputTimeline.cpp
    ${FUZZ_SUPPORT_SOURCES})

add_executable(save_file_corpus ${SAVE_FILE_FUZZ_SOURCES} ${CMAKE_SOURCE_DIR}/fuzz/SaveFileCorpus.cpp)
target_link_libraries(save_file_corpus PRIVATE game)
target_compile_options(save_file_corpus PRIVATE ${WARNINGS})
add_test(NAME SaveFileCorpusReplay
         COMMAND save_file_corpus replay ${CMAKE_SOURCE_DIR}/tests/data/save-files)

add_executable(settings_store_corpus ${SETTINGS_STORE_FUZZ_SOURCES} ${CMAKE_SOURCE_DIR}/fuzz/SettingsStoreCorpus.cpp)
target_link_libraries(settings_store_corpus PRIVATE engine)
target_compile_options(settings_store_corpus PRIVATE ${WARNINGS})
add_test(NAME SettingsStoreCorpusReplay
         COMMAND settings_store_corpus replay ${CMAKE_SOURCE_DIR}/tests/data/settings-files)

add_executable(input_timeline_corpus ${INPUT_TIMELINE_FUZZ_SOURCES} ${CMAKE_SOURCE_DIR}/fuzz/InputTimelineCorpus.cpp)
target_link_libraries(input_timeline_corpus PRIVATE engine)
target_compile_options(input_timeline_corpus PRIVATE ${WARNINGS})
add_test(NAME InputTimelineCorpusReplay
         COMMAND input_timeline_corpus replay ${CMAKE_SOURCE_DIR}/tests/data/timeline-files)

option(FUZZ "Build the libFuzzer targets (needs clang)" OFF)
if(FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "FUZZ=ON needs clang: configure with -DCMAKE_CXX_COMPILER=clang++")
  endif()
  # Coverage for the code under test (every engine layer and the game), the
  # fuzzer's driver for the target.
  get_property(layer_lines GLOBAL PROPERTY LAYER_LINES)
  foreach(line ${layer_lines})
    string(REGEX MATCH "^[^ ]+" library "${line}")
    if(TARGET ${library})
      target_compile_options(${library} PRIVATE -fsanitize=fuzzer-no-link)
    endif()
  endforeach()
  add_executable(fuzz_save_file ${SAVE_FILE_FUZZ_SOURCES})
  target_link_libraries(fuzz_save_file PRIVATE game)
  add_executable(fuzz_settings_store ${SETTINGS_STORE_FUZZ_SOURCES})
  target_link_libraries(fuzz_settings_store PRIVATE engine)
  add_executable(fuzz_input_timeline ${INPUT_TIMELINE_FUZZ_SOURCES})
  target_link_libraries(fuzz_input_timeline PRIVATE engine)
  foreach(target fuzz_save_file fuzz_settings_store fuzz_input_timeline)
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer)
    target_link_options(${target} PRIVATE -fsanitize=fuzzer)
  endforeach()
endif()
