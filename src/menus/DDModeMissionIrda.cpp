/*
 * Builds and runs the nation choice: a flag for each ordinary castle on the map, a panel with the
 * chosen nation's ruler and figures, three difficulty buttons, OK and Return. Init creates the
 * scene, loads the image sets and only then the sprites that name them by id, and opens on the
 * Velmar clan. A click on a flag goes through NationOfFlag to SelectNation, which stores the
 * nation in the mission record and refills the panel, and MarkNationFlags then highlights all its
 * castles. OK and Return either start the leaving animation (Irda) or change the mode at once. The
 * base reads the stored nation and the difficulty when it prepares the campaign.
 */
#include <cmath>
#include <cstdio>

#include "campaign/CampaignData.h"
#include "campaign/CampaignIds.h"
#include "campaign/Castle.h"
#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/containers/StrToIntMap.h"
#include "foundation/io/Log.h"
#include "menus/DDModeMission.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "platform/WinMessages.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/ModeIds.h"
#include "shell/NameLookup.h"
#include "shell/SoundX.h"

namespace {

// Image set ids 1 and 2 stay below those of the castle flags, which are the castle id + 6.
constexpr int32_t kMissionOkSet = 1;
constexpr int32_t kMissionReturnSet = 2;
constexpr int32_t kMissionDifficultyTitle = 30;
constexpr int kMissionArrivalSound = 19;

// The column a chosen flag shows: the last of three cells, the second of Irda's.
int32_t MissionChosenColumn() { return GAME_IsIrda() ? 1 : 2; }

// Flag sprites run from 5 to 505, so castle ids 0 to 500 can have one; 506 is already the
// portrait.
bool IsMissionFlag(int32_t nId) { return nId >= MISSION_FIRST_FLAG && nId <= MISSION_LAST_FLAG; }

// The text of the block of the tag, or null when no block has that tag.
const char16_t* MissionTextOfTag(const char* pszTag) {
  int32_t nIndex = 0;
  // Every link of the chain may be missing, and each gives null; the lookup fills nIndex only for
  // a known tag, so the index is not used before that.
  if (!pszTag || !g_pLocalTextManager || !g_pLocalTextManager->m_pTextDefsMap ||
      !g_pLocalTextManager->m_pTextDefsMap->Lookup(pszTag, nIndex))
    return nullptr;
  const CTextBlock* pBlock = DLG_GetTextBlock(nIndex);
  return pBlock ? pBlock->GetText() : nullptr;
}

// 16 bytes hold the longest 32-bit value, 11 characters with its sign, and the terminator. Digits
// and the minus sign are plain ASCII, so widening them one by one gives valid UTF-16: 1250 becomes
// u"1250".
std::u16string MissionNumberText(int v) {
  char sz[16];
  std::snprintf(sz, sizeof sz, "%d", v);
  return std::u16string(sz, sz + std::char_traits<char>::length(sz));
}

}  // namespace

// The base starts with m_bShown false, which AnimateBackground would take for a screen on its way
// out.
CDDModeMissionIrda::CDDModeMissionIrda(CDDInterModeDataObj* pData) : CDDModeMission(pData) { m_bShown = true; }

// The nation decides the picture in Irda only, with the German one for every nation but 9 and 22.
// Init asks for this name only in Irda; for the other variants it loads a fixed picture.
std::string CDDModeMissionIrda::GetBackgroundFileName() const {
  if (!GAME_IsIrda()) return "images\\mission\\mission_BkgndGerman.bmp";
  switch (m_MissionInfo.m_nNationId) {
    case 9:
      return "images\\mission\\mission_BkgndAllies.bmp";
    case 22:
      return "images\\mission\\mission_BkgndSoviet.bmp";
    default:
      return "images\\mission\\mission_BkgndGerman.bmp";
  }
}

