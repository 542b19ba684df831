#pragma once

#include "platform/controls/control.h"
#include "sizer/edgerect.h"

#include <QMetaType>
#include <QRect>
#include <QString>
#include <QTest>

// A control's four bounds, as it holds them.
struct Bounds {
    float left, top, width, height;
    friend bool operator==(const Bounds &, const Bounds &) = default;
    // Each bound cut to its whole part, for checks in whole form units.
    QRect truncated() const { return QRect(int(left), int(top), int(width), int(height)); }
};

inline Bounds boundsOf(const platform::Control *c)
{
    return {c->Left(), c->Top(), c->Width(), c->Height()};
}

inline void place(platform::Control *c, const Bounds &b)
{
    c->Move(b.left, b.top, b.width, b.height);
}

Q_DECLARE_METATYPE(Bounds)

Q_DECLARE_METATYPE(EdgeRect)

// How a failing comparison shows bounds and the sizer's rects: as the four
// numbers each holds, so that a table row compares them whole.
QT_BEGIN_NAMESPACE
namespace QTest {
template <>
inline char *toString(const Bounds &b)
{
    return QTest::toString(QStringLiteral("(%1, %2, %3, %4)").arg(b.left).arg(b.top).arg(b.width).arg(b.height));
}
template <>
inline char *toString(const EdgeRect &r)
{
    return QTest::toString(
        QStringLiteral("edges (%1, %2, %3, %4)").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom));
}
} // namespace QTest
QT_END_NAMESPACE
