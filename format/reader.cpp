/*
 * Turns the bytes of a form file into a Form, or into an Error with a message and a line. read
 * checks the size, strips a byte order mark, calls screen, decodes the bytes and runs a Reader
 * over the text. Reader::next takes the tokens from the parser and keeps the depth and the token's
 * start, which the functions above it share. readText and capture leave the parser on the end of
 * their element, so that nextChild can go on from there. A failed check throws a Refusal, which
 * read catches. Tab order and stacking are resolved once the widgets' names are known.
 */
#include "geometry.h"
#include "kept.h"
#include "limits.h"
#include "names.h"
#include "screen.h"
#include "uiform.h"
#include "written.h"

#include <QHash>
#include <QtEndian>
#include <QSet>
#include <QXmlStreamReader>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <optional>

// The reader: one pass over QXmlStreamReader, whose own tag stack holds
// the nesting. Each level of the format (<ui>, the form, a widget, a
// property, its value) has its function, each called from the one above at
// most once at a time: the nesting of calls is that of the format, however
// deep the file, and a file deeper than the limit is refused as the level
// opens. A kept property is read to its end in a loop.
namespace uiform {

namespace {

// What Reader::refuse throws and read turns into an Error, so that a check at whatever depth of
// calls ends the reading with no result to pass up.
struct Refusal {
    QString message;
    int line;
};

// C++'s keywords, which uic cannot take for a member's name.
constexpr auto keywords = std::to_array<const char *>({
    "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case",
    "catch", "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept", "const", "consteval",
    "constexpr", "constinit", "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype",
    "default", "delete", "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern",
    "false", "float", "for", "friend", "goto", "if", "inline", "int", "long", "mutable", "namespace",
    "new", "noexcept", "not", "not_eq", "nullptr", "operator", "or", "or_eq", "private", "protected",
    "public", "register", "reinterpret_cast", "requires", "return", "short", "signed", "sizeof", "static",
    "static_assert", "static_cast", "struct", "switch", "template", "this", "thread_local", "throw",
    "true", "try", "typedef", "typeid", "typename", "union", "unsigned", "using", "virtual", "void",
    "volatile", "wchar_t", "while", "xor", "xor_eq"});

// A name that uic can take for a member of its class.
bool isIdentifier(QStringView name)
{
    // The letters are compared as plain ASCII, since QChar::isLetter would also take letters such
    // as é. A digit is taken from the second character on: "a1" is a name, "1a" is none.
    if (name.isEmpty() || name.size() > limits::maxNameLength)
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        if (!letter && !(i > 0 && c >= '0' && c <= '9'))
            return false;
    }
    const auto same = [&](const char *keyword) { return name == QLatin1StringView(keyword); };
    return std::none_of(keywords.begin(), keywords.end(), same);
}

// What keeps a picture out of a picture box, or nothing. A PNG's header
// gives its size, so that one too large is refused before anything decodes it.
QString pictureFault(const QByteArray &png)
{
    // The checks read a PNG's fixed start: 8 bytes of signature, 4 of chunk length, the type IHDR
    // at 12, then the width at 16 and the height at 20, 4 bytes each. That makes 24 bytes, and the
    // size test comes first so that the reads below stay inside the array. The messages have no
    // subject, as the caller puts one before them.
    if (png.size() < 24 || !png.startsWith("\x89PNG\r\n\x1a\n") || png.mid(12, 4) != "IHDR")
        return QStringLiteral("is no PNG picture.");
    const auto *p = reinterpret_cast<const unsigned char *>(png.constData());
    // Assembles a big-endian number: the bytes 00 00 02 80 give 2 * 256 + 128 = 640. The casts
    // come before the shifts, as a byte of 0x80 or more shifted by 24 would not fit a signed int.
    const auto big = [&](int at) { return (quint32(p[at]) << 24) | (quint32(p[at + 1]) << 16) | (quint32(p[at + 2]) << 8) | p[at + 3]; };
    const quint32 width = big(16), height = big(20);
    if (width == 0 || height == 0 || width > quint32(limits::maxPictureSide) || height > quint32(limits::maxPictureSide))
        return QStringLiteral("is %1 by %2 pixels; a picture box holds up to %3 a side.").arg(width).arg(height).arg(limits::maxPictureSide);
    return {};
}

// Kept properties, each counted among the own ones that stood before it
// in the file, counted again among those of them that the writer writes.
void countWritten(QList<KeptProperty> &kept, const QStringList &ownRead, const QStringList &written)
{
    // before[i] is how many of the first i own properties are written. It has one place more than
    // ownRead, as a kept property can stand after the last own one. With geometry, text and
    // readOnly read and text not written, before is 0, 1, 1, 2, and a kept property that stood
    // after two own ones now stands after one.
    QList<int> before(ownRead.size() + 1, 0);
    for (qsizetype i = 0; i < ownRead.size(); ++i)
        before[i + 1] = before[i] + (written.contains(ownRead[i]) ? 1 : 0);
    for (KeptProperty &property : kept)
        property.after = before[property.after];
}

void countWritten(QList<KeptProperty> &kept, const QStringList &ownRead, const WidgetOwnSet &written)
{
    if (kept.isEmpty())
        return;
    QList<int> before(ownRead.size() + 1, 0);
    for (qsizetype i = 0; i < ownRead.size(); ++i)
        before[i + 1] = before[i] + (holds(written, ownRead[i]) ? 1 : 0);
    for (KeptProperty &property : kept)
        property.after = before[property.after];
}

// A property as it stood in the file, before the widget's end tells which
// of them are the editor's own.
struct Entry {
    QString name;
    // The element as the file spelled it: taken whole for a property the
    // editor does not read; for one it reads, where it stands in the text,
    // made only where it is kept after all, as the editor's own seldom are.
    QByteArray xml;
    // The span in m_text, start and length in characters, that xmlOf cuts out. A length of -1 says
    // that there is no span and that xml holds the element instead.
    qsizetype xmlStart = 0;
    qsizetype xmlLength = -1;
    int line = 0;
    QString valueTag;
    QString value; // the value's text, for a value of one element
    bool valueHasAttributes = false; // beyond notr="true"
    QXmlStreamAttributes valueAttributes;
    geometry::Pixels rect;
    float rectf[4] = {0, 0, 0, 0};
};

// The properties of a child widget that the editor may read itself; any
// other is kept whole, and the widget's end tells which of these are.
constexpr std::array<QLatin1StringView, 10> widgetOwn = {
    QLatin1StringView("geometry"), QLatin1StringView("text"), QLatin1StringView("frameShape"),
    QLatin1StringView("readOnly"), QLatin1StringView("visible"), names::pool,
    names::index, names::twips, names::exactText, names::picture};

// Reads one text once: the names, members, stacking and depth gathered on the way stay in the
// object, so a second form needs a Reader of its own.
class Reader {
public:
    explicit Reader(const QString &text)
        : m_text(text), m_xml(text)
    {
    }

