#pragma once

#include "uiform.h"

#include <QLatin1StringView>
#include <QStringView>
#include <bitset>

namespace uiform {

// The editor's own properties of a widget, in the order the writer writes
// them.
enum class WidgetOwn { Geometry, FrameShape, Text, ReadOnly, Visible, Pool, Index, Twips, ExactText, Picture, Count };
// Those that the writer writes of one widget; their order is the enum's.
using WidgetOwnSet = std::bitset<size_t(WidgetOwn::Count)>;

// The editor's own properties that the writer writes of a widget or of the
// form: what a kept property's `after` counts. The reader counts by the same
// sets, so that an own property the writer leaves out (a visible of true, an
// empty text, twips that the pixels hold exactly or that a change by another
// tool outdated) moves no kept property when the file is written and read
// again. A widget's is a set, made without allocating, as a save makes one
// for every widget; the form's names them in the order it writes them.
WidgetOwnSet writtenOwn(const Widget &widget);
QStringList writtenOwn(const Form &form);

// The property's name in the file.
QLatin1StringView nameOf(WidgetOwn own);
// Whether the set holds the own property of that name.
bool holds(const WidgetOwnSet &written, QStringView name);

} // namespace uiform
