/*
 * Runs the tournament screen, where the player picks a nation, then an opponent, and fights the
 * nations one battle at a time. The contest lives in the campaign held by m_TournamentInfo, which
 * comes from the previous mode, a save or the start list. The constructor settles that campaign,
 * Init builds the scene from it and tests for a win or loss, and clicks change it.
 * SignalModeChange passes the campaign to the battle or end record and then clears the mode's
 * pointer, so one holder at a time has it.
 */
#include "menus/DDModeTournament.h"

#include <cstdio>
#include <memory>

#include "battlefield/TctcInfo.h"
#include "campaign/CampaignData.h"
#include "campaign/CampaignDataList.h"
#include "campaign/Castle.h"
#include "campaigndlg/DDDlgPersonsList.h"
#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDStaticScene.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "deployment/BattleSides.h"
#include "menus/records/CmpgnEndInfo.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "persons/PersonDisplayName.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/WinMessages.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/ModeIds.h"
#include "shell/NameLookup.h"

namespace {

// Each text block's id is the nation id plus one of these offsets, so a panel's texts can be found
// again without stored pointers. Nation 3 has its name label at 7 and its name value at 508. The
// gaps are far wider than the nation ids in use, so the ranges do not meet.
constexpr int32_t kLabelOffsets[4] = {4, 1006, 2008, 2509};   // name, leader, generals, soldiers
// Same row order as the labels: index 0 is the name and index 3 the soldiers.
constexpr int32_t kValueOffsets[4] = {505, 1507, 3010, 3511};
const char* const kLabelKeys[4] = {
    "LOCALTEXT_Ulvo_TOURNAMENT_NATION_NAME", "LOCALTEXT_Ulvo_TOURNAMENT_NATION_LEADER",
    "LOCALTEXT_Ulvo_TOURNAMENT_NATION_GENERALS", "LOCALTEXT_Ulvo_TOURNAMENT_NATION_SOLDIERS"};

bool IsBrask() { return GAME_GetVariant() == EGameVariant::Brask; }

std::string Variant(const char* pszRelative) { return FILE_AddVariantFolder(pszRelative); }

// Where the nation's flag button stands; nations outside the table stand at the first place.
CPoint2i Anchor(int32_t n) {
  // Thirteen places in two rows, seven above and six below. Ids 8 and 12 have no place, matching
  // IsPanelNation, so nation 9 has index 7 and stands at (50, 450).
  if (IsBrask()) {
    static const int32_t kIDs[] = {1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 13, 14, 15};
    for (int i = 0; i < 13; ++i)
      if (kIDs[i] == n) return i < 7 ? CPoint2i(50 + 150 * i, 200) : CPoint2i(50 + 150 * (i - 7), 450);
    return CPoint2i(50, 200);
  }
  // Two rows of four, 200 pixels apart. Nation 6 gives (6 - 1) % 4 = 1 and lies past the first
  // row, so it stands at (350, 450).
  if (n >= 1 && n <= 8) return CPoint2i(150 + 200 * ((n - 1) % 4), n <= 4 ? 200 : 450);
  return CPoint2i(150, 200);
}

// The flag number is padded to three digits: kind "NationFlag" with flag 7 ends in
// NationFlag007.bmp.
std::string NationImage(const char* pszKind, int32_t nFlag) {
  char sz[160];
  std::snprintf(sz, sizeof sz, "images\\cmn\\nationflags\\%s_cmn_btn_%s%.3d.bmp", IsBrask() ? "brask" : "ulvo",
                pszKind, static_cast<int>(nFlag));
  return Variant(sz);
}

// Changes the hidden bit alone and keeps the object's other flags. Null is accepted, so
// SetTextShown can pass on the result of a lookup that found nothing.
void HideFlag(CRenderObj* p, bool bHide) {
  if (!p) return;
  if (bHide)
    p->m_dwFlags |= RF_HIDDEN;
  else
    p->m_dwFlags &= ~RF_HIDDEN;
}

}  // namespace

CDDModeTournament::CDDModeTournament(CDDInterModeDataObj* pData) {
  SetModeId(MODE_TOURNAMENT);
  auto* pInfo = dynamic_cast<CTournamentInfo*>(pData);
  // Also taken when pData is null, since the cast then yields null and the delete does nothing. No
  // campaign is loaded on this path; Init finds the pointer empty and fetches a start campaign
  // through ResetTournament.
  if (!pInfo) {
    LogMessage(75, "Error: invalid prevmodedata passed in\n");
    delete pData;
    return;
  }
  m_TournamentInfo.CopyFrom(*pInfo);
  // The mode's own record now carries these pointers. They are cleared in the old record before it
  // is deleted, so that its end cannot take the campaign or battlefield with it.
  pInfo->m_pCampaignData = nullptr;
  pInfo->m_pBattlefield = nullptr;
  delete pData;
  LoadCampaign();
}

