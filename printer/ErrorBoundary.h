// The boundary of every printer-layer operation: an unexpected error inside is shown in the system
// error box captioned "DIV Eza" with the error's own text, and the operation returns its failure
// value. Nothing thrown below ever reaches the workflow.
#pragma once

#include <exception>
#include <string_view>

namespace printer_detail {

// Shows `what` (UTF-8) in the "DIV Eza" box. Never throws.
void ShowUnexpectedError(std::string_view what) noexcept;

template <typename Result, typename Body>
Result Guarded(Result failure, Body&& body) noexcept {
    try {
        return body();
    } catch (const std::exception& e) {
        ShowUnexpectedError(e.what());
    } catch (...) {
        ShowUnexpectedError("Unknown error");
    }
    return failure;
}

}  // namespace printer_detail
