#pragma once

#include "platform/control.h"

#include <QMetaType>
#include <QString>
#include <QTest>

// A control's four bounds, as it holds them.
struct Bounds {
    float left, top, width, height;
    friend bool operator==(const Bounds &, const Bounds &) = default;
};

inline Bounds boundsOf(const Control *c)
{
    return {c->Left(), c->Top(), c->Width(), c->Height()};
}

inline void place(Control *c, const Bounds &b)
{
    c->Move(b.left, b.top, b.width, b.height);
}

Q_DECLARE_METATYPE(Bounds)

QT_BEGIN_NAMESPACE
namespace QTest {
template <>
inline char *toString(const Bounds &b)
{
    return QTest::toString(QStringLiteral("(%1, %2, %3, %4)").arg(b.left).arg(b.top).arg(b.width).arg(b.height));
}
} // namespace QTest
QT_END_NAMESPACE
