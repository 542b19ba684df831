#include "figures.h"
#include "session.h"

#include "../common/stats.h"
#include "document/frmDesign.h"
#include "platform/control.h"
#include "sizer/CControlSizer.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <sys/inotify.h>
#include <unistd.h>

namespace {

// What happened to the store file since the last look: how often it was
// opened and how often a new version of it was written.
class StoreWatch {
public:
    StoreWatch(const QString &directory, const QString &file)
        : m_fd(inotify_init1(IN_NONBLOCK))
        , m_name(QFileInfo(file).fileName().toStdString())
    {
        inotify_add_watch(m_fd, directory.toLocal8Bit().constData(), IN_OPEN | IN_CLOSE_WRITE | IN_MOVED_TO);
    }
    ~StoreWatch() { close(m_fd); }

    void take(int *opens, int *writes)
    {
        *opens = 0;
        *writes = 0;
        alignas(inotify_event) char buffer[8192];
        ssize_t n;
        while ((n = read(m_fd, buffer, sizeof buffer)) > 0) {
            for (char *p = buffer; p < buffer + n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(p);
                if (event->len && m_name == event->name) {
                    if (event->mask & IN_OPEN)
                        ++*opens;
                    if (event->mask & (IN_CLOSE_WRITE | IN_MOVED_TO))
                        ++*writes;
                }
                p += sizeof(inotify_event) + event->len;
            }
        }
    }

private:
    int m_fd;
    std::string m_name;
};

int userControls(frmDesign *doc)
{
    int count = 0;
    for (int i = 0; i < doc->Controls().Count(); ++i) {
        if (!doc->Controls().Item(i)->Tag().contains(QLatin1String("KRVDragHandle")))
            ++count;
    }
    return count;
}

void shiftAll(frmDesign *doc, float by)
{
    for (int i = 0; i < doc->Controls().Count(); ++i) {
        Control *c = doc->Controls().Item(i);
        c->Move(c->Left() + by, c->Top() + by);
    }
}

} // namespace

namespace figures {

void persistence(int runs)
{
    EditorSession session;
    frmDesign *doc = session.document();
    while (userControls(doc) < 1000)
        doc->addControl(QStringLiteral("Button"));
    session.settle();
    CControlSizer *sizer = doc->Sizer();
    StoreWatch watch(session.storeDirectory(), session.storeFile());

    std::vector<double> saves, loads;
    int opens = 0, writes = 0, saveOpens = 0, saveWrites = 0, loadOpens = 0, loadWrites = 0;
    QElapsedTimer timer;
    for (int run = 0; run < runs; ++run) {
        watch.take(&opens, &writes);
        timer.start();
        sizer->SaveControls();
        saves.push_back(double(timer.nsecsElapsed()) / 1e6);
        watch.take(&opens, &writes);
        saveOpens = std::max(saveOpens, opens);
        saveWrites = std::max(saveWrites, writes);

        // Loading must move every control back to where it was saved.
        shiftAll(doc, 120);
        session.settle();
        watch.take(&opens, &writes);
        timer.start();
        sizer->LoadControls();
        loads.push_back(double(timer.nsecsElapsed()) / 1e6);
        watch.take(&opens, &writes);
        loadOpens = std::max(loadOpens, opens);
        loadWrites = std::max(loadWrites, writes);
        session.settle();
    }
    const std::string display = EditorSession::display();
    const std::string controls = std::to_string(userControls(doc)) + " controls; ";
    bench::printRow("persistence: SaveControls", bench::summarise(saves), "ms", 100, display,
                    controls + "store opened " + std::to_string(saveOpens) + "x, written "
                        + std::to_string(saveWrites) + "x per call");
    bench::printRow("persistence: LoadControls", bench::summarise(loads), "ms", 100, display,
                    controls + "store opened " + std::to_string(loadOpens) + "x, written "
                        + std::to_string(loadWrites) + "x per call");
}

} // namespace figures