    Form run();

private:
    // Without a line of its own a message gets the line the parser is at. A check made after the
    // parser has moved on passes the line noted earlier, or the message would point past its
    // cause.
    [[noreturn]] void refuse(const QString &message, int line = -1) const
    {
        throw Refusal{message, line < 0 ? int(m_xml.lineNumber()) : line};
    }
    int line() const { return int(m_xml.lineNumber()); }

    QXmlStreamReader::TokenType next();
    bool nextChild(const char *parent);
    QString readText(const char *parent, qsizetype limit = limits::maxTextLength);
    QByteArray capture();
    QByteArray xmlOf(const Entry &entry) const
    {
        return entry.xmlLength < 0 ? entry.xml : QStringView(m_text).mid(entry.xmlStart, entry.xmlLength).toUtf8();
    }
    Entry readProperty(bool ownName, const QString &owner);
    void readUi(Form &form);
    void readForm(Form &form);
    void readWidget(Form &form);
    void readTabstops(Form &form);

    // The subject of a message (`what`, `where`) is made only when one is.
    template <typename Where>
    void checkAttributes(std::initializer_list<const char *> allowed, Where where);
    geometry::Pixels readRect(bool fractional, float *values);
    template <typename What>
    long long number(QStringView text, long long min, long long max, What what, int at = -1);
    template <typename What>
    float twips(QStringView text, bool size, What what);

    // A reference, not a copy: the text has to outlive the Reader. Offsets given by m_xml are used
    // as positions in it, so both must be given the same string.
    const QString &m_text;
    QXmlStreamReader m_xml;
    // The number of elements open: raised on a start tag and lowered on an end tag, so right after
    // an element's end it is one less than inside it.
    int m_depth = 0;
    qint64 m_tokenStart = 0;
    int m_widgets = 0;
    // Holds the form's name as well, so that no widget can take it; m_widgetNames leaves it out,
    // so that a tab stop cannot name the form.
    QSet<QString> m_names;       // of the form and its widgets
    QSet<QString> m_widgetNames; // of its widgets
    // The value is a place in form.widgets. Those places hold while widgets are being read, as the
    // stacking order moves widgets only after the last of them.
    QHash<std::pair<QString, int>, int> m_members; // a pool's member: where it stands
    QStringList m_zorder;
    int m_zorderLine = 0;
    QList<int> m_tabstopLines;
};

QXmlStreamReader::TokenType Reader::next()
{
    // The search for "<" goes backwards from this offset. In <a>x<b> the text x is at 3 and the
    // tag <b> at 4: with its "<" already taken the offset is 5, without it 4, and from both the
    // search finds 4.
    const qint64 before = m_xml.characterOffset();
    const auto type = m_xml.readNext();
    // Where the token starts: after a text the reader has taken the next
    // tag's "<" already.
    m_tokenStart = type == QXmlStreamReader::StartElement ? m_text.lastIndexOf(QLatin1Char('<'), before) : before;
    switch (type) {
    case QXmlStreamReader::Invalid:
        if (m_xml.error() == QXmlStreamReader::PrematureEndOfDocumentError)
            refuse(QStringLiteral("The file ends before its form does: it was cut short, or it is no form."));
        refuse(QStringLiteral("The file is not well-formed XML: %1").arg(m_xml.errorString()));
    case QXmlStreamReader::StartElement:
        // Counted before the test, so 16 nested elements pass and the 17th is refused at its start
        // tag.
        if (++m_depth > limits::maxDepth)
            refuse(QStringLiteral("The elements nest deeper than %1 levels.").arg(limits::maxDepth));
        break;
    case QXmlStreamReader::EndElement:
        --m_depth;
        break;
    case QXmlStreamReader::DTD:
    case QXmlStreamReader::EntityReference:
        refuse(QStringLiteral("The file declares a document type or an entity, which the editor refuses."));
    default:
        break;
    }
    return type;
}

// Moves to the next child element of `parent`: true on its start, false on
// the parent's end. Blanks between elements are passed over; text, a
// comment or an instruction there is refused, as it would not be written back.
bool Reader::nextChild(const char *parent)
{
    // Before the root there is no element: the file itself is the place.
    const auto place = [&] {
        return *parent ? QStringLiteral("in <%1>").arg(QLatin1StringView(parent)) : QStringLiteral("before <ui>");
    };
    // The caller must have read the last child to its end: an end tag seen here is taken for the
    // parent's, so a child left half read would end the caller's loop early.
    for (;;) {
        switch (next()) {
        case QXmlStreamReader::StartElement:
            return true;
        case QXmlStreamReader::EndElement:
            return false;
        case QXmlStreamReader::Characters:
            if (!m_xml.isWhitespace()) {
                // The line the text starts at, not the one the reader ends it at.
                const QStringView text = m_xml.text();
                const auto start = std::find_if(text.begin(), text.end(), [](QChar c) { return !c.isSpace(); });
                refuse(QStringLiteral("Text stands %1 where only elements belong.").arg(place()),
                       line() - int(text.count(QLatin1Char('\n'))) + int(QStringView(text.begin(), start).count(QLatin1Char('\n'))));
            }
            break;
        case QXmlStreamReader::Comment:
            refuse(QStringLiteral("A comment %1, which the editor could not write back.").arg(place()));
        case QXmlStreamReader::ProcessingInstruction:
            refuse(QStringLiteral("A processing instruction %1, which the editor could not write back.").arg(place()));
        default:
            refuse(QStringLiteral("Unexpected content %1.").arg(place()));
        }
    }
}

// The text of the element just opened, to its end.
QString Reader::readText(const char *parent, qsizetype limit)
{
    // A text can come as several tokens, for example around a CDATA section, so the limit is held
    // against the sum before a piece is added. An empty element gives an empty string. A comment
    // inside the text is refused, as it would split it unseen.
    QString text;
    for (;;) {
        switch (next()) {
        case QXmlStreamReader::Characters:
            if (text.size() + m_xml.text().size() > limit)
                refuse(QStringLiteral("A text in <%1> is longer than %2 characters.").arg(QLatin1StringView(parent), QString::number(limit)));
            text += m_xml.text();
            break;
        case QXmlStreamReader::EndElement:
            return text;
        case QXmlStreamReader::StartElement:
            refuse(QStringLiteral("An element <%1> inside <%2>, which holds only text.")
                       .arg(m_xml.name(), QLatin1StringView(parent)));
        default:
            refuse(QStringLiteral("Unexpected content in <%1>, which holds only text.").arg(QLatin1StringView(parent)));
        }
    }
}

// The element just opened, read to its end and given as the file spelled it.
QByteArray Reader::capture()
{
    // Both are taken while the element is still open: next overwrites m_tokenStart, and an end tag
    // lowers the depth before it is compared. For an element at depth 4, a child's end leaves 4
    // and the loop goes on; its own end leaves 3 and the loop stops.
    const qint64 start = m_tokenStart;
    const int depth = m_depth;
    while (next() != QXmlStreamReader::EndElement || m_depth >= depth) {
    }
    return QStringView(m_text).mid(start, m_xml.characterOffset() - start).toUtf8();
}

// Looks at the start tag the parser stands on, so it has to run before the next token is read. An
// attribute outside the list is refused by its qualified name, prefix included.
template <typename Where>
void Reader::checkAttributes(std::initializer_list<const char *> allowed, Where where)
{
    for (const QXmlStreamAttribute &attribute : m_xml.attributes()) {
        const bool known = std::any_of(allowed.begin(), allowed.end(),
                                       [&](const char *name) { return attribute.qualifiedName() == QLatin1StringView(name); });
        if (!known)
            refuse(QStringLiteral("%1 has an attribute %2, which the editor does not know.").arg(where(), attribute.qualifiedName()));
    }
}

// A number's text as Latin-1 (a character beyond it as '?', as
// QString::toLatin1 gives it), on the stack where it is as short as a
// number's text is.
class Digits {
public:
    // m_data points at m_buffer inside the object or at the bytes of m_long, so a Digits is made
    // where it is used and not copied.
    explicit Digits(QStringView text)
    {
        const QStringView trimmed = text.trimmed();
        if (trimmed.size() > qsizetype(sizeof m_buffer)) {
            m_long = trimmed.toLatin1();
            m_data = m_long.constData();
            m_size = m_long.size();
            return;
        }
        for (qsizetype i = 0; i < trimmed.size(); ++i) {
            const char16_t c = trimmed[i].unicode();
            // A character beyond Latin-1 becomes "?", at which std::from_chars stops, so it cannot
            // pass for a digit.
            m_buffer[i] = c < 0x100 ? char(c) : '?';
        }
        m_data = m_buffer;
        m_size = trimmed.size();
    }
    const char *constData() const { return m_data; }
    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }

private:
    char m_buffer[64];
    QByteArray m_long;
    const char *m_data = nullptr;
    qsizetype m_size = 0;
};

