/*
 * Adds a row of portrait, icons and text blocks for each accepted candidate to an option dialog,
 * and opens a person's information on a right click. The rows are built once, in the constructor;
 * their sprite and text ids are the person's id plus a fixed offset, so the click handler can work
 * back from a sprite to its person. m_anCandidateIDs joins the two halves: AddCandidates fills it
 * and the handler accepts only ids found in it. Choosing an option, OK and Cancel stay with the
 * base class.
 */
#include "campaigndlg/DDDlgSuccessorSel.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "campaign/CampaignData.h"
#include "campaigndlg/DDDlgPersonnelInfo.h"
#include "campaigndlg/DDDlgUlvoGeneralInfo.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/TextBlock.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "platform/Messages.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace {

constexpr int32_t kSuccessorTextZ = 32767;

struct SRowTags {
  const char* pszAge;
  const char* pszMaritalStatus;
  const char* pszMarried;
  const char* pszSingle;
  const char* pszChildren;
};

// Both sets fill the same five fields, so the layout code needs no further test of the build when
// it looks up a label.
SRowTags RowTags() {
  if (GAME_IsIrda())
    return {"LOCALTEXT_Irda_CMPGNEND_RULERS_CHILD_AGE",
            "LOCALTEXT_Irda_CMPGNEND_RULERS_CHILD_MARRIED_STATUS",
            "LOCALTEXT_Irda_CMPGNEND_RULERS_CHILD_MARRY", "LOCALTEXT_Irda_CMPGNEND_RULERS_CHILD_SINGLE",
            "LOCALTEXT_Irda_CMPGNEND_RULERS_CHILD_NUM_CHILDREN"};
  return {"LOCALTEXT_STD_CMPGNEND_SUCCESSOR_CANDIDATE_AGE_LABEL",
          "LOCALTEXT_STD_CMPGNEND_SUCCESSOR_CANDIDATE_MARITAL_STATUS_LABEL",
          "LOCALTEXT_STD_CMPGNEND_SUCCESSOR_CANDIDATE_MARRIED",
          "LOCALTEXT_STD_CMPGNEND_SUCCESSOR_CANDIDATE_SINGLE",
          "LOCALTEXT_STD_CMPGNEND_SUCCESSOR_CANDIDATE_NUM_CHILDREN_LABEL"};
}

// Copies each char into one 16-bit unit without converting any encoding, which is enough for the
// ASCII spaces and digits formatted in this code.
std::u16string Narrow(const char* psz) { return std::u16string(psz, psz + std::char_traits<char>::length(psz)); }

// Person ids whose row ids stay clear of the option dialog's own sprites and of one another.
bool HasRowIDs(int32_t nID) { return nID >= 0 && nID <= 49999; }

}  // namespace

CDDDlgSuccessorSel::CDDDlgSuccessorSel(const CPersonList* pCandidates, CCampaignData* pCampaign,
                                       const CTextBlockList& listOptionTexts,
                                       const char* pszMessageTag, const char* pszBackground,
                                       const CUIntMap& mapChildren, const CUIntMap& mapMarried,
                                       int32_t nStyle)
    : CDDDlgMessageWithOptions(CPoint2i(213, 171), pszMessageTag, listOptionTexts, pszBackground,
                               CPoint2i(275, 251), 55, nullptr, 3, CPoint2i(333, 298),
                               CPoint2i(433, 298), true, true, 270, CPoint2i(65, 27), nStyle,
                               0x600),
      m_pCampaign(pCampaign) {
  m_bBlocking = false;
  AddCandidates(pCandidates, mapChildren, mapMarried);
}

// The first three places fill the left column and later ones go on down the right: k = 2 gives
// (101, 250), k = 3 gives (369, 100) and k = 4 gives (369, 175). There is no upper limit on k
// here.
CPoint2i CDDDlgSuccessorSel::RowOrigin(int32_t k) {
  return k < 3 ? CPoint2i(101, 100 + 75 * k) : CPoint2i(369, 100 + 75 * (k - 3));
}

int32_t CDDDlgSuccessorSel::GetSmallPortraitImageSet(CPerson* pPerson) {
  // The set's id is derived from the person's id, so a second request for the same person finds
  // the loaded set and loads nothing.
  const int32_t nID = pPerson->m_nID + SUCCESSOR_SET_SMALL;
  if (!GetImageSet(nID))
    NewImageSet(DLG_PortraitOfSize(pPerson->GetPortraitFileName(), "%sSmall.bmp").c_str(), nID, 1, 1,
                false);
  return nID;
}

int32_t CDDDlgSuccessorSel::GetMiniPortraitImageSet(CPerson* pPerson) {
  // For ids up to 49999 the mini sets end at 50509, just below the shared icon sets that start at
  // 50511.
  const int32_t nID = pPerson->m_nID + SUCCESSOR_SET_MINI;
  if (!GetImageSet(nID))
    NewImageSet(DLG_PortraitOfSize(pPerson->GetPortraitFileName(), "%sMini.bmp").c_str(), nID, 1, 2,
                false);
  return nID;
}