CDDModeTournament::~CDDModeTournament() { CDDModeTournament::Release(); }

void CDDModeTournament::Release() {
  // m_pScene is a second pointer to the same scene. It is cleared first so that it does not dangle
  // after the delete. A second call is harmless, which lets both Init and the destructor call
  // this.
  if (m_pScene == m_pStaticScene) m_pScene = nullptr;
  delete m_pStaticScene;
  m_pStaticScene = nullptr;
}

std::string CDDModeTournament::GetSavePath() {
  return Variant("data\\cmn\\Profile1\\wrld_data_CampaignTournamentSaveList.ste");
}

std::string CDDModeTournament::GetSuppliedSavePath() {
  return Variant("data\\cmn\\wrld\\wrld_data_CampaignTournamentSaveList.ste");
}

// The number of panel nations less the player's own: 13 - 1 for Brask, 8 - 1 for Ulvo. It must
// change together with IsPanelNation and the places in Anchor.
int32_t CDDModeTournament::GetWinningCount() { return IsBrask() ? 12 : 7; }

// The one test for which nations take part on this screen. Building, refreshing and resetting the
// panels all go through it, so they agree on the same set.
bool CDDModeTournament::IsPanelNation(const CNation* n) {
  if (!n || n->IsSpecialNation()) return false;
  if (IsBrask()) return n->m_nID != 8 && n->m_nID != 12;
  return n->m_nID != 9;
}

// -1 means either that there is no campaign or that no nation has been chosen yet; callers treat
// both alike.
int32_t CDDModeTournament::PlayerNationID() const {
  return m_TournamentInfo.m_pCampaignData ? m_TournamentInfo.m_pCampaignData->m_nPlayerNationID : -1;
}

// Wraps the campaign in a temporary list because the save has the list format that LoadCampaign
// reads back, taking entry 0.
void CDDModeTournament::WriteSave() {
  CCampaignData* c = m_TournamentInfo.m_pCampaignData;
  if (!c) return;
  CCampaignDataList list;
  list.Add(c);
  CFileStream fs;
  // When the file does not open, the write is not tried. A failure is only logged, and the contest
  // goes on in memory.
  if (!fs.Open(GetSavePath().c_str(), "wb") || !list.Write(fs))
    LogMessage(LOG_ERROR, "CDDModeTournament - the contest could not be saved to \"%s\"\n", GetSavePath().c_str());
  list.m_lstCampaigns.clear();  // the campaign stays the mode's
}

// Replaces the campaign, so pointers and references to the old one are stale after this call. The
// result can be null, which callers must test.
void CDDModeTournament::ReadStartCampaign() {
  delete m_TournamentInfo.m_pCampaignData;
  m_TournamentInfo.m_pCampaignData = CCampaignDataList::ReadStartCampaign();
  if (!m_TournamentInfo.m_pCampaignData) return;
  // A fresh contest starts with no nation chosen, whatever the start list's campaign plays.
  m_TournamentInfo.m_pCampaignData->m_nPlayerNationID = -1;
  // Passing true sets up a new contest; a rest between battles passes false.
  m_TournamentInfo.m_pCampaignData->SetCapitalResources(true);
}

void CDDModeTournament::LoadCampaign() {
  // A reference to the member pointer, so the assignments below set the mode's campaign itself.
  CCampaignData*& c = m_TournamentInfo.m_pCampaignData;
  if (c) {
    // Back from a battle: the capitals draw breath and the contest is kept.
    c->SetCapitalResources(false);
    WriteSave();
    return;
  }
  // A new tournament skips both saves. Otherwise each source is tried only when the one before it
  // gave nothing, with the start list as the last resort.
  if (!m_TournamentInfo.m_bNewTournament) {
    // The list the contest writes comes first; a supplied one is read when it has none.
    c = CCampaignDataList::ReadOne(GetSavePath().c_str(), 0);
    if (!c) c = CCampaignDataList::ReadOne(GetSuppliedSavePath().c_str(), 0);
  }
  if (!c) ReadStartCampaign();
}

// Covers the contest's data and the attack button only. The banners, the rest button and the
// panels are left to the click handler.
void CDDModeTournament::ResetTournament() {
  ReadStartCampaign();
  m_nOpponentNationID = -1;
  if (m_pAttackButton) m_pAttackButton->SetVisible(false);
}

void CDDModeTournament::DisbandArmies() {
  if (m_TournamentInfo.m_pCampaignData) m_TournamentInfo.m_pCampaignData->m_worldArmyList.DisbandAll();
}

