#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <tuple>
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
    // The whole <property> element as the file gave it, spelled as Qt's
    // writer spells it (the file's indentation left out).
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
    // The member's pool: "TextBox", "Button", "Text", "Pict". The editor
    // writes it in a stdset="0" property; for a widget of another tool's
    // file, which has none, the reader takes it from the class (see
    // `poolOfClass`), so it is never empty in a form that was read.
    QString pool;
    int index = -1;     // the member's index in its pool, -1 when the file has none
    // Written by this editor: the writer writes the editor's own marks (the
    // pool, the index, a text box's readOnly, a picture box's frame). A
    // widget of another tool's file reads as false and is written back with
    // only what it had and what changed.
    bool own = true;
    // Bounds to the twip, as a control holds them (a float each).
    float left = 0, top = 0, width = 0, height = 0;
    bool visible = true;
    QString text;       // a caption or a text
    QByteArray picture; // a picture box's picture as PNG bytes, or empty
    QList<KeptProperty> kept;
    int line = 0;       // where it starts in the file, for messages
    // The same widget, wherever in a file it stood: `line` is left out.
    friend bool operator==(const Widget &a, const Widget &b)
    {
        const auto fields = [](const Widget &w) {
            return std::tie(w.className, w.objectName, w.pool, w.index, w.own, w.left, w.top, w.width, w.height,
                            w.visible, w.text, w.picture, w.kept);
        };
        return fields(a) == fields(b);
    }
};

// An element of <ui> other than the form, its tab stops and its class
// (an author, custom widgets' declarations, resources or connections that
// are not empty, ...), kept as the file gave it, spelled as a property is;
// the writer writes it at the place Qt's own writer gives that element.
struct KeptElement {
    QString name;
    QByteArray xml;
    friend bool operator==(const KeptElement &, const KeptElement &) = default;
};

struct Form {
    QString className = QStringLiteral("QWidget"); // or QDialog
    QString objectName;
    // The class uic names after <class>, when it is not the object name.
    QString uiClass;
    QString title;      // windowTitle, or empty
    int width = 0;      // the client area in pixels
    int height = 0;
    // Each pool's counter, by the pool's name ("TextBox", "Button", "Text",
    // "Pict"), in that order; a file of another tool leaves them out.
    QList<std::pair<QString, int>> counters;
    QList<Widget> widgets;  // bottom to top
    QStringList tabstops;   // object names in the order Tab follows
    QList<KeptProperty> kept; // the form's own properties kept as written
    QList<KeptElement> elements;
    friend bool operator==(const Form &, const Form &) = default;
};

// Why a file is no form this editor opens: a sentence for the user, and
// the line it names, or 0.
struct Error {
    QString message;
    int line = 0;
    // The message for a file of that name: "name, line 12: message".
    QString text(const QString &fileName) const;
};

// Reads a file's bytes in one pass, within the limits in `limits.h`.
std::variant<Form, Error> read(const QByteArray &bytes);
// Opens a file and reads it: a folder, a device, a FIFO, an unreadable
// file, a link that leads nowhere or one beyond the byte limit is refused
// before anything of it is read.
std::variant<Form, Error> readFile(const QString &path);
// The pool of a widget of that class with no pool of its own: a QLineEdit
// is a text box, a QPushButton a button, a QLabel a picture box when it
// shows a pixmap and a label otherwise; empty for a class the editor
// cannot show.
QString poolOfClass(const QString &className, bool hasPixmap);
// The class the writer writes a member of that pool as, for a widget the
// document makes: QLineEdit, QPushButton or QLabel; empty for no pool.
QString classOfPool(const QString &pool);
// Writes a form; the same form always gives the same bytes.
QByteArray write(const Form &form);

} // namespace uiform
