// A Qt generic plugin for the start-up benchmark. Loaded into an unchanged program by
//     QT_PLUGIN_PATH=<dir with generic/> QT_QPA_GENERIC_PLUGINS=zzfirstpaint
// it watches every event of the application and, once the first frame of a top-level window has
// been painted, prints the monotonic time on standard output and ends the process:
//     first_paint_ms <CLOCK_MONOTONIC in ms> <class of the window>
// The frame counts as painted when the event that carried its first paint event has been handled
// (the whole repaint pass, children and flush included): a queued call runs right after it.
#include <QCoreApplication>
#include <QEvent>
#include <QGenericPlugin>
#include <QMetaObject>
#include <QWidget>

#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace {

double monotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

class FirstPaintFilter final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType()) {
            QWidget* window = static_cast<QWidget*>(watched)->window();
            if (window != nullptr && window->isVisible()) {
                seen_ = true;
                const QByteArray name = window->metaObject()->className();
                QMetaObject::invokeMethod(
                    this,
                    [name] {
                        std::printf("first_paint_ms %.3f %s\n", monotonicMs(), name.constData());
                        std::fflush(stdout);
                        std::_Exit(0);
                    },
                    Qt::QueuedConnection);
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool seen_ = false;
};

}  // namespace

class FirstPaintPlugin final : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "FirstPaintPlugin.json")

public:
    QObject* create(const QString& key, const QString&) override {
        if (key.compare(QLatin1String("zzfirstpaint"), Qt::CaseInsensitive) != 0 ||
            QCoreApplication::instance() == nullptr) {
            return nullptr;
        }
        // Qt's plugin interface hands the object over as a raw pointer; the application owns it.
        auto* filter = new FirstPaintFilter(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
        return filter;
    }
};

#include "FirstPaintPlugin.moc"
