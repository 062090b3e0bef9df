/*
 * Ties font ids to their files and names. GAME_LoadFonts hands the font manager two paths per id
 * from the file table, and GAME_RegisterFontNames maps each name back to its id.
 */
#include "shell/FontTables.h"

#include <string>

#include "engine2d/text/FontManager.h"
#include "engine2d/text/LocalTextManager.h"
#include "shell/FileDefs.h"

// The position is the font id, so the order must match the file ids counted up from the two font
// bases.
const char16_t* const g_aszFontNames[GAME_NUM_FONTS] = {
    u"Default",
    u"MenuUp",
    u"MenuDown",
    u"ExitUp",
    u"ExitDn",
    u"ExitTitle",
    u"CMenuDesc",
    u"CMenuTitle",
    u"CMenuDescSubtitle",
    u"CMenuOKCancel",
    u"TctcOKCancel",
    u"WrldDefaultTitle",
    u"BttlPanelTabLabelUp",
    u"BttlPanelTabLabelDn",
    u"CLoadSlotNameDn",
    u"CLoadSlotNameUp",
    u"CLoadSlotNameGreyedOut",
    u"OptionsSlotNameDn",
    u"OptionsSlotNameUp",
    u"OptionsSlotNameGreyedOut",
    u"Tooltip",
    u"PalaceDefault",
    u"New_FontDef",
    u"Talk_Dialog",
    u"MultiplayChatYellow",
    u"MultiplayChatRed",
    u"MultiplayChatWhite",
    u"DialogText11",
    u"BookAntiqua_italic",
    u"CmpgnEnd",
    u"Portrait",
};

void GAME_LoadFonts() {
  for (int32_t i = 0; i < GAME_NUM_FONTS; ++i) {
    // Both paths may be composed in the same buffer of the file table: copy the first.
    const std::string image = FILE_GetFileName(FILE_ID_FONT_IMAGE + i);
    // Font 30 takes picture id 9936 and look-up id 9835. The temporary path lives until the call
    // returns.
    g_FontManager.SetFontFiles(i, image.c_str(), FILE_GetFileName(FILE_ID_FONT_LOOKUP + i).c_str());
  }
}

void GAME_RegisterFontNames() {
  if (!g_pLocalTextManager) return;
  for (int32_t i = 0; i < GAME_NUM_FONTS; ++i)
    g_pLocalTextManager->m_FontNameMap.SetAt(g_aszFontNames[i], i);
}

const char* GAME_GetColourFileName(int nColour) { return FILE_GetColourWord(nColour); }
