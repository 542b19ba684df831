#include "platform/accessible/controlaccessible.h"

#include "platform/controls/control.h"
#include "platform/windows/form.h"
#include "platform/windows/mdiframe.h"
#include "platform/windows/toolbox.h"

#include <QAccessibleWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>

namespace platform {

namespace {

// A selected control that cannot hold the focus has it while its form does:
// the keyboard acts on it, and the form is not said to have it as well.
bool focusedForItsForm(const Control *c)
{
    return c->isSelected() && c->accessibleNode() == c && c->focusPolicy() == Qt::NoFocus && c->parentWidget()
           && c->parentWidget()->hasFocus();
}

// The name a user's control is heard by: its kind and index, and once it
// shows a text, that text ("Button 3, OK").
QString nameWithText(const Control *c)
{
    const QString text = c->isSelectable() ? c->shownText() : QString();
    if (text.isEmpty())
        return c->accessibleName();
    return c->accessibleName() + QStringLiteral(", ") + text;
}

// The topmost of an interface's children that shows at a point, by the
// stacking of their widgets among their siblings: Qt's own search takes the
// first child in the order of the tree, which is not the order on screen.
QAccessibleInterface *shownChildAt(const QAccessibleInterface *parent, int x, int y)
{
    QAccessibleInterface *found = nullptr;
    qsizetype foundAt = -1;
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface *child = parent->child(i);
        if (!child || !child->isValid() || !child->rect().contains(x, y))
            continue;
        auto *widget = qobject_cast<QWidget *>(child->object());
        if (!widget)
            return child;
        if (!widget->isVisible())
            continue;
        // A control's node may be its inner widget: the control stacks.
        const QWidget *stacked = widget;
        if (auto *control = qobject_cast<Control *>(widget->parentWidget()); control && control->accessibleNode() == widget)
            stacked = control;
        const qsizetype at = stacked->parentWidget() ? stacked->parentWidget()->children().indexOf(stacked) : 0;
        if (!found || at > foundAt) {
            found = child;
            foundAt = at;
        }
    }
    return found;
}

// The one node of a control: shown by `node`, which is the control itself
// or the inner widget that takes its focus, and described by the control.
// Its parent is the control's form, so that the control's wrapper and its
// inner widget never both appear.
class ControlAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    ControlAccessible(QWidget *node, Control *control)
        : QAccessibleWidget(node, control->accessibleRole())
        , m_control(control)
    {
    }

    bool isValid() const override { return QAccessibleWidget::isValid() && m_control; }
    QAccessible::Role role() const override { return m_control->accessibleRole(); }

