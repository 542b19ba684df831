#include "kept.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace uiform {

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
                writer.writeCharacters(blanks);
            blanks.clear();
            pending = false;
        }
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
