#include "formfile.h"

#include "format/limits.h"
#include "frmDesign.h"
#include "platform/controls/control.h"
#include "platform/core/errors.h"
#include "platform/painting/picturepng.h"
#include "platform/painting/tiledimage.h"
#include "pools.h"

#include <array>
#include <cmath>
#include <limits>

using namespace platform;
using members::ControlKey;

namespace formfile {

namespace {

using uiform::limits::maxPictureSide;

// A bound as a control holds it: finite, within what a 32-bit edge holds,
// a size not below zero.
bool isBound(float value, bool size)
{
    constexpr float largest = float(std::numeric_limits<int32_t>::max());
    return std::isfinite(value) && value <= largest && value >= (size ? 0.0f : -largest);
}

bool isPicturePool(int pool)
{
    return qstrcmp(pools::table[size_t(pool)].clearedProperty, "Picture") == 0;
}

// A member's name for the file: its pool's name and index, made unique
// against the names the file gave other members.
QString newObjectName(ControlKey key, const QSet<QString> &taken)
{
    const QString base = QLatin1String(pools::table[size_t(key.pool)].name) + QString::number(key.index);
    QString name = base;
    for (int n = 2; taken.contains(name); ++n)
        name = base + QLatin1Char('_') + QString::number(n);
    return name;
}

uiform::Error errorAt(const uiform::Widget &widget, const QString &message)
{
    return {message, widget.line};
}

// A widget of another tool's file is written back as it was, without the
// editor's pool and index, which the next open takes from the file's order
// again: each pool's widgets of the editor's own first, then the others
// numbered on. Where that would number them otherwise (one deleted, say),
// the pool's widgets are written with their indices; and the counters only
// where the next open would not give them so.
void keepForeignNumbering(uiform::Form &form)
{
    std::array<int, 4> next{};
    std::array<bool, 4> renumbered{};
    for (const uiform::Widget &w : std::as_const(form.widgets)) {
        if (w.own)
            next[size_t(pools::positionOf(w.pool.toLower()))] = std::max(next[size_t(pools::positionOf(w.pool.toLower()))], w.index + 1);
    }
    std::array<int, 4> counted = next;
    bool foreign = false;
    for (const uiform::Widget &w : std::as_const(form.widgets)) {
        const size_t pool = size_t(pools::positionOf(w.pool.toLower()));
        if (!w.own) {
            foreign = true;
            if (w.index != counted[pool]++)
                renumbered[pool] = true;
        }
    }
    if (!foreign)
        return;
    bool countersAsRead = true;
    for (uiform::Widget &w : form.widgets) {
        const size_t pool = size_t(pools::positionOf(w.pool.toLower()));
        if (renumbered[pool])
            w.own = true;
    }
    for (size_t pool = 0; pool < pools::table.size(); ++pool) {
        if (renumbered[pool] || form.counters.at(qsizetype(pool)).second != counted[pool])
            countersAsRead = false;
    }
    if (countersAsRead)
        form.counters.clear();
}

} // namespace

void Record::swapMember(ControlKey key, std::unique_ptr<Member> &held)
{
    std::unique_ptr<Member> was;
    if (const auto it = members.find(keyOf(key)); it != members.end()) {
        was = std::make_unique<Member>(std::move(*it));
        members.erase(it);
    }
    if (held)
        members.insert(keyOf(key), std::move(*held));
    held = std::move(was);
}

uiform::Widget widgetOf(int8_t pool, const ControlBounds &bounds, const QVariant &content)
{
    uiform::Widget w;
    w.pool = QLatin1String(pools::table[size_t(pool)].name);
    w.className = uiform::classOfPool(w.pool);
    w.left = bounds.Left;
    w.top = bounds.Top;
    w.width = bounds.Width;
    w.height = bounds.Height;
    if (isPicturePool(pool))
        w.picture = pngOf(content.value<TiledImage>());
    else
        w.text = content.toString();
    return w;
}

std::optional<QVariant> contentOf(const uiform::Widget &widget, int8_t pool)
{
    if (!isPicturePool(pool))
        return widget.text;
    if (widget.picture.isEmpty())
        return QVariant::fromValue(LoadPicture());
    const std::optional<TiledImage> picture = pictureOfPng(widget.picture, maxPictureSide);
    if (!picture)
        return std::nullopt;
    return QVariant::fromValue(*picture);
}

uiform::Form formOf(const frmDesign &doc)
{
    auto &form = const_cast<frmDesign &>(doc);
    const Record &record = doc.fileRecord();
    uiform::Form out;
    out.className = record.className;
    out.objectName = record.objectName.isEmpty() ? QStringLiteral("Form") : record.objectName;
    out.uiClass = record.uiClass;
    out.title = record.title;
    out.kept = record.kept;
    out.elements = record.elements;
    out.width = doc.width();
    out.height = doc.height();
    for (size_t pool = 0; pool < pools::table.size(); ++pool)
        out.counters.append({QLatin1String(pools::table[pool].name), doc.members().counter({int8_t(pool), 0})});

    // The names the file gave, which a member of the editor's own naming
    // must not take.
    QSet<QString> taken;
    for (const Record::Member &m : record.members)
        taken.insert(m.objectName);
    QHash<const Control *, QString> names;
    auto nameOf = [&](const Control *c, ControlKey key) {
        const auto it = record.members.constFind(Record::keyOf(key));
        QString name = it != record.members.cend() && !it->objectName.isEmpty() ? it->objectName : newObjectName(key, taken);
        names.insert(c, name);
        return name;
    };

    // The document's controls, once: a member taken out stays a child until
    // its widget goes, and asking the collection for each child's place
    // would cost the whole collection each time.
    QSet<const Control *> present;
    present.reserve(form.Controls().Count());
    for (int i = 0; i < form.Controls().Count(); ++i)
        present.insert(form.Controls().Item(i));
    for (const QObject *child : doc.children()) {
        const auto *c = qobject_cast<const Control *>(child);
        if (!c || !c->isArrayMember() || !present.contains(c))
            continue;
        const ControlKey key = doc.members().keyOf(c);
        if (!key.namesMember())
            continue;
        const QVariant content = members::Members::contentOf(c);
        if (const auto home = record.absent.constFind(Record::keyOf(key)); home != record.absent.cend()) {
            // Still as the document had it when the file did not hold it.
            if (!c->Visible() && members::Members::isEmptyContent(content) && home->bounds == ControlBounds::of(c))
                continue;
        }
        uiform::Widget w = widgetOf(key.pool, ControlBounds::of(c), content);
        w.objectName = nameOf(c, key);
        w.index = key.index;
        w.visible = c->Visible();
        if (const auto it = record.members.constFind(Record::keyOf(key)); it != record.members.cend()) {
            w.kept = it->kept;
            w.own = it->own;
        }
        out.widgets.append(w);
    }
    keepForeignNumbering(out);
    for (int i = 0; i < form.Controls().Count(); ++i) {
        if (const auto it = names.constFind(form.Controls().Item(i)); it != names.cend())
            out.tabstops.append(*it);
    }
    if (!record.openedTabOrder.isEmpty() && out.tabstops == record.openedTabOrder)
        out.tabstops = record.tabstops;
    return out;
}

namespace {

// Puts `stack` at the bottom of the document's widgets, bottom to top, the
// others above it in their order, as lowering each member from the top one
// down would. The members made for a file come last already and in its
// order: the few other widgets go up above them instead, and a member out of
// its place (one that was there before) goes under the one above it, since
// every restacking in Qt looks for its widget among all the children.
void stackAtBottom(frmDesign &doc, const QList<Control *> &stack)
{
    const QSet<const QObject *> members(stack.cbegin(), stack.cend());
    QList<QWidget *> others;
    for (QObject *child : doc.children()) {
        if (child->isWidgetType() && !members.contains(child))
            others.append(static_cast<QWidget *>(child));
    }
    for (QWidget *other : std::as_const(others))
        other->raise();
    // Raised, the others are the last children; from the top down, each
    // member is the widget right below the one above it or is put there.
    const QObjectList &children = doc.children();
    qsizetype at = children.size() - others.size();
    QWidget *above = others.isEmpty() ? nullptr : others.first();
    for (auto it = stack.crbegin(); it != stack.crend(); ++it) {
        qsizetype below = at - 1;
        while (below >= 0 && !children.at(below)->isWidgetType())
            --below;
        if (below < 0 || children.at(below) != *it) {
            if (above)
                (*it)->stackUnder(above);
            else
                (*it)->raise();
            below = children.indexOf(*it);
        }
        at = below;
        above = *it;
    }
}

} // namespace

std::optional<uiform::Error> build(frmDesign &doc, const uiform::Form &form)
{
    Record &record = doc.fileRecord();
    record = Record{};
    record.className = form.className;
    record.objectName = form.objectName;
    record.uiClass = form.uiClass;
    record.title = form.title;
    record.kept = form.kept;
    record.elements = form.elements;

    // The pool and index of each widget: its own, or for a widget of
    // another tool's file, which has no index, the next index of its pool
    // in the file's order, after every index the file names itself.
    std::array<int, 4> next{};
    QList<ControlKey> keys;
    keys.reserve(form.widgets.size());
    for (const uiform::Widget &w : form.widgets) {
        const int pool = pools::positionOf(w.pool.toLower());
        if (pool < 0 || w.pool != QLatin1String(pools::table[size_t(pool)].name))
            return errorAt(w, QStringLiteral("a %1 is no control this editor shows").arg(w.className));
        if (w.index > uiform::limits::maxIndex)
            return errorAt(w, QStringLiteral("%1(%2) is out of range: an index runs from 0 to %3")
                                  .arg(w.pool)
                                  .arg(w.index)
                                  .arg(uiform::limits::maxIndex));
        next[size_t(pool)] = std::max(next[size_t(pool)], w.index + 1);
    }
    for (const uiform::Widget &w : form.widgets) {
        const int pool = pools::positionOf(w.pool.toLower());
        int index = w.index;
        if (index < 0) {
            index = next[size_t(pool)]++;
            if (index > uiform::limits::maxIndex)
                return errorAt(w, QStringLiteral("more than %1 controls are of the kind %2")
                                      .arg(uiform::limits::maxIndex + 1)
                                      .arg(w.className));
        }
        keys.append({int8_t(pool), int16_t(index)});
    }

    QSet<quint32> seen;
    QSet<QString> objectNames;
    QList<Control *> stack;
    stack.reserve(form.widgets.size());
    for (qsizetype i = 0; i < form.widgets.size(); ++i) {
        const uiform::Widget &w = form.widgets.at(i);
        const ControlKey key = keys.at(i);
        const QString poolName = QLatin1String(pools::table[size_t(key.pool)].name);
        if (seen.contains(Record::keyOf(key)))
            return errorAt(w, QStringLiteral("two controls are %1(%2)").arg(poolName).arg(key.index));
        seen.insert(Record::keyOf(key));
        if (!w.objectName.isEmpty() && objectNames.contains(w.objectName))
            return errorAt(w, QStringLiteral("two controls are named \"%1\"").arg(w.objectName));
        objectNames.insert(w.objectName);
        if (!isBound(w.left, false) || !isBound(w.top, false) || !isBound(w.width, true) || !isBound(w.height, true))
            return errorAt(w, QStringLiteral("the bounds of \"%1\" are beyond what a control holds").arg(w.objectName));
        const std::optional<QVariant> content = contentOf(w, key.pool);
        if (!content)
            return errorAt(w, QStringLiteral("the picture of \"%1\" is no PNG picture of at most %2 pixels a side")
                                  .arg(w.objectName)
                                  .arg(maxPictureSide));

        Control *member = doc.hasMember(poolName, key.index) ? doc.Member(poolName, key.index)
                                                             : doc.members().loadMember(key);
        member->Move(w.left, w.top, w.width, w.height);
        members::Members::setContent(member, *content);
        stack.append(member);
        record.members.insert(Record::keyOf(key), {w.objectName, w.kept, w.own});
    }

    // The file's order, bottom to top, at the bottom of the document: below
    // its inverting layer, which a control polished as the document shows
    // goes under as well, and below the handles that come with its load.
    // The members are shown only once they stand there: a control polished
    // as it shows goes under the layer, which costs a restacking for each
    // one that stands above it.
    stackAtBottom(doc, stack);
    for (qsizetype i = 0; i < stack.size(); ++i)
        stack.at(i)->setVisible(form.widgets.at(i).visible);

    // The members 0 that the file does not hold stand hidden, where a new
    // document has them.
    for (size_t pool = 0; pool < pools::table.size(); ++pool) {
        const ControlKey zero{int8_t(pool), 0};
        if (seen.contains(Record::keyOf(zero)))
            continue;
        if (Control *member = doc.members().controlAt(zero)) {
            member->setVisible(false);
            record.absent.insert(Record::keyOf(zero), doc.members().placeOf(member));
        }
    }

    // The tab order: the members the file names, in its order, first.
    QHash<QString, ControlKey> byName;
    for (qsizetype i = 0; i < form.widgets.size(); ++i)
        byName.insert(form.widgets.at(i).objectName, keys.at(i));
    int position = 0;
    for (const QString &name : form.tabstops) {
        const auto it = byName.constFind(name);
        if (it == byName.cend())
            return uiform::Error{QStringLiteral("the tab order names \"%1\", which is no control of the form").arg(name), 0};
        if (Control *member = doc.members().controlAt(*it); member && doc.Controls().Position(member) >= position)
            doc.Controls().MoveTo(member, position++);
    }

    record.tabstops = form.tabstops;
    for (int i = 0; i < doc.Controls().Count(); ++i) {
        const ControlKey key = doc.members().keyOf(doc.Controls().Item(i));
        if (const auto it = record.members.constFind(Record::keyOf(key)); key.namesMember() && it != record.members.cend())
            record.openedTabOrder.append(it->objectName);
    }

    // The counters as the file gives them; for a file of another tool, each
    // pool's next index after the members it numbered.
    for (size_t pool = 0; pool < pools::table.size(); ++pool) {
        const QString name = QLatin1String(pools::table[pool].name);
        int counter = next[pool];
        for (const auto &[counted, value] : form.counters) {
            if (counted == name)
                counter = value;
        }
        if (counter < std::numeric_limits<int16_t>::min() || counter > std::numeric_limits<int16_t>::max())
            return uiform::Error{QStringLiteral("the counter of %1 is beyond -32768 to 32767").arg(name), 0};
        doc.members().setCounter({int8_t(pool), 0}, int16_t(counter));
    }
    return std::nullopt;
}

} // namespace formfile
