// A main window on a fake platform (no printers, no real devices), shown offscreen, with every
// operator message recorded instead of shown.
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QString>
#include <QWidget>

#include <memory>
#include <vector>

#include "platform/fake/FakePlatform.h"
#include "form1/Form1.h"
#include "form1/Form1TestSeam.h"
#include "ui/window/Widgets.h"

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_ = std::make_unique<Form1>();
        window_->setMessageRunner(
            [this](const ui::UI_MessageInfo& info, QWidget*) { messages_.push_back(info); });
        window_->show();
        ASSERT_TRUE(window_->isLoaded());
    }

    // The progress page as it looks in the middle of a transfer: two rows, the second step.
    void ShowProgressPageMidTransfer() {
        window_->MainTabControl->setCurrentWidget(window_->ProgressTabPage);
        window_->PrinterStatusButton->setEnabled(true);
        window_->FDUPrinterListBox->addItems(
            {QStringLiteral("PK66A0012"), QStringLiteral("PK66A0057")});
        window_->FDUStatusListBox->addItems(
            {QStringLiteral("Sending firmware file ..."), QStringLiteral("Flash mode")});
        window_->Progress_UpdateStepsLabel->setText(QStringLiteral("Processing step: [2/3]"));
        QApplication::processEvents();
    }

    // The window's state, for what no operator can see or reach.
    Form1::TestSeam seam() const { return Form1::TestSeam(*window_); }

    template <class T = QWidget>
    T* control(const char* name) const {
        return window_->findChild<T*>(QString::fromLatin1(name));
    }

    platform::FakePlatform fake_;
    platform::ScopedPlatform scoped_{fake_};
    std::unique_ptr<Form1> window_;
    std::vector<ui::UI_MessageInfo> messages_;
};
