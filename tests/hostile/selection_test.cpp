// Which flash-mode devices get the firmware: the operator checked the printer with serial number
// "42" (beside an unchecked "43"); then devices that report the flash-mode name arrive, some of
// them hostile. Only a device that carries exactly the checked serial number, and that no other
// flash-mode device shares, is marked; a device that cannot be told apart marks nobody.
#include <string>

#include "BuildConstants.h"
#include "app/RunRules.h"
#include "tests/hostile/hostile_ids.h"
#include "tests/printer/printer_test_support.h"

namespace {

using hostile::Id;

struct Scenario {
    const char* what;
    std::string checkedSerial;
    std::vector<std::string> flashIds;   // answers of the devices present in flash mode
    std::vector<std::u16string> marked;  // serial numbers of the devices marked, in bus order
};

std::vector<Scenario> Scenarios() {
    const std::string s140(140, 'S');
    return {
        {"the checked printer alone", "42", {Id("ZR", "reflash", "42", 3)}, {u"42"}},
        {"near misses of the serial number",
         "42",
         {Id("ZR", "reflash", "42 "), Id("ZR", "reflash", "<b>42</b>"), Id("ZR", "reflash", "042"),
          Id("ZR", "reflash", "42\x01"), Id("ZR", "reflash", "42", 3), Id("ZR", "reflash", "43")},
         {u"42"}},
        {"SN: hidden in a field before the real one claims the checked serial",
         "42",
         {Id("ZR", "reflash", "42", 3), "CMD:SN:42;MFG:ZR;MDL:reflash;SN:77;"},
         {}},
        {"SN: hidden in the model makes another product",
         "42",
         {"MFG:ZR;MDL:reflashSN:42;SN:42;"},
         {}},
        {"markup around the flash-mode name makes another product",
         "42",
         {"MFG:<b>ZR</b>;MDL:reflash;SN:42;"},
         {}},
        {"serial numbers equal only after the cut to 127 characters",
         s140,
         {Id("ZR", "reflash", s140), Id("ZR", "reflash", std::string(127, 'S') + "XYZ")},
         {}},
        {"an impostor while the checked printer is away",
         "42",
         {Id("ZR", "reflash", "43"), Id("ZR", "reflash", "42 ")},
         {}},
    };
}

class HostileSelection : public printer_test::PrinterLayerTest {};

TEST_F(HostileSelection, OnlyTheCheckedPrinterIsMarkedForTheFirmware) {
    for (const Scenario& s : Scenarios()) {
        SCOPED_TRACE(s.what);
        SetUp();
        platform::FakePlatform bus;
        platform::ScopedPlatform use(bus);
        // Normal mode: the operator checks the printer with the chosen serial number.
        const auto checked = bus.attachPrinter(printer_test::PrinterConfig(s.checkedSerial));
        const auto other = bus.attachPrinter(printer_test::PrinterConfig("43"));
        ASSERT_EQ(Enumerate(), 2);
        USBPrinterClassDeviceInfo& idle = gFDUPrinterInfo.IdleModePrinters;
        ASSERT_EQ(
            Lib_GetSupportedPrinterDeviceInfo(FDU_PRODUCT_NAME, &idle, &gUSBPrinterClassDeviceInfo),
            2);
        idle.IsSelected[0] = 1;

        // Both leave; the flash-mode devices arrive.
        bus.unplugPrinter(checked);
        bus.unplugPrinter(other);
        for (const std::string& id : s.flashIds) {
            bus.attachPrinter(printer_test::PrinterWithId(id));
        }
        Enumerate();
        USBPrinterClassDeviceInfo& flash = gFDUPrinterInfo.FlashModePrinters;
        Lib_GetSupportedPrinterDeviceInfo(FDU_FLASH_MODE_DEVICE_NAME, &flash,
                                          &gUSBPrinterClassDeviceInfo);
        app::MarkSelectedFlashModePrinters(idle, flash);

        std::vector<std::u16string> marked;
        for (std::size_t j = 0; j < static_cast<std::size_t>(flash.DeviceCount); ++j) {
            hostile::ExpectBounded(flash, j);
            if (flash.IsSelected[j] == 1) {
                marked.emplace_back(flash.SerialNumber[j].view());
            }
        }
        EXPECT_EQ(marked, s.marked);
        // The firmware send looks its device up by the checked row's serial number.
        const int slot = app::FindSelectedSlotBySerial(flash, idle.SerialNumber[0].view());
        EXPECT_EQ(slot >= 0, !s.marked.empty());
        EXPECT_EQ(app::FindSelectedSlotBySerial(flash, idle.SerialNumber[1].view()), -1);
    }
}

}  // namespace
