/*
 * Shows a window with a form of push buttons and resizes one of them by mouse while an inverted
 * outline follows the pointer. runDragReference() builds the window and runs the event loop until
 * standard input ends. Buttons, handles and outline let mouse events through, so Form receives
 * them: a press records the start, moves change only m_box and the Outline, and the release gives
 * m_box to the button.
 */
#include "dragreference.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSocketNotifier>
#include <QWindow>
#include <array>
#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace {

constexpr int penWidth = 2;
constexpr int gridStep = 8;
constexpr int handleSide = 8;

// The ring straddles the box's edge, one pixel outside and one inside: a 40 x 20 box at 10,10
// gives 42 x 22 at 9,9 less 38 x 18 at 11,11.
QRegion ring(const QRect &box)
{
    const QRect outer = box.adjusted(-penWidth / 2, -penWidth / 2, penWidth / 2, penWidth / 2);
    return QRegion(outer).subtracted(outer.adjusted(penWidth, penWidth, -penWidth, -penWidth));
}

class Outline : public QWidget {
public:
    explicit Outline(QWidget *parent)
        : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setGeometry(parent->rect());
    }
    // A null box clears the outline. Only pixels in one ring but not both are updated, so edges
    // that stay put are not repainted.
    void show(const QRect &box)
    {
        const QRegion old = m_ring;
        m_ring = box.isNull() ? QRegion() : ring(box);
        update(old.xored(m_ring));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Inverts what the widgets below have painted, whatever the fill colour; the layer
        // therefore has no background of its own.
        painter.setCompositionMode(QPainter::RasterOp_NotDestination);
        for (const QRect &r : m_ring)
            painter.fillRect(r, Qt::black);
    }

private:
    QRegion m_ring;
};

class Form : public QWidget {
public:
    Form(QWidget *parent, const DragLayout &layout, const QPoint &origin)
        : QWidget(parent)
    {
        setAutoFillBackground(true);
        setGeometry(QRect(layout.form.topLeft() - origin, layout.form.size()));
        const QRect control(layout.control.topLeft() - layout.form.topLeft(), layout.control.size());
        for (int i = 0, cell = 0; i < layout.controls - 1; ++i, ++cell) {
            auto *button = new QPushButton(QStringLiteral("Button%1").arg(i + 1), this);
            button->setAttribute(Qt::WA_TransparentForMouseEvents);
            // The editor's lattice: 600 x 300 twips every 645 x 600 twips.
            button->setGeometry(layout.spread ? QRect(cell % 40 * 43, cell / 40 * 40, 40, 20) : control);
        }
        // Made after the other buttons so that it lies above them; the handles and then the
        // outline follow for the same reason.
        m_selected = new QPushButton(QStringLiteral("Button%1").arg(layout.controls), this);
        m_selected->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_selected->setGeometry(control);
        for (QWidget *&h : m_handles) {
            h = new QWidget(this);
            h->setAttribute(Qt::WA_TransparentForMouseEvents);
            h->setAutoFillBackground(true);
            h->setBackgroundRole(QPalette::Highlight);
        }
        placeHandles();
        m_outline = new Outline(this);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        m_press = event->position().toPoint();
        for (QWidget *h : m_handles)
            h->hide();
        m_box = m_selected->geometry();
        m_outline->raise();
        m_outline->show(m_box);
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        const QPoint d = event->position().toPoint() - m_press;
        // The button keeps its geometry until the release, so each move counts from the press and
        // rounding does not build up: 13 pixels right turns a width of 40 into 56.
        const QRect start = m_selected->geometry();
        m_box = QRect(start.topLeft(), QSize(start.width() + snapped(d.x()), start.height() + snapped(d.y())));
        m_outline->show(m_box);
    }
    void mouseReleaseEvent(QMouseEvent *) override
    {
        m_outline->show(QRect());
        // A drag past the left or top edge leaves a negative size, which is turned round here; a
        // size of zero becomes one pixel.
        QRect bounds = m_box.normalized();
        bounds.setWidth(std::max(bounds.width(), 1));
        bounds.setHeight(std::max(bounds.height(), 1));
        m_selected->setGeometry(bounds);
        placeHandles();
        for (QWidget *h : m_handles)
            h->show();
    }

private:
    static int snapped(int d) { return int(std::lround(double(d) / gridStep)) * gridStep; }

    void placeHandles()
    {
        const QRect c = m_selected->geometry();
        // right() and bottom() are the last pixels inside the control, hence the + 1 to place a
        // handle just outside.
        const int xs[] = {c.left() - handleSide, c.center().x() - handleSide / 2, c.right() + 1};
        const int ys[] = {c.top() - handleSide, c.center().y() - handleSide / 2, c.bottom() + 1};
        for (int i = 0; i < 9; ++i)
            m_handles[size_t(i)]->setGeometry(xs[i % 3], ys[i / 3], handleSide, handleSide);
    }

    QPushButton *m_selected;
    std::array<QWidget *, 9> m_handles{};
    Outline *m_outline;
    QPoint m_press;
    QRect m_box;
};

} // namespace

int runDragReference(const DragLayout &layout)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Reference"));
    window.setGeometry(layout.window);
    new Form(&window, layout, layout.window.topLeft());
    window.show();
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [] {
        char chunk[64];
        // Input is read and dropped; only its end or a read error quits.
        if (read(STDIN_FILENO, chunk, sizeof chunk) <= 0)
            QCoreApplication::quit();
    });
    // windowHandle() is null until the widget has a native window, which winId() ensures.
    window.winId();
    std::printf("READY %llu\n", static_cast<unsigned long long>(window.windowHandle()->winId()));
    std::fflush(stdout);
    return QApplication::exec();
}
