#include "platform/display/screen.h"

#include "platform/core/appowned.h"
#include "platform/input/pointers.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

namespace platform {

namespace Screen {

namespace {
constexpr float twipsPerInch = 1440.0f;
// What lengths are laid out and drawn against while the application has no
// screen, as before its first or after its last.
constexpr QSize screenlessPixels(1920, 1080);
// The screen's pointer, which every document's windows show over their own.
class ScreenPointer : public AppOwned<ScreenPointer> {
public:
    int shape = pointers::standard;
};

QScreen *primary()
{
    return QGuiApplication::primaryScreen();
}
} // namespace

float TwipsPerPixelX()
{
    const QScreen *s = primary();
    // 96 DPI gives 1440 / 96 = 15, the same as without a screen; convertLength divides by this
    // factor, so it must not be 0.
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

QSize pixelSize()
{
    const QScreen *s = primary();
    return s ? s->geometry().size() : screenlessPixels;
}

int MousePointer()
{
    return ScreenPointer::instance().shape;
}

void setMousePointer(int value)
{
    int &pointer = ScreenPointer::instance().shape;
    if (value == pointer)
        return;
    if (pointer != pointers::standard)
        QGuiApplication::restoreOverrideCursor();
    pointer = value;
    if (value != pointers::standard)
        QGuiApplication::setOverrideCursor(cursorFor(value));
}

} // namespace Screen

} // namespace platform
