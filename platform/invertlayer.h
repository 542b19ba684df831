#pragma once

#include <QImage>
#include <QRegion>
#include <QWidget>

namespace platform {

// The pixels that the inverting pen has drawn straight onto a form. It lies
// above every control, lets the mouse through, and inverts whatever is
// painted below it; drawing the same pixels again takes them out, so that a
// box drawn twice leaves nothing behind, also across repaints.
//
// While any pixels are inverted the layer holds a picture of what lies below
// and paints opaquely from it, so that moving an outline repaints the
// outline alone and not every control under it, however many there are.
class InvertLayer : public QWidget {
    Q_OBJECT
public:
    explicit InvertLayer(QWidget *form);

    void invert(const QRegion &pixels);
    const QRegion &inverted() const { return m_inverted; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void holdBelow();
    void releaseBelow();

    QRegion m_inverted;
    QImage m_below;
    bool m_capturing = false;
    bool m_releaseQueued = false;
};

} // namespace platform
