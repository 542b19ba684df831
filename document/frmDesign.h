#pragma once

#include "platform/form.h"

#include <cstdint>
#include <memory>

class CControlSizer;
class Control;

// A design document: the surface with the dotted grid on which the user
// places, selects, moves, resizes and deletes controls. It owns four pools of
// controls, one per kind, each with the counter of the member that the next
// placement takes, and the sizer that draws the handles.
class frmDesign : public Form {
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

    int16_t TextBoxCount = 0;
    int16_t ButtonCount = 0;
    int16_t PictCount = 0;
    int16_t TextCount = 0;

private:
    void Form_Load();
    void Form_Unload();
    void DrawGrid();
    void bindPoolMember(Control *member);
    void showReadout(float left, float top, float height, float width);
    void selectFocused();
    void openContextMenu();

    std::unique_ptr<CControlSizer> m_sizer;
};
