#pragma once

#include "control.h"

class QLabel;

// A label: a caption that never takes the focus; with AutoSize on it sizes
// itself to its text.
class Label : public Control {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(bool AutoSize READ AutoSize WRITE setAutoSize)

public:
    Q_INVOKABLE explicit Label(QWidget *parent = nullptr);

    QString Caption() const;
    void setCaption(const QString &caption);
    QString accessibleValue() const override { return Caption(); }
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);

protected:
    bool takesFocusOnPress() const override { return false; }
    QAccessible::Role kindRole() const override { return QAccessible::StaticText; }
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitText();

    QLabel *m_label;
    bool m_autoSize = false;
};
