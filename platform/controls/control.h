#pragma once

#include "format/limits.h"
#include "platform/input/pointercapture.h"

#include <QAccessible>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <optional>

namespace platform {

class Canvas;

// The most characters that a control's caption or text holds: the format's
// limit, to which a file and the clipboard's copy hold a text.
inline constexpr int maxTextLength = int(uiform::limits::maxTextLength);

// A control on a form: bounds in the parent's scale, held exactly as set and
// shown at the nearest pixel; the common settings; the mouse and key
// notifications. Whoever connects a handler that may fail connects it
// through `guarded`, under the name that handlerName gives.
class Control : public QWidget, public PointerTarget {
    Q_OBJECT
    Q_PROPERTY(float Left READ Left WRITE setLeft)
    Q_PROPERTY(float Top READ Top WRITE setTop)
    Q_PROPERTY(float Width READ Width WRITE setWidth)
    Q_PROPERTY(float Height READ Height WRITE setHeight)
    Q_PROPERTY(bool Visible READ Visible WRITE setVisible STORED false)
    Q_PROPERTY(QString Tag READ Tag WRITE setTag)
    Q_PROPERTY(QString Name READ Name STORED false)
    Q_PROPERTY(int Index READ Index STORED false)
    Q_PROPERTY(bool TabStop READ TabStop WRITE setTabStop)
    Q_PROPERTY(int MousePointer READ MousePointer WRITE setMousePointer)

public:
    explicit Control(QWidget *parent = nullptr);
    ~Control() override;

    float Left() const { return m_left; }
    float Top() const { return m_top; }
    float Width() const { return m_width; }
    float Height() const { return m_height; }
    void setLeft(float value);
    void setTop(float value);
    void setWidth(float value);
    void setHeight(float value);
    Q_INVOKABLE void Move(float left, float top);
    void Move(float left, float top, float width, float height);

    bool Visible() const { return !isHidden(); }

    QString Tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }

    const QString &Name() const { return m_name; }
    void setName(const QString &name) { m_name = name; }
    // The member's place in its control array; an error for a control that
    // belongs to no array. Inline, as placement asks every member of a pool.
    int Index() const { return m_index >= 0 ? m_index : notInArray(); }
    bool isArrayMember() const { return m_index >= 0; }
    void setIndex(int index) { m_index = index; }

    bool TabStop() const { return m_tabStop; }
    void setTabStop(bool on);

    int MousePointer() const { return m_mousePointer; }
    void setMousePointer(int pointer);

    // 0 brings the control in front of its siblings, 1 sends it to the back.
    Q_INVOKABLE void ZOrder(int position = 0);
    // When ZOrder last brought the control to the front, or 0 if never or
    // if it was sent back since: controls made at run time stack below those.
    quint64 frontSerial() const { return m_frontSerial; }
    // Whether the control came with its form rather than at run time.
    bool isDesignControl() const { return m_designControl; }
    void setDesignControl(bool on) { m_designControl = on; }
    Q_INVOKABLE void SetFocus();

    // The control that a widget belongs to: itself, or the control that
    // holds it as its inner widget.
    static Control *owning(QWidget *widget);

    // The name under which the error report names a handler of one of
    // this control's notifications: its name and the notification's.
    QString handlerName(const char *event) const;

    // What a screen reader is told the control is: its kind's role unless
    // the program gave it another, and the text it shows, if any.
    QAccessible::Role accessibleRole() const { return m_accessibleRole ? *m_accessibleRole : kindRole(); }
    void setAccessibleRole(QAccessible::Role role) { m_accessibleRole = role; }
    // A fixed name that screen readers hear where the widget has no
    // accessible name of its own. Unlike QWidget::setAccessibleName, which
    // tells of the change and so makes and keeps the widget's accessible
    // interface at once, it costs nothing until a screen reader asks.
    QLatin1StringView fixedAccessibleName() const { return m_fixedAccessibleName; }
    void setFixedAccessibleName(QLatin1StringView name) { m_fixedAccessibleName = name; }
    virtual QString accessibleValue() const { return {}; }
    // The caption or text that the control shows, as a screen reader reads
    // it; empty for a kind that shows none.
    virtual QString shownText() const { return {}; }
    // Whether screen readers may read the value as text, a character at a time.
    virtual bool accessibleValueIsText() const { return false; }
    // The one widget that screen readers see for the control: the inner
    // widget when that takes the focus, else the control itself.
    QWidget *accessibleNode() const;
    // The line editor open over the control while its text is typed, if
    // any: a child of the accessible node, which screen readers find there.
    QWidget *editorOver() const { return m_editorOver; }
    void setEditorOver(QWidget *editor) { m_editorOver = editor; }
    // The user can select the control on its form; when selected, screen
    // readers hear it so.
    bool isSelectable() const { return m_selectable; }
    void setSelectable(bool on) { m_selectable = on; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool on);

    // PointerTarget
    QWidget *pointerWidget() override { return this; }
    void capturedMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPointF local) override;
    void capturedRelease(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF local,
                         QPointF global) override;

signals:
    // Button: 1 left, 2 right, 4 middle; shift: 1 Shift, 2 Ctrl, 4 Alt;
    // x and y in the control's own scale.
    void MouseDown(int button, int shift, float x, float y);
    void MouseMove(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);
    void Click();
    void DblClick();
    void KeyPress(int keyAscii);

protected:
    // The widget that shows the control and takes its input, if not itself.
    void setInner(QWidget *inner);
    QWidget *inner() const { return m_inner; }
    virtual bool takesFocusOnPress() const { return true; }
    virtual QAccessible::Role kindRole() const { return QAccessible::Client; }
    // Pixels to the control's own scale.
    virtual float ownX(float pixels) const;
    virtual float ownY(float pixels) const;
    // The canvas of the parent whose scale the bounds are in, if any.
    const Canvas *parentCanvas() const;
    // That scale: the canvas's, or twips where the parent has none.
    int parentScaleMode() const;

    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    [[noreturn]] int notInArray() const;
    void applyGeometry();
    void press(QMouseEvent *event, QPointF local, bool doubleClick);
    // Whether a key is the shortcut of a command that the control's window
    // holds as its own action.
    bool isWindowShortcut(const QKeyEvent *event) const;
    // Reports a typed character as its code.
    void typed(const QKeyEvent *event);
    void fireMouse(void (Control::*signal)(int, int, float, float), int button, Qt::KeyboardModifiers modifiers,
                   QPointF local);

    float m_left = 0;
    float m_top = 0;
    float m_width = 0;
    float m_height = 0;
    QString m_tag;
    QString m_name;
    int m_index = -1;
    bool m_tabStop = true;
    int m_mousePointer = 0;
    QWidget *m_inner = nullptr;
    QPointer<QWidget> m_editorOver;
    // The parent that parentCanvas last looked at, and its canvas: every
    // notification of a drag converts through it.
    mutable QPointer<QWidget> m_canvasParent;
    mutable const Canvas *m_canvasOfParent = nullptr;
    quint64 m_frontSerial = 0;
    bool m_designControl = false;
    std::optional<QAccessible::Role> m_accessibleRole;
    QLatin1StringView m_fixedAccessibleName;
    bool m_selectable = false;
    bool m_selected = false;
};

// A caption as a screen reader reads it: an access-key mark is no letter of
// it, and a doubled one is one ampersand.
QString withoutAccessKeys(const QString &caption);

// The screen's control that holds the keyboard focus, or none. It lives
// with the controls, which the screen's metrics lie below.
namespace Screen {
Control *ActiveControl();
} // namespace Screen

} // namespace platform
