#include "platform/form.h"
#include "shell/mfrmMain.h"

#include <QApplication>
#include <QSet>
#include <QTimer>
#include <chrono>
#include <cstdio>

namespace {

// For the start-up and memory benchmarks only (tools/bench.sh): with
// OXBEAM_PAINT_STAMPS set, one line "painted <monotonic clock in ns>" goes to
// stdout once a document's first paint has reached the screen.
class PaintStamps : public QObject {
protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && qobject_cast<Form *>(watched) && !m_painted.contains(watched)) {
            m_painted.insert(watched);
            QTimer::singleShot(0, [] {
                const auto now = std::chrono::steady_clock::now().time_since_epoch();
                std::printf("painted %lld\n", static_cast<long long>(std::chrono::nanoseconds(now).count()));
                std::fflush(stdout);
            });
        }
        return false;
    }

private:
    QSet<QObject *> m_painted;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // The application title: it names the editor's place in the settings store.
    QApplication::setApplicationName(QStringLiteral("Oxbeam Content Editor"));
    PaintStamps stamps;
    if (qEnvironmentVariableIsSet("OXBEAM_PAINT_STAMPS"))
        app.installEventFilter(&stamps);
    mfrmMain main;
    main.Show();
    return app.exec();
}
