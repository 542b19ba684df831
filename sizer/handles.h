#pragma once

#include <array>

// The nine handles as data: where each sits around the control on each axis
// and which edges of the outline it moves.
namespace handles {

enum Id { pTL, pT, pTR, pL, pR, pBL, pB, pBR, pM, Count };

// Before the control's near edge, over its middle, or past its far edge.
enum class Place { Before, Middle, After };
enum class HorizontalEdge { None, Left, Right };
enum class VerticalEdge { None, Top, Bottom };

struct Entry {
    const char *name;
    int mousePointer;
    Place x;
    Place y;
    HorizontalEdge horizontal;
    VerticalEdge vertical;
    // The move handle: twice the size, and it carries the whole box along.
    bool moves;
    // What a screen reader calls it.
    const char *accessibleName;
};

namespace detail {
using enum Place;
constexpr auto NoX = HorizontalEdge::None, Left = HorizontalEdge::Left, Right = HorizontalEdge::Right;
constexpr auto NoY = VerticalEdge::None, Top = VerticalEdge::Top, Bottom = VerticalEdge::Bottom;

inline constexpr std::array<Entry, Count> table = {{
    {"pTL", 8, Before, Before, Left, Top, false, "top-left sizing handle"},
    {"pT", 7, Middle, Before, NoX, Top, false, "top sizing handle"},
    {"pTR", 6, After, Before, Right, Top, false, "top-right sizing handle"},
    {"pL", 9, Before, Middle, Left, NoY, false, "left sizing handle"},
    {"pR", 9, After, Middle, Right, NoY, false, "right sizing handle"},
    {"pBL", 6, Before, After, Left, Bottom, false, "bottom-left sizing handle"},
    {"pB", 7, Middle, After, NoX, Bottom, false, "bottom sizing handle"},
    {"pBR", 8, After, After, Right, Bottom, false, "bottom-right sizing handle"},
    {"pM", 15, Middle, Middle, Left, Top, true, "move handle"},
}};
} // namespace detail

// In creation order: the name, the pointer over it, its place, its edges and
// its name for screen readers.
inline constexpr const std::array<Entry, Count> &table = detail::table;

// The Tag of every handle: a control whose Tag holds this text is a handle
// and not one of the user's controls.
inline constexpr const char *tag = "KRVDragHandle";

} // namespace handles
