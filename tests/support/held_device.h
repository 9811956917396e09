// Another program holding a printer of the fake bus open: the bus admits one open per device, as
// usblp does, so every other open of it fails with EBUSY while the returned handle lives.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "platform/fake/FakePlatform.h"

inline std::unique_ptr<platform::Device> HoldOpenElsewhere(platform::FakePlatform& fake,
                                                           platform::FakePlatform::PrinterId id) {
    platform::Error error;
    auto holder = fake.openDevice(fake.pathOf(id), platform::Access::SharedReadWrite, &error);
    EXPECT_NE(holder, nullptr) << error.message;
    return holder;
}
