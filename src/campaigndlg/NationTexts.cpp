/*
 * Turns a nation into the pictures and text blocks a dialog shows, and has the dialog create them.
 * The banner function takes its file names from the two path functions and reuses image sets by
 * id; the name function tries the localised text first.
 */
#include "campaigndlg/NationTexts.h"

#include <cstdio>

#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDDialog.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "shell/FileDefs.h"
#include "shell/FontTables.h"
#include "shell/NameLookup.h"

namespace {

constexpr int32_t kNoFlagNumber = 62;

}  // namespace

std::string CDLG_NationFlagPath(int32_t nFlag) {
  char sz[260];
  // The remainder keeps the number to three digits: 1005 becomes 005, 7 becomes 007 and -1 becomes
  // 062.
  std::snprintf(sz, sizeof sz, "%simages\\cmn\\nationflags\\cmn_btn_NationFlag%.3d.bmp",
                FILE_GetVariantFolder(), nFlag < 0 ? kNoFlagNumber : nFlag % 1000);
  return sz;
}

std::string CDLG_FlagBackgroundPath(int32_t nColour) {
  const char* pszColour = GAME_GetColourFileName(nColour);
  if (!pszColour || !*pszColour) return "";
  char sz[260];
  std::snprintf(sz, sizeof sz, "%simages\\cmn\\nationflags\\cmn_btn_NationFlagBkgnd%sMini.bmp",
                FILE_GetVariantFolder(), pszColour);
  return sz;
}

CDDSprite* CDLG_AddNationBanner(CDDDialog& dialog, const CNation* pNation, int32_t nBackSet,
                                int32_t nBackSprite, int32_t nFlagSet, int32_t nFlagSprite,
                                CPoint2i pt, int32_t z) {
  if (!pNation) return nullptr;
  const std::string strBack = CDLG_FlagBackgroundPath(pNation->m_nColourID);
  // A colour without a picture name costs only the background; the flag is still added.
  if (!strBack.empty()) {
    CDDImageSet* pBack = dialog.GetImageSet(nBackSet);
    if (!pBack) pBack = dialog.NewImageSet(strBack.c_str(), nBackSet, 1, 2, false);
    dialog.NewSprite2(pBack, nBackSprite, pt.m_nX, pt.m_nY, z);
  }
  // A set found under this id is taken without comparing its picture, so two nations in one dialog
  // need different set ids.
  CDDImageSet* pFlag = dialog.GetImageSet(nFlagSet);
  if (!pFlag)
    pFlag = dialog.NewButtonImageSet(CDLG_NationFlagPath(pNation->m_nFlagID).c_str(), nFlagSet, -1, true);
  return dialog.NewSprite2(pFlag, nFlagSprite, pt.m_nX, pt.m_nY, z + 1);
}

CTextBlock* CDLG_AddNationName(CDDDialog& dialog, const CNation* pNation, int32_t nID, CPoint2i pt,
                               bool bRulerFallback) {
  if (!pNation) return nullptr;
  const int32_t nTextID = GAME_GetNameTextId(pNation->GetName().GetString());
  if (nTextID >= 1 && nTextID != NAME_TEXT_NOT_FOUND)
    return dialog.NewTextBlockLike(nID, DLG_GetTextBlock(nTextID), pt);
  // No ruler, or no fallback wanted, still yields a block, with an empty text.
  CPerson* pRuler = bRulerFallback ? pNation->GetRuler(false) : nullptr;
  return dialog.NewTextBlock(nID, 0, pRuler ? pRuler->GetDisplayName() : u"", pt);
}
