#pragma once

#include <cstdint>

// A rectangle by its four edges in form units; Right is Left plus the width
// and Bottom is Top plus the height.
struct EdgeRect {
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = 0;
    int32_t Bottom = 0;

    friend bool operator==(const EdgeRect &, const EdgeRect &) = default;
};
