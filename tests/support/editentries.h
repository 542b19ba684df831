#pragma once

#include "document/clipboard.h"
#include "document/frmDesign.h"
#include "platform/controls/control.h"
#include "platform/input/pointercapture.h"
#include "shell/mfrmMain.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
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
inline QStringList editEntriesDue(const mfrmMain *main)
{
    if (platform::PointerCapture::isActive())
        return {};
    const auto *doc = qobject_cast<const frmDesign *>(main->ActiveForm());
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
