/*
 * Lays out one panel for each engaged army and lets the player pick which friendly army to
 * command. The constructor copies both army lists and runs Init, which works out the player's
 * side, preselects its first army and has AddArmyPanel build the panels. Sprite and text ids are a
 * fixed base plus the army's id, so a mouse press on a flag can be turned back into an army. That
 * press goes through ChooseArmy, which updates the selected army, the defending general and, with
 * ShowChosen, the flag cells.
 */
#include "campaigndlg/DDDlgWrldCommandBttleIrda.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "campaign/Castle.h"
#include "campaigndlg/NationTexts.h"
#include "dialogs/DialogParts.h"
#include "foundation/io/Log.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/TextFitting.h"
#include "foundation/math/MathLib.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "platform/FileSystem.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "units/records/UnitsDefine.h"

namespace {
// Bounds both the loading loop in Init and the colour check in AddArmyPanel. Colours 0 to 17 take
// image sets 8 to 25, below the flag sets, which start at 27.
constexpr int32_t kPromptColours = 18;
// Texts use this layer and the flags the one below it.
constexpr int32_t kPromptTopLayer = 32767;
constexpr int32_t kPromptValueFont = 28;
constexpr int32_t kPromptPortraitLayer = 10;
const CPoint2i kPromptPlayerSide(43, 149);
const CPoint2i kPromptOtherSide(332, 149);
// Irda stacks a side's panels downwards.
const CPoint2i kPromptIrdaPlayerSide(60, 90);
const CPoint2i kPromptIrdaOtherSide(340, 90);
// Outside Irda the step is 0 and a side's panels share one place; in Irda they start at y 90, 180,
// 270 and so on.
constexpr int kPromptIrdaStep = 90;
// With this flag set, Irda moves the other side from x 340 to 320, and the other builds narrow the
// value column from 145 to 140.
constexpr uint32_t kPromptNarrowFlag = 0x200;

std::string PromptNumber(int n) { return std::to_string(n); }
}  // namespace

CDDDlgWrldCommandBttleIrda::CDDDlgWrldCommandBttleIrda(CPoint2i ptPosition, CNation* pPlayerNation,
                                                       CWorldArmyList* pFirst, CWorldArmyList* pSecond,
                                                       int32_t nTextIndex, CCastle* pCastle,
                                                       int32_t nDefendingGeneralID, uint32_t dwButtonFlags,
                                                       bool bRollover)
    : CDDDlgWrldCommandBttle(ptPosition, pPlayerNation, pFirst, pSecond, nTextIndex, pCastle,
                             nDefendingGeneralID, dwButtonFlags, bRollover),
      m_nDefendingGeneralID(nDefendingGeneralID),
      m_pPlayerNation(pPlayerNation),
      m_pCastle(pCastle) {
  m_nType = DIALOG_TYPE_COMMAND_BATTLE;
  // The lists must be filled before Init runs, because Init reads them to choose the side and
  // build the panels.
  if (pFirst) m_listFirstArmies.AddAll(*pFirst);
  if (pSecond) m_listSecondArmies.AddAll(*pSecond);
  m_nSelectedArmyID = -1;
  // Virtual calls made during construction stop at this class, so the AddArmyPanel that Init
  // reaches here is the one below, even if a further derived class overrides it.
  CDDDlgWrldCommandBttleIrda::Init();
}

// An army without a nation, a null army or a missing player nation counts as not the player's, so
// such an army can't be chosen by a click.
bool CDDDlgWrldCommandBttleIrda::IsPlayersSide(const CWorldArmy* pArmy) const {
  const CNation* pNation = pArmy ? pArmy->GetNation() : nullptr;
  if (!pNation || !m_pPlayerNation) return false;
  return pNation == m_pPlayerNation || m_pPlayerNation->IsFriendlyWith(pNation);
}