// The callable `what` gives the message its subject. `at` is for a value checked after the parser
// has left it; -1 stands for the parser's line.
template <typename What>
long long Reader::number(QStringView text, long long min, long long max, What what, int at)
{
    const Digits digits(text);
    long long value = 0;
    // std::from_chars ignores the locale and stops at the first character that is no part of a
    // number: for "12px" it stops at the p, short of the end, and the text is refused.
    const auto result = std::from_chars(digits.constData(), digits.constData() + digits.size(), value);
    if (digits.isEmpty() || result.ptr != digits.constData() + digits.size()) {
        if (result.ec == std::errc::result_out_of_range)
            refuse(QStringLiteral("%1 is %2, beyond the range from %3 to %4.").arg(what(), text.trimmed(), QString::number(min), QString::number(max)), at);
        refuse(QStringLiteral("%1 is \"%2\", which is no whole number.").arg(what(), text.left(64)), at);
    }
    if (value < min || value > max)
        refuse(QStringLiteral("%1 is %2, beyond the range from %3 to %4.").arg(what(), QString::number(value), QString::number(min), QString::number(max)), at);
    return value;
}

template <typename What>
float Reader::twips(QStringView text, bool size, What what)
{
    const Digits digits(text);
    float value = 0;
    // A fraction and an exponent are taken: "1.5e3" gives 1500. The words inf and nan parse as
    // well, which is why the value is also tested for being finite.
    const auto result = std::from_chars(digits.constData(), digits.constData() + digits.size(), value,
                                        std::chars_format::general);
    if (digits.isEmpty() || result.ec != std::errc() || result.ptr != digits.constData() + digits.size()
        || !std::isfinite(value))
        refuse(QStringLiteral("%1 is \"%2\", which is no number of twips.").arg(what(), text.left(64)));
    if (!limits::holdsTwips(value, size)) {
        // 2147483647 reads as the float 2147483648: the message says so.
        QString given = text.trimmed().toString();
        // The given text and the float are compared as doubles. "2147483647" differs from its
        // float by one, so the message adds 2147483648; "4294967296" is a float exactly, so
        // nothing is added.
        if (double(value) != given.toDouble())
            given += QStringLiteral(" (%1 as the float a control holds)").arg(double(value), 0, 'f', 0);
        refuse(size ? QStringLiteral("%1 is %2 twips; a size lies between 0 and %3.").arg(what(), given).arg(limits::maxTwips, 0, 'f', 0)
                    : QStringLiteral("%1 is %2 twips, beyond %3 or below %4.")
                          .arg(what(), given)
                          .arg(limits::maxTwips, 0, 'f', 0)
                          .arg(limits::minTwips, 0, 'f', 0));
    }
    return value;
}

