/*
 * Builds and runs a deployment screen shown before a battle: generals' portraits, formation slots
 * with behaviour icons, detachment frames, buttons and a one-line hover text. Init drives the
 * setup in a fixed order: UpdateFormationLabel makes a new scene, InitImageSets registers pictures
 * on it under numeric IDs, and InitSprites creates sprites that refer to those IDs. Afterwards
 * SpecificHandleMessage takes the input, feeding mouse moves to InitTooltips and passing most
 * messages on to the base modes. The steps share m_pScene, m_aGeneralEntries and
 * m_aFormationSlots. Sprite IDs carry meaning too, since HoverKey picks its text from the ID under
 * the pointer.
 */
#include "deployment/DDModeTctcUlvo.h"

#include "deployment/DDModeTctcIrda.h"

#include <algorithm>
#include <cstdio>
#include <numbers>

#include "battlefield/Battlefield.h"
#include "campaign/CampaignData.h"
#include "campaign/TroopLimits.h"
#include "campaigndlg/DlgHelp.h"
#include "campaigndlg/DDDlgUlvoGeneralInfo.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/scene/GameFlagsWords.h"
#include "engine2d/scene/TextBlock.h"
#include "foundation/io/Log.h"
#include "multiplayer/records/MultiPlayerInfo.h"
#include "multiplayer/session/DPlayManager.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "persons/PersonIcons.h"
#include "platform/Messages.h"
#include "platform/WinMessages.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/ModeIds.h"
#include "shell/OptionsInfo.h"

namespace {
std::string UlvoVariant(const char* pszRelative) { return FILE_AddVariantFolder(pszRelative); }

// Indexed by m_eInitDivBehaviour, 0 to 3. The caption's text ID is 16 plus the same index, so the
// order here must match both.
const char* const kUlvoBehaviourTags[4] = {
    "LOCALTEXT_Ulvo_TCTC_INIT_DIV_BEHAVIOUR_PREDEFINED", "LOCALTEXT_Ulvo_TCTC_INIT_DIV_BEHAVIOUR_AGGRESSIVE",
    "LOCALTEXT_Ulvo_TCTC_INIT_DIV_BEHAVIOUR_DEFENSIVE", "LOCALTEXT_Ulvo_TCTC_INIT_DIV_BEHAVIOUR_STAND_GROUND"};

// One picture to register: the set ID that sprites refer to, the path before UlvoVariant is
// applied, and the grid of rows and columns the bitmap is cut into.
struct SUlvoPathSet {
  int32_t nSet;
  const char* pszPath;
  int32_t nRows, nCols;
};
// Sets 2142 to 2150 must stay in three runs of three, each ordered aggressive, defend, stand
// ground, because SlotBehaviourIcon reaches them by adding an offset and SlotIconBehaviour maps
// them back.
const SUlvoPathSet kUlvoPathSets[] = {
    {6, "images\\tctc\\tctc_btn_autodeploy.bmp", 1, 3},
    {2098, "images\\tctc\\tctc_icon_HQDivSlot.bmp", 1, 1},
    {2099, "images\\tctc\\tctc_icon_ReserveDivSlot.bmp", 1, 1},
    {1, "images\\tctc\\tctc_btn_delCustArmyFormation.bmp", 1, 3},
    {2136, "images\\cmn\\general_info_btn_next.bmp", 1, 3},
    {2137, "images\\cmn\\general_info_btn_prev.bmp", 1, 3},
    {2106, "Images\\cmn\\cmn_unit_types.bmp", 5, 4},
    {2108, "Images\\cmn\\cmn_icon_JobType.bmp", 1, 15},
    {2110, "Images\\cmn\\cmn_icon_GoldRewardStar.bmp", 5, 1},
    {2113, "Images\\cmn\\cmn_icon_bigRuler.bmp", 1, 1},
    {2114, "Images\\cmn\\cmn_icon_bigSpouse.bmp", 1, 1},
    {2115, "Images\\cmn\\cmn_icon_bigChild.bmp", 1, 1},
    {2116, "Images\\cmn\\cmn_icon_bigOtherRoyalFamilyMember.bmp", 1, 1},
    {2139, "Images\\bttl\\interface\\bttl_icon_IfcMoraleStrengthBar.bmp", 20, 5},
    {2142, "Images\\tctc\\tctc_icon_divslot_aggressive.bmp", 1, 1},
    {2143, "Images\\tctc\\tctc_icon_divslot_defend.bmp", 1, 1},
    {2144, "Images\\tctc\\tctc_icon_divslot_standground.bmp", 1, 1},
    {2145, "Images\\tctc\\tctc_icon_divslot_reserve_aggressive.bmp", 1, 1},
    {2146, "Images\\tctc\\tctc_icon_divslot_reserve_defend.bmp", 1, 1},
    {2147, "Images\\tctc\\tctc_icon_divslot_reserve_standground.bmp", 1, 1},
    {2148, "Images\\tctc\\tctc_icon_divslot_HQ_aggressive.bmp", 1, 1},
    {2149, "Images\\tctc\\tctc_icon_divslot_HQ_defend.bmp", 1, 1},
    {2150, "Images\\tctc\\tctc_icon_divslot_HQ_standground.bmp", 1, 1},
    {2152, "Images\\tctc\\tctc_btn_init_div_behaviour.bmp", 1, 3},
    {2104, "Images\\tctc\\tctc_multiplayChatBox.bmp", 1, 1},
    {2105, "Images\\tctc\\tctc_btn_multiplayChatEntryBox.bmp", 1, 2},
};

// A null battlefield counts as an ordinary one, so callers need no check of their own. The result
// dims the formation buttons and selects between two wordings of the slot hints.
bool UlvoFixedField(const CBattlefield* p) { return p && (p->IsCastleBattlefield() || p->IsSpecialBattlefield()); }
}  // namespace

