#pragma once

#include <QImage>
#include <QObject>
#include <QRegion>

class QPainter;
class QWidget;

namespace platform {

// A picture of what lies below a widget that covers its form (the inverting
// layer), so that while the cover holds it the cover paints opaquely from
// it and a change of the cover repaints the cover alone, not every widget
// under it, however many there are.
//
// The picture is kept between holds. While it is not held every paint of
// the cover copies what the window composed below into it; a widget below
// that paints itself alone, which Qt does for an opaque widget with nothing
// dirty above it, is copied from the window's composed pixels when the
// picture is next held, so that its own paint is never out of date. Where
// the picture may still be out of date (a widget below changed its look or
// its place), the paint that brings the hold composes it afresh through the
// cover before the cover turns opaque; where the window is not drawn into an
// image, the form is rendered into the picture instead. The window's
// composed image is read here and nowhere else.
//
// While the cover paints opaquely, Qt drops the repaints that widgets below
// ask for themselves (a text box losing the focus, a label's new caption):
// what changed below is therefore learnt from the widgets' own events (while
// a picture is kept), and the widgets whose look changed, the one with the
// focus, and on a form of few widgets all of them, are shown afresh at the
// release.
class BelowPicture : public QObject {
    Q_OBJECT
public:
    explicit BelowPicture(QWidget *cover);
    ~BelowPicture() override;

    // The cover is about to show something of its own: it paints from the
    // picture from now on (or from the paint that renews it).
    void hold();
    // The cover shows nothing of its own any more: what lies below shows
    // again, afresh where it may have changed.
    void release();
    // The cover's size changed: a picture of the old size is of no use.
    void resized();
    // The look of all below changed (a new palette or style): the kept
    // picture is of no more use, and one that is held is taken anew.
    void restyled();
    // The cover changed these pixels itself.
    void requested(const QRegion &region) { m_requested += region; }
    // Paints what lies below within `region` with the cover's painter,
    // from the picture while held, else leaves it showing and copies it.
    void paint(QPainter &painter, const QRegion &region);
    // Whether the form is being rendered into the picture, which paints the
    // cover too.
    bool capturing() const { return m_capturing; }
    void drop();

    // How many rectangles of the kept picture the next hold composes afresh
    // through the cover: what changed below since it was renewed.
    int staleRects() const { return m_stale.rectCount(); }

private:
    void holdTaken();
    const QImage *composed() const;
    bool copyComposed(const QPainter &painter, const QRegion &region);
    void copyPaintedAlone(const QRegion &leftOut);
    void copyFrom(const QImage &store, const QRegion &region);
    void noteBelow(QObject *watched, QEvent *event);
    QRegion focusBelow() const;
    QRegion fewBelow() const;
    class Watch;

    QWidget *m_cover;
    QImage m_below;
    QRegion m_requested; // changed by the cover since its last paint
    QRegion m_shown; // painted from the picture while it is held, where below may have changed
    QRegion m_stale; // changed below since the kept picture was renewed
    QRegion m_paintedAlone; // painted below without the cover painted over it
    QRegion m_changed; // where a widget below changed its look since the last release
    Watch *m_watch = nullptr; // the widgets' events, while a picture is kept
    // Whether the cover paints from the picture (holding), lets what lies
    // below show while the paint that comes next renews the picture
    // (taking), or lets it show and holds none (none).
    enum class Hold { none, taking, holding };
    Hold m_hold = Hold::none;
    bool m_takenQueued = false;
    bool m_capturing = false;
};

} // namespace platform