int CDDDlgWrldCommandBttleIrda::Init() {
  NewSprite3(FILE_AddVariantFolder("images\\wrld\\dlgEngageArmy_Panel_Army_Info_box.BMP").c_str(),
             COMMAND_BATTLE_INFO_BOX_SET, COMMAND_BATTLE_INFO_BOX, 1, 1, 33, 63, 1, false);
  // A colour with an empty path is skipped, and so is one whose set id is already present, which
  // keeps a second run of Init from loading it again.
  for (int32_t c = 0; c < kPromptColours; ++c) {
    const std::string strPath = CDLG_FlagBackgroundPath(c);
    if (!strPath.empty() && !GetImageSet(COMMAND_BATTLE_COLOUR_SETS + c))
      NewImageSet(strPath.c_str(), COMMAND_BATTLE_COLOUR_SETS + c, 1, 2, false);
  }
  // Taking the front of an empty list is undefined, so with either side empty no panel is built
  // and the selection stays at -1.
  if (m_listFirstArmies.GetCount() == 0 || m_listSecondArmies.GetCount() == 0) return 0;
  // The player's side: the first side when its first army is the player's or a friend's.
  const bool bFirstIsPlayers = IsPlayersSide(m_listFirstArmies.m_lstArmies.front());
  // Only the front army of the first list is tested; if it is not friendly, the second list is
  // taken as the player's side without a test of its own.
  const CWorldArmyList& players = bFirstIsPlayers ? m_listFirstArmies : m_listSecondArmies;
  const CWorldArmyList& others = bFirstIsPlayers ? m_listSecondArmies : m_listFirstArmies;
  CWorldArmy* pFirst = players.m_lstArmies.front();
  // Set before the panels are built, since AddArmyPanel compares each army with it to mark the
  // flag. A null front entry gives -1.
  m_nSelectedArmyID = pFirst ? pFirst->m_nID : -1;
  // When the chosen army's nation holds the castle, that army's commander becomes the defending
  // general. In the field, for another nation's castle, or when the commander is not among the
  // army's persons, the id given to the constructor stays.
  if (pFirst && m_pCastle && m_pCastle->GetNationID() == pFirst->GetNationID())
    if (const CPerson* pCommander = pFirst->m_listPersons.FindById(pFirst->m_nCommanderID))
      m_nDefendingGeneralID = pCommander->m_nID;
  const bool bIrda = GAME_IsIrda();
  // Stored before the loops because AddArmyPanel compares its own point with this one.
  m_ptPlayerSide = bIrda ? kPromptIrdaPlayerSide : kPromptPlayerSide;
  CPoint2i ptOther = bIrda ? kPromptIrdaOtherSide : kPromptOtherSide;
  if (bIrda && (g_dwGameFlags & kPromptNarrowFlag)) ptOther.m_nX = 320;
  const int nStep = bIrda ? kPromptIrdaStep : 0;
  CPoint2i pt = m_ptPlayerSide;
  for (CWorldArmy* p : players.m_lstArmies) {
    AddArmyPanel(p, pt);
    pt.m_nY += nStep;
  }
  pt = ptOther;
  for (CWorldArmy* p : others.m_lstArmies) {
    AddArmyPanel(p, pt);
    pt.m_nY += nStep;
  }
  return 0;
}