// The behaviour captions take text IDs 16 to 19 from this base, which keeps them clear of the help
// caption's 21.
CDDModeTctcUlvo::CDDModeTctcUlvo(CDDInterModeDataObj* pData) : CDDModeTctcBrask(pData) {
  m_eInitDivBehaviour = 0;
  m_nBehaviourButtonID = TCTC_ULVO_SPRITE_BEHAVIOUR;
  m_nBehaviourTextBase = 16;
  m_nHelpButtonID = TCTC_ULVO_SPRITE_HELP;
}

HRESULT CDDModeTctcUlvo::Init() {
  LogMessage(LOG_ERROR, "Entering CDDModeTctcIrda::Init()\n");
  // A refused screen leaves here before a scene exists and before the cursor is changed, so it
  // also skips the PopCursor at the end. SpecificHandleMessage tests m_bRefused for the same
  // reason.
  if (ReturnIfRefused()) return 0;
  GAME_SetCursorStyle(2, true);
  // The formations come first because UpdateFormationLabel prints the description of
  // m_WorkFormation. The label step in turn replaces the whole scene, so image sets and sprites
  // have to follow it, and UpdateFormationSlots needs the markers that InitSprites stores.
  LoadArmyFormations();
  UpdateFormationLabel();
  InitImageSets();
  InitSprites();
  CreateSlotArrows();
  UpdateFormationSlots(m_WorkFormation.m_nFormationID);
  if (m_TctcInfo.m_nBattleKind == TCTC_KIND_MULTIPLAYER) {
    CMultiSetupInfo& setup = m_TctcInfo.m_MultiSetupInfo;
    // Held to the end of the block, so the player list is walked under the setup's own lock.
    plat::Lock lock(setup.m_Lock);
    const uint32_t dwLocal = g_pDPlayManager ? g_pDPlayManager->GetLocalPlayerId() : 0;
    for (CMultiPlayerInfo* p : setup.m_listHumanPlayers.m_lstRecords) {
      if (!p) continue;
      // The local player's record is kept by pointer, while the other players contribute just
      // their slot numbers.
      if (static_cast<uint32_t>(p->m_dwPlayerID) == dwLocal) m_pLocalPlayer = p;
      else m_PeerSlots.AddTail(p->m_nSlot);
    }
  }
  // The help opens by itself once. The flag is set and written to the options file straight away,
  // so it holds even if the screen is left early.
  if (g_pOptions && !g_pOptions->m_abHelpShown[TCTC_HELP_SET]) {
    NewDialog(new CDlgHelp(TCTC_HELP_SET, true));
    g_pOptions->m_abHelpShown[TCTC_HELP_SET] = true;
    GAME_WriteOptionsFile(*g_pOptions);
  }
  QueueWonSpecialItems(CPoint2i(72, 211), CPoint2i(246, 242), "Images\\wrld\\dlg_bkgnd_default.bmp");
  ShowRecruitList();
  if (g_pRenderer) g_pRenderer->PopCursor();
  LogMessage(LOG_ERROR, "Exiting CDDModeTctc::Init()\n");
  return 0;
}

// The sort key is ignored. The lord takes entry 0 and the subordinates follow from entry 1, the
// order in which InitSprites later lays out the portraits.
void CDDModeTctcUlvo::SortGeneralList(int /*nKey*/) {
  // The Ulvo list keeps the job-rank order in which the generals are collected.
  CPerson* pLord = m_OwnedPersons.FindById(m_TctcInfo.m_nLordIDs[m_nPlayerArmyIndex]);
  CPersonList sub;
  if (pLord) m_OwnedPersons.CollectSubordinatesByRank(pLord->m_nID, TCTC_GENERAL_ENTRIES, sub);
  // The one added stands for entry 0 and is counted even when no lord was found. InitSprites
  // compares this total with the page size of 11.
  m_nGeneralCount = sub.GetCount() + 1;
  // Whole entries are reset, so sprite pointers and home positions from an earlier list go as
  // well, not just the persons.
  for (CTctcGeneralEntry& e : m_aGeneralEntries) e = CTctcGeneralEntry();
  m_aGeneralEntries[0].pPerson = pLord;
  int i = 1;
  for (CPerson* p : sub.m_lstPersons) {
    // Entry 0 is already taken, so a list of TCTC_GENERAL_ENTRIES subordinates would run one past
    // the array without this stop.
    if (i >= TCTC_GENERAL_ENTRIES) break;
    m_aGeneralEntries[i++].pPerson = p;
  }
}

