#pragma once

#include <QMainWindow>
#include <QRectF>
#include <optional>

class QMdiArea;
class QMdiSubWindow;

namespace platform {

class Form;

// The frame that holds the forms as child windows. Closing it unloads every
// loaded form first, each through its own Unload.
class MdiFrame : public QMainWindow {
    Q_OBJECT
    Q_PROPERTY(QString Tag READ Tag WRITE setTag)
    Q_PROPERTY(QString Name READ Name)

public:
    explicit MdiFrame(QWidget *parent = nullptr);
    ~MdiFrame() override;

    // The program's one frame, or none before it exists.
    static MdiFrame *instance();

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

    QMdiArea *mdiArea() const { return m_area; }
    // Moves the keyboard focus out of the documents to the first (or, going
    // back, the last) place outside them that Tab reaches.
    void focusOutside(bool forward);
    QMdiSubWindow *host(Form *form);
    void activate(QMdiSubWindow *window);
    // Where a new child window opens: down-right of the one placed before it
    // by the height of its title bar, so that every title bar stays in view;
    // back at the workspace's top-left when its top-left corner would leave
    // the workspace (a workspace smaller than a window still cascades), and
    // when no other child window is open.
    QPoint placeNew(QMdiSubWindow *window);

signals:
    void Load();

protected:
    // The frame's client area, holding mdiArea() somewhere within it; by
    // default the area alone fills the client area.
    void setWorkspace(QWidget *centre);
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Tab past the last place outside the documents enters the active one.
    bool focusNextPrevChild(bool next) override;

private:
    void reachMenuBar();
    QWidget *nextTabStop(QWidget *from, bool forward) const;

    QMdiArea *m_area;
    QString m_tag;
    bool m_loaded = false;
    QRectF m_normalTwips;
    std::optional<QPoint> m_lastPlace;
    bool m_awaitingFirstExposure = false;
};

} // namespace platform