void CDDDlgSuccessorSel::AddCandidates(const CPersonList* pCandidates, const CUIntMap& mapChildren,
                                       const CUIntMap& mapMarried) {
  const std::string strStars = FILE_AddVariantFolder("images\\cmn\\cmn_icon_MiniGoldRewardStar.bmp");
  // The shared icon sets are loaded before the test for a null list, so they are present even in a
  // dialog without rows.
  NewImageSet(strStars.c_str(), SUCCESSOR_SET_STARS, 5, 1, true);
  const struct {
    const char* pszFile;
    int32_t nID;
  } icons[] = {{"images\\cmn\\cmn_icon_miniChild.bmp", SUCCESSOR_SET_CHILD},
               {"images\\cmn\\cmn_icon_miniSpouse.bmp", SUCCESSOR_SET_SPOUSE},
               {"images\\cmn\\cmn_icon_miniOtherRoyalFamilyMember.bmp", SUCCESSOR_SET_FAMILY}};
  for (const auto& icon : icons) {
    const std::string strPath = FILE_AddVariantFolder(icon.pszFile);
    NewImageSet(strPath.c_str(), icon.nID, 1, 1, true);
  }
  if (!pCandidates) return;
  const bool bAnyVariant = !GAME_IsIrda();
  const SRowTags tags = RowTags();
  int32_t k = 0;
  for (CPerson* pPerson : pCandidates->m_lstPersons) {
    // The place is counted before any candidate is skipped. A null or rejected entry therefore
    // leaves its row empty, and the rows after it stay level with their own options.
    const int32_t nPlace = k++;
    if (!pPerson) continue;
    const int32_t P = pPerson->m_nID;
    // Ids must lie from 0 to 49999 because the offsets are about 50000 apart: person 49999 has the
    // portrait id 50616, and the child icons begin at 50619. A repeated person is refused too, as
    // both rows would use the same ids.
    if (!HasRowIDs(P) ||
        std::find(m_anCandidateIDs.begin(), m_anCandidateIDs.end(), P) != m_anCandidateIDs.end()) {
      LogMessage(LOG_WARNING, "CDDDlgSuccessorSel: candidate %d has no row\n", P);
      continue;
    }
    m_anCandidateIDs.push_back(P);
    const CPoint2i R = RowOrigin(nPlace);
    const int32_t nSet =
        bAnyVariant ? GetSmallPortraitImageSet(pPerson) : GetMiniPortraitImageSet(pPerson);
    CDDSprite* pPortrait = NewSprite2(GetImageSet(nSet), P + SUCCESSOR_PORTRAIT, R.m_nX, R.m_nY, 1);
    AddPortraitIcons(pPortrait, P, pPerson);
    // The text starts 10 pixels to the right of the portrait; if no portrait sprite was made, a
    // width of 4 stands in for it and the text starts at 14.
    CPoint2i L = R + CPoint2i((pPortrait ? pPortrait->m_nWidth : 4) + 10, -5);
    CTextBlock* apRow[6] = {};
    char sz[32];
    apRow[0] = NewTextBlockLike(P + SUCCESSOR_AGE_LABEL, DLG_GetTextBlockByTag(tags.pszAge), L);
    std::snprintf(sz, sizeof sz, " %d", pPerson->GetAge(PERSON_CURRENT_YEAR));
    apRow[1] = NewTextBlock(P + SUCCESSOR_AGE, 28, Narrow(sz).c_str(), L + CPoint2i(120, 0));
    L.m_nY += 20;
    uint32_t nMarried = 0;
    // The result of the lookup is not tested; the variable is set to 0 beforehand, and any other
    // value counts as married.
    mapMarried.Find(static_cast<uint32_t>(P), nMarried);
    apRow[2] = NewTextBlockLike(P + SUCCESSOR_MARRIED_LABEL,
                                DLG_GetTextBlockByTag(tags.pszMaritalStatus), L);
    const CTextBlock* pStatus = DLG_GetTextBlockByTag(nMarried != 0 ? tags.pszMarried : tags.pszSingle);
    apRow[3] = NewTextBlock(P + SUCCESSOR_MARRIED, 0,
                            pStatus && pStatus->HasText() ? pStatus->GetText() : u"",
                            L + CPoint2i(120, 0));
    L.m_nY += 20;
    uint32_t nChildren = 0;
    mapChildren.Find(static_cast<uint32_t>(P), nChildren);
    apRow[4] = NewTextBlockLike(P + SUCCESSOR_CHILDREN_LABEL,
                                DLG_GetTextBlockByTag(tags.pszChildren), L);
    std::snprintf(sz, sizeof sz, " %u", nChildren);
    apRow[5] = NewTextBlock(P + SUCCESSOR_CHILDREN, 28, Narrow(sz).c_str(), L + CPoint2i(120, 0));
    // Outside the Irda build the row's texts are given a very high z. Blocks that could not be
    // created are null in the array and are passed over.
    if (bAnyVariant)
      for (CTextBlock* p : apRow)
        if (p) p->m_nZ = kSuccessorTextZ;
  }
}

