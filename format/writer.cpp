#include "geometry.h"
#include "kept.h"
#include "names.h"
#include "uiform.h"
#include "written.h"

#include <QBuffer>
#include <QXmlStreamReader>
#include <QtEndian>
#include <QXmlStreamWriter>
#include <charconv>
#include <functional>

// The writer: QXmlStreamWriter indenting by one blank, as Qt Designer
// writes, so that a file of Designer's is written back as it came. Every
// value has one spelling (whole numbers in decimal, twips as the shortest
// decimal that reads back as the same float, enums in their short form)
// and every element its fixed place, so the same form gives the same bytes
// and a change to one widget changes only its lines.
namespace uiform {

namespace {

using Write = std::function<void(QXmlStreamWriter &)>;

// An element of text.
void writeTextElement(QXmlStreamWriter &writer, const QString &tag, const QString &text)
{
    writer.writeStartElement(tag);
    writeText(writer, text);
    writer.writeEndElement();
}

// A text as UTF-16 in little-endian order, any unit at all.
QByteArray utf16Of(const QString &text)
{
    QByteArray units(text.size() * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        qToLittleEndian(text[i].unicode(), units.data() + 2 * i);
    return units;
}

QString twipsText(float value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

// The marks of the text that the writer writes itself (`text`) dress that
// text and are no property of their own.
void writeKeptProperty(QXmlStreamWriter &writer, const KeptProperty &property, QLatin1StringView text)
{
    if (property.name != text)
        writeKept(writer, property.xml);
}

// The own properties with the kept ones among them.
void writeProperties(QXmlStreamWriter &writer, const QList<Write> &own, const QList<KeptProperty> &kept,
                     QLatin1StringView text)
{
    qsizetype next = 0;
    for (qsizetype i = 0; i < own.size(); ++i) {
        while (next < kept.size() && kept[next].after <= i)
            writeKeptProperty(writer, kept[next++], text);
        own[i](writer);
    }
    while (next < kept.size())
        writeKeptProperty(writer, kept[next++], text);
}

// A text for the user, with the marks for translators it came with.
void writeTextProperty(QXmlStreamWriter &writer, const QString &name, const QString &value,
                       const QList<KeptProperty> &kept)
{
    const auto marked = std::find_if(kept.begin(), kept.end(), [&](const KeptProperty &p) { return p.name == name; });
    writer.writeStartElement(QStringLiteral("property"));
    writer.writeAttribute(QStringLiteral("name"), name);
    writer.writeStartElement(QStringLiteral("string"));
    if (marked != kept.end())
        writer.writeAttributes(marksOf(marked->xml));
    writeText(writer, xmlText(value));
    writer.writeEndElement();
    writer.writeEndElement();
}

Write textProperty(const QString &name, const QString &value, const QList<KeptProperty> &kept)
{
    return [=](QXmlStreamWriter &writer) { writeTextProperty(writer, name, value, kept); };
}

void writeProperty(QXmlStreamWriter &writer, const QString &name, bool dynamic, const QString &tag,
                   const QString &value)
{
    writer.writeStartElement(QStringLiteral("property"));
    writer.writeAttribute(QStringLiteral("name"), name);
    if (dynamic)
        writer.writeAttribute(QStringLiteral("stdset"), QStringLiteral("0"));
    writeTextElement(writer, tag, value);
    writer.writeEndElement();
}

Write property(const QString &name, bool dynamic, const QString &tag, const QString &value)
{
    return [=](QXmlStreamWriter &writer) { writeProperty(writer, name, dynamic, tag, value); };
}

// A string property that is no text for the user, so that uic does not put
// it up for translation.
void writeUntranslated(QXmlStreamWriter &writer, QLatin1StringView name, const QString &value)
{
    writer.writeStartElement(QStringLiteral("property"));
    writer.writeAttribute(QStringLiteral("name"), name);
    writer.writeAttribute(QStringLiteral("stdset"), QStringLiteral("0"));
    writer.writeStartElement(QStringLiteral("string"));
    writer.writeAttribute(QStringLiteral("notr"), QStringLiteral("true"));
    writer.writeCharacters(value);
    writer.writeEndElement();
    writer.writeEndElement();
}

void writeRect(QXmlStreamWriter &writer, QLatin1StringView name, bool dynamic, const QString &tag, const QString &x,
               const QString &y, const QString &width, const QString &height)
{
    writer.writeStartElement(QStringLiteral("property"));
    writer.writeAttribute(QStringLiteral("name"), name);
    if (dynamic)
        writer.writeAttribute(QStringLiteral("stdset"), QStringLiteral("0"));
    writer.writeStartElement(tag);
    writer.writeTextElement(QStringLiteral("x"), x);
    writer.writeTextElement(QStringLiteral("y"), y);
    writer.writeTextElement(QStringLiteral("width"), width);
    writer.writeTextElement(QStringLiteral("height"), height);
    writer.writeEndElement();
    writer.writeEndElement();
}

void writeGeometry(QXmlStreamWriter &writer, int x, int y, int width, int height)
{
    writeRect(writer, QLatin1StringView("geometry"), false, QStringLiteral("rect"), QString::number(x),
              QString::number(y), QString::number(width), QString::number(height));
}

Write geometryOf(int x, int y, int width, int height)
{
    return [=](QXmlStreamWriter &writer) { writeGeometry(writer, x, y, width, height); };
}

bool keeps(const QList<KeptProperty> &kept, QLatin1StringView name)
{
    return std::any_of(kept.begin(), kept.end(), [&](const KeptProperty &p) { return p.name == name; });
}

bool isPicture(const Widget &widget)
{
    return widget.pool == names::picturePool;
}

// A text is written where it has characters or marks for translators.
bool writesText(const QString &text, const QList<KeptProperty> &kept, QLatin1StringView name)
{
    return !text.isEmpty() || keeps(kept, name);
}

// The property names of a widget's own properties, by WidgetOwn.
constexpr std::array<QLatin1StringView, size_t(WidgetOwn::Count)> widgetOwnNames = {
    QLatin1StringView("geometry"), QLatin1StringView("frameShape"), QLatin1StringView("text"),
    QLatin1StringView("readOnly"), QLatin1StringView("visible"),   names::pool,
    names::index,                  names::twips,                   names::exactText,
    names::picture};

void writeOwn(QXmlStreamWriter &writer, const Widget &widget, WidgetOwn own, const geometry::Pixels &pixels)
{
    const QLatin1StringView name = nameOf(own);
    switch (own) {
    case WidgetOwn::Geometry:
        writeGeometry(writer, pixels.x, pixels.y, pixels.width, pixels.height);
        break;
    case WidgetOwn::FrameShape:
        writeProperty(writer, name, false, QStringLiteral("enum"), QStringLiteral("QFrame::Box"));
        break;
    case WidgetOwn::Text:
        writeTextProperty(writer, name, widget.text, widget.kept);
        break;
    case WidgetOwn::ReadOnly:
        writeProperty(writer, name, false, QStringLiteral("bool"), QStringLiteral("true"));
        break;
    case WidgetOwn::Visible:
        writeProperty(writer, name, true, QStringLiteral("bool"), QStringLiteral("false"));
        break;
    case WidgetOwn::Pool:
        writeUntranslated(writer, name, widget.pool);
        break;
    case WidgetOwn::Index:
        writeProperty(writer, name, true, QStringLiteral("number"), QString::number(widget.index));
        break;
    case WidgetOwn::Twips:
        writeRect(writer, name, true, QStringLiteral("rectf"), twipsText(widget.left), twipsText(widget.top),
                  twipsText(widget.width), twipsText(widget.height));
        break;
    case WidgetOwn::ExactText:
        writeProperty(writer, name, true, QStringLiteral("cstring"), QString::fromLatin1(utf16Of(widget.text).toBase64()));
        break;
    case WidgetOwn::Picture:
        writeProperty(writer, name, true, QStringLiteral("cstring"), QString::fromLatin1(widget.picture.toBase64()));
        break;
    case WidgetOwn::Count:
        break;
    }
}

// A save writes every widget: its own properties go straight to the
// writer, in the order that the kept ones count, with nothing made per
// property on the way.
void writeWidget(QXmlStreamWriter &writer, const Widget &widget)
{
    writer.writeStartElement(QStringLiteral("widget"));
    writer.writeAttribute(QStringLiteral("class"), widget.className);
    writer.writeAttribute(QStringLiteral("name"), widget.objectName);
    const QLatin1StringView text = isPicture(widget) ? QLatin1StringView() : QLatin1StringView("text");
    const geometry::Pixels pixels = geometry::pixelsOf(widget.left, widget.top, widget.width, widget.height);
    const WidgetOwnSet own = writtenOwn(widget);
    const QList<KeptProperty> &kept = widget.kept;
    qsizetype next = 0;
    int written = 0;
    for (size_t i = 0; i < own.size(); ++i) {
        if (!own.test(i))
            continue;
        while (next < kept.size() && kept[next].after <= written)
            writeKeptProperty(writer, kept[next++], text);
        writeOwn(writer, widget, WidgetOwn(i), pixels);
        ++written;
    }
    while (next < kept.size())
        writeKeptProperty(writer, kept[next++], text);
    writer.writeEndElement();
}

// The editor's own widgets, the bulk of a save, go out as bytes made here
// rather than token by token through QXmlStreamWriter, which encodes each
// piece apart and passes it through QIODevice::write on its own: that was a
// save's larger part. The bytes are those QXmlStreamWriter writes for the
// same widget at that depth, indenting by one blank; a widget whose texts
// hold what only it spells (a character below a blank, a surrogate, U+FFFE
// and above) or that keeps properties of other tools goes through it.
class Spelled {
public:
    explicit Spelled(QByteArray &out)
        : m_out(out)
    {
    }

    // Whether every character of the text is spelled here as
    // QXmlStreamWriter spells it.
    static bool plain(QStringView text)
    {
        return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0xD800; });
    }

    void open(int depth, QLatin1StringView tag)
    {
        indent(depth);
        m_out += '<';
        m_out += tag;
    }
    void attribute(QLatin1StringView name, QStringView value)
    {
        m_out += ' ';
        m_out += name;
        m_out += "=\"";
        escaped(value);
        m_out += '"';
    }
    // One of the format's own words, which need no escaping.
    void attribute(QLatin1StringView name, QLatin1StringView word)
    {
        m_out += ' ';
        m_out += name;
        m_out += "=\"";
        m_out += word;
        m_out += '"';
    }
    void endOpen() { m_out += '>'; }
    void close(int depth, QLatin1StringView tag)
    {
        indent(depth);
        closeHere(tag);
    }
    // An element of text: empty, it closes itself, as QXmlStreamWriter
    // closes an element that holds nothing.
    void textElement(int depth, QLatin1StringView tag, QStringView text)
    {
        open(depth, tag);
        if (text.isEmpty()) {
            m_out += "/>";
            return;
        }
        endOpen();
        escaped(text);
        closeHere(tag);
    }
    void textElement(int depth, QLatin1StringView tag, int value)
    {
        char buffer[16];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        open(depth, tag);
        endOpen();
        m_out.append(buffer, result.ptr - buffer);
        closeHere(tag);
    }

    // A string that uic leaves out of translation; its element opens for
    // the characters, empty or not, as QXmlStreamWriter's writeCharacters
    // opens it.
    void untranslated(int depth, QStringView text)
    {
        open(depth, QLatin1StringView("string"));
        attribute(QLatin1StringView("notr"), u"true");
        endOpen();
        escaped(text);
        closeHere(QLatin1StringView("string"));
    }

private:
    void indent(int depth)
    {
        m_out += '\n';
        m_out.append(depth, ' ');
    }
    void closeHere(QLatin1StringView tag)
    {
        m_out += "</";
        m_out += tag;
        m_out += '>';
    }
    void escaped(QStringView text)
    {
        qsizetype from = 0;
        const auto flush = [&](qsizetype to) {
            if (to > from)
                m_out += text.sliced(from, to - from).toUtf8();
        };
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t c = text[i].unicode();
            const char *entity = c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '&' ? "&amp;" : c == '"' ? "&quot;" : nullptr;
            if (entity || c < 0x80) {
                flush(i);
                from = i + 1;
                if (entity)
                    m_out += entity;
                else
                    m_out += char(c);
            }
        }
        flush(text.size());
    }

