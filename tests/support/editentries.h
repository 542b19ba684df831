#pragma once

#include "document/clipboard.h"
#include "document/frmDesign.h"
#include "platform/controls/control.h"
#include "platform/input/pointercapture.h"
#include "shell/mfrmMain.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStringList>
#include <QUndoStack>

// The Edit menu's entries that are on, by their texts, in the menu's order.
inline QStringList editEntriesOn(const mfrmMain *main)
{
    QStringList on;
    for (const QAction *entry : main->mnuEdit()->actions()) {
        if (!entry->isSeparator() && entry->isEnabled())
            on.append(entry->text());
    }
    return on;
}

// The entries that should be on now, worked out from the editor's state
// alone: none while a gesture holds the input; otherwise Undo and Redo as
// the active document's history has steps, Cut, Copy and Duplicate with a
// pool's member selected, Paste with a document to paste into and data of
// the editor's type on the clipboard (whose content the paste alone reads).
// While the active document's line editor is open, they
// are a text field's: Undo and Redo as its text has changes to take back or
// take again, Cut and Copy with a selected text, Paste with a text on the
// clipboard, no Duplicate.
inline QStringList editEntriesDue(const mfrmMain *main)
{
    if (platform::PointerCapture::isActive())
        return {};
    const auto *doc = qobject_cast<const frmDesign *>(main->ActiveForm());
    if (const QLineEdit *editor = doc ? doc->textEditor() : nullptr) {
        QStringList due;
        if (editor->isUndoAvailable())
            due.append(main->mnuEditUndo()->text());
        if (editor->isRedoAvailable())
            due.append(main->mnuEditRedo()->text());
        if (editor->hasSelectedText())
            due << main->mnuEditCut()->text() << main->mnuEditCopy()->text();
        if (!QGuiApplication::clipboard()->text().isEmpty())
            due.append(main->mnuEditPaste()->text());
        return due;
    }
    const platform::Control *selected = doc ? doc->selectedControl() : nullptr;
    const bool member = selected && selected->isArrayMember();
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    const bool pastable = data && data->formats().contains(QLatin1String(clipboard::mimeType));
    QStringList due;
    if (doc && doc->history()->canUndo())
        due.append(main->mnuEditUndo()->text());
    if (doc && doc->history()->canRedo())
        due.append(main->mnuEditRedo()->text());
    if (member)
        due << main->mnuEditCut()->text() << main->mnuEditCopy()->text();
    if (doc && pastable)
        due.append(main->mnuEditPaste()->text());
    if (member)
        due.append(main->mnuEditDuplicate()->text());
    return due;
}
