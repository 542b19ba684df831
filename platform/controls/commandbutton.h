#pragma once

#include "platform/controls/control.h"

class QPushButton;

namespace platform {

// A command button with a caption; it takes the focus when pressed.
class CommandButton : public Control {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)

public:
    Q_INVOKABLE explicit CommandButton(QWidget *parent = nullptr);

    QString Caption() const;
    void setCaption(const QString &caption);
    QString shownText() const override { return withoutAccessKeys(Caption()); }

protected:
    void resizeEvent(QResizeEvent *event) override;
    QAccessible::Role kindRole() const override { return QAccessible::Button; }

private:
    QPushButton *m_button;
};

} // namespace platform