    QByteArray &m_out;
};

// A child widget's depth: <ui>, the form, the widget.
constexpr int widgetDepth = 2;

bool spellsHere(const Widget &widget)
{
    return widget.kept.isEmpty() && Spelled::plain(widget.className) && Spelled::plain(widget.objectName)
        && Spelled::plain(widget.pool) && Spelled::plain(widget.text);
}

void spellProperty(Spelled &out, QLatin1StringView name, bool dynamic)
{
    out.open(widgetDepth + 1, QLatin1StringView("property"));
    out.attribute(QLatin1StringView("name"), name);
    if (dynamic)
        out.attribute(QLatin1StringView("stdset"), u"0");
    out.endOpen();
}

void spellValue(Spelled &out, QLatin1StringView name, bool dynamic, QLatin1StringView tag, QStringView value)
{
    spellProperty(out, name, dynamic);
    out.textElement(widgetDepth + 2, tag, value);
    out.close(widgetDepth + 1, QLatin1StringView("property"));
}

void spellRect(Spelled &out, QLatin1StringView name, bool dynamic, QLatin1StringView tag,
               const std::array<QString, 4> &values)
{
    spellProperty(out, name, dynamic);
    out.open(widgetDepth + 2, tag);
    out.endOpen();
    out.textElement(widgetDepth + 3, QLatin1StringView("x"), values[0]);
    out.textElement(widgetDepth + 3, QLatin1StringView("y"), values[1]);
    out.textElement(widgetDepth + 3, QLatin1StringView("width"), values[2]);
    out.textElement(widgetDepth + 3, QLatin1StringView("height"), values[3]);
    out.close(widgetDepth + 2, tag);
    out.close(widgetDepth + 1, QLatin1StringView("property"));
}

void spellOwn(Spelled &out, const Widget &widget, WidgetOwn own, const geometry::Pixels &pixels)
{
    const QLatin1StringView name = nameOf(own);
    switch (own) {
    case WidgetOwn::Geometry:
        spellProperty(out, name, false);
        out.open(widgetDepth + 2, QLatin1StringView("rect"));
        out.endOpen();
        out.textElement(widgetDepth + 3, QLatin1StringView("x"), pixels.x);
        out.textElement(widgetDepth + 3, QLatin1StringView("y"), pixels.y);
        out.textElement(widgetDepth + 3, QLatin1StringView("width"), pixels.width);
        out.textElement(widgetDepth + 3, QLatin1StringView("height"), pixels.height);
        out.close(widgetDepth + 2, QLatin1StringView("rect"));
        out.close(widgetDepth + 1, QLatin1StringView("property"));
        break;
    case WidgetOwn::FrameShape:
        spellValue(out, name, false, QLatin1StringView("enum"), u"QFrame::Box");
        break;
    case WidgetOwn::Text:
        spellValue(out, name, false, QLatin1StringView("string"), widget.text);
        break;
    case WidgetOwn::ReadOnly:
        spellValue(out, name, false, QLatin1StringView("bool"), u"true");
        break;
    case WidgetOwn::Visible:
        spellValue(out, name, true, QLatin1StringView("bool"), u"false");
        break;
    case WidgetOwn::Pool:
        spellProperty(out, name, true);
        out.untranslated(widgetDepth + 2, widget.pool);
        out.close(widgetDepth + 1, QLatin1StringView("property"));
        break;
    case WidgetOwn::Index:
        spellProperty(out, name, true);
        out.textElement(widgetDepth + 2, QLatin1StringView("number"), widget.index);
        out.close(widgetDepth + 1, QLatin1StringView("property"));
        break;
    case WidgetOwn::Twips:
        spellRect(out, name, true, QLatin1StringView("rectf"),
                  {twipsText(widget.left), twipsText(widget.top), twipsText(widget.width), twipsText(widget.height)});
        break;
    case WidgetOwn::ExactText:
        spellValue(out, name, true, QLatin1StringView("cstring"), QString::fromLatin1(utf16Of(widget.text).toBase64()));
        break;
    case WidgetOwn::Picture:
        spellValue(out, name, true, QLatin1StringView("cstring"), QString::fromLatin1(widget.picture.toBase64()));
        break;
    case WidgetOwn::Count:
        break;
    }
}

void spellWidget(Spelled &out, const Widget &widget)
{
    out.open(widgetDepth, QLatin1StringView("widget"));
    out.attribute(QLatin1StringView("class"), widget.className);
    out.attribute(QLatin1StringView("name"), widget.objectName);
    out.endOpen();
    const geometry::Pixels pixels = geometry::pixelsOf(widget.left, widget.top, widget.width, widget.height);
    const WidgetOwnSet own = writtenOwn(widget);
    for (size_t i = 0; i < own.size(); ++i) {
        if (own.test(i))
            spellOwn(out, widget, WidgetOwn(i), pixels);
    }
    out.close(widgetDepth, QLatin1StringView("widget"));
}

// The widgets, each after the form's last property or the widget before:
// where QXmlStreamWriter stands after an element's end, so that what it
// writes next is indented as after a widget of its own.
void writeWidgets(QXmlStreamWriter &writer, QIODevice &device, const QList<Widget> &widgets)
{
    QByteArray bytes;
    Spelled out(bytes);
    const auto flush = [&] {
        device.write(bytes);
        bytes.clear();
    };
    for (const Widget &widget : widgets) {
        if (spellsHere(widget)) {
            spellWidget(out, widget);
            continue;
        }
        flush();
        writeWidget(writer, widget);
    }
    flush();
}

void writeForm(QXmlStreamWriter &writer, QIODevice &device, const Form &form)
{
    writer.writeStartElement(QStringLiteral("widget"));
    writer.writeAttribute(QStringLiteral("class"), form.className);
    writer.writeAttribute(QStringLiteral("name"), form.objectName);
    QList<Write> own;
    for (const QString &name : writtenOwn(form)) {
        if (name == QLatin1StringView("geometry")) {
            own.append(geometryOf(0, 0, form.width, form.height));
        } else if (name == QLatin1StringView("windowTitle")) {
            own.append(textProperty(name, form.title, form.kept));
        } else {
            for (const auto &[pool, count] : form.counters) {
                if (name == names::counterPrefix + pool + names::counterSuffix)
                    own.append(property(name, true, QStringLiteral("number"), QString::number(count)));
            }
        }
    }
    writeProperties(writer, own, form.kept, QLatin1StringView("windowTitle"));
    writeWidgets(writer, device, form.widgets);
    writer.writeEndElement();
}

} // namespace

