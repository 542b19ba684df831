#include "geometry.h"
#include "kept.h"
#include "names.h"
#include "uiform.h"
#include "written.h"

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

bool isPicture(const Widget &widget)
{
    return widget.pool == names::picturePool;
}

// A text is written where it has characters or marks for translators.
bool writesText(const QString &text, const QList<KeptProperty> &kept, QLatin1StringView name)
{
    return !text.isEmpty() || keeps(kept, name);
}

void writeWidget(QXmlStreamWriter &writer, const Widget &widget)
{
    writer.writeStartElement(QStringLiteral("widget"));
    writer.writeAttribute(QStringLiteral("class"), widget.className);
    writer.writeAttribute(QStringLiteral("name"), widget.objectName);
    const bool picture = isPicture(widget);
    const geometry::Pixels pixels = geometry::pixelsOf(widget.left, widget.top, widget.width, widget.height);
    // The editor's own properties, in the order that the kept ones count.
    QList<Write> own;
    for (const QString &name : writtenOwn(widget)) {
        if (name == QLatin1StringView("geometry"))
            own.append(geometryOf(pixels.x, pixels.y, pixels.width, pixels.height));
        else if (name == QLatin1StringView("frameShape"))
            own.append(property(name, false, QStringLiteral("enum"), QStringLiteral("QFrame::Box")));
        else if (name == QLatin1StringView("text"))
            own.append(textProperty(name, widget.text, widget.kept));
        else if (name == QLatin1StringView("readOnly"))
            own.append(property(name, false, QStringLiteral("bool"), QStringLiteral("true")));
        else if (name == QLatin1StringView("visible"))
            own.append(property(name, true, QStringLiteral("bool"), QStringLiteral("false")));
        else if (name == names::pool)
            own.append(untranslated(name, widget.pool));
        else if (name == names::index)
            own.append(property(name, true, QStringLiteral("number"), QString::number(widget.index)));
        else if (name == names::twips)
            own.append(rect(name, true, QStringLiteral("rectf"),
                            {twipsText(widget.left), twipsText(widget.top), twipsText(widget.width), twipsText(widget.height)}));
        else if (name == names::exactText)
            own.append(property(name, true, QStringLiteral("cstring"), QString::fromLatin1(utf16Of(widget.text).toBase64())));
        else if (name == names::picture)
            own.append(property(name, true, QStringLiteral("cstring"), QString::fromLatin1(widget.picture.toBase64())));
    }
    writeProperties(writer, own, widget.kept, picture ? QLatin1StringView() : QLatin1StringView("text"));
    writer.writeEndElement();
}

void writeForm(QXmlStreamWriter &writer, const Form &form)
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
    for (const Widget &widget : form.widgets)
        writeWidget(writer, widget);
    writer.writeEndElement();
}

} // namespace

QStringList writtenOwn(const Widget &widget)
{
    const bool picture = isPicture(widget);
    const geometry::Pixels pixels = geometry::pixelsOf(widget.left, widget.top, widget.width, widget.height);
    QStringList names{QStringLiteral("geometry")};
    if (widget.own && picture && !keeps(widget.kept, QLatin1StringView("frameShape")))
        names.append(QStringLiteral("frameShape"));
    if (!picture && writesText(widget.text, widget.kept, QLatin1StringView("text")))
        names.append(QStringLiteral("text"));
    if (widget.own && widget.pool == names::textBoxPool && !keeps(widget.kept, QLatin1StringView("readOnly")))
        names.append(QStringLiteral("readOnly"));
    if (!widget.visible)
        names.append(QStringLiteral("visible"));
    if (widget.own && !widget.pool.isEmpty())
        names.append(names::pool);
    if (widget.own && widget.index >= 0)
        names.append(names::index);
    if (!geometry::holdsExactly(pixels, widget.left, widget.top, widget.width, widget.height))
        names.append(names::twips);
    // A text that XML cannot hold whole (a NUL, a lone surrogate) goes
    // exactly beside the one Qt's readers read, as UTF-16 in base64.
    if (widget.own && !picture && xmlText(widget.text) != widget.text)
        names.append(names::exactText);
    if (picture && !widget.picture.isEmpty())
        names.append(names::picture);
    return names;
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