// Turns a behaviour word (2, 512 or 128) into the image set for the kind of slot. Slot 7 with word
// 512 gives column 1 and so 2145 + 1 = 2146, while slot 0 with the same word gives 2149.
int32_t CDDModeTctcUlvo::SlotBehaviourIcon(int nSlot, int nWord) const {
  // Aggressive, defensive, stand ground: the ordinary slots from 2142, the reserves from 2145,
  // the headquarters from 2148.
  const int column = nWord == 2 ? 0 : nWord == 512 ? 1 : nWord == 128 ? 2 : -1;
  // Zero means that the word has no icon; it is not one of the behaviour sets.
  if (column < 0) return 0;
  if (nSlot == 0) return 2148 + column;
  if (nSlot == 7 || nSlot == 11) return 2145 + column;
  return 2142 + column;
}

// The reverse of SlotBehaviourIcon: the marker's picture itself tells the behaviour. The slot kind
// drops out, so 2143, 2146 and 2149 all give 512, and a set that is no behaviour icon gives -1.
int CDDModeTctcUlvo::SlotIconBehaviour(int32_t id) const {
  if (id == 2143 || id == 2146 || id == 2149) return 512;
  if (id == 2144 || id == 2147 || id == 2150) return 128;
  if (id == 2142 || id == 2145 || id == 2148) return 2;
  return -1;
}

// Replaces the scene as well as the label. Nothing registered on the old scene carries over, so
// image sets and sprites must be created again before they are looked up or used.
void CDDModeTctcUlvo::UpdateFormationLabel() {
  delete m_pScene;
  auto* pScene = new CDDStaticScene;
  m_pScene = pScene;
  // A missing background is logged and the rest of the scene is still built.
  if (!pScene->NewBackground(FILE_GetFileName(280).c_str()))
    LogMessage(LOG_ERROR, "CDDModeTctcUlvo::UpdateFormationLabel - no background\n");
  if (m_TctcInfo.m_nBattleKind == TCTC_KIND_MULTIPLAYER) {
    if (CTextBlock* p = pScene->NewTextBlock(0, 0, u"", CPoint2i(625, 594))) {
      p->m_nWidth = 140;
      p->m_nHeight = 100;
      p->m_nZ = 110;
    }
    // Both blocks share one position, inside the entry box sprite that InitSprites puts at (623,
    // 652), and start hidden. Their z of 113 is higher than that sprite's 110.
    for (int32_t id : {2, 3})
      if (CTextBlock* p = pScene->NewTextBlock(id, 0, id == 3 ? u"_" : u"", CPoint2i(630, 657))) {
        p->m_dwFlags |= RF_HIDDEN;
        p->m_nZ = 113;
      }
  }
  if (CTextBlock* p = pScene->NewTextBlock(5, 0, GetFormationDescription(m_WorkFormation.m_nFormationID).c_str(),
                                           CPoint2i(643, 212))) {
    p->m_nWidth = 349;
    p->m_nHeight = 222;
    p->m_nZ = 110;
  }
  // Starts empty and is found again by its ID in InitTooltips, which does nothing if this block is
  // missing.
  if (CTextBlock* p = pScene->NewTextBlock(TCTC_ULVO_HOVER_TEXT, 0, u"", CPoint2i(10, 10))) {
    p->m_nHeight = 20;
    p->m_nZ = 110;
  }
}

std::u16string CDDModeTctcUlvo::GetFormationDescription(int32_t nFormationID) {
  return CDDModeTctcIrda::DescriptionOf(nFormationID, m_nMaxFormationID);
}

// Needs the scene from UpdateFormationLabel and filled general entries, since portraits are
// registered for those persons alone. InitSprites works out the same set IDs again from the
// portrait name.
void CDDModeTctcUlvo::InitImageSets() {
  auto* pScene = GetStaticScene();
  if (!pScene) return;
  for (const CTctcGeneralEntry& e : m_aGeneralEntries) {
    if (!e.pPerson) continue;
    const std::string strPortrait = e.pPerson->GetPortraitFileName();
    // The index places two sets: 12 gives 107 for the portrait and 1108 for the small picture. It
    // has to stay at 1000 or below, since 1001 would put the portrait on 1096, where the small
    // pictures begin, and the small picture on 2097, the detachment marker's set.
    const int nIndex = GetPortraitIndex(strPortrait.c_str());
    pScene->NewImageSet(strPortrait.c_str(), 95 + nIndex, 1, 1, nullptr, false);
    // Cuts the last four characters, taken to be the extension, so "abc.bmp" becomes
    // "abcMini.bmp". A name shorter than four characters is kept whole, which avoids an underflow
    // in the length.
    std::string strMini = strPortrait.size() >= 4 ? strPortrait.substr(0, strPortrait.size() - 4) : strPortrait;
    pScene->NewImageSet((strMini + "Mini.bmp").c_str(), 1096 + nIndex, 1, 3, nullptr, true);
  }
  pScene->NewImageSet(GetBattlefieldPreviewImage().c_str(), 22, 1, 1, nullptr, false);
  LoadFileImageSets(3);
  for (const SUlvoPathSet& f : kUlvoPathSets)
    pScene->NewImageSet(UlvoVariant(f.pszPath).c_str(), f.nSet, f.nRows, f.nCols, nullptr, true);
}