HRESULT CDDModeTournament::Init() {
  m_nOpponentNationID = -1;
  // Drops the scene of an earlier Init. The button and banner pointers belong to that scene, so
  // they must be set anew below before anything uses them.
  Release();
  m_pStaticScene = new CDDStaticScene;
  m_pScene = m_pStaticScene;
  m_pStaticScene->NewBackground(Variant("images\\tournament\\tournament_bkgnd.BMP").c_str());
  // One row per button. ppButton names the member that receives the button, so one loop can both
  // create it and store it.
  struct ButtonRow {
    int32_t nID;
    const char* pszImage;
    int32_t x;
    const char* pszCaption;
    CDDRolloverCmdBtn** ppButton;
  };
  const ButtonRow kButtons[] = {
      {TOURNAMENT_RETURN, "images\\cmn\\cmn_btn_Return.bmp", 895, "LOCALTEXT_Ulvo_BUTTON_LABEL_RETURN_TO_GAME",
       &m_pReturnButton},
      {TOURNAMENT_RESET, "images\\cmn\\cmn_btn_ok.bmp", 785, "LOCALTEXT_Ulvo_TOURNAMENT_BUTTON_LABEL_RESET",
       &m_pResetButton},
      {TOURNAMENT_ATTACK, "images\\cmn\\cmn_btn_ok.bmp", 565, "LOCALTEXT_Ulvo_TOURNAMENT_BUTTON_LABEL_ATTACK",
       &m_pAttackButton},
      {TOURNAMENT_REST, "images\\cmn\\cmn_btn_ok.bmp", 675, "LOCALTEXT_Ulvo_TOURNAMENT_BUTTON_LABEL_REST",
       &m_pRestButton},
  };
  for (const ButtonRow& b : kButtons) {
    CDDRolloverCmdBtn* p = m_pStaticScene->NewRolloverCmb3(Variant(b.pszImage).c_str(), b.nID, b.nID, 0, 735, -1,
                                                           true, false, CPoint2i(2, 2));
    *b.ppButton = p;
    if (!p) continue;
    p->SetPosition(b.x, 735, false);
    // The button's own caption, one block for every look: a text block of the scene would stand
    // at the top left of the screen instead of on the button.
    DLG_SetButtonLabel(p, b.pszCaption, b.nID, CPoint2i(0, 3));
  }
  // Attacking needs an opponent, and m_nOpponentNationID was just set to -1.
  if (m_pAttackButton) m_pAttackButton->SetVisible(false);
  if (m_pRestButton) m_pRestButton->SetVisible(PlayerNationID() != -1);
  // Flag 0 is only a starting picture for both banners. They stay hidden until ShowNationBanner
  // gives them a nation's image set.
  const std::string strBanner = NationImage("NationBanner", 0);
  m_pPlayerBanner = m_pStaticScene->NewSprite3(strBanner.c_str(), TOURNAMENT_PLAYER_BANNER, TOURNAMENT_PLAYER_BANNER,
                                               1, 3, 5, 83, -1, true);
  // Uses the image set the player's banner has just loaded, so it must be created after it.
  m_pOpponentBanner = m_pStaticScene->NewSprite1(TOURNAMENT_PLAYER_BANNER, TOURNAMENT_OPPONENT_BANNER, 515, 83, -1);
  if (m_pPlayerBanner) m_pPlayerBanner->SetVisible(false);
  if (m_pOpponentBanner) m_pOpponentBanner->SetVisible(false);
  // Must come after the button loop, since ResetTournament touches the attack button.
  if (!m_TournamentInfo.m_pCampaignData) ResetTournament();
  if (!m_TournamentInfo.m_pCampaignData) {
    LogMessage(LOG_ERROR, "CDDModeTournament::Init - no start campaign\n");
    return E_FAIL;
  }
  DisbandArmies();
  // Also counts the defeated nations, which the win test at the end of Init depends on.
  BuildNationPanels();
  CCampaignData& c = *m_TournamentInfo.m_pCampaignData;
  if (!c.m_listChosenPersonIDs.m_lstValues.empty()) {
    CPersonList joined;
    for (int32_t nID : c.m_listChosenPersonIDs.m_lstValues)
      if (CPerson* p = c.m_personList.FindById(nID)) joined.AddTail(p);
    NewDialog(new CDDDlgPersonsList(CPoint2i(72, 211), joined, Variant("Images\\wrld\\dlg_bkgnd_default.bmp").c_str(),
                                    Variant("Images\\cmn\\dlg_special_items_upper_layer_big.bmp").c_str(),
                                    "LOCALTEXT_Ulvo_DIALOG_PERSON_LIST_LABEL_ENEMY_JOIN_US", CPoint2i(246, 242)));
    // Cleared so that the same people are not announced again the next time the screen opens with
    // this campaign.
    c.m_listChosenPersonIDs.m_lstValues.clear();
  }
  if (const CTextBlock* pTemplate = DLG_GetTextBlockByTag("LOCALTEXT_Ulvo_TOURNAMENT_TOOLTIP_SELECT_PLAYER_NATION"))
    m_pStaticScene->NewTextBlockLike(TOURNAMENT_TOOLTIP, pTemplate, CPoint2i(10, 710));
  if (g_pRenderer) g_pRenderer->PopCursor();
  // The contest is over when the player is out (lost) or everybody else is (won).
  if (PlayerNationID() != -1 && c.CheckCapitalThreat(PlayerNationID())) {
    // The outcome must be set before the mode change, because MakeCampaignEndInfo reads it from
    // there. A loss is tested first and so takes precedence over a win.
    m_bPlayerWon = 0;
    SignalModeChange(MODE_CMPGNEND);
  } else if (m_nDefeatedCount == GetWinningCount()) {
    m_bPlayerWon = 1;
    SignalModeChange(MODE_CMPGNEND);
  }
  return 0;
}

