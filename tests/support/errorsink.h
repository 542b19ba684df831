#pragma once

#include "platform/core/errors.h"

#include <QString>
#include <QStringList>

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
