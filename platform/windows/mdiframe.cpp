/*
 * Keeps a main window that starts maximised and holds forms as child windows of one MDI area. The
 * first Show registers the frame and emits Load before anything is visible; a filter on the native
 * window then waits for the first exposure to settle the geometry. The same filter function hears
 * the menus that event and host hand to it. Keyboard focus crosses the area's border in two
 * places: focusNextPrevChild leads into the active form, and focusOutside leads back to the
 * widgets around it.
 */
#include "platform/windows/mdiframe.h"

#include "platform/controls/announcements.h"
#include "platform/core/errors.h"
#include "platform/core/members.h"
#include "platform/display/scale.h"
#include "platform/input/pointercapture.h"
#include "platform/windows/loadedwindows.h"

#include <QAction>
#include <QApplication>
#include <QChildEvent>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QScreen>
#include <QWindow>
#include <algorithm>

namespace platform {

namespace {

// Alt pressed and released alone reaches the menu bar, whatever the style.
class AltReachesMenuBar : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// A click-only focus policy fails the mask test. A widget with a focus proxy is passed over, since
// the proxy is the one that receives the focus.
bool takesTab(const QWidget *w, const QWidget *window)
{
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && !w->focusProxy() && w->isEnabled()
        && w->isVisibleTo(window) && window->isAncestorOf(w);
}

} // namespace

MdiFrame::MdiFrame(QWidget *parent)
    : QMainWindow(parent)
    , m_area(new QMdiArea)
{
    // Built from the style's name, the proxy gets a base style of its own and leaves the
    // application's style object alone. setStyle takes no ownership, so the menu bar is made the
    // parent to delete it.
    auto *style = new AltReachesMenuBar(QApplication::style()->name());
    style->setParent(menuBar());
    menuBar()->setStyle(style);
    auto *reach = new QAction(this);
    reach->setShortcut(QKeySequence(Qt::Key_F10));
    connect(reach, &QAction::triggered, this, &MdiFrame::reachMenuBar);
    addAction(reach);
}

MdiFrame::~MdiFrame()
{
    platform::unregisterLoaded(this);
    // Until Show or the program places the area in a widget, it has no parent to delete it. Once
    // it has one, deleting it here as well would free it twice.
    if (!m_area->parent())
        delete m_area;
}

QString MdiFrame::Name() const
{
    return bareClassName(metaObject());
}

QString MdiFrame::handlerName(const char *event) const
{
    return handlerNameOf(Name(), event);
}

QRect MdiFrame::normalClientArea() const
{
    QRect area(toPixels(float(m_normalTwips.left()), Qt::Horizontal), toPixels(float(m_normalTwips.top()), Qt::Vertical),
               toPixels(float(m_normalTwips.width()), Qt::Horizontal),
               toPixels(float(m_normalTwips.height()), Qt::Vertical));
    // With no normal area set the width and height are 0, and the frame's present size stands in.
    if (area.isEmpty())
        area.setSize(size());
    if (const QScreen *s = screen()) {
        const QRect room = s->availableGeometry();
        // The size is cut to the room first, so that the upper bound given to each clamp is not
        // below the lower one. With a room from 0 to 1920, an area 400 wide at 1800 moves to 1520.
        area.setSize(area.size().boundedTo(room.size()));
        area.moveLeft(std::clamp(area.left(), room.left(), room.left() + room.width() - area.width()));
        area.moveTop(std::clamp(area.top(), room.top(), room.top() + room.height() - area.height()));
    }
    return area;
}

void MdiFrame::Show()
{
    if (!m_loaded) {
        // Set before the signal goes out, so that a Load handler which calls Show does not load
        // the frame a second time.
        m_loaded = true;
        platform::registerLoaded(this);
        emit Load();
    }
    if (!centralWidget())
        setCentralWidget(m_area);
    if (!isVisible() && !isMaximized()) {
        // The normal area is what a window manager restores the frame to.
        setGeometry(normalClientArea());
        m_awaitingFirstExposure = true;
    }
    showMaximized();
    // The native window exists by now, because showing the frame creates it; before the first show
    // windowHandle may be null.
    if (m_awaitingFirstExposure && windowHandle())
        windowHandle()->installEventFilter(this);
}

// The frame's own menus and the window menus of the forms' child windows:
// screen readers hear them open and close.
bool MdiFrame::isOwnMenu(const QMenu *menu) const
{
    if (menu->parent() == this)
        return true;
    auto *window = qobject_cast<QMdiSubWindow *>(menu->parent());
    return window && window->mdiArea() == m_area && window->systemMenu() == menu;
}

bool MdiFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (auto *menu = qobject_cast<QMenu *>(watched); menu && isOwnMenu(menu)) {
        if (event->type() == QEvent::Show)
            announceMenuOpen(menu, true);
        else if (event->type() == QEvent::Hide)
            announceMenuOpen(menu, false);
        return QMainWindow::eventFilter(watched, event);
    }
    // Expose also arrives when a window becomes hidden, hence the isExposed test. The flag and the
    // filter are then dropped, so that later exposures leave the geometry alone.
    if (event->type() == QEvent::Expose && watched == windowHandle() && m_awaitingFirstExposure
        && windowHandle()->isExposed()) {
        m_awaitingFirstExposure = false;
        watched->removeEventFilter(this);
        // Nothing maximised the frame before it came on screen, as where
        // no window manager runs: it takes the screen's room itself.
        if (isMaximized() && geometry() == normalClientArea()) {
            if (const QScreen *s = screen())
                setGeometry(s->availableGeometry());
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

Form *MdiFrame::ActiveForm() const
{
    // The current window is still known while the application is inactive, when activeSubWindow
    // may give none. A form that is already unloading counts as no form.
    QMdiSubWindow *window = m_area->currentSubWindow();
    if (!window)
        window = m_area->activeSubWindow();
    auto *form = window ? qobject_cast<Form *>(window->widget()) : nullptr;
    return form && !form->isUnloading() ? form : nullptr;
}

QMdiSubWindow *MdiFrame::host(Form *form)
{
    QMdiSubWindow *window = m_area->addSubWindow(form);
    // The area marks the windows it creates for deletion on close; with the mark cleared, closing
    // one does not by itself destroy it and the form inside.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    // The window menu's entries stay, but none of them answers a key: a form
    // closes through its close box or the program's own commands only.
    if (QMenu *menu = window->systemMenu()) {
        const QList<QAction *> actions = menu->actions();
        if (m_windowMenuIcons.isEmpty()) {
            for (QAction *action : actions)
                m_windowMenuIcons.append(action->icon());
        }
        // Icons are matched by position in the menu. The index test covers a menu with more
        // entries than the first window's had.
        for (qsizetype i = 0; i < actions.size(); ++i) {
            actions[i]->setShortcuts({});
            if (i < m_windowMenuIcons.size())
                actions[i]->setIcon(m_windowMenuIcons[i]);
        }
        menu->installEventFilter(this);
    }
    return window;
}

QPoint MdiFrame::placeNew(QMdiSubWindow *window)
{
    bool othersOpen = false;
    for (QMdiSubWindow *other : m_area->subWindowList()) {
        if (other != window)
            othersOpen = true;
    }
    QPoint place;
    if (othersOpen && m_lastPlace) {
        const int step = window->contentsMargins().top();
        const QPoint next = *m_lastPlace + QPoint(step, step);
        // Just the corner is tested, not the whole window. In an 800 by 600 viewport with a step
        // of 30, a window after (540, 540) goes to (570, 570), and the next, at (600, 600), falls
        // outside and returns to (0, 0).
        if (m_area->viewport()->rect().contains(next))
            place = next;
    }
    m_lastPlace = place;
    return place;
}

void MdiFrame::activate(QMdiSubWindow *window)
{
    m_area->setActiveSubWindow(window);
}

void MdiFrame::reachMenuBar()
{
    if (PointerCapture::isActive())
        return; // a menu would take the input from the gesture that holds it
    for (QAction *menu : menuBar()->actions()) {
        if (menu->isVisible() && menu->isEnabled()) {
            menuBar()->setActiveAction(menu);
            return;
        }
    }
}

// The focus chain is a ring, so coming back to the start ends the search with null. Stops inside
// the MDI area count too; the caller tells them apart.
QWidget *MdiFrame::nextTabStop(QWidget *from, bool forward) const
{
    for (QWidget *w = forward ? from->nextInFocusChain() : from->previousInFocusChain(); w && w != from;
         w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
        if (takesTab(w, this))
            return w;
    }
    return nullptr;
}

bool MdiFrame::focusNextPrevChild(bool next)
{
    QWidget *from = QApplication::focusWidget();
    if (from && isAncestorOf(from) && !m_area->isAncestorOf(from)) {
        QWidget *to = nextTabStop(from, next);
        // No other stop, or one within the area, means Tab is leaving the outer widgets. If the
        // form does not take the focus, Qt's own order decides below.
        if (!to || m_area->isAncestorOf(to)) {
            if (Form *form = ActiveForm(); form && form->enterFocus(next))
                return true;
        }
    }
    return QMainWindow::focusNextPrevChild(next);
}

void MdiFrame::focusOutside(bool forward)
{
    // The places outside the documents in the order Tab visits them.
    QList<QWidget *> stops;
    // Starting at the frame and going once round the ring gives the same order whichever widget
    // has the focus. Going forward enters at the first stop, going back at the last.
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (takesTab(w, this) && !m_area->isAncestorOf(w))
            stops.append(w);
    }
    if (stops.isEmpty())
        return;
    QWidget *to = forward ? stops.first() : stops.last();
    to->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
}

bool MdiFrame::event(QEvent *event)
{
    // ChildAdded would be too early: the child may still be under construction, and the cast to
    // QMenu would fail.
    if (event->type() == QEvent::ChildPolished) {
        if (auto *menu = qobject_cast<QMenu *>(static_cast<QChildEvent *>(event)->child()))
            menu->installEventFilter(this);
    }
    return QMainWindow::event(event);
}

void MdiFrame::closeEvent(QCloseEvent *event)
{
    // No form's answer is checked here and the close is accepted regardless, so a question that
    // may stop it has to be asked before this handler runs.
    for (QWidget *window : platform::Forms()) {
        if (auto *form = qobject_cast<Form *>(window))
            form->Unload();
    }
    event->accept();
}

} // namespace platform
