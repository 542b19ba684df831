#pragma once

#include <cstdint>

// The operating system's pixel call, over the form layer's device contexts.
namespace modAPI {

// Sets one pixel of the surface `hdc` to a colour given as 0x00BBGGRR.
// Returns false for an unknown surface or a point outside it.
bool SetPixelV(uintptr_t hdc, int32_t x, int32_t y, uint32_t colour);

} // namespace modAPI
