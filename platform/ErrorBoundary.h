// The boundary of every printer-layer operation and of the package name check: an unexpected
// error inside is shown in the system error box captioned "DIV Eza" with the error's own text,
// and the operation returns its failure value. Nothing thrown below ever reaches the workflow.
#pragma once

#include <exception>
#include <string_view>

namespace platform {

// Shows `what` (UTF-8) in the "DIV Eza" box. Allocates nothing of its own, so that even a failed
// allocation can be told. Never throws.
void showUnexpectedError(std::string_view what) noexcept;

template <typename Result, typename Body>
Result guarded(Result failure, Body&& body) noexcept {
    try {
        return body();
    } catch (const std::exception& e) {
        showUnexpectedError(e.what());
    } catch (...) {
        showUnexpectedError("Unknown error");
    }
    return failure;
}

}  // namespace platform