// Creates the division slot markers and stores them in m_aFormationSlots. They start off screen at
// (-1000, -1000); Init calls UpdateFormationSlots once they exist.
void CDDModeTctcUlvo::CreateSlotTooltips() {
  auto* pScene = GetStaticScene();
  if (!pScene) return;
  // No tooltip bars: the hover line tells the slot kinds apart.
  for (int s = 0; s < TCTC_DIVISION_SLOTS; ++s) {
    // The starting pictures are the stand-ground icons for headquarters, reserve and ordinary
    // slots, so SlotIconBehaviour reads 128 from a marker until its set is changed.
    const int32_t set = s == 0 ? 2150 : (s == 7 || s == 11) ? 2147 : 2144;
    if (CDDSprite* p = pScene->NewSprite1(set, TCTC_SPRITE_DIV_MARKER + s, -1000, -1000, -1))
      m_aFormationSlots[s].pMarker = p;
  }
}

// Relies on the sets from InitImageSets and on the general entries. Most sprites are kept in
// members or entries for later use; the others are found again by ID.
void CDDModeTctcUlvo::InitSprites() {
  auto* pScene = GetStaticScene();
  if (!pScene) return;
  const CPoint2i kNoShift(0, 0);
  CDDSprite* pPreview = pScene->NewSprite1(22, TCTC_SPRITE_PREVIEW, 22, 187, -1);
  CPoint2i C(22, 187);
  // The centre of the preview picture is the pivot for turning the detachment frames. If the
  // sprite could not be made, its top left corner serves instead.
  if (pPreview) C = CPoint2i(22 + pPreview->m_nWidth / 2, 187 + pPreview->m_nHeight / 2);
  if (m_TctcInfo.m_nBattleKind == TCTC_KIND_MULTIPLAYER) {
    pScene->NewSprite1(2104, 54139, 622, 589, 100);
    if (CDDSprite* p = pScene->NewSprite1(2105, 54140, 623, 652, 110)) p->SetColumn(1);
  }
  // The detachment frames and their slot markers, turned with the army's facing.
  static const CPoint2i kFrames[8] = {{373, 217}, {403, 217}, {433, 217}, {373, 707},
                                      {403, 707}, {433, 707}, {343, 217}, {343, 707}};
  // Directions 0, 4 and 6 turn the layout; any other result keeps the frames as listed with sets
  // 10, 11 and 19.
  const int dir = m_TctcInfo.m_Facings[m_nPlayerArmyIndex].GetDirectionIndex(8, false);
  int32_t sets[3] = {10, 11, 19};
  double angle = 0;
  if (dir == 6) sets[0] = 11, sets[1] = 10, sets[2] = 18, angle = std::numbers::pi;
  else if (dir == 4) sets[0] = 12, sets[1] = 13, sets[2] = 20, angle = std::numbers::pi / 2;
  else if (dir == 0) sets[0] = 13, sets[1] = 12, sets[2] = 21, angle = -std::numbers::pi / 2;
  // Each frame is moved so that the pivot is the origin, turned, and moved back. With a pivot of
  // (400, 460) and a half turn, (373, 217) has the offset (-27, -243), which becomes (27, 243) and
  // lands on (427, 703).
  for (int i = 0; i < 8; ++i) {
    CPoint2i pt = kFrames[i] - C;
    if (angle != 0) pt.Rotate(angle, false);
    pt = pt + C;
    // Frames 0 to 2 and 3 to 5 form two groups of three and use the first two sets, which a half
    // turn swaps. Frames 6 and 7 take the third set.
    const int32_t set = i < 3 ? sets[0] : i < 6 ? sets[1] : sets[2];
    if (CDDSprite* pFrame = pScene->NewSprite1(set, TCTC_SPRITE_DETACH_FRAME + i, -1000, -1000, kFrames[i].m_nY + 1000))
      pFrame->SetPosition(pt, true);
    // The marker gets a z one higher than its frame, both taken from the unturned y: frame 3 has
    // 1707 and its marker 1708.
    CDDSprite* pMarker = pScene->NewSprite1(2097, TCTC_SPRITE_DETACH_MARKER + i, -1000, -1000, kFrames[i].m_nY + 1001);
    if (!pMarker) continue;
    pMarker->SetPosition(pt, true);
    m_aFormationSlots[12 + i].pMarker = pMarker;
    // The bounds must be read after SetPosition, or they would describe the off-screen starting
    // point. Detachments fill slots 12 to 19, and HoverKey treats 18 and 19 as the delay
    // detachments.
    m_aFormationSlots[12 + i].rcBounds = pMarker->GetBounds();
  }
  auto caption = [](CDDCmdBtn* p, const char* pszTag, int32_t nID, const CPoint2i& off) {
    if (p) DLG_SetButtonLabel(p, pszTag, nID, off);
  };
  // Changes the look alone: the button still exists and its member pointer stays set.
  auto dim = [](CDDSprite* p) {
    if (!p) return;
    p->SetTranslucent(true, true);
    p->SetAlpha(0.4f);
  };
  m_pOKButton = pScene->NewRolloverCmb2(4, TCTC_SPRITE_OK, 895, 735, -1, false, kNoShift);
  caption(m_pOKButton, "LOCALTEXT_Ulvo_BUTTON_LABEL_CONFIRM_OK", 11, CPoint2i(0, 3));
  m_pNextPageButton = pScene->NewRolloverCmb2(2136, TCTC_SPRITE_NEXT_PAGE, 744, 166, -1, false, kNoShift);
  m_pPrevPageButton = pScene->NewRolloverCmb2(2137, TCTC_SPRITE_PREV_PAGE, 625, 166, -1, false, kNoShift);
  // A page holds 11 generals, so paging first matters with the twelfth.
  if (m_nGeneralCount <= 11) {
    dim(m_pNextPageButton);
    dim(m_pPrevPageButton);
  }
  auto* pAuto = pScene->NewRolloverCmb2(6, TCTC_SPRITE_AUTODEPLOY, 863, 166, -1, false, kNoShift);
  caption(pAuto, "LOCALTEXT_Ulvo_BUTTON_LABEL_AUTODEPLOY", 14, CPoint2i(3, 3));
  m_pNextFormationButton = pScene->NewRolloverCmb2(7, TCTC_SPRITE_NEXT_FORMATION, 585, 416, -1, false, kNoShift);
  m_pPrevFormationButton = pScene->NewRolloverCmb2(8, TCTC_SPRITE_PREV_FORMATION, 585, 177, -1, false, kNoShift);
  m_pDeleteFormationButton = pScene->NewCmb2(1, 1, 585, 655, -1);
  if (m_pDeleteFormationButton) m_pDeleteFormationButton->SetVisible(false);
  if (UlvoFixedField(m_pBattlefield)) {
    dim(m_pNextFormationButton);
    dim(m_pPrevFormationButton);
    dim(m_pDeleteFormationButton);
  }
  CreateSlotTooltips();
  // The general portraits; the point is reused from entry to entry, so every portrait of a page
  // stands on the first one's row.
  CPoint2i pt;
  for (int e = 0; e < TCTC_GENERAL_ENTRIES; ++e) {
    CTctcGeneralEntry& entry = m_aGeneralEntries[e];
    CPerson* pPerson = entry.pPerson;
    if (!pPerson) continue;
    // Entry 13 is row 1, position 2 on its page. Entries 0, 11 and 22 have position 0, which is
    // the case that sets y, so the entries must be walked in ascending order with the one shared
    // point.
    const int nRow = e / 11;
    int nOutRow = 0;
    GetDivSlotScreenPos(e - 11 * nRow, pt, nOutRow);
    entry.nVariantValue = nOutRow;
    entry.ptHome = pt;
    const int nIndex = GetPortraitIndex(pPerson->GetPortraitFileName());
    entry.pPortrait = pScene->NewPortraitSprite2(95 + nIndex, TCTC_SPRITE_PORTRAIT + e, pPerson->GetShortDisplayName(),
                                                 30, pt.m_nX, pt.m_nY, -1, CPoint2i(3, 80), true);
    // The first page alone starts visible, in step with m_nFirstShownGeneral being 0. This must
    // precede UpdateDivSlotSprites, which skips hidden portraits, so entries from 11 on get no
    // icons at this stage.
    if (entry.pPortrait && e >= 11) entry.pPortrait->SetVisible(false);
    UpdateDivSlotSprites(entry.pPortrait, e, pPerson);
    // The cover picture is registered once, with the first portrait that is made, and then shared
    // by the rest.
    if (entry.pPortrait && !pScene->GetImageSet(2141))
      pScene->NewImageSet(UlvoVariant("images\\cmn\\cmn_portraits_cover.bmp").c_str(), 2141, 1, 1, nullptr, true);
    if (entry.pPortrait) pScene->NewSprite1(entry.pPortrait, 2141, TCTC_ULVO_SPRITE_COVER + e, 2, 104, 1);
    // The small picture starts hidden at the portrait's home position.
    entry.pDragSprite = pScene->NewSprite1(1096 + nIndex, TCTC_SPRITE_DRAG + e, pt.m_nX, pt.m_nY, -1);
    if (entry.pDragSprite) {
      entry.pDragSprite->SetVisible(false);
      entry.pDragSprite->SetTranslucent(true, true);
      ShowRewardLevelIcon(entry.pDragSprite, e, pPerson);
    }
  }
  m_nFirstShownGeneral = 0;
  for (int i = 0; i < TCTC_UNIT_DOTS; ++i)
    m_apUnitDots[i] = pScene->NewSprite1(75, TCTC_SPRITE_UNIT_DOT + i, -1000, -1000, -1);
  // Pairs of sprite ID and image set. HoverKey names them by sprite ID: 128 moves, 129 rotates,
  // 130 and 131 step through the formations.
  const int32_t kArrows[4][2] = {{129, 2101}, {128, 2100}, {130, 2102}, {131, 2103}};
  for (const auto& a : kArrows)
    if (CDDSprite* p = pScene->NewSprite1(a[1], a[0], -1, -1, 32667)) p->SetVisible(false);
  // The value indexes a table of four tags just below, so anything outside 0 to 3 falls back to
  // the predefined behaviour.
  if (m_eInitDivBehaviour < 0 || m_eInitDivBehaviour > 3) m_eInitDivBehaviour = 0;
  auto* pBehaviour = pScene->NewRolloverCmb2(2152, TCTC_ULVO_SPRITE_BEHAVIOUR, 798, 410, 1, false, kNoShift);
  caption(pBehaviour, kUlvoBehaviourTags[m_eInitDivBehaviour], 16 + m_eInitDivBehaviour, CPoint2i(2, 2));
  auto* pHelp = pScene->NewRolloverCmb2(4, TCTC_ULVO_SPRITE_HELP, 795, 735, 1, false, kNoShift);
  caption(pHelp, "LOCALTEXT_Ulvo_BTTL_BUTTON_LABEL_HELP", 21, CPoint2i(2, 2));
}

