#pragma once

#include "platform/core/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

// A settings store of the test's own: a file in a folder of its own, where
// the store reads and writes while this lives. clear() takes the file and
// what the store set aside beside it away, so that each test starts bare.
class TestStore {
public:
    TestStore() { platform::setSettingsFile(path()); }
    ~TestStore() { platform::setSettingsFile({}); }
    TestStore(const TestStore &) = delete;
    TestStore &operator=(const TestStore &) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString path() const { return m_dir.filePath(QStringLiteral("store.ini")); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

    void clear()
    {
        QDir(path()).removeRecursively();
        QFile::remove(path());
        for (const QString &aside : QDir(m_dir.path()).entryList({QStringLiteral("store.ini.*")}))
            QFile::remove(m_dir.filePath(aside));
        platform::setSettingsFile(path());
    }

private:
    QTemporaryDir m_dir;
};

namespace storeText {

// A setting of the design documents' section, as the sizer writes them.
inline void store(const QString &key, const QString &text)
{
    platform::SaveSetting(QCoreApplication::applicationName(), QStringLiteral("frmDesign"), key, text);
}

// What the store holds under `key`, or "<none>".
inline QString stored(const QString &key)
{
    return platform::GetSetting(QCoreApplication::applicationName(), QStringLiteral("frmDesign"), key,
                                QStringLiteral("<none>"));
}

} // namespace storeText

inline QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}
