# The web build's libraries: SDL2, SDL2_ttf (with FreeType) and Box2D built for WebAssembly by
# scripts/web-deps into a cache folder (QUOBBLE_WEB_DEPS), and the header-only libraries linked
# into its include folder. GL is the browser's WebGL 2 and HTTP its fetch, so neither links anything.
set(QUOBBLE_WEB_DEPS "$ENV{QUOBBLE_WEB_DEPS}" CACHE PATH "Folder of the web libraries (scripts/web-deps prints it)")
if(NOT EXISTS "${QUOBBLE_WEB_DEPS}/.complete")
  message(FATAL_ERROR "No web libraries in '${QUOBBLE_WEB_DEPS}': run scripts/build web, which builds them")
endif()
# SDL2_ttf's package looks FreeType up with CMake's module, which these answer.
set(FREETYPE_LIBRARY "${QUOBBLE_WEB_DEPS}/lib/libfreetype.a" CACHE FILEPATH "")
set(FREETYPE_INCLUDE_DIRS "${QUOBBLE_WEB_DEPS}/include/freetype2" CACHE PATH "")
# Only these: Emscripten's own folder has an SDL2 package that would pull in its downloading port.
foreach(package SDL2 SDL2_ttf box2d)
  find_package(${package} CONFIG REQUIRED PATHS "${QUOBBLE_WEB_DEPS}/lib/cmake/${package}" NO_DEFAULT_PATH
               NO_CMAKE_FIND_ROOT_PATH)
endforeach()
if(NOT TARGET SDL2_ttf::SDL2_ttf)
  add_library(SDL2_ttf::SDL2_ttf ALIAS SDL2_ttf::SDL2_ttf-static)
endif()

function(quobble_web_headers name)
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} INTERFACE "${QUOBBLE_WEB_DEPS}/include")
  target_compile_definitions(${name} INTERFACE ${ARGN})
endfunction()
quobble_web_headers(nlohmann_json::nlohmann_json)
quobble_web_headers(fmt::fmt FMT_HEADER_ONLY=1)
quobble_web_headers(glm::glm)
quobble_web_headers(CLI11::CLI11)

add_library(quobble_gl INTERFACE)
add_library(quobble_http INTERFACE)

# Headers that stand in for what the toolchain's C++ library lacks.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/src/engine/platform/webinclude")
# emcc warns of the coroutine names' old home on every file.
add_compile_options(-Wno-deprecated-experimental-coroutine)