// Scales 20700 by 8200 map units to 992 by 375 pixels and adds the 15 pixel margin. The map point
// (10350, 4100) gives 496 and 187.5, rounded to 188, so it lands on (511, 203); the far corner
// (20700, 8200) lands on (1007, 390).
CPoint2i CDDModeMissionIrda::MapToScreen(const CPoint2i& ptMap) {
  // Single precision as the map's scale is kept, rounded half up.
  const float fx = static_cast<float>(ptMap.m_nX) * 992.0f / 20700.0f;
  const float fy = static_cast<float>(ptMap.m_nY) * 375.0f / 8200.0f;
  return CPoint2i(static_cast<int32_t>(std::floor(fx + 0.5f)) + 15, static_cast<int32_t>(std::floor(fy + 0.5f)) + 15);
}

HRESULT CDDModeMissionIrda::Init() {
  const std::string strBackground = GAME_IsIrda() ? FILE_AddVariantFolder(GetBackgroundFileName().c_str())
                                             : FILE_AddVariantFolder("images\\mission\\mission_BkgndAllies.BMP");
  if (!CreateScene(strBackground)) return E_FAIL;
  m_nDifficulty = 2;
  // Irda's button pictures have two cells, the others three. The mouse handler depends on this:
  // column 1 is the pressed cell in Irda but the hover cell elsewhere, where column 2 is pressed.
  const int32_t nCells = GAME_IsIrda() ? 2 : 3;
  m_pStaticScene->NewImageSet(FILE_AddVariantFolder("images\\cmn\\cmn_btn_ok.bmp").c_str(), kMissionOkSet, 1, nCells,
                              nullptr, true);
  m_pStaticScene->NewImageSet(FILE_AddVariantFolder("images\\cmn\\cmn_btn_Return.bmp").c_str(), kMissionReturnSet, 1,
                              nCells, nullptr, true);
  CDDRolloverCmdBtn* pOk =
      m_pStaticScene->NewRolloverCmb2(kMissionOkSet, MISSION_OK, 785, 700, 1, false, CPoint2i(0, 0));
  if (pOk) DLG_SetButtonLabel(pOk, "LOCALTEXT_CMN_BTN_OK_LABEL", 15, CPoint2i(0, 3));
  if (pOk)
    if (const CTextBlock* pTip = DLG_GetTextBlockByTag("LOCALTEXT_STD_TOOLTIP_MISSION_CHOOSE_NATION"))
      m_pStaticScene->SetSpriteTooltip(pOk, pTip, 28, 744);
  CDDRolloverCmdBtn* pReturn =
      m_pStaticScene->NewRolloverCmb2(kMissionReturnSet, MISSION_RETURN, 886, 700, 1, false, CPoint2i(0, 0));
  if (pReturn) DLG_SetButtonLabel(pReturn, "LOCALTEXT_CMN_BTN_RETURN_LABEL", 16, CPoint2i(0, 3));

  // The image sets have to be loaded before the portrait and big flag sprites below, which refer
  // to them by id.
  LoadNationImages();
  PlaceCastleFlags();
  NewClanStatsLabels();
  // The screen opens on the Velmar clan: its ruler's portrait, its flag, its capital chosen.
  if (CCampaignData* c = GetCampaign())
    if (const CNation* pFirst = c->m_nationList.GetNationByID(CampaignIds::kVelmar)) {
      // The portrait and the big flag are created hidden; SelectNation further down finds them by
      // id and shows them.
      if (CPerson* pRuler = pFirst->GetRuler(false))
        if (CDDSprite* p = m_pStaticScene->NewSprite1(
                MISSION_PORTRAIT_SETS + GetPortraitIndex(pRuler->GetPortraitFileName()), MISSION_PORTRAIT, 31, 468, 1))
          p->SetVisible(false);
      if (CDDSprite* p = m_pStaticScene->NewSprite1(MISSION_BIG_FLAG_SETS + CampaignIds::kVelmar,
                                                    MISSION_BIG_FLAG, 32, 411, 1))
        p->SetVisible(false);
    }
  NewDifficultyButtons();
  // Needs the text blocks and sprites created above, since it fills them. It also stores the
  // nation, so OK works without a click on the map.
  SelectNation(CampaignIds::kVelmar);
  // The capital's flag counts as the selected sprite, which the base's SpecificAction keeps
  // highlighted. If the nation has no capital, the selection stays at -1.
  if (CCampaignData* c = GetCampaign())
    if (const CNation* pFirst = c->m_nationList.GetNationByID(CampaignIds::kVelmar))
      if (const CCastle* pCapital = pFirst->GetCapital()) m_nSelectedSprite = pCapital->m_nID + MISSION_FIRST_FLAG;
  MarkNationFlags(CampaignIds::kVelmar, 2);
  if (g_pRenderer) g_pRenderer->PopCursor();
  return 0;
}

