#pragma once

#include "document/frmDesign.h"

#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRegion>
#include <QString>
#include <functional>

// The part of a document that the screen shows, in the document's pixels:
// what the workspace does not clip and no document in front of it covers.
inline QRegion shownPart(frmDesign *doc)
{
    QMdiSubWindow *window = doc->subWindow();
    if (!window || !window->isVisible() || window->isMinimized() || !doc->isVisible())
        return {};
    const QMdiArea *area = window->mdiArea();
    const QWidget *viewport = area->viewport();
    QRegion shown = QRect(doc->mapFrom(viewport, QPoint(0, 0)), viewport->size()).intersected(doc->rect());
    const QList<QMdiSubWindow *> stacked = area->subWindowList(QMdiArea::StackingOrder);
    for (qsizetype i = stacked.indexOf(window) + 1; i < stacked.size(); ++i) {
        const QMdiSubWindow *above = stacked.at(i);
        if (above->isVisible())
            shown -= QRect(doc->mapFrom(viewport, above->pos()), above->size());
    }
    return shown;
}

// Where the screen's pixels over `part` of `doc` differ from those that
// painting the document anew puts there, through the same paints that the
// window's own repaint makes: nothing, or how many differ and where.
// `screen` reads the screen over a rect of the document, once its pending
// paints have reached it. (QWidget::grab is no reference: it leaves out the
// bottom-right pixel of a child that begins left of or above its parent.)
inline QString differsFromDrawnAnew(frmDesign *doc, const QRegion &part, const std::function<QImage(QRect)> &screen)
{
    const QRect bounds = part.boundingRect();
    const QImage shown = screen(bounds).convertToFormat(QImage::Format_RGB32);
    doc->repaint();
    const QImage anew = screen(bounds).convertToFormat(QImage::Format_RGB32);
    if (shown.size() != bounds.size() || anew.size() != bounds.size())
        return QStringLiteral("the screen gave %1 x %2 pixels for %3 x %4")
            .arg(shown.width())
            .arg(shown.height())
            .arg(bounds.width())
            .arg(bounds.height());
    int differing = 0;
    QRect where;
    for (const QRect &r : part) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                const QPoint p = QPoint(x, y) - bounds.topLeft();
                if (shown.pixel(p) != anew.pixel(p)) {
                    ++differing;
                    where |= QRect(x, y, 1, 1);
                }
            }
        }
    }
    if (differing == 0)
        return {};
    return QStringLiteral("%1 pixels of the document differ from it drawn anew, within %2,%3 %4 x %5")
        .arg(differing)
        .arg(where.x())
        .arg(where.y())
        .arg(where.width())
        .arg(where.height());
}