void CDDModeTournament::SetTextShown(int32_t nID, bool bShow) {
  if (m_pStaticScene) HideFlag(m_pStaticScene->GetTextBlock(nID), !bShow);
}

// Writes a panel's value column, 80 pixels right of its labels with rows 20 pixels apart. For
// nation 1 in Ulvo, anchored at (150, 200), the name stands at (184, 342) and the generals at
// (184, 382). The scene must exist.
void CDDModeTournament::SetPanelValues(const CNation& n) {
  const CCastle* pCapital = n.GetCapital();
  const int32_t id = n.m_nID;
  // The nation's name as its text block says it, at the value's place.
  const CPoint2i ptName = Anchor(id) + CPoint2i(-46 + 80, 142);
  // The name copies the look of its own text block, so it is deleted and made again; the other
  // three values keep their block and only change text. A nation without a matching text block is
  // left with no name.
  m_pStaticScene->DeleteTextBlock(id + kValueOffsets[0], true);
  if (const CTextBlock* pName = DLG_GetTextBlock(GAME_GetNameTextId(n.GetName().GetString())))
    m_pStaticScene->NewTextBlockLike(id + kValueOffsets[0], pName, ptName);
  // Starts empty, so a nation without a ruler shows a blank leader.
  char16_t szLeader[128] = u"";
  if (const CPerson* pRuler = n.GetRuler(false))
    GAME_GetPersonDisplayName(pRuler->GetFullNameTextKey(), pRuler, szLeader, 128);
  char16_t szGenerals[16], szSoldiers[16];
  // Digits and the minus sign have the same codes in both character types, so copying them one by
  // one is enough. Sixteen places hold any 32-bit number with its sign and end mark.
  auto wide = [](char16_t* pOut, int v) {
    char sz[16];
    std::snprintf(sz, sizeof sz, "%d", v);
    int i = 0;
    for (; sz[i]; ++i) pOut[i] = static_cast<char16_t>(sz[i]);
    pOut[i] = 0;
  };
  // A nation without a capital shows 0 generals and 0 soldiers.
  wide(szGenerals, pCapital ? CPersonList(pCapital->m_personList).CountCommandersWithTroops(0, true) : 0);
  wide(szSoldiers, pCapital ? pCapital->GetTotalTroops(false) : 0);
  const char16_t* apszValues[3] = {szLeader, szGenerals, szSoldiers};
  for (int k = 1; k < 4; ++k) {
    const CPoint2i pt = Anchor(id) + CPoint2i(-46 + 80, 142 + 20 * k);
    CTextBlock* p = m_pStaticScene->GetTextBlock(id + kValueOffsets[k]);
    // The first call for a nation creates the block empty; later calls find it by id.
    if (!p) p = m_pStaticScene->NewTextBlock(id + kValueOffsets[k], 0, u"", pt);
    if (p) p->SetText(apszValues[k - 1]);
  }
}

