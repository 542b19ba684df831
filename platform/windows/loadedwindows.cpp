/*
 * Keeps one program-wide list of weak pointers to loaded windows: registering appends,
 * unregistering prunes, and Forms() copies the live ones out as plain pointers.
 */
#include "platform/windows/loadedwindows.h"

#include "platform/core/appowned.h"

#include <QPointer>
#include <QWidget>

namespace platform {

namespace {
// The program's loaded windows, of every document, in the order they loaded.
class LoadedWindows : public AppOwned<LoadedWindows> {
public:
    QList<QPointer<QWidget>> windows;
};

QList<QPointer<QWidget>> &loadedWindows()
{
    return LoadedWindows::instance().windows;
}
} // namespace

QList<QWidget *> Forms()
{
    QList<QWidget *> windows;
    for (const QPointer<QWidget> &w : std::as_const(loadedWindows())) {
        if (w)
            windows.append(w);
    }
    return windows;
}

void registerLoaded(QWidget *window)
{
    // A window registered twice keeps its first place in the order.
    if (!loadedWindows().contains(window))
        loadedWindows().append(window);
}

void unregisterLoaded(QWidget *window)
{
    // A form gets here from Unload and again from its destructor, so finding no list or no entry
    // is normal.
    if (LoadedWindows *loaded = LoadedWindows::existing()) {
        loaded->windows.removeAll(window);
        // Entries whose window was destroyed have become null and go too.
        loaded->windows.removeAll(QPointer<QWidget>());
    }
}

} // namespace platform
