#pragma once

#include "platform/input/pointercapture.h"
#include "platform/painting/canvas.h"
#include "platform/windows/controlscollection.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QWidget>
#include <map>
#include <vector>

class QMenu;

namespace platform {

class Control;
class Form;
class InvertLayer;

// What holds the forms as child windows: the program's one frame, which
// makes itself the host of every form when it is made.
class FormHost {
public:
    // The host, or none before the frame exists.
    static FormHost *instance();

    virtual QMdiSubWindow *host(Form *form) = 0;
    virtual void activate(QMdiSubWindow *window) = 0;
    // Where a new child window opens.
    virtual QPoint placeNew(QMdiSubWindow *window) = 0;
    // Moves the keyboard focus out of the forms to the first (or, going
    // back, the last) place outside them that Tab reaches.
    virtual void focusOutside(bool forward) = 0;

protected:
    FormHost();
    ~FormHost();
    FormHost(const FormHost &) = delete;
    FormHost &operator=(const FormHost &) = delete;
};

// A child window of the frame. Its Left, Top, Width and Height are the outer
// bounds of its window in the frame, in twips; the form itself is the client
// area that its controls and drawing live on.
class Form : public QWidget, public Drawable, public PointerTarget {
    Q_OBJECT
    Q_PROPERTY(float Left READ Left WRITE setLeft)
    Q_PROPERTY(float Top READ Top WRITE setTop)
    Q_PROPERTY(float Width READ Width WRITE setWidth)
    Q_PROPERTY(float Height READ Height WRITE setHeight)
    Q_PROPERTY(QString Tag READ Tag WRITE setTag)
    Q_PROPERTY(QString Name READ Name)
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int ScaleMode READ ScaleMode WRITE setScaleMode)
    Q_PROPERTY(float ScaleWidth READ ScaleWidth)
    Q_PROPERTY(float ScaleHeight READ ScaleHeight)
    Q_PROPERTY(int DrawWidth READ DrawWidth WRITE setDrawWidth)
    Q_PROPERTY(int DrawMode READ DrawMode WRITE setDrawMode)
    Q_PROPERTY(bool AutoRedraw READ AutoRedraw WRITE setAutoRedraw)

public:
    explicit Form(QWidget *parent = nullptr);
    ~Form() override;

    // Loads the form on first use (its Load notification runs) and shows it:
    // where the frame places it, unless the program set `Left` or `Top`, and
    // the first time with the focus on its first control in tab order.
    void Show();
    bool isLoaded() const { return m_loaded; }
    bool isUnloading() const { return m_unloading; }
    // Runs the Unload notification, then closes and frees the window.
    void Unload();

    float Left() const { return m_left; }
    float Top() const { return m_top; }
    float Width() const { return m_width; }
    float Height() const { return m_height; }
    void setLeft(float value);
    void setTop(float value);
    void setWidth(float value);
    void setHeight(float value);

