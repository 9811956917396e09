#include "firmware/FlashFileCheck.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <exception>
#include <string_view>

#include "platform/ErrorBoundary.h"
#include "platform/Platform.h"

namespace firmware {

namespace {

using std::u16string_view;

struct PrefixRule {
    u16string_view prefix;
    u16string_view suffix;  // appended to the build text when this prefix is chosen
};

struct ProductRow {
    u16string_view product;
    PrefixRule first;
    PrefixRule second;  // empty prefix: the row has one prefix only
};

constexpr u16string_view kPrefix009 = u"io_pelkin_dist_pp1_009.";
constexpr u16string_view kPrefix013 = u"io_pelkin_dist_pp1_013.";
constexpr u16string_view kPrefix016 = u"io_pelkin_dist_pp1_016.";
constexpr u16string_view kPrefix017 = u"io_pelkin_dist_pp1_017.";
constexpr u16string_view kPrefix020 = u"io_pelkin_dist_pp1_020.";
constexpr u16string_view kPrefix021 = u"io_pelkin_dist_pp1_021.";
constexpr u16string_view kPrefix023 = u"io_pelkin_dist_pp1_023.";

constexpr PrefixRule kOldColormap{kPrefix017, u" ->017 (Old colormap)"};
constexpr PrefixRule kNewColormap{kPrefix023, u" ->023 (New Colormap)"};

// Consulted in this order; names, prefixes and suffixes are compared and written exactly so,
// including the differing capitals of "colormap".
constexpr std::array<ProductRow, 12> kProducts{{
    {u"MORVANE 410q", {kPrefix009, u" ->Br_009"}, {kPrefix020, u" ->Br_020:M01_Best Colormap"}},
    {u"YAVGroup Tn3400", {kPrefix013, {}}, {}},
    {u"QUENLOTT RXP5101", {kPrefix016, {}}, {}},
    {u"QUENLOTT RXP5102", {kPrefix016, {}}, {}},
    {u"QUENLOTT RXP5103", {kPrefix016, {}}, {}},
    {u"QUENLOTT RXP5104", {kPrefix016, {}}, {}},
    {u"MORVANE TKV410", {kPrefix016, {}}, {}},
    {u"kellarin jWB-Z", {kPrefix016, {}}, {}},
    {u"QUENLOTT NMC7300", kOldColormap, kNewColormap},
    {u"OSK LABEL HueStream 5", kOldColormap, kNewColormap},
    {u"NOL PKR6600u", kOldColormap, kNewColormap},
    {u"QUENLOTT LWT8800", {kPrefix021, {}}, {}},
}};

bool contains(u16string_view text, u16string_view part) {
    return text.find(part) != u16string_view::npos;
}

// Writes into the caller's buffer without ever passing its end, keeping it terminated. Once a
// piece has been cut short nothing more is appended, so the text is a clean prefix of the whole.
class BoundedText {
public:
    // A null buffer or a size below 1 has no room even for the terminator: it is left alone.
    BoundedText(char16_t* buffer, std::int32_t size)
        : buffer_(size > 0 ? buffer : nullptr),
          capacity_(buffer_ != nullptr ? static_cast<std::size_t>(size) - 1 : 0) {
        terminate();
    }

    void append(u16string_view piece) {
        if (buffer_ == nullptr || truncated_) {
            return;
        }
        std::size_t n = std::min(piece.size(), capacity_ - length_);
        if (n < piece.size()) {
            truncated_ = true;
            // Half a surrogate pair is no character: leave the pair out whole.
            if (n > 0 && isHighSurrogate(piece[n - 1])) {
                --n;
            }
        }
        std::copy_n(piece.data(), n, buffer_ + length_);
        length_ += n;
        terminate();
    }

private:
    static bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
    void terminate() {
        if (buffer_ != nullptr) {
            buffer_[length_] = u'\0';
        }
    }

    char16_t* buffer_;
    std::size_t capacity_;  // code units of text, terminator excluded
    std::size_t length_ = 0;
    bool truncated_ = false;
};

std::int32_t check(const char16_t* productName, const char16_t* fileName, char16_t* buildText,
                   std::int32_t buildTextSize) {
    if (productName == nullptr || fileName == nullptr) {
        platform::current().showErrorBox(
            u"DIV Eza", u"AUTO_BUILD ERROR: Firmware file name OR Product name missing!");
        return kFlashFileNameMissing;
    }
    const u16string_view name(fileName);
    const u16string_view product(productName);

    // Extension and signature come before the product: a badly named package is refused as such
    // whatever product it was paired with.
    if (!contains(name, u".fhx")) {
        return kFlashFileBadExtension;
    }
    if (!contains(name, u"secure_signed")) {
        return kFlashFileUnsigned;
    }

    const auto row = std::find_if(kProducts.begin(), kProducts.end(),
                                  [&](const ProductRow& r) { return r.product == product; });
    if (row == kProducts.end()) {
        return kFlashFileUnsupportedProduct;
    }

    // With two prefixes the first wins when present; otherwise the second is taken untested, so
    // that its absence below reports a mismatch.
    const PrefixRule& rule =
        row->second.prefix.empty() || contains(name, row->first.prefix) ? row->first : row->second;
    const std::size_t at = name.find(rule.prefix);
    if (at == u16string_view::npos) {
        return kFlashFileMismatch;
    }

    BoundedText out(buildText, buildTextSize);  // empties the caller's text
    const u16string_view rest = name.substr(at + rule.prefix.size());
    if (rest.empty()) {
        return kFlashFileSuitsProduct;  // nothing follows the prefix: no build text, no suffix
    }
    out.append(rest.substr(0, rest.find(u'_')));
    out.append(rule.suffix);
    return kFlashFileSuitsProduct;
}

}  // namespace

const char* flashFileCheckMessageKey(std::int32_t code) {
    switch (code) {
        case kFlashFileNameMissing:
            return "StrRes_FhxFileMissing";
        case kFlashFileMismatch:
            return "StrRes_FhxMismatch";
        case kFlashFileUnsigned:
            return "StrRes_FhxUnsigned";
        case kFlashFileBadExtension:
            return "StrRes_FhxInvalidExtension";
        case kFlashFileUnsupportedProduct:
            return "StrRes_FhxUnsupportedProduct";
        default:
            return "StrRes_FhxFileError";
    }
}

}  // namespace firmware

std::int32_t Lib_FlashFileValidityCheck(const char16_t* param_ProductNameStr,
                                        const char16_t* param_FhxFileNameStr,
                                        char16_t* param_FWBuildStr,
                                        std::int32_t param_FWBuildStrSize) noexcept {
    return platform::guarded<std::int32_t>(-1, [&] {
        return firmware::check(param_ProductNameStr, param_FhxFileNameStr, param_FWBuildStr,
                               param_FWBuildStrSize);
    });
}
