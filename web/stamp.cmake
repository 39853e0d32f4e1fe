# Copies the page's files into the site folder beside the build's game.js,
# game.wasm and game.data, and writes a gzip copy of each ("<name>.gz") for
# the server to send to browsers that take it. The service worker gets the
# build's name (a hash of game.js, game.wasm and game.data), so that a new
# build is cached afresh and the old cache dropped.
# Files the build made for the page (the icons, in GENERATED) are copied and served too.
# cmake -DSOURCE=web/page [-DGENERATED=build/web/icons] -DBUILD=build/web/site -P web/stamp.cmake
cmake_minimum_required(VERSION 3.19) # file(ARCHIVE_CREATE ... COMPRESSION_LEVEL), IN_LIST
set(stamp "")
foreach(file game.js game.wasm game.data)
  file(SHA256 ${BUILD}/${file} hash)
  string(APPEND stamp ${hash})
endforeach()
string(SHA256 stamp "${stamp}")
string(SUBSTRING ${stamp} 0 16 BUILD_ID)
file(GLOB files ${SOURCE}/*)
set(served game.js game.wasm game.data)
foreach(file ${files})
  get_filename_component(name ${file} NAME)
  list(APPEND served ${name})
  if(name STREQUAL "sw.js")
    configure_file(${file} ${BUILD}/${name} @ONLY)
  else()
    configure_file(${file} ${BUILD}/${name} COPYONLY)
  endif()
endforeach()
if(GENERATED)
  file(GLOB made ${GENERATED}/*)
  foreach(file ${made})
    get_filename_component(name ${file} NAME)
    list(APPEND served ${name})
    configure_file(${file} ${BUILD}/${name} COPYONLY)
  endforeach()
endif()
# Nothing else stays in the folder (a page file since removed, say): it is all served.
file(GLOB present RELATIVE ${BUILD} ${BUILD}/*)
foreach(name ${present})
  string(REGEX REPLACE "\\.gz$" "" original ${name})
  if(NOT original IN_LIST served)
    file(REMOVE_RECURSE ${BUILD}/${name})
  endif()
endforeach()
foreach(name ${served})
  file(ARCHIVE_CREATE OUTPUT ${BUILD}/${name}.gz PATHS ${BUILD}/${name} FORMAT raw COMPRESSION GZip
       COMPRESSION_LEVEL 9)
endforeach()