    QString Tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }
    // Shared by every instance of a form class: the class's name.
    QString Name() const;
    // The name under which the error report names a handler of one of the
    // form's notifications: "Form_" and the notification's name.
    QString handlerName(const char *event) const;
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);

    int ScaleMode() const { return m_canvas.scaleMode(); }
    void setScaleMode(int mode) { m_canvas.setScaleMode(mode); }
    Q_INVOKABLE float ScaleX(float value, int from, int to) const { return m_canvas.scaleX(value, from, to); }
    Q_INVOKABLE float ScaleY(float value, int from, int to) const { return m_canvas.scaleY(value, from, to); }
    float ScaleWidth() const { return m_canvas.scaleWidth(); }
    float ScaleHeight() const { return m_canvas.scaleHeight(); }

    int DrawWidth() const { return m_canvas.drawWidth(); }
    void setDrawWidth(int width) { m_canvas.setDrawWidth(width); }
    int DrawMode() const { return m_canvas.drawMode(); }
    void setDrawMode(int mode) { m_canvas.setDrawMode(mode); }
    bool AutoRedraw() const { return m_canvas.autoRedraw(); }
    void setAutoRedraw(bool on) { m_canvas.setAutoRedraw(on); }
    TiledImage Image() const { return m_canvas.image(); }
    TiledImage Picture() const { return m_canvas.picture(); }
    void setPicture(const TiledImage &picture) { m_canvas.setPicture(picture); }
    void clearImage() { m_canvas.clearImage(); }
    quintptr hDC() const { return m_canvas.hDC(); }
    // A line, or the unfilled box between two corners, in the form's scale.
    void Line(float x1, float y1, float x2, float y2, QColor colour, bool box = true);
    // What the inverting pen has drawn straight onto the form, in pixels.
    QRegion invertedPixels() const;

    // Opens a menu at the pointer; returns once it has closed and the
    // command chosen from it has run.
    void PopupMenu(QMenu *menu);
    // The same, opened over the middle of a control, as the keyboard opens
    // a context menu.
    void PopupMenu(QMenu *menu, const Control *at);

    // The keyboard comes into the form from outside it by Tab (`first`) or
    // Shift+Tab; false when nothing on the form takes it.
    virtual bool enterFocus(bool first);
    // The keyboard leaves the form by Tab (`forward`) or Shift+Tab.
    void leaveFocus(bool forward);

    ControlsCollection Controls() { return ControlsCollection(this); }
    // A member of a control array by name and index; an error when absent.
    Control *Member(const QString &name, int index) const;
    bool hasMember(const QString &name, int index) const;
    // Creates member `index` of an array as a hidden copy of its lowest
    // member; an error when that member is present already.
    Control *LoadMember(const QString &name, int index);

    Canvas &canvas() override { return m_canvas; }
    using Drawable::canvas;

    QMdiSubWindow *subWindow() const { return m_window; }

    // PointerTarget
    QWidget *pointerWidget() override { return this; }
    void capturedMove(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers, QPointF local) override;
    void capturedRelease(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, QPointF local,
                         QPointF global) override;

signals:
    void Load();
    void Unloading();
    void MouseDown(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);
    void DblClick();
    // A control joined the form at run time (Controls.Add, LoadMember).
    void controlLoaded(Control *control);

protected:
    // A control created with the form, visible, as a member of an array
    // when `index` is 0 or more.
    template <typename Kind>
    Kind *designControl(const QString &name, int index = -1)
    {
        auto *control = new Kind(this);
        adopt(control, name, index);
        return control;
    }

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Sees every key pressed on the form or any of its controls before the
    // control does; true when the form has answered it and the control
    // must not see it. The form calls it guarded: an error leaving it is
    // reported under the form's handler name "PreviewKey", and the key goes
    // on as one the form did not answer.
    virtual bool previewKey(const QKeyEvent *event);

private:
    friend class ControlsCollection;
    void adopt(Control *control, const QString &name, int index);
    bool previewKeyGuarded(const QKeyEvent *event);
    void watchKeys(Control *control);
    void openMenu(QMenu *menu, QPoint at);
    Control *tabStop(bool first) const;
    void joinAtRunTime(Control *control);
    void indexMember(Control *control);
    Control *findMember(const QString &name, int index) const;
    void takeOut(Control *control);
    void host();
    void applyOuterGeometry();
    // Before the first show, unless the program placed the window itself.
    void takePlaceFromFrame();
    void focusFirstControl();

    Canvas m_canvas;
    std::vector<Control *> m_controls;
    // The members of each control array by index, under the array's name
    // case-folded: placement asks for them in pools of thousands. A name and
    // index are set before a control joins and never change after.
    std::map<QString, std::map<int, Control *>> m_arrays;
    QPointer<QMdiSubWindow> m_window;
    InvertLayer *m_invertLayer;
    float m_left = 0;
    float m_top = 0;
    float m_width = 0;
    float m_height = 0;
    QString m_tag;
    QString m_caption;
    bool m_loaded = false;
    bool m_unloading = false;
    bool m_applyingGeometry = false;
    bool m_placedByProgram = false;
    bool m_shown = false;
};

} // namespace platform
