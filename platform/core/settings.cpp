#include "platform/core/settings.h"

#include "platform/core/appowned.h"
#include "platform/core/errors.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <map>

namespace platform {

namespace {

// A store as one use or one session holds it. `readyForWrites` once its
// file has been found to read cleanly, or set aside when it did not, so that
// a write neither carries unreadable bytes along nor is mistaken for a
// refused one.
struct OpenStore {
    std::unique_ptr<QSettings> settings;
    bool readyForWrites = false;
};

const QString &storesFile();

// The home directory that the per-user store lives under. Without one the
// toolkit would take the filesystem root, where no user's settings belong.
void requireHome()
{
    const QString home = qEnvironmentVariable("HOME");
    const QFileInfo info(home);
    if (home.isEmpty() || !info.isAbsolute() || !info.isDir() || QDir(home).isRoot())
        fail(home.isEmpty()
                 ? QStringLiteral("the settings store has no place: no home directory is set (HOME)")
                 : QStringLiteral("the settings store has no place: the home directory %1 (HOME) is no usable "
                                  "directory").arg(home));
}

// The file of an application's store.
QString storeFile(const QString &application)
{
    if (const QString &file = storesFile(); !file.isEmpty())
        return file;
    requireHome();
    // A file named after the application in the organisation's folder; a
    // program that names no organisation keeps one file of its own.
    QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QLatin1Char('/');
    const QString organisation = QCoreApplication::organizationName();
    if (!organisation.isEmpty())
        path += organisation + QLatin1Char('/');
    return path + application + QStringLiteral(".conf");
}

std::unique_ptr<QSettings> openSettings(const QString &application)
{
    return std::make_unique<QSettings>(storeFile(application), QSettings::IniFormat);
}

// A store file as last seen reading cleanly: its size and time of change,
// by which the toolkit too tells whether a file is still the one it read.
struct Seen {
    qint64 size = -1;
    QDateTime changed;
    friend bool operator==(const Seen &, const Seen &) = default;
};

// The settings store as every document meets it: the file in use, the
// sessions open and their stores, the files last seen reading cleanly.
class Stores : public AppOwned<Stores> {
public:
    QString file;
    int sessionDepth = 0;
    std::map<QString, OpenStore> open;
    std::map<QString, Seen> readingCleanly;
};

const QString &storesFile()
{
    return Stores::instance().file;
}

Seen seen(const QString &path)
{
    const QFileInfo info(path);
    return {info.size(), info.lastModified()};
}

// Whether a store file reads without a fault of its format. QSettings keeps
// every file it has parsed in a per-process cache keyed by the file's path,
// parses one whose size and time of change are unchanged no more, and does
// not report again the format error it found in it; so the file is read
// afresh under a path of its own: a link to it in a folder that
// QTemporaryDir makes for this one reading, under a name no reading had
// before, which only this user can enter, so that nothing of anyone else's
// can stand in for the link. A link writes none of the store's bytes, which
// keeps the reading possible on a full disk. A file that read cleanly, or
// that the store wrote itself, is not read again until it changes.
bool readsCleanly(const QString &path)
{
    if (!QFileInfo::exists(path))
        return true;
    const std::map<QString, Seen> &clean = Stores::instance().readingCleanly;
    const auto known = clean.find(path);
    if (known != clean.end() && known->second == seen(path))
        return true;
    const Seen before = seen(path);
    const QTemporaryDir folder;
    if (!folder.isValid())
        fail(QStringLiteral("the settings store found no private folder to read %1 in").arg(path));
    const QString link = folder.filePath(QStringLiteral("store.conf"));
    if (!QFile::link(QFileInfo(path).absoluteFilePath(), link))
        fail(QStringLiteral("the settings store could not read %1 afresh").arg(path));
    QSettings::Status status;
    {
        QSettings reading(link, QSettings::IniFormat);
        reading.allKeys();
        status = reading.status();
    }
    if (status == QSettings::FormatError)
        return false;
    Stores::instance().readingCleanly[path] = before;
    return true;
}

// Keeps the bytes of a store file that could not be read beside it, under
// the first free name with the suffix.
void setAside(const QString &path)
{
    const QString base = path + QStringLiteral(".unreadable");
    QString aside = base;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = base + QLatin1Char('-') + QString::number(n);
    if (!QFile::rename(path, aside))
        fail(QStringLiteral("the settings store could not set its unreadable file %1 aside").arg(path));
}

// Before the first write to a store: a file that does not read as a store
// goes aside, and the store starts anew, so that the write stands alone.
void prepareForWrites(OpenStore &store, const QString &application)
{
    if (store.readyForWrites)
        return;
    const QString path = store.settings->fileName();
    if (!readsCleanly(path)) {
        store.settings.reset();
        setAside(path);
        store.settings = openSettings(application);
    }
    store.readyForWrites = true;
}

// After a sync: an error only when the file could not be written. A file
// that the store wrote reads cleanly.
void checkWritten(const OpenStore &store)
{
    const QString path = store.settings->fileName();
    if (store.settings->status() == QSettings::AccessError)
        fail(QStringLiteral("the settings store at %1 refused the write").arg(path));
    if (store.readyForWrites)
        Stores::instance().readingCleanly[path] = seen(path);
}

// The store of an application: the session's, or one opened for this use.
template <typename Use>
auto withStore(const QString &application, bool writing, Use &&use)
{
    OpenStore single;
    Stores &stores = Stores::instance();
    OpenStore &store = stores.sessionDepth > 0 ? stores.open[application] : single;
    if (!store.settings)
        store.settings = openSettings(application);
    if (writing)
        prepareForWrites(store, application);
    if constexpr (std::is_void_v<decltype(use(*store.settings))>) {
        use(*store.settings);
        if (writing && stores.sessionDepth == 0) {
            store.settings->sync();
            checkWritten(store);
        }
    } else {
        return use(*store.settings);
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
        fail(QStringLiteral("a setting needs an application, a section and a key"));
    withStore(application, true, [&](QSettings &store) { store.setValue(address(section, key), text); });
}

QString GetSetting(const QString &application, const QString &section, const QString &key, const QString &fallback)
{
    if (application.isEmpty() || section.isEmpty() || key.isEmpty())
        return fallback;
    try {
        return withStore(application, false, [&](QSettings &store) {
            const QVariant value = store.value(address(section, key));
            return value.isValid() ? value.toString() : fallback;
        });
    } catch (const PlatformError &) {
        // A store with no place holds nothing.
        return fallback;
    }
}

SettingsSession::SettingsSession()
{
    ++Stores::instance().sessionDepth;
}

SettingsSession::~SettingsSession()
{
    Stores &stores = Stores::instance();
    if (--stores.sessionDepth == 0) {
        for (auto &[application, store] : stores.open) {
            if (store.settings)
                store.settings->sync();
        }
        stores.open.clear();
    }
}

void SettingsSession::commit()
{
    for (auto &[application, store] : Stores::instance().open) {
        if (store.settings) {
            store.settings->sync();
            checkWritten(store);
        }
    }
}

void setSettingsFile(const QString &path)
{
    Stores &stores = Stores::instance();
    stores.file = path;
    stores.open.clear();
}

} // namespace platform
