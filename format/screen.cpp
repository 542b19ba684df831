#include "screen.h"

#include "limits.h"

// Looks at a file's bytes before Qt's XML reader sees any of them. Qt 6.4's
// QXmlStreamReader expands the entities of a document type's internal
// subset without bound (a few hundred bytes can ask for gigabytes) and can
// loop without end on some declarations after the root element, and it has
// no bound on a name's length; so any declaration (<!DOCTYPE, <!ENTITY, ...)
// anywhere, and any name beyond the limit, is refused here. The scan also
// checks the UTF-8 and finds NUL bytes, with their lines.
namespace uiform {

namespace {

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The length of the UTF-8 sequence at `i`, or 0 when it is malformed
// (truncated, overlong, a surrogate or beyond U+10FFFF).
int sequenceLength(const unsigned char *p, qsizetype i, qsizetype n)
{
    const unsigned c = p[i];
    if (c < 0x80)
        return 1;
    int length = 0;
    unsigned min = 0, code = 0;
    if ((c & 0xE0) == 0xC0) {
        length = 2, min = 0x80, code = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        length = 3, min = 0x800, code = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        length = 4, min = 0x10000, code = c & 0x07;
    } else {
        return 0;
    }
    if (i + length > n)
        return 0;
    for (int k = 1; k < length; ++k) {
        if ((p[i + k] & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (p[i + k] & 0x3F);
    }
    if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

std::optional<Error> screen(const QByteArray &bytes)
{
    enum class State { Text, Tag, Quoted, Comment, CData, Instruction };
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    const auto at = [&](qsizetype i, const char *what) {
        for (qsizetype k = 0; what[k]; ++k) {
            if (i + k >= n || p[i + k] != static_cast<unsigned char>(what[k]))
                return false;
        }
        return true;
    };
    State state = State::Text;
    char quote = 0;
    qsizetype run = 0; // the length of the name being read in a tag
    int line = 1;
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c == 0)
            return Error{QStringLiteral("The file holds a NUL byte, which no text file holds."), line};
        const int length = sequenceLength(p, i, n);
        if (length == 0)
            return Error{QStringLiteral("The file is not UTF-8 text: a byte there is no part of a character."), line};
        if (c == '\n')
            ++line;
        switch (state) {
        case State::Text:
            if (c == '<') {
                if (at(i, "<!--")) {
                    state = State::Comment;
                    i += 4;
                    continue;
                }
                if (at(i, "<![CDATA[")) {
                    state = State::CData;
                    i += 9;
                    continue;
                }
                if (at(i, "<!"))
                    return Error{QStringLiteral("The file declares a document type or an entity (<!...>), which the editor "
                                                "refuses: such declarations can make a small file expand without end."),
                                 line};
                if (at(i, "<?")) {
                    state = State::Instruction;
                    i += 2;
                    continue;
                }
                state = State::Tag;
                run = 0;
            }
            break;
        case State::Tag:
            if (c == '"' || c == '\'') {
                state = State::Quoted;
                quote = static_cast<char>(c);
                run = 0;
            } else if (c == '>') {
                state = State::Text;
            } else if (isSpace(static_cast<char>(c)) || c == '=' || c == '/' || c == '<') {
                run = 0;
            } else if (++run > limits::maxNameLength) {
                return Error{QStringLiteral("A name in the file is longer than %1 characters.").arg(limits::maxNameLength),
                             line};
            }
            break;
        case State::Quoted:
            if (c == static_cast<unsigned char>(quote))
                state = State::Tag;
            break;
        case State::Comment:
            if (at(i, "-->")) {
                state = State::Text;
                i += 3;
                continue;
            }
            break;
        case State::CData:
            if (at(i, "]]>")) {
                state = State::Text;
                i += 3;
                continue;
            }
            break;
        case State::Instruction:
            if (at(i, "?>")) {
                state = State::Text;
                i += 2;
                continue;
            }
            break;
        }
        i += length;
    }
    return std::nullopt;
}

} // namespace uiform
