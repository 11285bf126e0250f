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

# The link packs the assets: it runs again when one of them changes.
file(GLOB_RECURSE web_assets CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/assets/*")
set_property(TARGET quobble APPEND PROPERTY LINK_DEPENDS ${web_assets})

set(web_dir "${CMAKE_SOURCE_DIR}/web")
# Copied again whenever the game is linked or one of the page's files changes.
file(GLOB web_page_sources CONFIGURE_DEPENDS "${web_dir}/*")
add_custom_command(OUTPUT "${CMAKE_BINARY_DIR}/sw.js"
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${web_dir} -DOUT=${CMAKE_BINARY_DIR} -P "${CMAKE_SOURCE_DIR}/cmake/WebFiles.cmake"
  DEPENDS quobble ${web_page_sources} "${CMAKE_SOURCE_DIR}/cmake/WebFiles.cmake"
  COMMENT "Page, manifest and service worker of the web game"
  VERBATIM)
add_custom_target(quobble_web_page ALL DEPENDS "${CMAKE_BINARY_DIR}/sw.js")
