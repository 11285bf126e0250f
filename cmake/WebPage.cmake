# The web game in build/<preset>/: quobble.js and quobble.wasm, the assets packed into
# quobble.data, the page, manifest and icons, and the service worker, whose cache is named after
# the build's files so that a new build replaces the old one on the next start.
target_link_options(quobble PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sEXIT_RUNTIME=0 -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=[FS,IDBFS,UTF8ToString,addRunDependency,removeRunDependency]
  # What the SDL built for the web calls in the page (autoResumeAudioContext starts the sound on
  # the first touch or click).
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/cmake/web/library-functions.json"
  -lidbfs.js
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets")

set(web_dir "${CMAKE_SOURCE_DIR}/web")
add_custom_command(TARGET quobble POST_BUILD
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${web_dir} -DOUT=${CMAKE_BINARY_DIR} -P "${CMAKE_SOURCE_DIR}/cmake/WebFiles.cmake"
  COMMENT "Page, manifest and service worker of the web game"
  VERBATIM)
