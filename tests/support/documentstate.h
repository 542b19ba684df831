#pragma once

#include "bounds.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>
#include <array>
#include <cstdint>

class frmDesign;

// Everything of a design document that its history restores, to compare two
// moments whole: the counters, the members present in their order with
// bounds, visibility and caption, text or picture, the stacking order of all
// its controls, handles too, and the selection.
struct DocumentState {
    struct Member {
        QString name; // "Button(2)"
        Bounds bounds;
        bool visible = false;
        QString content; // caption or text; a picture as its size
        friend bool operator==(const Member &, const Member &) = default;
    };

    std::array<int16_t, 4> counters{}; // TextBox, Button, Pict, Text
    QList<Member> members;             // in the document's order, which Tab follows
    QStringList stacking;              // every control, bottom to top
    // The control the handles frame, or empty; with whatever is wrong with
    // the handles around it.
    QString selection;

    // All but the selection, which is no step of its own.
    bool sameContent(const DocumentState &other) const
    {
        return counters == other.counters && members == other.members && stacking == other.stacking;
    }
    friend bool operator==(const DocumentState &, const DocumentState &) = default;

    // The first difference from `other`, or empty.
    QString differenceFrom(const DocumentState &other) const;
};

DocumentState stateOf(const frmDesign *doc);

QT_BEGIN_NAMESPACE
namespace QTest {
template <>
inline bool qCompare(const DocumentState &actual, const DocumentState &expected, const char *actualText,
                     const char *expectedText, const char *file, int line)
{
    const QString difference = actual.differenceFrom(expected);
    return qVerify(difference.isEmpty(),
                   qPrintable(QStringLiteral("%1 == %2").arg(QLatin1String(actualText), QLatin1String(expectedText))),
                   qPrintable(difference), file, line);
}
} // namespace QTest
QT_END_NAMESPACE