// Creates both states of each panel, the flag button and the cover for a fallen nation, at the
// same place and hides one. Both must exist, because a reset revives fallen nations by switching
// visibility and creates no new sprites.
void CDDModeTournament::BuildNationPanels() {
  CCampaignData* c = m_TournamentInfo.m_pCampaignData;
  if (!c || !m_pStaticScene) return;
  if (PlayerNationID() != -1) ShowNationBanner(PlayerNationID());
  const int32_t nCap = IsBrask() ? 13 : 7;
  for (CNation* n : c->m_nationList.m_lstNations) {
    if (!IsPanelNation(n)) continue;
    const int32_t id = n->m_nID;
    const CPoint2i pt = Anchor(id) + CPoint2i(-46, -18);
    CDDSprite* pCover = m_pStaticScene->NewSprite3(NationImage("NationFlagCover", n->m_nFlagID).c_str(),
                                                   id + TOURNAMENT_NATION_COVER, id + TOURNAMENT_NATION_COVER, 1, 1,
                                                   pt.m_nX, pt.m_nY, 10, true);
    CDDRolloverCmdBtn* pButton =
        m_pStaticScene->NewRolloverCmb3(NationImage("NationFlag", n->m_nFlagID).c_str(), id + TOURNAMENT_NATION_BUTTON,
                                        id + TOURNAMENT_NATION_BUTTON, pt.m_nX, pt.m_nY, 10, true, false, CPoint2i(0, 0));
    const bool bDefeated = c->CheckCapitalThreat(id);
    if (bDefeated) {
      if (pButton) pButton->SetVisible(false);
      // The count stops at nCap. In Ulvo that is 7, the winning count itself.
      if (m_nDefeatedCount < nCap) ++m_nDefeatedCount;
    } else if (pCover) {
      pCover->SetVisible(false);
    }
    for (int k = 0; k < 4; ++k)
      if (const CTextBlock* pTemplate = DLG_GetTextBlockByTag(kLabelKeys[k]))
        m_pStaticScene->NewTextBlockLike(id + kLabelOffsets[k], pTemplate, Anchor(id) + CPoint2i(-46, 142 + 20 * k));
    SetPanelValues(*n);
    // The texts of a fallen nation are created and then hidden, so that RefreshNationPanels can
    // show them again after a reset.
    if (bDefeated)
      for (int k = 0; k < 4; ++k) SetTextShown(id + kLabelOffsets[k], false), SetTextShown(id + kValueOffsets[k], false);
  }
}

void CDDModeTournament::RefreshNationPanels() {
  CCampaignData* c = m_TournamentInfo.m_pCampaignData;
  if (!c || !m_pStaticScene) return;
  for (CNation* n : c->m_nationList.m_lstNations) {
    if (!IsPanelNation(n)) continue;
    // Must come before the visibility is set: it replaces the name block, and the new block needs
    // its hidden flag set as well.
    SetPanelValues(*n);
    const bool bShow = !c->CheckCapitalThreat(n->m_nID);
    for (int k = 0; k < 4; ++k) {
      SetTextShown(n->m_nID + kLabelOffsets[k], bShow);
      SetTextShown(n->m_nID + kValueOffsets[k], bShow);
    }
  }
}

// Used after a reset, when no panel nation should still look defeated. It switches the sprites
// only; the texts follow through RefreshNationPanels.
void CDDModeTournament::ShowAllNationButtons() {
  CCampaignData* c = m_TournamentInfo.m_pCampaignData;
  if (!c || !m_pStaticScene) return;
  for (CNation* n : c->m_nationList.m_lstNations) {
    if (!IsPanelNation(n)) continue;
    if (CDDSprite* p = m_pStaticScene->GetSprite(n->m_nID + TOURNAMENT_NATION_BUTTON)) p->SetVisible(true);
    if (CDDSprite* p = m_pStaticScene->GetSprite(n->m_nID + TOURNAMENT_NATION_COVER)) p->SetVisible(false);
  }
}

// Puts a nation's picture on one of the two banners. The player's banner is chosen by comparing
// with PlayerNationID, so a newly picked player nation must be stored in the campaign before this
// call.
void CDDModeTournament::ShowNationBanner(int32_t nNationID) {
  CCampaignData* c = m_TournamentInfo.m_pCampaignData;
  const CNation* n = c ? c->m_nationList.GetNationByID(nNationID) : nullptr;
  if (!n || !m_pStaticScene) return;
  // One image set id per nation, so nation 1 uses set 1007.
  const int32_t nSet = nNationID + 1006;
  CDDImageSet* pSet = m_pStaticScene->NewImageSet(NationImage("NationBanner", n->m_nFlagID).c_str(), nSet, 1, 3,
                                                  nullptr, true);
  CDDSprite* pBanner = nNationID == PlayerNationID() ? m_pPlayerBanner : m_pOpponentBanner;
  // When the picture cannot be loaded, the banner keeps what it showed before.
  if (!pBanner || !pSet) return;
  pBanner->m_pImageSet = pSet;
  pBanner->SetVisible(true);
}

// Carries out what a click has put off. The return button only records its action in the handler,
// and the change to the main menu starts here.
HRESULT CDDModeTournament::SpecificAction() {
  DoPendingAction();
  return CDDMode::SpecificAction();
}

void CDDModeTournament::DoPendingAction() {
  if (m_nPendingAction == 0) SignalModeChange(MODE_MENU);
}

