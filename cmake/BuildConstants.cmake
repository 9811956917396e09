# The product constants reach the program as UTF-16 texts in one generated header.
function(zz_escape_utf16 out text)
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

zz_escape_utf16(ZZ_PRODUCT_ESC "${FDU_PRODUCT_NAME}")
zz_escape_utf16(ZZ_FILE_ESC "${FDU_FIRMWARE_FILE_NAME}")
zz_escape_utf16(ZZ_FLASH_ESC "${FDU_FLASH_MODE_DEVICE_NAME}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildConstants.h.in
               ${CMAKE_BINARY_DIR}/generated/BuildConstants.h @ONLY)
