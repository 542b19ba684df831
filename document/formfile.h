#pragma once

#include "format/uiform.h"
#include "members.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

class frmDesign;

// A design document as a `.ui` file holds it: its pools turned into the
// plain description of a form that the format writes, and a new document's
// pools built straight from one that the format read.
namespace formfile {

// What a document keeps of the file it came from that its pools do not
// hold, so that a save writes it back where it stood.
struct Record {
    struct Member {
        QString objectName;
        QList<uiform::KeptProperty> kept;
        // Written by this editor, with its own marks; a member of another
        // tool's file is written back with what it had.
        bool own = true;
    };
    QString className = QStringLiteral("QWidget");
    QString objectName;
    QString uiClass;
    QString title;
    QList<uiform::KeptProperty> kept;
    QList<uiform::KeptElement> elements;
    // The file's tab order, which may name only some of its widgets, and
    // the whole order the document took from it: while the document's
    // order is still that one, the file's is written back as it was.
    QStringList tabstops;
    QStringList openedTabOrder;
    // By member, for the control that stands there now: a step that takes a
    // member out holds its entry, and gives it back with the member.
    QHash<quint32, Member> members;
    // The members 0 that a file of another tool did not hold: not written
    // while they stand hidden and untouched where a new document has them.
    QHash<quint32, members::MemberPlace> absent;

    static quint32 keyOf(members::ControlKey key) { return quint32(quint8(key.pool)) << 16 | quint16(key.index); }

    // Swaps the entry of the member at `key` with the one a step holds (none
    // for none). A step that takes a member out swaps in none and keeps the
    // member's entry; a step that places one swaps in the placed control's
    // own (none for a new one, a copy's kept properties for a paste) and
    // keeps what stood there. Undone, each swaps back: an entry goes and
    // comes with its control, and a control placed where another stood
    // starts with nothing of the other's.
    void swapMember(members::ControlKey key, std::unique_ptr<Member> &held);
};

// A member of a pool (its position in the pool table) as a widget of the
// form: its class, pool, bounds and caption, text or picture. The file and
// the clipboard each add what they write beside it.
uiform::Widget widgetOf(int8_t pool, const ControlBounds &bounds, const QVariant &content);
// The caption, text or picture that a widget of that pool gives its member:
// a picture box with no picture takes the empty picture; none when the
// picture does not decode whole, which a file and a clipboard refuse.
std::optional<QVariant> contentOf(const uiform::Widget &widget, int8_t pool);

// The document as its file holds it.
uiform::Form formOf(const frmDesign &doc);

// Builds the pools of a new document, not yet shown, from a form: each
// member made directly (no placement, no step), the stacking, the tab
// order, the counters and what is kept. Why the form is no document this
// editor opens, with the line of the widget at fault, or none.
std::optional<uiform::Error> build(frmDesign &doc, const uiform::Form &form);

} // namespace formfile
