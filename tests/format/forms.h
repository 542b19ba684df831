#pragma once

#include "format/uiform.h"

// Forms as the document gives them to the writer, for the format's tests,
// the generator of the file that uic compiles at build time and the test
// of Qt's readers.
namespace forms {

inline uiform::Widget member(const char *pool, int index, float left, float top, float width = 1215,
                             float height = 495)
{
    uiform::Widget w;
    w.pool = QLatin1StringView(pool);
    w.className = uiform::classOfPool(w.pool);
    w.index = index;
    w.objectName = QStringLiteral("%1_%2").arg(w.pool).arg(index);
    w.left = left;
    w.top = top;
    w.width = width;
    w.height = height;
    return w;
}

inline uiform::Form form(QList<uiform::Widget> widgets, QList<int> counters = {0, 0, 0, 0})
{
    uiform::Form f;
    f.objectName = QStringLiteral("frmDesign");
    f.width = 456; // 6840 twips
    f.height = 282; // 4230 twips
    const char *pools[] = {"TextBox", "Button", "Text", "Pict"};
    for (int i = 0; i < int(counters.size()); ++i)
        f.counters.append({QLatin1StringView(pools[i]), counters[i]});
    f.widgets = widgets;
    for (const uiform::Widget &w : widgets)
        f.tabstops.append(w.objectName);
    return f;
}

inline uiform::Widget hidden(uiform::Widget w)
{
    w.visible = false;
    return w;
}

inline uiform::Widget withText(uiform::Widget w, const QString &text)
{
    w.text = text;
    return w;
}

// A PNG of one pixel: the reader looks at its header only.
inline QByteArray onePixelPng()
{
    return QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==");
}

// A new document: member 0 of each pool, the picture box alone shown.
inline uiform::Form newDocument()
{
    return form({hidden(member("Button", 0, 3600, 960)), hidden(member("Text", 0, 1200, 2760)),
                 hidden(member("TextBox", 0, 4320, 2760)), member("Pict", 0, 1920, 840)});
}

// Every kind shown, at places that fall on half pixels and whole ones,
// with a hidden member, a picture and captions that XML must escape.
inline uiform::Form everyKind()
{
    uiform::Widget pict = member("Pict", 0, 1920, 840);
    pict.picture = onePixelPng();
    return form({withText(member("Button", 0, 2872.5, 2085), QStringLiteral("&Save <now>")),
                 hidden(member("Button", 1, 120, 120)),
                 withText(member("Text", 0, 1200, 2760, 1500, 247.5), QStringLiteral("\"Größe\" & 'Maß' 日本")),
                 withText(member("TextBox", 0, 4320, 2760), QStringLiteral("read only")),
                 pict},
                {1, 2, 1, 1});
}

} // namespace forms
