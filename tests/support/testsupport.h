#pragma once

#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <Qt>
#include <memory>

class QWidget;
class QWindow;
namespace platform {
class Control;
class Form;
}
class frmDesign;
class mfrmMain;
class CControlSizer;

// The editor as a user starts it: the main window shown and active, with its
// first document open. Settings go to a test-only store.
class Editor {
public:
    Editor();
    ~Editor();

    mfrmMain *main() const { return m_main.get(); }
    // The active document, or none.
    frmDesign *document() const;
    CControlSizer *sizer() const;
    QStringList unhandledErrors() const { return *m_errors; }

    // Clicks the toolbox item with this caption.
    void clickToolboxItem(const QString &caption) const;

private:
    std::unique_ptr<mfrmMain> m_main;
    std::shared_ptr<QStringList> m_errors;
};

// Input as the window system delivers it: events on the top-level window at
// the point where `local` of `widget` lies.
namespace input {
QPoint inWindow(const QWidget *widget, QPoint local);
QWindow *windowOf(const QWidget *widget);
void press(const QWidget *widget, QPoint local, Qt::MouseButton button = Qt::LeftButton,
           Qt::KeyboardModifiers modifiers = {});
void release(const QWidget *widget, QPoint local, Qt::MouseButton button = Qt::LeftButton,
             Qt::KeyboardModifiers modifiers = {});
void click(const QWidget *widget, QPoint local, Qt::MouseButton button = Qt::LeftButton);
void doubleClick(const QWidget *widget, QPoint local);
// A move while `buttons` are held, to a point given relative to `widget`.
void move(const QWidget *widget, QPoint local, Qt::MouseButtons buttons = Qt::LeftButton);
void key(const QWidget *focusWindowWidget, Qt::Key key, Qt::KeyboardModifiers modifiers = {}, const QString &text = {});
QPoint centre(const QWidget *widget);
} // namespace input

// Chooses an entry of the popup menu that opens next, by its text, or
// dismisses it when `entry` is empty. Call before the action that opens it.
void answerNextPopup(const QString &entry);

// A right-button click whose release opens a context menu: the answer is armed
// after the press, since a press already runs the pending timers.
void rightClickAnswering(const QWidget *widget, QPoint local, const QString &entry);

struct EdgeRect;
class QRegion;

// The pixels of the two-pixel inverted box that a sizer draws on `form` for
// `box` (form units), as the form's inverting layer holds them.
QRegion outlinePixels(const platform::Form *form, const EdgeRect &box);

// Empty when the outline of the sizer of `doc` is as it must be whenever no
// handler runs, else what is wrong: it is on the screen exactly while a drag
// runs, and then it is the inverted box of the rect the sizer holds, pixel
// for pixel, with nothing else inverted.
QString outlineFault(const frmDesign *doc);

// The design documents open in `main`, in the order they were opened; one
// whose unload runs is no longer open.
QList<frmDesign *> openDocuments(const mfrmMain *main);
