/*
 * Shows a column of titled bars with a text button for each item, and turns a click on a button
 * into the ItemClick signal. Bars::Add puts a title and an empty item layout into the column;
 * Items::Add then fills that layout, so a bar has to exist before its items. The toolbox filters
 * its buttons' events to move the focus by keyboard, using allItems to treat the items of all bars
 * as one list.
 */
#include "platform/windows/toolbox.h"

#include "platform/core/errors.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace platform {

Toolbox::Toolbox(QWidget *parent)
    : QFrame(parent)
    , m_barsAccess(this)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // Takes up the spare height so that the bars stay packed at the top; Bars::Add relies on it
    // being the last entry.
    m_layout->addStretch(1);
    // Screen readers announce it as the bar of tools that it is.
    setAccessibleName(QStringLiteral("Toolbox"));
}

Toolbox::~Toolbox() = default;

Toolbox::Bar *Toolbox::Bars::Add(const QVariant &key, const QVariant &, const QString &caption, int32_t)
{
    const QString k = key.toString();
    for (const auto &bar : m_owner->m_bars) {
        // An empty key is exempt, so several bars may go without one. The check comes before any
        // widget is made, so a refused key leaves the toolbox as it was.
        if (!k.isEmpty() && bar->m_key == k)
            fail(QStringLiteral("the toolbox has a bar with the key \"%1\" already").arg(k));
    }
    auto bar = std::unique_ptr<Bar>(new Bar(m_owner));
    bar->m_key = k;
    bar->m_caption = caption;

    auto *title = new QLabel(caption, m_owner);
    title->setFrameShape(QFrame::Panel);
    title->setFrameShadow(QFrame::Raised);
    title->setAlignment(Qt::AlignCenter);
    title->setMargin(3);
    title->setAccessibleName(caption);
    auto *list = new QVBoxLayout;
    list->setContentsMargins(2, 2, 2, 2);
    list->setSpacing(0);
    // With no bars the column holds just the stretch, so the title goes to 0 and the list to 1;
    // the second bar finds a count of 3 and starts at 2.
    const int at = m_owner->m_layout->count() - 1; // before the closing stretch
    m_owner->m_layout->insertWidget(at, title);
    m_owner->m_layout->insertLayout(at + 1, list);
    bar->m_layout = list;
    m_owner->m_bars.push_back(std::move(bar));
    return m_owner->m_bars.back().get();
}

Toolbox::Bar *Toolbox::Bars::Item(const QVariant &key) const
{
    const QString k = key.toString();
    for (const auto &bar : m_owner->m_bars) {
        if (bar->m_key == k)
            return bar.get();
    }
    fail(QStringLiteral("the toolbox has no bar with the key \"%1\"").arg(k));
}

int Toolbox::Bars::Count() const
{
    return int(m_owner->m_bars.size());
}

Toolbox::Item *Toolbox::Items::Add(const QVariant &key, const QVariant &, const QString &caption, int32_t)
{
    Toolbox *owner = m_bar->m_owner;
    auto item = std::make_unique<Item>();
    item->m_key = key.toString();
    item->m_caption = caption;
    auto *button = new QToolButton(owner);
    button->setText(caption);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The keyboard reaches the items, a click leaves the focus where it is.
    // The toolbox is one Tab stop, as a tool bar is: the item that the
    // arrows reached last; the first one until then.
    button->setFocusPolicy(owner->allItems().empty() ? Qt::TabFocus : Qt::NoFocus);
    button->setAccessibleName(caption);
    button->installEventFilter(owner);
    item->m_button = button;
    // The item lives on the heap, so this pointer stays good when its owner moves into m_entries
    // below and when that vector grows.
    const Item *raw = item.get();
    QObject::connect(button, &QToolButton::clicked, owner, [owner, raw] { emit owner->ItemClick(raw); });
    m_bar->m_layout->addWidget(button);
    m_bar->m_entries.push_back(std::move(item));
    return m_bar->m_entries.back().get();
}

int Toolbox::Items::Count() const
{
    return int(m_bar->m_entries.size());
}

bool Toolbox::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QFrame::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->modifiers() & ~Qt::KeypadModifier)
        return false;
    const std::vector<const Item *> items = allItems();
    const auto at = std::find_if(items.begin(), items.end(), [&](const Item *item) { return item->button() == watched; });
    if (at == items.end())
        return false;
    const int count = int(items.size());
    const int index = int(at - items.begin());
    int to = index;
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        (*at)->button()->click();
        return true;
    case Qt::Key_Up:
    case Qt::Key_Left:
        // Adding count first keeps the remainder from going negative: with 5 items, index 0 gives
        // 4, so Up on the first item wraps to the last.
        to = (index + count - 1) % count;
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        to = (index + 1) % count;
        break;
    case Qt::Key_Home:
        to = 0;
        break;
    case Qt::Key_End:
        to = count - 1;
        break;
    default:
        return false; // Space clicks the item as it does any button
    }
    // Resets every button, which leaves exactly one with TabFocus whichever item held it before.
    for (const Item *item : items)
        item->button()->setFocusPolicy(item == items[size_t(to)] ? Qt::TabFocus : Qt::NoFocus);
    items[size_t(to)]->button()->setFocus(Qt::OtherFocusReason);
    return true;
}

QString Toolbox::handlerName(const char *event) const
{
    return handlerNameOf(m_name.isEmpty() ? QStringLiteral("Toolbox") : m_name, event);
}

std::vector<const Toolbox::Item *> Toolbox::allItems() const
{
    // Goes bar by bar in the order of the layouts, so that a step in this list is a step on
    // screen, across bars too.
    std::vector<const Item *> items;
    for (const auto &bar : m_bars) {
        for (const auto &item : bar->m_entries)
            items.push_back(item.get());
    }
    return items;
}

} // namespace platform
