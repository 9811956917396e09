// Printer-class devices that are present but do not open, as the line under the printer list
// tells of them: which the line counts, why they do not open, and whether a cheap look at them
// finds anything changed. No window: the window's workflow (form1/workflow/UnopenedPrinters.cpp)
// shows the line.
#pragma once

#include <cstdint>
#include <vector>

#include "printer/PrinterIdentification.h"

namespace app {

// How often, while the line is shown and no update run is under way, the devices it counts are
// looked at again: a changed permission or another program letting go of a printer raises no
// device-change notice.
inline constexpr int kUnopenedRecheckMs = 5000;

// Whether the line counts a device that failed so: no permission, or held by another program.
bool CountsAsUnopened(platform::OpenFailure failure);

// The devices of `unopened` that the line counts: those present that refuse this user
// (no permission) or are held by another program (busy). A device that went meanwhile, or fails
// for another reason, is not counted. A device that cannot be opened cannot be identified either,
// so the line counts printers of any model and never says they are of this product.
std::vector<UnopenedDevice> CountedUnopenedDevices(const std::vector<UnopenedDevice>& unopened);

// Why the counted devices do not open, all of them together.
enum class UnopenedReason {
    NoPermission,         // every one refuses this user
    InUse,                // every one is held by another program
    NoPermissionOrInUse,  // some the one, some the other
};
// The reason for `counted`, which must not be empty.
UnopenedReason UnopenedReasonOf(const std::vector<UnopenedDevice>& counted);

// Opens each of `counted` once more (shared, as the enumeration does) and closes it at once:
// true as soon as one opens now or fails for another reason than it did, which a refresh of the
// list then sorts out.
bool UnopenedDevicesChanged(const std::vector<UnopenedDevice>& counted);

}  // namespace app
