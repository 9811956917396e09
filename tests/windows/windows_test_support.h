// Shared pieces of the Windows backend tests.
#pragma once

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "firmware/Transfer.h"
#include "platform/Platform.h"

namespace windows_test {

// The bytes of tests/windows/make-test-package.sh: block k is "block <k>\n" and the bytes 0..255.
inline std::vector<std::uint8_t> expectedTestPackage() {
    std::vector<std::uint8_t> bytes;
    for (int k = 0; k < ZZ_TEST_PACKAGE_BLOCKS; ++k) {
        char line[32];
        const int n = std::snprintf(line, sizeof line, "block %08d\n", k);
        bytes.insert(bytes.end(), line, line + n);
        for (int b = 0; b < 256; ++b) {
            bytes.push_back(static_cast<std::uint8_t>(b));
        }
    }
    return bytes;
}

// Error boxes the process would have shown; installed on the real platform by the test main, so
// that no test can ever open a MessageBoxW.
struct ErrorBoxes {
    std::mutex mutex;
    std::vector<std::u16string> texts;
    std::size_t count() {
        std::lock_guard lock(mutex);
        return texts.size();
    }
};
ErrorBoxes& errorBoxes();
void recordErrorBoxes(platform::Platform& platform);

struct RecordedMessages : firmware::TransferMessages {
    void showKey(const char* key) override { keys.emplace_back(key); }
    void showText(std::u16string_view text) override { texts.emplace_back(text); }
    std::vector<std::string> keys;
    std::vector<std::u16string> texts;
};

// A file of its own for each test, removed afterwards.
class ScratchFile {
public:
    explicit ScratchFile(const std::string& name)
        : path_(std::filesystem::temp_directory_path() /
                ("zz-" + name + "-" + std::to_string(::GetCurrentProcessId()))) {
        std::filesystem::remove(path_);
    }
    ~ScratchFile() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    std::u16string path() const {
        const std::wstring wide = path_.wstring();
        return std::u16string(wide.begin(), wide.end());
    }
    std::wstring widePath() const { return path_.wstring(); }
    bool exists() const { return std::filesystem::exists(path_); }

    void write(const std::vector<std::uint8_t>& bytes) const {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<std::uint8_t> read() const {
        std::ifstream in(path_, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

private:
    std::filesystem::path path_;
};

}  // namespace windows_test
