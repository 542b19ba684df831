#pragma once

#include "uiform.h"

namespace uiform {

// The editor's own properties that the writer writes of a widget or of the
// form, by name, in the order it writes them: what a kept property's
// `after` counts. The reader counts by the same list, so that an own
// property the writer leaves out (a visible of true, an empty text, twips
// that the pixels hold exactly or that a change by another tool outdated)
// moves no kept property when the file is written and read again.
QStringList writtenOwn(const Widget &widget);
QStringList writtenOwn(const Form &form);

} // namespace uiform
