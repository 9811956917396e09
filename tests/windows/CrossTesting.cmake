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
set(ZZ_WINE_RUN "${CMAKE_CURRENT_LIST_DIR}/wine-run.sh")
set(CMAKE_CROSSCOMPILING_EMULATOR "${ZZ_WINE_RUN};${ZZ_WINEPREFIX}")

# The DLLs the test programs load are found where they were built, not copied: Qt's (its plugins
# are found beside them, from Qt6Core.dll's own place) and the compiler's runtime, the very one Qt
# was built with. WINEPATH adds folders to the DLL search, as Windows paths (Wine's drive Z: is /).
get_target_property(zz_qt_core Qt6::Core IMPORTED_LOCATION_RELEASE)
if(NOT zz_qt_core)
    get_target_property(zz_qt_core Qt6::Core IMPORTED_LOCATION)
endif()
get_filename_component(zz_qt_bin "${zz_qt_core}" DIRECTORY)
set(zz_dll_dirs "${zz_qt_bin}")
foreach(dll libstdc++-6.dll libwinpthread-1.dll)
    execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=${dll}
                    OUTPUT_VARIABLE zz_dll OUTPUT_STRIP_TRAILING_WHITESPACE)
    get_filename_component(zz_dll_dir "${zz_dll}" DIRECTORY)
    get_filename_component(zz_dll_dir "${zz_dll_dir}" REALPATH)
    list(APPEND zz_dll_dirs "${zz_dll_dir}")
endforeach()
list(REMOVE_DUPLICATES zz_dll_dirs)
set(zz_wine_path "")
foreach(dir IN LISTS zz_dll_dirs)
    string(REPLACE "/" "\\" dir "${dir}")
    list(APPEND zz_wine_path "Z:${dir}")
endforeach()
# One ENVIRONMENT entry: the ";" between the folders must stay inside it.
string(REPLACE ";" "\\;" zz_wine_path "${zz_wine_path}")
set(ZZ_WINE_ENVIRONMENT "WINEPATH=${zz_wine_path}")
