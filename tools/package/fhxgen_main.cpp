// zz-fhxgen <out-file>: writes the synthetic firmware package.
//
// The package goes to a temporary file beside <out-file> that is renamed over it only when
// complete, so an interrupted run never leaves a partial package under the real name (a build
// would otherwise embed it).
#include "tools/package/PackageLayout.h"
#include "platform/linux/UniqueFd.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

class WriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::string errnoText(const std::string& what, const std::string& path) {
    return what + " " + path + ": " + std::strerror(errno);
}

// Removes the temporary file unless the run got as far as renaming it.
class TempFile {
public:
    explicit TempFile(std::string path) : path_(std::move(path)) {}
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        if (!committed_) {
            ::unlink(path_.c_str());
        }
    }
    const std::string& path() const { return path_; }
    void commit() { committed_ = true; }

private:
    std::string path_;
    bool committed_ = false;
};

void writeAll(int fd, std::span<const std::uint8_t> bytes, const std::string& path) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw WriteError(errnoText("cannot write", path));
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
}

void writePackage(const std::string& out) {
    std::string pattern = out + ".XXXXXX";
    platform::UniqueFd fd(::mkstemp(pattern.data()));
    if (!fd.valid()) {
        throw WriteError(errnoText("cannot create a temporary file for", out));
    }
    TempFile temp(pattern);
    // mkstemp creates the file for its owner alone; the package is an ordinary build output.
    if (::fchmod(fd.get(), 0644) != 0) {
        throw WriteError(errnoText("cannot set the mode of", temp.path()));
    }
    fhx::generatePackage(
        [&](std::span<const std::uint8_t> chunk) { writeAll(fd.get(), chunk, temp.path()); });
    if (!fd.close()) {
        throw WriteError(errnoText("cannot close", temp.path()));
    }
    if (::rename(temp.path().c_str(), out.c_str()) != 0) {
        throw WriteError(errnoText("cannot rename " + temp.path() + " to", out));
    }
    temp.commit();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '\0') {
        std::fprintf(stderr, "usage: zz-fhxgen <out-file>\n");
        return 2;
    }
    try {
        writePackage(argv[1]);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zz-fhxgen: %s\n", e.what());
        return 2;
    }
    return 0;
}
