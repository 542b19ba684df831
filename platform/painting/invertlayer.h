#pragma once

#include <QRegion>
#include <QWidget>

namespace platform {

class BelowPicture;

// The pixels that the inverting pen has drawn straight onto a form. It lies
// above every control, lets the mouse through, and inverts whatever is
// painted below it; drawing the same pixels again takes them out, so that a
// box drawn twice leaves nothing behind, also across repaints. While any
// pixels are inverted it paints what lies below from a picture of it
// (`BelowPicture`), so that a moving outline repaints the outline alone.
class InvertLayer : public QWidget {
    Q_OBJECT
public:
    explicit InvertLayer(QWidget *form);
    ~InvertLayer() override;

    void invert(const QRegion &pixels);
    const QRegion &inverted() const { return m_inverted; }
    const BelowPicture &below() const { return *m_below; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showFlipped();
    void releaseBelow();
    bool isAbove(const QObject *sibling) const;

    QRegion m_inverted;
    QRegion m_flipped; // inverted or put back since the last update
    BelowPicture *m_below;
    bool m_releaseQueued = false;
};

} // namespace platform
