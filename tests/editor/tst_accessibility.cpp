#include "testsupport.h"

#include "document/frmDesign.h"
#include "platform/controls/label.h"
#include "platform/controls/picturebox.h"
#include "shell/mfrmMain.h"
#include "sizer/CControlSizer.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QSet>
#include <QTimer>
#include <QToolButton>

using namespace platform;

Q_DECLARE_METATYPE(QAccessible::Role)

namespace {

QAccessibleInterface *of(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// The names and roles of an interface's children, in order.
QStringList childrenOf(QAccessibleInterface *parent)
{
    QStringList children;
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface *child = parent->child(i);
        children << QStringLiteral("%1 [%2]").arg(child->text(QAccessible::Name)).arg(int(child->role()));
    }
    return children;
}

QString entry(const QString &name, QAccessible::Role role)
{
    return QStringLiteral("%1 [%2]").arg(name).arg(int(role));
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private slots:
    void toolboxItems()
    {
        Editor editor;
        QStringList shown;
        for (const Toolbox::Item *item : editor.main()->lstToolbox()->allItems()) {
            QAccessibleInterface *button = of(item->button());
            QVERIFY(button);
            shown << entry(button->text(QAccessible::Name), button->role());
            QVERIFY(button->actionInterface());
            QVERIFY(button->actionInterface()->actionNames().contains(QAccessibleActionInterface::pressAction()));
        }
        const QStringList expected{entry("TextBox", QAccessible::Button), entry("WebBrowser", QAccessible::Button),
                                   entry("Label", QAccessible::Button), entry("Button", QAccessible::Button),
                                   entry("Picture", QAccessible::Button)};
        QCOMPARE(shown, expected);
        QAccessibleInterface *toolbox = of(editor.main()->lstToolbox());
        QCOMPARE(toolbox->role(), QAccessible::ToolBar);
        QCOMPARE(toolbox->text(QAccessible::Name), QStringLiteral("Toolbox"));
        QVERIFY(childrenOf(toolbox).contains(entry("Controls", QAccessible::StaticText)));
    }

    // Through the accessible press action, as a screen reader user would.
    void toolboxItemPressedBySpeech()
    {
        Editor editor;
        const Toolbox::Item *button = nullptr;
        for (const Toolbox::Item *item : editor.main()->lstToolbox()->allItems()) {
            if (item->Caption() == QLatin1String("Button"))
                button = item;
        }
        QVERIFY(button);
        of(button->button())->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(editor.document()->ButtonCount(), 1);
        QVERIFY(editor.document()->Member(QStringLiteral("Button"), 0)->isVisible());
    }

    void menus_data()
    {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QStringList>("shortcuts");
        const QString separator = entry(QString(), QAccessible::Separator);
        QTest::newRow("File") << "File"
                              << QStringList{entry("New Content", QAccessible::MenuItem), separator,
                                             entry("Open...", QAccessible::MenuItem), entry("Save", QAccessible::MenuItem),
                                             entry("Save As...", QAccessible::MenuItem),
                                             entry("Open Recent", QAccessible::MenuItem), separator,
                                             entry("Close", QAccessible::MenuItem), separator,
                                             entry("Exit", QAccessible::MenuItem)}
                              << QStringList{"Ctrl+N", "", "Ctrl+O", "Ctrl+S", "Ctrl+Shift+S", "Alt+R", "", "Alt+C", "", "Alt+x"};
        QTest::newRow("context menu") << "Control RightClick Menu"
                                      << QStringList{entry("Delete", QAccessible::MenuItem)} << QStringList{"Del"};
    }

    void menus()
    {
        QFETCH(QString, menu);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, shortcuts);
        Editor editor;
        QMenu *shown = menu == QLatin1String("File") ? editor.main()->mnuFile() : editor.main()->mnuControl();
        if (menu == QLatin1String("File"))
            QVERIFY(childrenOf(of(editor.main()->menuBar())).contains(entry("File", QAccessible::MenuItem)));
        QAccessibleInterface *list = of(shown);
        QCOMPARE(list->role(), QAccessible::PopupMenu);
        QCOMPARE(childrenOf(list), entries);
        QStringList keys;
        for (int i = 0; i < list->childCount(); ++i)
            keys << list->child(i)->text(QAccessible::Accelerator);
        QCOMPARE(keys, shortcuts);
    }

