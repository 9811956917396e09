/*
 * Sorts the devices that failed to open into those the line counts, names one reason for the
 * counted set, and opens them again to see whether anything changed. CountedUnopenedDevices
 * filters with CountsAsUnopened, and its result is the `counted` that UnopenedReasonOf and
 * UnopenedDevicesChanged take; UnopenedReasonOf needs it non-empty.
 */
#include "app/UnopenedPrinters.h"

#include <algorithm>
#include <iterator>
#include <memory>

#include "platform/ErrorBoundary.h"
#include "platform/Platform.h"

namespace app {

bool CountsAsUnopened(platform::OpenFailure failure) {
    return failure == platform::OpenFailure::NoPermission || failure == platform::OpenFailure::Busy;
}

std::vector<UnopenedDevice> CountedUnopenedDevices(const std::vector<UnopenedDevice>& unopened) {
    std::vector<UnopenedDevice> counted;
    std::copy_if(unopened.begin(), unopened.end(), std::back_inserter(counted),
                 [](const UnopenedDevice& d) { return CountsAsUnopened(d.failure); });
    return counted;
}

UnopenedReason UnopenedReasonOf(const std::vector<UnopenedDevice>& counted) {
    const auto has = [&counted](platform::OpenFailure failure) {
        return std::any_of(counted.begin(), counted.end(),
                           [failure](const UnopenedDevice& d) { return d.failure == failure; });
    };
    const bool refused = has(platform::OpenFailure::NoPermission);
    const bool busy = has(platform::OpenFailure::Busy);
    if (refused && busy) {
        return UnopenedReason::NoPermissionOrInUse;
    }
    // At most one of the two flags holds here; with an empty list neither holds, and InUse comes
    // back.
    return refused ? UnopenedReason::NoPermission : UnopenedReason::InUse;
}

bool UnopenedDevicesChanged(const std::vector<UnopenedDevice>& counted) {
    // An unexpected error while looking counts as a change: the refresh it causes has its own
    // boundary and tells what it finds.
    return platform::guarded<bool>(true, [&counted] {
        platform::Platform& os = platform::current();
        for (const UnopenedDevice& d : counted) {
            platform::Error error;
            const std::unique_ptr<platform::Device> device =
                os.openDevice(d.path, platform::Access::SharedReadWrite, &error);
            // A device that opens now, or whose failure now classifies differently from the
            // recorded one, ends the look with true; `device` is released as it leaves scope at
            // the end of each pass.
            if (device || os.classifyOpenError(error) != d.failure) {
                return true;
            }
        }
        return false;
    });
}

}  // namespace app
