#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <variant>

// A form as a `.ui` file holds it, with no widget: what the reader gives
// and the writer takes. The document builds its pools from it and gives one
// back; the clipboard's control is a form of one widget. Lengths the editor
// keeps exactly are in twips; the file's `geometry` holds them in
// device-independent pixels (twips / 15) for Qt's own readers.
namespace uiform {

// A property of a widget that the editor neither reads nor writes itself
// (a font, a tool tip, a style sheet, an unknown stdset="0" one), kept as
// it was written so that a save writes it back where it stood.
struct KeptProperty {
    QString name;
    // The whole <property> element as the file spelled it.
    QByteArray xml;
    // How many of the widget's own properties, in the order the writer
    // writes them, come before it.
    int after = 0;
    friend bool operator==(const KeptProperty &, const KeptProperty &) = default;
};

// One control: a child widget of the form, in stacking order.
struct Widget {
    QString className;  // QLineEdit, QPushButton, QLabel, ...
    QString objectName; // a unique C++ identifier
    // The editor's own, in stdset="0" properties; a file of another tool
    // leaves them out: then `pool` is empty and `index` -1, and the
    // document takes them from the class.
    QString pool;       // "TextBox", "Button", "Text", "Pict"
    int index = -1;     // the member's index in its pool
    // Bounds to the twip, as a control holds them (a float each).
    float left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
    QString text;       // a caption or a text
    QByteArray picture; // a picture box's picture as PNG bytes, or empty
    QList<KeptProperty> kept;
    int line = 0;       // where it starts in the file, for messages
    friend bool operator==(const Widget &, const Widget &) = default;
};

struct Form {
    QString className = QStringLiteral("QWidget");
    QString objectName;
    QString title;      // windowTitle, or empty
    int width = 0;      // the client area in pixels
    int height = 0;
    // Each pool's counter, by the pool's name ("TextBox", "Button", "Text",
    // "Pict"), in that order; a file of another tool leaves them out.
    QList<std::pair<QString, int>> counters;
    QList<Widget> widgets;  // bottom to top
    QStringList tabstops;   // object names in the order Tab follows
    QList<KeptProperty> kept; // the form's own properties kept as written
    friend bool operator==(const Form &, const Form &) = default;
};

// Why a file is no form this editor opens: a sentence for the user, and
// the line it names, or 0.
struct Error {
    QString message;
    int line = 0;
};

// Reads a file's bytes in one pass, within the limits in `limits.h`.
std::variant<Form, Error> read(const QByteArray &bytes);
// Writes a form; the same form always gives the same bytes.
QByteArray write(const Form &form);

} // namespace uiform
