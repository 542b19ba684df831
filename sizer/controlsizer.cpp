/*
 * Creates the nine handle boxes on a form, connects their mouse and paint signals, and hides them
 * again. AttachForm stores the form first, because ConfigureHandle converts sizes with that form's
 * scale, then takes each table row through creation, bind, pointer shape and configuration. Each
 * stage is its own step, so a failure in one leaves the rest to run.
 */
#include "CControlSizer.h"

#include "platform/errors.h"
#include "platform/form.h"
#include "platform/numbers.h"
#include "platform/picturebox.h"
#include "platform/syscolors.h"

using namespace platform;

CControlSizer::CControlSizer() = default;
CControlSizer::~CControlSizer() = default;

// Fills the slot in m_handles that AttachForm's later steps read back through handle(id). The
// handle is the sender of each connection, so the pointer captured for painting cannot outlive it.
void CControlSizer::bind(handles::Id id, PictureBox *handle)
{
    m_handles[id] = handle;
    handle->setAccessibleName(QLatin1String(handles::table[size_t(id)].accessibleName));
    handle->setAccessibleRole(QAccessible::Grip);
    connect(handle, &Control::MouseDown, this, [this](int, int, float x, float y) { handleMouseDown(x, y); });
    connect(handle, &Control::MouseMove, this, [this, id](int, int, float x, float y) { handleMouseMove(id, x, y); });
    connect(handle, &Control::MouseUp, this, [this](int, int, float, float) { handleMouseUp(); });
    connect(handle, &PictureBox::Paint, this, [this, handle] { PaintHandle(handle); });
}

void CControlSizer::AttachForm(Form *frm)
{
    step([&] { m_boundForm = frm; });
    bool present = false;
    // The lookup is the test itself: if it fails, the step ends before the flag is set and the
    // handles get created.
    step([&] {
        must(frm)->Controls().Item(QStringLiteral("pTL"));
        present = true;
    });
    if (present)
        return;

    for (int id = 0; id < handles::Count; ++id) {
        const handles::Entry &entry = handles::table[size_t(id)];
        step([&] {
            Control *added = must(frm)->Controls().Add(QStringLiteral("PictureBox"), QLatin1String(entry.name));
            bind(handles::Id(id), static_cast<PictureBox *>(added));
        });
        step([&] { must(handle(handles::Id(id)))->setMousePointer(entry.mousePointer); });
        step([&] { ConfigureHandle(must(handle(handles::Id(id)))); });
    }
    // The loop gave pM the ordinary side; the default of 8 now becomes 16, converted separately
    // for each axis.
    step([&] {
        const float side = float(multiplied(2, m_handleSize));
        must(handle(handles::pM))->setWidth(must(m_boundForm)->ScaleX(side, 3, m_boundForm->ScaleMode()));
    });
    step([&] {
        const float side = float(multiplied(2, m_handleSize));
        must(handle(handles::pM))->setHeight(must(m_boundForm)->ScaleY(side, 3, m_boundForm->ScaleMode()));
    });
}

void CControlSizer::ConfigureHandle(PictureBox *handle)
{
    Form *form = must(m_boundForm);
    handle->setTabStop(false);
    // Must stay equal to handles::tag, which tells handles from the user's controls.
    handle->setTag(QStringLiteral("KRVDragHandle"));
    handle->setBackColor(systemColour(SystemColour::Highlight));
    handle->setBorderStyle(0);
    handle->setScaleMode(3);
    handle->setWidth(form->ScaleX(float(m_handleSize), 3, form->ScaleMode()));
    handle->setHeight(form->ScaleY(float(m_handleSize), 3, form->ScaleMode()));
    handle->ZOrder(0);
}

void CControlSizer::PaintHandle(PictureBox *handle)
{
    const float w = handle->ScaleWidth();
    const float h = handle->ScaleHeight();
    // Coordinates start at 0, so a box 8 wide has its last column at 7.
    handle->Line(0, 0, w - 1, h - 1, systemColour(SystemColour::HighlightText), true);
}

void CControlSizer::HideHandles()
{
    // A handle already destroyed reads as null here and is passed over.
    for (const QPointer<PictureBox> &handle : m_handles) {
        if (handle)
            handle->setVisible(false);
    }
}
