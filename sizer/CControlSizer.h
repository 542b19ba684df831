#pragma once

#include "edgerect.h"
#include "handles.h"
#include "platform/control.h"
#include "platform/form.h"
#include "platform/picturebox.h"

#include <QObject>
#include <QPointer>
#include <array>
#include <cstdint>

// The selection handles of one design document: nine picture boxes around
// the selected control, a drag that shows the new bounds as an inverted
// outline snapped to the grid, and saving and loading the controls' bounds.
class CControlSizer : public QObject {
    Q_OBJECT
    Q_PROPERTY(int GridSize READ GridSize WRITE setGridSize)
    Q_PROPERTY(int HandleSize READ HandleSize WRITE setHandleSize)

public:
    CControlSizer();
    ~CControlSizer() override;

    // Grid spacing in pixels, for snapping and for the document's dots.
    int32_t GridSize() const { return m_gridSize; }
    void setGridSize(int32_t pixels) { m_gridSize = pixels; }
    // Side of a resize handle in pixels; the move handle is twice as large.
    // Only handles created afterwards take a new value.
    int32_t HandleSize() const { return m_handleSize; }
    void setHandleSize(int32_t pixels) { m_handleSize = pixels; }

    // Binds the sizer to `frm` and creates the nine hidden handles on it,
    // unless the form has them already.
    Q_INVOKABLE void AttachForm(Form *frm);
    // Selects `ctl`: the handles go around its bounds and show. No control
    // clears the selection and hides them.
    Q_INVOKABLE void AttachControl(Control *ctl);
    Q_INVOKABLE void HideHandles();
    // Writes the bounds of the bound form's controls, handles aside, to the
    // per-user settings store; a refused write is raised to the caller.
    Q_INVOKABLE void SaveControls();
    // Reads them back; a value that cannot be used leaves that one property.
    Q_INVOKABLE void LoadControls();

    Form *BoundForm() const { return m_boundForm; }
    Control *AttachedControl() const { return m_attachedControl; }
    bool Dragging() const { return m_dragging; }
    int32_t DragStartX() const { return m_dragStartX; }
    int32_t DragStartY() const { return m_dragStartY; }
    EdgeRect ControlRect() const { return m_controlRect; }
    EdgeRect OutlineRect() const { return m_outlineRect; }
    bool OutlineShown() const { return m_outlineShown; }
    PictureBox *handle(handles::Id id) const { return m_handles[id]; }
    // Whether the handles are on view around the attached control.
    bool handlesShown() const;

    // The store key of a control's property word.
    static QString storeKey(const Control *control, const char *word);

private:
    void ConfigureHandle(PictureBox *handle);
    void PaintHandle(PictureBox *handle);
    void BeginDrag(int32_t x, int32_t y);
    void DrawOutline(bool EraseOnly);
    void ApplyOutline();
    void EndDrag();
    void handleMouseDown(float x, float y);
    void handleMouseMove(handles::Id id, float x, float y);
    void handleMouseUp();
    void bind(handles::Id id, PictureBox *handle);
    void drawBox(const EdgeRect &box);
    float gridStepX() const;
    float gridStepY() const;
    int32_t snappedX(int32_t base, float pointerX, float step) const;
    int32_t snappedY(int32_t base, float pointerY, float step) const;

    int32_t m_gridSize = 8;
    int32_t m_handleSize = 8;
    QPointer<Form> m_boundForm;
    QPointer<Control> m_attachedControl;
    bool m_dragging = false;
    int32_t m_dragStartX = 0;
    int32_t m_dragStartY = 0;
    EdgeRect m_controlRect;
    EdgeRect m_outlineRect;
    bool m_outlineShown = false;
    std::array<QPointer<PictureBox>, handles::Count> m_handles;
};
