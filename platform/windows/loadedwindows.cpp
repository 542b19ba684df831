/*
 * Keeps the program's loaded windows in load order behind guarded pointers, so that a widget
 * destroyed without unregistering reads as null and is skipped.
 */
#include "platform/windows/loadedwindows.h"

#include <QPointer>
#include <QWidget>

namespace platform {

namespace {
QList<QPointer<QWidget>> &loadedWindows()
{
    static QList<QPointer<QWidget>> windows;
    return windows;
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
    if (!loadedWindows().contains(window))
        loadedWindows().append(window);
}

void unregisterLoaded(QWidget *window)
{
    loadedWindows().removeAll(window);
    // Entries whose widget is already gone are swept out here too.
    loadedWindows().removeAll(QPointer<QWidget>());
}

} // namespace platform