void CDDDlgWrldCommandBttleIrda::AddArmyPanel(CWorldArmy* pArmy, CPoint2i pt) {
  // One panel for an army, in the first place it is listed.
  if (!pArmy || !m_setArmiesShown.insert(pArmy->m_nID).second) return;
  // The id bases lie 10001 apart, so army ids 0 to 10000 keep the ranges from overlapping. Army 5
  // gets flag background 13, flag 10014, units label 20017 and units value 30018.
  const int32_t A = pArmy->m_nID;
  const bool bIrda = GAME_IsIrda();
  // Distance from a row's label to its value. The names start at x + 40 + (t - 35) and the values
  // at x + 5 + t, so both line up in one column: x + 150 when t is 145.
  const int t = bIrda || (g_dwGameFlags & kPromptNarrowFlag) ? 140 : 145;
  const bool bPlayerSide = pt == m_ptPlayerSide;
  const int x = pt.m_nX, y = pt.m_nY;
  // Creates a label from a tagged text and returns it so that the caller can reuse its font; the
  // result may be null.
  auto label = [this](int32_t nID, const char* pszKey, CPoint2i at) {
    CTextBlock* p = NewTextBlockLike(nID, DLG_GetTextBlockByTag(pszKey), at);
    if (p) p->m_nZ = kPromptTopLayer;
    return p;
  };
  auto value = [this](int32_t nID, const std::string& strText, CPoint2i at) {
    CTextBlock* p = NewTextBlock(nID, kPromptValueFont, u"", at);
    if (p) {
      p->SetTextFromNarrow(strText.c_str());
      p->m_nZ = kPromptTopLayer;
    }
    return p;
  };
  const CNation* pNation = pArmy->GetNation();
  const CPoint2i ptNation(x + 40, y + 3);
  const CTextBlock* pNationLabel = label(A + COMMAND_BATTLE_NATION_LABEL, "LOCALTEXT_STD_WRLD_CMMD_BTTL_NATION", ptNation);
  if (CTextBlock* pName = CDLG_AddNationName(*this, pNation, A + COMMAND_BATTLE_NATION_NAME,
                                             ptNation + CPoint2i(t - 35, 0), false)) {
    // The name takes over its label's font so that the two match on the line.
    if (pNationLabel) pName->m_nFontID = pNationLabel->m_nFontID;
    pName->m_nZ = kPromptTopLayer;
  }
  // The commander is searched for among the army's own persons. When he is not found, the marshal
  // line and the portrait are left out and the rows below keep their places.
  CPerson* pCommander = pArmy->m_listPersons.FindById(pArmy->m_nCommanderID);
  if (pCommander) {
    const CPoint2i ptMarshal(x + 40, y + 22);
    const CTextBlock* pLabel = label(A + COMMAND_BATTLE_MARSHAL_LABEL, "LOCALTEXT_STD_WRLD_CMMD_BTTL_MARSHALL", ptMarshal);
    if (CTextBlock* pName = NewTextBlock(A + COMMAND_BATTLE_MARSHAL_NAME, pLabel ? pLabel->m_nFontID : 0,
                                         pCommander->GetDisplayName(), ptMarshal + CPoint2i(t - 35, 0))) {
      pName->m_nZ = kPromptTopLayer;
      GAME_FitTextToWidth(pName, 90, -1, 1);
    }
  }
  // These strings must stay alive until the rows are drawn, because the rows store only pointers
  // to their characters.
  const std::string strLeadershipKey =
      bIrda ? "LOCALTEXT_Irda_WRLD_CMMD_BTTL_LEADERSHIP_BONUS" : "LOCALTEXT_STD_WRLD_CMMD_BTTL_LEADERSHIP_BONUS";
  const std::string strMoraleKey =
      bIrda ? "LOCALTEXT_Irda_WRLD_CMMD_BTTL_MORALE_EFF" : "LOCALTEXT_STD_WRLD_CMMD_BTTL_MORALE_EFF";
  const std::string strStrengthKey =
      bIrda ? "LOCALTEXT_Irda_WRLD_CMMD_BTTL_OVERALL_STRENGTH" : "LOCALTEXT_STD_WRLD_CMMD_BTTL_OVERALL_STRENGTH";
  const int m = pArmy->GetMorale();
  char szMorale[48];
  // The figure in brackets is an integer division, so a morale of 75 reads "75 / (3)".
  std::snprintf(szMorale, sizeof szMorale, "%d / (%d)", m, m / 20);
  // Dividing as float and rounding once at the end keeps the fraction until then; a strength of
  // 1000 with a scale of 4 shows 250.
  const int nStrength = RoundFloatToInt(static_cast<float>(pArmy->GetStrength(true, true)) / GetTroopCountScale());
  // An army whose commander is not one of its persons has no leadership bonus.
  const int nLeadership = pCommander ? pCommander->GetLeadership(false, false) : 0;
  // The log keeps what the player is shown, to be set beside the battle's account.
  LogMessage(LOG_ERROR, "engagement prompt: %s army=%d lord=%d soldiers=%d strength=%d\n",
             bPlayerSide ? "own" : "enemy", A, pArmy->m_nCommanderID, pArmy->GetTroops(-1), nStrength);
  // Each label's id is its value's id less 10001. The rows continue the 19-pixel spacing of the
  // nation line at 3 and the marshal line at 22: 41, 60, 79, 98.
  const struct {
    int32_t nLabel, nValue;
    const char* pszKey;
    std::string strValue;
    int dy;
  } rows[4] = {{A + COMMAND_BATTLE_UNITS - 10001, A + COMMAND_BATTLE_UNITS, "LOCALTEXT_STD_WRLD_CMMD_BTTL_UNITS",
                PromptNumber(pArmy->GetTroops(-1)), 41},
               {A + COMMAND_BATTLE_LEADERSHIP - 10001, A + COMMAND_BATTLE_LEADERSHIP, strLeadershipKey.c_str(),
                PromptNumber(nLeadership), 60},
               {A + COMMAND_BATTLE_MORALE - 10001, A + COMMAND_BATTLE_MORALE, strMoraleKey.c_str(), szMorale, 79},
               {A + COMMAND_BATTLE_STRENGTH - 10001, A + COMMAND_BATTLE_STRENGTH, strStrengthKey.c_str(),
                PromptNumber(nStrength), 98}};
  for (const auto& r : rows) {
    const CPoint2i at(x + 5, y + r.dy);
    label(r.nLabel, r.pszKey, at);
    value(r.nValue, r.strValue, at + CPoint2i(t, 0));
  }
  // The flag over its colour; the chosen army's shows its last cells.
  const int32_t nColour = pNation && pNation->m_nColourID >= 0 && pNation->m_nColourID < kPromptColours
                              ? pNation->m_nColourID
                              : 0;
  // A colour id outside 0 to 17 has become 0, which keeps the set id within the range Init fills;
  // colour 5 uses set 13. Without a nation there is no flag, so this panel offers nothing to
  // click.
  if (pNation)
    CDLG_AddNationBanner(*this, pNation, COMMAND_BATTLE_COLOUR_SETS + nColour, A + COMMAND_BATTLE_FLAG_BACK,
                         A + COMMAND_BATTLE_FLAG_SET, A + COMMAND_BATTLE_FLAG, pt, kPromptTopLayer - 1);
  // The army chosen at the start shows the chosen cell; one chosen by a click its hover cell.
  if (A == m_nSelectedArmyID) ShowChosen(A, 2);
  if (pCommander) {
    const int32_t P = pCommander->m_nID;
    std::string strPortrait =
        DLG_PortraitOfSize(pCommander->GetPortraitFileName(), bIrda ? "%sMini.bmp" : "%sSmall.bmp");
    // When there is no portrait file of the wanted size, the numbered-0 portrait stands in, so a
    // commander's panel still asks for a picture.
    if (!plat::FileExists(strPortrait.c_str()))
      strPortrait = FILE_AddVariantFolder(bIrda ? "images\\cmn\\portraits\\cmn_icon_Portrait0Mini.bmp"
                                                : "images\\cmn\\portraits\\cmn_icon_Portrait0Small.bmp");
    // The portrait sits 77 above the panel's corner. Its ids come from the person, not the army,
    // and start at 20010, just past the last flag id of 20009.
    const CPoint2i at = bPlayerSide ? CPoint2i(x - 7, y - 77) : CPoint2i(x + 200, y - 77);
    NewSprite3(strPortrait.c_str(), P + COMMAND_BATTLE_PORTRAIT_SET, P + COMMAND_BATTLE_PORTRAIT, 1, bIrda ? 2 : 1,
               at.m_nX, at.m_nY, kPromptPortraitLayer, false);
  }
}

