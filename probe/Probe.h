// The support probe: every USB printer-class device present, as the utility would see it, in plain
// text, one paragraph per device: its path, whether it opens (and why not), its device id, the
// fields the utility reads from it, the product name it would list it under, and its state code.
// It reaches devices through the platform layer and reads them with the printer layer's own
// identification, so that what it tells is what the utility would find.
#pragma once

#include <string>

namespace probe {

struct Report {
    bool listed = false;  // the devices could be listed at all
    std::string text;     // UTF-8, ends with a line end
};

// Looks at every printer-class device present (not only the first six the utility records).
// Opens each for shared reading and writing and closes it again; sends nothing to any device.
Report run();

}  // namespace probe