// Gives the place of a general within a page, with a from 0 to 10 as InitSprites calls it.
// Position 0 is fixed at (40, 35) with row -1; the others step to the right, so with 80-pixel
// portraits position 2 has x = 57 + 2 * 85 = 227.
void CDDModeTctcUlvo::GetDivSlotScreenPos(int a, CPoint2i& pt, int& nRow) {
  const int w = m_pScene && m_pScene->GetImageSet(95) ? 80 : 8;
  if (a == 0) {
    pt = CPoint2i(40, 35);
    nRow = -1;
    return;
  }
  // Only x and the row: y stays as the caller's point holds it.
  pt.m_nX = 57 + a * (w + 5);
  // Gives 0 for positions 1 to 11, so on an 11-general page just the first one, with its -1,
  // stands out.
  nRow = a / 12;
}

// Puts the status icons on a visible portrait as child sprites. The IDs are a base plus the entry
// index j, so j must be the index of the portrait's own entry or another general's icons would be
// changed.
void CDDModeTctcUlvo::UpdateDivSlotSprites(CDDSprite* pPortrait, int j, CPerson* pPerson) {
  auto* pScene = GetStaticScene();
  if (!pScene || !pPortrait || !pPerson || !pPortrait->IsVisible()) return;
  auto child = [&](int32_t nID, int32_t nSet, int32_t x, int32_t y, int32_t z) {
    // An icon that already exists is reused, so repeated calls update it instead of stacking
    // copies. The set and position passed in matter just on first creation.
    CDDSprite* p = pScene->GetSprite(nID);
    if (!p) p = pScene->NewSprite1(pPortrait, nSet, nID, x, y, z);
    if (p) p->SetVisible(pPortrait->IsVisible());
    return p;
  };
  const int nLevel = pPerson->m_reward.m_nRewardLevel;
  if ((g_dwGameFlags2 & GAMEFLAG2_PERSON_REWARD_STAR) && nLevel > 0)
    if (CDDSprite* p = child(154201 + j, 2110, 5, 72, 1)) p->SetRow(std::min(nLevel, 4) - 1);
  if (g_dwGameFlags2 & GAMEFLAG2_PERSON_JOB_ICON)
    if (CDDSprite* p = child(104171 + j, 2108, 46, 3, 1)) p->SetColumn(GAME_GetJobIconIndex(pPerson->m_dwJobFlag));
  const bool bMultiplayer = m_TctcInfo.m_nBattleKind == TCTC_KIND_MULTIPLAYER;
  // Family icons and the strength bar are left out of network battles; the star, job and unit type
  // icons are not.
  if (!bMultiplayer) {
    CCampaignData* pCampaign = m_TctcInfo.m_pCampaignData;
    if ((g_dwGameFlags2 & GAMEFLAG2_PERSON_FAMILY_ICON) && pCampaign) {
      CNation* pNation = pCampaign->m_nationList.GetNationByID(pPerson->m_nNationID);
      // The four family icons share one corner and exclude each other. The ruler is known by the
      // job flag and needs no nation; for others the spouse is tested before the child, and
      // remaining relatives get the general icon.
      if (pPerson->m_dwJobFlag & PERSON_JOB_RULER) {
        child(254234 + j, 2113, 2, 2, 1);
      } else if (pNation) {
        CPersonList family;
        pNation->GetRulersFamily(family);
        const int32_t nRuler = pNation->GetRulerID(false);
        const CPerson* pRuler = pCampaign->m_personList.FindById(nRuler);
        if (family.Contains(pPerson)) {
          if (pRuler && pRuler->m_nSpouseID == pPerson->m_nID) child(304237 + j, 2114, 2, 2, 1);
          else if (pPerson->IsChildOf(nRuler)) child(354240 + j, 2115, 2, 2, 1);
          else child(404243 + j, 2116, 2, 2, 1);
        }
      }
    }
    const int32_t nMax = GetMaxTroopsOfUnitType(pPerson->m_nTroopType);
    CDDImageSet* pBar = pScene->GetImageSet(2139);
    const int nRows = pBar ? pBar->m_nRows : 20;
    if (CDDSprite* p = child(455386 + j, 2139, 2, pPortrait->m_nHeight - 29, 2)) {
      p->SetColumn(0);
      // A maximum of zero or less goes directly to the last row, so no fraction is formed with it.
      // The last row is 19 when the bar has its 20 rows.
      p->SetRow(nMax <= 0 ? nRows - 1
                          : GAME_GetFractionFrame(pPerson->GetTroopCount(pPerson->m_nTroopType), nMax, nRows));
    }
  }
  if (pPerson->HasOwnTroops()) {
    CDDSprite* p = pScene->GetSprite(54141 + j);
    if (!p) p = pScene->NewSprite1(pPortrait, 2106, 54141 + j, 54, 92, 1);
    if (p) {
      // The cell's x is the column and its y the row, chosen from the troop type and the person's
      // skill with it.
      const CPoint2i cell =
          GAME_GetAbilityIconCell(pPerson->m_nTroopType, pPerson->GetUnitSkill(pPerson->m_nTroopType, false));
      p->SetColumn(cell.m_nX);
      p->SetRow(cell.m_nY);
      p->SetVisible(true);
    }
  }
}

