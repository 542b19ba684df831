/*
 * Reads and writes texts through QSettings, using a store opened for one call or, while a session
 * is open, one kept per application in a shared map. Outside a session a write is synced and
 * checked at once; inside, a refusal is reported only by commit. Depth, map and path are plain
 * globals, so calls must not overlap between threads.
 */
#include "settings.h"

#include "errors.h"

#include <QSettings>
#include <map>

namespace platform {

namespace {

QString settingsFile;
int sessionDepth = 0;
std::map<QString, std::unique_ptr<QSettings>> openStores;

std::unique_ptr<QSettings> openStore(const QString &application)
{
    if (!settingsFile.isEmpty())
        return std::make_unique<QSettings>(settingsFile, QSettings::IniFormat);
    return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope, application);
}

void checkStatus(const QSettings &store)
{
    if (store.status() != QSettings::NoError)
        fail(QStringLiteral("The settings store refused the write (%1)").arg(store.fileName()));
}

// The store of an application: the session's, or one opened for this use.
template <typename Use>
auto withStore(const QString &application, bool writing, Use &&use)
{
    if (sessionDepth > 0) {
        auto &store = openStores[application];
        if (!store)
            store = openStore(application);
        return use(*store);
    }
    auto store = openStore(application);
    if constexpr (std::is_void_v<decltype(use(*store))>) {
        use(*store);
        if (writing) {
            // setValue may only change what QSettings holds in memory, so the status is read after
            // the sync.
            store->sync();
            checkStatus(*store);
        }
    } else {
        return use(*store);
    }
}

QString address(const QString &section, const QString &key)
{
    return section + QLatin1Char('/') + key;
}

} // namespace

void SaveSetting(const QString &application, const QString &section, const QString &key, const QString &text)
{
    if (application.isEmpty() || section.isEmpty() || key.isEmpty())
        fail(QStringLiteral("Invalid procedure call: a setting needs an application, a section and a key"));
    withStore(application, true, [&](QSettings &store) { store.setValue(address(section, key), text); });
}

QString GetSetting(const QString &application, const QString &section, const QString &key, const QString &fallback)
{
    if (application.isEmpty() || section.isEmpty() || key.isEmpty())
        return fallback;
    return withStore(application, false, [&](QSettings &store) {
        const QVariant value = store.value(address(section, key));
        // Only a missing key gives the fallback; a stored empty text comes back empty.
        return value.isValid() ? value.toString() : fallback;
    });
}

SettingsSession::SettingsSession()
{
    ++sessionDepth;
}

SettingsSession::~SettingsSession()
{
    // Nested sessions share the stores: an inner end takes the depth from 2 to 1 and writes
    // nothing. The outermost end syncs without checking, so a caller who must learn of a refusal
    // commits first.
    if (--sessionDepth == 0) {
        for (auto &[application, store] : openStores)
            store->sync();
        openStores.clear();
    }
}

void SettingsSession::commit()
{
    for (auto &[application, store] : openStores) {
        store->sync();
        checkStatus(*store);
    }
}

void setSettingsFile(const QString &path)
{
    settingsFile = path;
    // Open stores still point at the former place; dropping them makes the next use open the new
    // one.
    openStores.clear();
}

} // namespace platform
