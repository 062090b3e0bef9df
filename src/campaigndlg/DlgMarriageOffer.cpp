/*
 * Builds a yes-or-no question about a marriage, with a panel that compares the two nations side by
 * side. The constructor creates everything once, and the base class is left to handle the answer.
 * The nations are looked up from the persons' nation ids through the world mode's campaign data;
 * without that data the panel keeps its labels and shows zeros, but no banners. Sprites and text
 * blocks are numbered separately, so the same small ids occur in both.
 */
#include "campaigndlg/DlgMarriageOffer.h"

#include <cstdio>
#include <string>

#include "campaign/CampaignData.h"
#include "campaigndlg/NationTexts.h"
#include "campaigndlg/WorldModeInterface.h"
#include "dialogs/DialogParts.h"
#include "engine2d/text/TextFitting.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "persons/Person.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/NameLookup.h"

namespace {

constexpr int32_t kMarriageMessageID = 20;
// Puts the panel's texts above the panel picture, which lies at 5.
constexpr int32_t kMarriageTextZ = 32767;

const char* kMarriageNationLabel = "LOCALTEXT_STD_PALACE_MARRIAGEMODE_MARRIAGE_NATION_NAME";
const char* kMarriagePersonLabel = "LOCALTEXT_STD_PALACE_MARRIAGEMODE_MARRIAGE_PERSON_NAME";

// Widens the digits one by one, which works because they are plain ASCII. The longest result,
// "-2147483648", takes 12 of the 16 bytes with its terminator.
std::u16string MarriageNumber(int32_t n) {
  char sz[16];
  std::snprintf(sz, sizeof sz, "%d", n);
  return std::u16string(sz, sz + std::char_traits<char>::length(sz));
}

}  // namespace

CDlgMarriageOffer::CDlgMarriageOffer(CPerson* pFirst, CPerson* pSecond, int32_t nUserValue,
                                     const char* pszMessageKey, const char* pszBackground,
                                     CWorldModeInterface* pWorldMode)
    : CDDDlgConfirm(CPoint2i(213, 171), pszBackground, std::string(FILE_GetFileName(215)).c_str(),
                    std::string(FILE_GetFileName(216)).c_str(), CPoint2i(65, 35),
                    CPoint2i(333, 298), CPoint2i(433, 0), -1, -1, -1, -1, -1, 0x603, false),
      m_pFirstPerson(pFirst),
      m_pSecondPerson(pSecond),
      m_nUserValue(nUserValue),
      m_pWorldMode(pWorldMode) {
  m_nType = DIALOG_TYPE_CONFIRM;
  InitPortraits();
  InitBanners();
  InitInformationBox();
  NewTextBlockLike(kMarriageMessageID, DLG_GetTextBlockByTag(pszMessageKey), CPoint2i(65, 27));
}

// Points into the campaign data, so the result must not outlive it. Null without a world mode or a
// campaign.
CNationList* CDlgMarriageOffer::Nations() const {
  CCampaignData* pCampaign = m_pWorldMode ? m_pWorldMode->GetCampaignData() : nullptr;
  return pCampaign ? &pCampaign->m_nationList : nullptr;
}

// Null for a missing person or campaign; the callers use that to leave out a banner or show 0.
CNation* CDlgMarriageOffer::NationOf(const CPerson* pPerson) const {
  CNationList* pNations = Nations();
  return pNations && pPerson ? pNations->GetNationByID(pPerson->m_nNationID) : nullptr;
}

