# A file named *Desktop.cpp or *Web.cpp is the one target's side of a piece that differs: drops the
# other target's files from the list.
function(quobble_keep_target_sources list)
  if(EMSCRIPTEN)
    list(FILTER ${list} EXCLUDE REGEX "Desktop\\.cpp$")
  else()
    list(FILTER ${list} EXCLUDE REGEX "Web\\.cpp$")
  endif()
  set(${list} ${${list}} PARENT_SCOPE)
endfunction()

# A library is one or more src/ folders; each folder is one subsystem. Sources are globbed so that a
# new file needs no edit here; CONFIGURE_DEPENDS re-runs the glob when files come or go.
# quobble_module(name [FOLDERS f...] DEPS ...): FOLDERS defaults to the folder of the same name.
function(quobble_module name)
  cmake_parse_arguments(ARG "" "" "FOLDERS;DEPS" ${ARGN})
  if(NOT ARG_FOLDERS)
    set(ARG_FOLDERS ${name})
  endif()
  set(sources "")
  foreach(folder ${ARG_FOLDERS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         "${CMAKE_SOURCE_DIR}/src/${folder}/*.cpp" "${CMAKE_SOURCE_DIR}/src/${folder}/*.c")
    list(APPEND sources ${found})
  endforeach()
  quobble_keep_target_sources(sources)
  set(scope PUBLIC)
  if(sources)
    add_library(quobble_${name} STATIC ${sources})
  else()
    # A folder with headers only (or none yet) still takes part in the dependency graph.
    add_library(quobble_${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(quobble_${name} ${scope} "${CMAKE_SOURCE_DIR}/src")
  target_link_libraries(quobble_${name} ${scope} ${ARG_DEPS})
  target_compile_definitions(quobble_${name} ${scope} QUOBBLE_ASSETS_DIR="${QUOBBLE_ASSETS_DIR}"
                             QUOBBLE_VERSION="${PROJECT_VERSION}")
endfunction()

# Tests: every tests/<folder>/*_test.cpp joins one executable per folder and label.
# A file named *_render_test.cpp needs a display (label render), *_scenario_test.cpp runs a whole
# scene (label scenario); every other test is a unit test.
function(quobble_tests folder)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB all CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*_test.cpp")
  set(render "")
  set(scenario "")
  set(unit "")
  foreach(f ${all})
    if(f MATCHES "_render_test\\.cpp$")
      list(APPEND render ${f})
    elseif(f MATCHES "_scenario_test\\.cpp$")
      list(APPEND scenario ${f})
    else()
      list(APPEND unit ${f})
    endif()
  endforeach()
  foreach(label unit scenario render)
    if(${label})
      set(exe tests_${folder}_${label})
      add_executable(${exe} ${${label}})
      target_link_libraries(${exe} PRIVATE ${ARG_DEPS} quobble_test_support GTest::gtest_main GTest::gmock)
      gtest_discover_tests(${exe} PROPERTIES LABELS ${label} DISCOVERY_TIMEOUT 60
                           WORKING_DIRECTORY "${CMAKE_BINARY_DIR}")
    endif()
  endforeach()
endfunction()
