#pragma once

#include <QMainWindow>

class Form;
class QMdiArea;
class QMdiSubWindow;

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

    // The active child window's form, or none.
    Form *ActiveForm() const;

    QString Tag() const { return m_tag; }
    void setTag(const QString &tag) { m_tag = tag; }
    QString Name() const;

    QMdiArea *mdiArea() const { return m_area; }
    QMdiSubWindow *host(Form *form);
    void activate(QMdiSubWindow *window);

signals:
    void Load();

protected:
    // The frame's client area, holding mdiArea() somewhere within it; by
    // default the area alone fills the client area.
    void setWorkspace(QWidget *centre);
    void closeEvent(QCloseEvent *event) override;

private:
    QMdiArea *m_area;
    QString m_tag;
    bool m_loaded = false;
};