WidgetOwnSet writtenOwn(const Widget &widget)
{
    const bool picture = isPicture(widget);
    const geometry::Pixels pixels = geometry::pixelsOf(widget.left, widget.top, widget.width, widget.height);
    WidgetOwnSet own;
    own.set(size_t(WidgetOwn::Geometry));
    own.set(size_t(WidgetOwn::FrameShape), widget.own && picture && !keeps(widget.kept, QLatin1StringView("frameShape")));
    own.set(size_t(WidgetOwn::Text), !picture && writesText(widget.text, widget.kept, QLatin1StringView("text")));
    own.set(size_t(WidgetOwn::ReadOnly),
            widget.own && widget.pool == names::textBoxPool && !keeps(widget.kept, QLatin1StringView("readOnly")));
    own.set(size_t(WidgetOwn::Visible), !widget.visible);
    own.set(size_t(WidgetOwn::Pool), widget.own && !widget.pool.isEmpty());
    own.set(size_t(WidgetOwn::Index), widget.own && widget.index >= 0);
    own.set(size_t(WidgetOwn::Twips),
            !geometry::holdsExactly(pixels, widget.left, widget.top, widget.width, widget.height));
    // A text that XML cannot hold whole (a NUL, a lone surrogate) goes
    // exactly beside the one Qt's readers read, as UTF-16 in base64.
    own.set(size_t(WidgetOwn::ExactText), widget.own && !picture && xmlText(widget.text) != widget.text);
    own.set(size_t(WidgetOwn::Picture), picture && !widget.picture.isEmpty());
    return own;
}