// A <rect> (pixels) or <rectf> (twips) just opened: its x, y, width and
// height, each once.
geometry::Pixels Reader::readRect(bool fractional, float *values)
{
    // The order gives the index k used below and in Entry::rectf: 0 and 1 are the place, 2 and 3
    // the size. The file may give the four in another order.
    static constexpr std::array<const char *, 4> parts = {"x", "y", "width", "height"};
    const char *tag = fractional ? "rectf" : "rect";
    bool seen[4] = {false, false, false, false};
    int pixels[4] = {0, 0, 0, 0};
    while (nextChild(tag)) {
        const auto part = std::find_if(parts.begin(), parts.end(),
                                       [&](const char *name) { return m_xml.name() == QLatin1StringView(name); });
        if (part == parts.end())
            refuse(QStringLiteral("An element <%1> in <%2>, which holds x, y, width and height.")
                       .arg(m_xml.name(), QLatin1StringView(tag)));
        const auto k = size_t(part - parts.begin());
        if (seen[k])
            refuse(QStringLiteral("The %1 of a <%2> is given twice.").arg(QLatin1StringView(*part), QLatin1StringView(tag)));
        seen[k] = true;
        const bool size = k >= 2;
        const QString text = readText(*part, 64);
        // A <rectf> fills the caller's array and leaves the pixels at 0; a <rect> fills the pixels
        // and leaves the array as it was.
        if (fractional)
            values[k] = twips(text, size, [&] { return QStringLiteral("The %1").arg(QLatin1StringView(*part)); });
        else
            pixels[k] = int(number(text, size ? 0 : std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                                   [&] { return QStringLiteral("The %1 in pixels").arg(QLatin1StringView(*part)); }));
    }
    if (!std::all_of(std::begin(seen), std::end(seen), [](bool b) { return b; }))
        refuse(QStringLiteral("A <%1> lacks one of x, y, width and height.").arg(QLatin1StringView(tag)));
    return {pixels[0], pixels[1], pixels[2], pixels[3]};
}

// A <property> just opened. A property the editor reads (`ownName`) has its
// value read here; any other is taken whole as the file spelled it.
Entry Reader::readProperty(bool ownName, const QString &owner)
{
    Entry entry;
    entry.line = line();
    entry.name = m_xml.attributes().value(QLatin1StringView("name")).toString();
    if (entry.name.isEmpty())
        refuse(QStringLiteral("A property of %1 has no name.").arg(owner));
    // The value is not looked at on this way out, but capture reads through next, so the depth
    // limit and the ban on document types and entities hold inside it too.
    if (!ownName) {
        entry.xml = capture();
        return entry;
    }
    // Saved before nextChild moves m_tokenStart on to the value's element.
    const qint64 start = m_tokenStart;
    checkAttributes({"name", "stdset"}, [&] { return QStringLiteral("The property %1 of %2").arg(entry.name, owner); });
    if (!nextChild("property"))
        refuse(QStringLiteral("The property %1 of %2 has no value.").arg(entry.name, owner));
    entry.valueTag = m_xml.name().toString();
    const QXmlStreamAttributes attributes = m_xml.attributes();
    entry.valueAttributes = attributes;
    // A lone notr="true" is excused on the pool property; on another one it counts as an
    // attribute. expect refuses a value that has attributes, while a text or a title is tested
    // with areMarks first.
    entry.valueHasAttributes = !attributes.isEmpty()
        && !(attributes.size() == 1 && attributes.value(QLatin1StringView("notr")) == QLatin1StringView("true")
             && entry.name == names::pool);
    // The value's element decides how it is read; whether it fits the property is for the caller
    // to check. A <cstring> may be as long as a file, as it can hold a picture's base64: 4 MB of
    // PNG make about 5.6 million characters, far above maxTextLength.
    if (entry.valueTag == QLatin1StringView("rect"))
        entry.rect = readRect(false, entry.rectf);
    else if (entry.valueTag == QLatin1StringView("rectf"))
        readRect(true, entry.rectf);
    else if (entry.valueTag == QLatin1StringView("cstring"))
        entry.value = readText("cstring", limits::maxBytes);
    else
        entry.value = readText(qPrintable(entry.valueTag));
    // This call also moves the parser on to the property's end tag, which the span noted below has
    // to include.
    if (nextChild("property"))
        refuse(QStringLiteral("The %1 of %2 has more than one value.").arg(entry.name, owner));
    entry.xmlStart = start;
    entry.xmlLength = m_xml.characterOffset() - start;
    return entry;
}

Form Reader::run()
{
    Form form;
    // QXmlStreamReader gives this token first even where the file has no XML declaration.
    if (next() != QXmlStreamReader::StartDocument)
        refuse(QStringLiteral("The file is empty."));
    // The bytes were decoded as UTF-8 before the parser saw them, so a file in another encoding
    // would show wrong characters. A file that declares no encoding passes.
    if (!m_xml.documentEncoding().isEmpty() && m_xml.documentEncoding().compare(QLatin1StringView("UTF-8"), Qt::CaseInsensitive) != 0)
        refuse(QStringLiteral("The file says it is in %1; the editor reads UTF-8 only.").arg(m_xml.documentEncoding()));
    if (!nextChild(""))
        refuse(QStringLiteral("The file holds no element."));
    if (m_xml.name() != QLatin1StringView("ui"))
        refuse(QStringLiteral("The file's first element is <%1>; a form file's is <ui>.").arg(m_xml.name()));
    readUi(form);
    // Blanks may follow the root, while a comment or an instruction there is refused. The loop
    // reads on to the document's end so that what follows the root is seen at all.
    while (!m_xml.atEnd()) {
        const auto type = next();
        if (type == QXmlStreamReader::EndDocument)
            break;
        if (type == QXmlStreamReader::Characters && m_xml.isWhitespace())
            continue;
        refuse(QStringLiteral("Something follows the end of <ui>, which the editor could not write back."));
    }
    return form;
}

