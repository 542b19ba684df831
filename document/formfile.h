#pragma once

#include "format/uiform.h"
#include "members.h"

#include <QHash>
#include <QSet>
#include <QString>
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
    // By member: a deleted member keeps its entry, so that its undo brings
    // the member back with it.
    QHash<quint32, Member> members;
    // The members 0 that a file of another tool did not hold: not written
    // while they stand hidden and untouched where a new document has them.
    QHash<quint32, members::MemberPlace> absent;

    static quint32 keyOf(members::ControlKey key) { return quint32(quint8(key.pool)) << 16 | quint16(key.index); }
};

// The class a member of each pool is written as.
QString classOf(int pool);

// The document as its file holds it.
uiform::Form formOf(const frmDesign &doc);

// Builds the pools of a new document, not yet shown, from a form: each
// member made directly (no placement, no step), the stacking, the tab
// order, the counters and what is kept. Why the form is no document this
// editor opens, with the line of the widget at fault, or none.
std::optional<uiform::Error> build(frmDesign &doc, const uiform::Form &form);

} // namespace formfile
