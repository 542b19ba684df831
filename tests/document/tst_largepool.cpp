#include "testsupport.h"

#include "document/frmDesign.h"
#include "platform/controls/control.h"
#include "platform/core/errors.h"

#include <QTest>

using namespace platform;

class LargePoolTest : public QObject {
    Q_OBJECT
private slots:
    // A pool hundreds of members long keeps its array whole: each placement
    // takes the next index, members load under the array's name whatever the
    // case it is given in, and an index already present is refused.
    void manyMembers()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        for (int i = 0; i < 300; ++i)
            doc->addControl(QStringLiteral("Button"));
        QCOMPARE(doc->ButtonCount(), int16_t(300));
        QVERIFY(doc->hasMember(QStringLiteral("Button"), 299));
        QVERIFY(!doc->hasMember(QStringLiteral("Button"), 300));

        Control *loaded = doc->LoadMember(QStringLiteral("bUTTON"), 300);
        QCOMPARE(loaded->Name(), QStringLiteral("Button"));
        QCOMPARE(loaded->Index(), 300);
        QCOMPARE(loaded->Width(), doc->Member(QStringLiteral("Button"), 0)->Width());

        QVERIFY_THROWS_EXCEPTION(platform::PlatformError, doc->LoadMember(QStringLiteral("BUTTON"), 150));
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }
};

QTEST_MAIN(LargePoolTest)
#include "tst_largepool.moc"
