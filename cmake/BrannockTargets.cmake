# Small helpers so that each source folder declares itself in a few lines.
#
#   brannock_library(<name> [DEPS <targets>...])
#       A static library of every .cpp in the calling folder (and its subfolders),
#       with the source root on the include path: includes read "platform/runtime/time.h".
#   brannock_tests(<name> [DEPS <targets>...])
#       One GoogleTest executable of every .cpp in the calling folder, registered with CTest.
#   brannock_bench(<name> [DEPS <targets>...])
#       One Google Benchmark executable of every .cpp in the calling folder.

set(BRANNOCK_SOURCE_ROOT "${CMAKE_SOURCE_DIR}/src")

function(brannock_apply_flags target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor
    -Wold-style-cast -Wcast-align -Woverloaded-virtual -Wimplicit-fallthrough)
  if(BRANNOCK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(BRANNOCK_SANITIZE)
    target_compile_options(${target} PUBLIC -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
    target_link_options(${target} PUBLIC -fsanitize=address,undefined)
  endif()
endfunction()

# The game's sources in batches when BRANNOCK_UNITY_GAME is on (see the list of files kept apart in
# the top CMakeLists.txt).
function(brannock_unity_game target)
  if(BRANNOCK_UNITY_GAME)
    set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${BRANNOCK_UNITY_BATCH})
    # In a batch every file but the first counts as included, so a class or coroutine frame that
    # holds one of its own file's private types would be flagged, though nothing is shared.
    target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
  endif()
endfunction()

function(brannock_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    # A seam made of headers only.
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE "${BRANNOCK_SOURCE_ROOT}")
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
    return()
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC "${BRANNOCK_SOURCE_ROOT}")
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  brannock_apply_flags(${name})
  brannock_unity_game(${name})
endfunction()

function(brannock_tests name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(NOT sources)
    message(STATUS "${name}: no test sources yet")
    return()
  endif()
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/tests" "${BRANNOCK_SOURCE_ROOT}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} brannock_test_support GTest::gtest GTest::gmock GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE
    BRANNOCK_CONTENT_DIR="${BRANNOCK_CONTENT_DIR}" BRANNOCK_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/data")
  brannock_apply_flags(${name})
  if(BRANNOCK_UNITY_TESTS)
    set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${BRANNOCK_UNITY_BATCH})
  endif()
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    # One variable per property: a list here would be split apart on its way to CTest.
    PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=offscreen" ENVIRONMENT_MODIFICATION "SDL_AUDIODRIVER=set:dummy")
endfunction()

function(brannock_bench name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  add_executable(${name} ${sources})
  target_include_directories(${name} PRIVATE "${CMAKE_SOURCE_DIR}/bench" "${BRANNOCK_SOURCE_ROOT}")
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} brannock_bench_support benchmark::benchmark)
  target_compile_definitions(${name} PRIVATE BRANNOCK_CONTENT_DIR="${BRANNOCK_CONTENT_DIR}")
  brannock_apply_flags(${name})
endfunction()

# The game's own subsystems reference each other freely (the stage reads the cards, the cards
# read the game state), so they form one library; each folder adds its sources to it.
# A build that needs only part of the game (the fuzz harnesses) names those sources, relative to
# src/, in BRANNOCK_GAME_SOURCES; every other build takes each folder whole.
function(brannock_game_folder)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
  if(DEFINED BRANNOCK_GAME_SOURCES)
    set(wanted "")
    foreach(source IN LISTS sources)
      file(RELATIVE_PATH relative "${BRANNOCK_SOURCE_ROOT}" "${source}")
      if(relative IN_LIST BRANNOCK_GAME_SOURCES)
        list(APPEND wanted "${source}")
      endif()
    endforeach()
    set(sources ${wanted})
  endif()
  target_sources(brannock_game PRIVATE ${sources})
endfunction()

# Adds every listed subfolder that already declares itself, so folders can be built up
# independently without editing a shared list.
function(brannock_add_folders)
  foreach(dir ${ARGN})
    if(EXISTS "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/CMakeLists.txt")
      add_subdirectory(${dir})
    endif()
  endforeach()
endfunction()
