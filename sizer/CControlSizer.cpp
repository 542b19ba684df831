#include "CControlSizer.h"

#include "platform/controls/picturebox.h"
#include "platform/core/errors.h"
#include "platform/core/numbers.h"
#include "platform/display/scale.h"
#include "platform/display/syscolors.h"
#include "platform/windows/form.h"

#include <QApplication>
#include <algorithm>

using namespace platform;

CControlSizer::CControlSizer() = default;
// A document closed in the middle of a drag gives its pointer shape back.
CControlSizer::~CControlSizer()
{
    releasePointerShape();
}

void CControlSizer::bind(handles::Id id, PictureBox *handle)
{
    m_handles[id] = handle;
    const handles::Entry &entry = handles::table[size_t(id)];
    handle->setFixedAccessibleName(QLatin1StringView(entry.accessibleName));
    handle->setAccessibleRole(QAccessible::Graphic);
    // The handles' own handlers let their errors go to the report, under
    // the handle's name, which is fixed: nine handles of every document
    // then hold no handler texts.
    connect(handle, &Control::MouseDown, this,
            guarded(FixedHandlerName{entry.name, "MouseDown"}, [this, id](int, int, float x, float y) {
                observed([&] { BeginDragAt(id, x, y); });
            }));
    connect(handle, &Control::MouseMove, this,
            guarded(FixedHandlerName{entry.name, "MouseMove"}, [this, id](int, int, float x, float y) {
                observed([&] { handleMouseMove(id, x, y); });
            }));
    connect(handle, &Control::MouseUp, this, guarded(FixedHandlerName{entry.name, "MouseUp"}, [this] {
                observed([&] { EndDrag(); });
                reportApplied();
            }));
    connect(handle, &PictureBox::Paint, this,
            guarded(FixedHandlerName{entry.name, "Paint"}, [this, handle] { PaintHandle(handle); }));
}

void CControlSizer::AttachForm(Form *frm)
{
    step([&] { m_boundForm = frm; });
    bool present = false;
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
    step([&] {
        const float side = float(multiplied(2, m_handleSize));
        must(handle(handles::pM))->setWidth(must(m_boundForm)->ScaleX(side, Pixels, m_boundForm->ScaleMode()));
    });
    step([&] {
        const float side = float(multiplied(2, m_handleSize));
        must(handle(handles::pM))->setHeight(must(m_boundForm)->ScaleY(side, Pixels, m_boundForm->ScaleMode()));
    });
}

void CControlSizer::ConfigureHandle(PictureBox *handle)
{
    Form *form = must(m_boundForm);
    handle->setTabStop(false);
    // One text for every handle of every document, shared rather than copied.
    static const QString tag = QLatin1String(handles::tag);
    handle->setTag(tag);
    handle->setBackColor(SystemColour::Highlight);
    handle->setBorderStyle(0);
    handle->setScaleMode(3);
    handle->setWidth(form->ScaleX(float(m_handleSize), Pixels, form->ScaleMode()));
    handle->setHeight(form->ScaleY(float(m_handleSize), Pixels, form->ScaleMode()));
    handle->ZOrder(0);
}

// A pressed handle holds the focus, and a focused widget that hides passes
// it on as Tab does: a text box reached so would select all its text. The
// focus goes first to the control the handles frame, as the pointer would
// give it, or to the form for a control that never holds it.
void CControlSizer::handFocusBack()
{
    const QWidget *focused = QApplication::focusWidget();
    if (!focused)
        return;
    const bool onHandle = std::any_of(m_handles.begin(), m_handles.end(),
                                      [focused](const QPointer<PictureBox> &h) { return h && h == focused; });
    if (!onHandle)
        return;
    QWidget *node = m_attachedControl ? m_attachedControl->accessibleNode() : nullptr;
    if (node && node->isVisible() && node->focusPolicy() != Qt::NoFocus)
        node->setFocus(Qt::MouseFocusReason);
    else if (m_boundForm)
        m_boundForm->setFocus(Qt::MouseFocusReason);
}

void CControlSizer::PaintHandle(PictureBox *handle)
{
    const float w = handle->ScaleWidth();
    const float h = handle->ScaleHeight();
    handle->Line(0, 0, w - 1, h - 1, systemColour(SystemColour::HighlightText), true);
}

void CControlSizer::HideHandles()
{
    handFocusBack();
    if (m_attachedControl)
        m_attachedControl->setSelected(false);
    for (const QPointer<PictureBox> &handle : m_handles) {
        if (handle)
            handle->setVisible(false);
    }
    emit selectionChanged();
}
