# Precompiled headers: every source of the project includes, through its own
# headers, about 160,000 lines of the standard library, glm and nlohmann/json;
# parsing them was about a seventh of each file's compile. The targets of many
# sources parse them once into a precompiled header instead. -DPRECOMPILED_HEADERS=OFF compiles
# without (to check that every file includes what it uses).
option(PRECOMPILED_HEADERS "Compile the common library headers once per target" ON)
set(COMMON_HEADERS
  <algorithm> <array> <cmath> <cstddef> <cstdint> <cstdio> <filesystem> <functional> <limits> <map>
  <memory> <optional> <string> <string_view> <type_traits> <utility> <vector>
  <glm/glm.hpp> <glm/gtc/quaternion.hpp> <nlohmann/json.hpp>)
function(use_common_headers target)
  if(PRECOMPILED_HEADERS AND TARGET ${target})
    target_precompile_headers(${target} PRIVATE ${COMMON_HEADERS} ${ARGN})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      # Through a precompiled header GCC 12 no longer keeps the standard
      # library's inlined std::string copies out of its flow warnings and
      # reports them as overflowing memcpy calls: the false alarm of GCC bug
      # 105329 that -Wno-restrict silences in CMakeLists.txt. The sanitizer
      # build checks the real bounds.
      target_compile_options(${target} PRIVATE -Wno-stringop-overflow -Wno-array-bounds)
    endif()
  endif()
endfunction()

# Included after the targets are made (CMakeLists.txt) or by the browser build (web/web.cmake).
if(NOT EMSCRIPTEN)
  # The targets of many sources; the engine's layers have a dozen or fewer
  # each, which would gain about what making their header costs.
  foreach(target game game_session)
    use_common_headers(${target})
  endforeach()
  use_common_headers(tests <gtest/gtest.h> <gmock/gmock.h>)
  use_common_headers(benches <benchmark/benchmark.h>)
endif()
