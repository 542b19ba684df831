#pragma once

#include <QByteArray>
#include <QString>

class QXmlStreamAttributes;
class QXmlStreamWriter;

namespace uiform {

// Text as XML gives it back: a carriage return goes as a character
// reference, as an XML reader turns a bare one into a line feed.
void writeText(QXmlStreamWriter &writer, const QString &text);

// An element kept as a file gave it, written again token by token at the
// writer's depth. The blanks between its elements are the file's
// indentation and give way to the writer's; a text of blanks alone in an
// element is content and stays.
void writeKept(QXmlStreamWriter &writer, const QByteArray &xml);

// An element as Qt's writer spells it at the top level, indenting by one
// blank: what a kept element holds, so that a kept element compares equal
// however the file laid it out.
QByteArray spelled(const QByteArray &xml);

// A text's marks for translators: the attributes of a <string> that the
// editor keeps beside the text it reads (notr, comment, extracomment, id),
// held as a kept property of the text's name whose <string> is empty, so
// that the marks stay however the text changes.
bool areMarks(const QXmlStreamAttributes &attributes);
QByteArray marks(const QString &name, const QXmlStreamAttributes &attributes);
QXmlStreamAttributes marksOf(const QByteArray &xml);

} // namespace uiform
