#pragma once

#include "edgerect.h"
#include "handles.h"
#include "platform/controls/control.h"
#include "platform/windows/form.h"
#include "platform/controls/picturebox.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <array>
#include <cstdint>
#include <functional>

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
    Q_INVOKABLE void AttachForm(platform::Form *frm);
    // Selects `ctl`: the handles go around its bounds and show. No control
    // clears the selection and hides them.
    Q_INVOKABLE void AttachControl(platform::Control *ctl);
    Q_INVOKABLE void HideHandles();
    // Writes the bounds of the bound form's controls, handles aside, to the
    // per-user settings store; a refused write is raised to the caller.
    Q_INVOKABLE void SaveControls();
    // Reads them back; a value that cannot be used leaves that one property.
    Q_INVOKABLE void LoadControls();
    // Moves the selected control by `columns` and `rows` steps, or with
    // `resize` its right and bottom edges (to no less than one unit from
    // the opposite edge); a step is the grid step, or with `fine` one pixel.
    // Written as a drag's release writes, handles and all.
    Q_INVOKABLE void Nudge(int columns, int rows, bool resize, bool fine);
    // Ends a drag without touching the control: the outline goes, the
    // handles come back, and the rest of the gesture up to its release is
    // ignored. Escape does it.
    Q_INVOKABLE void CancelDrag();

    platform::Form *BoundForm() const { return m_boundForm; }
    platform::Control *AttachedControl() const { return m_attachedControl; }
    bool Dragging() const { return m_dragging; }
    int32_t DragStartX() const { return m_dragStartX; }
    int32_t DragStartY() const { return m_dragStartY; }
    EdgeRect ControlRect() const { return m_controlRect; }
    EdgeRect OutlineRect() const { return m_outlineRect; }
    bool OutlineShown() const { return m_outlineShown; }
    platform::PictureBox *handle(handles::Id id) const { return m_handles[id]; }
    // Whether the handles are on view around the attached control.
    bool handlesShown() const;

    // Told after every event of a drag, on a handle or on the body: its
    // press, each move, its release. The document follows the outline so.
    using DragObserver = std::function<void()>;
    void setDragObserver(DragObserver observer) { m_dragObserver = std::move(observer); }
    const DragObserver &dragObserver() const { return m_dragObserver; }

    // A move of the attached control by its body: the same drag as a press
    // on pM at `press`, begun once the pointer has left it for `pointer`;
    // pM takes the rest of the gesture. Points are in the bound form's pixels.
    void beginBodyDrag(QPointF press, QPointF pointer);

    // The store key of a control's property word.
    static QString storeKey(const platform::Control *control, const char *word);

signals:
    // The selected control's bounds stand again as the user should read
    // them: after a nudge, or a drag given up.
    void boundsSettled(platform::Control *ctl);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void handFocusBack();
    void ConfigureHandle(platform::PictureBox *handle);
    void PaintHandle(platform::PictureBox *handle);
    void BeginDrag(int32_t x, int32_t y);
    void DrawOutline(bool EraseOnly);
    void ApplyOutline();
    void EndDrag();
    void handleMouseDown(float x, float y);
    void handleMouseMove(handles::Id id, float x, float y);
    void handleMouseUp();
    void bind(handles::Id id, platform::PictureBox *handle);
    // Runs one event of a drag and tells the observer when a drag ran
    // before or after it, also when the event failed.
    template <typename Event>
    void observed(Event &&event);
    void reportDrag(bool wasDragging);
    void drawBox(const EdgeRect &box);
    // Pixels along an axis in the bound form's units, its scale read afresh.
    float formLength(Qt::Orientation axis, float pixels) const;
    // The grid step along an axis in form units.
    float gridStep(Qt::Orientation axis) const;
    // An edge along an axis moved by the pointer's displacement since the
    // press and snapped to the grid step.
    int32_t snapped(Qt::Orientation axis, int32_t base, float pointer, float step) const;

    int32_t m_gridSize = 8;
    int32_t m_handleSize = 8;
    QPointer<platform::Form> m_boundForm;
    QPointer<platform::Control> m_attachedControl;
    bool m_dragging = false;
    int32_t m_dragStartX = 0;
    int32_t m_dragStartY = 0;
    EdgeRect m_controlRect;
    EdgeRect m_outlineRect;
    bool m_outlineShown = false;
    // A drag given up whose button is still held.
    bool m_dragCancelled = false;
    std::array<QPointer<platform::PictureBox>, handles::Count> m_handles;
    DragObserver m_dragObserver;
};

template <typename Event>
void CControlSizer::observed(Event &&event)
{
    const bool wasDragging = m_dragging;
    try {
        event();
    } catch (...) {
        reportDrag(wasDragging);
        throw;
    }
    reportDrag(wasDragging);
}