LRESULT CDDModeTournament::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                                 LPARAM lParam) {
  LogMessage(LOG_TRACE, "CDDModeTournament::HandleMessage\n");
  if (!m_pStaticScene) return CDDMode::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
  const CPoint2i pt = DLG_MousePoint(lParam);
  CCampaignData* c = m_TournamentInfo.m_pCampaignData;
  // Read once for this message. Below, nPlayer still means the choice before the click, even after
  // the campaign has been changed.
  const int32_t nPlayer = PlayerNationID();
  if (nMessage == plat::WM_MOUSEMOVE) {
    const CDDSprite* pTop = m_pStaticScene->GetSpriteAtPoint(pt, false, nullptr, false, false);
    const int32_t id = pTop ? pTop->m_nID : -1;
    const char* pszKey = nullptr;
    bool bEmpty = false;
    switch (id) {
      case TOURNAMENT_RETURN: pszKey = "LOCALTEXT_Ulvo_TOURNAMENT_TOOLTIP_RETURN_TO_MAIN_MENU"; break;
      case TOURNAMENT_ATTACK: pszKey = "LOCALTEXT_Ulvo_TOURNAMENT_TOOLTIP_PROCEED_TO_BATTLE"; break;
      case TOURNAMENT_REST: pszKey = "LOCALTEXT_Ulvo_TOURNAMENT_TOOLTIP_REST_ARMY"; break;
      case TOURNAMENT_RESET: pszKey = "LOCALTEXT_Ulvo_TOURNAMENT_TOOLTIP_RESET_TOURNAMENT"; break;
      // Away from the four buttons the hint follows the stage of the choice: first the player's
      // nation, then the opponent. With both chosen, empty space and the player's own flag clear
      // the hint, and a flag in the id range offers a new opponent. Any other sprite sets neither
      // value, so the old hint stays.
      default:
        if (nPlayer == -1)
          pszKey = "LOCALTEXT_Ulvo_TOURNAMENT_TOOLTIP_SELECT_PLAYER_NATION";
        else if (m_nOpponentNationID == -1)
          pszKey = "LOCALTEXT_Ulvo_TOURNAMENT_TOOLTIP_SELECT_OPPONENT_NATION";
        else if (id == -1 || id == nPlayer + TOURNAMENT_NATION_BUTTON)
          bEmpty = true;
        else if (id >= 4 && id <= 504)
          pszKey = "LOCALTEXT_Ulvo_TOURNAMENT_TOOLTIP_CLICK_TO_SELECT_NEW_OPPONENT";
        break;
    }
    if (CTextBlock* pTip = m_pStaticScene->GetTextBlock(TOURNAMENT_TOOLTIP)) {
      if (bEmpty) {
        pTip->SetText(u"");
      } else if (pszKey) {
        if (const CTextBlock* pText = DLG_GetTextBlockByTag(pszKey)) pTip->SetText(pText->m_pszText ? pText->m_pszText.get() : u"");
      }
    }
  } else if (nMessage == plat::WM_LBUTTONUP) {
    CDDSprite* pTop = m_pStaticScene->GetSpriteAtPoint(pt, false, nullptr, false, false);
    const int32_t id = pTop ? pTop->m_nID : -1;
    // A click counts when the release falls on the same button that is pressed and topmost at that
    // point. Letting go elsewhere does nothing.
    auto pressed = [&](CDDRolloverCmdBtn* b) { return b && pTop == b && b->IsPressed() && b->HitTest(pt, false, false, false); };
    if (id == TOURNAMENT_RETURN && pressed(m_pReturnButton)) {
      // From here on the local c points to a deleted campaign and must not be used in this branch.
      delete m_TournamentInfo.m_pCampaignData;
      m_TournamentInfo.m_pCampaignData = nullptr;
      m_nPendingAction = 0;
    } else if (id == TOURNAMENT_ATTACK && pressed(m_pAttackButton)) {
      SignalModeChange(MODE_TCTC);
    } else if (id == TOURNAMENT_REST && pressed(m_pRestButton)) {
      // Gives resources through the same call as a return from battle, so the panel figures are
      // refreshed afterwards.
      if (c && nPlayer != -1) c->SetCapitalResources(false);
      RefreshNationPanels();
      // One rest per choice: the button comes back when Init runs again with a nation chosen, or
      // when a nation is picked after a reset.
      m_pRestButton->SetVisible(false);
    } else if (id == TOURNAMENT_RESET && pressed(m_pResetButton)) {
      // Must come first, as it replaces the campaign the two calls below read. The local c is
      // stale afterwards.
      ResetTournament();
      ShowAllNationButtons();
      RefreshNationPanels();
      if (m_pPlayerBanner) m_pPlayerBanner->SetVisible(false);
      if (m_pOpponentBanner) m_pOpponentBanner->SetVisible(false);
      if (m_pRestButton) m_pRestButton->SetVisible(false);
    } else if (id >= TOURNAMENT_NATION_BUTTON && id <= 504 && c) {
      // The reverse of BuildNationPanels, which made the button's id by adding the same base to
      // the nation's id.
      const int32_t nNation = id - TOURNAMENT_NATION_BUTTON;
      // The first flag clicked becomes the player's nation and later ones name the opponent. With
      // nation 3 as player, clicking 5 shows the attack button and clicking 3 hides it again.
      if (nPlayer == -1) {
        c->m_nPlayerNationID = nNation;
        if (m_pRestButton) m_pRestButton->SetVisible(true);
        ShowNationBanner(nNation);
      } else {
        m_nOpponentNationID = nNation;
        if (nNation == nPlayer) {
          if (m_pAttackButton) m_pAttackButton->SetVisible(false);
        } else {
          if (m_pAttackButton) m_pAttackButton->SetVisible(true);
          ShowNationBanner(nNation);
        }
      }
      RefreshNationPanels();
    }
  }
  return CDDMode::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
}