// Loads one portrait and one big flag per ordinary nation, so that SelectNation can later switch
// pictures by id without reading files.
void CDDModeMissionIrda::LoadNationImages() {
  CCampaignData* c = GetCampaign();
  if (!c) return;
  for (CNation* n : c->m_nationList.m_lstNations) {
    if (!n || n->IsSpecialNation()) continue;
    if (CPerson* pRuler = n->GetRuler(false)) {
      std::string strPath = pRuler->GetPortraitFileName();
      // The medium portrait lies beside the full one: the last four characters, the extension, are
      // replaced, so ruler.bmp becomes rulerMedium.bmp. The set id still comes from the unchanged
      // name, because Init and SelectNation compute it from that name as well.
      if (strPath.size() >= 4) strPath = strPath.substr(0, strPath.size() - 4) + "Medium.bmp";
      m_pStaticScene->NewImageSet(strPath.c_str(), MISSION_PORTRAIT_SETS + GetPortraitIndex(pRuler->GetPortraitFileName()),
                                  1, 1, nullptr, false);
    }
    char sz[96];
    // The file goes by the flag id, padded to three digits (7 gives NationFlag007Big.bmp), while
    // the set id goes by the nation id, the number SelectNation has at hand.
    std::snprintf(sz, sizeof sz, "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3dBig.bmp", n->m_nFlagID);
    m_pStaticScene->NewImageSet(FILE_AddVariantFolder(sz).c_str(), MISSION_BIG_FLAG_SETS + n->m_nID, 1, 1, nullptr,
                                false);
  }
}

void CDDModeMissionIrda::PlaceCastleFlags() {
  CCampaignData* c = GetCampaign();
  if (!c) return;
  const EGameVariant v = GAME_GetVariant();
  // Pemra and Ozul use the smaller flag pictures on the map.
  const bool bTiny = v == EGameVariant::Pemra || v == EGameVariant::Ozul;
  for (CCastle* pCastle : c->m_castleList.m_lstCastles) {
    // Special castles, castles without an owner and those of special nations get no flag and so
    // cannot be clicked.
    if (!pCastle || pCastle->IsSpecialCastle()) continue;
    const CNation* pOwner = pCastle->m_pNation;
    if (!pOwner || pOwner->IsSpecialNation()) continue;
    const int32_t nSprite = pCastle->m_nID + MISSION_FIRST_FLAG;
    if (!IsMissionFlag(nSprite)) continue;  // outside the flags' id range
    char sz[96];
    std::snprintf(sz, sizeof sz, "images\\cmn\\nationflags\\cmn_btn_NationFlag%.3d%s.bmp", pOwner->m_nFlagID,
                  bTiny ? "Tiny" : "Mini");
    const CPoint2i pt = MapToScreen(pCastle->GetPosition());
    // Castle 10 gets sprite 15 and image set 16. NationOfFlag goes back from the set id to the
    // castle, so the + 6 here and the - 6 there must change together. With castle ids up to 500
    // the sets end at 506, just below the portrait sets that begin at 507.
    m_pStaticScene->NewSprite3(FILE_AddVariantFolder(sz).c_str(), pCastle->m_nID + 6, nSprite, 1, 3, pt.m_nX, pt.m_nY,
                               10, false);
  }
}

