# cmake -DPACKAGE=<file> -DRECORD=<file> -P RecordDigest.cmake
# Build step: records the SHA-256 of the package about to be embedded, as 64 hexadecimal digits
# without a line end. The utility compares the embedded package with it before a run sends
# anything (firmware/PackageDigest.h).
foreach(var PACKAGE RECORD)
    if(NOT DEFINED ${var} OR "${${var}}" STREQUAL "")
        message(FATAL_ERROR "RecordDigest.cmake: ${var} not given")
    endif()
endforeach()
file(SHA256 "${PACKAGE}" digest)
file(WRITE "${RECORD}" "${digest}")
