// Where the per-user settings store lives: a file named after the
// application title in the organisation's folder of the user's configuration
// directory; with no usable home directory the store has no place and says
// so, rather than writing at the filesystem root.

#include "fails.h"

#include "platform/core/errors.h"
#include "platform/core/settings.h"
#include "shell/identity.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace {

// The section becomes the group in the INI file, so PictLeft is stored as frmDesign/PictLeft.
const QString section = QStringLiteral("frmDesign");

// Sets an environment variable for the life of the object, or unsets it.
class Environment {
public:
    // The old value is saved before the body overwrites it. The separate test for being set keeps
    // an unset variable apart from an empty one, so that the destructor can unset it again rather
    // than leave it empty.
    Environment(const char *name, std::optional<QByteArray> value)
        : m_name(name)
        , m_saved(qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt)
    {
        set(value);
    }
    ~Environment() { set(m_saved); }
    // A copy would restore the variable a second time, at the end of its own life.
    Environment(const Environment &) = delete;
    Environment &operator=(const Environment &) = delete;

private:
    void set(const std::optional<QByteArray> &value)
    {
        // This asks whether there is a value, not whether it is empty: an empty array sets the
        // variable to nothing, nullopt removes it.
        if (value)
            qputenv(m_name, *value);
        else
            qunsetenv(m_name);
    }
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char *m_name;
    std::optional<QByteArray> m_saved;
};

// The files below `dir`, relative to it.
QStringList filesBelow(const QString &dir)
{
    QStringList files;
    const QDir root(dir);
    // Hidden is needed to see .config at all, and NoDotAndDotDot keeps the recursion from running
    // into the directory itself and its parent. Empty directories add nothing to the result.
    const auto entries = QDir(dir).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir()) {
            for (const QString &inner : filesBelow(entry.filePath()))
                files.append(entry.fileName() + QLatin1Char('/') + inner);
        } else {
            files.append(entry.fileName());
        }
    }
    // Sorted so that two listings can be compared as whole lists.
    files.sort();
    return files;
}

} // namespace

// The rows share one temporary directory, removed with the object. The first test gives each row a
// folder named after its tag, and the second compares listings taken before and after the save, so
// files left by earlier rows do no harm.
class SettingsPlaceTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        nameEditor();
    }

    // The editor's store, as a user finds it in the configuration directory.
    void storeInTheOrganisationsFolder_data()
    {
        QTest::addColumn<bool>("configHomeSet");
        QTest::addColumn<QString>("expected");
        QTest::newRow("home") << false << QStringLiteral("home/.config/Oxbeam/Oxbeam Content Editor.conf");
        QTest::newRow("config-home") << true << QStringLiteral("config/Oxbeam/Oxbeam Content Editor.conf");
    }
    void storeInTheOrganisationsFolder()
    {
        QFETCH(bool, configHomeSet);
        QFETCH(QString, expected);
        const QString base = m_dir.filePath(QString::fromLatin1(QTest::currentDataTag()));
        // Only the home is made beforehand, since a missing one counts as unusable; the config
        // folder of the second row has to come from the save.
        QVERIFY(QDir().mkpath(base + QStringLiteral("/home")));
        Environment home("HOME", QFile::encodeName(base + QStringLiteral("/home")));
        Environment configHome("XDG_CONFIG_HOME",
                               configHomeSet ? std::optional(QFile::encodeName(base + QStringLiteral("/config")))
                                             : std::nullopt);

        const QString title = QCoreApplication::applicationName();
        QCOMPARE(title, QStringLiteral("Oxbeam Content Editor"));
        platform::SaveSetting(title, section, QStringLiteral("PictLeft"), QStringLiteral("120"));

        // The whole listing is compared, so a second file anywhere below the base fails too.
        QCOMPARE(filesBelow(base), QStringList{expected});
        // Read by path through a separate QSettings first, so that the place and the format are
        // checked without relying on GetSetting.
        QSettings written(base + QLatin1Char('/') + expected, QSettings::IniFormat);
        QCOMPARE(written.value(QStringLiteral("frmDesign/PictLeft")).toString(), QStringLiteral("120"));
        QCOMPARE(platform::GetSetting(title, section, QStringLiteral("PictLeft")), QStringLiteral("120"));
    }

    // Homes that give the store no place. The configuration directory is
    // not set, so that the home alone decides.
    void noUsableHome_data()
    {
        QTest::addColumn<std::optional<QByteArray>>("home");
        QTest::newRow("unset") << std::optional<QByteArray>();
        QTest::newRow("empty") << std::optional(QByteArray());
        QTest::newRow("relative") << std::optional(QByteArray("home"));
        QTest::newRow("filesystem-root") << std::optional(QByteArray("/"));
        QTest::newRow("missing") << std::optional(QFile::encodeName(m_dir.filePath(QStringLiteral("absent"))));
        // Just the path is named here; the test itself creates the file before it sets HOME.
        QTest::newRow("plain-file") << std::optional(QFile::encodeName(m_dir.filePath(QStringLiteral("a-file"))));
    }
    void noUsableHome()
    {
        QFETCH(std::optional<QByteArray>, home);
        QFile plain(m_dir.filePath(QStringLiteral("a-file")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        const QString application = QStringLiteral("Oxbeam Settings Place Test");
        const QString atRoot = QStringLiteral("/.config/Oxbeam/%1.conf").arg(application);
        // A file that was there already is neither blamed on the save nor deleted.
        const bool wasAtRoot = QFileInfo::exists(atRoot);
        // Taken after a-file is made, so that the file is part of both listings.
        const QStringList before = filesBelow(m_dir.path());
        Environment homeSet("HOME", home);
        Environment configHome("XDG_CONFIG_HOME", std::nullopt);

        // Stays empty if nothing is thrown, which then fails the check of the text below.
        QString message;
        try {
            platform::SaveSetting(application, section, QStringLiteral("PictLeft"), QStringLiteral("120"));
        } catch (const platform::PlatformError &error) {
            message = QString::fromUtf8(error.what());
        }
        const bool landedAtRoot = !wasAtRoot && QFileInfo::exists(atRoot);
        // Removed ahead of the checks, because a failing QVERIFY returns from the function at
        // once.
        if (landedAtRoot)
            QFile::remove(atRoot);

        QVERIFY2(message.contains(QStringLiteral("home directory")), qPrintable(message));
        QVERIFY(!landedAtRoot);
        QCOMPARE(filesBelow(m_dir.path()), before);
        QCOMPARE(platform::GetSetting(application, section, QStringLiteral("PictLeft"), QStringLiteral("kept")),
                 QStringLiteral("kept"));
        // In a session too: the save raises, the load gives the default.
        platform::SettingsSession session;
        QVERIFY(fails([&] { platform::SaveSetting(application, section, QStringLiteral("PictTop"), {}); }));
        QCOMPARE(platform::GetSetting(application, section, QStringLiteral("PictTop"), QStringLiteral("kept")),
                 QStringLiteral("kept"));
        session.commit();
    }
};

QTEST_MAIN(SettingsPlaceTest)
#include "tst_settingsplace.moc"
