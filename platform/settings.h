#pragma once

#include <QString>
#include <memory>

class QSettings;

// The per-user settings store, addressed by application, section and key.
namespace platform {

// Stores a text; an error when the store refuses the write.
void SaveSetting(const QString &application, const QString &section, const QString &key, const QString &text);
// The stored text, else `fallback`.
QString GetSetting(const QString &application, const QString &section, const QString &key,
                   const QString &fallback = {});

// While a session is open, the store is opened once and written back once,
// when the session is committed or ends.
class SettingsSession {
public:
    SettingsSession();
    ~SettingsSession();
    SettingsSession(const SettingsSession &) = delete;
    SettingsSession &operator=(const SettingsSession &) = delete;
    // Writes back what the session stored; an error when the store refused it.
    void commit();
};

// Where the store lives: the platform's native per-user store unless a file
// is set here (tests point it at a file of their own; empty restores).
void setSettingsFile(const QString &path);

} // namespace platform
