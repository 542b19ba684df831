#include "frmDesign.h"

#include "history.h"
#include "platform/controls/control.h"
#include "platform/core/errors.h"
#include "platform/input/pointercapture.h"
#include "pools.h"
#include "texteditor.h"

#include <QAccessible>
#include <QUndoStack>

using namespace platform;

// A member whose content is a text, shown on the document: a button, a
// label or a text box.
static bool editsText(const Control *ctl)
{
    if (!ctl || !ctl->isArrayMember() || !ctl->isVisible())
        return false;
    const pools::Pool *pool = pools::byName(ctl->Name().toLower());
    return pool && pool->editsText;
}

// The line editor joins its control's children for screen readers while it
// is open, and leaves them as it closes.
static void tellEditorJoined(QWidget *editor, bool joined)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleEvent event(editor, joined ? QAccessible::ObjectCreated : QAccessible::ObjectDestroyed);
    QAccessible::updateAccessibility(&event);
}

bool frmDesign::canEditText() const
{
    return editsText(selectedControl());
}

void frmDesign::editText()
{
    editTextOf(selectedControl());
}

// Keys typed while a button is held, and a double-click that became a drag,
// start nothing: the gesture keeps the input.
void frmDesign::editTextOf(Control *ctl)
{
    if (PointerCapture::isActive() || !editsText(ctl) || !isAncestorOf(ctl))
        return;
    if (m_textEditor) {
        if (m_textEditor->control() == ctl)
            return;
        commitText();
    }
    auto *editor = new TextEditor(ctl, members::Members::contentOf(ctl).toString());
    m_textEditor = editor;
    connect(editor, &TextEditor::commitWanted, this, guarded(handlerName("TextCommit"), [this] { commitText(); }));
    connect(editor, &TextEditor::cancelWanted, this, guarded(handlerName("TextCancel"), [this] {
                if (closeTextEditor())
                    emit textEditingChanged();
            }));
    // A control that goes while its text is edited takes the editor along.
    connect(editor, &QObject::destroyed, this, [this] { emit textEditingChanged(); });
    editor->show();
    tellEditorJoined(editor, true);
    editor->setFocus(Qt::OtherFocusReason);
    emit textEditingChanged();
}

QLineEdit *frmDesign::textEditor() const
{
    return m_textEditor;
}

// The focus goes back to the control whose text was edited, or to the
// document for one that cannot hold it, unless it has gone on already.
Control *frmDesign::closeTextEditor()
{
    TextEditor *editor = m_textEditor;
    if (!editor)
        return nullptr;
    m_textEditor = nullptr;
    editor->close();
    // Closed, it is no longer the document's: its going later tells nothing.
    disconnect(editor, nullptr, this, nullptr);
    Control *ctl = editor->control();
    if (editor->hasFocus()) {
        QWidget *node = ctl ? ctl->accessibleNode() : nullptr;
        if (node && node->focusPolicy() != Qt::NoFocus)
            node->setFocus(Qt::OtherFocusReason);
        else
            setFocus(Qt::OtherFocusReason);
    }
    tellEditorJoined(editor, false);
    editor->hide();
    // The editor may be closing from within its own event handling.
    editor->deleteLater();
    return ctl;
}

// A commit that changes the text is one step; one that changes nothing
// leaves the history as it was. The step is pushed before the window hears
// that the editor closed, so that the Edit menu follows the history once.
void frmDesign::commitText()
{
    TextEditor *editor = m_textEditor;
    if (!editor)
        return;
    const QString typed = editor->text();
    Control *ctl = closeTextEditor();
    if (ctl) {
        const QString before = members::Members::contentOf(ctl).toString();
        const members::ControlKey member = m_members.keyOf(ctl);
        if (typed != before && member.namesMember())
            m_history->push(new history::TextStep(this, member, before, typed));
    }
    emit textEditingChanged();
}