// A missing person is skipped and the other keeps its own place and ids: 8 for the first, 9 for
// the second. Irda uses the portrait file as it is with the short name, the other layout the small
// picture with the full name.
void CDlgMarriageOffer::InitPortraits() {
  const bool bIrda = GAME_IsIrda();
  const CPoint2i at[2] = {bIrda ? CPoint2i(215, 75) : CPoint2i(223, 150),
                          bIrda ? CPoint2i(316, 75) : CPoint2i(330, 150)};
  CPerson* persons[2] = {m_pFirstPerson, m_pSecondPerson};
  for (int i = 0; i < 2; ++i) {
    CPerson* p = persons[i];
    if (!p) continue;
    const std::string strPortrait =
        bIrda ? std::string(p->GetPortraitFileName())
              : DLG_PortraitOfSize(p->GetPortraitFileName(), "%sSmall.bmp");
    NewSprite3WithText(strPortrait.c_str(), bIrda ? p->GetShortDisplayName() : p->GetDisplayName(),
                       8 + i, 8 + i, 30, 1, 1, at[i].m_nX, at[i].m_nY, bIrda ? 10 : 50, false,
                       CPoint2i(-1, -1), true);
  }
}

// The image set ids come from the nation's colour and id, while the caller picks the sprite ids,
// so one nation can appear in several banners of the dialog.
void CDlgMarriageOffer::AddBanner(const CNation* pNation, int32_t nFlagSprite,
                                  int32_t nBackgroundSprite, CPoint2i pt) {
  if (pNation)
    CDLG_AddNationBanner(*this, pNation, pNation->m_nColourID + 511, nBackgroundSprite,
                         pNation->m_nID + 10, nFlagSprite, pt, 9);
}

void CDlgMarriageOffer::InitBanners() {
  const bool bIrda = GAME_IsIrda();
  AddBanner(NationOf(m_pFirstPerson), 10, 11, bIrda ? CPoint2i(42, 68) : CPoint2i(38, 101));
  AddBanner(NationOf(m_pSecondPerson), 12, 13, bIrda ? CPoint2i(394, 68) : CPoint2i(314, 101));
}

void CDlgMarriageOffer::AddNationName(const CNation* pNation, int32_t nID, CPoint2i pt) {
  if (CTextBlock* pBlock = CDLG_AddNationName(*this, pNation, nID, pt, true))
    pBlock->m_nZ = kMarriageTextZ;
}

