/*
 * Checks a length and throws through fail() when it cannot stand; a good one passes without
 * effect.
 */
#include "platform/display/lengths.h"

#include "platform/core/errors.h"

namespace platform {

void checkLength(float value, bool mayBeNegative, const char *member)
{
    // NaN must stop here: it compares false with 0, so the sign test below would let it through.
    if (!std::isfinite(value))
        fail(QStringLiteral("%1 must be a finite number, not %2").arg(QLatin1String(member)).arg(double(value)));
    if (!mayBeNegative && value < 0)
        fail(QStringLiteral("%1 cannot be negative: %2").arg(QLatin1String(member)).arg(double(value)));
}

} // namespace platform
