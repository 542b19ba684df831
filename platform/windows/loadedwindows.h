#pragma once

#include <QList>

class QWidget;

namespace platform {

// Every loaded window of the program, in the order they were loaded: the
// frame and its loaded forms. A window that goes away leaves the list.
QList<QWidget *> Forms();
void registerLoaded(QWidget *window);
void unregisterLoaded(QWidget *window);

} // namespace platform