std::string CDDModeTournament::PickTerrainDataName(bool bCastle, int32_t nOpponent) {
  // Seeded from the clock, so the field drawn below varies from one battle to the next. The castle
  // branch draws no number.
  SeedRandomStream(0, static_cast<uint32_t>(plat::GetLocalSeconds()));
  if (bCastle) {
    static const char* const kBrask[] = {"C1", "C5", "C14", "C15", "C10", "C9", "C7", "C1", "C1", "C3", "C4", "C2"};
    static const char* const kUlvo[] = {"Castle7", "Castle6", "Castle2", "Castle3", "Castle2", "Castle8",
                                        "Castle3", "Castle2", "Castle3", "Castle7", "Castle7", "Castle7"};
    // Ids outside 1 to 11 use entry 0. Opponent 2 gives C14 in Brask and Castle2 in Ulvo.
    const int i = nOpponent >= 1 && nOpponent <= 11 ? nOpponent : 0;
    return IsBrask() ? std::string("bttl_data_TerrainData_Brask_") + kBrask[i]
                     : std::string("bttl_data_TerrainData_Ulvo_") + kUlvo[i];
  }
  static const int kFields[18] = {4, 9, 6, 5, 14, 6, 15, 2, 7, 0, 10, 11, 8, 18, 2, 12, 13, 17};
  const int r = RandomInt(1, 18, 0, __FILE__, __LINE__);
  // The tenth draw is the river map, so the 0 at index 9 of kFields is a filler that is not read.
  // A draw of 5 takes index 4 and gives Field14.
  if (r == 10) return "bttl_data_TerrainData_Ulvo_River6";
  return "bttl_data_TerrainData_Ulvo_Field" + std::to_string(kFields[r - 1]);
}

