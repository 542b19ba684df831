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
// When the last pixel goes, only what was shown from the picture is painted
// afresh; the picture is kept, and while no pixel is inverted each paint
// below copies what the window composed there into it. Where it may still
// be out of date, the paint that a press brings composes it afresh before
// the layer turns opaque; where the window is not drawn into an image, the
// form is rendered into the picture instead.
//
// While the layer paints opaquely, Qt drops the repaints that widgets below
// ask for themselves (a text box losing the focus, a label's new caption),
// and a widget painted alone never reaches this layer's paints: what changed
// below is therefore learnt from the widgets' own events (while a picture is
// kept), and the widgets whose look changed, the one with the focus, and on
// a form of few widgets all of them, are shown afresh as the picture is
// released.
class InvertLayer : public QWidget {
    Q_OBJECT
public:
    explicit InvertLayer(QWidget *form);
    ~InvertLayer() override;

    void invert(const QRegion &pixels);
    const QRegion &inverted() const { return m_inverted; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void holdBelow();
    void holdTaken();
    const QImage *composed() const;
    bool copyComposed(const QPainter &painter, const QRegion &region);
    // The inverted pixels within `region`, drawn over what the painter holds.
    void paintInverted(QPainter &painter, const QRegion &region) const;
    void releaseBelow();
    void dropPicture();
    void showFlipped();
    void noteBelow(QObject *watched, QEvent *event);
    QRegion focusBelow() const;
    QRegion fewBelow() const;
    class Watch;

    QRegion m_inverted;
    QImage m_below;
    QRegion m_flipped; // inverted or put back since the last update
    QRegion m_requested; // changed by this layer since its last paint
    QRegion m_shown; // painted from the picture while it is held, where below may have changed
    QRegion m_stale; // painted below since the kept picture was renewed
    QRegion m_changed; // where a widget below changed its look since the last release
    Watch *m_watch = nullptr; // the widgets' events, while a picture is kept
    // Whether the layer paints from the picture (holding), lets what lies
    // below show while the paint that comes next renews the picture
    // (taking), or lets it show and holds none (none).
    enum class Hold { none, taking, holding };
    Hold m_hold = Hold::none;
    bool m_takenQueued = false;
    bool m_capturing = false;
    bool m_releaseQueued = false;
};

} // namespace platform