QLatin1StringView nameOf(WidgetOwn own)
{
    return widgetOwnNames[size_t(own)];
}

bool holds(const WidgetOwnSet &written, QStringView name)
{
    for (size_t i = 0; i < widgetOwnNames.size(); ++i) {
        if (widgetOwnNames[i] == name)
            return written.test(i);
    }
    return false;
}

QStringList writtenOwn(const Form &form)
{
    QStringList names{QStringLiteral("geometry")};
    if (writesText(form.title, form.kept, QLatin1StringView("windowTitle")))
        names.append(QStringLiteral("windowTitle"));
    for (const names::Kind &kind : names::kinds) {
        for (const auto &[pool, count] : form.counters) {
            if (pool == kind.pool)
                names.append(names::counterPrefix + pool + names::counterSuffix);
        }
    }
    return names;
}

QByteArray write(const Form &form)
{
    QByteArray bytes;
    QBuffer device(&bytes);
    device.open(QIODevice::WriteOnly);
    QXmlStreamWriter writer(&device);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(1);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("ui"));
    writer.writeAttribute(QStringLiteral("version"), QStringLiteral("4.0"));
    for (const names::UiElement &element : names::uiElements) {
        if (element.name == QLatin1StringView("class")) {
            writer.writeTextElement(element.name, form.uiClass.isEmpty() ? form.objectName : form.uiClass);
        } else if (element.name == QLatin1StringView("widget")) {
            writeForm(writer, device, form);
        } else if (element.name == QLatin1StringView("tabstops")) {
            if (form.tabstops.isEmpty())
                continue;
            writer.writeStartElement(element.name);
            for (const QString &name : form.tabstops)
                writer.writeTextElement(QStringLiteral("tabstop"), name);
            writer.writeEndElement();
        } else {
            bool kept = false;
            for (const KeptElement &k : form.elements) {
                if (k.name == element.name) {
                    writeKept(writer, k.xml);
                    kept = true;
                }
            }
            const bool always = std::find(names::alwaysWritten.begin(), names::alwaysWritten.end(), element.name)
                != names::alwaysWritten.end();
            if (!kept && always)
                writer.writeEmptyElement(element.name);
        }
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return bytes;
}

} // namespace uiform
