#include "kept.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace uiform {

void writeText(QXmlStreamWriter &writer, const QString &text)
{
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
        if (type == QXmlStreamReader::Characters && reader.isWhitespace() && !reader.isCDATA()) {
            blanks += reader.text();
            pending = true;
            continue;
        }
        if (pending) {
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

} // namespace uiform
