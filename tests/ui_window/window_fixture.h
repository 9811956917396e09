// A main window on a fake platform (no printers, no real devices), shown offscreen, with every
// operator message recorded instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

#include "platform/fake/FakePlatform.h"
#include "ui/window/Form1.h"

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = std::make_unique<Form1>();
        window_->setMessageRunner(
            [this](const ui::UI_MessageInfo& info, QWidget*) { messages_.push_back(info); });
        window_->show();
        ASSERT_TRUE(window_->isLoaded());
    }

    template <class T = QWidget>
    T* control(const char* name) const {
        return window_->findChild<T*>(QString::fromLatin1(name));
    }

    platform::FakePlatform fake_;
    platform::ScopedPlatform scoped_{fake_};
    std::unique_ptr<Form1> window_;
    std::vector<ui::UI_MessageInfo> messages_;
};
