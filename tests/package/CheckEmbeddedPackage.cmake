# cmake -DOBJCOPY= -DSHA256SUM= -DEXECUTABLE= -DPACKAGE= -DSECTION= -DWORK_DIR= -P CheckEmbeddedPackage.cmake
# Cuts the resource section out of the executable and compares its SHA-256 with the package file's.
set(extracted "${WORK_DIR}/embedded_package.bin")
file(REMOVE "${extracted}")
execute_process(COMMAND "${OBJCOPY}" -O binary "--only-section=${SECTION}" "${EXECUTABLE}" "${extracted}"
                RESULT_VARIABLE rc ERROR_VARIABLE err)
if(NOT rc EQUAL 0 OR NOT EXISTS "${extracted}")
    message(FATAL_ERROR "objcopy could not extract ${SECTION} from ${EXECUTABLE}: ${err}")
endif()

function(sha256_of file out)
    execute_process(COMMAND "${SHA256SUM}" "${file}" RESULT_VARIABLE rc OUTPUT_VARIABLE line)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "sha256sum failed on ${file}")
    endif()
    string(REGEX MATCH "^[0-9a-f]+" sum "${line}")
    set(${out} "${sum}" PARENT_SCOPE)
endfunction()

sha256_of("${extracted}" embedded)
sha256_of("${PACKAGE}" expected)
file(SIZE "${extracted}" embedded_size)
file(SIZE "${PACKAGE}" expected_size)
file(REMOVE "${extracted}")  # 77 MB: not kept in the build tree
message(STATUS "${SECTION} in ${EXECUTABLE}: ${embedded_size} bytes, SHA-256 ${embedded}")
message(STATUS "package ${PACKAGE}: ${expected_size} bytes, SHA-256 ${expected}")
if(NOT embedded STREQUAL expected OR NOT embedded_size EQUAL expected_size)
    message(FATAL_ERROR "the executable does not hold the package byte for byte")
endif()