void CDDModeMissionIrda::NewClanStatsLabels() {
  // The ruler's name and description start empty; SelectNation writes them. The description gets a
  // fixed box of 285 by 155.
  m_pStaticScene->NewTextBlock(MISSION_TEXT_RULER, 0, u"", CPoint2i(370, 412));
  if (CTextBlock* p = m_pStaticScene->NewTextBlock(MISSION_TEXT_RULER_DESCRIPTION, 0, u"", CPoint2i(370, 435))) {
    p->m_nZ = 20;
    p->m_nWidth = 285;
    p->m_nHeight = 155;
  }
  static const char* const kLabels[5] = {
      "LOCALTEXT_MISSION_CLAN_NAME_LABEL", "LOCALTEXT_MISSION_CLAN_NUM_CITY_LABEL",
      "LOCALTEXT_MISSION_CLAN_NUM_GENERALS_LABEL", "LOCALTEXT_MISSION_CLAN_NUM_SOLDIERS_LABEL",
      "LOCALTEXT_MISSION_CLAN_NUM_SUPPLIES_LABEL"};
  // Row k has its label in text block 3 + 2k and its value in 4 + 2k, 165 pixels to the right: row
  // 0 is blocks 3 and 4 at y 635, row 4 is blocks 11 and 12 at y 711. A missing label template
  // drops the label only; the value block is still made, because SelectNation writes to it by id.
  for (int k = 0; k < 5; ++k) {
    const CPoint2i pt(365, 635 + 19 * k);
    if (const CTextBlock* pTemplate = DLG_GetTextBlockByTag(kLabels[k]))
      m_pStaticScene->NewTextBlockLike(3 + 2 * k, pTemplate, pt);
    m_pStaticScene->NewTextBlock(4 + 2 * k, k == 0 ? 0 : 28, u"", CPoint2i(pt.m_nX + 165, pt.m_nY));
  }
}

void CDDModeMissionIrda::NewDifficultyButtons() {
  if (const CTextBlock* pTemplate = DLG_GetTextBlockByTag("LOCALTEXT_STD_CMENU_TITLE_DIFFICULTY_LABEL"))
    if (CTextBlock* p = m_pStaticScene->NewTextBlockLike(kMissionDifficultyTitle, pTemplate, CPoint2i(705, 412))) p->m_nZ = 3;
  m_pStaticScene->NewImageSet(FILE_AddVariantFolder("Images\\wrld\\wrld_btn_selection_button.BMP").c_str(),
                              MISSION_RADIO_SET, 1, 2, nullptr, true);
  struct Row {
    int32_t nSprite, nText, y;
    const char* pszKey;
  };
  static const Row kRows[3] = {
      {MISSION_EASY, 29, 432, "LOCALTEXT_STD_CMENU_RADIO_BUTTON_DIFFICULTY_EASY_LABEL"},
      {MISSION_NORMAL, 28, 462, "LOCALTEXT_STD_CMENU_RADIO_BUTTON_DIFFICULTY_NORMAL_LABEL"},
      {MISSION_HARD, 27, 492, "LOCALTEXT_STD_CMENU_RADIO_BUTTON_DIFFICULTY_HARD_LABEL"}};
  // The buttons share one image set of two cells; a missing text template leaves its button
  // without a caption but usable.
  for (const Row& r : kRows) {
    m_pStaticScene->NewCmb2(MISSION_RADIO_SET, r.nSprite, 705, r.y, 3);
    if (const CTextBlock* pTemplate = DLG_GetTextBlockByTag(r.pszKey))
      if (CTextBlock* p = m_pStaticScene->NewTextBlockLike(r.nText, pTemplate, CPoint2i(735, r.y))) p->m_nZ = 3;
  }
  // Comes after the loop because it presses the sprites made there; it also brings m_nDifficulty
  // in line with the button shown.
  PressDifficulty(MISSION_NORMAL);
}

// Works the three buttons as a radio group: the one with the given id is pressed and the other two
// released. Easy gives 1 and Hard 3, and any other id counts as Normal, 2.
void CDDModeMissionIrda::PressDifficulty(int32_t nSprite) {
  for (int32_t id : {MISSION_HARD, MISSION_NORMAL, MISSION_EASY})
    if (auto* p = dynamic_cast<CDDCmdBtn*>(m_pScene->GetSprite(id))) p->SetPressed(id == nSprite);
  m_nDifficulty = nSprite == MISSION_EASY ? 1 : nSprite == MISSION_HARD ? 3 : 2;
}

