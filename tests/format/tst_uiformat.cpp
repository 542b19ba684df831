/*
 * Checks the form format from both ends: forms are written to bytes and read back, files of other
 * tools are opened, and broken ones must be refused with a certain message and line. The reading
 * functions answer with either a Form or an Error; readForm() unwraps that for tests that expect a
 * form, while the refusal tests inspect the Error itself. The text helpers put each piece on a
 * known line, and the line numbers expected of the refusals count on that layout. Expected bounds
 * rest on 15 twips to a pixel. The tests share only the constant Designer file and the helpers, so
 * they need no order among themselves.
 */
#include "forms.h"

#include "format/kept.h"
#include "format/limits.h"
#include "format/uiform.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

using namespace uiform;

// Lets a Form be the type of a column in Qt Test's data tables. The macro has to stand outside any
// namespace and ahead of the first addColumn<Form>().
Q_DECLARE_METATYPE(uiform::Form)

namespace {

// Reads bytes that a test expects to be accepted. A refusal is not reported as a failure here: it
// yields a default Form, and the caller's comparison has to fail on that.
Form readForm(const QByteArray &bytes)
{
    auto result = read(bytes);
    // Puts the reader's own message in the test log, since the empty form returned afterwards
    // tells nothing of the reason.
    if (const auto *error = std::get_if<Error>(&result))
        qWarning().noquote() << "refused:" << error->text(QStringLiteral("the file"));
    return std::holds_alternative<Form>(result) ? std::get<Form>(result) : Form{};
}

// The lines two files differ in, as the span of each from the first line
// that differs to the last one: [first, end) in the lines of `after`.
std::pair<qsizetype, qsizetype> changedLines(const QByteArray &before, const QByteArray &after)
{
    const QList<QByteArray> a = before.split('\n'), b = after.split('\n');
    qsizetype head = 0;
    // Counts the equal lines from the top. For two equal files this runs to the end, and the
    // result is the empty span [n, n) behind the last line.
    while (head < a.size() && head < b.size() && a[head] == b[head])
        ++head;
    qsizetype tail = 0;
    // Counts the equal lines from the bottom, but not into those already counted from the top.
    // Without that bound, lines "a a" against "a a a" would match twice, with head 2 and tail 2;
    // with it, tail stays 0 and the span is [2, 3), the added line.
    while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail])
        ++tail;
    // The end counts in the lines of `after`, so lines that were only removed give an empty span:
    // five lines with the third taken out leave head 2, tail 2 and [2, 2).
    return {head, b.size() - tail};
}

// The lines of a widget's element in a file, [first, end).
std::pair<qsizetype, qsizetype> widgetLines(const QByteArray &file, const QString &name)
{
    const QList<QByteArray> lines = file.split('\n');
    // Matches a start tag only if it fills its line and has the name as its last attribute, which
    // is how the writer spells it.
    const QByteArray start = QStringLiteral("name=\"%1\">").arg(name).toUtf8();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].trimmed().startsWith("<widget") && lines[i].endsWith(start)) {
            // The end tag is looked for at the very indent of the start tag, so that an end tag
            // nested deeper would not be mistaken for it.
            const QByteArray indent = lines[i].left(lines[i].indexOf('<'));
            for (qsizetype j = i + 1; j < lines.size(); ++j) {
                if (lines[j] == indent + "</widget>")
                    return {i, j + 1};
            }
        }
    }
    // With no such widget, -1 as the end makes a test for "lies within these lines" fail, because
    // the end of a changed span is never below 0.
    return {-1, -1};
}

// A Qt Designer file of absolutely placed widgets, as Designer writes it:
// properties the editor keeps (a font, a tool tip, a style sheet, an
// alignment, a dynamic property), its class, resources and a connection.
const char designerFile[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<ui version="4.0">
 <class>LoginForm</class>
 <widget class="QWidget" name="LoginForm">
  <property name="geometry">
   <rect>
    <x>0</x>
    <y>0</y>
    <width>400</width>
    <height>300</height>
   </rect>
  </property>
  <property name="windowTitle">
   <string comment="the dialog's title">Log in</string>
  </property>
  <property name="styleSheet">
   <string notr="true">QPushButton { color: navy; }</string>
  </property>
  <widget class="QLabel" name="userLabel">
   <property name="geometry">
    <rect>
     <x>40</x>
     <y>40</y>
     <width>81</width>
     <height>21</height>
    </rect>
   </property>
   <property name="font">
    <font>
     <pointsize>12</pointsize>
     <bold>true</bold>
    </font>
   </property>
   <property name="text">
    <string>&amp;User:</string>
   </property>
   <property name="alignment">
    <set>Qt::AlignRight|Qt::AlignTrailing|Qt::AlignVCenter</set>
   </property>
  </widget>
  <widget class="QLineEdit" name="userEdit">
   <property name="geometry">
    <rect>
     <x>130</x>
     <y>40</y>
     <width>201</width>
     <height>25</height>
    </rect>
   </property>
   <property name="toolTip">
    <string>Your name, as in 𝄞 Größe</string>
   </property>
   <property name="maxLength">
    <number>32</number>
   </property>
  </widget>
  <widget class="QPushButton" name="okButton">
   <property name="geometry">
    <rect>
     <x>250</x>
     <y>240</y>
     <width>80</width>
     <height>26</height>
    </rect>
   </property>
   <property name="text">
    <string notr="true">OK</string>
   </property>
   <property name="role" stdset="0">
    <string>accept</string>
   </property>
  </widget>
  <widget class="QLabel" name="logo">
   <property name="geometry">
    <rect>
     <x>40</x>
     <y>120</y>
     <width>64</width>
     <height>64</height>
    </rect>
   </property>
   <property name="pixmap">
    <pixmap resource="icons.qrc">:/logo.png</pixmap>
   </property>
  </widget>
 </widget>
 <tabstops>
  <tabstop>userEdit</tabstop>
  <tabstop>okButton</tabstop>
 </tabstops>
 <resources>
  <include location="icons.qrc"/>
 </resources>
 <connections>
  <connection>
   <sender>okButton</sender>
   <signal>clicked()</signal>
   <receiver>LoginForm</receiver>
   <slot>close()</slot>
  </connection>
 </connections>
</ui>
)";

// A form file around the given widgets' elements.
QByteArray formFile(const QByteArray &widgets, const QByteArray &more = {})
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\">\n <widget class=\"QWidget\" name=\"Form\">\n"
           "  <property name=\"geometry\"><rect><x>0</x><y>0</y><width>400</width><height>300</height></rect></property>\n"
        + widgets + "\n </widget>\n" + more + "</ui>\n";
}

QByteArray button(const QByteArray &name, const QByteArray &x = "10", const QByteArray &width = "80",
                  const QByteArray &more = {})
{
    return "  <widget class=\"QPushButton\" name=\"" + name + "\">\n   <property name=\"geometry\"><rect><x>" + x
        + "</x><y>10</y><width>" + width + "</width><height>20</height></rect></property>\n" + more + "  </widget>\n";
}

