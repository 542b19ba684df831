/*
 * Carries one control through the clipboard as a form of a single widget, using the same
 * conversions as form files. Writing goes from pool and content to widget to bytes; reading goes
 * back the same way and gives no copy as soon as one step fails.
 */
#include "clipboard.h"

#include "format/uiform.h"
#include "formfile.h"
#include "frmDesign.h"
#include "pools.h"

#include <QMimeData>

using namespace platform;

namespace clipboard {

namespace {

const pools::Pool *poolNamed(const QString &name)
{
    for (const pools::Pool &pool : pools::table) {
        if (name == QLatin1String(pool.name))
            return &pool;
    }
    return nullptr;
}

} // namespace

QMimeData *toMimeData(const ControlCopy &copy)
{
    // The pool must be a position in the table; the default of -1 is not one.
    const pools::Pool &pool = pools::table[size_t(copy.pool)];
    uiform::Widget widget = formfile::widgetOf(copy.pool, copy.bounds, copy.content);
    widget.objectName = QLatin1String(pool.key);
    widget.kept = copy.kept;
    uiform::Form form;
    form.objectName = QStringLiteral("Fragment");
    form.widgets = {widget};
    auto *data = new QMimeData;
    data->setData(QLatin1String(mimeType), uiform::write(form));
    const ControlBounds &b = copy.bounds;
    data->setText(QLatin1String(pool.stepName) + QLatin1Char(' ') + frmDesign::readoutText(b.Left, b.Top, b.Height, b.Width));
    return data;
}

bool mayHoldCopy(const QMimeData *data)
{
    return data && data->hasFormat(QLatin1String(mimeType));
}

std::optional<ControlCopy> fromMimeData(const QMimeData *data)
{
    if (!mayHoldCopy(data))
        return std::nullopt;
    const auto read = uiform::read(data->data(QLatin1String(mimeType)), uiform::Reading::Fragment);
    const auto *form = std::get_if<uiform::Form>(&read);
    if (!form)
        return std::nullopt;
    const uiform::Widget &widget = form->widgets.front();
    const pools::Pool *pool = poolNamed(widget.pool);
    if (!pool)
        return std::nullopt;
    // The pool found points into the table itself, so its distance from the start is its position:
    // the third entry gives 2.
    const auto at = int8_t(pool - pools::table.data());
    // An empty picture still counts as content; only one that fails to decode gives none.
    const std::optional<QVariant> content = formfile::contentOf(widget, at);
    if (!content)
        return std::nullopt;
    return ControlCopy{at, {widget.left, widget.top, widget.width, widget.height}, *content, widget.kept};
}

} // namespace clipboard
