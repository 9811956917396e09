# The firmware package of this build: generated unless FDU_PACKAGE_FILE names one, always checked
# against the package layout before it is embedded. Included from tools/CMakeLists.txt after the
# package tools are defined.
#
# zz_embed_firmware_package(<target>) links the checked package into <target> as resource type 10
# (RCDATA), id 111, with the SHA-256 recorded from it as id 211 (zz_embed_package).

set(ZZ_PACKAGE_DIR "${CMAKE_BINARY_DIR}/package")

# The generator and the checker run at build time, so they are programs of the build machine: a
# cross-build builds them with the build machine's compiler, apart from its own targets.
if(CMAKE_CROSSCOMPILING)
    include(ExternalProject)
    set(zz_host_tools "${CMAKE_BINARY_DIR}/package-tools")
    set(zz_fhxgen "${zz_host_tools}/package/zz-fhxgen")
    set(zz_fhxcheck "${zz_host_tools}/package/zz-fhxcheck")
    ExternalProject_Add(zz_package_tools
        SOURCE_DIR "${PROJECT_SOURCE_DIR}/tools/package/host"
        BINARY_DIR "${zz_host_tools}"
        CMAKE_ARGS -DCMAKE_BUILD_TYPE=Release
        INSTALL_COMMAND ""
        BUILD_BYPRODUCTS "${zz_fhxgen}" "${zz_fhxcheck}")
    set(zz_fhxgen_depends zz_package_tools "${zz_fhxgen}")
    set(zz_fhxcheck_depends zz_package_tools "${zz_fhxcheck}")
else()
    set(zz_fhxgen "$<TARGET_FILE:zz-fhxgen>")
    set(zz_fhxcheck "$<TARGET_FILE:zz-fhxcheck>")
    set(zz_fhxgen_depends zz-fhxgen)
    set(zz_fhxcheck_depends zz-fhxcheck)
endif()

if(FDU_PACKAGE_FILE STREQUAL "")
    set(zz_package "${ZZ_PACKAGE_DIR}/${FDU_FIRMWARE_FILE_NAME}")
    add_custom_command(
        OUTPUT "${zz_package}"
        COMMAND "${CMAKE_COMMAND}" -E make_directory "${ZZ_PACKAGE_DIR}"
        COMMAND "${zz_fhxgen}" "${zz_package}"
        DEPENDS ${zz_fhxgen_depends}
        COMMENT "Generating the synthetic firmware package ${FDU_FIRMWARE_FILE_NAME}"
        VERBATIM)
else()
    get_filename_component(zz_package "${FDU_PACKAGE_FILE}" ABSOLUTE BASE_DIR "${CMAKE_SOURCE_DIR}")
    if(NOT EXISTS "${zz_package}" OR IS_DIRECTORY "${zz_package}")
        message(FATAL_ERROR "FDU_PACKAGE_FILE: no such file: ${zz_package}")
    endif()
    message(STATUS "Firmware package: ${zz_package}")
endif()

# The option is part of the command line, so switching it makes Ninja check the package again:
# a stamp written under ON must not let a broken package through once the option is OFF.
set(zz_package_stamp "${ZZ_PACKAGE_DIR}/package.verified")
set(zz_verify_script "${PROJECT_SOURCE_DIR}/tools/package/VerifyPackage.cmake")
if(FDU_ALLOW_UNVERIFIED_PACKAGE)
    set(zz_allow ON)
else()
    set(zz_allow OFF)
endif()
add_custom_command(
    OUTPUT "${zz_package_stamp}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${ZZ_PACKAGE_DIR}"
    COMMAND "${CMAKE_COMMAND}" "-DCHECK=${zz_fhxcheck}" "-DPACKAGE=${zz_package}"
            "-DSTAMP=${zz_package_stamp}" "-DALLOW=${zz_allow}" -P "${zz_verify_script}"
    DEPENDS "${zz_package}" ${zz_fhxcheck_depends} "${zz_verify_script}"
    COMMENT "Checking the layout of the firmware package"
    VERBATIM)
add_custom_target(zz_firmware_package DEPENDS "${zz_package_stamp}")

# Directory variables do not reach app/ or tests/: the path travels as a global property.
set_property(GLOBAL PROPERTY ZZ_FIRMWARE_PACKAGE_FILE "${zz_package}")

function(zz_embed_firmware_package target)
    get_property(package GLOBAL PROPERTY ZZ_FIRMWARE_PACKAGE_FILE)
    zz_embed_package(${target} "${package}" DEPENDS zz_firmware_package)
endfunction()
