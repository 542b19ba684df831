#pragma once

#include <QString>
#include <QVariant>
#include <QFrame>
#include <memory>
#include <vector>

class QToolButton;
class QVBoxLayout;

namespace platform {

// A toolbox of titled bars holding items. Each item has a key, which is what
// a click on it reports, and a caption, which is what the user sees. Items
// appear in the order they were added.
class Toolbox : public QFrame {
    Q_OBJECT

public:
    class Item {
    public:
        QString Key() const { return m_key; }
        QString Caption() const { return m_caption; }
        QToolButton *button() const { return m_button; }

    private:
        friend class Toolbox;
        QString m_key;
        QString m_caption;
        QToolButton *m_button = nullptr;
    };

    class Bar;
    class Items {
    public:
        // Adds an item at the end of its bar; the second argument and the
        // last are accepted as the component takes them and not used.
        Item *Add(const QVariant &key, const QVariant &unused, const QString &caption, int32_t icon);
        int Count() const;

    private:
        friend class Bar;
        explicit Items(Bar *bar) : m_bar(bar) {}
        Bar *m_bar;
    };

    class Bar {
    public:
        QString Key() const { return m_key; }
        QString Caption() const { return m_caption; }
        Items &ItemsOf() { return m_items; }

    private:
        friend class Toolbox;
        friend class Items;
        explicit Bar(Toolbox *owner) : m_items(this), m_owner(owner) {}
        QString m_key;
        QString m_caption;
        Items m_items;
        Toolbox *m_owner;
        QVBoxLayout *m_layout = nullptr;
        std::vector<std::unique_ptr<Item>> m_entries;
    };

    class Bars {
    public:
        Bar *Add(const QVariant &key, const QVariant &unused, const QString &caption, int32_t icon);
        // The bar with that key; an error when there is none.
        Bar *Item(const QVariant &key) const;
        int Count() const;

    private:
        friend class Toolbox;
        explicit Bars(Toolbox *owner) : m_owner(owner) {}
        Toolbox *m_owner;
    };

    explicit Toolbox(QWidget *parent = nullptr);
    ~Toolbox() override;

    Bars &BarsOf() { return m_barsAccess; }
    const QString &Name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    // The name under which the error report names a handler of one of the
    // toolbox's notifications: the toolbox's name and the notification's.
    QString handlerName(const char *event) const;
    // The items in the order shown, for whoever needs to find one.
    std::vector<const Item *> allItems() const;

signals:
    void ItemClick(const Toolbox::Item *item);

protected:
    // The arrow keys, Home and End move among the items, and the one they
    // reach becomes the toolbox's one Tab stop; Enter and Space click the
    // item with the focus.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Bars m_barsAccess;
    QString m_name;
    std::vector<std::unique_ptr<Bar>> m_bars;
    QVBoxLayout *m_layout;
};

} // namespace platform
