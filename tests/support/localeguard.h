#pragma once

#include <QLocale>
#include <QString>

// Makes `locale` the default (by name, as a number table's locale column
// gives it) while it lives, then restores the one before.
class LocaleGuard {
public:
    explicit LocaleGuard(const QString &locale = QStringLiteral("C"))
    {
        QLocale::setDefault(QLocale(locale));
    }
    ~LocaleGuard() { QLocale::setDefault(m_saved); }
    LocaleGuard(const LocaleGuard &) = delete;
    LocaleGuard &operator=(const LocaleGuard &) = delete;

private:
    QLocale m_saved;
};
