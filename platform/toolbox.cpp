/*
 * Builds a column of titled bars, each with its own list of text buttons, inside one frame. Adding
 * a bar puts a title and an empty list layout into the frame's layout; adding an item puts a
 * button into its bar's list. The bars own their items, while the widgets are children of the
 * toolbox. A click on a button comes out as the toolbox's ItemClick with the item it was made for.
 */
#include "toolbox.h"

#include "errors.h"

#include <QFrame>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

using platform::fail;

namespace {
QString keyText(const QVariant &key)
{
    return key.toString();
}
} // namespace

Toolbox::Toolbox(QWidget *parent)
    : QFrame(parent)
    , m_barsAccess(this)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // Takes up the spare height, which keeps the bars together at the top.
    m_layout->addStretch(1);
}

Toolbox::~Toolbox() = default;

Toolbox::Bar *Toolbox::Bars::Add(const QVariant &key, const QVariant &, const QString &caption, int32_t)
{
    const QString k = keyText(key);
    for (const auto &bar : m_owner->m_bars) {
        // Checked before any widget is made, so a refused bar leaves the layout as it was. Bars
        // without a key may repeat. Keys compare as text and by case: the number 1 and the text
        // "1" clash, "Tools" and "tools" do not.
        if (!k.isEmpty() && bar->m_key == k)
            fail(QStringLiteral("A bar with the key '%1' exists already").arg(k));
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
    // The first bar finds a count of 1 and takes places 0 and 1; the second finds 3 and takes 2
    // and 3, the stretch moving to 4.
    const int at = m_owner->m_layout->count() - 1; // before the closing stretch
    m_owner->m_layout->insertWidget(at, title);
    m_owner->m_layout->insertLayout(at + 1, list);
    bar->m_layout = list;
    m_owner->m_bars.push_back(std::move(bar));
    return m_owner->m_bars.back().get();
}

Toolbox::Bar *Toolbox::Bars::Item(const QVariant &key) const
{
    const QString k = keyText(key);
    for (const auto &bar : m_owner->m_bars) {
        if (bar->m_key == k)
            return bar.get();
    }
    fail(QStringLiteral("No bar with the key '%1'").arg(k));
}

int Toolbox::Bars::Count() const
{
    return int(m_owner->m_bars.size());
}

Toolbox::Item *Toolbox::Items::Add(const QVariant &key, const QVariant &, const QString &caption, int32_t)
{
    Toolbox *owner = m_bar->m_owner;
    auto item = std::make_unique<Item>();
    item->m_key = keyText(key);
    item->m_caption = caption;
    auto *button = new QToolButton(owner);
    button->setText(caption);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAccessibleName(caption);
    item->m_button = button;
    // The click handler keeps this address. It stays good when the entries grow, since moving the
    // unique_ptr does not move the item.
    const Item *raw = item.get();
    QObject::connect(button, &QToolButton::clicked, owner, [owner, raw] {
        platform::dispatch(QStringLiteral("lstToolbox_ItemClick"), [&] { emit owner->ItemClick(raw); });
    });
    m_bar->m_layout->addWidget(button);
    m_bar->m_entries.push_back(std::move(item));
    return m_bar->m_entries.back().get();
}

int Toolbox::Items::Count() const
{
    return int(m_bar->m_entries.size());
}

std::vector<const Toolbox::Item *> Toolbox::allItems() const
{
    std::vector<const Item *> items;
    for (const auto &bar : m_bars) {
        for (const auto &item : bar->m_entries)
            items.push_back(item.get());
    }
    return items;
}
