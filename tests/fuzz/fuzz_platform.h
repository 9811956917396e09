// A platform whose devices answer with the fuzzer's bytes. Every identification request takes the
// next reply of a script (the replies may cycle, like a device whose id changes between queries,
// or run out, after which the request fails); writes are recorded; time moves only when slept.
// Nothing here checks anything: the fuzz targets state what must hold.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"

namespace zzfuzz {

// Splits `input` at every occurrence of the record separator "\n\x1e" (a line feed and the ASCII
// record separator): rare in device ids, easy to write in a seed.
std::vector<std::string_view> SplitRecords(std::string_view input);
inline constexpr std::string_view kRecordSeparator = "\n\x1e";

class ScriptedPlatform : public platform::Platform {
public:
    // --- the script ----------------------------------------------------------------------------
    std::vector<std::string_view> idReplies;     // an empty reply is a failed request
    bool cycleReplies = false;                   // false: once they run out every request fails
    std::vector<std::u16string> interfacePaths;  // listed in this order; may exceed any buffer
    bool listingFails = false;
    std::string readable;  // what reads hand out, once

    // --- what happened -------------------------------------------------------------------------
    std::vector<std::vector<std::uint8_t>> writes;
    std::size_t idQueries = 0;
    std::size_t errorBoxes = 0;

    ScriptedPlatform();

    std::uint32_t tickMs() override { return tick_; }
    void sleepMs(std::uint32_t ms) override { tick_ += ms; }
    std::unique_ptr<platform::InterfaceList> listPrinterInterfaces() override;
    // Every non-empty path opens: all devices share the one script.
    std::unique_ptr<platform::Device> openDevice(std::u16string_view path, platform::Access access,
                                                 platform::Error* error) override;
    std::unique_ptr<platform::DeviceWatcher> watchDevices() override { return nullptr; }

    platform::ModuleHandle ownModule() override { return nullptr; }
    platform::ResourceHandle findResource(platform::ModuleHandle, int, int) override {
        return nullptr;
    }
    platform::ResourceHandle loadResource(platform::ModuleHandle,
                                          platform::ResourceHandle) override {
        return nullptr;
    }
    std::size_t sizeofResource(platform::ModuleHandle, platform::ResourceHandle) override {
        return 0;
    }
    const std::uint8_t* lockResource(platform::ResourceHandle) override { return nullptr; }
    void freeResource(platform::ResourceHandle) override {}

    // The next reply, copied into `out` as a device would (truncated to its size); -1 when the
    // script has none left or the reply is empty.
    std::ptrdiff_t answerIdQuery(std::span<std::uint8_t> out);

private:
    std::uint32_t tick_ = 0;
    std::size_t nextReply_ = 0;
};

}  // namespace zzfuzz
