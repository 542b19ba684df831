/*
 * Writes a document's counters, members and stacking order into a flat byte stream and rebuilds a
 * document from it. The writer and `parse` share one field order with no tags or version, so a
 * change to one needs the same change in the other. `parse` fills a plain structure first and
 * touches no document; both the fault check and the opening go through it. The file a document is
 * tied to travels outside the bytes, as a property on the document itself.
 */
#include "plainbytes.h"

#include "document/frmDesign.h"
#include "platform/controls/control.h"
#include "shell/mfrmMain.h"

#include <QDataStream>
#include <QIODevice>
#include <algorithm>

using namespace platform;

namespace {

constexpr char magic[] = "plain test document";
constexpr char fileProperty[] = "oxbeamTestFile";

struct Member {
    qint8 pool = 0;
    qint16 index = 0;
    qint32 position = 0;
    float left = 0, top = 0, width = 0, height = 0;
    bool visible = false;
    QString content;
};

QByteArray bytesOf(frmDesign *doc)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << QByteArray(magic);
    const members::Members &members = doc->members();
    // No count precedes the counters: `parse` reads exactly four 16-bit values, so the number of
    // pools and the counter's type must match that.
    for (qint8 pool = 0; pool < members::ControlKey::handles; ++pool)
        out << members.counter({pool, 0});
    QList<Member> list;
    for (int i = 0; i < doc->Controls().Count(); ++i) {
        Control *c = doc->Controls().Item(i);
        const members::ControlKey key = members.keyOf(c);
        // A skipped control still uses up its position: with the middle one of three skipped, the
        // stored positions are 0 and 2.
        if (!key.namesMember())
            continue;
        const QVariant content = members::Members::contentOf(c);
        // Only text is kept; content of another type is written as an empty string.
        list.append({key.pool, key.index, i, c->Left(), c->Top(), c->Width(), c->Height(), c->Visible(),
                     content.metaType() == QMetaType::fromType<QString>() ? content.toString() : QString()});
    }
    out << qint32(list.size());
    for (const Member &m : list)
        out << m.pool << m.index << m.position << m.left << m.top << m.width << m.height << m.visible << m.content;
    // Qt keeps child widgets in stacking order, so this list runs from the bottom control to the
    // top one.
    QList<std::pair<qint8, qint16>> stacking;
    for (QObject *child : doc->children()) {
        auto *c = qobject_cast<Control *>(child);
        if (c && doc->Controls().Position(c) >= 0) {
            const members::ControlKey key = members.keyOf(c);
            stacking.append({key.pool, key.index});
        }
    }
    out << qint32(stacking.size());
    for (const auto &[pool, index] : stacking)
        out << pool << index;
    return bytes;
}

struct Plain {
    std::array<qint16, 4> counters{};
    QList<Member> members;
    QList<members::ControlKey> stacking;
};

bool parse(const QByteArray &bytes, Plain &plain)
{
    QDataStream in(bytes);
    QByteArray head;
    in >> head;
    if (head != magic)
        return false;
    for (qint16 &counter : plain.counters)
        in >> counter;
    qint32 count = 0;
    in >> count;
    // The status check ends the loop at the first read past the end, so a damaged count of a
    // million over two members stops at the third.
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        Member m;
        in >> m.pool >> m.index >> m.position >> m.left >> m.top >> m.width >> m.height >> m.visible >> m.content;
        if (m.pool < 0 || m.pool >= members::ControlKey::handles)
            return false;
        plain.members.append(m);
    }
    in >> count;
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        members::ControlKey key;
        in >> key.pool >> key.index;
        plain.stacking.append(key);
    }
    // Bytes left over are refused just as missing ones are.
    return in.status() == QDataStream::Ok && in.atEnd();
}

frmDesign *open(mfrmMain *main, const QByteArray &bytes, const QString &file, const QString &title)
{
    Plain plain;
    // Parsing comes before `openDocument`, so bad bytes leave no half-filled document behind.
    if (!parse(bytes, plain))
        return nullptr;
    frmDesign *doc = main->openDocument();
    members::Members &members = doc->members();
    for (size_t pool = 0; pool < plain.counters.size(); ++pool)
        members.setCounter({qint8(pool), 0}, plain.counters[pool]);
    for (const Member &m : std::as_const(plain.members)) {
        const members::ControlKey key{m.pool, m.index};
        // A control the new document already holds under this key is reused rather than loaded
        // again.
        Control *c = members.controlAt(key);
        if (!c)
            c = members.loadMember(key);
        c->Move(m.left, m.top, m.width, m.height);
        c->setVisible(m.visible);
        members::Members::setContent(c, m.content);
    }
    // Placing from the lowest position up keeps later moves from shifting controls already placed.
    QList<Member> byPosition = plain.members;
    std::sort(byPosition.begin(), byPosition.end(), [](const Member &a, const Member &b) { return a.position < b.position; });
    for (const Member &m : std::as_const(byPosition))
        doc->Controls().MoveTo(members.controlAt({m.pool, m.index}), m.position);
    // The controls in their order, and whatever else the document keeps
    // above them (its layers) above them again.
    QList<QWidget *> above;
    // Each control empties the list, so only widgets after the last control remain: children C1,
    // W1, C2, W2 leave W2. This must be gathered before the raises below, which reorder the
    // children.
    bool pastControls = false;
    for (QObject *child : doc->children()) {
        auto *widget = qobject_cast<QWidget *>(child);
        if (qobject_cast<Control *>(child))
            above.clear(), pastControls = true;
        else if (widget && pastControls)
            above.append(widget);
    }
    // Raising from the bottom up leaves the last key on top.
    for (const members::ControlKey &key : std::as_const(plain.stacking)) {
        if (Control *c = members.controlAt(key))
            c->raise();
    }
    for (QWidget *widget : std::as_const(above))
        widget->raise();
    doc->setCaption(title);
    tieToFile(doc, file);
    return doc;
}

} // namespace

void tieToFile(frmDesign *doc, const QString &file)
{
    doc->setProperty(fileProperty, file);
}

DocumentBytes plainDocumentBytes(mfrmMain *main)
{
    DocumentBytes files;
    files.bytesOf = bytesOf;
    // A document never tied gives an empty string.
    files.fileOf = [](frmDesign *doc) { return doc->property(fileProperty).toString(); };
    files.faultOf = [](const QByteArray &bytes) {
        Plain plain;
        return parse(bytes, plain) ? QString() : QStringLiteral("it is no plain test document");
    };
    // `main` is held as a bare pointer, so it must outlive any call of this function.
    files.open = [main](const QByteArray &bytes, const QString &file, const QString &title) {
        return open(main, bytes, file, title);
    };
    return files;
}
