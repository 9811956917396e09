# Testing the Windows cross-build: GoogleTest built from source for the target, and every test
# program started under Wine by wine-run.sh (CMAKE_CROSSCOMPILING_EMULATOR), in a Wine prefix of
# this build's own. Included from tests/CMakeLists.txt in a Windows build.

set(ZZ_GOOGLETEST_SOURCE "/usr/src/googletest" CACHE PATH
    "GoogleTest sources to build for the target (Debian package googletest)")
if(NOT EXISTS "${ZZ_GOOGLETEST_SOURCE}/CMakeLists.txt")
    message(FATAL_ERROR "ZZ_GOOGLETEST_SOURCE: no GoogleTest sources in ${ZZ_GOOGLETEST_SOURCE}")
endif()
set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
# GoogleTest is not ours to keep free of warnings: build it without this project's warning flags.
get_directory_property(zz_saved_options COMPILE_OPTIONS)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
add_subdirectory("${ZZ_GOOGLETEST_SOURCE}" "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL SYSTEM)
set_directory_properties(PROPERTIES COMPILE_OPTIONS "${zz_saved_options}")
# GoogleTest's own build names its targets GTest::gtest and GTest::gtest_main as well.
if(NOT TARGET GTest::gtest)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
endif()

# add_test() puts the emulator before every cross-built program.
set(ZZ_WINEPREFIX "${CMAKE_BINARY_DIR}/wine" CACHE PATH "Wine prefix the tests run in")
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run.sh;${ZZ_WINEPREFIX}")
