# Copies the page's files into the browser build's folder; the service
# worker gets the build's name (a hash of game.js, game.wasm and game.data),
# so that a new build is cached afresh and the old cache dropped.
# cmake -DSOURCE=web/page -DBUILD=build/web -P web/stamp.cmake
set(stamp "")
foreach(file game.js game.wasm game.data)
  file(SHA256 ${BUILD}/${file} hash)
  string(APPEND stamp ${hash})
endforeach()
string(SHA256 stamp "${stamp}")
string(SUBSTRING ${stamp} 0 16 BUILD_ID)
file(GLOB files ${SOURCE}/*)
foreach(file ${files})
  get_filename_component(name ${file} NAME)
  if(name STREQUAL "sw.js")
    configure_file(${file} ${BUILD}/${name} @ONLY)
  else()
    configure_file(${file} ${BUILD}/${name} COPYONLY)
  endif()
endforeach()