void CDDDlgSuccessorSel::AddPortraitIcons(CDDSprite* pPortrait, int32_t P, CPerson* pPerson) {
  if (!pPortrait || !pPerson) return;
  const int32_t V = pPerson->m_reward.m_nRewardLevel;
  if (V > 0) {
    CDDSprite* pStars = GetSprite(P + SUCCESSOR_STARS);
    if (!pStars)
      pStars = NewSprite2(pPortrait, GetImageSet(SUCCESSOR_SET_STARS), P + SUCCESSOR_STARS, 1, 26, 1);
    // The picture's rows count from 0, so level 1 shows row 0, and level 5 and anything above it
    // show row 4.
    if (pStars) pStars->SetRow(std::min(V, 5) - 1);
  }
  if (!(g_dwGameFlags2 & GAMEFLAG2_PERSON_FAMILY_ICON)) return;
  const CNation* pNation = pPerson->GetNation();
  if (!pNation) return;
  CPersonList family;
  pNation->GetRulersFamily(family);
  const bool bInFamily = family.Contains(pPerson);
  // The list is emptied before any of the returns below; only the answer in bInFamily is needed
  // from here on.
  family.Clear(false);
  if (!bInFamily) return;
  const CPerson* pRuler = pNation->GetRuler(false);
  int32_t nIcon = P + SUCCESSOR_ICON_FAMILY;
  int32_t nSet = SUCCESSOR_SET_FAMILY;
  // A person gets one family icon at most. The spouse test comes first, then the child test, and a
  // member who passes neither, or whose nation has no ruler, keeps the general family icon.
  if (pRuler && pRuler->m_nSpouseID == P) {
    nIcon = P + SUCCESSOR_ICON_SPOUSE;
    nSet = SUCCESSOR_SET_SPOUSE;
  } else if (pRuler && pPerson->IsChildOf(pRuler->m_nID)) {
    nIcon = P + SUCCESSOR_ICON_CHILD;
    nSet = SUCCESSOR_SET_CHILD;
  }
  // Each kind of icon has its own id, so this test prevents a second icon of the same kind on the
  // portrait.
  if (!GetSprite(nIcon)) NewSprite2(pPortrait, GetImageSet(nSet), nIcon, 2, 2, 1);
}

void CDDDlgSuccessorSel::OpenInformation(int32_t nPersonID) {
  if (!m_pCampaign) return;
  // The person is looked up afresh in the campaign by id, as the dialog keeps no pointers to
  // candidates; if he is not found, nothing opens.
  CPerson* pPerson = m_pCampaign->m_personList.FindById(nPersonID);
  if (!pPerson) return;
  if (GAME_IsIrda()) {
    SetChildDialog(new CDDDlgPersonnelInfo("images\\cmn\\dlgPersonalInfo_bkgnd.bmp",
                                           CPoint2i(213, 171), pPerson, m_pCampaign, nullptr, false,
                                           false, false, nullptr, 1, false, false, true, true));
    return;
  }
  // The list passed to the dialog holds persons of the player's nation, and stays empty if that
  // nation is not found.
  CPersonList persons;
  if (const CNation* pPlayer = m_pCampaign->m_nationList.GetNationByID(m_pCampaign->m_nPlayerNationID))
    pPlayer->CollectPersons(persons, 1, 0, -1, 1, false, 0);
  SetChildDialog(new CDDDlgUlvoGeneralInfo(CPoint2i(162, 88), pPerson, persons, m_pCampaign, true,
                                           false, true, true, true, true, false, false, false, false,
                                           false));
  persons.Clear(false);
}

int CDDDlgSuccessorSel::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                              LPARAM lParam, bool* pbPass) {
  LogMessage(LOG_TRACE, "CDDDlgSuccessorSel ::HandleMessage\n");
  if (pbPass) *pbPass = false;
  if (nMessage != plat::WM_RBUTTONDOWN)
    return CDDDlgMessageWithOptions::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
  if (const CDDSprite* pHit = GetSpriteAtPoint(DLG_MousePoint(lParam), false, false, false)) {
    // Only portraits lead back to a candidate: sprite 629 gives person 12, while the icons and
    // stars give at least 50002, which is above the highest id allowed for a row.
    const int32_t P = pHit->m_nID - SUCCESSOR_PORTRAIT;
    if (std::find(m_anCandidateIDs.begin(), m_anCandidateIDs.end(), P) != m_anCandidateIDs.end())
      OpenInformation(P);
  }
  // A right click skips the option dialog's own handler and goes directly to the general dialog
  // code.
  return CDDDialog::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}
