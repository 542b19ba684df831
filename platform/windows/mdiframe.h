#pragma once

#include "platform/windows/form.h"

#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QRectF>
#include <optional>

class QMdiArea;
class QMenu;
class QMdiSubWindow;

namespace platform {

// The frame that holds the forms as child windows. Closing it unloads every
// loaded form first, each through its own Unload.
class MdiFrame : public QMainWindow, public FormHost {
    Q_OBJECT
    Q_PROPERTY(QString Tag READ Tag WRITE setTag)
    Q_PROPERTY(QString Name READ Name)

public:
    explicit MdiFrame(QWidget *parent = nullptr);
    ~MdiFrame() override;

    // Loads the frame on first use (its Load notification runs) and shows it
    // maximised.
    void Show();

    // The client area when the frame is not maximised, in twips from the
    // screen's top-left; kept within the screen's free room when shown.
    void setNormalClientArea(const QRectF &twips) { m_normalTwips = twips; }
    // That area in pixels, as it is applied.
    QRect normalClientArea() const;

    // The active child window's form, or none.
    Form *ActiveForm() const;

    QString Tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }
    QString Name() const;
    // The name under which the error report names a handler of one of the
    // frame's notifications: the frame's name and the notification's.
    QString handlerName(const char *event) const;

    // The area that holds the child windows. It fills the frame's client
    // area (its central widget) unless the program set a central widget
    // that holds it somewhere within.
    QMdiArea *mdiArea() const { return m_area; }
    // FormHost
    void focusOutside(bool forward) override;
    QMdiSubWindow *host(Form *form) override;
    void activate(QMdiSubWindow *window) override;
    // Down-right of the child window placed before it by the height of its
    // title bar, so that every title bar stays in view; back at the
    // workspace's top-left when its top-left corner would leave the
    // workspace (a workspace smaller than a window still cascades), and when
    // no other child window is open.
    QPoint placeNew(QMdiSubWindow *window) override;

signals:
    void Load();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool isOwnMenu(const QMenu *menu) const;
    // Tab past the last place outside the documents enters the active one.
    bool focusNextPrevChild(bool next) override;

private:
    void reachMenuBar();
    QWidget *nextTabStop(QWidget *from, bool forward) const;

    QMdiArea *m_area;
    // Each window's menu gets its own copies of the style's icons; they are
    // the same pictures for every window, so all take the first's.
    QList<QIcon> m_windowMenuIcons;
    QString m_tag;
    bool m_loaded = false;
    QRectF m_normalTwips;
    std::optional<QPoint> m_lastPlace;
    bool m_awaitingFirstExposure = false;
};

} // namespace platform