QByteArray twipsOf(const QByteArray &x, const QByteArray &width = "1200")
{
    return "   <property name=\"oxbeamPool\" stdset=\"0\"><string>Button</string></property>\n"
           "   <property name=\"oxbeamTwips\" stdset=\"0\"><rectf><x>" + x + "</x><y>150</y><width>" + width
        + "</width><height>300</height></rectf></property>\n";
}

} // namespace

// Qt Test runs each private slot as a test and, where there is a slot of the same name with _data,
// once for each row that it adds. QFETCH finds a column by its name and type, so both must agree
// with the addColumn() call.
class UiFormatTest : public QObject {
    Q_OBJECT
private slots:
    // Each form written, read back and written again: the same form, and
    // the same bytes.
    void roundTrip_data()
    {
        QTest::addColumn<Form>("form");
        // Both documents of forms.h come first: hidden members, half pixels, a picture and
        // counters above 0 go through the round trip here.
        QTest::newRow("new-document") << forms::newDocument();
        QTest::newRow("every-kind") << forms::everyKind();
        // Members 0 and 2 of the text boxes after member 1's deletion, a
        // picture box's counter lowered below 0 by a deletion of member 0.
        QTest::newRow("deleted-members-and-counters")
            << forms::form({forms::member("TextBox", 0, 120, 120), forms::member("TextBox", 2, 240, 240),
                            forms::hidden(forms::member("Pict", 0, 1920, 840))},
                           {2, 0, 0, -1});
        // 32767 and -32768 are the ends of the 16-bit range. One step further belongs to
        // hostile_data(), where 40000 is refused.
        QTest::newRow("counters-at-their-limits")
            << forms::form({forms::member("Button", 0, 0, 0)}, {32767, -32768, 0, 0});
        // Besides the markup characters, the rows hold what XML changes on reading: a parser turns
        // a bare carriage return and line feed into a line feed alone, so the return survives only
        // as a character reference. The blanks at both ends and the character beyond 16 bits, a
        // surrogate pair in a QString, have to come back too.
        QTest::newRow("captions-to-escape")
            << forms::form({forms::withText(forms::member("Button", 0, 0, 0), QStringLiteral("&Open <b>\"x\"</b> & 'y'")),
                            forms::withText(forms::member("Text", 0, 0, 600), QStringLiteral("Größe 日本語 𝄞 ]]> --")),
                            forms::withText(forms::member("TextBox", 0, 0, 1200), QStringLiteral("  two\r\nlines\tand blanks  "))});
        // A paste puts a new member on top of the stacking, whatever its pool.
        QTest::newRow("stacking-after-a-paste")
            << forms::form({forms::member("Pict", 0, 1920, 840), forms::member("Button", 0, 3600, 960),
                            forms::member("Text", 1, 1320, 2880), forms::member("Button", 1, 3720, 1080)},
                           {0, 2, 2, 0});
        // Controls dragged beyond the form's left and top edges, and bounds
        // at the edge of 32 bits.
        QTest::newRow("beyond-the-edges")
            << forms::form({forms::member("Button", 0, -1207.5, -7.25, 1, 0.5),
                            forms::member("Text", 0, 2147483520.0f, -2147483520.0f, 0, 2147483520.0f),
                            forms::member("Text", 1, -2147483648.0f, 0, 2147483520.0f, 15)});
        // Texts that XML cannot hold whole: a NUL, a lone surrogate, a
        // control character; the exact text goes beside the one Qt reads.
        uiform::Widget nul = forms::member("Button", 0, 150, 150);
        // Strings in which the NUL is a character like others: the text is three characters long,
        // and a path through a C string would cut it to "a".
        nul.text = QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b");
        uiform::Widget lone = forms::member("TextBox", 0, 150, 750);
        // The high surrogate is followed by U+0001, which is no low surrogate, so it stays
        // unpaired. UTF-8 has no valid form for it, and XML 1.0 allows neither of the two
        // characters.
        lone.text = QStringLiteral("x") + QChar(char16_t(0xD800)) + QChar(u'\x01');
        QTest::newRow("texts-xml-cannot-hold") << forms::form({nul, lone});
        // Title and class are both set here, unlike in the other rows, where the file's <class>
        // has to come from the object name and must not turn up as a uiClass on reading.
        Form titled = forms::newDocument();
        titled.title = QStringLiteral("Content 1");
        titled.uiClass = QStringLiteral("ContentForm");
        QTest::newRow("title-and-class") << titled;
        // The second {} is an empty list in place of the default of four zeros, so this form has
        // neither widgets nor counters, and the reader must not add any.
        QTest::newRow("empty") << forms::form({}, {});
    }
    void roundTrip()
    {
        QFETCH(Form, form);
        const QByteArray bytes = write(form);
        // Nothing is lost: the comparison covers the form as a whole, not single fields.
        QCOMPARE(readForm(bytes), form);
        // A form that came from a file must write like the one built in memory, or opening and
        // saving a file would change it.
        QCOMPARE(write(readForm(bytes)), bytes);
        // Writing again gives the same bytes, so the output depends on the form alone and not on a
        // state left by an earlier call.
        QCOMPARE(write(form), bytes);
    }

