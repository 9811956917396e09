// zz-bench-bare-window: the peer of the utility's start-up, a bare Qt window built, linked and
// started the same way (QApplication, one top-level widget, show, exec).
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bare"));
    window.resize(800, 600);
    window.show();
    return QApplication::exec();
}
