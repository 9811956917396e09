# Tests of the Windows build's distribution (label "packaging"): deploy.sh on a probe of known
# imports, then the utility's own portable folder and installer, made the way `./zazizo windows`
# makes them but in this build's folder, installed, started and uninstalled in a fresh Wine prefix.
# Included from the top-level CMakeLists.txt after app/, in a Windows build with tests.
if(NOT WIN32 OR NOT ZZ_BUILD_TESTS OR NOT TARGET ZazizoZED OR NOT TARGET zazizozed-probe)
    return()
endif()

set(zz_dist_scripts "${CMAKE_CURRENT_LIST_DIR}")
set(zz_dist_work "${CMAKE_BINARY_DIR}/packaging/windows")

# The probe: an executable importing a C++ DLL of its own.
add_library(zz_deploy_probe_library SHARED "${zz_dist_scripts}/deploy-probe/probe_library.cpp")
add_executable(zz_deploy_probe "${zz_dist_scripts}/deploy-probe/probe.cpp")
target_link_libraries(zz_deploy_probe PRIVATE zz_deploy_probe_library)
set_target_properties(zz_deploy_probe zz_deploy_probe_library PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY "${zz_dist_work}/probe")
add_test(NAME windows_deploy_imports
         COMMAND sh "${zz_dist_scripts}/deploy-test.sh" $<TARGET_FILE:zz_deploy_probe>
                 $<TARGET_FILE:zz_deploy_probe_library> "${zz_dist_work}/deploy-test")
set_tests_properties(windows_deploy_imports PROPERTIES LABELS "windows;packaging")

# Qt's prefix: the folder above the bin/ that holds Qt6Core.dll.
get_target_property(zz_qt_core_dll Qt6::Core IMPORTED_LOCATION_RELEASE)
if(NOT zz_qt_core_dll)
    get_target_property(zz_qt_core_dll Qt6::Core IMPORTED_LOCATION)
endif()
get_filename_component(zz_qt_prefix "${zz_qt_core_dll}" DIRECTORY)
get_filename_component(zz_qt_prefix "${zz_qt_prefix}" DIRECTORY)

set(zz_dist_folder "${zz_dist_work}/dist/ZazizoZED")
set(zz_dist_setup "${zz_dist_work}/dist/ZazizoZED-${PROJECT_VERSION}-setup.exe")
add_test(NAME windows_portable_folder
         COMMAND sh "${zz_dist_scripts}/deploy.sh" $<TARGET_FILE:ZazizoZED> "${zz_qt_prefix}"
                 "${zz_dist_folder}" $<TARGET_FILE:zazizozed-probe>)
add_test(NAME windows_installer_build
         COMMAND sh "${zz_dist_scripts}/make-installer.sh" "${zz_dist_folder}" "${PROJECT_VERSION}"
                 "${zz_dist_setup}")
add_test(NAME installer_under_wine
         COMMAND sh "${zz_dist_scripts}/check-installer.sh" "${zz_dist_setup}" "${zz_dist_folder}"
                 "${zz_dist_work}/installer-test")
set_tests_properties(windows_portable_folder PROPERTIES
    LABELS "windows;packaging" FIXTURES_SETUP zz_windows_folder)
set_tests_properties(windows_installer_build PROPERTIES
    LABELS "windows;packaging" FIXTURES_REQUIRED zz_windows_folder FIXTURES_SETUP zz_windows_setup)
set_tests_properties(installer_under_wine PROPERTIES
    LABELS "windows;packaging;e2e" FIXTURES_REQUIRED "zz_windows_folder;zz_windows_setup"
    TIMEOUT 600)
