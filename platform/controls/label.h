#pragma once

#include "platform/controls/control.h"

#include <QStaticText>

namespace platform {

// A label: a caption that never takes the focus; with AutoSize on it sizes
// itself to its text.
class Label : public Control {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)

public:
    Q_INVOKABLE explicit Label(QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    QString accessibleValue() const override { return Caption(); }
    bool accessibleValueIsText() const override { return true; }
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);

protected:
    bool takesFocusOnPress() const override { return false; }
    QAccessible::Role kindRole() const override { return QAccessible::StaticText; }
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fitText();
    QRect changedSpan(const QString &before, const QString &now) const;

    bool m_autoSize = false;
    QString m_caption;
    QStaticText m_text;
};

} // namespace platform