void CDDModeMissionIrda::SetValueText(int32_t nId, const char16_t* pszText) {
  // A block that was never created is skipped without a word.
  if (CTextBlock* p = m_pScene->GetTextBlock(nId)) p->SetText(pszText);
}

// Finds the castle through the sprite's image set id, then takes its present owner. Ids outside
// the flag range, a missing sprite or image set, an unknown castle and a castle without an owner
// all give -1, which the click handler ignores.
int32_t CDDModeMissionIrda::NationOfFlag(int32_t nSpriteId) const {
  const CCampaignData* c = GetCampaign();
  if (!c || !IsMissionFlag(nSpriteId)) return -1;
  const CDDSprite* p = m_pScene ? m_pScene->GetSprite(nSpriteId) : nullptr;
  if (!p || !p->m_pImageSet) return -1;
  const CCastle* pCastle = c->m_castleList.FindByID(p->m_pImageSet->m_nID - 6);
  return pCastle && pCastle->m_pNation ? pCastle->m_pNation->m_nID : -1;
}

void CDDModeMissionIrda::MarkNationFlags(int32_t nNationId, int32_t nColumn) {
  const CCampaignData* c = GetCampaign();
  if (!c || !m_pScene) return;
  for (const CCastle* pCastle : c->m_castleList.m_lstCastles) {
    if (!pCastle) continue;
    CDDSprite* p = m_pScene->GetSprite(pCastle->m_nID + MISSION_FIRST_FLAG);
    // Castle ids above 500 would hit other sprites: 501 + 5 is the portrait, whose column must not
    // be changed.
    if (!p || !IsMissionFlag(p->m_nID)) continue;
    // Flags of other nations are reset in the same pass, so the previous nation's highlight goes
    // without a separate call. With -1 for no nation, all flags fall back to column 0.
    p->SetColumn(pCastle->m_pNation && pCastle->m_pNation->m_nID == nNationId ? nColumn : 0);
  }
}

void CDDModeMissionIrda::SelectNation(int32_t nNationId) {
  if (nNationId == -1) return;
  // Stored before the campaign is looked at, so the choice holds even when there is no campaign or
  // the nation is not in it; only the panel is then left as it was.
  m_MissionInfo.m_nNationId = nNationId;
  CCampaignData* c = GetCampaign();
  const CNation* n = c ? c->m_nationList.GetNationByID(nNationId) : nullptr;
  if (!n || !m_pStaticScene) return;
  CDDSprite* pFlag = m_pScene->GetSprite(MISSION_BIG_FLAG);
  // An existing sprite is kept and only its picture is switched; when the nation's set was not
  // loaded, the old picture stays. The portrait below is handled the same way.
  if (!pFlag) pFlag = m_pStaticScene->NewSprite1(MISSION_BIG_FLAG_SETS + nNationId, MISSION_BIG_FLAG, 32, 411, 1);
  else if (CDDImageSet* pSet = m_pScene->GetImageSet(MISSION_BIG_FLAG_SETS + nNationId)) pFlag->m_pImageSet = pSet;
  if (pFlag) pFlag->SetVisible(true);
  CPerson* pRuler = n->GetRuler(false);
  if (pRuler) {
    const int32_t nSet = MISSION_PORTRAIT_SETS + GetPortraitIndex(pRuler->GetPortraitFileName());
    CDDSprite* pPortrait = m_pScene->GetSprite(MISSION_PORTRAIT);
    if (!pPortrait) pPortrait = m_pStaticScene->NewSprite1(nSet, MISSION_PORTRAIT, 31, 468, 1);
    else if (CDDImageSet* pSet = m_pScene->GetImageSet(nSet)) pPortrait->m_pImageSet = pSet;
    if (pPortrait) pPortrait->SetVisible(true);
  }
  // Texts the new nation lacks are written as empty strings, otherwise those of the nation chosen
  // before would remain.
  SetValueText(MISSION_TEXT_RULER, pRuler ? pRuler->GetDisplayName() : u"");
  const char16_t* pszDescription = pRuler ? MissionTextOfTag(pRuler->GetNameTextKey()) : nullptr;
  SetValueText(MISSION_TEXT_RULER_DESCRIPTION, pszDescription ? pszDescription : u"");
  const CTextBlock* pName = DLG_GetTextBlock(GAME_GetNameTextId(n->GetName().GetString()));
  SetValueText(MISSION_TEXT_NATION, pName && pName->GetText() ? pName->GetText() : u"");
  int nCastles = 0;
  int nSoldiers = 0;
  int nSupplies = 0;
  for (const CCastle* pCastle : n->m_castleList.m_lstCastles) {
    if (!pCastle) continue;
    ++nCastles;
    nSoldiers += pCastle->GetTotalTroops(false);
    // Special castles count as castles and with their troops, but their supplies are left out.
    if (!pCastle->IsSpecialCastle()) nSupplies += pCastle->GetResourceAmount(5);
  }
  CPersonList generals;
  n->CollectPersons(generals, 0, 1, -1, 1, false, 0);
  // Blocks 6, 8, 10 and 12 are the value column of NewClanStatsLabels, so the order here must
  // follow its labels: castles, generals, soldiers, supplies.
  SetValueText(6, MissionNumberText(nCastles).c_str());
  SetValueText(8, MissionNumberText(generals.GetCount()).c_str());
  SetValueText(10, MissionNumberText(nSoldiers).c_str());
  SetValueText(12, MissionNumberText(nSupplies).c_str());
}

