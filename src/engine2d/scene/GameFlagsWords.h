// The two game-flags words, the product-variant bits of the first and its text-layout switch.
// They live here, below the shell that sets them, because the 2D engine's scene and dialog
// factories choose button cuts and badge places by variant and fit captions by the switch; the
// shell's GameFlags.h adds the other bits and the variant helpers.
#pragma once

#include <cstdint>

extern uint32_t g_dwGameFlags;
extern uint32_t g_dwGameFlags2;

// Variant bits of g_dwGameFlags; none of them set means Irda.
constexpr uint32_t GAMEFLAG_ULVO = 0x100000;
constexpr uint32_t GAMEFLAG_BRASK = 0x200000;
constexpr uint32_t GAMEFLAG_PEMRA = 0x400000;
constexpr uint32_t GAMEFLAG_OZUL = 0x2000000;
constexpr uint32_t GAMEFLAG_ANY_VARIANT =
    GAMEFLAG_ULVO | GAMEFLAG_BRASK | GAMEFLAG_PEMRA | GAMEFLAG_OZUL;

// Texts are fitted and paged by cutting at any character (and shortened with a single dot).
constexpr uint32_t GAMEFLAG_CHAR_WRAP = 0x200;