// Returns the text tag for a sprite, or null when it has no hint. Exact IDs are tried first and ID
// ranges after them, so new sprite IDs must stay out of these ranges or they inherit a wrong hint.
const char* CDDModeTctcUlvo::HoverKey(const CDDSprite* p, const CPoint2i& pt) const {
  if (!p) return nullptr;
  const bool bFixed = UlvoFixedField(m_pBattlefield);
  const int32_t id = p->m_nID;
  switch (id) {
    case 1: return "LOCALTEXT_Irda_TOOLTIP_TCTC_DELETE_CUSTOM_FORMATION";
    case 5: return "LOCALTEXT_Irda_TOOLTIP_TCTC_NEXT_FORMATION";
    case 6: return "LOCALTEXT_Irda_TOOLTIP_TCTC_PREV_FORMATION";
    case 16: return "LOCALTEXT_Irda_TOOLTIP_TCTC_OK";
    case 18: return "LOCALTEXT_Irda_TOOLTIP_TCTC_AUTODEPLOY";
    case 128: return "LOCALTEXT_Irda_TOOLTIP_TCTC_CHANGE_FORMATION_MANUALLY_MOVE";
    case 129: return "LOCALTEXT_Irda_TOOLTIP_TCTC_CHANGE_FORMATION_MANUALLY_ROTATE";
    case 130: return "LOCALTEXT_Irda_TOOLTIP_TCTC_CHANGE_FORMATION_MANUALLY_PREV_FORMATION";
    case 131: return "LOCALTEXT_Irda_TOOLTIP_TCTC_CHANGE_FORMATION_MANUALLY_NEXT_FORMATION";
    case TCTC_SPRITE_NEXT_PAGE: return "LOCALTEXT_Irda_TOOLTIP_TCTC_NEXT_GENERAL_PAGE";
    case TCTC_SPRITE_PREV_PAGE: return "LOCALTEXT_Irda_TOOLTIP_TCTC_PREV_GENERAL_PAGE";
    case TCTC_ULVO_SPRITE_BEHAVIOUR: return "LOCALTEXT_Ulvo_TOOLTIP_TCTC_SET_INIT_DIV_BEHAVIOUR";
    case TCTC_ULVO_SPRITE_HELP: return "LOCALTEXT_Ulvo_TOOLTIP_TCTC_HELP";
    default: break;
  }
  if (id >= 107 && id <= 127) {
    // The slot kinds: headquarters, reserve, ordinary slot, strike and delay detachment.
    const int s = id - TCTC_SPRITE_DIV_MARKER;
    if (s >= 12) return s >= 18 ? "LOCALTEXT_Irda_TOOLTIP_TCTC_DETACHMENT_DELAY" : "LOCALTEXT_Irda_TOOLTIP_TCTC_DETACHMENT_STRIKE";
    if (s == 0)
      return bFixed ? "LOCALTEXT_Irda_TOOLTIP_TCTC_DIVISION_SLOT_MARSHAL"
                    : "LOCALTEXT_Irda_TOOLTIP_TCTC_DIVISION_SLOT_MARSHAL_NORMAL_BATTLE";
    if (s == 7 || s == 11)
      return bFixed ? "LOCALTEXT_Irda_TOOLTIP_TCTC_DIVISION_SLOT_RESERVE"
                    : "LOCALTEXT_Irda_TOOLTIP_TCTC_DIVISION_SLOT_RESERVE_NORMAL_BATTLE";
    return bFixed ? "LOCALTEXT_Irda_TOOLTIP_TCTC_DIVISION_SLOT_STANDARD"
                  : "LOCALTEXT_Irda_TOOLTIP_TCTC_DIVISION_SLOT_STANDARD_NORMAL_BATTLE";
  }
  // The range ends at 54138, just below the chat box sprites 54139 and 54140, which therefore get
  // no hint.
  if (id >= 4136 && id <= 54138) return "LOCALTEXT_Irda_TOOLTIP_TCTC_GENERALS";
  // For a small general picture the wording depends on what lies beneath: a visible sprite from
  // 118 to 127 under the same point, or a fixed field, selects the shorter tag.
  if (id >= 80 && id <= 106) {
    bool bOnSlot = false;
    for (int32_t m = 118; m <= 127 && !bOnSlot; ++m) {
      const CDDSprite* q = m_pScene ? m_pScene->GetSprite(m) : nullptr;
      bOnSlot = q && q->IsVisible() && q->HitTest(pt, false, false, false);
    }
    return bOnSlot || bFixed ? "LOCALTEXT_Irda_TOOLTIP_TCTC_GENERALS_MINI"
                             : "LOCALTEXT_Irda_TOOLTIP_TCTC_GENERALS_MINI_NORMAL_BATTLE";
  }
  return nullptr;
}

