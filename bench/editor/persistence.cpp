/*
 * Times the sizer's SaveControls and LoadControls on a document of at least 1000 controls and
 * counts how often the settings store's files are opened meanwhile. Each run saves, moves every
 * control away and loads, so that the load has positions to put back. A StoreWatch collects the
 * inotify events of the store's directory; it is drained before each timed call and read after it,
 * so that the counts belong to that call. The rows give times in ms and the highest counts of all
 * runs.
 */
#include "figures.h"
#include "session.h"

#include "../common/stats.h"
#include "document/frmDesign.h"
#include "platform/controls/control.h"
#include "sizer/CControlSizer.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <sys/inotify.h>
#include <unistd.h>

using namespace platform;

namespace {

// What happened to the store file since the last look: how often it was
// opened, and how often a sync wrote it.
class StoreWatch {
public:
    // The directory is watched, not the file, so that the lock file is seen too, and a store file
    // that is put in place by a rename. The descriptor is non-blocking, as take() reads until
    // nothing is left.
    StoreWatch(const QString &directory, const QString &file)
        : m_fd(inotify_init1(IN_NONBLOCK))
        , m_name(QFileInfo(file).fileName().toStdString())
        , m_lock(m_name + ".lock")
    {
        inotify_add_watch(m_fd, directory.toLocal8Bit().constData(), IN_OPEN);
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
                // The store takes its lock file once for every sync that writes.
                if (event->len && (event->mask & IN_OPEN) && m_lock == event->name)
                    ++*writes;
                else if (event->len && (event->mask & IN_OPEN) && m_name == event->name)
                    ++*opens;
                // Events vary in length: a header of 16 bytes, then len bytes of name padded with
                // nulls. For store.ini len is 16, so the next event starts 32 bytes on.
                p += sizeof(inotify_event) + event->len;
            }
        }
    }

private:
    int m_fd;
    std::string m_name;
    // Built from m_name, so it must stay declared after it: members are initialised in order of
    // declaration.
    std::string m_lock;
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
        // The repaints and any store access that the shift causes are dealt with here, outside the
        // load's time and counts.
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
                    controls + "store file opened " + std::to_string(saveOpens) + "x, syncs that wrote "
                        + std::to_string(saveWrites) + " per call");
    bench::printRow("persistence: LoadControls", bench::summarise(loads), "ms", 100, display,
                    controls + "store file opened " + std::to_string(loadOpens) + "x, syncs that wrote "
                        + std::to_string(loadWrites) + " per call");
}

} // namespace figures