void CDDDlgWrldCommandBttleIrda::ShowChosen(int32_t nArmyID, int nFlagCell) {
  CDDSprite* pFlag = GetSprite(nArmyID + COMMAND_BATTLE_FLAG);
  CDDSprite* pBack = GetSprite(nArmyID + COMMAND_BATTLE_FLAG_BACK);
  // A flag of two cells (Ulvo, Irda) shows its last one for the third.
  const int nFlagCells = pFlag && pFlag->m_pImageSet ? pFlag->m_pImageSet->m_nCols : 1;
  // Cell 2 stays 2 in a set of three cells and becomes 1 in a set of two. The outer max keeps the
  // column at 0 or more even for a set that reports no cells.
  if (pFlag) pFlag->SetColumn(std::max(0, std::min(nFlagCell, nFlagCells - 1)));
  if (pBack) pBack->SetColumn(nFlagCell != 0 ? 1 : 0);
}

// A press on an enemy's flag, or an id that matched no army, leaves the current choice as it is.
void CDDDlgWrldCommandBttleIrda::ChooseArmy(CWorldArmy* pArmy) {
  if (!pArmy || !IsPlayersSide(pArmy)) return;
  // The old flag is reset before the new one is marked. In the other order, pressing the flag of
  // the army already chosen would leave it unmarked.
  if (m_nSelectedArmyID != -1) ShowChosen(m_nSelectedArmyID, 0);
  m_nSelectedArmyID = pArmy->m_nID;
  ShowChosen(m_nSelectedArmyID, 1);
  // The defending general follows the choice only if the army belongs to the castle's own nation;
  // choosing a friend's army leaves the earlier general in place.
  if (m_pCastle && m_pCastle->GetNationID() == pArmy->GetNationID())
    if (const CPerson* pCommander = pArmy->m_listPersons.FindById(pArmy->m_nCommanderID))
      m_nDefendingGeneralID = pCommander->m_nID;
}