    void boundsLabel()
    {
        Editor editor;
        Label *label = editor.main()->lblLocation();
        QAccessibleInterface *readout = of(label);
        QCOMPARE(readout->role(), QAccessible::StaticText);
        QCOMPARE(readout->text(QAccessible::Name), QStringLiteral("Bounds of the selection"));
        QVERIFY(childrenOf(of(editor.main()->Picture1())).contains(entry("Bounds of the selection", QAccessible::StaticText)));

        Control *pict = editor.document()->Member(QStringLiteral("Pict"), 0);
        input::click(pict, input::centre(pict));
        QCOMPARE(readout->text(QAccessible::Value), QStringLiteral("Left: 1920 Top: 840 Height: 495 Width: 1215"));
        QAccessibleTextInterface *text = readout->textInterface();
        QVERIFY(text);
        QCOMPARE(text->text(0, text->characterCount()), QStringLiteral("Left: 1920 Top: 840 Height: 495 Width: 1215"));
        QCOMPARE(text->text(0, 4), QStringLiteral("Left"));
        QAccessibleInterface *bar = of(editor.main()->Picture1());
        QCOMPARE(bar->text(QAccessible::Name), QStringLiteral("Bounds bar"));
        QCOMPARE(bar->role(), QAccessible::StatusBar);
    }

