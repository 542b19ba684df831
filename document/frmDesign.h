#pragma once

#include "clipboard.h"
#include "formfile.h"
#include "members.h"
#include "platform/windows/form.h"
#include "sizer/CControlSizer.h"

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <cstdint>
#include <memory>
#include <optional>

class QUndoStack;
namespace pools {
struct Pool;
}
namespace platform {
class Control;
}

// A design document: the surface with the dotted grid on which the user
// places, selects, moves, resizes and deletes controls. It owns four pools of
// controls, one per kind, each with the counter of the member that the next
// placement takes, and the sizer that draws the handles.
class frmDesign : public platform::Form {
    Q_OBJECT

public:
    explicit frmDesign(QWidget *parent = nullptr);
    ~frmDesign() override;

    // Places a control of the kind that a toolbox key names in the middle of
    // the document and selects it.
    Q_INVOKABLE void addControl(const QString &ctlType);
    // Deletes the selected control: member 0 of a pool is cleared and
    // hidden, a later member leaves the document.
    Q_INVOKABLE void DeleteCtrl();

    CControlSizer *Sizer() const { return m_sizer.get(); }
    // The control that the user sees selected: the one its handles
    // surround, or none while they are hidden.
    platform::Control *selectedControl() const;
    // Announces the selected control's bounds, or an empty readout when
    // nothing is selected.
    void showSelectionReadout();

    // The document's history of changes, for Undo and Redo.
    QUndoStack *history() const { return m_history; }

    // The pools' members as the steps of its history see them, with the
    // pools' counters.
    members::Members &members() { return m_members; }
    const members::Members &members() const { return m_members; }
    int16_t TextBoxCount() const;
    int16_t ButtonCount() const;
    int16_t PictCount() const;
    int16_t TextCount() const;
    // What the document keeps of its file that its pools do not hold.
    formfile::Record &fileRecord() { return m_fileRecord; }
    const formfile::Record &fileRecord() const { return m_fileRecord; }

    // The selected control as Copy takes it, or none.
    std::optional<clipboard::ControlCopy> copyOfSelection() const;
    // Places a new member of a copy's pool with the copy's size and content,
    // one grid step right of and below the copy's place for each control
    // that stands there already, inside the document, and selects it.
    void paste(const clipboard::ControlCopy &copy);
    // Pastes a copy of the selected control in one step.
    void duplicateSelection();
    // Deletes the selected control as a cut, in one step named so.
    void cutSelection();

    // A placed control comes in front of the document's other controls, the
    // handles still in front of it.
    void bringToFront(platform::Control *ctl);
    // The top bar's text for a control's bounds.
    static QString readoutText(float left, float top, float height, float width);

signals:
    // What the document asks of the window it lives in. The document knows
    // nothing of that window; whoever opens it connects these.
    // The document is loading: its top bar and toolbox are wanted on screen.
    void loaded();
    // The last open document is unloading: the top bar and toolbox go.
    void lastUnloading();
    // A bounds readout for the top bar.
    void readout(const QString &text);
    // A control asks for the context menu of the controls. Connected
    // directly, so that it returns once the menu has closed and its chosen
    // command has run.
    void contextMenuWanted();
    // The keyboard asks for that menu for the selected control `at`; it
    // opens over the control. Connected directly, as above.
    void keyboardMenuWanted(platform::Control *at);
    // The selection may be another (`selectedControl()`): a press, a key, a
    // placement, a step undone or redone, a deletion, a drag begun or ended,
    // or a program's call of the sizer. A control's pool membership, which
    // the selection's commands read too, is fixed before it can be selected.
    void selectionChanged();

protected:
    bool enterFocus(bool first) override;
    // Tab and Shift+Tab select the next or previous placed control, labels
    // too, and past the last or the first one leave the document; the arrow
    // keys nudge the selection; Shift+F10 and the Menu key open the context
    // menu for it; Escape leaves the controls for the document itself.
    bool previewKey(const QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void Form_Load();
    void Form_Unload();
    void DrawGrid();
    void bindPoolMember(platform::Control *member);
    void showReadout(float left, float top, float height, float width);
    void showBounds(const platform::Control *ctl);
    void selectFocused();
    void describe(platform::Control *member);
    QList<platform::Control *> placedControls();
    void selectByKeyboard(platform::Control *ctl);
    void tabTo(bool next);
    void followDrag();
    void pressBody(platform::Control *member, int button, float x, float y);
    void moveBody(platform::Control *member, int buttons, float x, float y);
    void hideByFullStop(platform::Control *button);
    void recordBounds(platform::Control *ctl, const ControlBounds &before, CControlSizer::Gesture gesture);
    // A new member of `copy`'s pool where a paste puts it, or with no copy
    // one placed from the toolbox in the middle: built as one step and
    // pushed, which does it.
    void place(const pools::Pool &pool, const clipboard::ControlCopy *copy, bool duplicate);
    void deleteSelection(bool cut);
    ControlBounds pastePlace(const clipboard::ControlCopy &copy) const;

    // A left press on a placed control, which becomes a move of it once the
    // pointer goes further than the start-drag distance.
    struct BodyPress {
        QPointer<platform::Control> control;
        QPointF at; // in the form's pixels
    };

    std::unique_ptr<CControlSizer> m_sizer;
    // The colours the grid was drawn in: the surface's and its dots'.
    QRgb m_gridSurface = 0;
    QRgb m_gridDots = 0;
    BodyPress m_bodyPress;
    // Deletions so far, so that a menu can tell that its command deleted.
    quint64 m_deletions = 0;
    members::Members m_members{this};
    QUndoStack *m_history;
    formfile::Record m_fileRecord;
};
