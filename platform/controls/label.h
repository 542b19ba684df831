#pragma once

#include "platform/controls/control.h"

#include <QGlyphRun>
#include <QColorSpace>
#include <QHash>
#include <QImage>
#include <QRawFont>
#include <array>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace platform {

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
    bool accessibleValueIsText() const override { return true; }
    QString shownText() const override { return withoutAccessKeys(Caption()); }
    bool AutoSize() const { return m_autoSize; }
    void setAutoSize(bool on);

protected:
    bool takesFocusOnPress() const override { return false; }
    QAccessible::Role kindRole() const override { return QAccessible::StaticText; }
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // The glyph and advance of each printable ASCII character in the
    // label's font, looked up once.
    struct PlainFont {
        QRawFont raw;
        std::array<quint32, 95> glyph{};
        std::array<qreal, 95> advance{};
        // Where each glyph's ink begins and ends, from its origin.
        std::array<qreal, 95> inkLeft{};
        std::array<qreal, 95> inkRight{};
        int height = 0;
    };
    // The pixel columns, first and last, that a glyph of the caption inks.
    using Columns = std::pair<int, int>;
    // A glyph of a plain caption where it stands.
    struct Placed {
        quint32 glyph;
        qreal x;
        Columns ink;
        qreal end; // where the next glyph's origin comes, before rounding
    };
    // One glyph drawn alone on the label's ground, at the fraction of a
    // pixel where it stands, with the pixels that its ink reaches at all.
    struct Cell {
        QImage pixels;
        // For each row, the first and last column reached.
        std::vector<Columns> rowReach;
        // The first and last row reached.
        int top = std::numeric_limits<int>::max();
        int bottom = -1;
        int width = 0;
        int origin = 0; // the column of the glyph's whole-pixel origin
    };
    // What the label's own picture and its cells were drawn for.
    struct FaceKey {
        QImage::Format format = QImage::Format_Invalid;
        QRgb ground = 0;
        QRgb pen = 0;
        int height = 0;
        QColorSpace colorSpace;
        bool operator==(const FaceKey &) const = default;
    };

    void fitText();
    void drawAsQtDoes();
    // Shows the caption by the glyphs or by the full text layout.
    void showCaption();
    // Lays a caption of printable ASCII characters out glyph by glyph, as
    // the label then draws it itself; false for any other caption, which
    // the full text layout takes.
    bool layOutPlainly(const QString &caption);
    const PlainFont *plainFont();
    void updateChangedGlyphs();
    // Paints the exposed glyphs with the painter, on the label or on its picture.
    void drawGlyphs(QPainter &painter, const QRegion &area) const;
    // Brings the label's picture up to the caption, or false where it
    // cannot be kept for the device painted on.
    bool readyFace(const QPaintDevice *device);
    void redrawColumns(int first, int last);
    const Cell &cellFor(const Placed &glyph);

    bool m_autoSize = false;
    QString m_caption;
    bool m_plain = false;
    std::vector<Placed> m_placed;
    std::vector<Placed> m_before;
    // The captions that the two were laid out for, or empty.
    QString m_placedText;
    QString m_beforeText;
    qreal m_plainWidth = 0;
    std::optional<PlainFont> m_plainFont;
    // The label's pixels for the caption, kept so that a change draws only
    // the glyphs that changed, each copied from its cell.
    QImage m_face;
    quint32 m_groundPixel = 0;
    FaceKey m_faceKey;
    std::vector<Columns> m_stale;
    QHash<quint64, Cell> m_cells;
    std::vector<int> m_rightmost;
};

} // namespace platform
