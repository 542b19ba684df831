#pragma once

#include "platform/windows/form.h"

#include <QPointF>
#include <QPointer>
#include <cstdint>
#include <memory>

class CControlSizer;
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

    int16_t TextBoxCount = 0;
    int16_t ButtonCount = 0;
    int16_t PictCount = 0;
    int16_t TextCount = 0;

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

protected:
    bool enterFocus(bool first) override;
    // Tab and Shift+Tab select the next or previous placed control, labels
    // too, and past the last or the first one leave the document; the arrow
    // keys nudge the selection; Shift+F10 and the Menu key open the context
    // menu for it; Escape leaves the controls for the document itself.
    bool previewKey(const QKeyEvent *event) override;

private:
    void Form_Load();
    void Form_Unload();
    void DrawGrid();
    void bindPoolMember(platform::Control *member);
    void showReadout(float left, float top, float height, float width);
    void selectFocused();
    void bringToFront(platform::Control *ctl);
    void openContextMenu();
    void describe(platform::Control *member);
    QList<platform::Control *> placedControls();
    void selectByKeyboard(platform::Control *ctl);
    void tabTo(bool next);
    void followDrag();
    void pressBody(platform::Control *member, int button, float x, float y);
    void moveBody(platform::Control *member, int buttons, float x, float y);

    // A left press on a placed control, which becomes a move of it once the
    // pointer goes further than the start-drag distance.
    struct BodyPress {
        QPointer<platform::Control> control;
        QPointF at; // in the form's pixels
    };

    std::unique_ptr<CControlSizer> m_sizer;
    BodyPress m_bodyPress;
    // Deletions so far, so that a menu can tell that its command deleted.
    quint64 m_deletions = 0;
};