// In Irda the screen leaves first and AnimateBackground changes the mode afterwards. The other
// variants change it from inside the click; if the world map then gets no campaign, the base
// clears the pending action again.
void CDDModeMissionIrda::OnOK() {
  m_nPendingAction = MISSION_ACTION_WORLD_MAP;
  if (GAME_IsIrda()) {
    StartLeaving(MISSION_ACTION_WORLD_MAP);
    return;
  }
  SignalModeChange(MODE_WRLD);
}

void CDDModeMissionIrda::OnReturn() {
  if (GAME_IsIrda()) {
    StartLeaving(MISSION_ACTION_SELECTION);
    return;
  }
  SignalModeChange(MODE_CMENU);
}

// Moves the sliding picture by the time since m_dwAnimStart, down into view while m_bShown is set
// and up out of it otherwise. Once it has arrived or gone, each further pass hands the pending
// action to DispatchPending, which does nothing when there is none.
void CDDModeMissionIrda::AnimateBackground() {
  CDDSprite* p = m_pScene ? m_pScene->GetSprite(MISSION_SLIDING_BACKGROUND) : nullptr;
  if (!p) {
    // Without the sliding picture there is nothing to wait for: the action happens at once.
    if (m_nPendingAction != MISSION_ACTION_NONE) DispatchPending(MODE_EVENT);
    return;
  }
  constexpr int32_t G = 0;
  if ((m_bShown && p->m_nY >= G) || (!m_bShown && p->m_nY <= G - p->m_nHeight)) {
    DispatchPending(MODE_EVENT);
    return;
  }
  // Unsigned subtraction keeps the elapsed time right even when the clock wraps around.
  const uint32_t t = plat::GetTime() - m_dwAnimStart;
  int32_t y;
  if (m_bShown)
    y = t >= 1000 ? G : G - 1000 + static_cast<int32_t>(t);
  else
    y = t >= 1000 ? G - p->m_nWidth : G - static_cast<int32_t>(t);
  // A picture that starts leaving is also at 0 when t = 0; the flag keeps the arrival sound from
  // playing again then.
  if (y == G && !m_bArrivalSoundPlayed) {
    if (g_pSoundX) {
      g_pSoundX->NewSound(FILE_AddVariantFolder("sound\\cmn\\effects\\cmnl_sfx_AnimatedPopUpFinishMoving.wav").c_str(),
                          kMissionArrivalSound);
      g_pSoundX->Play(kMissionArrivalSound, 0, SOUNDX_CURRENT_VOLUME, SOUNDX_CENTRE_PAN, CPoint2i());
    }
    m_bArrivalSoundPlayed = true;
  }
  p->SetY(y);
}

