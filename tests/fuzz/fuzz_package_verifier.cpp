// The package layout verifier on any bytes. It must end, never read outside the input, keep at most
// the number of reports asked for while counting all, and reach the same verdict whatever that
// number is. No input shorter than a whole package passes.
#include <cstddef>
#include <cstdint>
#include <span>

#include "tests/fuzz/fuzz_check.h"
#include "tools/package/PackageLayout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const fhx::VerifyReport full = fhx::verifyPackage(bytes);
    ZZ_FUZZ_CHECK(full.violations.size() <= fhx::kDefaultReportCap);
    ZZ_FUZZ_CHECK(full.violationCount >= full.violations.size());
    ZZ_FUZZ_CHECK(!full.ok());  // nothing this short is a whole package
    for (const fhx::Violation& v : full.violations) {
        ZZ_FUZZ_CHECK(!v.message.empty());
        ZZ_FUZZ_CHECK(!fhx::formatViolation(v).empty());
    }

    const fhx::VerifyReport capped = fhx::verifyPackage(bytes, 1);
    ZZ_FUZZ_CHECK(capped.violations.size() == 1);
    ZZ_FUZZ_CHECK(capped.violationCount == full.violationCount);
    ZZ_FUZZ_CHECK(capped.violations[0].offset == full.violations[0].offset);
    ZZ_FUZZ_CHECK(capped.violations[0].message == full.violations[0].message);
    return 0;
}
