/*
 * Raises the platform's errors and reports those that reach a handler, first to the log, then to
 * one replaceable sink.
 */
#include "platform/core/errors.h"

#include "platform/core/appowned.h"

#include <QLoggingCategory>

namespace platform {

namespace {
Q_LOGGING_CATEGORY(unhandled, "oxbeam.unhandled")

// Where the reports go besides the log, for every document alike.
class Sink : public AppOwned<Sink> {
public:
    UnhandledErrorSink to;
};

UnhandledErrorSink &sink()
{
    return Sink::instance().to;
}
} // namespace

// The message is kept as UTF-8, which reporting() decodes again from what().
PlatformError::PlatformError(const QString &message)
    : std::runtime_error(message.toStdString())
{
}

void fail(const QString &message)
{
    throw PlatformError(message);
}

QString handlerNameOf(const QString &object, const char *event)
{
    return QStringLiteral("%1_%2").arg(object, QLatin1String(event));
}

QString FixedHandlerName::text() const
{
    return handlerNameOf(QLatin1String(object), event);
}

// The sink must not throw: reporting() calls this inside a noexcept function, so an escaping
// exception would end the program.
void reportUnhandled(const QString &handler, const QString &error)
{
    qCWarning(unhandled, "Unhandled error in %s: %s", qUtf8Printable(handler), qUtf8Printable(error));
    if (sink())
        sink()(handler, error);
}

// An empty function turns the sink off; the log line stays.
void setUnhandledErrorSink(UnhandledErrorSink s)
{
    sink() = std::move(s);
}

} // namespace platform