void CDlgMarriageOffer::InitInformationBox() {
  NewSprite3(FILE_AddVariantFolder("images\\wrld\\dlgMarriageOffer_info_box_panel.BMP").c_str(), 530, 2018,
             1, 1, 36, 77, 5, true);
  const CNation* nations[2] = {NationOf(m_pFirstPerson), NationOf(m_pSecondPerson)};
  CPerson* persons[2] = {m_pFirstPerson, m_pSecondPerson};
  CNationList* pAll = Nations();
  auto label = [this](int32_t nID, const char* pszTag, CPoint2i pt) {
    if (CTextBlock* p = NewTextBlockLike(nID, DLG_GetTextBlockByTag(pszTag), pt)) p->m_nZ = kMarriageTextZ;
  };
  auto value = [this](int32_t nID, int32_t nFont, const char16_t* psz, CPoint2i pt) {
    if (CTextBlock* p = NewTextBlock(nID, nFont, psz, pt)) p->m_nZ = kMarriageTextZ;
  };
  // One row per side, so that a single loop lays out both. The text ids here, with 18 and 19 below
  // and the message's 20, fill 10 to 28 without a repeat. The flag and background bases lie 501
  // apart: nation 7 gets sprites 21 and 522 on the first side, 1023 and 1524 on the second. Nation
  // ids up to 500 thus stay clear of each other and of the panel's 2018.
  const struct {
    int32_t nNationLabel, nNation, nCastlesLabel, nCastles, nPersonLabel, nPerson, nAllies, nEnemies;
    int32_t x0, x1, xRow, nFlagBase, nBackBase;
    const char *pszCastles, *pszAllies, *pszEnemies;
  } sides[2] = {{11, 10, 21, 22, 14, 15, 25, 26, 46, 206, 55, 14, 515,
                 "LOCALTEXT_Irda_PALACE_MARRIAGEMODE_HUSBAND_NUM_CASTLES",
                 "LOCALTEXT_Irda_PALACE_MARRIAGEMODE_HUSBAND_TOP_ALLIES",
                 "LOCALTEXT_Irda_PALACE_MARRIAGEMODE_HUSBAND_TOP_ENEMIES"},
                {13, 12, 23, 24, 16, 17, 27, 28, 321, 481, 408, 1016, 1517,
                 "LOCALTEXT_Irda_PALACE_MARRIAGEMODE_WIFE_NUM_CASTLES",
                 "LOCALTEXT_Irda_PALACE_MARRIAGEMODE_WIFE_TOP_ALLIES",
                 "LOCALTEXT_Irda_PALACE_MARRIAGEMODE_WIFE_TOP_ENEMIES"}};
  for (int i = 0; i < 2; ++i) {
    const auto& s = sides[i];
    const CNation* pNation = nations[i];
    label(s.nNationLabel, kMarriageNationLabel, CPoint2i(s.x0, 80));
    AddNationName(pNation, s.nNation, CPoint2i(s.x1, 80));
    label(s.nCastlesLabel, s.pszCastles, CPoint2i(s.x0 + 40, 99));
    value(s.nCastles, 28, MarriageNumber(pNation ? pNation->m_castleList.GetCount() : 0).c_str(),
          CPoint2i(s.x1, 99));
    label(s.nPersonLabel, kMarriagePersonLabel, CPoint2i(s.x0 + 40, 118));
    value(s.nPerson, 0, persons[i] ? persons[i]->GetDisplayName() : u"", CPoint2i(s.x1, 118));
    label(s.nAllies, s.pszAllies, CPoint2i(s.xRow, 152));
    label(s.nEnemies, s.pszEnemies, CPoint2i(s.xRow, 228));
    // Labels and figures are already in place; without a nation only the banner rows are left out.
    if (!pAll || !pNation) continue;
    // Allies (relationship 16) and enemies (1), strongest first, three of each.
    const struct {
      int nMask;
      int32_t y;
    } rows[2] = {{16, 175}, {1, 250}};
    for (const auto& row : rows) {
      CNationList listed;
      pAll->GetNationsByRelationship(listed, pNation, row.nMask);
      listed.SortByStrength();
      int32_t x = s.xRow;
      int n = 0;
      for (const CNation* pListed : listed.m_lstNations) {
        // Null entries are passed over before the count, so they do not use up one of the three
        // places.
        if (!pListed) continue;
        if (n++ == 3) break;
        AddBanner(pListed, pListed->m_nID + s.nFlagBase, pListed->m_nID + s.nBackBase,
                  CPoint2i(x, row.y));
        // The flag just added gives the step to the next banner: its width plus a gap of 12. Flags
        // 40 wide starting at 55 stand at 55, 107 and 159. Without a flag sprite the step is only
        // the gap.
        const CDDSprite* pFlag = GetSprite(pListed->m_nID + s.nFlagBase);
        x += (pFlag ? pFlag->m_nWidth : 0) + 12;
      }
      // Emptied before the temporary list goes out of scope, so its destructor finds no nations in
      // it.
      listed.m_lstNations.clear();
    }
  }
  label(18, "LOCALTEXT_Irda_PALACE_MARRIAGEMODE_FRIENDLINESS_LABEL", CPoint2i(240, 238));
  // The number follows the label directly, whatever the length of its text: a label 100 wide puts
  // it at x = 340. The label must therefore exist before it is measured.
  CTextBlock* pLabel = GetTextBlock(18);
  const int32_t xValue = 240 + (pLabel ? GAME_GetTextWidth(pLabel, -1) : 0);
  // Read in one direction only, from the first nation to the second; 0 if either is missing.
  const int32_t nFriendship =
      nations[0] && nations[1] ? nations[0]->GetFriendship(nations[1]) : 0;
  value(19, 28, MarriageNumber(nFriendship).c_str(), CPoint2i(xValue, 238));
}
