#pragma once

#include <QString>

struct QMetaObject;
class QWidget;

namespace platform {

class Control;
class Form;

// A form's controls in the order they joined it.
class ControlsCollection {
public:
    explicit ControlsCollection(Form *form) : m_form(form) {}

    int Count() const;
    // By zero-based position; an error past the end.
    Control *Item(int position) const;
    // The first control of that name; an error when there is none.
    Control *Item(const QString &name) const;
    // A new hidden control of a kind ("PictureBox", "TextBox",
    // "CommandButton", "Label") under a name that no control has yet.
    Control *Add(const QString &kind, const QString &name);
    // Takes a control out of the form: by name when one control has it, or
    // a control array's member by name and index.
    void Remove(const QString &name, int index = -1);

private:
    Form *m_form;
};

// A new control of a kind on `parent`; an error when the kind cannot be made.
Control *createControl(const QMetaObject *kind, QWidget *parent);
} // namespace platform