    // The writer makes most of a file's bytes itself, beside QXmlStreamWriter:
    // they are what Qt's own writer makes of the same tokens, indenting by
    // one blank, so that a file of the editor's reads and writes in Qt's
    // tools as Qt spells it.
    // Designer's file keeps properties of its own among the widgets' ones.
    void spelledAsQtWrites_data()
    {
        // Takes over the column and the rows of the round trip. It has to run first, as it
        // declares the column that the row below fills.
        roundTrip_data();
        QTest::newRow("designer-file") << readForm(QByteArray(designerFile));
    }
    void spelledAsQtWrites()
    {
        QFETCH(Form, form);
        const QByteArray bytes = write(form);
        // spelled() is expected to give the tokens without the XML declaration and the last line
        // end, so both are put back before the comparison. The writer's first line and its single
        // closing line end are thereby checked as well.
        QCOMPARE("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + spelled(bytes) + "\n", bytes);
    }

    // What the writer writes for the editor's own members, in the order Qt
    // Designer gives a widget's properties; the twips only where the
    // pixels cannot hold the bounds, enums in their short form.
    void writesTheEditorsSpelling()
    {
        const QByteArray bytes = write(forms::everyKind());
        // The span counts in the lines of `bytes`; a button that is not found gives an empty
        // piece, and the comparison below fails.
        const auto [first, end] = widgetLines(bytes, QStringLiteral("Button_0"));
        const QList<QByteArray> lines = bytes.split('\n').mid(first, end - first);
        // The width is 80 although 1215 twips are 81 pixels, because the edges are rounded and not
        // the size: they lie at 2872.5 / 15 = 191.5 and 4087.5 / 15 = 272.5, and rounding halves
        // to the even neighbour gives 192 and 272. Reading those pixels back would lose the half,
        // so the twips follow at the end of the element.
        QCOMPARE(lines.join('\n'), QByteArray(R"(  <widget class="QPushButton" name="Button_0">
   <property name="geometry">
    <rect>
     <x>192</x>
     <y>139</y>
     <width>80</width>
     <height>33</height>
    </rect>
   </property>
   <property name="text">
    <string>&amp;Save &lt;now&gt;</string>
   </property>
   <property name="oxbeamPool" stdset="0">
    <string notr="true">Button</string>
   </property>
   <property name="oxbeamIndex" stdset="0">
    <number>0</number>
   </property>
   <property name="oxbeamTwips" stdset="0">
    <rectf>
     <x>2872.5</x>
     <y>2085</y>
     <width>1215</width>
     <height>495</height>
    </rectf>
   </property>
  </widget>)"));
        // The short form of the enum, on the picture box's frame. The long form,
        // QFrame::Shape::Box, is read as well, as a row of foreignFiles_data() shows.
        QVERIFY(bytes.contains("<enum>QFrame::Box</enum>"));
        // forms::form() sets no uiClass, and the <class> element then carries the form's object
        // name.
        QVERIFY(bytes.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ui version=\"4.0\">\n <class>frmDesign</class>\n"));
        // The elements for resources and connections are there even with nothing in them.
        QVERIFY(bytes.endsWith(" </tabstops>\n <resources/>\n <connections/>\n</ui>\n"));
    }

    // A change to one control changes only that control's lines.
    void oneChangeChangesOneWidget_data()
    {
        // The number is an index into the widgets of everyKind(). The test assigns left, text and
        // visibility together, so a row has to repeat those values that are to stay as they are.
        QTest::addColumn<int>("widget");
        QTest::addColumn<float>("left");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("visible");
        // Button_1 goes from 120 to 135 twips, from pixel 8 to 9. It is hidden in everyKind(), so
        // this row and the next also show it.
        QTest::newRow("moved-a-pixel") << 1 << 135.0f << QString() << true;
        // 127.5 twips are 8.5 pixels, which the geometry cannot hold. The element gains its twips
        // property, and the two files differ in their number of lines.
        QTest::newRow("moved-to-a-half-pixel") << 1 << 127.5f << QString() << true;
        QTest::newRow("caption") << 2 << 1200.0f << QStringLiteral("New caption") << true;
        QTest::newRow("hidden") << 0 << 2872.5f << QStringLiteral("&Save <now>") << false;
    }
    void oneChangeChangesOneWidget()
    {
        QFETCH(int, widget);
        QFETCH(float, left);
        QFETCH(QString, text);
        QFETCH(bool, visible);
        const Form before = forms::everyKind();
        Form after = before;
        // Taking a reference from the non-const list detaches it from the copy that `before`
        // shares, so `before` keeps its values.
        Widget &changed = after.widgets[widget];
        changed.left = left;
        changed.text = text;
        changed.visible = visible;
        const QByteArray a = write(before), b = write(after);
        QVERIFY(a != b);
        const auto [first, end] = changedLines(a, b);
        // Looked up in `b`, because changedLines() counts in the lines of its second argument.
        // Both spans have to refer to the same file.
        const auto [widgetFirst, widgetEnd] = widgetLines(b, changed.objectName);
        // The changed span may be smaller than the element but must not leave it on either side. A
        // widget that is not found has the end -1 and fails here too.
        QVERIFY2(first >= widgetFirst && end <= widgetEnd,
                 qPrintable(QStringLiteral("lines %1 to %2 changed; the widget's are %3 to %4")
                                .arg(first).arg(end).arg(widgetFirst).arg(widgetEnd)));
    }

    // The kinds and Qt's classes both ways, as the README gives them.
    void kindsAndClasses_data()
    {
        QTest::addColumn<QString>("className");
        QTest::addColumn<bool>("pixmap");
        QTest::addColumn<QString>("pool");
        QTest::addColumn<bool>("writtenSo"); // the class the pool is written as
        QTest::newRow("line-edit") << "QLineEdit" << false << "TextBox" << true;
        QTest::newRow("push-button") << "QPushButton" << false << "Button" << true;
        // QLabel serves two pools, and the pixmap alone tells them apart on reading; on writing,
        // both lead back to QLabel.
        QTest::newRow("label") << "QLabel" << false << "Text" << true;
        QTest::newRow("label-with-a-pixmap") << "QLabel" << true << "Pict" << true;
        // A class that the editor does not know yields an empty pool, and the empty pool does not
        // lead back to that class.
        QTest::newRow("check-box") << "QCheckBox" << false << QString() << false;
    }
    void kindsAndClasses()
    {
        QFETCH(QString, className);
        QFETCH(bool, pixmap);
        QFETCH(QString, pool);
        QFETCH(bool, writtenSo);
        // The way from the file: class and pixmap give the pool.
        QCOMPARE(poolOfClass(className, pixmap), pool);
        // The way to the file, compared as a truth value, so that the row without a pool can state
        // that there is no way back.
        QCOMPARE(classOfPool(pool) == className, writtenSo);
    }

    // A file of Qt Designer's opens, each widget of the kind its class
    // gives, and is written back byte for byte.
    void designerFileComesBackTheSame()
    {
        const QByteArray bytes(designerFile);
        const Form form = readForm(bytes);
        // The title comes from the form's windowTitle, and its width from the geometry, in pixels;
        // the widgets' bounds below are in twips.
        QCOMPARE(form.objectName, QStringLiteral("LoginForm"));
        QCOMPARE(form.title, QStringLiteral("Log in"));
        QCOMPARE(form.width, 400);
        QCOMPARE(form.widgets.size(), 4);
        // In the order of the file, which has no <zorder>. The last label becomes a picture box
        // through its pixmap property.
        const QStringList pools = {QStringLiteral("Text"), QStringLiteral("TextBox"), QStringLiteral("Button"), QStringLiteral("Pict")};
        for (qsizetype i = 0; i < form.widgets.size(); ++i) {
            QCOMPARE(form.widgets[i].pool, pools[i]);
            // No widget here names a pool of its own accord, so the pool is derived from the
            // class, `own` stays false and there is no index, which -1 stands for.
            QVERIFY(!form.widgets[i].own);
            QCOMPARE(form.widgets[i].index, -1);
        }
        const Widget &user = form.widgets[0];
        QCOMPARE(user.text, QStringLiteral("&User:"));
        // 40 pixels times 15 are 600 twips, 81 are 1215 and 21 are 315.
        QCOMPARE(user.left, 600.0f);
        QCOMPARE(user.width, 1215.0f);
        QCOMPARE(user.height, 315.0f);
        QCOMPARE(user.kept.size(), 2);
        QCOMPARE(user.kept[0].name, QStringLiteral("font"));
        // `after` is the place among the properties that the editor itself handles: the font
        // follows the geometry and has 1, the alignment follows geometry and text and has 2. The
        // writer needs it to put a kept property back where it stood.
        QCOMPARE(user.kept[0].after, 1);
        QCOMPARE(user.kept[1].name, QStringLiteral("alignment"));
        QCOMPARE(user.kept[1].after, 2);
        QCOMPARE(form.widgets[2].text, QStringLiteral("OK"));
        // The button's only unknown property is at place 1, not 0, because the notr mark of its
        // text takes an entry ahead of it.
        QCOMPARE(form.widgets[2].kept[1].name, QStringLiteral("role"));
        QCOMPARE(form.widgets[3].kept[0].name, QStringLiteral("pixmap"));
        QCOMPARE(form.tabstops, QStringList({QStringLiteral("userEdit"), QStringLiteral("okButton")}));
        // The resources and the connections, which are kept as whole elements. The tab stops are
        // not among them, as the form has a list for these.
        QCOMPARE(form.elements.size(), 2);
        // The strictest check of the test: order, indentation, escapes and kept properties all
        // have to come back as they stood.
        QCOMPARE(write(form), bytes);
        // A text marked for translators keeps its marks when it changes.
        Form changed = form;
        // Only the text and the title change. Their marks are stored apart from them, so the
        // writer has to join the old marks to the new words.
        changed.widgets[2].text = QStringLiteral("Log in");
        changed.title = QStringLiteral("Welcome");
        const QByteArray written = write(changed);
        QVERIFY(written.contains("<string notr=\"true\">Log in</string>"));
        QVERIFY(written.contains("<string comment=\"the dialog's title\">Welcome</string>"));
        QCOMPARE(readForm(written), changed);
    }

    // Other files that open, and what the editor makes of them.
    void foreignFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("stacking");
        QTest::addColumn<QString>("first"); // the first widget's pool, left in twips and text
        QTest::addColumn<bool>("sameBytes");
        const QByteArray twoButtons = button("a", "10") + button("b", "20");
        // The left edge is 10 pixels times 15, and the blank at the end is there because the text
        // behind it is empty. These files put a whole rect on one line, which the writer does not,
        // hence false for the same bytes.
        QTest::newRow("file-order-is-stacking") << formFile(twoButtons) << QStringList{"a", "b"} << "Button 150 " << false;
        // Each <zorder> lifts its widget to the top when its turn comes, so the last one named
        // ends up highest: from a, b the file makes b, a. The first widget is then b, at 20 pixels
        // or 300 twips.
        QTest::newRow("zorder-raises-in-turn")
            << formFile(twoButtons + "  <zorder>b</zorder>\n  <zorder>a</zorder>\n") << QStringList{"b", "a"} << "Button 300 " << false;
        // Widgets that no <zorder> names keep their order below the raised one: a, b, c with a
        // raised gives b, c, a.
        QTest::newRow("zorder-of-some")
            << formFile(twoButtons + button("c", "30") + "  <zorder>a</zorder>\n") << QStringList{"b", "c", "a"} << "Button 300 " << false;
        // 142.5 twips are 9.5 pixels and the right edge is at 89.5; rounded to the even neighbour
        // they are 10 and 90, just the geometry's x of 10 and width of 80. The two agree, so the
        // finer value counts.
        QTest::newRow("twips-refine-the-geometry") << formFile(button("a", "10", "80", twipsOf("142.5"))) << QStringList{"a"}
                                                   << "Button 142.5 " << false;
        // The same twips round to pixel 10, but the geometry says 40. A tool that knows only the
        // geometry has moved the button, so the twips are out of date and 40 times 15 gives 600.
        QTest::newRow("a-geometry-moved-by-another-tool-wins")
            << formFile(button("a", "40", "80", twipsOf("142.5"))) << QStringList{"a"} << "Button 600 " << false;
        // A label without a pixmap, which its class alone would make a Text. The named pool
        // decides, and the frame is accepted in the spelling with the enum's type.
        QTest::newRow("enum-in-its-long-form")
            << formFile("  <widget class=\"QLabel\" name=\"p\">\n   <property name=\"geometry\"><rect><x>0</x><y>0</y><width>8</width><height>8</height></rect></property>\n"
                        "   <property name=\"frameShape\"><enum>QFrame::Shape::Box</enum></property>\n"
                        "   <property name=\"oxbeamPool\" stdset=\"0\"><string>Pict</string></property>\n  </widget>\n")
            << QStringList{"p"} << "Pict 0 " << false;
        // The editor's own members with a frame or a lock another tool set
        // otherwise: the file's setting stays, and the writer adds none of its own.
        QTest::newRow("a-picture-box-framed-otherwise")
            << formFile("  <widget class=\"QLabel\" name=\"p\">\n   <property name=\"geometry\"><rect><x>0</x><y>0</y><width>8</width><height>8</height></rect></property>\n"
                        "   <property name=\"frameShape\"><enum>QFrame::Panel</enum></property>\n"
                        "   <property name=\"oxbeamPool\" stdset=\"0\"><string>Pict</string></property>\n  </widget>\n")
            << QStringList{"p"} << "Pict 0 " << false;
        QTest::newRow("a-text-box-unlocked")
            << formFile("  <widget class=\"QLineEdit\" name=\"t\">\n   <property name=\"geometry\"><rect><x>0</x><y>0</y><width>8</width><height>8</height></rect></property>\n"
                        "   <property name=\"readOnly\"><bool>false</bool></property>\n"
                        "   <property name=\"oxbeamPool\" stdset=\"0\"><string>TextBox</string></property>\n  </widget>\n")
            << QStringList{"t"} << "TextBox 0 " << false;
        // No pool is named, so the label is not the editor's own, and a box around it does not
        // turn it into a picture box: it reads as a Text, with the frame as a kept property.
        QTest::newRow("a-framed-label-of-another-tool-keeps-its-frame")
            << formFile("  <widget class=\"QLabel\" name=\"l\">\n   <property name=\"geometry\"><rect><x>0</x><y>0</y><width>8</width><height>8</height></rect></property>\n"
                        "   <property name=\"frameShape\"><enum>QFrame::Shape::Box</enum></property>\n"
                        "   <property name=\"text\"><string>Hi</string></property>\n  </widget>\n")
            << QStringList{"l"} << "Text 0 Hi" << false;
        // The return is given as a character reference and so reaches the reader. If the kept
        // property were written with a bare return, the next reading would turn it into a line
        // feed, and the second form would differ from the first.
        QTest::newRow("a-kept-text-with-a-carriage-return")
            << formFile(button("a", "10", "80", "   <property name=\"toolTip\"><string>two&#13;\nlines</string></property>\n"))
            << QStringList{"a"} << "Button 150 " << false;
        // A kept property after own ones that the writer leaves out (a
        // visible of true, an empty text, twips the pixels hold or a
        // change of the geometry outdated): it stays after the same ones.
        const QByteArray tip = "   <property name=\"toolTip\"><string>tip</string></property>\n";
        QTest::newRow("after-a-visible-of-true")
            << formFile(button("a", "10", "80", "   <property name=\"visible\"><bool>true</bool></property>\n" + tip))
            << QStringList{"a"} << "Button 150 " << false;
        QTest::newRow("after-an-empty-text")
            << formFile(button("a", "10", "80", "   <property name=\"text\"><string></string></property>\n" + tip))
            << QStringList{"a"} << "Button 150 " << false;
        QTest::newRow("after-twips-the-pixels-hold") << formFile(button("a", "10", "80", twipsOf("150") + tip)) << QStringList{"a"}
                                                     << "Button 150 " << false;
        QTest::newRow("after-twips-another-tool-outdated") << formFile(button("a", "40", "80", twipsOf("142.5") + tip))
                                                           << QStringList{"a"} << "Button 600 " << false;
        // The marks of an empty text, which stood after a property the
        // writer puts after the text.
        QTest::newRow("marks-of-an-empty-text-after-the-pool")
            << formFile(button("a", "10", "80", twipsOf("150") + tip + "   <property name=\"text\"><string notr=\"true\"/></property>\n"))
            << QStringList{"a"} << "Button 150 " << false;
        QTest::newRow("marks-of-an-empty-title")
            << formFile("  <property name=\"toolTip\"><string>tip</string></property>\n"
                        "  <property name=\"windowTitle\"><string comment=\"the title\"/></property>\n"
                        + button("a"))
            << QStringList{"a"} << "Button 150 " << false;
        QByteArray dialog(designerFile);
        // Replaces the form's own class, the only QWidget in the text. The form may be a dialog as
        // well, and its class has to be written back.
        dialog.replace("class=\"QWidget\"", "class=\"QDialog\"");
        QTest::newRow("a-dialog") << dialog << QStringList{"userLabel", "userEdit", "okButton", "logo"} << "Text 600 &User:" << true;
        // The three bytes of the mark are accepted ahead of the declaration, but the writer puts
        // none, so the bytes differ.
        QByteArray bom = "\xEF\xBB\xBF" + QByteArray(designerFile);
        QTest::newRow("a-byte-order-mark") << bom << QStringList{"userLabel", "userEdit", "okButton", "logo"} << "Text 600 &User:" << false;
        QByteArray custom(designerFile);
        // The element stands ahead of the tab stops, while the kept ones of the plain Designer
        // file stand behind them. As the bytes must be the same, its side of the tab stops has to
        // be remembered.
        custom.replace(" <tabstops>", " <customwidgets>\n  <customwidget>\n   <class>Dial</class>\n   <extends>QWidget</extends>\n"
                                      "   <header>dial.h</header>\n  </customwidget>\n </customwidgets>\n <tabstops>");
        QTest::newRow("custom-widgets-declared-and-unused") << custom << QStringList{"userLabel", "userEdit", "okButton", "logo"}
                                                            << "Text 600 &User:" << true;
    }
    void foreignFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, stacking);
        QFETCH(QString, first);
        QFETCH(bool, sameBytes);
        const Form form = readForm(bytes);
        QStringList names;
        for (const Widget &w : form.widgets)
            names.append(w.objectName);
        // Has to come before the use of the first widget below: a refused file gives a form with
        // no widgets, and the failed comparison leaves the test here.
        QCOMPARE(names, stacking);
        const Widget &w = form.widgets.first();
        QCOMPARE(QStringLiteral("%1 %2 %3").arg(w.pool).arg(double(w.left)).arg(w.text), first);
        // Written and read again, it is the same form, and its bytes stay.
        const QByteArray written = write(form);
        // The bytes may change on the first writing, but not what they mean. Equality includes the
        // kept properties and their places.
        QCOMPARE(readForm(written), form);
        // From the first writing on, the file is stable: opening and saving it again changes
        // nothing.
        QCOMPARE(write(readForm(written)), written);
        if (sameBytes)
            QCOMPARE(written, bytes);
    }

    // Files that the reader refuses, each with what is wrong and its line.
    void hostile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("line"); // 0 for none, -1 for any
        // A file that is accepted as it stands, so that the rows which cut or lengthen it have
        // just that one thing wrong.
        const QByteArray ok = write(forms::everyKind());
        QTest::newRow("empty") << QByteArray() << "The file is empty." << 0;
        QTest::newRow("blanks") << QByteArray(" \n\t\n") << "The file is empty." << 0;
        QTest::newRow("not-xml") << QByteArray("Left: 120 Top: 120\n") << "not well-formed XML" << 1;
        // Cut short, a file has no line of its fault: the reader names its end.
        QTest::newRow("truncated") << ok.left(ok.size() / 2) << "ends before its form does" << -1;
        QTest::newRow("another-root") << QByteArray("<?xml version=\"1.0\"?>\n<html><body/></html>") << "first element is <html>" << 2;
        QTest::newRow("no-version") << QByteArray("<ui>\n<widget class=\"QWidget\" name=\"f\"/></ui>") << "gives no version" << 1;
        QTest::newRow("other-version") << QByteArray("<ui version=\"3.0\"/>") << "of version 3.0" << 1;
        QTest::newRow("other-attribute") << QByteArray("<ui version=\"4.0\" stdsetdef=\"0\"/>") << "attribute stdsetdef" << 1;
        QTest::newRow("other-encoding") << QByteArray("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<ui version=\"4.0\"/>")
                                        << "reads UTF-8 only" << 1;
        QTest::newRow("no-form") << QByteArray("<ui version=\"4.0\">\n</ui>") << "holds no form" << 2;
        QTest::newRow("a-second-form") << formFile({}, " <widget class=\"QWidget\" name=\"g\"/>\n") << "A second <widget>" << 7;
        QTest::newRow("dtd-with-entities")
            << QByteArray("<?xml version=\"1.0\"?>\n<!DOCTYPE ui [\n <!ENTITY who \"me\">\n]>\n<ui version=\"4.0\">&who;</ui>")
            << "declares a document type" << 2;
        QByteArray laughs = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n <!ENTITY lol \"lol\">\n";
        for (int i = 1; i < 10; ++i)
            laughs += QStringLiteral(" <!ENTITY lol%1 \"%2\">\n").arg(i).arg(QStringLiteral("&lol%1;").arg(i - 1).repeated(10)).toUtf8();
        laughs += "]>\n<ui version=\"4.0\">&lol9;</ui>\n";
        QTest::newRow("billion-laughs") << laughs << "declares a document type" << 2;
        // XML allows no such declaration after the root element, yet the expected message is the
        // one for document types and not the one for ill-formed text.
        QTest::newRow("dtd-after-the-root") << QByteArray("<ui version=\"4.0\"/>\n<!DOCTYPE ui>\n") << "declares a document type" << 2;
        QTest::newRow("external-entity") << QByteArray("<!DOCTYPE ui SYSTEM \"file:///etc/passwd\">\n<ui version=\"4.0\"/>")
                                         << "declares a document type" << 1;
        // None of the elements is closed, so the file also ends too early. The message for the
        // depth can only come if the reader checks it on the way down.
        QTest::newRow("100000-levels-deep")
            << "<ui version=\"4.0\">\n<widget class=\"QWidget\" name=\"f\">\n<property name=\"p\">" + QByteArray("<a>").repeated(100000)
            << "nest deeper than 16 levels" << 3;
        QByteArray many = "<ui version=\"4.0\"><widget class=\"QWidget\" name=\"f\">\n";
        for (int i = 0; i < 200000; ++i)
            many += "<widget class=\"QLabel\" name=\"w" + QByteArray::number(i)
                + "\"><property name=\"geometry\"><rect><x>0</x><y>0</y><width>1</width><height>1</height></rect></property></widget>\n";
        QTest::newRow("200000-widgets") << many << "more than 65536 widgets" << 65538;
        // Blanks after the end are well-formed XML, so the size is all that is wrong. There is no
        // line, as the size concerns the file as a whole.
        QTest::newRow("a-byte-beyond-100-mb") << ok + QByteArray(limits::maxBytes + 1 - ok.size(), ' ') << "up to 100 MB" << 0;
        QTest::newRow("negative-width") << formFile(button("a", "10", "-5")) << "The width in pixels is -5" << 6;
        QTest::newRow("geometry-nan") << formFile(button("a", "nan")) << "\"nan\", which is no whole number" << 6;
        // This is 2 to the power of 32, which arithmetic that wraps at 32 bits would take for 0.
        QTest::newRow("geometry-beyond-32-bits") << formFile(button("a", "4294967296")) << "beyond the range" << 6;
        // The number of pixels fits easily, but times 15 it is 2147483655, beyond the largest
        // 32-bit value, 2147483647.
        QTest::newRow("geometry-beyond-the-twips-of-32-bits") << formFile(button("a", "143165577")) << "beyond the range" << 6;
        // 143,165,576 pixels are 2,147,483,640 twips, which as a float are
        // 2,147,483,648: no edge holds them.
        QTest::newRow("geometry-whose-twips-round-beyond-32-bits") << formFile(button("a", "143165576")) << "beyond the range" << 6;
        QTest::newRow("geometry-not-a-number") << formFile(button("a", "ten")) << "\"ten\", which is no whole number" << 6;
        // Halves of a pixel have their place in the twips; the geometry takes whole numbers only.
        QTest::newRow("geometry-a-fraction") << formFile(button("a", "10.5")) << "\"10.5\", which is no whole number" << 6;
        QTest::newRow("twips-nan") << formFile(button("a", "10", "80", twipsOf("nan"))) << "\"nan\", which is no number of twips" << 8;
        QTest::newRow("twips-infinite") << formFile(button("a", "10", "80", twipsOf("inf"))) << "no number of twips" << 8;
        // The exponent is read as part of a number, so the refusal is for the range and not for
        // the spelling.
        QTest::newRow("twips-beyond-32-bits") << formFile(button("a", "10", "80", twipsOf("3e9"))) << "beyond 2147483647" << 8;
        // The number as written is within 32 bits. Floats just below 2147483648 are 128 apart, so
        // the nearest one to it is 2147483648 itself, which is out of range.
        QTest::newRow("twips-of-2147483647")
            << formFile(button("a", "10", "80", twipsOf("2147483647"))) << "2147483648 as the float a control holds" << 8;
        QTest::newRow("twips-negative-width") << formFile(button("a", "10", "80", twipsOf("10", "-1"))) << "a size lies between" << 8;
        // The line is that of the widget's start tag, although the lack shows only at its end.
        QTest::newRow("geometry-missing") << formFile("  <widget class=\"QPushButton\" name=\"a\">\n  </widget>\n") << "has no geometry" << 5;
        QTest::newRow("rect-incomplete") << formFile("  <widget class=\"QPushButton\" name=\"a\">\n   <property name=\"geometry\"><rect><x>1</x></rect></property>\n  </widget>\n")
                                         << "lacks one of x, y" << 6;
        QTest::newRow("duplicate-names") << formFile(button("a") + button("a")) << "\"a\" is given to two objects" << 8;
        // The form and its widgets share one set of names.
        QTest::newRow("name-of-the-form-again") << formFile(button("Form")) << "\"Form\" is given to two objects" << 5;
        QTest::newRow("name-with-a-blank") << formFile(button("my button")) << "\"my button\" is no C++ identifier" << 5;
        QTest::newRow("name-with-a-digit-first") << formFile(button("1st")) << "no C++ identifier" << 5;
        // uic turns object names into C++ names, so a keyword is refused though its letters are
        // fine.
        QTest::newRow("name-a-keyword") << formFile(button("class")) << "no C++ identifier" << 5;
        QTest::newRow("name-empty") << formFile(button("")) << "no C++ identifier" << 5;
        QTest::newRow("name-not-latin") << formFile(button("größe")) << "no C++ identifier" << 5;
        QTest::newRow("name-too-long") << formFile(button(QByteArray(2000, 'a'))) << "no C++ identifier" << 5;
        QTest::newRow("element-name-too-long") << formFile("  <" + QByteArray(2000, 'a') + "/>\n") << "longer than 1024 characters" << 5;
        // The byte C3 opens a sequence of two bytes, but 28 is no continuation byte.
        QTest::newRow("bad-utf-8") << formFile(button("a", "10", "80", "   <property name=\"text\"><string>\xC3\x28</string></property>\n"))
                                   << "not UTF-8 text" << 7;
        // C0 AF is a slash spelled in two bytes where one is enough, which UTF-8 forbids.
        QTest::newRow("overlong-utf-8") << formFile(button("a", "10", "80", "   <property name=\"text\"><string>\xC0\xAF</string></property>\n"))
                                        << "not UTF-8 text" << 7;
        // These three bytes would encode the surrogate D800, which UTF-8 does not allow. A text
        // with such a character can still be stored by the writer, as the round trip shows, but
        // not in this way.
        QTest::newRow("utf-16-surrogate-in-utf-8") << QByteArray("<ui version=\"4.0\">\xED\xA0\x80</ui>") << "not UTF-8 text" << 1;
        // The length 18 is given because a byte array made from a bare literal would end at the
        // NUL: 11 letters, the NUL, the quote, the blank and the 4 letters of the attribute's
        // name.
        QTest::newRow("nul-byte") << formFile(button("a")).replace("QPushButton\" name", QByteArray("QPushButton\0\" name", 18))
                                  << "NUL byte" << 5;
        // This row and those after it hold valid XML that a form has no place for. It is refused
        // on opening, since saving would otherwise drop it without a word.
        QTest::newRow("a-layout")
            << formFile("  <layout class=\"QVBoxLayout\" name=\"v\">\n  </layout>\n") << "A <layout>, which the editor can neither show nor keep" << 5;
        QTest::newRow("a-spacer") << formFile("  <spacer name=\"s\"/>\n") << "A <spacer>" << 5;
        QTest::newRow("another-class") << formFile("  <widget class=\"QCheckBox\" name=\"c\"/>\n")
                                       << "A QCheckBox (\"c\"), a class the editor can neither show nor keep" << 5;
        QTest::newRow("a-widget-inside-a-widget")
            << formFile(button("a", "10", "80", "   <widget class=\"QLabel\" name=\"b\"/>\n")) << "A widget inside \"a\"" << 7;
        QTest::newRow("an-unknown-element") << formFile({}, " <images/>\n") << "An element <images>" << 7;
        QTest::newRow("an-action") << formFile(button("a", "10", "80", "   <addaction name=\"x\"/>\n")) << "An element <addaction> in \"a\"" << 7;
        // Comments count among the things that would be lost on saving, inside the form as well as
        // before it.
        QTest::newRow("a-comment") << formFile("  <!-- moved -->\n") << "A comment in <widget>" << 5;
        QTest::newRow("a-comment-before-the-form") << QByteArray("<!-- made by hand -->\n<ui version=\"4.0\"/>") << "A comment before <ui>" << 1;
        QTest::newRow("text-between-elements") << formFile("  stray\n") << "Text stands in <widget>" << 5;
        QTest::newRow("something-after-the-end") << formFile({}) + "<ui version=\"4.0\"/>" << "not well-formed XML" << 8;
        QTest::newRow("form-of-another-class") << QByteArray("<ui version=\"4.0\">\n <widget class=\"QMainWindow\" name=\"w\"/>\n</ui>")
                                               << "The form is a QMainWindow" << 2;
        QTest::newRow("form-not-at-the-origin")
            << QByteArray("<ui version=\"4.0\">\n <widget class=\"QWidget\" name=\"w\">\n  <property name=\"geometry\"><rect><x>5</x><y>0</y><width>1</width><height>1</height></rect></property>\n </widget>\n</ui>")
            << "starts at 5, 0" << 3;
        QTest::newRow("form-without-geometry") << QByteArray("<ui version=\"4.0\">\n <widget class=\"QWidget\" name=\"w\">\n </widget>\n</ui>")
                                               << "form has no geometry" << 2;
        QTest::newRow("property-twice") << formFile(button("a", "10", "80", "   <property name=\"text\"><string>x</string></property>\n   <property name=\"text\"><string>y</string></property>\n"))
                                        << "sets text twice" << 8;
        QTest::newRow("text-of-another-type") << formFile(button("a", "10", "80", "   <property name=\"text\"><number>1</number></property>\n"))
                                              << "is a <number>; the editor reads it as a plain <string>" << 7;
        QTest::newRow("text-with-an-unknown-attribute")
            << formFile(button("a", "10", "80", "   <property name=\"text\"><string lang=\"en\">x</string></property>\n"))
            << "is a <string>; the editor reads it as a plain <string>" << 7;
        // One character above the limit, so a limit moved by one would show.
        QTest::newRow("text-too-long")
            << formFile(button("a", "10", "80", "   <property name=\"text\"><string>" + QByteArray(limits::maxTextLength + 1, 'x') + "</string></property>\n"))
            << "longer than 65536 characters" << 7;
        QTest::newRow("tabstop-of-no-widget") << formFile(button("a"), " <tabstops>\n  <tabstop>b</tabstop>\n </tabstops>\n")
                                              << "names \"b\", which is no widget" << 11;
        QTest::newRow("zorder-of-no-widget") << formFile(button("a") + "  <zorder>b</zorder>\n") << "names \"b\", which is no widget" << 8;
        QTest::newRow("counter-beyond-16-bits")
            << formFile({}).replace("</rect></property>", "</rect></property>\n  <property name=\"oxbeamButtonCount\" stdset=\"0\"><number>40000</number></property>")
            << "The counter oxbeamButtonCount is 40000, beyond the range from -32768 to 32767" << 5;
        // -1 is what `index` holds in memory for a widget without one. A file that states it is
        // refused.
        QTest::newRow("index-beyond-16-bits") << formFile(button("a", "10", "80", twipsOf("150") + "   <property name=\"oxbeamIndex\" stdset=\"0\"><number>-1</number></property>\n"))
                                              << "The index of \"a\" is -1" << 9;
        QTest::newRow("a-member-twice")
            << formFile(button("a", "10", "80", twipsOf("150") + "   <property name=\"oxbeamIndex\" stdset=\"0\"><number>3</number></property>\n")
                        + button("b", "10", "80", twipsOf("150") + "   <property name=\"oxbeamIndex\" stdset=\"0\"><number>3</number></property>\n"))
            << "both member 3 of the pool Button" << 11;
        QTest::newRow("an-index-without-a-pool")
            << formFile(button("a", "10", "80", "   <property name=\"oxbeamIndex\" stdset=\"0\"><number>3</number></property>\n"))
            << "has an index but no pool" << 7;
        QTest::newRow("a-pool-of-another-class")
            << formFile(button("a", "10", "80", "   <property name=\"oxbeamPool\" stdset=\"0\"><string>Text</string></property>\n"))
            << "\"a\" is a QPushButton, but of the pool Text, whose members are QLabel" << 7;
        QTest::newRow("an-unknown-pool")
            << formFile(button("a", "10", "80", "   <property name=\"oxbeamPool\" stdset=\"0\"><string>Browser</string></property>\n"))
            << "a pool \"Browser\"" << 7;
        const QByteArray pict = "  <widget class=\"QLabel\" name=\"p\">\n   <property name=\"geometry\"><rect><x>0</x><y>0</y><width>8</width><height>8</height></rect></property>\n"
                                "   <property name=\"oxbeamPool\" stdset=\"0\"><string>Pict</string></property>\n";
        QTest::newRow("picture-not-base64") << formFile(pict + "   <property name=\"oxbeamPicture\" stdset=\"0\"><cstring>@@@@</cstring></property>\n  </widget>\n")
                                            << "no base64 text" << 8;
        // Valid base64 this time, but the 64 bytes behind it do not begin with the signature of a
        // PNG.
        QTest::newRow("picture-not-png") << formFile(pict + "   <property name=\"oxbeamPicture\" stdset=\"0\"><cstring>" + QByteArray(64, 'A').toBase64() + "</cstring></property>\n  </widget>\n")
                                         << "no PNG picture" << 8;
        QByteArray huge = forms::onePixelPng();
        // In a PNG the width and height follow the 8 bytes of the signature and the 8 bytes of the
        // first chunk's length and type, each as 4 bytes with the highest first. 1388 in
        // hexadecimal is 5000. The pixel data stays that of one pixel, so the size has to be taken
        // from the header.
        huge.replace(16, 8, QByteArray::fromHex("0000138800001388"));
        QTest::newRow("picture-too-large") << formFile(pict + "   <property name=\"oxbeamPicture\" stdset=\"0\"><cstring>" + huge.toBase64() + "</cstring></property>\n  </widget>\n")
                                           << "is 5000 by 5000 pixels" << 8;
        QTest::newRow("visible-neither") << formFile(button("a", "10", "80", "   <property name=\"visible\"><bool>maybe</bool></property>\n"))
                                         << "neither true nor false" << 7;
    }
    void hostile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFETCH(int, line);
        const auto result = read(bytes);
        QVERIFY(std::holds_alternative<Error>(result));
        const Error &error = std::get<Error>(result);
        // A part of the message is enough, so rows can leave out names and limits that they do not
        // care about; the whole message is shown on failure.
        QVERIFY2(error.message.contains(message), qPrintable(error.message));
        if (line >= 0)
            QCOMPARE(error.line, line);
    }

    // The message also tells the test what to expect of the same bytes as a file: one that begins
    // with "A <" is wrong in both readings, while the others object to the number of widgets or
    // the size, which a file may have.
    void fragment_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message"); // as a fragment; none for one it reads
        const QByteArray one = formFile(button("a"));
        QTest::newRow("one-widget") << one << QString();
        QTest::newRow("no-widget") << formFile({}) << "holds one widget; this one holds 0";
        QTest::newRow("two-widgets") << formFile(button("a") + button("b")) << "holds one widget; this one holds 2";
        QTest::newRow("a-layout") << formFile(button("a") + "  <layout class=\"QVBoxLayout\" name=\"l\"/>\n") << "A <layout>";
        // Blanks after the end bring the text to exactly the limit, which still counts as allowed;
        // the next row is one byte longer.
        QTest::newRow("at-its-largest") << one + QByteArray(limits::maxFragmentBytes - one.size(), ' ') << QString();
        QTest::newRow("a-byte-beyond") << one + QByteArray(limits::maxFragmentBytes + 1 - one.size(), ' ') << "up to 68 MB";
    }

    // The clipboard's fragment is read by the same reader as a file, to a
    // form of one widget within a byte limit of its own; as a file, whose
    // limit holds a fragment's, each of these reads as the form it is.
    void fragment()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        const auto asFragment = read(bytes, Reading::Fragment);
        const auto asFile = read(bytes);
        if (message.isEmpty()) {
            QVERIFY(std::holds_alternative<Form>(asFragment));
            // The way of reading may decide whether bytes are accepted, but not what form they
            // give.
            QCOMPARE(std::get<Form>(asFragment), std::get<Form>(asFile));
            return;
        }
        QVERIFY(std::holds_alternative<Error>(asFragment));
        QVERIFY2(std::get<Error>(asFragment).message.contains(message), qPrintable(std::get<Error>(asFragment).message));
        // Shows that the refusal came from the fragment's own limits, since the file's reading
        // takes the same bytes. A layout is left out, being refused either way.
        if (!message.startsWith(QLatin1String("A <")))
            QVERIFY(std::holds_alternative<Form>(asFile));
    }

    // The message that names the file, with the line where there is one.
    void errorText()
    {
        // The outer parentheses are needed because the preprocessor would otherwise split the
        // macro's arguments at the commas inside the braces.
        QCOMPARE((Error{QStringLiteral("A <layout>."), 12}.text(QStringLiteral("a.ui"))), QStringLiteral("a.ui, line 12: A <layout>."));
        QCOMPARE((Error{QStringLiteral("The file is empty."), 0}.text(QStringLiteral("a.ui"))), QStringLiteral("a.ui: The file is empty."));
        // A file name may contain what looks like a place marker. Filling in the name first and
        // the line in a second step would put the 3 into the name and give "503.ui".
        QCOMPARE((Error{QStringLiteral("A <layout>."), 3}.text(QStringLiteral("50%1.ui"))), QStringLiteral("50%1.ui, line 3: A <layout>."));
    }

    // What the code that opens a file meets before any byte is read.
    void readFile_data()
    {
        // The kind names a branch of readFile(), which sets up the path accordingly. "missing" has
        // no branch there: nothing is created, and the path leads nowhere.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");
        QTest::newRow("a-form") << "form" << QString();
        QTest::newRow("no-such-file") << "missing" << "There is no such file.";
        QTest::newRow("a-folder") << "folder" << "This is a folder, not a file.";
        // Opening a FIFO to read normally waits for a writer, and there is none here; a reader
        // that did so would hang instead of failing.
        QTest::newRow("a-fifo") << "fifo" << "This is no regular file";
        // /dev/zero never comes to an end, so it has to be refused for what it is and not by
        // reading until the limit.
        QTest::newRow("a-device") << "device" << "This is no regular file";
        QTest::newRow("no-read-permission") << "unreadable" << "permission is denied";
        QTest::newRow("a-symlink-loop") << "loop" << "loop of symbolic links";
        QTest::newRow("a-link-to-nothing") << "dangling" << "There is no such file.";
        QTest::newRow("a-byte-beyond-100-mb") << "large" << "larger than 100 MB";
        QTest::newRow("refused-content") << "empty" << "The file is empty.";
    }
    void readFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QString path = dir.filePath(QStringLiteral("form.ui"));
        // Takes the path by reference and so writes to its current value. A failed QVERIFY leaves
        // only the lambda, not the test, though the test still counts as failed.
        const auto writeFile = [&](const QByteArray &bytes) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(bytes);
        };
        if (kind == QLatin1String("form") || kind == QLatin1String("unreadable")) {
            writeFile(write(forms::everyKind()));
            if (kind == QLatin1String("unreadable")) {
                // Without this, the file would open for root and the row would fail for a reason
                // that has nothing to do with the reader.
                if (geteuid() == 0)
                    QSKIP("root reads a file whatever its permissions say");
                // Comes after the writing, and leaves the owner the right to write but not to
                // read.
                QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
            }
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("form.ui")));
        } else if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (kind == QLatin1String("device")) {
            path = QStringLiteral("/dev/zero");
        } else if (kind == QLatin1String("loop")) {
            // The first link points to a name that does not exist yet; the second creates that
            // name as a link back, which closes the loop.
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("other.ui")), path));
            QVERIFY(QFile::link(path, dir.filePath(QStringLiteral("other.ui"))));
        } else if (kind == QLatin1String("dangling")) {
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("gone.ui")), path));
        } else if (kind == QLatin1String("large")) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // Sets the size without writing the contents, so the row needs no 100 MB of data in
            // memory.
            QVERIFY(file.resize(limits::maxBytes + 1));
        } else if (kind == QLatin1String("empty")) {
            writeFile({});
        }
        // The qualifier is needed: inside the class, the plain name means this test, which hides
        // the function that the using directive brings in.
        const auto result = uiform::readFile(path);
        if (message.isEmpty()) {
            QVERIFY(std::holds_alternative<Form>(result));
            // The same form as from bytes in memory, so the way through the file system adds and
            // removes nothing.
            QCOMPARE(std::get<Form>(result), forms::everyKind());
        } else {
            QVERIFY(std::holds_alternative<Error>(result));
            QVERIFY2(std::get<Error>(result).message.contains(message), qPrintable(std::get<Error>(result).message));
        }
    }
};

// Runs the tests with a QCoreApplication, so they need no display. The include after it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(UiFormatTest)
#include "tst_uiformat.moc"
