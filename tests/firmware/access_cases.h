// Ways the package access can go, shared by the access and the transfer tests.
#pragma once

#include <cstdint>
#include <vector>

#include "firmware/PackageAccess.h"
#include "platform/fake/FakePlatform.h"

namespace firmware_test {

// One row of the table: the resource placed in the fake platform (type, id and size), the resource
// step made to fail, and the result, loaded state and message the package access should then show.
struct AccessCase {
    const char* name;
    int type;  // of the resource put in place (0: none)
    int id;
    std::size_t size;
    platform::FakePlatform::ResourceStep failing;
    firmware::PackageAccessResult expected;
    bool loaded;              // the resource is held while the access lives
    const char* expectedKey;  // the operator's message, null when silent
};

using Step = platform::FakePlatform::ResourceStep;
using R = firmware::PackageAccessResult;

// Only "Found" expects Ok. The NotFoundOtherId and NotFoundOtherType rows differ from it only in
// id or type, so the lookup needs both to match. The type-0 row puts no resource in place at all.
inline const AccessCase kAccessCases[] = {
    {"Found", 10, 111, 5000, Step::None, R::Ok, true, nullptr},
    {"NoModule", 10, 111, 5000, Step::Module, R::NoModule, false, nullptr},
    {"NotFoundNoResource", 0, 0, 0, Step::None, R::NotFound, false, "StrRes_FiirmwareNotFound"},
    {"NotFoundOtherId", 10, 112, 5000, Step::None, R::NotFound, false, "StrRes_FiirmwareNotFound"},
    {"NotFoundOtherType", 3, 111, 5000, Step::None, R::NotFound, false, "StrRes_FiirmwareNotFound"},
    {"NotFoundStepFails", 10, 111, 5000, Step::Find, R::NotFound, false,
     "StrRes_FiirmwareNotFound"},
    {"NotLoaded", 10, 111, 5000, Step::Load, R::NotLoaded, false, "StrRes_FirmwareLoadFail"},
    {"ZeroSize", 10, 111, 0, Step::None, R::ZeroSize, true, "StrRes_FirmwareZeroBytes"},
    {"NoAddress", 10, 111, 5000, Step::Lock, R::NoAddress, true, nullptr},
};

// Every row whose expected result is not Ok, in table order.
inline std::vector<AccessCase> failingAccessCases() {
    std::vector<AccessCase> failing;
    for (const AccessCase& c : kAccessCases) {
        if (c.expected != R::Ok) {
            failing.push_back(c);
        }
    }
    return failing;
}

// The bytes are resized to the row's size, cut short or padded with zeros, so the ZeroSize row
// gives an empty resource. A type-0 row adds nothing but still sets its failing step.
inline void arrange(platform::FakePlatform& fake, const AccessCase& c,
                    std::vector<std::uint8_t> bytes) {
    if (c.type != 0) {
        bytes.resize(c.size);
        fake.addResource(c.type, c.id, std::move(bytes));
    }
    fake.failResourceStep(c.failing);
}

}  // namespace firmware_test
