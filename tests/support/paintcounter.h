#pragma once

#include <QEvent>
#include <QList>
#include <QObject>
#include <QWidget>

// Counts the paints of the widgets it watches.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(const QList<QWidget *> &watched)
    {
        for (QWidget *widget : watched)
            widget->installEventFilter(this);
    }
    // A widget and the widgets inside it, as a control paints.
    static QList<QWidget *> withInner(QWidget *widget)
    {
        QList<QWidget *> all{widget};
        all += widget->findChildren<QWidget *>();
        return all;
    }
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};
