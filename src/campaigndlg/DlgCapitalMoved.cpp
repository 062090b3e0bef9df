/*
 * Builds the whole notice in the constructor: the base class gets the background, the four
 * pointers are stored, and BuildContents lays out texts, names and banners from them. Each title
 * has an odd text id and its value the next even one, and values take over the font of their
 * title. The Irda build and the others share this one path and differ in text keys, coordinates
 * and decoration.
 */
#include "campaigndlg/DlgCapitalMoved.h"

#include <string>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/NationTexts.h"
#include "dialogs/DialogParts.h"
#include "nations/Nation.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/NameLookup.h"

namespace {

// Joins the build's prefix and the given ending: "MSG" becomes
// "LOCALTEXT_STD_WRLD_CAPITALMOVEDDLG_MSG" outside Irda.
std::string CapitalMovedKey(const char* pszRest) {
  return std::string(GAME_IsIrda() ? "LOCALTEXT_Irda_WRLD_CAPITALMOVEDDLG_"
                                   : "LOCALTEXT_STD_WRLD_CAPITALMOVEDDLG_") +
         pszRest;
}

}  // namespace

CDlgCapitalMoved::CDlgCapitalMoved(CCastle* pOldCapital, CCastle* pNewCapital,
                                   CNation* pConquered, CNation* pConquering)
    : CDDDlgClickableImage(FILE_AddVariantFolder("images\\wrld\\dlgRetreatArmy_bkgnd.bmp").c_str(),
                           CPoint2i(213, 171), false),
      m_pConqueredNation(pConquered),
      m_pConqueringNation(pConquering),
      m_pOldCapital(pOldCapital),
      m_pNewCapital(pNewCapital) {
  m_bStamp = true;
  m_bCloseOnRightClick = true;
  m_nType = DIALOG_TYPE_CAPITAL_MOVED;
  // Has to come after the member initializers, because it reads the nations and castles from the
  // fields.
  BuildContents();
}

void CDlgCapitalMoved::BuildContents() {
  const bool bIrda = GAME_IsIrda();
  if (!bIrda) {
    NewSprite3(FILE_AddVariantFolder("images\\cmn\\cmn_icon_stamp.bmp").c_str(), 4, 4, 1, 1, 30, 25, 1, true);
    NewSprite3(FILE_AddVariantFolder("images\\cmn\\cmn_nation_flee_box.BMP").c_str(), 5, 5, 1, 1, 40, 75, 1,
               true);
  }
  const CCampaignData* pCampaign = m_pConqueredNation ? m_pConqueredNation->m_pCampaignData : nullptr;
  // True when the nation that lost its capital is the player's own. A missing nation or campaign
  // counts as not the player's, so the general message is used.
  const bool bPlayer = pCampaign && pCampaign->m_nPlayerNationID == m_pConqueredNation->m_nID;
  // Picks the coordinate of the running build; the first point is for the other builds, the second
  // for Irda.
  auto at = [bIrda](CPoint2i ptStd, CPoint2i ptIrda) { return bIrda ? ptIrda : ptStd; };
  auto label = [&](int32_t nID, const char* pszRest, CPoint2i pt) {
    return NewTextBlockLike(nID, DLG_GetTextBlockByTag(CapitalMovedKey(pszRest).c_str()), pt);
  };
  label(0, bPlayer ? "MSG_PLAYER" : "MSG", at({65, 27}, {58, 22}));
  // Index 0 to 3 stands for ids 1, 3, 5 and 7. The fonts below are taken by this index, so the
  // order matters.
  CTextBlock* pTitles[4] = {
      label(1, "CONQUEREDNATION_TITLE", at({50, 80}, {58, 75})),
      label(3, "OLDCAPITAL_TITLE", at({85, 100}, {58, 135})),
      label(5, "NEWCAPITAL_TITLE", at({85, 120}, {58, 155})),
      label(7, "CONQUERINGNATION_TITLE", at({328, 80}, {58, 215}))};
  // A name or a capital in the font of its title.
  auto fontOf = [](CTextBlock* pBlock, const CTextBlock* pTitle) {
    if (pBlock && pTitle) pBlock->m_nFontID = pTitle->m_nFontID;
  };
  CTextBlock* pMoved = CDLG_AddNationName(*this, m_pConqueredNation, 2, at({190, 80}, {108, 95}), true);
  CTextBlock* pConqueror =
      CDLG_AddNationName(*this, m_pConqueringNation, 8, at({468, 80}, {108, 235}), true);
  fontOf(pMoved, pTitles[0]);
  fontOf(pConqueror, pTitles[3]);
  const struct {
    const CCastle* pCastle;
    int32_t nID;
    CPoint2i pt;
    const CTextBlock* pTitle;
  } capitals[2] = {{m_pOldCapital, 4, at({190, 100}, {180, 135}), pTitles[1]},
                   {m_pNewCapital, 6, at({190, 120}, {180, 155}), pTitles[2]}};
  // A missing castle leaves its text id unused. The font is set after the block is made, replacing
  // whatever it got from the city's name block.
  for (const auto& c : capitals)
    if (c.pCastle)
      if (CTextBlock* p = NewTextBlockLike(c.nID, DLG_GetTextBlock(GAME_GetCityDisplayName(c.pCastle->GetName())), c.pt))
        p->m_nFontID = c.pTitle ? c.pTitle->m_nFontID : p->m_nFontID;
  // Runs once texts 0 to 8 have been added, since only existing blocks can be found by id; gaps
  // left by missing names are skipped.
  if (!bIrda)
    for (int32_t id = 0; id <= 8; ++id)
      if (CTextBlock* p = GetTextBlock(id)) p->m_nZ = 32717;
  CDLG_AddNationBanner(*this, m_pConqueredNation, 0, 0, 2, 2, at({44, 100}, {58, 95}),
                       bIrda ? 95 : 32666);
  CDLG_AddNationBanner(*this, m_pConqueringNation, 1, 1, 3, 3, at({322, 100}, {58, 235}),
                       bIrda ? 235 : 32666);
}
