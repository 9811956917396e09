// The entry point: the main window and its event loop. The utility takes nothing from its command
// line and ends with 0 in every case, a refused package included.
#include <QApplication>

#include <cstdio>
#include <exception>

#include "ui/dialog/MessageDialog.h"
#include "ui/window/Form1.h"

int main(int argc, char** argv) {
    try {
        QApplication app(argc, argv);
        ui::installSystemErrorBoxHook();

        Form1 window;
        window.show();
        // A load sequence that refused the package has closed the window before it was shown:
        // there is no event loop to run then.
        if (!window.isClosed())
            QApplication::exec();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ZazizoZED: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "ZazizoZED: unexpected failure\n");
    }
    return 0;
}