void Reader::readUi(Form &form)
{
    const QStringView version = m_xml.attributes().value(QLatin1StringView("version"));
    if (version.isEmpty())
        refuse(QStringLiteral("The <ui> element gives no version; the editor reads version 4.0."));
    if (version != QLatin1StringView("4.0"))
        refuse(QStringLiteral("The file is of version %1; the editor reads version 4.0.").arg(version.left(64)));
    checkAttributes({"version"}, [] { return QStringLiteral("The <ui> element"); });
    bool seenForm = false;
    bool seenClass = false;
    QSet<QString> seen;
    while (nextChild("ui")) {
        const QString name = m_xml.name().toString();
        if (seen.contains(name))
            refuse(QStringLiteral("A second <%1> in <ui>.").arg(name));
        seen.insert(name);
        if (name == QLatin1StringView("widget")) {
            seenForm = true;
            readForm(form);
        } else if (name == QLatin1StringView("class")) {
            seenClass = true;
            form.uiClass = readText("class");
            if (!isIdentifier(form.uiClass))
                refuse(QStringLiteral("The class \"%1\" is no C++ identifier.").arg(form.uiClass.left(64)));
        } else if (name == QLatin1StringView("tabstops")) {
            readTabstops(form);
        } else {
            const auto element = std::find_if(names::uiElements.begin(), names::uiElements.end(),
                                              [&](const names::UiElement &e) { return e.kept && name == e.name; });
            if (element == names::uiElements.end())
                refuse(QStringLiteral("An element <%1>, which the editor can neither show nor keep.").arg(name));
            const int depth = m_depth;
            const qint64 start = m_tokenStart;
            bool empty = true;
            while (next() != QXmlStreamReader::EndElement || m_depth >= depth) {
                if (m_xml.tokenType() != QXmlStreamReader::Characters || !m_xml.isWhitespace())
                    empty = false;
            }
            const bool written = std::find(names::alwaysWritten.begin(), names::alwaysWritten.end(), name)
                != names::alwaysWritten.end();
            // An empty <resources> or <connections> is not stored, since both are in
            // names::alwaysWritten and get written empty anyway. An empty element of another name
            // is stored.
            if (!(empty && written))
                form.elements.append({name, spelled(QStringView(m_text).mid(start, m_xml.characterOffset() - start).toUtf8())});
        }
    }
    if (!seenForm)
        refuse(QStringLiteral("The file holds no form: its <ui> has no <widget>."));
    // An empty uiClass thus stands for a class named like the form: with the class Main and a form
    // named Main it is cleared, with a form named Other it stays. The test waits until here, as
    // <class> can come before the form's name is known.
    if (seenClass && form.uiClass == form.objectName)
        form.uiClass.clear();
    // <tabstops> may stand before the form in the file, so its names are looked up here, with the
    // line that was noted for each.
    for (qsizetype i = 0; i < form.tabstops.size(); ++i) {
        const QString &name = form.tabstops[i];
        if (!m_widgetNames.contains(name))
            refuse(QStringLiteral("The tab order names \"%1\", which is no widget of the form.").arg(name), m_tabstopLines[i]);
    }
}

void Reader::readTabstops(Form &form)
{
    checkAttributes({}, [] { return QStringLiteral("The <tabstops> element"); });
    QSet<QString> seen;
    while (nextChild("tabstops")) {
        if (m_xml.name() != QLatin1StringView("tabstop"))
            refuse(QStringLiteral("An element <%1> in <tabstops>, which holds <tabstop> only.").arg(m_xml.name()));
        m_tabstopLines.append(line());
        const QString name = readText("tabstop", limits::maxNameLength).trimmed();
        if (seen.contains(name))
            refuse(QStringLiteral("The tab order names \"%1\" twice.").arg(name));
        seen.insert(name);
        form.tabstops.append(name);
    }
}

