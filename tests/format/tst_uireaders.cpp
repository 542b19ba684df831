#include "forms.h"

#include "format/uiform.h"
#include "platform/display/scale.h"
#include "ui_everykind.h"

#include <QBuffer>
#include <QTest>
#include <QUiLoader>
#include <QWidget>
#include <memory>

// The editor's files in Qt's own readers: the file of every kind, compiled
// by uic when the tests were built (ui_everykind.h, from the file the
// writer wrote then), and the same form written now and built by
// QUiLoader. Each shows every control of its class at the pixels the
// editor shows it at, hidden members hidden, stacked as in the editor.
class UiReadersTest : public QObject {
    Q_OBJECT

    static void checkBuilt(const QWidget *root, const uiform::Form &form)
    {
        QVERIFY(root);
        QCOMPARE(root->size(), QSize(form.width, form.height));
        QStringList stacking;
        for (const QObject *child : root->children()) {
            if (child->isWidgetType())
                stacking.append(child->objectName());
        }
        QStringList expected;
        for (const uiform::Widget &w : form.widgets) {
            expected.append(w.objectName);
            const auto *widget = root->findChild<QWidget *>(w.objectName, Qt::FindDirectChildrenOnly);
            QVERIFY2(widget, qPrintable(w.objectName));
            QCOMPARE(QString::fromLatin1(widget->metaObject()->className()), w.className);
            // Where the editor puts the control: each edge to its pixel.
            const int x = platform::toPixels(w.left, Qt::Horizontal);
            const int y = platform::toPixels(w.top, Qt::Vertical);
            const QRect pixels(x, y, platform::toPixels(w.left + w.width, Qt::Horizontal) - x,
                               platform::toPixels(w.top + w.height, Qt::Vertical) - y);
            QCOMPARE(widget->geometry(), pixels);
            QCOMPARE(widget->isHidden(), !w.visible);
        }
        QCOMPARE(stacking, expected);
    }

private slots:
    void uicCompilesTheFile()
    {
        QWidget root;
        Ui::frmDesign ui;
        ui.setupUi(&root);
        checkBuilt(&root, forms::everyKind());
        QCOMPARE(ui.Button_0->text(), QStringLiteral("&Save <now>"));
        QVERIFY(ui.TextBox_0->isReadOnly());
        QCOMPARE(ui.Pict_0->frameShape(), QFrame::Box);
    }

    void uiLoaderBuildsTheFile()
    {
        const uiform::Form form = forms::everyKind();
        QByteArray bytes = uiform::write(form);
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        QUiLoader loader;
        const std::unique_ptr<QWidget> root(loader.load(&buffer));
        QVERIFY2(root, qPrintable(loader.errorString()));
        checkBuilt(root.get(), form);
        const auto *label = root->findChild<QLabel *>(QStringLiteral("Text_0"));
        QCOMPARE(label->text(), form.widgets[2].text);
    }
};

QTEST_MAIN(UiReadersTest)
#include "tst_uireaders.moc"
