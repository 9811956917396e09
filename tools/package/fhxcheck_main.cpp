// zz-fhxcheck <file>: checks a firmware package against the package layout.
// Exit status: 0 clean, 1 layout violations (each printed with its offset), 2 usage or I/O error.
#include "tools/package/PackageLayout.h"
#include "platform/linux/UniqueFd.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

// A read-only mapping of a whole file, unmapped on scope exit.
class Mapping {
public:
    Mapping(void* address, std::size_t size) : address_(address), size_(size) {}
    Mapping(const Mapping&) = delete;
    Mapping& operator=(const Mapping&) = delete;
    ~Mapping() {
        if (address_ != MAP_FAILED) {
            ::munmap(address_, size_);
        }
    }
    bool valid() const { return address_ != MAP_FAILED; }
    // The verifier reads front to back once: let the kernel read ahead generously.
    void adviseSequential() const { ::madvise(address_, size_, MADV_SEQUENTIAL); }
    std::span<const std::uint8_t> bytes() const {
        return {static_cast<const std::uint8_t*>(address_), size_};
    }

private:
    void* address_;
    std::size_t size_;
};

int report(const char* path, std::span<const std::uint8_t> bytes) {
    const fhx::VerifyReport result = fhx::verifyPackage(bytes);
    if (result.ok()) {
        std::printf("%s: package layout OK (%zu bytes)\n", path, bytes.size());
        return 0;
    }
    for (const fhx::Violation& v : result.violations) {
        std::printf("%s: %s\n", path, fhx::formatViolation(v).c_str());
    }
    if (result.violationCount > result.violations.size()) {
        std::printf(
            "%s: ... and %llu more\n", path,
            static_cast<unsigned long long>(result.violationCount - result.violations.size()));
    }
    std::printf("%s: %llu layout violation(s): not a valid firmware package\n", path,
                static_cast<unsigned long long>(result.violationCount));
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zz-fhxcheck <file>\n");
        return 2;
    }
    const char* path = argv[1];
    platform::UniqueFd fd(::open(path, O_RDONLY | O_CLOEXEC));
    if (!fd.valid()) {
        std::fprintf(stderr, "zz-fhxcheck: cannot open %s: %s\n", path, std::strerror(errno));
        return 2;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        std::fprintf(stderr, "zz-fhxcheck: cannot stat %s: %s\n", path, std::strerror(errno));
        return 2;
    }
    if (!S_ISREG(st.st_mode)) {
        std::fprintf(stderr, "zz-fhxcheck: %s is not a regular file\n", path);
        return 2;
    }
    const auto size = static_cast<std::size_t>(st.st_size);
    if (size == 0) {
        return report(path, {});  // an empty file cannot be mapped, and is simply wrong
    }
    const Mapping map(::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd.get(), 0), size);
    if (!map.valid()) {
        std::fprintf(stderr, "zz-fhxcheck: cannot map %s: %s\n", path, std::strerror(errno));
        return 2;
    }
    map.adviseSequential();
    return report(path, map.bytes());
}
