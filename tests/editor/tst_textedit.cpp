// A control's caption or text typed on the document: the line editor opened
// by a double-click, F2 or Edit Text, committed by Enter, Tab, a press
// elsewhere or a closing document, given up by Escape; its keys its own and
// the Edit menu's entries acting on its text; one step per changed text; and
// texts of every kind through Undo, Redo, Copy and Paste.

#include "documentstate.h"
#include "testsupport.h"

#include "document/frmDesign.h"
#include "platform/controls/commandbutton.h"
#include "platform/controls/control.h"
#include "platform/controls/label.h"
#include "platform/core/members.h"
#include "shell/mfrmMain.h"
#include "sizer/CControlSizer.h"
#include "sizer/handles.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QUndoStack>

using namespace platform;

namespace {

// A point of a control's body clear of the move handle over its middle.
const QPoint onBody(6, 6);

void settle()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
}

// What a key types, as the window system gives it with the key.
QString textOf(QKeyCombination k)
{
    if (k.keyboardModifiers() & Qt::ControlModifier)
        return {};
    const int key = int(k.key());
    if (key < Qt::Key_Space || key > Qt::Key_AsciiTilde)
        return {};
    const QChar c{char16_t(key)};
    return k.keyboardModifiers() & Qt::ShiftModifier ? QString(c) : QString(c).toLower();
}

void type(const Editor &editor, const QKeySequence &keys)
{
    for (int i = 0; i < keys.count(); ++i)
        input::key(editor.main(), keys[i].key(), keys[i].keyboardModifiers(), textOf(keys[i]));
    settle();
}

void typeText(const Editor &editor, const QString &text)
{
    for (QChar c : text)
        input::key(editor.main(), Qt::Key(c.toUpper().unicode()), c.isUpper() ? Qt::ShiftModifier : Qt::NoModifier,
                   QString(c));
    settle();
}

// Chooses an entry of a menu of the menu bar with the mouse, as a user does.
void chooseFromMenuBar(const Editor &editor, QMenu *menu, QAction *entry)
{
    QMenuBar *bar = editor.main()->menuBar();
    const QPoint onBar = bar->actionGeometry(menu->menuAction()).center();
    QTest::mouseClick(input::windowOf(bar), Qt::LeftButton, {}, input::inWindow(bar, onBar));
    QTRY_COMPARE(QApplication::activePopupWidget(), menu);
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(entry).center());
    settle();
}

namespace Start {
enum Way { DoubleClick, F2, Menu };
}

// Places a control of the toolbox's kind, gives it a text as a program
// would, and starts the editor on it the row's way.
Control *placeAndStart(Editor &editor, const QString &caption, const QString &pool, int start,
                       const QString &text = QStringLiteral("Go"))
{
    editor.clickToolboxItem(caption);
    frmDesign *doc = editor.document();
    Control *c = doc->Member(pool, 0);
    if (pool != QLatin1String("Pict"))
        setMember(c, pool == QLatin1String("TextBox") ? "Text" : "Caption", text);
    switch (start) {
    case Start::DoubleClick:
        input::doubleClick(c, onBody);
        break;
    case Start::F2:
        input::click(c, onBody);
        input::key(editor.main(), Qt::Key_F2);
        break;
    case Start::Menu:
        // The entry is off over a picture box, and the menu is dismissed.
        rightClickAnswering(c, onBody, pool == QLatin1String("Pict") ? QString() : QStringLiteral("Edit &Text"));
        break;
    }
    settle();
    return c;
}

Control *startOnButton(Editor &editor, int start = Start::DoubleClick, const QString &text = QStringLiteral("Go"))
{
    return placeAndStart(editor, QStringLiteral("Button"), QStringLiteral("Button"), start, text);
}

QString contentOf(const Control *c)
{
    return getMember(const_cast<Control *>(c), qobject_cast<const CommandButton *>(c) || qobject_cast<const Label *>(c)
                                                   ? "Caption"
                                                   : "Text")
        .toString();
}

} // namespace

class TextEditTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QGuiApplication::clipboard()->clear(); }

    // Each kind with a text starts the editor each way, over the control, its
    // text selected, in its font, with the focus; a picture box starts none.
    void startsEachWay_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("pool");
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("opens");
        const struct {
            const char *caption, *pool, *row;
            bool opens;
        } kinds[] = {{"Button", "Button", "button", true},
                     {"Label", "Text", "label", true},
                     {"TextBox", "TextBox", "text box", true},
                     {"Picture", "Pict", "picture box", false}};
        const std::pair<int, const char *> ways[] = {
            {Start::DoubleClick, "double-click"}, {Start::F2, "F2"}, {Start::Menu, "Edit Text"}};
        for (const auto &kind : kinds) {
            for (const auto &[way, name] : ways)
                QTest::addRow("%s-%s", kind.row, name) << kind.caption << kind.pool << way << kind.opens;
        }
    }
    void startsEachWay()
    {
        QFETCH(QString, caption);
        QFETCH(QString, pool);
        QFETCH(int, start);
        QFETCH(bool, opens);
        Editor editor;
        Control *c = placeAndStart(editor, caption, pool, start);
        QLineEdit *edit = editor.document()->textEditor();
        QCOMPARE(edit != nullptr, opens);
        if (!opens) {
            QCOMPARE(editor.document()->history()->undoText(), QStringLiteral("Place Picture"));
            QVERIFY(!editor.main()->mnuControlEditText()->isEnabled());
            return;
        }
        // Over the control, a child of the widget that screen readers see
        // for it.
        QCOMPARE(edit->parentWidget(), c->accessibleNode());
        QCOMPARE(QRect(edit->mapTo(c, QPoint(0, 0)), edit->size()), c->rect());
        QVERIFY(edit->isVisible());
        QCOMPARE(edit->text(), QStringLiteral("Go"));
        QCOMPARE(edit->selectedText(), QStringLiteral("Go"));
        QCOMPARE(edit->font(), c->font());
        QCOMPARE(QApplication::focusWidget(), edit);
        QCOMPARE(editor.document()->selectedControl(), c);
        // Screen readers hear an editable text named as the control.
        QAccessibleInterface *heard = QAccessible::queryAccessibleInterface(edit);
        QCOMPARE(heard->role(), QAccessible::EditableText);
        QCOMPARE(heard->text(QAccessible::Name), c->accessibleName());
        // Found in the tree under the control, which the document lists.
        QAccessibleInterface *node = QAccessible::queryAccessibleInterface(c->accessibleNode());
        QAccessibleInterface *surface = QAccessible::queryAccessibleInterface(c->parentWidget());
        QVERIFY(surface->indexOfChild(node) >= 0);
        QCOMPARE(node->childCount(), 1);
        QCOMPARE(node->child(0), heard);
        QCOMPARE(node->indexOfChild(heard), 0);
        QCOMPARE(heard->parent(), node);
        // Closed, it leaves the tree.
        input::key(editor.main(), Qt::Key_Escape);
        QCOMPARE(node->childCount(), 0);
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // A double-click whose second press becomes a drag moves the control and
    // starts nothing; F2 while a button is held starts nothing either.
    void gesturesStartNothing()
    {
        Editor editor;
        editor.clickToolboxItem(QStringLiteral("Button"));
        Control *c = editor.document()->Member(QStringLiteral("Button"), 0);
        QWindow *window = input::windowOf(c);
        const QPoint at = input::inWindow(c, onBody);
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
        // The second press inside the double-click time, as the window
        // system reports a double-click.
        QTest::mouseDClick(window, Qt::LeftButton, {}, at);
        QVERIFY(editor.document()->textEditor());
        input::key(editor.main(), Qt::Key_Escape);
        settle();
        const float left = c->Left();
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        QTest::mouseRelease(window, Qt::LeftButton, {}, at, 1);
        QTest::mousePress(window, Qt::LeftButton, {}, at, 1);
        QTest::mouseMove(window, at + QPoint(40, 0));
        input::key(editor.main(), Qt::Key_F2);
        QTest::mouseRelease(window, Qt::LeftButton, {}, at + QPoint(40, 0));
        settle();
        QVERIFY(c->Left() > left);
        QVERIFY(!editor.document()->textEditor());
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // Each way of committing keeps what was typed as one step named after
    // the kind, and closes the editor.
    void commitsEachWay_data()
    {
        QTest::addColumn<QString>("way");
        for (const char *way : {"Enter", "keypad Enter", "Tab", "Shift+Tab", "press on the surface", "press on a handle",
                                "press on another control", "Ctrl+N", "a click on the toolbox"})
            QTest::newRow(way) << QString::fromLatin1(way);
    }
    void commitsEachWay()
    {
        QFETCH(QString, way);
        Editor editor;
        frmDesign *doc = editor.document();
        editor.clickToolboxItem(QStringLiteral("Label"));
        Control *label = doc->Member(QStringLiteral("Text"), 0);
        label->Move(240, 240);
        Control *c = startOnButton(editor);
        QVERIFY(doc->textEditor());
        typeText(editor, QStringLiteral("OK"));
        CControlSizer *sizer = doc->Sizer();
        if (way == QLatin1String("Enter")) {
            type(editor, QKeySequence(Qt::Key_Return));
        } else if (way == QLatin1String("keypad Enter")) {
            input::key(editor.main(), Qt::Key_Enter, Qt::KeypadModifier);
        } else if (way == QLatin1String("Tab")) {
            type(editor, QKeySequence(Qt::Key_Tab));
        } else if (way == QLatin1String("Shift+Tab")) {
            input::key(editor.main(), Qt::Key_Backtab, Qt::ShiftModifier);
        } else if (way == QLatin1String("press on the surface")) {
            input::click(doc, QPoint(2, 2));
            QVERIFY(!doc->selectedControl());
        } else if (way == QLatin1String("press on a handle")) {
            // The commit comes first; the press then begins the handle's drag.
            const Control *pBR = sizer->handle(handles::pBR);
            input::press(pBR, QPoint(2, 2));
            QCOMPARE(contentOf(c), QStringLiteral("OK"));
            QVERIFY(sizer->Dragging());
            input::release(pBR, QPoint(2, 2));
        } else if (way == QLatin1String("press on another control")) {
            input::click(label, onBody);
            QCOMPARE(doc->selectedControl(), label);
        } else if (way == QLatin1String("Ctrl+N")) {
            type(editor, QKeySequence(Qt::CTRL | Qt::Key_N));
            QVERIFY(editor.document() != doc);
        } else {
            editor.clickToolboxItem(QStringLiteral("WebBrowser"));
        }
        settle();
        QVERIFY(!doc->textEditor());
        QCOMPARE(contentOf(c), QStringLiteral("OK"));
        // After the placements of the label and the button; a handle's drag
        // may add its own step after it.
        QCOMPARE(doc->history()->text(2), QStringLiteral("Change Button Text"));
        QCOMPARE(doc->history()->index(), way == QLatin1String("press on a handle") ? doc->history()->count() : 3);
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // Closing the document, or the main window, keeps the text first.
    void closingCommits_data()
    {
        QTest::addColumn<bool>("mainWindow");
        QTest::newRow("the document") << false;
        QTest::newRow("the main window") << true;
    }
    void closingCommits()
    {
        QFETCH(bool, mainWindow);
        Editor editor;
        frmDesign *doc = editor.document();
        Control *c = startOnButton(editor);
        typeText(editor, QStringLiteral("OK"));
        QString atUnload;
        connect(doc, &Form::Unloading, c, [&] { atUnload = contentOf(c); });
        if (mainWindow)
            editor.main()->close();
        else
            chooseFromMenuBar(editor, editor.main()->mnuFile(), editor.main()->mnuFileClose());
        QCOMPARE(atUnload, QStringLiteral("OK"));
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // Escape leaves the text as it was, with no step; so does a commit that
    // changes nothing.
    void cancelAndUnchanged_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::newRow("Escape after typing") << QKeySequence(Qt::Key_X, Qt::Key_Escape);
        QTest::newRow("Enter with nothing typed") << QKeySequence(Qt::Key_Return);
        QTest::newRow("typed back to the same") << QKeySequence(QKeyCombination(Qt::Key_G), Qt::SHIFT | Qt::Key_O, QKeyCombination(Qt::Key_Return));
    }
    void cancelAndUnchanged()
    {
        QFETCH(QKeySequence, keys);
        Editor editor;
        frmDesign *doc = editor.document();
        Control *c = startOnButton(editor, Start::DoubleClick, QStringLiteral("gO"));
        const DocumentState before = stateOf(doc);
        const int steps = doc->history()->count();
        type(editor, keys);
        QVERIFY(!doc->textEditor());
        QCOMPARE(contentOf(c), QStringLiteral("gO"));
        QCOMPARE(doc->history()->count(), steps);
        QCOMPARE(stateOf(doc), before);
        // The focus is back on the control whose text was edited.
        QCOMPARE(Control::owning(QApplication::focusWidget()), c);
    }

    // While the editor is open, every key edits its text and nothing of the
    // document: no nudge, no hidden button, no deletion, no step undone, no
    // control copied or pasted, no duplicate.
    void keysAreTheEditors_data()
    {
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("text");
        QTest::newRow("Left") << QKeySequence(Qt::Key_Left, Qt::Key_X) << "abxc";
        QTest::newRow("Right") << QKeySequence(Qt::Key_Right, Qt::Key_X) << "abcx";
        QTest::newRow("Up") << QKeySequence(Qt::Key_Up) << "abc";
        QTest::newRow("Down") << QKeySequence(Qt::Key_Down) << "abc";
        QTest::newRow("Ctrl+Up") << QKeySequence(Qt::CTRL | Qt::Key_Up) << "abc";
        QTest::newRow("Shift+Right") << QKeySequence(Qt::SHIFT | Qt::Key_Right) << "abc";
        QTest::newRow("Home") << QKeySequence(Qt::Key_Home, Qt::Key_X) << "xabc";
        QTest::newRow("End") << QKeySequence(Qt::Key_End, Qt::Key_X) << "abcx";
        QTest::newRow("Del") << QKeySequence(Qt::Key_Home, Qt::Key_Delete) << "bc";
        QTest::newRow("Backspace") << QKeySequence(Qt::Key_End, Qt::Key_Backspace) << "ab";
        QTest::newRow("full stop") << QKeySequence(Qt::Key_Period) << ".";
        QTest::newRow("Ctrl+Z") << QKeySequence(QKeyCombination(Qt::Key_X), Qt::CTRL | Qt::Key_Z) << "abc";
        QTest::newRow("Ctrl+Y") << QKeySequence(QKeyCombination(Qt::Key_X), Qt::CTRL | Qt::Key_Z, Qt::CTRL | Qt::Key_Y) << "x";
        QTest::newRow("Ctrl+Shift+Z") << QKeySequence(QKeyCombination(Qt::Key_X), Qt::CTRL | Qt::Key_Z, Qt::CTRL | Qt::SHIFT | Qt::Key_Z)
                                      << "x";
        QTest::newRow("Ctrl+X") << QKeySequence(Qt::CTRL | Qt::Key_X) << "";
        QTest::newRow("Ctrl+C, Ctrl+V") << QKeySequence(Qt::CTRL | Qt::Key_C, QKeyCombination(Qt::Key_End), Qt::CTRL | Qt::Key_V)
                                        << "abcabc";
        QTest::newRow("Ctrl+A") << QKeySequence(QKeyCombination(Qt::Key_End), Qt::CTRL | Qt::Key_A, QKeyCombination(Qt::Key_X)) << "x";
        QTest::newRow("Ctrl+D") << QKeySequence(Qt::CTRL | Qt::Key_D) << "abc";
        QTest::newRow("Shift+F10") << QKeySequence(Qt::SHIFT | Qt::Key_F10) << "abc";
        QTest::newRow("F2") << QKeySequence(Qt::Key_F2) << "abc";
    }
    void keysAreTheEditors()
    {
        QFETCH(QKeySequence, keys);
        QFETCH(QString, text);
        Editor editor;
        frmDesign *doc = editor.document();
        Control *c = startOnButton(editor, Start::F2, QStringLiteral("abc"));
        const DocumentState before = stateOf(doc);
        const int index = doc->history()->index();
        type(editor, keys);
        QVERIFY(!QApplication::activePopupWidget());
        QLineEdit *edit = doc->textEditor();
        QVERIFY(edit);
        QCOMPARE(edit->text(), text);
        QCOMPARE(stateOf(doc), before);
        QCOMPARE(doc->history()->index(), index);
        QVERIFY(c->Visible());
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // The Edit menu's entries act on the text while the editor is open, and
    // on the document again once it has closed.
    void editMenuActsOnTheText()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        mfrmMain *main = editor.main();
        Control *c = startOnButton(editor, Start::DoubleClick, QStringLiteral("abc"));
        const DocumentState before = stateOf(doc);
        QVERIFY(!main->mnuEditDuplicate()->isEnabled());
        QVERIFY(main->mnuEditCopy()->isEnabled());
        chooseFromMenuBar(editor, main->mnuEdit(), main->mnuEditCopy());
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("abc"));
        chooseFromMenuBar(editor, main->mnuEdit(), main->mnuEditCut());
        QCOMPARE(doc->textEditor()->text(), QString());
        QVERIFY(main->mnuEditUndo()->isEnabled());
        QCOMPARE(main->mnuEditUndo()->text(), QStringLiteral("&Undo"));
        chooseFromMenuBar(editor, main->mnuEdit(), main->mnuEditUndo());
        QCOMPARE(doc->textEditor()->text(), QStringLiteral("abc"));
        chooseFromMenuBar(editor, main->mnuEdit(), main->mnuEditRedo());
        QCOMPARE(doc->textEditor()->text(), QString());
        chooseFromMenuBar(editor, main->mnuEdit(), main->mnuEditPaste());
        chooseFromMenuBar(editor, main->mnuEdit(), main->mnuEditPaste());
        QCOMPARE(doc->textEditor()->text(), QStringLiteral("abcabc"));
        QCOMPARE(stateOf(doc), before);
        QCOMPARE(QApplication::focusWidget(), doc->textEditor());
        type(editor, QKeySequence(Qt::Key_Return));
        QCOMPARE(contentOf(c), QStringLiteral("abcabc"));
        QCOMPARE(main->mnuEditUndo()->text(), QStringLiteral("&Undo Change Button Text"));
        QVERIFY(main->mnuEditDuplicate()->isEnabled());
        chooseFromMenuBar(editor, main->mnuEdit(), main->mnuEditUndo());
        QCOMPARE(contentOf(c), QStringLiteral("abc"));
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // Undo gives the document back as it was before the text, Redo as it
    // was after, whole.
    void undoAndRedoWhole()
    {
        Editor editor;
        frmDesign *doc = editor.document();
        editor.clickToolboxItem(QStringLiteral("TextBox"));
        Control *c = startOnButton(editor, Start::Menu);
        const DocumentState before = stateOf(doc);
        typeText(editor, QStringLiteral("Stop"));
        type(editor, QKeySequence(Qt::Key_Return));
        const DocumentState after = stateOf(doc);
        QVERIFY(!after.sameContent(before));
        type(editor, QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(stateOf(doc), before);
        type(editor, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
        QCOMPARE(stateOf(doc), after);
        QCOMPARE(contentOf(c), QStringLiteral("Stop"));
    }

    // Texts of every kind, pasted into the editor: each is what the control
    // holds and shows, comes back through Undo and Redo, and goes with a
    // copy of the control into a paste.
    void texts_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("pool");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("kept");
        QTest::addColumn<bool>("ink");
        const QString full(maxTextLength, u'w');
        const struct {
            const char *row;
            QString pasted, kept;
            bool ink;
        } texts[] = {
            {"empty", QString(), QString(), false},
            {"access key", QStringLiteral("&OK"), QStringLiteral("&OK"), true},
            {"ampersand", QStringLiteral("&&"), QStringLiteral("&&"), true},
            {"at the limit", full, full, true},
            {"one past the limit", full + u'x', full, true},
            {"right to left", QStringLiteral(u"\u0645\u0631\u062d\u0628\u0627 \u05e9\u05dc\u05d5\u05dd"),
             QStringLiteral(u"\u0645\u0631\u062d\u0628\u0627 \u05e9\u05dc\u05d5\u05dd"), true},
            {"line breaks", QStringLiteral("a\nb\r\nc"), QStringLiteral("a b c"), true},
            {"NUL", QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"),
             QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"), true},
        };
        for (const auto &kind : {std::pair{"Button", "Button"}, {"Label", "Text"}, {"TextBox", "TextBox"}}) {
            for (const auto &t : texts)
                QTest::addRow("%s-%s", kind.first, t.row) << kind.first << kind.second << t.pasted << t.kept << t.ink;
        }
    }
    void texts()
    {
        QFETCH(QString, caption);
        QFETCH(QString, pool);
        QFETCH(QString, pasted);
        QFETCH(QString, kept);
        QFETCH(bool, ink);
        Editor editor;
        frmDesign *doc = editor.document();
        Control *c = placeAndStart(editor, caption, pool, Start::DoubleClick, QStringLiteral("   "));
        const QImage blank = c->grab().toImage();
        const DocumentState before = stateOf(doc);
        QGuiApplication::clipboard()->setText(pasted);
        if (pasted.isEmpty())
            type(editor, QKeySequence(Qt::Key_Delete));
        else
            type(editor, QKeySequence(Qt::CTRL | Qt::Key_V));
        QCOMPARE(doc->textEditor()->text().size(), kept.size());
        type(editor, QKeySequence(Qt::Key_Return));
        QVERIFY(!doc->textEditor());
        QCOMPARE(contentOf(c), kept);
        QCOMPARE(c->shownText(), pool == QLatin1String("TextBox") ? kept : withoutAccessKeys(kept));
        if (ink)
            QVERIFY(c->grab().toImage() != blank);
        const DocumentState after = stateOf(doc);
        type(editor, QKeySequence(Qt::CTRL | Qt::Key_Z));
        QCOMPARE(stateOf(doc), before);
        type(editor, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z));
        QCOMPARE(stateOf(doc), after);
        // Copied with its control and pasted as a new member.
        input::click(c, onBody);
        type(editor, QKeySequence(Qt::CTRL | Qt::Key_C, Qt::CTRL | Qt::Key_V));
        QCOMPARE(doc->history()->undoText(), QStringLiteral("Paste ") + QLatin1String(caption == QLatin1String("Label") ? "Label" : caption == QLatin1String("TextBox") ? "Text Box" : "Button"));
        const Control *pastedControl = doc->selectedControl();
        QVERIFY(pastedControl && pastedControl != c);
        QCOMPARE(contentOf(pastedControl), kept);
        QCOMPARE(editor.unhandledErrors(), QStringList());
    }

    // A caption's access key is no shortcut of the window: a button named
    // "&Edit" leaves Alt+E to the Edit menu. Its accessible name reads the
    // caption as a screen reader says it.
    void captionsTakeNoShortcut()
    {
        Editor editor;
        Control *c = startOnButton(editor, Start::F2);
        QGuiApplication::clipboard()->setText(QStringLiteral("&Edit"));
        type(editor, QKeySequence(Qt::CTRL | Qt::Key_V, QKeyCombination(Qt::Key_Return)));
        QCOMPARE(QAccessible::queryAccessibleInterface(c->accessibleNode())->text(QAccessible::Name),
                 QStringLiteral("Button 0, Edit"));
        input::key(editor.main(), Qt::Key_E, Qt::AltModifier, QStringLiteral("e"));
        QTRY_COMPARE(QApplication::activePopupWidget(), editor.main()->mnuEdit());
        QTest::keyClick(editor.main()->mnuEdit()->windowHandle(), Qt::Key_Escape);
    }

    // A label draws a caption that its own drawing cannot (an access key,
    // another script) exactly as Qt's label draws it where the access key
    // belongs to a buddy.
    void labelDrawsAsQtDoes_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::newRow("access key") << QStringLiteral("&Name:");
        QTest::newRow("ampersand") << QStringLiteral("Fish && Chips");
        QTest::newRow("arabic") << QStringLiteral(u"\u0645\u0631\u062d\u0628\u0627");
        QTest::newRow("hebrew") << QStringLiteral(u"\u05e9\u05dc\u05d5\u05dd");
        QTest::newRow("cjk") << QStringLiteral(u"\u65e5\u672c\u8a9e");
        QTest::newRow("emoji") << QStringLiteral(u"ok \U0001F600");
    }
    void labelDrawsAsQtDoes()
    {
        QFETCH(QString, caption);
        QWidget host;
        host.resize(400, 80);
        auto *label = new Label(&host);
        label->setCaption(caption);
        label->setGeometry(0, 0, 200, 30);
        auto *reference = new QLabel(caption, &host);
        reference->setBuddy(&host);
        reference->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        reference->setAutoFillBackground(true);
        reference->setBackgroundRole(QPalette::Button);
        reference->setGeometry(200, 0, 200, 30);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        const QImage drawn = reference->grab().toImage();
        QCOMPARE(label->grab().toImage(), drawn);
        // Something is drawn: not the ground alone.
        QImage ground(drawn.size(), drawn.format());
        ground.fill(drawn.pixel(drawn.width() - 1, drawn.height() - 1));
        QVERIFY(drawn != ground);
    }
};

QTEST_MAIN(TextEditTest)
#include "tst_textedit.moc"