void Reader::readForm(Form &form)
{
    const int formLine = line();
    checkAttributes({"class", "name"}, [] { return QStringLiteral("The form"); });
    form.className = m_xml.attributes().value(QLatin1StringView("class")).toString();
    if (form.className != QLatin1StringView("QWidget") && form.className != QLatin1StringView("QDialog"))
        refuse(QStringLiteral("The form is a %1; the editor opens a QWidget or a QDialog.").arg(form.className.left(64)));
    form.objectName = m_xml.attributes().value(QLatin1StringView("name")).toString();
    if (!isIdentifier(form.objectName))
        refuse(QStringLiteral("The form's name \"%1\" is no C++ identifier.").arg(form.objectName.left(64)));
    m_names.insert(form.objectName);
    const QString owner = QStringLiteral("the form");
    bool geometry = false;
    // How many own properties have been read so far, the same as ownRead.size(). A kept property
    // stores it as its place: a font after geometry and windowTitle gets 2.
    int own = 0;
    QStringList ownRead;
    QSet<QString> properties;
    QHash<QString, int> counters;
    while (nextChild("widget")) {
        // A view into the parser's data, good until the next token, so the branches below do not
        // use it after reading on.
        const QStringView name = m_xml.name();
        if (name == QLatin1StringView("property")) {
            const QString property = m_xml.attributes().value(QLatin1StringView("name")).toString();
            const bool counter = property.startsWith(names::counterPrefix) && property.endsWith(names::counterSuffix);
            // Cuts the pool out of the counter's name: "oxbeamButtonCount" has 17 characters, and
            // less 6 and 5 there remain the 6 of "Button". The result counts only together with
            // `counter`; a name with an unknown pool is kept like a foreign property.
            const QString pool = property.mid(names::counterPrefix.size(),
                                              property.size() - names::counterPrefix.size() - names::counterSuffix.size());
            const bool isPool = counter && std::any_of(names::kinds.begin(), names::kinds.end(), [&](const names::Kind &k) { return k.pool == pool; });
            const bool ownName = property == QLatin1StringView("geometry") || property == QLatin1StringView("windowTitle") || isPool;
            Entry entry = readProperty(ownName, owner);
            if (properties.contains(entry.name))
                refuse(QStringLiteral("The form sets %1 twice.").arg(entry.name), entry.line);
            properties.insert(entry.name);
            if (!ownName) {
                form.kept.append({entry.name, spelled(xmlOf(entry)), own});
                continue;
            }
            const auto expect = [&](const char *tag) {
                if (entry.valueTag != QLatin1StringView(tag) || entry.valueHasAttributes)
                    refuse(QStringLiteral("The %1 of the form is a <%2>; the editor reads it as a plain <%3>.")
                               .arg(entry.name, entry.valueTag, QLatin1StringView(tag)),
                           entry.line);
            };
            if (entry.name == QLatin1StringView("geometry")) {
                expect("rect");
                if (entry.rect.x != 0 || entry.rect.y != 0)
                    refuse(QStringLiteral("The form's geometry starts at %1, %2; a form's starts at 0, 0.").arg(entry.rect.x).arg(entry.rect.y),
                           entry.line);
                form.width = entry.rect.width;
                form.height = entry.rect.height;
                geometry = true;
            } else if (entry.name == QLatin1StringView("windowTitle")) {
                // expect refuses in both cases: either the tag is another one, or an attribute
                // that is no mark has set valueHasAttributes.
                if (entry.valueTag != QLatin1StringView("string") || !areMarks(entry.valueAttributes))
                    expect("string");
                form.title = entry.value;
                // First, as a widget's text's marks stand.
                if (!entry.valueAttributes.isEmpty())
                    form.kept.prepend({entry.name, marks(entry.name, entry.valueAttributes), 0});
            } else {
                expect("number");
                counters.insert(pool, int(number(entry.value, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max(),
                                                 [&] { return QStringLiteral("The counter ") + entry.name; })));
            }
            ownRead.append(entry.name);
            ++own;
        } else if (name == QLatin1StringView("widget")) {
            readWidget(form);
        } else if (name == QLatin1StringView("zorder")) {
            if (m_zorderLine == 0)
                m_zorderLine = line();
            // Gathered for the end of the form, as a <zorder> may name a widget that comes later.
            m_zorder.append(readText("zorder", limits::maxNameLength).trimmed());
        } else if (name == QLatin1StringView("layout") || name == QLatin1StringView("spacer")) {
            refuse(QStringLiteral("A <%1>, which the editor can neither show nor keep: it places widgets "
                                  "only where their geometry says.")
                       .arg(name));
        } else {
            refuse(QStringLiteral("An element <%1> in the form, which the editor can neither show nor keep.").arg(name));
        }
    }
    if (!geometry)
        refuse(QStringLiteral("The form has no geometry, which gives its size."), formLine);
    // Walking kinds rather than the hash gives the counters one fixed order, whatever the file's
    // was. A pool without a counter in the file gets no entry.
    for (const names::Kind &kind : names::kinds) {
        if (counters.contains(kind.pool))
            form.counters.append({QString(kind.pool), counters.value(kind.pool)});
    }
    // The places counted so far include own properties that the writer may leave out; with the
    // form's values read, they are counted again among the written ones. Marks put first have the
    // place 0, which stays 0.
    countWritten(form.kept, ownRead, writtenOwn(form));
    // The stacking, as uic and QUiLoader make it: the widgets in the file's
    // order, then each one <zorder> names raised to the top in turn.
    QSet<QString> raised;
    // With the widgets A, B, C and the order A, C: raising A gives B, C, A, and raising C gives B,
    // A, C. A widget that is not named stays below the raised ones, and the last one named ends on
    // top.
    for (const QString &name : std::as_const(m_zorder)) {
        const auto it = std::find_if(form.widgets.begin(), form.widgets.end(), [&](const Widget &w) { return w.objectName == name; });
        if (it == form.widgets.end())
            refuse(QStringLiteral("The stacking order names \"%1\", which is no widget of the form.").arg(name), m_zorderLine);
        if (raised.contains(name))
            refuse(QStringLiteral("The stacking order names \"%1\" twice.").arg(name), m_zorderLine);
        raised.insert(name);
        // Copied before the erase, which ends the life of the element that `it` points to.
        const Widget widget = *it;
        form.widgets.erase(it);
        form.widgets.append(widget);
    }
}

