/*
 * Supplies the table that turns the shared Brask options dialog into the Ulvo one. The constructor
 * hands the table to the base class, which does the rest of the work, so a change to places, keys
 * or rows is made here.
 */
#include "dialogs/DDDlgOptionsUlvo.h"

#include "shell/OptionsInfo.h"

// Static, because the constructor needs the table before the base class exists. The table is built
// on the first call and lives until the program ends, so references to it stay valid.
const COptionsBraskLayout& CDDDlgOptionsUlvo::UlvoLayout() {
  // The values match the fields of COptionsBraskLayout by position. The first numbers of the six
  // video rows come back in {21} and in the closing list, so renumbering a row touches both.
  static const COptionsBraskLayout layout = {
      "Entering CDDDlgOptionsUlvo::Init\n",
      "Entering CDDDlgOptionsUlvo::SpecificHandleMessage\n",
      "LOCALTEXT_Ulvo_BUTTON_LABEL_RETURN_TO_GAME",
      {"LOCALTEXT_Ulvo_OPTIONMENU_VIDEO_DN", "LOCALTEXT_Ulvo_OPTIONMENU_SOUND_DN",
       "LOCALTEXT_Ulvo_OPTIONMENU_GAMEPLAY_DN"},
      "LOCALTEXT_Ulvo_OPTIONMENU_OPTION_UNTOGGABLE",
      646,
      false,
      false,
      {{68, {26, 96}, 47, 37, "LOCALTEXT_Ulvo_VIDEOMENU_FIRE", &COptionsInfo::m_bFireEffects},
       {69, {26, 130}, 48, 38, "LOCALTEXT_Ulvo_VIDEOMENU_DUST", &COptionsInfo::m_bDustEffects},
       {70,
        {246, 62},
        49,
        39,
        "LOCALTEXT_Ulvo_VIDEOMENU_PRECIPITATION",
        &COptionsInfo::m_bPrecipitationEffects},
       {19, {246, 96}, 46, 18, "LOCALTEXT_Ulvo_VIDEOMENU_FOG", &COptionsInfo::m_bFog},
       {20,
        {246, 130},
        50,
        19,
        "LOCALTEXT_Ulvo_VIDEOMENU_HIGH_DETAIL_TEXTURES",
        &COptionsInfo::m_bHighDetailTextures},
       {21,
        {475, 62},
        51,
        20,
        "LOCALTEXT_Ulvo_VIDEOMENU_HIGH_DETAIL_UNITS",
        &COptionsInfo::m_bHighDetailUnits}},
      {21},
      53,
      54,
      55,
      {475, 130},
      {500, 130},
      {675, 130},
      54,
      {{28, {26, 80}, {26, 72}, 66, {26, 55}, 25, "LOCALTEXT_Ulvo_GAMEPLAYMENU_SCROLL_SPEED"},
       {27, {350, 80}, {350, 72}, 65, {350, 55}, 26, "LOCALTEXT_Ulvo_GAMEPLAYMENU_GAME_SPEED"}},
      {5, 53, 54},
      {19, 20, 68, 69, 70},
  };
  return layout;
}

CDDDlgOptionsUlvo::CDDDlgOptionsUlvo(bool bSlideIn, int32_t nOpenerMode)
    : CDDDlgOptionsBrask(bSlideIn, nOpenerMode, UlvoLayout()) {}
