# A text inside a C string literal (also what resource scripts and the assembler take).
function(zz_c_string_escape out text)
    string(REPLACE "\\" "\\\\" text "${text}")
    string(REPLACE "\"" "\\\"" text "${text}")
    set(${out} "${text}" PARENT_SCOPE)
endfunction()

# The product constants reach the program as UTF-16 texts in one generated header.
zz_c_string_escape(ZZ_PRODUCT_ESC "${FDU_PRODUCT_NAME}")
zz_c_string_escape(ZZ_FILE_ESC "${FDU_FIRMWARE_FILE_NAME}")
zz_c_string_escape(ZZ_FLASH_ESC "${FDU_FLASH_MODE_DEVICE_NAME}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildConstants.h.in
               ${CMAKE_BINARY_DIR}/generated/BuildConstants.h @ONLY)
