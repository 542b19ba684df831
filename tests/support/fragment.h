#pragma once

#include "format/geometry.h"

#include <QByteArray>
#include <QString>

// A clipboard's fragment as another program could write it by hand, apart
// from the editor's own writer: one widget of a pool, its bounds in twips
// as text (so that a row can hold a number that no float holds, or none at
// all) beside the pixels they give, and a caption or a picture's base64.
// Each row changes the parts it is about; a part left null is left out.
struct Fragment {
    QString className = QStringLiteral("QPushButton");
    QString pool = QStringLiteral("Button");
    QString left = QStringLiteral("240");
    QString top = QStringLiteral("360");
    QString width = QStringLiteral("1215");
    QString height = QStringLiteral("495");
    QString textTag = QStringLiteral("string");
    QString text = QStringLiteral("Go");
    QByteArray picture;   // the base64 text of a picture's PNG, or null
    QByteArray beforeUi;  // between the XML declaration and <ui>
    QByteArray inForm;    // in the form after the widget

    static Fragment picturebox(const QByteArray &base64)
    {
        Fragment f;
        f.className = QStringLiteral("QLabel");
        f.pool = QStringLiteral("Pict");
        f.text = QString();
        f.picture = base64;
        return f;
    }

    QByteArray bytes() const
    {
        const auto twips = [](const QString &number) { return number.isNull() ? 0.0f : number.toFloat(); };
        const uiform::geometry::Pixels pixels
            = uiform::geometry::pixelsOf(twips(left), twips(top), twips(width), twips(height));
        const auto rect = [&](const char *tag, const QString &x, const QString &y, const QString &w, const QString &h) {
            QByteArray out = QByteArray("<") + tag + ">";
            const auto part = [&](const char *name, const QString &value) {
                if (!value.isNull())
                    out += QByteArray("<") + name + ">" + value.toUtf8() + "</" + name + ">";
            };
            part("x", x);
            part("y", y);
            part("width", w);
            part("height", h);
            return out + "</" + tag + ">";
        };
        const auto pixel = [](const QString &twipsText, int value) { return twipsText.isNull() ? QString() : QString::number(value); };
        QByteArray widget = "  <widget class=\"" + className.toUtf8() + "\" name=\"control\">\n"
            "   <property name=\"geometry\">"
            + rect("rect", pixel(left, pixels.x), pixel(top, pixels.y), pixel(width, pixels.width), pixel(height, pixels.height))
            + "</property>\n";
        if (!text.isNull())
            widget += "   <property name=\"text\"><" + textTag.toUtf8() + ">" + text.toHtmlEscaped().toUtf8() + "</"
                + textTag.toUtf8() + "></property>\n";
        widget += "   <property name=\"oxbeamPool\" stdset=\"0\"><string notr=\"true\">" + pool.toUtf8() + "</string></property>\n"
                  "   <property name=\"oxbeamTwips\" stdset=\"0\">"
            + rect("rectf", left, top, width, height) + "</property>\n";
        if (!picture.isNull())
            widget += "   <property name=\"oxbeamPicture\" stdset=\"0\"><cstring>" + picture + "</cstring></property>\n";
        widget += "  </widget>\n";
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + beforeUi
            + "<ui version=\"4.0\">\n"
              " <class>Fragment</class>\n"
              " <widget class=\"QWidget\" name=\"Fragment\">\n"
              "  <property name=\"geometry\"><rect><x>0</x><y>0</y><width>0</width><height>0</height></rect></property>\n"
            + widget + inForm + " </widget>\n</ui>\n";
    }
};

// A fragment with one part changed.
template <typename Value>
Fragment with(Fragment fragment, Value Fragment::*part, const Value &value)
{
    fragment.*part = value;
    return fragment;
}