// Turns the two chosen nations into a battle record. On false the campaign is still the mode's and
// the screen can go on, so the pointer is given up only after the last check.
bool CDDModeTournament::HandleEngagementData() {
  CCampaignData* c = m_TournamentInfo.m_pCampaignData;
  if (!c) return false;
  DisbandArmies();
  const int32_t nPlayer = c->m_nPlayerNationID;
  const int32_t nOpponent = m_nOpponentNationID;
  bool bPlayerAttacks = true, bCastle = false;
  // A weak player nation defends its castle, and this is tested first, so it also decides when
  // both sides are weak. With only the opponent weak, the player storms a castle; with neither
  // weak, the player attacks in the open field.
  if (c->IsNationWeak(nPlayer)) {
    bPlayerAttacks = false;
    bCastle = true;
  } else if (c->IsNationWeak(nOpponent)) {
    bCastle = true;
  }
  // Held by a smart pointer so that the early returns free the record; it is released only when
  // handed to m_pInterModeData.
  auto pInfo = std::make_unique<CTctcInfo>();
  pInfo->m_strTerrainDataName.AssignText(PickTerrainDataName(bCastle, nOpponent).c_str());
  bool bCastleField = false;
  // Needs the terrain name set just above. The entry value it returns is kept for SetDirections.
  const int nEntry = CBattleSides::ReadBattlefieldValues(*pInfo, &bCastleField);
  CNation* pPlayer = c->m_nationList.GetNationByID(nPlayer);
  CNation* pOpponent = c->m_nationList.GetNationByID(nOpponent);
  CCastle* pPlayerCapital = pPlayer ? pPlayer->GetCapital() : nullptr;
  CCastle* pOpponentCapital = pOpponent ? pOpponent->GetCapital() : nullptr;
  if (!pPlayerCapital || !pOpponentCapital) return false;
  CWorldArmy* pMine = pPlayerCapital->ComputeArmyComposition(0, 5, 4, 24, false, 0, true, pPlayer->GetRulerID(false), 0,
                                                             true, true, nullptr);
  CWorldArmy* pTheirs = nullptr;
  CBattleSides sides;
  if (bPlayerAttacks) {
    pTheirs = pOpponentCapital->ComputeArmyComposition(0, bCastleField ? 9349 : 9221, 4, 24, false, 0, true,
                                                       pOpponent->GetRulerID(false), 0, false, false, nullptr);
    // The attacker is added first in both branches, and m_nPlayerSide is the player's position in
    // that order: 0 when attacking, 1 when defending.
    sides.Add(true, pMine);
    sides.Add(false, pTheirs);
    sides.m_nPlayerSide = 0;
  } else {
    int32_t nLord = CCampaignData::GetMissionLordID(c->m_nMissionNumber, nOpponent);
    // The mission may name no lord for this opponent; its ruler then leads the attack.
    if (nLord == -1) nLord = pOpponent->GetRulerID(false);
    pTheirs = pOpponentCapital->ComputeArmyComposition(0, 9221, 4, 24, false, 0, true, nLord, 0, false, false, nullptr);
    sides.Add(true, pTheirs);
    sides.Add(false, pMine);
    sides.m_nPlayerSide = 1;
  }
  // Either composition can come back null, and without two armies there is no battle.
  if (!pMine || !pTheirs) return false;
  pInfo->m_nBattleKind = TCTC_KIND_TOURNAMENT;
  pInfo->m_nPersonsFileID = -1;
  pInfo->m_bCastleBattle = bCastle ? 1 : 0;
  pInfo->m_nEngagementValue = -1;
  pInfo->m_nCastleID = -1;
  pInfo->m_listRecruitIDs = m_TournamentInfo.m_listRecruitIDs;
  pInfo->m_listOutcomeIDs = m_TournamentInfo.m_listOutcomeIDs;
  CBattleSides::SetDirections(*pInfo, nEntry);
  sides.FillRecord(*pInfo, *c, c->m_nMissionNumber);
  if (!m_pInterModeData) m_pInterModeData = new CDDInterModeData;
  m_pInterModeData->SetData(pInfo.release());
  m_TournamentInfo.m_pCampaignData = nullptr;  // the record carries it on
  LogMessage(LOG_ERROR, "%s", BATTLE_SIDES_HANDED_OVER);
  return true;
}

// Packs the finished contest for the end screen and gives up the campaign. When the player's
// nation or its capital is missing, it returns without a record and the campaign stays here.
void CDDModeTournament::MakeCampaignEndInfo() {
  CCampaignData* c = m_TournamentInfo.m_pCampaignData;
  if (!c) return;
  DisbandArmies();
  const CNation* pPlayer = c->m_nationList.GetNationByID(c->m_nPlayerNationID);
  if (!pPlayer || !pPlayer->GetCapital()) return;
  auto* pInfo = new CCmpgnEndInfo;
  pInfo->m_pCampaignData = c;
  pInfo->m_nOrigin = CMPGNEND_ORIGIN_TOURNAMENT;
  pInfo->m_bVictory = m_bPlayerWon != 0;
  if (!m_pInterModeData) m_pInterModeData = new CDDInterModeData;
  m_pInterModeData->SetData(pInfo);
  m_TournamentInfo.m_pCampaignData = nullptr;
}

// Prepares the record for the next mode before calling the base class, which returns it. When
// changes are not allowed, it leaves before touching the cursor or the campaign.
CDDInterModeData* CDDModeTournament::SignalModeChange(int nNextMode) {
  if (!m_bModeChangeAllowed) return nullptr;
  GAME_SetCursorStyle(CURSOR_STYLE_WAIT, true);
  if (nNextMode == MODE_TCTC && !HandleEngagementData()) {
    // Nothing to fight with: the screen stays as it was.
    LogMessage(LOG_ERROR, "CDDModeTournament::SignalModeChange - a side has no army: the tournament stays\n");
    if (g_pRenderer) g_pRenderer->PopCursor();
    plat::MessageBox(nullptr, "The battle cannot be set up: a side has no army.", "Dravolen - Error", plat::MB_OK,
                     101);
    return nullptr;
  }
  if (nNextMode == MODE_MENU) {
    // The return button has already deleted the campaign and cleared the pointer, so on that path
    // this does nothing.
    delete m_TournamentInfo.m_pCampaignData;
    m_TournamentInfo.m_pCampaignData = nullptr;
  }
  if (nNextMode == MODE_CMPGNEND) MakeCampaignEndInfo();
  if (g_pRenderer) g_pRenderer->ShowLoadingScreen(true);
  CDDInterModeData* pRecord = CDDMode::SignalModeChange(nNextMode);
  if (g_pRenderer) g_pRenderer->PopCursor();
  return pRecord;
}
