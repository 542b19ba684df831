#include "platform/display/screen.h"

#include "platform/controls/control.h"

#include <QApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace platform {

namespace Screen {

namespace {
constexpr float twipsPerInch = 1440.0f;
int pointer = 0;

QScreen *primary()
{
    return QGuiApplication::primaryScreen();
}
} // namespace

float TwipsPerPixelX()
{
    const QScreen *s = primary();
    return s ? twipsPerInch / static_cast<float>(s->logicalDotsPerInchX()) : 15.0f;
}

float TwipsPerPixelY()
{
    const QScreen *s = primary();
    return s ? twipsPerInch / static_cast<float>(s->logicalDotsPerInchY()) : 15.0f;
}

float Width()
{
    const QScreen *s = primary();
    return s ? static_cast<float>(s->geometry().width()) * TwipsPerPixelX() : 0.0f;
}

float Height()
{
    const QScreen *s = primary();
    return s ? static_cast<float>(s->geometry().height()) * TwipsPerPixelY() : 0.0f;
}

int MousePointer()
{
    return pointer;
}

void setMousePointer(int value)
{
    if (value == pointer)
        return;
    if (pointer != 0)
        QGuiApplication::restoreOverrideCursor();
    pointer = value;
    if (value == 11)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else if (value != 0)
        QGuiApplication::setOverrideCursor(Control::cursorFor(value));
}

Control *ActiveControl()
{
    return Control::owning(QApplication::focusWidget());
}

} // namespace Screen

} // namespace platform
