# Every third-party library the game uses, found once for the whole tree.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

find_package(SDL2 CONFIG REQUIRED)
find_package(OpenGL REQUIRED COMPONENTS OpenGL EGL)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(IMGUI REQUIRED IMPORTED_TARGET imgui)
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
# Bullet's own CMake config carries broken relative paths; pkg-config is reliable.
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)

find_package(nlohmann_json CONFIG REQUIRED)
find_package(glm CONFIG REQUIRED)
find_package(SQLite3 REQUIRED)

# Recast/Detour ship neither pkg-config nor CMake files on Debian.
find_path(RECAST_INCLUDE_DIR Recast.h PATH_SUFFIXES recastnavigation REQUIRED)
foreach(lib Recast Detour DetourCrowd)
  find_library(${lib}_LIBRARY NAMES ${lib} REQUIRED)
  add_library(Recast::${lib} UNKNOWN IMPORTED)
  set_target_properties(Recast::${lib} PROPERTIES
    IMPORTED_LOCATION "${${lib}_LIBRARY}"
    INTERFACE_INCLUDE_DIRECTORIES "${RECAST_INCLUDE_DIR}")
endforeach()
set_property(TARGET Recast::DetourCrowd APPEND PROPERTY INTERFACE_LINK_LIBRARIES Recast::Detour)

if(BRANNOCK_BUILD_TESTS)
  find_package(GTest CONFIG REQUIRED)
endif()
if(BRANNOCK_BUILD_BENCH)
  find_package(benchmark CONFIG REQUIRED)
endif()
