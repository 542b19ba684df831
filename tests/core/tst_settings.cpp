// The settings store on its own: how it reads a store file to tell whether
// it can be written over, whatever else lies in the temporary folder.

#include "teststore.h"

#include "platform/core/settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString application = QStringLiteral("Store Test");
const QString section = QStringLiteral("frmDesign");

// Bytes that do not read as a store: a section header that never closes.
const QByteArray unreadable = QByteArrayLiteral("[frmDesign\nPictLeft=1\n\\\n[[[\n");
const QByteArray readable = QByteArrayLiteral("[frmDesign]\nPictLeft=240\n");

} // namespace

class SettingsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;
    QTemporaryDir m_temp;
    QByteArray m_savedTemp;

    QString storePath() const { return m_home.filePath(QStringLiteral("store.ini")); }

    // The names under which the store once read its files, in the temporary
    // folder where anyone may place a file.
    QStringList predictableNames() const
    {
        QStringList names;
        for (int n = 1; n <= 64; ++n)
            names << QStringLiteral("oxbeam-store-%1-%2.conf").arg(QCoreApplication::applicationPid()).arg(n);
        return names;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QVERIFY(m_temp.isValid());
        // The temporary folder of this test alone, so that what it plants
        // there goes with it.
        m_savedTemp = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
        QCOMPARE(QDir::tempPath(), QDir(m_temp.path()).canonicalPath());
    }

    void cleanupTestCase()
    {
        qputenv("TMPDIR", m_savedTemp);
    }

    void init()
    {
        QDir(m_temp.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_temp.path()));
        for (const QString &name : QDir(m_home.path()).entryList(QDir::Files))
            QFile::remove(m_home.filePath(name));
        platform::setSettingsFile(storePath());
    }

    void cleanup() { platform::setSettingsFile({}); }

    // Files, folders and links planted in the temporary folder under the
    // names the store once used change nothing: a store that reads cleanly
    // is written over in place, one that does not is set aside, and the
    // reading leaves nothing behind.
    void plantedFilesChangeNothing_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::addColumn<bool>("storeReads");
        for (const char *planted : {"folder", "unreadable-file", "link-to-unreadable", "readable-file"}) {
            QTest::addRow("%s-beside-a-readable-store", planted) << QString::fromLatin1(planted) << true;
            QTest::addRow("%s-beside-an-unreadable-store", planted) << QString::fromLatin1(planted) << false;
        }
    }
    void plantedFilesChangeNothing()
    {
        QFETCH(QString, planted);
        QFETCH(bool, storeReads);
        const QDir temp(m_temp.path());
        const QString decoy = m_home.filePath(QStringLiteral("decoy"));
        QVERIFY(writeFile(decoy, unreadable));
        for (const QString &name : predictableNames()) {
            const QString path = temp.filePath(name);
            if (planted == QLatin1String("folder"))
                QVERIFY(temp.mkpath(name + QStringLiteral("/inside")));
            else if (planted == QLatin1String("unreadable-file"))
                QVERIFY(writeFile(path, unreadable));
            else if (planted == QLatin1String("link-to-unreadable"))
                QVERIFY(QFile::link(decoy, path));
            else
                QVERIFY(writeFile(path, readable));
        }
        const QStringList plantedEntries = temp.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
        const QByteArray before = storeReads ? readable : unreadable;
        QVERIFY(writeFile(storePath(), before));

        platform::SaveSetting(application, section, QStringLiteral("PictTop"), QStringLiteral("360"));

        QSettings written(storePath(), QSettings::IniFormat);
        QCOMPARE(written.status(), QSettings::NoError);
        QCOMPARE(written.value(QStringLiteral("frmDesign/PictTop")).toString(), QStringLiteral("360"));
        if (storeReads) {
            QCOMPARE(written.value(QStringLiteral("frmDesign/PictLeft")).toString(), QStringLiteral("240"));
            QVERIFY(!QFile::exists(storePath() + QStringLiteral(".unreadable")));
        } else {
            QCOMPARE(contentsOf(storePath() + QStringLiteral(".unreadable")), before);
            QVERIFY(!written.contains(QStringLiteral("frmDesign/PictLeft")));
        }
        QCOMPARE(platform::GetSetting(application, section, QStringLiteral("PictTop")), QStringLiteral("360"));
        // What was planted is as it was, and the reading left nothing of its own.
        QCOMPARE(temp.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System), plantedEntries);
        QCOMPARE(contentsOf(decoy), unreadable);
    }

    // A file that changes after it read cleanly is read anew, though Qt has
    // seen a file under its name before.
    void aFileThatTurnsUnreadableIsSetAside()
    {
        QVERIFY(writeFile(storePath(), readable));
        platform::SaveSetting(application, section, QStringLiteral("PictTop"), QStringLiteral("360"));
        QVERIFY(!QFile::exists(storePath() + QStringLiteral(".unreadable")));
        const QByteArray broken = unreadable + QByteArray(64, 'x');
        QVERIFY(writeFile(storePath(), broken));

        platform::SaveSetting(application, section, QStringLiteral("PictTop"), QStringLiteral("480"));

        QCOMPARE(contentsOf(storePath() + QStringLiteral(".unreadable")), broken);
        QCOMPARE(QSettings(storePath(), QSettings::IniFormat).value(QStringLiteral("frmDesign/PictTop")).toString(),
                 QStringLiteral("480"));
        QCOMPARE(QDir(m_temp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
    }
};

QTEST_GUILESS_MAIN(SettingsTest)
#include "tst_settings.moc"
