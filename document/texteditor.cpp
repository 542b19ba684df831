#include "texteditor.h"

#include "platform/controls/control.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QValidator>

using namespace platform;

namespace {

// A text the editor takes, pasted or typed: one line, so a line break
// becomes a space. QLineEdit hands its validator every change before it
// shows it, and shows what the validator made of it.
class OneLine : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString &input, int &) const override
    {
        input.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        for (QChar &c : input) {
            if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
                c = u' ';
        }
        return Acceptable;
    }
};

// Whether a press lands on a menu or the menu bar, whose entries act on the
// text being edited.
bool onAMenu(const QWidget *widget)
{
    return qobject_cast<const QMenuBar *>(widget) || qobject_cast<const QMenu *>(widget->window());
}

} // namespace

// A child of the control's accessible node, which screen readers then list
// it under (Qt's description of a line editor names its widget's parent as
// its own); the node covers the control.
TextEditor::TextEditor(Control *control, const QString &text)
    : QLineEdit(control->accessibleNode())
    , m_control(control)
{
    setMaxLength(maxTextLength);
    setValidator(new OneLine(this));
    setText(text);
    selectAll();
    setGeometry(QRect(parentWidget()->mapFrom(control, QPoint(0, 0)), control->size()));
    setAccessibleName(control->accessibleName());
    control->setEditorOver(this);
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusMoved(now); });
}

TextEditor::~TextEditor()
{
    qApp->removeEventFilter(this);
}

void TextEditor::close()
{
    m_closing = true;
    qApp->removeEventFilter(this);
}

// Tab and Shift+Tab commit: the widget system would otherwise take them to
// move the focus before the editor sees them. Every key with a meaning in a
// text field stays the editor's, also where the window has a command on it;
// Ctrl+Y redoes, as the window's own Redo does.
bool TextEditor::event(QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            if (!m_closing)
                emit commitWanted();
            return true;
        }
    }
    if (event->type() == QEvent::ShortcutOverride) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QKeyCombination pressed = key->keyCombination();
        if (pressed == QKeyCombination(Qt::CTRL, Qt::Key_Y) || pressed == QKeyCombination(Qt::CTRL, Qt::Key_D)
            || key->key() == Qt::Key_Delete || key->key() == Qt::Key_Backspace) {
            key->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void TextEditor::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_closing) {
        emit commitWanted();
    } else if (key == Qt::Key_Escape && !m_closing) {
        emit cancelWanted();
    } else if (key == Qt::Key_Y && modifiers == Qt::ControlModifier && !event->matches(QKeySequence::Redo)) {
        redo();
    } else {
        QLineEdit::keyPressEvent(event);
    }
    // Whatever the line editor leaves, an arrow it cannot move on, a full
    // stop, would go on to the control and its document.
    event->accept();
}

// The focus on a menu or the menu bar keeps the editor open for the menus'
// entries, and so does the window losing the activation (no focus widget);
// the focus anywhere else commits, also when it goes on there from the menu
// bar, which the editor never had it back from.
void TextEditor::focusMoved(QWidget *now)
{
    if (!m_closing && now && now != this && !onAMenu(now))
        emit commitWanted();
}

// A press anywhere else commits before it is delivered, so that a press on a
// handle or another control acts on the committed document.
bool TextEditor::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) && !m_closing) {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && widget != this && !isAncestorOf(widget) && !onAMenu(widget))
            emit commitWanted();
    }
    return QLineEdit::eventFilter(watched, event);
}
