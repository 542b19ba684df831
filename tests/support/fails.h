#pragma once

#include "platform/core/errors.h"

// Whether `statement` raised the platform's error.
template <typename Statement>
bool fails(Statement &&statement)
{
    try {
        statement();
    } catch (const platform::PlatformError &) {
        return true;
    }
    return false;
}

#include <QString>
#include <QStringList>

// The text of the platform's error that `statement` raised, or none.
template <typename Statement>
QString errorOf(Statement &&statement)
{
    try {
        statement();
    } catch (const platform::PlatformError &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

// Whether `reports` (the editor's unhandled-error reports, "handler: error")
// is the one report of `handler` failing on a value out of range. Error texts
// are written for people; a test checks only their stable part.
inline bool isOneOutOfRangeReport(const QStringList &reports, const QString &handler)
{
    return reports.size() == 1 && reports.first().startsWith(handler + QStringLiteral(": "))
        && reports.first().contains(QLatin1String("out of range"));
}
