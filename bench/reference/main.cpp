#include "referencewindow.h"

#include <QApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QScreen>
#include <QSet>
#include <QTimer>
#include <chrono>
#include <cstdio>

namespace {

// The editor's start-up stamp, taken the same way: one line with the
// monotonic clock once a document's first paint has reached the screen.
class PaintStamps : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()) {
            auto *widget = static_cast<QWidget *>(watched);
            if (qobject_cast<QMdiSubWindow *>(widget->parentWidget()) && !m_painted.contains(watched)) {
                m_painted.insert(watched);
                QTimer::singleShot(0, [] {
                    const auto now = std::chrono::steady_clock::now().time_since_epoch();
                    std::printf("painted %lld\n", static_cast<long long>(std::chrono::nanoseconds(now).count()));
                    std::fflush(stdout);
                });
            }
        }
        return false;
    }

private:
    QSet<QObject *> m_painted;
};

} // namespace

// Usage: oxbeam_reference [documents]; opens that many documents, one by default.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    PaintStamps stamps;
    if (qEnvironmentVariableIsSet("OXBEAM_PAINT_STAMPS"))
        app.installEventFilter(&stamps);
    const int documents = argc > 1 ? std::max(1, atoi(argv[1])) : 1;
    ReferenceWindow window;
    if (const QScreen *screen = window.screen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    for (int i = 0; i < documents; ++i)
        window.openDocument();
    return app.exec();
}
