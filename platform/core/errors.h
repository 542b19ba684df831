#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <stdexcept>
#include <utility>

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
        fail(QStringLiteral("there is no object to work on"));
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

// Reports an error that reached a notification handler: one warning line in
// the logging category "oxbeam.unhandled", naming the handler and the error,
// which Qt writes to stderr unless the user's logging rules filter it. The
// program goes on.
void reportUnhandled(const QString &handler, const QString &error);

// The name a handler is reported under: its object's name and the
// notification's, as "pR_MouseMove".
QString handlerNameOf(const QString &object, const char *event);

// A handler's name made of two fixed texts, the object's and the
// notification's, joined as "object_event" only when an error is reported:
// a handler connected to each of many objects then holds no text of its own.
struct FixedHandlerName {
    const char *object;
    const char *event;
    QString text() const;
};

namespace detail {

inline const QString &handlerText(const QString &handler)
{
    return handler;
}
inline QString handlerText(const FixedHandlerName &handler)
{
    return handler.text();
}

// Runs a handler's body; an error that leaves it goes to the report.
template <typename Name, typename Run>
void reporting(const Name &handler, Run &&run) noexcept
{
    try {
        run();
    } catch (const std::exception &e) {
        reportUnhandled(handlerText(handler), QString::fromUtf8(e.what()));
    } catch (...) {
        reportUnhandled(handlerText(handler), QStringLiteral("unknown error"));
    }
}

template <typename Name, typename Body, typename Call = decltype(&Body::operator())>
struct Guarded;

// The handler keeps the parameters of its body, so that a connection hands
// it the leading arguments of a notification that the body takes.
template <typename Name, typename Body, typename Result, typename Class, typename... Args>
struct Guarded<Name, Body, Result (Class::*)(Args...) const> {
    Name handler;
    Body body;

    void operator()(Args... args) const noexcept
    {
        reporting(handler, [&] { body(std::forward<Args>(args)...); });
    }
};

template <typename Name, typename Body, typename Result, typename Class, typename... Args>
struct Guarded<Name, Body, Result (Class::*)(Args...)> {
    Name handler;
    mutable Body body;

    void operator()(Args... args) const noexcept
    {
        reporting(handler, [&] { body(std::forward<Args>(args)...); });
    }
};

} // namespace detail

// A notification handler that catches its own errors: `body` runs with the
// arguments it takes, and an error leaving it goes to the report under the
// name `handler`. Every slot that may fail is connected through this, so
// that no error ever unwinds through an emission.
template <typename Body>
detail::Guarded<QString, Body> guarded(QString handler, Body body)
{
    return {std::move(handler), std::move(body)};
}
template <typename Body>
detail::Guarded<FixedHandlerName, Body> guarded(FixedHandlerName handler, Body body)
{
    return {handler, std::move(body)};
}

// Tests and the soak watch the reports through this hook; it also gets every
// report that goes to stderr.
using UnhandledErrorSink = std::function<void(const QString &handler, const QString &error)>;
void setUnhandledErrorSink(UnhandledErrorSink sink);

} // namespace platform
