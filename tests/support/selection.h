#pragma once

#include "platform/controls/control.h"
#include "platform/controls/picturebox.h"
#include "sizer/CControlSizer.h"
#include "sizer/handles.h"

#include <QRectF>
#include <QString>
#include <QTest>
#include <cmath>

namespace handleCheck {

// The tests' own account of where a handle stands, apart from the sizer's
// arithmetic: handles of 120 twips (the move handle twice that) stand three
// pixels (45 twips at 96 DPI) outside the control's near or far edge, or over
// its middle, offset by half the room left beside them, halved as whole
// units.
constexpr float size = 120;
constexpr float gap = 45;

inline float place(handles::Place where, float edge, float extent, float handle)
{
    const double from = edge, span = extent, side = handle, away = gap;
    switch (where) {
    case handles::Place::Before:
        return float(from - side - away);
    case handles::Place::Middle:
        return float(from + double(static_cast<long long>(std::nearbyint(span - side)) / 2));
    case handles::Place::After:
        break;
    }
    return float(from + span + away);
}

} // namespace handleCheck

// Empty when all nine handles are shown, each of its size and in its place
// from the handle table around `bounds` (form units), else what is wrong.
inline QString handlesAround(const CControlSizer *sizer, const QRectF &bounds)
{
    for (int id = 0; id < handles::Count; ++id) {
        const handles::Entry &entry = handles::table[size_t(id)];
        const platform::PictureBox *h = sizer->handle(handles::Id(id));
        const QString name = QLatin1String(entry.name);
        if (!h || !h->isVisible())
            return name + QStringLiteral(" hidden");
        const float side = entry.moves ? 2 * handleCheck::size : handleCheck::size;
        if (h->Width() != side || h->Height() != side)
            return QStringLiteral("%1 of %2 x %3").arg(name).arg(h->Width()).arg(h->Height());
        const float left = handleCheck::place(entry.x, float(bounds.left()), float(bounds.width()), side);
        const float top = handleCheck::place(entry.y, float(bounds.top()), float(bounds.height()), side);
        if (h->Left() != left || h->Top() != top)
            return QStringLiteral("%1 at %2,%3, not %4,%5").arg(name).arg(h->Left()).arg(h->Top()).arg(left).arg(top);
    }
    return {};
}

// Empty when `c` is the sizer's control and its handles are shown where they
// belong around it, else what is wrong.
inline QString handlesAround(const CControlSizer *sizer, const platform::Control *c)
{
    if (!sizer->handlesShown() || sizer->AttachedControl() != c)
        return QStringLiteral("not selected");
    return handlesAround(sizer, QRectF(c->Left(), c->Top(), c->Width(), c->Height()));
}

// Rows of a drag of each of the nine handles and of one by the body: the
// column "handle" names the handle, handles::Count the body; each ends once
// by its release and once given up by Escape ("givenUp").
inline void addDragOfEveryHandleAndTheBody()
{
    QTest::addColumn<int>("handle");
    QTest::addColumn<bool>("givenUp");
    for (int id = 0; id <= handles::Count; ++id) {
        const char *name = id == handles::Count ? "body" : handles::table[size_t(id)].name;
        QTest::addRow("%s", name) << id << false;
        QTest::addRow("%s, Escape", name) << id << true;
    }
}