void Reader::readWidget(Form &form)
{
    Widget widget;
    widget.line = line();
    if (++m_widgets > limits::maxWidgets)
        refuse(QStringLiteral("The form holds more than %1 widgets.").arg(limits::maxWidgets));
    widget.className = m_xml.attributes().value(QLatin1StringView("class")).toString();
    widget.objectName = m_xml.attributes().value(QLatin1StringView("name")).toString();
    const bool known = std::any_of(names::kinds.begin(), names::kinds.end(), [&](const names::Kind &k) { return k.className == widget.className; });
    if (!known)
        refuse(QStringLiteral("A %1 (\"%2\"), a class the editor can neither show nor keep: it shows QLineEdit, "
                              "QPushButton and QLabel.")
                   .arg(widget.className.left(64), widget.objectName.left(64)));
    checkAttributes({"class", "name"}, [&] { return QStringLiteral("The widget \"%1\"").arg(widget.objectName.left(64)); });
    if (!isIdentifier(widget.objectName))
        refuse(QStringLiteral("The name \"%1\" is no C++ identifier.").arg(widget.objectName.left(64)));
    if (m_names.contains(widget.objectName))
        refuse(QStringLiteral("The name \"%1\" is given to two objects.").arg(widget.objectName));
    m_names.insert(widget.objectName);
    m_widgetNames.insert(widget.objectName);
    const QString owner = QLatin1Char('"') + widget.objectName + QLatin1Char('"');

    // The properties are gathered first and judged after the loop: whether a text or a frameShape
    // is the editor's own depends on the pool, and the pool property may come last.
    QList<Entry> entries;
    while (nextChild("widget")) {
        const QStringView name = m_xml.name();
        if (name == QLatin1StringView("widget"))
            refuse(QStringLiteral("A widget inside %1: the editor places widgets on the form only.").arg(owner));
        if (name == QLatin1StringView("layout") || name == QLatin1StringView("spacer"))
            refuse(QStringLiteral("A <%1> in %2, which the editor can neither show nor keep.").arg(name, owner));
        if (name != QLatin1StringView("property"))
            refuse(QStringLiteral("An element <%1> in %2, which the editor can neither show nor keep.").arg(name, owner));
        const QStringView property = m_xml.attributes().value(QLatin1StringView("name"));
        const bool ownName = std::find(widgetOwn.begin(), widgetOwn.end(), property) != widgetOwn.end();
        Entry entry = readProperty(ownName, owner);
        if (std::any_of(entries.begin(), entries.end(), [&](const Entry &e) { return e.name == entry.name; }))
            refuse(QStringLiteral("%1 sets %2 twice.").arg(owner, entry.name), entry.line);
        entries.append(std::move(entry));
    }

    // The pointer goes into entries, which no longer changes from here on, so it stays good to the
    // function's end.
    const auto find = [&](QLatin1StringView name) -> const Entry * {
        const auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry &e) { return e.name == name; });
        return it == entries.end() ? nullptr : &*it;
    };
    const auto expect = [&](const Entry &entry, const char *tag) {
        if (entry.valueTag != QLatin1StringView(tag) || entry.valueHasAttributes)
            refuse(QStringLiteral("The %1 of %2 is a <%3>; the editor reads it as a plain <%4>.")
                       .arg(entry.name, owner, entry.valueTag, QLatin1StringView(tag)),
                   entry.line);
    };
    if (const Entry *pool = find(names::pool)) {
        expect(*pool, "string");
        const auto kind = std::find_if(names::kinds.begin(), names::kinds.end(), [&](const names::Kind &k) { return k.pool == pool->value; });
        if (kind == names::kinds.end())
            refuse(QStringLiteral("%1 is of a pool \"%2\" that the editor does not know.").arg(owner, pool->value.left(64)), pool->line);
        if (kind->className != widget.className)
            refuse(QStringLiteral("%1 is a %2, but of the pool %3, whose members are %4.")
                       .arg(owner, widget.className, pool->value, QString(kind->className)),
                   pool->line);
        widget.pool = pool->value;
    } else {
        // Without a pool property the pool is derived from the class, and `own` is cleared, which
        // further down stops frameShape, readOnly and the exact text from being taken as the
        // editor's. A QLabel goes to Pict if it has a pixmap; the pixmap itself is kept.
        widget.own = false;
        widget.pool = poolOfClass(widget.className, find(QLatin1StringView("pixmap")) != nullptr);
        if (const Entry *index = find(names::index))
            refuse(QStringLiteral("%1 has an index but no pool.").arg(owner), index->line);
    }
    const bool picture = widget.pool == names::picturePool;

    // Which of the properties are the editor's own; each of the others is
    // kept after as many own ones as stood before it.
    int own = 0;
    QStringList ownRead;
    std::optional<QString> exactText;
    const Entry *geometryEntry = nullptr;
    const Entry *twipsEntry = nullptr;
    for (const Entry &entry : std::as_const(entries)) {
        bool isOwn = false;
        if (entry.valueTag.isEmpty()) {
            // kept whole
        } else if (entry.name == QLatin1StringView("geometry")) {
            expect(entry, "rect");
            geometryEntry = &entry;
            isOwn = true;
        } else if (entry.name == QLatin1StringView("text")) {
            // In a picture box the text is not read into the widget but kept as the file spelled
            // it.
            isOwn = !picture;
            if (isOwn) {
                if (entry.valueTag != QLatin1StringView("string") || !areMarks(entry.valueAttributes))
                    expect(entry, "string");
                widget.text = entry.value;
                // The marks dress the text wherever the writer puts it: they
                // stand first, wherever the file had the text.
                if (!entry.valueAttributes.isEmpty())
                    widget.kept.prepend({entry.name, marks(entry.name, entry.valueAttributes), 0});
            }
        } else if (entry.name == QLatin1StringView("frameShape")) {
            // Own just for the value Box, in its short or its scoped spelling, on a picture box
            // that has a pool property. Another shape, or the shape of a label, is kept.
            isOwn = widget.own && picture && entry.valueTag == QLatin1StringView("enum") && !entry.valueHasAttributes
                && (entry.value == QLatin1StringView("QFrame::Box") || entry.value == QLatin1StringView("QFrame::Shape::Box"));
        } else if (entry.name == QLatin1StringView("readOnly")) {
            // The counterpart for a text box: own with a pool property and the plain value true,
            // while a false is kept.
            isOwn = widget.own && widget.pool == names::textBoxPool && entry.valueTag == QLatin1StringView("bool")
                && !entry.valueHasAttributes && entry.value.trimmed() == QLatin1StringView("true");
        } else if (entry.name == QLatin1StringView("visible")) {
            expect(entry, "bool");
            const QString value = entry.value.trimmed();
            if (value != QLatin1StringView("true") && value != QLatin1StringView("false"))
                refuse(QStringLiteral("The visible of %1 is \"%2\", neither true nor false.").arg(owner, value.left(64)), entry.line);
            widget.visible = value == QLatin1StringView("true");
            isOwn = true;
        } else if (entry.name == names::pool) {
            isOwn = true;
        } else if (entry.name == names::index) {
            expect(entry, "number");
            widget.index = int(number(entry.value, 0, limits::maxIndex, [&] { return QStringLiteral("The index of ") + owner; }, entry.line));
            isOwn = true;
        } else if (entry.name == names::twips) {
            expect(entry, "rectf");
            twipsEntry = &entry;
            isOwn = true;
        } else if (entry.name == names::exactText) {
            isOwn = widget.own && !picture;
            if (isOwn) {
                expect(entry, "cstring");
                // Aborting on an error matters: by default Qt skips characters outside the base64
                // alphabet, and a damaged text would decode to something else.
                const auto decoded = QByteArray::fromBase64Encoding(entry.value.trimmed().toLatin1(),
                                                                    QByteArray::AbortOnBase64DecodingErrors);
                if (!decoded || (*decoded).size() % 2 != 0)
                    refuse(QStringLiteral("The exact text of %1 is no base64 of UTF-16.").arg(owner), entry.line);
                const QByteArray &units = *decoded;
                if (units.size() / 2 > limits::maxTextLength)
                    refuse(QStringLiteral("The exact text of %1 is longer than %2 characters.").arg(owner).arg(limits::maxTextLength),
                           entry.line);
                // Made without filling, as the loop sets each unit. The bytes are read low byte
                // first whatever the machine's order: 41 00 gives U+0041, the letter A.
                QString exact(units.size() / 2, Qt::Uninitialized);
                for (qsizetype i = 0; i < exact.size(); ++i)
                    exact[i] = QChar(qFromLittleEndian<char16_t>(units.constData() + 2 * i));
                // Set aside until the loop ends, as the text it is compared with may come after
                // it.
                exactText = exact;
            }
        } else if (entry.name == names::picture) {
            // Outside a picture box the property is kept as it stands, with no check of its base64
            // or its PNG header.
            isOwn = picture;
            if (isOwn) {
                expect(entry, "cstring");
                const auto decoded = QByteArray::fromBase64Encoding(entry.value.trimmed().toLatin1(),
                                                                    QByteArray::AbortOnBase64DecodingErrors);
                if (!decoded)
                    refuse(QStringLiteral("The picture of %1 is no base64 text.").arg(owner), entry.line);
                widget.picture = *decoded;
                if (const QString fault = pictureFault(widget.picture); !fault.isEmpty())
                    refuse(QStringLiteral("The picture of %1 %2").arg(owner, fault), entry.line);
            }
        } else {
            isOwn = false;
        }
        if (isOwn) {
            // An own entry moves the count on, a kept one records it: of geometry, font and text,
            // the font gets 1.
            ownRead.append(entry.name);
            ++own;
        } else {
            widget.kept.append({entry.name, spelled(xmlOf(entry)), own});
        }
    }
    // The exact text refines the text when they agree; a text that another
    // tool changed since wins.
    if (exactText && xmlText(*exactText) == widget.text)
        widget.text = *exactText;
    if (!geometryEntry)
        refuse(QStringLiteral("%1 has no geometry: the editor places widgets only where their geometry says.").arg(owner),
               widget.line);
    const geometry::Pixels &pixels = geometryEntry->rect;
    // The twips refine the pixels when they agree with them; a geometry
    // that another tool changed since wins.
    if (twipsEntry && geometry::pixelsOf(twipsEntry->rectf[0], twipsEntry->rectf[1], twipsEntry->rectf[2], twipsEntry->rectf[3]) == pixels) {
        // Take left 100 and width 100 twips: 100 / 15 = 6.67 gives x 7, and the right edge 200 /
        // 15 = 13.33 gives 13, so the width is 6 pixels. If the file's rect says 7 and 6, the
        // widget gets its 100 and 100 back; the pixels alone would give 105 and 90.
        widget.left = twipsEntry->rectf[0];
        widget.top = twipsEntry->rectf[1];
        widget.width = twipsEntry->rectf[2];
        widget.height = twipsEntry->rectf[3];
    } else {
        widget.left = geometry::twipsOf(pixels.x);
        widget.top = geometry::twipsOf(pixels.y);
        widget.width = geometry::twipsOf(pixels.width);
        widget.height = geometry::twipsOf(pixels.height);
        // A pixel's twips as the float a control holds them: near 32 bits
        // the float rounds up beyond what an edge holds.
        const std::array<std::pair<const char *, float>, 4> bounds = {
            {{"x", widget.left}, {"y", widget.top}, {"width", widget.width}, {"height", widget.height}}};
        // 143165576 pixels are 2147483640 twips, but as a float 2147483648, one more than the
        // largest 32-bit edge. From k = 2 on the bounds are sizes.
        for (size_t k = 0; k < bounds.size(); ++k) {
            if (!limits::holdsTwips(bounds[k].second, k >= 2))
                refuse(QStringLiteral("The %1 of %2 in pixels gives %3 twips, beyond the range of a 32-bit edge.")
                           .arg(QLatin1StringView(bounds[k].first), owner)
                           .arg(double(bounds[k].second), 0, 'f', 0),
                       geometryEntry->line);
        }
    }
    // A widget without a pool property or without an index takes no part, so two foreign labels do
    // not clash.
    if (widget.own && widget.index >= 0) {
        const auto member = std::make_pair(widget.pool, widget.index);
        if (const auto it = m_members.constFind(member); it != m_members.constEnd())
            refuse(QStringLiteral("%1 and \"%2\" are both member %3 of the pool %4.")
                       .arg(owner, form.widgets[*it].objectName).arg(widget.index).arg(widget.pool),
                   widget.line);
        // The widget is appended below, so the list's size now is the place it will have.
        m_members.insert(member, int(form.widgets.size()));
    }
    countWritten(widget.kept, ownRead, writtenOwn(widget));
    form.widgets.append(widget);
}

} // namespace

