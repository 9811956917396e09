// The check that the package built into this utility suits the product it was built for, made on
// the two names alone (the product name and the package's file name; the bytes are never read).
#pragma once

#include <cstdint>

namespace firmware {

// Result codes of Lib_FlashFileValidityCheck.
enum FlashFileCheckCode : std::int32_t {
    kFlashFileNameMissing = 0,        // product name or file name not given
    kFlashFileSuitsProduct = 1,       // accepted; the build text has been written
    kFlashFileMismatch = 2,           // the file name lacks the product's firmware-name prefix
    kFlashFileUnsigned = 3,           // no "secure_signed" in the file name
    kFlashFileBadExtension = 4,       // no ".fhx" in the file name
    kFlashFileUnsupportedProduct = 5  // the product is not in the product table
};

// The `StrRes_` key of the message App_IsCorrectFlashFile shows for a result code other than 1.
const char* flashFileCheckMessageKey(std::int32_t code);

}  // namespace firmware

// Checks `param_FhxFileNameStr` against `param_ProductNameStr` (both zero-terminated) and returns
// one of the codes above. On 1 the build text taken from the file name, followed by the suffix
// of the product's prefix, is written to `param_FWBuildStr`: at most `param_FWBuildStrSize` code
// units including the terminator, cut short (never mid surrogate pair) when it does not fit.
// A null buffer or a size below 1 receives nothing. On any other code the buffer is untouched.
// Code 0 also shows the "DIV Eza" system error box, returning once it has been dismissed.
// Never throws: an unexpected failure is shown in that box and answered with -1.
std::int32_t Lib_FlashFileValidityCheck(const char16_t* param_ProductNameStr,
                                        const char16_t* param_FhxFileNameStr,
                                        char16_t* param_FWBuildStr,
                                        std::int32_t param_FWBuildStrSize) noexcept;
