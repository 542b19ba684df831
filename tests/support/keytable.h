#pragma once

#include <QList>
#include <QString>
#include <Qt>

// The keys a user of the editor reaches for: the ones the checks of a held
// button type in the middle of a gesture, offscreen, through the X server and
// in the random user. A new key is one row here.
namespace keytable {

// Where the focus stands when the key comes: on the selected control, in
// the toolbox, or a row for each.
enum class Focus { Control, Toolbox, Both };

struct Key {
    const char *name;  // as the checks' rows and notes call it
    Qt::Key key;       // as Qt delivers it, Shift+Tab as Qt::Key_Backtab
    Qt::KeyboardModifiers modifiers;
    const char *keysym; // the X server's name of the key itself, without modifiers
    const char *text;   // what the key types, if anything
    Focus focus;
};

inline constexpr Qt::KeyboardModifiers none{};
inline constexpr Qt::KeyboardModifiers shift{Qt::ShiftModifier};
inline constexpr Qt::KeyboardModifiers ctrl{Qt::ControlModifier};
inline constexpr Qt::KeyboardModifiers ctrlShift{Qt::ControlModifier | Qt::ShiftModifier};

inline constexpr Key keys[] = {
    {"Tab", Qt::Key_Tab, none, "Tab", "", Focus::Both},
    {"Shift+Tab", Qt::Key_Backtab, shift, "Tab", "", Focus::Control},
    {"Down", Qt::Key_Down, none, "Down", "", Focus::Toolbox},
    {"Home", Qt::Key_Home, none, "Home", "", Focus::Toolbox},
    {"End", Qt::Key_End, none, "End", "", Focus::Toolbox},
    {"Enter", Qt::Key_Return, none, "Return", "", Focus::Toolbox},
    {"Space", Qt::Key_Space, none, "space", " ", Focus::Toolbox},
    {"Left", Qt::Key_Left, none, "Left", "", Focus::Control},
    {"Shift+Right", Qt::Key_Right, shift, "Right", "", Focus::Control},
    {"Ctrl+Up", Qt::Key_Up, ctrl, "Up", "", Focus::Control},
    {"Ctrl+Shift+Down", Qt::Key_Down, ctrlShift, "Down", "", Focus::Control},
    {"Escape", Qt::Key_Escape, none, "Escape", "", Focus::Control},
    {"Shift+F10", Qt::Key_F10, shift, "F10", "", Focus::Control},
    {"Menu", Qt::Key_Menu, none, "Menu", "", Focus::Control},
    {"Del", Qt::Key_Delete, none, "Delete", "", Focus::Both},
    {"F10", Qt::Key_F10, none, "F10", "", Focus::Control},
    {"Alt", Qt::Key_Alt, none, "Alt_L", "", Focus::Control},
    {"full stop", Qt::Key_Period, none, "period", ".", Focus::Control},
    {"Ctrl+N", Qt::Key_N, ctrl, "n", "", Focus::Both},
    {"Ctrl+Z", Qt::Key_Z, ctrl, "z", "", Focus::Control},
    {"Ctrl+Shift+Z", Qt::Key_Z, ctrlShift, "z", "", Focus::Control},
    {"Ctrl+Y", Qt::Key_Y, ctrl, "y", "", Focus::Toolbox},
    {"Ctrl+X", Qt::Key_X, ctrl, "x", "", Focus::Control},
    {"Ctrl+C", Qt::Key_C, ctrl, "c", "", Focus::Control},
    {"Ctrl+V", Qt::Key_V, ctrl, "v", "", Focus::Control},
    {"Ctrl+D", Qt::Key_D, ctrl, "d", "", Focus::Toolbox},
    {"F2", Qt::Key_F2, none, "F2", "", Focus::Both},
};

// The places a row is checked in: false on the control, true in the toolbox.
inline QList<bool> inToolbox(const Key &k)
{
    switch (k.focus) {
    case Focus::Control:
        return {false};
    case Focus::Toolbox:
        return {true};
    case Focus::Both:
        break;
    }
    return {false, true};
}

// The row's name with where the focus stands, as the checks' rows read.
inline QString rowName(const Key &k, bool inToolbox)
{
    return QString::fromLatin1(k.name) + (inToolbox ? QStringLiteral(" in the toolbox") : QString());
}

// The keys as the X server takes them, modifiers held first:
// "Control_L+Shift_L+Down".
inline QString xKeys(const Key &k)
{
    QString held;
    if (k.modifiers & Qt::ControlModifier)
        held += QStringLiteral("Control_L+");
    if (k.modifiers & Qt::ShiftModifier)
        held += QStringLiteral("Shift_L+");
    return held + QString::fromLatin1(k.keysym);
}

} // namespace keytable
