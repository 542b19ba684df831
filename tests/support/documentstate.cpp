/*
 * Takes a snapshot of a design document and puts into words the first way in which two snapshots
 * differ. stateOf reads the document through its controls and Qt child list and reduces each
 * control to text and numbers, so a snapshot holds no pointers and can be compared after the
 * controls are gone. differenceFrom then checks counters, members, stacking and selection in that
 * order and stops at the first mismatch.
 */
#include "documentstate.h"

#include "selection.h"

#include "document/frmDesign.h"
#include "platform/painting/tiledimage.h"

using namespace platform;

namespace {

QString nameOf(const Control *c)
{
    return c->isArrayMember() ? QStringLiteral("%1(%2)").arg(c->Name()).arg(c->Index()) : c->Name();
}

QString contentOf(const Control *c)
{
    // The first property that exists decides, even when its value is an empty string.
    for (const char *property : {"Caption", "Text"}) {
        const QVariant value = c->property(property);
        if (value.isValid())
            return value.toString();
    }
    const QVariant picture = c->property("Picture");
    // Only the size is kept, so two different pictures of 32x32 give the same content.
    if (picture.canConvert<TiledImage>()) {
        const QSize size = picture.value<TiledImage>().size();
        return QStringLiteral("picture %1x%2").arg(size.width()).arg(size.height());
    }
    return {};
}

QString describe(const DocumentState::Member &m)
{
    return QStringLiteral("%1 at (%2, %3, %4, %5) %6 \"%7\"")
        .arg(m.name)
        .arg(m.bounds.left)
        .arg(m.bounds.top)
        .arg(m.bounds.width)
        .arg(m.bounds.height)
        .arg(m.visible ? "shown" : "hidden", m.content);
}

} // namespace

DocumentState stateOf(const frmDesign *doc)
{
    DocumentState state;
    // The order must match the labels that differenceFrom prints by index.
    state.counters = {doc->TextBoxCount(), doc->ButtonCount(), doc->PictCount(), doc->TextCount()};
    auto *form = const_cast<frmDesign *>(doc);
    for (int i = 0; i < form->Controls().Count(); ++i) {
        const Control *c = form->Controls().Item(i);
        if (c->isArrayMember())
            state.members.append({nameOf(c), boundsOf(c), c->Visible(), contentOf(c)});
    }
    // Qt keeps child widgets in stacking order, and raising one moves it to the end of this list.
    for (const QObject *child : doc->children()) {
        const auto *c = qobject_cast<const Control *>(child);
        if (c && form->Controls().Position(c) >= 0)
            state.stacking.append(nameOf(c));
    }
    if (const Control *selected = doc->selectedControl()) {
        state.selection = nameOf(selected);
        // A fault becomes part of the selection text, so misplaced handles make two states differ
        // even with the same control selected.
        if (const QString fault = handlesAround(doc->Sizer(), selected); !fault.isEmpty())
            state.selection += QStringLiteral(" with handles ") + fault;
    }
    return state;
}

QString DocumentState::differenceFrom(const DocumentState &other) const
{
    if (counters != other.counters) {
        auto text = [](const std::array<int16_t, 4> &c) {
            return QStringLiteral("TextBox %1 Button %2 Pict %3 Text %4").arg(c[0]).arg(c[1]).arg(c[2]).arg(c[3]);
        };
        return QStringLiteral("counters %1, not %2").arg(text(counters), text(other.counters));
    }
    // Runs to the longer list: with two members against three, index 2 reads "none" on the shorter
    // side.
    for (qsizetype i = 0; i < std::max(members.size(), other.members.size()); ++i) {
        const QString mine = i < members.size() ? describe(members.at(i)) : QStringLiteral("none");
        const QString theirs = i < other.members.size() ? describe(other.members.at(i)) : QStringLiteral("none");
        if (mine != theirs)
            return QStringLiteral("member %1 is %2, not %3").arg(i).arg(mine, theirs);
    }
    if (stacking != other.stacking)
        return QStringLiteral("stacked %1, not %2").arg(stacking.join(u' '), other.stacking.join(u' '));
    if (selection != other.selection)
        return QStringLiteral("selected \"%1\", not \"%2\"").arg(selection, other.selection);
    return {};
}
