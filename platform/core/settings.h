#pragma once

#include <QString>
#include <memory>

class QSettings;

// The per-user settings store, addressed by application, section and key.
namespace platform {

// Stores a text; an error when the store refuses the write or has no place
// (no usable home directory). A store file that cannot be read is kept
// beside it with the suffix ".unreadable" and the store starts anew.
void SaveSetting(const QString &application, const QString &section, const QString &key, const QString &text);
// The stored text, else `fallback` (also when the store has no place).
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

// Where the store lives: the per-user store, a file named after the
// application in the organisation's folder of the user's configuration
// directory, unless a file is set here (tests point it at a file of their
// own; empty restores).
void setSettingsFile(const QString &path);

} // namespace platform
