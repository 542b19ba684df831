#include "appicon.h"

#include "platform/core/errors.h"

#include <QEvent>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace {

// A dotted sheet with a selected box on it, in a few flat colours.
QPixmap drawn(int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.fillRect(0, 0, side, side, QColor(0, 0, 128));
    painter.fillRect(1, 1, side - 2, side - 2, Qt::white);
    const int step = side / 8;
    for (int y = step; y < side - 1; y += step) {
        for (int x = step; x < side - 1; x += step)
            painter.fillRect(x, y, 1, 1, Qt::black);
    }
    const int inset = side / 4;
    painter.fillRect(inset, inset, side - 2 * inset, side - 2 * inset, QColor(0, 128, 128));
    painter.fillRect(inset - 1, inset - 1, 3, 3, QColor(0, 0, 255));
    painter.fillRect(side - inset - 2, side - inset - 2, 3, 3, QColor(0, 0, 255));
    return pixmap;
}

// Waits for a widget's first paint; the work follows once the frame it is
// part of has gone to the screen.
class FirstPaint : public QObject {
public:
    FirstPaint(QWidget *shown, QObject *context, std::function<void()> work)
        : QObject(shown)
        , m_context(context)
        , m_work(std::move(work))
    {
        shown->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            if (m_context)
                QTimer::singleShot(0, m_context, std::move(m_work));
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QObject> m_context;
    std::function<void()> m_work;
};

} // namespace

void afterFirstPaint(QWidget *shown, QObject *context, std::function<void()> work)
{
    new FirstPaint(shown, context, std::move(work));
}

void setAppIconAfterFirstPaint(QWidget *window, QWidget *shown)
{
    afterFirstPaint(shown, window,
                    platform::guarded(QStringLiteral("Frame_Icon"), [window] { window->setWindowIcon(appIcon()); }));
}

QIcon appIcon()
{
    // The installed icon theme holds the icon at every size; the drawn
    // images stand in where it is not installed.
    QIcon builtIn;
    builtIn.addPixmap(drawn(32));
    builtIn.addPixmap(drawn(16));
    return QIcon::fromTheme(QStringLiteral("oxbeam"), builtIn);
}
