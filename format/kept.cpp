/*
 * Copies pieces of XML through QXmlStreamReader and QXmlStreamWriter so that their content
 * survives and their layout does not. writeKept pulls tokens one at a time and hands text to
 * writeText; spelled runs the same copy into a fresh buffer, which gives a kept element one fixed
 * layout. marks and marksOf are a pair: one packs a string's attributes into an empty property
 * element, the other reads them back. Nothing is held between calls.
 */
#include "kept.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>

namespace uiform {

void writeText(QXmlStreamWriter &writer, const QString &text)
{
    // A text of n carriage returns splits into n + 1 pieces, and a reference goes before each
    // piece but the first: "\r" gives two empty pieces and one reference.
    const QStringList pieces = text.split(QLatin1Char('\r'));
    for (qsizetype i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            writer.writeEntityReference(QStringLiteral("#13"));
        if (!pieces[i].isEmpty())
            writer.writeCharacters(pieces[i]);
    }
}

void writeKept(QXmlStreamWriter &writer, const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    QString blanks;
    bool pending = false;
    auto last = QXmlStreamReader::NoToken;
    while (!reader.atEnd()) {
        const auto type = reader.readNext();
        if (type == QXmlStreamReader::StartDocument || type == QXmlStreamReader::EndDocument || type == QXmlStreamReader::Invalid)
            continue;
        // Blanks are held back, as the token after them tells whether they are indentation. Blanks
        // in a CDATA section are content and pass through.
        if (type == QXmlStreamReader::Characters && reader.isWhitespace() && !reader.isCDATA()) {
            blanks += reader.text();
            pending = true;
            continue;
        }
        if (pending) {
            // In "<a> <b/></a>" the blank stands before a start tag and is dropped; in "<a> </a>"
            // it stands between a start and an end, so it is written.
            const bool indentation = type == QXmlStreamReader::StartElement
                || (type == QXmlStreamReader::EndElement && last == QXmlStreamReader::EndElement);
            if (!indentation)
                writeText(writer, blanks);
            blanks.clear();
            pending = false;
        }
        if (type == QXmlStreamReader::Characters && !reader.isCDATA())
            writeText(writer, reader.text().toString());
        else
            writer.writeCurrentToken(reader);
        last = type;
    }
}

QByteArray spelled(const QByteArray &xml)
{
    QByteArray out;
    QXmlStreamWriter writer(&out);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(1);
    // QXmlStreamWriter indents nothing before it has written a token of its
    // own: the declaration, dropped again, is that token.
    writer.writeStartDocument();
    writeKept(writer, xml);
    return out.mid(out.indexOf('\n') + 1);
}

bool areMarks(const QXmlStreamAttributes &attributes)
{
    // An element without attributes passes too, as all_of holds for an empty list.
    return std::all_of(attributes.begin(), attributes.end(), [](const QXmlStreamAttribute &a) {
        const QStringView name = a.qualifiedName();
        return name == QLatin1StringView("notr") || name == QLatin1StringView("comment")
            || name == QLatin1StringView("extracomment") || name == QLatin1StringView("id");
    });
}

QByteArray marks(const QString &name, const QXmlStreamAttributes &attributes)
{
    QByteArray out;
    QXmlStreamWriter writer(&out);
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(1);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("property"));
    writer.writeAttribute(QStringLiteral("name"), name);
    writer.writeStartElement(QStringLiteral("string"));
    writer.writeAttributes(attributes);
    writer.writeEndElement();
    writer.writeEndElement();
    return out.mid(out.indexOf('\n') + 1);
}

QXmlStreamAttributes marksOf(const QByteArray &xml)
{
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1StringView("string"))
            return reader.attributes();
    }
    return {};
}

} // namespace uiform
