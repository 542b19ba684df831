/*
 * Raises the platform's errors and reports those that reached a handler, to stderr first and then
 * to one program-wide sink, if set.
 */
#include "errors.h"

#include <cstdio>

namespace platform {

namespace {
UnhandledErrorSink &sink()
{
    static UnhandledErrorSink s;
    return s;
}
} // namespace

PlatformError::PlatformError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

void fail(const QString &message)
{
    throw PlatformError(message);
}

void reportUnhandled(const QString &handler, const QString &error)
{
    std::fprintf(stderr, "Unhandled error in %s: %s\n", qUtf8Printable(handler), qUtf8Printable(error));
    std::fflush(stderr);
    // Calling an empty sink would throw, and an exception leaving here inside the noexcept
    // dispatch() ends the program.
    if (sink())
        sink()(handler, error);
}

void setUnhandledErrorSink(UnhandledErrorSink s)
{
    sink() = std::move(s);
}

} // namespace platform
