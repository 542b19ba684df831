#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <stdexcept>

namespace platform {

// The one error type that the platform raises: a missing member, a text that
// is no number, a refused value, an overflow.
class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const QString &message);
};

[[noreturn]] void fail(const QString &message);

// The object a statement works on; none is an error, as using it would be.
template <typename T>
T *must(T *object)
{
    if (!object)
        fail(QStringLiteral("Object variable not set"));
    return object;
}
template <typename T>
T *must(const QPointer<T> &object)
{
    return must(object.data());
}

// Runs one statement of a step-skipping procedure: a failure abandons the
// statement and the procedure goes on with the next one.
template <typename Statement>
void step(Statement &&statement) noexcept
{
    try {
        statement();
    } catch (const std::exception &) {
    }
}

// A condition of a step-skipping procedure: when evaluating it fails, the
// procedure goes on into the branch that the condition guards.
template <typename Condition>
bool stepCondition(Condition &&condition) noexcept
{
    try {
        return condition();
    } catch (const std::exception &) {
        return true;
    }
}

// Reports an error that reached a notification handler: one line on stderr
// naming the handler and the error. The program goes on.
void reportUnhandled(const QString &handler, const QString &error);

// Runs a notification handler so that no error ever leaves it.
template <typename Handler>
void dispatch(const QString &handler, Handler &&body) noexcept
{
    try {
        body();
    } catch (const std::exception &e) {
        reportUnhandled(handler, QString::fromUtf8(e.what()));
    } catch (...) {
        reportUnhandled(handler, QStringLiteral("unknown error"));
    }
}

// Tests and the soak watch the reports through this hook; it also gets every
// report that goes to stderr.
using UnhandledErrorSink = std::function<void(const QString &handler, const QString &error)>;
void setUnhandledErrorSink(UnhandledErrorSink sink);

} // namespace platform
