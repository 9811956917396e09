// A platform for tests: a clock that only moves when told (sleeping advances it at once), resources
// held in memory with every access step able to fail on request, and a recorder of error boxes.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/Platform.h"

namespace platform {

class FakePlatform : public Platform {
public:
    FakePlatform();

    // --- clock ---------------------------------------------------------------------------------
    std::uint32_t tickMs() override { return tick_; }
    void sleepMs(std::uint32_t ms) override;
    void setTick(std::uint32_t tick) { tick_ = tick; }
    void advance(std::uint32_t ms) { tick_ += ms; }  // wraps like the real counter
    std::uint64_t sleptMs() const { return slept_; }

    // --- devices (none unless a test bus is attached) --------------------------------------------
    std::unique_ptr<InterfaceList> listPrinterInterfaces() override;
    std::unique_ptr<Device> openDevice(std::u16string_view path, Access access,
                                       Error* error) override;
    std::unique_ptr<DeviceWatcher> watchDevices() override;

    // --- resources -----------------------------------------------------------------------------
    enum class ResourceStep { None, Module, Find, Load, Lock };
    void addResource(int type, int id, std::vector<std::uint8_t> bytes);
    void failResourceStep(ResourceStep step) { failStep_ = step; }
    int resourcesHeld() const { return held_; }  // loaded and not yet freed

    ModuleHandle ownModule() override;
    ResourceHandle findResource(ModuleHandle module, int type, int id) override;
    ResourceHandle loadResource(ModuleHandle module, ResourceHandle found) override;
    std::size_t sizeofResource(ModuleHandle module, ResourceHandle found) override;
    const std::uint8_t* lockResource(ResourceHandle loaded) override;
    void freeResource(ResourceHandle loaded) override;

    // --- error boxes ---------------------------------------------------------------------------
    struct Box {
        std::u16string caption;
        std::u16string text;
    };
    const std::vector<Box>& errorBoxes() const { return boxes_; }

protected:
    std::uint32_t tick_ = 0;
    std::uint64_t slept_ = 0;

private:
    std::map<std::pair<int, int>, std::vector<std::uint8_t>> resources_;
    ResourceStep failStep_ = ResourceStep::None;
    int held_ = 0;
    std::vector<Box> boxes_;
    char moduleTag_ = 0;
};

}  // namespace platform