LRESULT CDDModeMissionIrda::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                                  LPARAM lParam) {
  LogMessage(LOG_TRACE, "CDDModeMission::HandleMessage\n");
  if (!m_pScene) return 0;
  const CPoint2i pt = DLG_MousePoint(lParam);
  const bool bIrda = GAME_IsIrda();
  if (nMessage == plat::WM_MOUSEMOVE) m_ptMouse = pt;
  CDDSprite* pTop = nullptr;
  // Only mouse messages carry a point in lParam, so the search for the sprite under it is limited
  // to these three; for others pTop stays null and nTop -1.
  if (nMessage == plat::WM_MOUSEMOVE || nMessage == plat::WM_LBUTTONDOWN || nMessage == plat::WM_LBUTTONUP)
    pTop = m_pScene->GetSpriteAtPoint(pt, true, nullptr, false, false);
  const int32_t nTop = pTop ? pTop->m_nID : -1;
  switch (nMessage) {
    case plat::WM_MOUSEMOVE:
      if (nTop == MISSION_OK || nTop == MISSION_RETURN) {
        // Irda's buttons have no hover cell: their column 1 already means pressed.
        if (!bIrda && pTop->GetColumn() == 0) pTop->SetColumn(1);
      } else if (IsMissionFlag(nTop)) {
        // A flag on its last cell is a chosen one and keeps its highlight under the mouse.
        // Comparing with the hovered id avoids resetting the flag on every small movement.
        if (!pTop->IsOnLastCell() && nTop != m_nHoveredSprite) {
          if (CDDSprite* pPrev = m_pScene->GetSprite(m_nHoveredSprite)) pPrev->SetColumn(0);
          m_nPrevHoveredSprite = m_nHoveredSprite;
          m_nHoveredSprite = nTop;
          pTop->SetColumn(1);
        }
      } else if (!bIrda) {
        if (CDDSprite* pPrev = m_pScene->GetSprite(m_nHoveredSprite))
          if (pPrev->GetColumn() != 2) pPrev->SetColumn(0);
        m_nHoveredSprite = -1;
      }
      break;
    case plat::WM_LBUTTONDOWN:
      if (nTop == MISSION_OK || nTop == MISSION_RETURN) {
        pTop->SetColumn(bIrda ? 1 : 2);
      } else if (nTop == MISSION_HARD || nTop == MISSION_NORMAL || nTop == MISSION_EASY) {
        if (pTop->HitTest(pt, false, false, false)) PressDifficulty(nTop);
      } else if (IsMissionFlag(nTop)) {
        const int32_t nNation = NationOfFlag(nTop);
        if (nNation != -1) {
          SelectNation(nNation);
          // The old flag is reset before the nation is marked: if both flags belong to the same
          // nation, the marking lights the old one again, while the other order would leave it
          // dark.
          if (CDDSprite* pPrev = m_pScene->GetSprite(m_nSelectedSprite)) pPrev->SetColumn(0);
          MarkNationFlags(nNation, MissionChosenColumn());
          m_nPrevSelectedSprite = m_nSelectedSprite;
          m_nSelectedSprite = nTop;
        }
      }
      break;
    case plat::WM_LBUTTONUP:
      // Buttons act on release, whichever one is then under the mouse. The column is reset first
      // because OnOK and OnReturn may change the mode at once.
      if (nTop == MISSION_OK) {
        pTop->SetColumn(0);
        // Without a chosen nation OK does nothing, as the campaign would have no player.
        if (m_MissionInfo.m_nNationId != -1) OnOK();
      } else if (nTop == MISSION_RETURN) {
        pTop->SetColumn(0);
        OnReturn();
      } else if (!pTop) {
        // A release over empty ground renews the highlight of the selected nation; with no
        // selection NationOfFlag gives -1 and every flag goes back to column 0.
        MarkNationFlags(NationOfFlag(m_nSelectedSprite), MissionChosenColumn());
      }
      break;
    default:
      break;
  }
  // Esc has no meaning here: the screen leaves only by OK or Return.
  return plat::DefWindowProc(hwnd, nMessage, wParam, lParam);
}
