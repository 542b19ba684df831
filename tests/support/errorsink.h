#pragma once

#include "platform/core/errors.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>
#include <QtGlobal>
#include <cstdio>
#include <unistd.h>

// While it lives, the editor's unhandled-error reports are written down
// here, each as "handler: error", instead of only to the log; then the sink
// is none again.
class UnhandledErrors {
public:
    UnhandledErrors()
    {
        platform::setUnhandledErrorSink([this](const QString &handler, const QString &error) {
            m_reports.append(handler + QStringLiteral(": ") + error);
        });
    }
    ~UnhandledErrors() { stop(); }
    UnhandledErrors(const UnhandledErrors &) = delete;
    UnhandledErrors &operator=(const UnhandledErrors &) = delete;

    QStringList reports() const { return m_reports; }
    // Reports go to the log alone from here on.
    void stop() { platform::setUnhandledErrorSink({}); }

private:
    QStringList m_reports;
};

// The warnings that reach Qt's message handler while `body` runs, each as
// "category: message".
template <typename Body>
QStringList warningsOf(Body &&body)
{
    static QStringList *seen = nullptr;
    QStringList warnings;
    seen = &warnings;
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &context,
                                                                  const QString &message) {
        if (type == QtWarningMsg && seen)
            seen->append(QLatin1String(context.category) + QStringLiteral(": ") + message);
    });
    body();
    qInstallMessageHandler(previous);
    seen = nullptr;
    return warnings;
}

// What the process writes on its standard error while `body` runs, by any
// part of it (a library's own print too), kept there rather than shown.
template <typename Body>
QByteArray standardErrorOf(Body &&body)
{
    QTemporaryFile file;
    if (!file.open())
        return QByteArrayLiteral("no file to keep the standard error in");
    std::fflush(stderr);
    const int saved = ::dup(2);
    ::dup2(file.handle(), 2);
    body();
    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    file.seek(0);
    return file.readAll();
}
