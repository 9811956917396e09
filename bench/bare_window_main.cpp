// zz-bench-bare-window [--label]: the peers of the utility's start-up, a bare Qt window built,
// linked and started the same way (QApplication, one top-level widget, show, exec). With
// --label the window shows one line of text, which is what first makes Qt load its font
// database (fontconfig): the floor of any window with text on it.
#include <QApplication>
#include <QLabel>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(800, 600);
    if (argc > 1 && std::strcmp(argv[1], "--label") == 0) {
        auto* label = new QLabel(QStringLiteral("Firmware update"), &window);  // owned by window
        label->move(20, 20);
    }
    window.show();
    return QApplication::exec();
}
