#pragma once

#include <QLatin1StringView>
#include <array>

// The names that the reader and the writer share: the classes of the
// editor's kinds, the editor's own stdset="0" properties, and the elements
// of <ui> that a file may hold besides the form.
namespace uiform::names {

// Each pool and the Qt class of its members, in the order of the form's
// counters. A label and a picture box are both QLabel; the editor's pool
// property, or a pixmap, tells them apart.
struct Kind {
    QLatin1StringView pool;
    QLatin1StringView className;
};
inline constexpr std::array<Kind, 4> kinds = {{
    {QLatin1StringView("TextBox"), QLatin1StringView("QLineEdit")},
    {QLatin1StringView("Button"), QLatin1StringView("QPushButton")},
    {QLatin1StringView("Text"), QLatin1StringView("QLabel")},
    {QLatin1StringView("Pict"), QLatin1StringView("QLabel")},
}};
inline constexpr QLatin1StringView picturePool("Pict");
inline constexpr QLatin1StringView textBoxPool("TextBox");

// The editor's own properties, all stdset="0": Qt's readers set them as
// dynamic properties and nothing else.
inline constexpr QLatin1StringView pool("oxbeamPool");       // <string>
inline constexpr QLatin1StringView index("oxbeamIndex");     // <number>
inline constexpr QLatin1StringView twips("oxbeamTwips");     // <rectf>, bounds in twips
inline constexpr QLatin1StringView picture("oxbeamPicture"); // <cstring>, base64 of PNG
// A pool's counter on the form: "oxbeam" + pool + "Count", a <number>.
inline constexpr QLatin1StringView counterPrefix("oxbeam");
inline constexpr QLatin1StringView counterSuffix("Count");

// The elements of <ui>, in the order Qt's own writer gives them. Those
// marked kept are taken as the file spells them and written back there.
struct UiElement {
    QLatin1StringView name;
    bool kept;
};
inline constexpr std::array<UiElement, 16> uiElements = {{
    {QLatin1StringView("author"), true},
    {QLatin1StringView("comment"), true},
    {QLatin1StringView("exportmacro"), true},
    {QLatin1StringView("class"), false},
    {QLatin1StringView("widget"), false},
    {QLatin1StringView("layoutdefault"), true},
    {QLatin1StringView("layoutfunction"), true},
    {QLatin1StringView("pixmapfunction"), true},
    {QLatin1StringView("customwidgets"), true},
    {QLatin1StringView("tabstops"), false},
    {QLatin1StringView("includes"), true},
    {QLatin1StringView("resources"), true},
    {QLatin1StringView("connections"), true},
    {QLatin1StringView("designerdata"), true},
    {QLatin1StringView("slots"), true},
    {QLatin1StringView("buttongroups"), true},
}};

// What the writer writes of <resources> and <connections> when the form
// keeps none, as Qt Designer writes them: empty.
inline constexpr std::array<QLatin1StringView, 2> alwaysWritten = {
    QLatin1StringView("resources"), QLatin1StringView("connections")};

} // namespace uiform::names