void CDDModeTctcUlvo::InitTooltips(const CPoint2i& pt) {
  CTextBlock* pLine = m_pScene ? m_pScene->GetTextBlock(TCTC_ULVO_HOVER_TEXT) : nullptr;
  if (!pLine) return;
  CDDSprite* p = m_pScene->GetSpriteAtPoint(pt, false, nullptr, false, false);
  // Empty ground and translucent sprites clear the line, so a hint from the previous sprite does
  // not linger.
  if (!p || (p->m_dwFlags & RF_TRANSLUCENT)) {
    pLine->SetText(u"");
    return;
  }
  const char* pszKey = HoverKey(p, pt);
  if (!pszKey) {
    pLine->SetText(u"");
    return;
  }
  // A key without a text leaves the line as it is.
  if (const CTextBlock* pText = DLG_GetTextBlockByTag(pszKey))
    if (pText->GetText()) pLine->SetText(pText->GetText());
}

LRESULT CDDModeTctcUlvo::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  // A refused screen has built nothing to take input: it only waits for its way back.
  if (m_bRefused) return plat::DefWindowProc(hwnd, nMessage, wParam, lParam);
  LogMessage(LOG_TRACE, "CDDModeTctcUlvo::SpecificHandleMessage\n");
  // Decoded for every message but meaningful for the mouse ones alone; the key cases do not use
  // it.
  const CPoint2i pt(plat::GET_X_LPARAM(lParam), plat::GET_Y_LPARAM(lParam));
  const bool bMultiplayer = m_TctcInfo.m_nBattleKind == TCTC_KIND_MULTIPLAYER;
  switch (nMessage) {
    case plat::WM_MOUSEMOVE:
      UpdateButtonRollover(pt);
      InitTooltips(pt);
      break;
    case plat::WM_KEYDOWN:
      // No help key on this screen; Enter counts in a network battle too.
      if (wParam == plat::VK_F1) return CDDMode::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
      // The modified formation is stored before the message goes on. The call names CDDModeTctc
      // directly and so passes over the handler of CDDModeTctcBrask, which single-player Enter
      // does reach.
      if (wParam == plat::VK_RETURN && bMultiplayer) {
        if (m_pOKButton) m_pOKButton->SetColumn(2);
        if (m_bFormationModified) StoreCustomFormation();
        return CDDModeTctc::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
      }
      break;
    case plat::WM_RBUTTONDOWN:
      // A hit on a portrait opens the information and bypasses CDDModeTctcBrask; a right click
      // elsewhere falls through to it.
      if (CPerson* pPerson = FindPortraitPerson(pt)) {
        ShowPersonalInfo(pPerson);
        return CDDModeTctc::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
      }
      break;
    case plat::WM_KEYUP:
      if (wParam == plat::VK_RETURN) {
        // Slot 0 is the headquarters and -1 means empty. Without a person there, Enter shows the
        // message and neither reads the behaviours nor reaches CDDModeTctcBrask.
        if (m_aFormationSlots[0].nPersonID == -1) {
          ShowMessageBox("LOCALTEXT_Irda_TCTC_MARSHAL_MUST_BE_HQ");
          return CDDModeTctc::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
        }
        // Takes the behaviours from the slots before the message is passed on, so whatever handles
        // Enter next finds them up to date.
        ReadSlotBehaviours();
        // In a network battle Enter starts nothing: the start button does.
        if (bMultiplayer) return CDDModeTctc::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
      }
      break;
    default:
      break;
  }
  return CDDModeTctcBrask::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
}

void CDDModeTctcUlvo::ShowPersonalInfo(CPerson* pPerson) {
  if (!pPerson) return;
  CCampaignData* pCampaign = m_TctcInfo.m_pCampaignData;
  if (m_TctcInfo.m_nBattleKind == TCTC_KIND_MULTIPLAYER) {
    // A network battle has no campaign pages: the personnel information, whose background the
    // dialog takes from the Ulvo folder.
    OpenPersonnelInfo(pPerson);
    return;
  }
  // The dialog also receives the persons of all entries, not just the one clicked.
  NewDialog(new CDDDlgUlvoGeneralInfo(CPoint2i(162, 88), pPerson, CollectEntryPersons(), pCampaign, true, true, true,
                                      true, true, true, false, false, false, false, false));
}
