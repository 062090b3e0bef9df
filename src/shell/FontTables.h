// The shell's font and colour tables: the thirty-one fonts by the names that text blocks and
// dialogs use, the font files registered with the font manager, and the lower-case words of the
// eighteen nation colours used in image file names.
#pragma once

#include <cstdint>

// Fonts have the ids 0 to 30; font i is drawn from the picture of file id FILE_ID_FONT_IMAGE + i
// and its look-up file of file id FILE_ID_FONT_LOOKUP + i.
constexpr int GAME_NUM_FONTS = 31;
constexpr int32_t FILE_ID_FONT_LOOKUP = 9805;
constexpr int32_t FILE_ID_FONT_IMAGE = 9906;

// The font names by id ("Default" is font 0, "Portrait" font 30).
extern const char16_t* const g_aszFontNames[GAME_NUM_FONTS];

// Registers every font's picture and look-up file of the running variant with the game's font
// manager; fonts load on first use.
void GAME_LoadFonts();
// Puts every font name, with its id, into the font-name map of the game's localised-text
// manager (nothing when there is none yet).
void GAME_RegisterFontNames();
// The word of a nation colour 0-17 ("red" ... "pale_blue"); "" for any other value.
const char* GAME_GetColourFileName(int nColour);
