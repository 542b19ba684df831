#include "geometry.h"
#include "kept.h"
#include "names.h"
#include "uiform.h"

#include <QXmlStreamReader>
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

// A text as XML can hold it: a character that XML 1.0 has no place for (a
// control character but tab, line feed and carriage return, a lone
// surrogate, U+FFFE and U+FFFF) becomes U+FFFD.
QString xmlText(const QString &text)
{
    QString out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char16_t c = out[i].unicode();
        const bool control = c < 0x20 && c != '\t' && c != '\n' && c != '\r';
        bool lone = false;
        if (QChar::isHighSurrogate(c))
            lone = i + 1 >= out.size() || !QChar::isLowSurrogate(out[i + 1].unicode());
        else if (QChar::isLowSurrogate(c))
            lone = i == 0 || !QChar::isHighSurrogate(out[i - 1].unicode());
        if (control || lone || c == 0xFFFE || c == 0xFFFF)
            out[i] = QChar::ReplacementCharacter;
        else if (QChar::isHighSurrogate(c))
            ++i;
    }
    return out;
}

// An element of text.
void writeTextElement(QXmlStreamWriter &writer, const QString &tag, const QString &text)
{
    writer.writeStartElement(tag);
    writeText(writer, text);
    writer.writeEndElement();
}

QString twipsText(float value)
{
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}

// The own properties with the kept ones among them; the marks of the text
// that the writer writes itself (`text`) dress that text and are no
// property of their own.
void writeProperties(QXmlStreamWriter &writer, const QList<Write> &own, const QList<KeptProperty> &kept,
                     QLatin1StringView text)
{
    const auto writeKeptOne = [&](const KeptProperty &property) {
        if (property.name != text)
            writeKept(writer, property.xml);
    };
    qsizetype next = 0;
    for (qsizetype i = 0; i < own.size(); ++i) {
        while (next < kept.size() && kept[next].after <= i)
            writeKeptOne(kept[next++]);
        own[i](writer);
    }
    while (next < kept.size())
        writeKeptOne(kept[next++]);
}

// A text for the user, with the marks for translators it came with.
Write textProperty(const QString &name, const QString &value, const QList<KeptProperty> &kept)
{
    const auto marked = std::find_if(kept.begin(), kept.end(), [&](const KeptProperty &p) { return p.name == name; });
    const QXmlStreamAttributes attributes = marked == kept.end() ? QXmlStreamAttributes() : marksOf(marked->xml);
    return [=](QXmlStreamWriter &writer) {
        writer.writeStartElement(QStringLiteral("property"));
        writer.writeAttribute(QStringLiteral("name"), name);
        writer.writeStartElement(QStringLiteral("string"));
        writer.writeAttributes(attributes);
        writeText(writer, xmlText(value));
        writer.writeEndElement();
        writer.writeEndElement();
    };
}

Write property(const QString &name, bool dynamic, const QString &tag, const QString &value)
{
    return [=](QXmlStreamWriter &writer) {
        writer.writeStartElement(QStringLiteral("property"));
        writer.writeAttribute(QStringLiteral("name"), name);
        if (dynamic)
            writer.writeAttribute(QStringLiteral("stdset"), QStringLiteral("0"));
        writeTextElement(writer, tag, value);
        writer.writeEndElement();
    };
}

// A string property that is no text for the user, so that uic does not put
// it up for translation.
Write untranslated(const QString &name, const QString &value)
{
    return [=](QXmlStreamWriter &writer) {
        writer.writeStartElement(QStringLiteral("property"));
        writer.writeAttribute(QStringLiteral("name"), name);
        writer.writeAttribute(QStringLiteral("stdset"), QStringLiteral("0"));
        writer.writeStartElement(QStringLiteral("string"));
        writer.writeAttribute(QStringLiteral("notr"), QStringLiteral("true"));
        writer.writeCharacters(value);
        writer.writeEndElement();
        writer.writeEndElement();
    };
}

Write rect(const QString &name, bool dynamic, const QString &tag, const std::array<QString, 4> &values)
{
    return [=](QXmlStreamWriter &writer) {
        writer.writeStartElement(QStringLiteral("property"));
        writer.writeAttribute(QStringLiteral("name"), name);
        if (dynamic)
            writer.writeAttribute(QStringLiteral("stdset"), QStringLiteral("0"));
        writer.writeStartElement(tag);
        writer.writeTextElement(QStringLiteral("x"), values[0]);
        writer.writeTextElement(QStringLiteral("y"), values[1]);
        writer.writeTextElement(QStringLiteral("width"), values[2]);
        writer.writeTextElement(QStringLiteral("height"), values[3]);
        writer.writeEndElement();
        writer.writeEndElement();
    };
}

