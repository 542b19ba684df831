#pragma once

#include "platform/controls/control.h"

class QLineEdit;

namespace platform {

// A one-line text box; `Locked` makes it read-only. It shows no context menu
// of its own: the form decides what a right-button release does.
class TextBox : public Control {
    Q_OBJECT
    Q_PROPERTY(QString Text READ Text WRITE setText)
    Q_PROPERTY(bool Locked READ Locked WRITE setLocked)

public:
    Q_INVOKABLE explicit TextBox(QWidget *parent = nullptr);

    QString Text() const;
    void setText(const QString &text);
    bool Locked() const;
    void setLocked(bool locked);
    QString accessibleValue() const override { return Text(); }
    QString shownText() const override { return Text(); }
    bool accessibleValueIsText() const override { return true; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    QAccessible::Role kindRole() const override { return QAccessible::EditableText; }

private:
    QLineEdit *m_edit;
};

} // namespace platform
