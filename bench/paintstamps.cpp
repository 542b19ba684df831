#include <QCoreApplication>
#include <QEvent>
#include <QMdiSubWindow>
#include <QSet>
#include <QTimer>
#include <chrono>
#include <cstdio>

// For the start-up and memory benchmarks: with OXBEAM_PAINT_STAMPS set in the
// environment, one line "painted <monotonic clock in ns>" goes to standard
// output once each child window's first paint is done. Compiled into the
// editor only with the CMake option OXBEAM_PAINT_STAMPS (tools/bench.sh
// turns it on), and into the bare reference program the very same way: it
// starts with the application object, so neither program calls it.

namespace {

class PaintStamps : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || !watched->isWidgetType() || m_painted.contains(watched))
            return false;
        if (!qobject_cast<QMdiSubWindow *>(static_cast<QWidget *>(watched)->parentWidget()))
            return false;
        m_painted.insert(watched);
        QTimer::singleShot(0, [] {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::printf("painted %lld\n", static_cast<long long>(std::chrono::nanoseconds(now).count()));
            std::fflush(stdout);
        });
        return false;
    }

private:
    QSet<QObject *> m_painted;
};

void installPaintStamps()
{
    if (qEnvironmentVariableIsSet("OXBEAM_PAINT_STAMPS")) {
        QCoreApplication *app = QCoreApplication::instance();
        app->installEventFilter(new PaintStamps(app));
    }
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(installPaintStamps)