int CDDDlgWrldCommandBttleIrda::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                                      LPARAM lParam, bool* pbPass) {
  if (nMessage == plat::WM_LBUTTONDOWN) {
    CDDSprite* pSprite = GetSpriteAtPoint(DLG_MousePoint(lParam), false, false, false);
    const int32_t nID = pSprite ? pSprite->m_nID : -1;
    int32_t nArmyID = -1;
    // Flags hold ids 10009 to 20009 and flag backgrounds 8 to 10008, so 10014 and 13 both lead to
    // army 5. Other ids, and -1 for no sprite, fall through to the confirm dialog.
    if (nID >= COMMAND_BATTLE_FLAG && nID <= COMMAND_BATTLE_FLAG + 10000) nArmyID = nID - COMMAND_BATTLE_FLAG;
    else if (nID >= COMMAND_BATTLE_FLAG_BACK && nID < COMMAND_BATTLE_FLAG) nArmyID = nID - COMMAND_BATTLE_FLAG_BACK;
    if (nArmyID != -1) {
      // Both lists are searched because either one may hold the player's side.
      CWorldArmy* pArmy = m_listFirstArmies.FindByID(nArmyID);
      if (!pArmy) pArmy = m_listSecondArmies.FindByID(nArmyID);
      ChooseArmy(pArmy);
      if (pbPass) *pbPass = false;
      // Calls the general dialog handler directly, so a press on a flag bypasses the confirm
      // dialog's own handling.
      return CDDDialog::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
    }
  }
  // Buttons and the Y and N keys answer as in every question.
  return CDDDlgConfirm::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}