QString Error::text(const QString &fileName) const
{
    // A line of 0 stands for a message about the input as a whole, and no line is shown.
    return line > 0 ? QStringLiteral("%1, line %2: %3").arg(fileName, QString::number(line), message)
                    : QStringLiteral("%1: %2").arg(fileName, message);
}

QString poolOfClass(const QString &className, bool hasPixmap)
{
    // Two pools share QLabel, so it is settled before the loop, which would stop at Text and never
    // reach Pict. A class that belongs to no pool gives an empty string.
    if (className == QLatin1StringView("QLabel"))
        return hasPixmap ? QString(names::picturePool) : QStringLiteral("Text");
    for (const names::Kind &kind : names::kinds) {
        if (kind.className == className)
            return kind.pool;
    }
    return {};
}

QString classOfPool(const QString &pool)
{
    // Not an exact reverse of poolOfClass: Text and Pict both give QLabel.
    for (const names::Kind &kind : names::kinds) {
        if (kind.pool == pool)
            return kind.className;
    }
    return {};
}

std::variant<Form, Error> read(const QByteArray &bytes, Reading reading)
{
    const bool fragment = reading == Reading::Fragment;
    const qsizetype maxBytes = fragment ? limits::maxFragmentBytes : limits::maxBytes;
    if (bytes.size() > maxBytes)
        return Error{QStringLiteral("The %1 holds %2 bytes; the editor reads %3 of up to %4 MB.")
                         .arg(fragment ? QStringLiteral("fragment") : QStringLiteral("file"))
                         .arg(bytes.size())
                         .arg(fragment ? QStringLiteral("fragments") : QStringLiteral("files"))
                         .arg(maxBytes / (1024 * 1024)),
                     0};
    if (bytes.trimmed().isEmpty())
        return Error{QStringLiteral("The file is empty."), 0};
    // The three bytes of a UTF-8 byte order mark are cut off, so that both screen and the parser
    // start at the text itself.
    const QByteArray body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    if (auto error = screen(body))
        return *error;
    // The Reader keeps a reference to this string, which therefore has to live until run returns.
    const QString text = QString::fromUtf8(body);
    try {
        Form form = Reader(text).run();
        // The count is checked once the fragment has been read in full; a form without a widget is
        // refused like one with two.
        if (fragment && form.widgets.size() != 1)
            return Error{QStringLiteral("A fragment holds one widget; this one holds %1.").arg(form.widgets.size()), 0};
        return form;
    } catch (const Refusal &refusal) {
        // Catches what the Reader's own checks throw; another exception, such as a failed
        // allocation, goes on to the caller.
        return Error{refusal.message, refusal.line};
    }
}

} // namespace uiform
