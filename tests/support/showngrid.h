#pragma once

#include "baresurface.h"
#include "document/frmDesign.h"

#include <QImage>
#include <QPoint>
#include <QStringList>

// The dotted grid as the screen shows it on a document's bare surface: the
// colour of its dots (every multiple of `step` on both axes, from the
// surface's top-left pixel) and that of the rest, as the first of each
// shows them, and the first few pixels that differ from those two. `shown`
// holds the screen from `shownAt` on, in the screen's pixels.
struct ShownGrid {
    QRgb dot = 0;
    QRgb surface = 0;
    QStringList faults;
};

inline ShownGrid shownGrid(frmDesign *doc, const QImage &shown, QPoint shownAt = QPoint(0, 0), int step = 8)
{
    ShownGrid grid;
    bool dotSeen = false;
    bool surfaceSeen = false;
    const QPoint origin = doc->mapToGlobal(QPoint(0, 0)) - shownAt;
    for (const QRect &r : bareSurface(doc)) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                const QPoint p = origin + QPoint(x, y);
                if (!shown.rect().contains(p)) {
                    if (grid.faults.size() < 10)
                        grid.faults << QStringLiteral("(%1, %2) lies outside the screen read").arg(x).arg(y);
                    continue;
                }
                const QRgb colour = shown.pixel(p) | 0xff000000u;
                const bool isDot = x % step == 0 && y % step == 0;
                bool &seen = isDot ? dotSeen : surfaceSeen;
                QRgb &expected = isDot ? grid.dot : grid.surface;
                if (!seen) {
                    seen = true;
                    expected = colour;
                } else if (colour != expected && grid.faults.size() < 10) {
                    grid.faults << QStringLiteral("(%1, %2) shows %3 where the %4 show %5")
                                       .arg(x)
                                       .arg(y)
                                       .arg(QString::number(colour, 16), isDot ? QStringLiteral("dots")
                                                                               : QStringLiteral("surface's others"),
                                            QString::number(expected, 16));
                }
            }
        }
    }
    if (!dotSeen || !surfaceSeen)
        grid.faults.prepend(QStringLiteral("no bare surface shows"));
    return grid;
}
