/*
 * Sets the process-wide names that settings and desktop integration look up in Qt.
 */
#include "identity.h"

#include <QGuiApplication>

void nameEditor()
{
    QCoreApplication::setOrganizationName(QStringLiteral("Oxbeam"));
    QCoreApplication::setApplicationName(QStringLiteral("Oxbeam Content Editor"));
    QGuiApplication::setDesktopFileName(QStringLiteral("oxbeam"));
}
