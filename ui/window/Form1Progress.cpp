// Form1's transfer progress: the bar beside the step label while a package goes out.
#include "platform/Platform.h"
#include "ui/window/Form1.h"
#include "ui/window/Design.h"
#include "ui/window/Widgets.h"

void Form1::App_ShowSendProgress(bool param_Show) {
    if (param_Show) {
        gFhxSendMeter.start(platform::current().tickMs());
        FhxSendProgressBar->showReading(gFhxSendMeter.reading());
        // The step label keeps its text clear of the bar.
        Progress_UpdateStepsLabel->setContentsMargins(
            0, 0, FhxSendProgressBar->width() + ui::window::dip(9), 0);
        FhxSendProgressBar->show();
        gFhxSendProgressTimer.start();
    } else {
        gFhxSendProgressTimer.stop();
        FhxSendProgressBar->hide();
        Progress_UpdateStepsLabel->setContentsMargins(0, 0, 0, 0);
    }
}

void Form1::App_RefreshSendProgress() {
    if (FhxSendProgressBar->isHidden()) {
        return;
    }
    FhxSendProgressBar->showReading(gFhxSendMeter.sample(
        gFhxSendProgress.sent(), gFhxSendProgress.total(), platform::current().tickMs()));
}
