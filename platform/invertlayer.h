#pragma once

#include <QRegion>
#include <QWidget>

namespace platform {

// The pixels that the inverting pen has drawn straight onto a form. It lies
// above every control, lets the mouse through, and inverts whatever is
// painted below it; drawing the same pixels again takes them out, so that a
// box drawn twice leaves nothing behind, also across repaints.
class InvertLayer : public QWidget {
    Q_OBJECT
public:
    explicit InvertLayer(QWidget *form);

    void invert(const QRegion &pixels);
    const QRegion &inverted() const { return m_inverted; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QRegion m_inverted;
};

} // namespace platform
