# The browser build, configured with Debian's emscripten:
#   emcmake cmake -S . -B build/web -DCMAKE_BUILD_TYPE=Release   (scripts/web does it)
# builds game.js + game.wasm + game.data (the game's data and font) into
# build/web/site and puts the page beside them: index.html, loader.js, the
# service worker, the manifest and the icon, each with a gzip copy for the
# server. The site folder holds the page's files only: it is what is served.
# WebAssembly with WebGL 2, exceptions as wasm exceptions (the loaders throw
# and catch), the data folder in IndexedDB.

# Only the header-only libraries, not the whole of /usr/include, which would
# hide emscripten's own system headers.
set(WEB_INCLUDE ${CMAKE_BINARY_DIR}/include)
file(MAKE_DIRECTORY ${WEB_INCLUDE})
foreach(library glm nlohmann stb)
  if(NOT EXISTS ${WEB_INCLUDE}/${library})
    file(CREATE_LINK /usr/include/${library} ${WEB_INCLUDE}/${library} SYMBOLIC)
  endif()
endforeach()

# -O2: nearly the speed of -O3 at a smaller download.
set(WEB_OPTIMIZATION -O2 CACHE STRING "Optimisation level of the browser build")
set(CMAKE_CXX_FLAGS_RELEASE "${WEB_OPTIMIZATION} -DNDEBUG")
# Routines hand over to each other by tail calls (symmetric transfer); the
# vector and matrix arithmetic of the frame runs on WebAssembly's 128-bit SIMD,
# as the desktop's runs on SSE; float-to-integer conversions and sign
# extensions are single instructions (every browser with SIMD has them) rather
# than guarded sequences. (Bulk memory would make thread_local real
# thread-local storage, which a build without threads cannot link.)
set(WEB_FLAGS -fwasm-exceptions -mtail-call -msimd128 -mnontrapping-fptoint -msign-ext)
# Link-time optimisation: a call costs more in WebAssembly than in native
# code, and the frame's small accessors (a transform's matrix, a component's
# object) sit in other files than their callers; inlined across files the
# frame is a sixth faster. The browser test turns it off to build sooner.
option(WEB_LTO "Link-time optimisation of the browser build" ON)
if(WEB_LTO)
  list(APPEND WEB_FLAGS -flto)
endif()
# The libc++ of this toolchain has coroutines only as <experimental/coroutine>;
# clang says that is deprecated, which is known and not ours to fix.
set(WEB_WARNINGS ${WARNINGS} -Wno-deprecated-experimental-coroutine)

collect(WEB_SOURCES engine/*.cpp game/*.cpp app/*.cpp)
list(FILTER WEB_SOURCES EXCLUDE REGEX "/engine/render/Window\\.cpp$|/app/desktop/|/app/web/WebMain\\.cpp$")

# The engine, the game and the session, shared by the page and the benchmark.
add_library(game_web_objects OBJECT ${WEB_SOURCES})
target_include_directories(game_web_objects PUBLIC ${CMAKE_SOURCE_DIR})
target_include_directories(game_web_objects SYSTEM PUBLIC ${WEB_INCLUDE} ${WEB_INCLUDE}/stb)
target_compile_definitions(game_web_objects PUBLIC GLM_FORCE_XYZW_ONLY GLM_ENABLE_EXPERIMENTAL GAME_DATA_DIR="/game/data"
  GAME_HAS_OPENAL=1)
target_compile_options(game_web_objects PUBLIC ${WEB_FLAGS} ${WEB_WARNINGS})
include(${CMAKE_SOURCE_DIR}/cmake/precompiled-headers.cmake)
use_common_headers(game_web_objects)

add_executable(game_web app/web/WebMain.cpp)
set(WEB_SITE ${CMAKE_BINARY_DIR}/site)
set_target_properties(game_web PROPERTIES OUTPUT_NAME game SUFFIX .js RUNTIME_OUTPUT_DIRECTORY ${WEB_SITE})
target_link_libraries(game_web PRIVATE game_web_objects)

set(WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
target_link_options(game_web PRIVATE ${WEB_FLAGS}
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web
  -sEXPORTED_FUNCTIONS=_main,_GameProbe,_GameObjectProbe,_GameBackGesture
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,ccall
  -lidbfs.js -lopenal
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/engine/base/web/WebStorage.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/game/data"
  "SHELL:--preload-file ${WEB_FONT}@${WEB_FONT}")
# The data file is packed at link time: a changed scene or template relinks.
file(GLOB_RECURSE WEB_DATA CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/*)
set_property(TARGET game_web APPEND PROPERTY LINK_DEPENDS ${WEB_DATA}
             ${CMAKE_SOURCE_DIR}/engine/base/web/WebStorage.js)

# The page's icons, painted by our own tool (run under node) from our own drawing.
add_executable(icon_painter web/icons/IconPainter.cpp web/icons/IconDrawing.cpp)
set_target_properties(icon_painter PROPERTIES SUFFIX .js)
target_include_directories(icon_painter PRIVATE ${CMAKE_SOURCE_DIR})
target_include_directories(icon_painter SYSTEM PRIVATE ${WEB_INCLUDE}/stb)
target_compile_options(icon_painter PRIVATE ${WEB_WARNINGS})
# One file: this node would fetch a separate .wasm as a URL, which a path is not.
target_link_options(icon_painter PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1 -sSINGLE_FILE=1)
add_dependencies(game_web icon_painter)
# Plain node: the toolchain's emulator line carries a flag this node refuses.
find_program(WEB_NODE node REQUIRED)
set(WEB_ICONS ${CMAKE_BINARY_DIR}/icons)
add_custom_command(TARGET game_web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E make_directory ${WEB_ICONS}
  COMMAND ${WEB_NODE} $<TARGET_FILE:icon_painter> ${WEB_ICONS}
  COMMENT "Icons of the page")

# The page's files; the service worker's cache is named after the build's
# contents, so a new build replaces the cached one.
file(GLOB WEB_PAGE CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/page/*)
add_custom_command(TARGET game_web POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${CMAKE_SOURCE_DIR}/web/page -DGENERATED=${WEB_ICONS} -DBUILD=${WEB_SITE}
          -P ${CMAKE_SOURCE_DIR}/web/stamp.cmake
  COMMENT "Page of the browser build")
set_property(TARGET game_web APPEND PROPERTY LINK_DEPENDS ${WEB_PAGE})

# The camp's headless frame under node, to hold against the desktop's
# BM_CampHeadlessFrame (built on request only: --target camp_frame_bench).
add_executable(camp_frame_bench EXCLUDE_FROM_ALL web/bench/CampFrameBench.cpp)
set_target_properties(camp_frame_bench PROPERTIES SUFFIX .js)
target_link_libraries(camp_frame_bench PRIVATE game_web_objects)
target_link_options(camp_frame_bench PRIVATE ${WEB_FLAGS} -lopenal -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=64MB -sEXIT_RUNTIME=1 --profiling-funcs # names in node --cpu-prof
  -lidbfs.js "SHELL:--js-library ${CMAKE_SOURCE_DIR}/engine/base/web/WebStorage.js" # the data folder's copy
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/data@/game/data")
set_property(TARGET camp_frame_bench APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/engine/base/web/WebStorage.js)