Write geometryOf(int x, int y, int width, int height)
{
    return rect(QStringLiteral("geometry"), false, QStringLiteral("rect"),
                {QString::number(x), QString::number(y), QString::number(width), QString::number(height)});
}

bool keeps(const QList<KeptProperty> &kept, QLatin1StringView name)
{
    return std::any_of(kept.begin(), kept.end(), [&](const KeptProperty &p) { return p.name == name; });
}

void writeWidget(QXmlStreamWriter &writer, const Widget &widget)
{
    writer.writeStartElement(QStringLiteral("widget"));
    writer.writeAttribute(QStringLiteral("class"), widget.className);
    writer.writeAttribute(QStringLiteral("name"), widget.objectName);
    const bool picture = widget.pool == names::picturePool;
    const geometry::Pixels pixels = geometry::pixelsOf(widget.left, widget.top, widget.width, widget.height);
    // The editor's own properties, in the order that the kept ones count.
    QList<Write> own;
    own.append(geometryOf(pixels.x, pixels.y, pixels.width, pixels.height));
    if (widget.own && picture && !keeps(widget.kept, QLatin1StringView("frameShape")))
        own.append(property(QStringLiteral("frameShape"), false, QStringLiteral("enum"), QStringLiteral("QFrame::Box")));
    if (!picture && !widget.text.isEmpty())
        own.append(textProperty(QStringLiteral("text"), widget.text, widget.kept));
    if (widget.own && widget.pool == names::textBoxPool && !keeps(widget.kept, QLatin1StringView("readOnly")))
        own.append(property(QStringLiteral("readOnly"), false, QStringLiteral("bool"), QStringLiteral("true")));
    if (!widget.visible)
        own.append(property(QStringLiteral("visible"), true, QStringLiteral("bool"), QStringLiteral("false")));
    if (widget.own && !widget.pool.isEmpty())
        own.append(untranslated(names::pool, widget.pool));
    if (widget.own && widget.index >= 0)
        own.append(property(names::index, true, QStringLiteral("number"), QString::number(widget.index)));
    if (!geometry::holdsExactly(pixels, widget.left, widget.top, widget.width, widget.height))
        own.append(rect(names::twips, true, QStringLiteral("rectf"),
                        {twipsText(widget.left), twipsText(widget.top), twipsText(widget.width), twipsText(widget.height)}));
    if (picture && !widget.picture.isEmpty())
        own.append(property(names::picture, true, QStringLiteral("cstring"), QString::fromLatin1(widget.picture.toBase64())));
    writeProperties(writer, own, widget.kept, picture ? QLatin1StringView() : QLatin1StringView("text"));
    writer.writeEndElement();
}

void writeForm(QXmlStreamWriter &writer, const Form &form)
{
    writer.writeStartElement(QStringLiteral("widget"));
    writer.writeAttribute(QStringLiteral("class"), form.className);
    writer.writeAttribute(QStringLiteral("name"), form.objectName);
    QList<Write> own;
    own.append(geometryOf(0, 0, form.width, form.height));
    if (!form.title.isEmpty())
        own.append(textProperty(QStringLiteral("windowTitle"), form.title, form.kept));
    for (const names::Kind &kind : names::kinds) {
        for (const auto &[pool, count] : form.counters) {
            if (pool == kind.pool)
                own.append(property(names::counterPrefix + pool + names::counterSuffix, true, QStringLiteral("number"),
                                    QString::number(count)));
        }
    }
    writeProperties(writer, own, form.kept, QLatin1StringView("windowTitle"));
    for (const Widget &widget : form.widgets)
        writeWidget(writer, widget);
    writer.writeEndElement();
}

} // namespace

QByteArray write(const Form &form)
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(1);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("ui"));
    writer.writeAttribute(QStringLiteral("version"), QStringLiteral("4.0"));
    for (const names::UiElement &element : names::uiElements) {
        if (element.name == QLatin1StringView("class")) {
            writer.writeTextElement(element.name, form.uiClass.isEmpty() ? form.objectName : form.uiClass);
        } else if (element.name == QLatin1StringView("widget")) {
            writeForm(writer, form);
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
