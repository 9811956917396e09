# cmake -DCHECK=<zz-fhxcheck> -DPACKAGE=<file> -DSTAMP=<stamp> -DALLOW=<ON|OFF> -P VerifyPackage.cmake
# Build step: checks the package that is about to be embedded. A package that fails the check
# fails the build with the checker's report, unless ALLOW is set for a deliberately different real
# package; then the report is shown as a warning and the build goes on.
foreach(var CHECK PACKAGE STAMP)
    if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
        message(FATAL_ERROR "VerifyPackage.cmake: ${var} not given")
    endif()
endforeach()

# A stamp left by an earlier run must not outlive a failed check.
file(REMOVE "${STAMP}")

execute_process(COMMAND "${CHECK}" "${PACKAGE}"
                RESULT_VARIABLE result
                OUTPUT_VARIABLE report
                ERROR_VARIABLE report)
string(STRIP "${report}" report)

if(result STREQUAL "0")
    file(TOUCH "${STAMP}")
    return()
endif()

if(result STREQUAL "1" AND ALLOW)
    message(WARNING
        "The firmware package ${PACKAGE} does not have the expected layout and is embedded anyway, "
        "because FDU_ALLOW_UNVERIFIED_PACKAGE is ON. Make sure this is the package you mean to "
        "ship.\n${report}")
    file(TOUCH "${STAMP}")
    return()
endif()

if(result STREQUAL "1")
    message(FATAL_ERROR
        "The firmware package ${PACKAGE} fails the layout check:\n${report}\n"
        "Embed a package with the expected layout, or set FDU_ALLOW_UNVERIFIED_PACKAGE=ON to embed "
        "this one deliberately.")
endif()
# Status 2 or a crash: the package could not be checked at all, which no option waves through.
message(FATAL_ERROR "The firmware package ${PACKAGE} could not be checked (status ${result}):\n${report}")
