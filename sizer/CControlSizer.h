#pragma once

#include "controlbounds.h"
#include "edgerect.h"
#include "handles.h"
#include "platform/controls/control.h"
#include "platform/controls/picturebox.h"
#include "platform/windows/form.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <array>
#include <cstdint>
#include <exception>
#include <optional>

// The selection handles of one design document: nine picture boxes around
// the selected control, a drag that shows the new bounds as an inverted
// outline snapped to the grid, and saving and loading the controls' bounds.
class CControlSizer : public QObject {
    Q_OBJECT
    Q_PROPERTY(int GridSize READ GridSize WRITE setGridSize)
    Q_PROPERTY(int HandleSize READ HandleSize WRITE setHandleSize)

public:
    // What wrote new bounds into the selected control: a drag (of a handle
    // or of the body) or a nudge by one kind of key.
    enum class Gesture : uint8_t { Drag, Nudge, ResizeNudge, FineNudge, FineResizeNudge };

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

    // A move of the attached control begun on its body: the drag that a
    // press on pM at `press` gives, with the pointer gone on to `pointer`.
    // Points are in the bound form's pixels. Whoever calls it has handed
    // the rest of the gesture, its moves and release, to pM.
    void BeginMove(QPointF press, QPointF pointer);

    // The store key of a control's property word.
    static QString storeKey(const platform::Control *control, const char *word);

signals:
    // The bounds the user should read have changed or stand again: after
    // every event of a drag, on a handle or on the body (its press, each
    // move, its release, also one that failed), after a nudge and after a
    // drag given up. While a drag runs they are the outline's, else those of
    // the attached control.
    void boundsChanged();
    // A drag's release or a nudge gave `ctl` bounds other than `before`.
    // Not told for a drag that ends where it began or is given up.
    void boundsApplied(platform::Control *ctl, const ControlBounds &before, CControlSizer::Gesture gesture);
    // The handles came, went, or frame another control: whatever reads the
    // selection (the attached control while the handles show) reads it
    // again. Told by AttachControl and HideHandles, whoever calls them.
    void selectionChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void handFocusBack();
    void ConfigureHandle(platform::PictureBox *handle);
    void PaintHandle(platform::PictureBox *handle);
    void BeginDrag(handles::Id pressed, int32_t x, int32_t y);
    // The pressed handle's pointer shape stays on screen for the whole drag,
    // though the handle hides: the shape of what lies under the pointer
    // comes back when the drag ends or is given up.
    void holdPointerShape(handles::Id pressed);
    void releasePointerShape();
    void DrawOutline(bool EraseOnly);
    void ApplyOutline();
    void EndDrag();
    // A drag of handle `id` from a press at `x`, `y` of its pixels, taken to
    // whole pixels.
    void BeginDragAt(handles::Id id, float x, float y);
    void handleMouseMove(handles::Id id, float x, float y);
    // The move handle's move: the whole box after the pointer.
    void moveBox(float x, float y);
    void bind(handles::Id id, platform::PictureBox *handle);
    // Runs one event of a drag; when a drag ran before or after it, tells
    // of it afterwards, also when the event failed, whose error then goes on.
    template <typename Event>
    void observed(Event &&event);
    void reportDrag(bool wasDragging);
    // Tells of the bounds that the drag just ended gave its control; outside
    // the drag's own error trap.
    void reportApplied();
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
    // The control a drag's release wrote to and its bounds before, until
    // reportApplied tells of them.
    struct Applied {
        QPointer<platform::Control> control;
        ControlBounds before;
    };
    std::optional<Applied> m_applied;
    // The pointer shape of the drag is the application's override.
    bool m_pointerShapeHeld = false;
    std::array<QPointer<platform::PictureBox>, handles::Count> m_handles;
};

template <typename Event>
void CControlSizer::observed(Event &&event)
{
    const bool wasDragging = m_dragging;
    std::exception_ptr failure;
    try {
        event();
    } catch (...) {
        failure = std::current_exception();
    }
    // Told outside the trap: an error of the answer is not the event's.
    reportDrag(wasDragging);
    if (failure)
        std::rethrow_exception(failure);
}