    void controls_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("pool");
        QTest::addColumn<int>("member");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QAccessible::Role>("role");
        QTest::newRow("picture box") << "" << "Pict" << 0 << "Picture 0" << QAccessible::Graphic;
        QTest::newRow("text box") << "TextBox" << "TextBox" << 0 << "Text box 0" << QAccessible::EditableText;
        QTest::newRow("button") << "Button" << "Button" << 0 << "Button 0" << QAccessible::Button;
        QTest::newRow("label") << "Label" << "Text" << 0 << "Label 0" << QAccessible::StaticText;
        QTest::newRow("picture box made at run time") << "Picture" << "Pict" << 1 << "Picture 1" << QAccessible::Graphic;
        QTest::newRow("button made at run time") << "Button" << "Button" << 1 << "Button 1" << QAccessible::Button;
    }

    void controls()
    {
        QFETCH(QString, caption);
        QFETCH(QString, pool);
        QFETCH(int, member);
        QFETCH(QString, name);
        QFETCH(QAccessible::Role, role);
        Editor editor;
        frmDesign *doc = editor.document();
        for (int placed = 0; !caption.isEmpty() && placed <= member; ++placed)
            editor.clickToolboxItem(caption);
        Control *control = doc->Member(pool, member);
        if (caption.isEmpty())
            input::click(control, QPoint(3, 3));
        // The one node of the control is the widget that takes its focus.
        QAccessibleInterface *shown = of(control->accessibleNode());
        QCOMPARE(shown->text(QAccessible::Name), name);
        QCOMPARE(shown->role(), role);
        QVERIFY(!shown->state().invisible);
        QVERIFY(shown->state().selectable);
        QVERIFY(shown->state().selected);
        QCOMPARE(shown->childCount(), 0);
        QCOMPARE(shown->parent()->object(), doc);
        QCOMPARE(childrenOf(of(doc)).count(entry(name, role)), 1);
        QCOMPARE(of(doc)->child(of(doc)->indexOfChild(shown))->object(), shown->object());
        if (control->accessibleNode()->focusPolicy() != Qt::NoFocus) {
            control->SetFocus();
            QVERIFY(shown->state().focused);
        }
        editor.sizer()->HideHandles();
        QVERIFY(!shown->state().selected);
    }

    // A label selected from the keyboard is the one node said to have the
    // focus, which its document holds for it.
    void labelFocusedForItsDocument()
    {
        Editor editor;
        editor.clickToolboxItem(QStringLiteral("Label"));
        Control *label = editor.document()->Member(QStringLiteral("Text"), 0);
        Control *pict = editor.document()->Member(QStringLiteral("Pict"), 0);
        pict->SetFocus();
        input::key(editor.main(), Qt::Key_Tab);
        QCOMPARE(editor.sizer()->AttachedControl(), pict);
        QVERIFY(!of(label)->state().focused);
        input::key(editor.main(), Qt::Key_Backtab, Qt::ShiftModifier);
        QCOMPARE(editor.sizer()->AttachedControl(), label);
        QCOMPARE(QApplication::focusWidget(), editor.document());
        QVERIFY(of(label)->state().focused);
        QVERIFY(!of(editor.document())->state().focused);
        input::key(editor.main(), Qt::Key_Backtab, Qt::ShiftModifier);
        QVERIFY(!of(label)->state().focused);
    }

    // Each control once: no unnamed inner widget beside its control.
    void eachControlOnce()
    {
        Editor editor;
        for (const char *caption : {"TextBox", "Label", "Button", "Button", "Picture"})
            editor.clickToolboxItem(QLatin1String(caption));
        QAccessibleInterface *doc = of(editor.document());
        QStringList names;
        for (int i = 0; i < doc->childCount(); ++i) {
            names << doc->child(i)->text(QAccessible::Name);
            QCOMPARE(doc->child(i)->childCount(), 0);
        }
        QCOMPARE(names.size(), QSet<QString>(names.begin(), names.end()).size());
        QVERIFY(!names.contains(QString()));
        QCOMPARE(doc->text(QAccessible::Name), QString()); // said by its window
    }

    void documentsNamed()
    {
        Editor editor;
        frmDesign *first = editor.document();
        editor.main()->mnuFileNew()->trigger();
        frmDesign *second = editor.document();
        QVERIFY(first != second);
        // Named for screen readers as before; the title describes them.
        QCOMPARE(first->Caption(), QStringLiteral("Untitled[*]"));
        QCOMPARE(second->Caption(), QStringLiteral("Untitled 2[*]"));
        QCOMPARE(of(second->subWindow())->text(QAccessible::Description), QStringLiteral("Untitled 2"));
        const QString firstName = of(first->subWindow())->text(QAccessible::Name);
        const QString secondName = of(second->subWindow())->text(QAccessible::Name);
        QVERIFY(firstName.startsWith(QLatin1String("Design document ")));
        QCOMPARE(secondName, QStringLiteral("Design document %1").arg(firstName.mid(16).toInt() + 1));
        QCOMPARE(of(first->subWindow())->role(), QAccessible::Window);
        QCOMPARE(childrenOf(of(first->subWindow())).size(), 1);
    }

    // Open, the context menu hangs in the tree under the main window.
    void contextMenuInTree()
    {
        Editor editor;
        QMenu *menu = editor.main()->mnuControl();
        QAccessibleInterface *main = of(editor.main());
        QVERIFY(main->indexOfChild(of(menu)) < 0);
        int during = -1;
        connect(
            menu, &QMenu::aboutToShow, menu,
            [&] {
                QTimer::singleShot(0, menu, [&] {
                    during = main->indexOfChild(of(menu));
                    QVERIFY(during >= 0);
                    QCOMPARE(main->child(during)->object(), menu);
                    menu->close();
                });
            },
            Qt::SingleShotConnection);
        Control *pict = editor.document()->Member(QStringLiteral("Pict"), 0);
        editor.document()->PopupMenu(menu, pict);
        QVERIFY(during >= 0);
        QVERIFY(main->indexOfChild(of(menu)) < 0);
    }

    void handles_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("name");
        const char *names[] = {"top-left sizing handle", "top sizing handle", "top-right sizing handle",
                               "left sizing handle", "right sizing handle", "bottom-left sizing handle",
                               "bottom sizing handle", "bottom-right sizing handle", "move handle"};
        for (int id = 0; id < handles::Count; ++id)
            QTest::newRow(handles::table[size_t(id)].name) << id << QString::fromLatin1(names[id]);
    }

    // Hidden until a control is selected, then shown as pictures by name.
    void handles()
    {
        QFETCH(int, id);
        QFETCH(QString, name);
        Editor editor;
        PictureBox *handle = editor.sizer()->handle(handles::Id(id));
        QAccessibleInterface *shown = of(handle);
        QCOMPARE(shown->text(QAccessible::Name), name);
        QCOMPARE(shown->role(), QAccessible::Graphic);
        QVERIFY(shown->state().invisible);
        Control *pict = editor.document()->Member(QStringLiteral("Pict"), 0);
        input::click(pict, input::centre(pict));
        QVERIFY(!shown->state().invisible);
        QVERIFY(shown->rect().contains(handle->mapToGlobal(handle->rect().center())));
        QCOMPARE(shown->parent()->object(), editor.document());
    }
};

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