    QString text(QAccessible::Text t) const override
    {
        const Control *c = m_control;
        switch (t) {
        case QAccessible::Name:
            if (!c->accessibleName().isEmpty())
                return nameWithText(c);
            if (!c->fixedAccessibleName().isEmpty())
                return c->fixedAccessibleName();
            return c->isArrayMember() ? QStringLiteral("%1(%2)").arg(c->Name()).arg(c->Index()) : c->Name();
        case QAccessible::Value:
            return c->accessibleValue();
        case QAccessible::Description:
            return c->accessibleDescription();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        const Control *c = m_control;
        s.selectable = c->isSelectable();
        s.selected = c->isSelected();
        if (widget() == c && focusedForItsForm(c))
            s.focused = true;
        return s;
    }

    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_control->parentWidget());
    }
    // The controls placed on this one, such as a label on a bar, and the
    // line editor open over it; an inner widget is the control itself and
    // never a child of it.
    int childCount() const override { return int(children().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> all = children();
        return index >= 0 && index < all.size() ? QAccessible::queryAccessibleInterface(all.at(index)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? int(children().indexOf(qobject_cast<QWidget *>(child->object()))) : -1;
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface && m_control->accessibleValueIsText())
            return static_cast<QAccessibleTextInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // QAccessibleTextInterface: the value, read-only, with no selection.
    void selection(int, int *startOffset, int *endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        const QString value = m_control->accessibleValue();
        startOffset = qBound(0, startOffset, int(value.size()));
        endOffset = endOffset < 0 ? int(value.size()) : qBound(startOffset, endOffset, int(value.size()));
        return value.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(m_control->accessibleValue().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    QList<QWidget *> children() const
    {
        QList<QWidget *> all;
        if (widget() == m_control) {
            for (Control *placed : m_control->findChildren<Control *>(Qt::FindDirectChildrenOnly))
                all.append(placed->accessibleNode());
        }
        if (QWidget *editor = m_control->editorOver(); editor && editor->parentWidget() == widget() && editor->isVisible())
            all.append(editor);
        return all;
    }

    QPointer<Control> m_control;
};

// A form lists its controls, each by its one node, in the order they joined
// it; its drawing layers are no part of what a screen reader sees.
class FormAccessible : public QAccessibleWidget {
public:
    explicit FormAccessible(Form *form)
        : QAccessibleWidget(form, QAccessible::Client)
    {
    }

    // The form's name goes to its window, which is what screen readers
    // announce; said twice it would be noise.
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name ? QString() : QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        for (int i = 0; s.focused && i < childCount(); ++i) {
            if (focusedForItsForm(form()->Controls().Item(i)))
                s.focused = false;
        }
        return s;
    }
    int childCount() const override { return form()->Controls().Count(); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        return QAccessible::queryAccessibleInterface(form()->Controls().Item(index)->accessibleNode());
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        for (int i = 0; i < childCount(); ++i) {
            if (form()->Controls().Item(i)->accessibleNode() == child->object())
                return i;
        }
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override { return shownChildAt(this, x, y); }

private:
    Form *form() const { return static_cast<Form *>(widget()); }
};

// The child window of a form: named by the form's own accessible name, or
// when that is empty by its caption, which then describes it; it holds the
// form alone.
class FormWindowAccessible : public QAccessibleWidget {
public:
    explicit FormWindowAccessible(QMdiSubWindow *window)
        : QAccessibleWidget(window, QAccessible::Window)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name || t == QAccessible::Description) {
            const QWidget *form = subWindow()->widget();
            const QString own = form ? form->accessibleName() : QString();
            // The title as its window shows it: Qt's [*] placeholder stands
            // for the mark of a modified window, and goes otherwise.
            QString caption = subWindow()->windowTitle();
            caption.replace(QStringLiteral("[*]"), subWindow()->isWindowModified() ? QStringLiteral("*") : QString());
            if (t == QAccessible::Name)
                return own.isEmpty() ? caption : own;
            return own.isEmpty() ? QString() : caption;
        }
        return QAccessibleWidget::text(t);
    }
    // The form, and the window menu while it is open.
    int childCount() const override { return int(children().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QWidget *> all = children();
        return index >= 0 && index < all.size() ? QAccessible::queryAccessibleInterface(all.at(index)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? int(children().indexOf(qobject_cast<QWidget *>(child->object()))) : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QWidget *form = subWindow()->widget();
        QAccessibleInterface *inside = form ? QAccessible::queryAccessibleInterface(const_cast<QWidget *>(form)) : nullptr;
        return inside && inside->rect().contains(x, y) ? inside : nullptr;
    }

private:
    QMdiSubWindow *subWindow() const { return static_cast<QMdiSubWindow *>(widget()); }
    QList<QWidget *> children() const
    {
        QList<QWidget *> all;
        if (QWidget *form = subWindow()->widget())
            all.append(form);
        if (QMenu *menu = subWindow()->systemMenu(); menu && menu->isVisible())
            all.append(menu);
        return all;
    }
};

// The frame also holds the context menus that it owns while one is open,
// so that a screen reader finds an open menu in the tree.
class FrameAccessible : public QAccessibleWidget {
public:
    explicit FrameAccessible(MdiFrame *frame)
        : QAccessibleWidget(frame, QAccessible::Window)
    {
    }

    int childCount() const override { return QAccessibleWidget::childCount() + int(openMenus().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const int own = QAccessibleWidget::childCount();
        if (index < own)
            return QAccessibleWidget::child(index);
        const QList<QMenu *> menus = openMenus();
        return index - own < menus.size() ? QAccessible::queryAccessibleInterface(menus.at(index - own)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        if (auto *menu = qobject_cast<QMenu *>(child->object())) {
            const int at = int(openMenus().indexOf(menu));
            return at < 0 ? -1 : QAccessibleWidget::childCount() + at;
        }
        return QAccessibleWidget::indexOfChild(child);
    }

private:
    QList<QMenu *> openMenus() const
    {
        QList<QMenu *> menus;
        for (QMenu *menu : widget()->findChildren<QMenu *>(Qt::FindDirectChildrenOnly)) {
            if (menu->isVisible())
                menus.append(menu);
        }
        return menus;
    }
};

// The workspace lists its documents' windows as Qt's own description of it
// does, and finds the one in front at a point.
class WorkspaceAccessible : public QAccessibleWidget {
public:
    explicit WorkspaceAccessible(QMdiArea *area)
        : QAccessibleWidget(area, QAccessible::LayeredPane)
    {
    }

    int childCount() const override { return int(area()->subWindowList().size()); }
    QAccessibleInterface *child(int index) const override
    {
        const QList<QMdiSubWindow *> windows = area()->subWindowList();
        return index >= 0 && index < windows.size() ? QAccessible::queryAccessibleInterface(windows.at(index)) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child ? int(area()->subWindowList().indexOf(qobject_cast<QMdiSubWindow *>(child->object()))) : -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override { return shownChildAt(this, x, y); }

private:
    QMdiArea *area() const { return static_cast<QMdiArea *>(widget()); }
};

QAccessibleInterface *platformInterface(const QString &, QObject *object)
{
    if (auto *control = qobject_cast<Control *>(object))
        return new ControlAccessible(control, control);
    if (auto *form = qobject_cast<Form *>(object))
        return new FormAccessible(form);
    if (auto *frame = qobject_cast<MdiFrame *>(object))
        return new FrameAccessible(frame);
    if (auto *area = qobject_cast<QMdiArea *>(object))
        return new WorkspaceAccessible(area);
    if (auto *toolbox = qobject_cast<Toolbox *>(object))
        return new QAccessibleWidget(toolbox, QAccessible::ToolBar);
    auto *widget = qobject_cast<QWidget *>(object);
    if (!widget)
        return nullptr;
    if (auto *window = qobject_cast<QMdiSubWindow *>(widget)) {
        if (qobject_cast<Form *>(window->widget()))
            return new FormWindowAccessible(window);
        return nullptr;
    }
    // The inner widget that takes a control's focus speaks for the control.
    auto *control = qobject_cast<Control *>(widget->parentWidget());
    if (control && control->accessibleNode() == widget)
        return new ControlAccessible(widget, control);
    return nullptr;
}

} // namespace

namespace {

QAccessible::UpdateHandler earlierHandler = nullptr;

// The control that an accessibility event concerns, if any.
const Control *controlOf(QObject *object)
{
    if (auto *control = qobject_cast<Control *>(object))
        return control;
    auto *widget = qobject_cast<QWidget *>(object);
    auto *control = widget ? qobject_cast<Control *>(widget->parentWidget()) : nullptr;
    return control && control->accessibleNode() == widget ? control : nullptr;
}

// A control that is not shown says nothing to screen readers (Qt gives the
// focus to hidden widgets of a form being set up, and tells of it), except
// that it goes.
void shownControlsOnly(QAccessibleEvent *event)
{
    const QAccessible::Event type = event->type();
    if (type != QAccessible::ObjectHide && type != QAccessible::ObjectDestroyed) {
        if (const Control *control = controlOf(event->object()); control && !control->isVisible())
            return;
    }
    if (earlierHandler) {
        earlierHandler(event);
        return;
    }
    // Qt hands the event to the platform only while no handler is set.
    QAccessible::installUpdateHandler(nullptr);
    QAccessible::updateAccessibility(event);
    QAccessible::installUpdateHandler(shownControlsOnly);
}

} // namespace

void installControlAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(platformInterface);
        earlierHandler = QAccessible::installUpdateHandler(shownControlsOnly);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace platform
