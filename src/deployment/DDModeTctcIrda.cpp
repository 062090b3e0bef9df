/*
 * Builds and runs the Irda deployment screen on top of the Brask one, replacing the layout and
 * going past some Brask steps straight to CDDModeTctc. Init fixes the order: generals and
 * formations are loaded, a new scene is made, then image sets, sprites, slot arrows and slots. The
 * working formation, the general entries and the slots are the state shared by drawing and input.
 * Mouse messages page the generals, drop them into slots and step through formations. A changed
 * formation passes through a save prompt first, and HandleDialogClosing then carries out the step
 * or start that was waiting.
 */
#include "deployment/DDModeTctcIrda.h"

#include <algorithm>
#include <cstdio>
#include <numbers>

#include "battlefield/BattleInfo.h"
#include "battlefield/Battlefield.h"
#include "campaign/CampaignData.h"
#include "campaigndlg/DDDlgPersonnelInfo.h"
#include "campaigndlg/DlgHelp.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DDDlgSaveTaticForm.h"
#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "multiplayer/records/MultiPlayerInfo.h"
#include "multiplayer/session/DPlayManager.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "platform/Messages.h"
#include "platform/WinMessages.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "campaign/TroopLimits.h"
#include "persons/PersonIcons.h"
#include "shell/GameFlags.h"
#include "shell/ModeIds.h"
#include "shell/OptionsInfo.h"

namespace {
const CPoint2i kIrdaTooltipPoint(28, 744);
std::string IrdaVariant(const char* pszRelative) { return FILE_AddVariantFolder(pszRelative); }
// False also for a null battlefield, so a caller that needs a field has to test the pointer
// itself, as LoadArmyFormations does.
bool IrdaFixedField(const CBattlefield* p) { return p && (p->IsCastleBattlefield() || p->IsSpecialBattlefield()); }

struct SIrdaPathSet {
  int32_t nSet;
  const char* pszPath;
  int32_t nRows, nCols;
};
// The buttons have two states here against three on the Brask screen. The behaviour icons 2147 to
// 2155 are not among these sets, which is why this class avoids the Brask code that looks for
// them.
const SIrdaPathSet kIrdaPathSets[] = {
    {6, "images\\tctc\\tctc_btn_autodeploy.bmp", 1, 2},
    {2098, "images\\tctc\\tctc_icon_HQDivSlot.bmp", 1, 1},
    {2099, "images\\tctc\\tctc_icon_ReserveDivSlot.bmp", 1, 1},
    {0, "images\\tctc\\tctc_btn_BttlReplay.bmp", 1, 2},
    {1, "images\\tctc\\tctc_btn_delCustArmyFormation.bmp", 1, 2},
    {2136, "images\\tctc\\tctc_btn_Next_General_Arrow.bmp", 1, 2},
    {2137, "images\\tctc\\tctc_btn_Prev_General_Arrow.bmp", 1, 2},
    {2108, "images\\cmn\\cmn_icon_JobType.bmp", 1, 15},
    {2106, "images\\cmn\\cmn_icon_DivType.bmp", 5, 5},
    {2110, "images\\cmn\\cmn_icon_GoldRewardStar.bmp", 5, 1},
    {2112, "images\\cmn\\cmn_icon_bigPortraitStatus.bmp", 20, 5},
    {2113, "images\\cmn\\cmn_icon_bigRuler.bmp", 1, 1},
    {2114, "images\\cmn\\cmn_icon_bigSpouse.bmp", 1, 1},
    {2115, "images\\cmn\\cmn_icon_bigChild.bmp", 1, 1},
    {2116, "images\\cmn\\cmn_icon_bigOtherRoyalFamilyMember.bmp", 1, 1},
    {2138, "images\\bttl\\interface\\bttl_icon_IfcMoraleStrengthPortraitFrame.bmp", 1, 1},
    {2139, "images\\bttl\\interface\\bttl_icon_IfcMoraleStrengthBar.bmp", 20, 5},
};
// The order is binding: name i becomes image set 2122 + i. Formation ids 1 to 12 map to sets 2122
// to 2133, "Custom" is 2134 and "Castle" 2135.
const char* const kIrdaFormationIcons[14] = {"Default", "Fish",  "Wing",   "Half Moon", "Circle",    "Yoke",   "Geese",
                                         "Spear",   "Wheel", "Tiger",  "Dragon",    "Open Wing", "Custom", "Castle"};
}  // namespace

// Starts from the "NONE" tag and overwrites it for ids 1 to nMaxID, so ids outside that range
// still find a text. A missing block or text gives an empty string.
std::u16string CDDModeTctcIrda::DescriptionOf(int32_t nFormationID, int32_t nMaxID) {
  char tag[128] = "LOCALTEXT_Irda_TCTC_ARMY_FORMATION_DESC_NONE";
  if (nFormationID >= 1 && nFormationID <= nMaxID)
    std::snprintf(tag, sizeof tag, "%s%d", "LOCALTEXT_Irda_TCTC_ARMY_FORMATION_DESC_FORMATION_ID", nFormationID);
  const CTextBlock* p = DLG_GetTextBlockByTag(tag);
  return p && p->GetText() ? std::u16string(p->GetText()) : std::u16string();
}

std::u16string CDDModeTctcIrda::GetFormationDescription(int32_t nFormationID) {
  return DescriptionOf(nFormationID, m_nMaxFormationID);
}

// Returns 0 in both cases, refused or built. After a refusal no scene exists, and
// SpecificHandleMessage checks m_bRefused for that reason.
HRESULT CDDModeTctcIrda::Init() {
  LogMessage(LOG_ERROR, "Entering CDDModeTctcIrda::Init()\n");
  if (ReturnIfRefused()) return 0;
  GAME_SetCursorStyle(2, true);
  // This comes first because the later steps read its results: the label shows the working
  // formation's description, and the image sets and portraits are made from the general entries.
  LoadArmyFormations();
  UpdateFormationLabel();
  InitImageSets();
  InitSprites();
  CreateSlotArrows();
  UpdateFormationSlots(m_WorkFormation.m_nFormationID);
  if (m_TctcInfo.m_nBattleKind == TCTC_KIND_MULTIPLAYER) {
    if (g_pRenderer) g_pRenderer->PopCursor();
    CMultiSetupInfo& setup = m_TctcInfo.m_MultiSetupInfo;
    // The lock is held while the list of players is read.
    plat::Lock lock(setup.m_Lock);
    // Without a play manager the local id is taken as 0.
    const uint32_t dwLocal = g_pDPlayManager ? g_pDPlayManager->GetLocalPlayerId() : 0;
    for (CMultiPlayerInfo* p : setup.m_listHumanPlayers.m_lstRecords) {
      if (!p) continue;
      // The record with the local id becomes the local player; the slots of the others are
      // collected as peers.
      if (static_cast<uint32_t>(p->m_dwPlayerID) == dwLocal) m_pLocalPlayer = p;
      else m_PeerSlots.AddTail(p->m_nSlot);
    }
  }
  // The help opens once. The flag is written to the options file right away, so the next visit
  // does not show it again.
  if (g_pOptions && !g_pOptions->m_abHelpShown[TCTC_HELP_SET]) {
    NewDialog(new CDlgHelp(TCTC_HELP_SET, true));
    g_pOptions->m_abHelpShown[TCTC_HELP_SET] = true;
    GAME_WriteOptionsFile(*g_pOptions);
  }
  // The lord takes the headquarters.
  if (m_aGeneralEntries[0].pPerson) PlaceGeneralInSlot(0, 0);
  if (g_pRenderer) g_pRenderer->PopCursor();
  LogMessage(LOG_ERROR, "Exiting CDDModeTctc::Init()\n");
  return 0;
}

// Collects the persons, finds the player's army, fills the general entries and prepares the
// formations. In a campaign the persons come from the world armies of up to four lords, otherwise
// from a file. The order matters: the army index decides whose generals are listed and which
// custom formations are read.
void CDDModeTctcIrda::LoadArmyFormations() {
  // The old list is cleared according to whether it owned its persons, before the flag is set for
  // the new source.
  m_OwnedPersons.Clear(m_bOwnsPersons);
  m_bOwnsPersons = false;
  CCampaignData* pCampaign = m_TctcInfo.m_pCampaignData;
  if (pCampaign) {
    for (int a = 0; a < 4; ++a) {
      if (m_TctcInfo.m_nLordIDs[a] == -1) continue;
      const CWorldArmy* pArmy = pCampaign->m_worldArmyList.FindByCommanderID(m_TctcInfo.m_nLordIDs[a]);
      if (!pArmy) {
        // A lord without a world army brings no generals; the others still come.
        LogMessage(LOG_ERROR, "CDDModeTctcIrda::LoadArmyFormations - lord %d has no world army\n",
                   m_TctcInfo.m_nLordIDs[a]);
        continue;
      }
      // Persons gathered this way belong to the world armies, so m_bOwnsPersons stays false.
      m_OwnedPersons.AppendList(&pArmy->m_listPersons);
    }
  } else {
    CFileStream fs;
    if (!FILE_Open(fs, m_TctcInfo.m_nPersonsFileID, "rb") || !m_OwnedPersons.Read(fs, false))
      LogMessage(LOG_ERROR, "CDDModeTctcIrda::LoadArmyFormations - no persons in file %d\n",
                 m_TctcInfo.m_nPersonsFileID);
    // Set after a failed read too, so persons that were read before the failure count as owned.
    m_bOwnsPersons = true;
  }
  for (int a = 0; a < 4; ++a) {
    const CPlayer& p = m_TctcInfo.m_PlayerSet.m_aPlayers[a];
    // If several armies match, the last one counts; if none does, the index keeps its value.
    // SortGeneralList below depends on it.
    if (m_TctcInfo.m_nNationIDs[a] != -1 && p.IsHuman() && p.IsLocalPlayer()) m_nPlayerArmyIndex = a;
  }
  for (int i = 0; i < TCTC_FORMATION_SLOTS; ++i) m_aFormationSlots[i].nSlotNumber = i;
  SortGeneralList(0);
  // The default formations are read only when the set arrives empty.
  if (m_FormationSet.m_ArmyFormations.m_lstFormations.empty()) {
    CFileStream fs;
    if (!FILE_Open(fs, TCTC_FILE_DEFAULT_FORMATIONS, "rb") || !m_FormationSet.Read(fs))
      LogMessage(LOG_ERROR, "CDDModeTctcIrda::LoadArmyFormations - default formations unreadable\n");
  }
  // The highest id and the blocked ids are taken before the custom formations join the list.
  // Blocked ids therefore mark the default formations; taken later, they would cover the custom
  // ones too, and the delete button would not press for those.
  m_nMaxFormationID = m_FormationSet.m_ArmyFormations.GetMaxID();
  m_BlockedFormationIDs.RemoveAll();
  for (const CFormation* f : m_FormationSet.m_ArmyFormations.m_lstFormations)
    m_BlockedFormationIDs.AddTail(f->m_nFormationID);
  m_WorkFormation.m_lstConditions.Clear(true);
  // Without a suitable formation the working formation is left with its conditions cleared and the
  // rest unchanged.
  if (const CArmyFormation* f = m_FormationSet.m_ArmyFormations.ChooseForBattle(
          m_TctcInfo.m_nBattlefieldType, 0, m_nPlayerArmyIndex))
    m_WorkFormation.Assign(*f, false);
  m_nProfileIndex = 1;
  if (m_pBattlefield) m_pBattlefield->m_nBattlefieldNumber = m_pBattlefield->m_Info.m_nBattlefieldNumber;
  if (m_pBattlefield && !IrdaFixedField(m_pBattlefield)) {
    // There is one file per civilization, with a step of nine between profiles: civilization 2
    // gives 2 + 9 - 3 = 8 for profile 1 and would give 17 for profile 2. HandleDialogClosing
    // writes with the same formula, so both must change together.
    const int32_t nFile = m_TctcInfo.m_eCivilizations[m_nPlayerArmyIndex] + 9 * m_nProfileIndex - 3;
    CFileStream fs;
    if (FILE_Open(fs, nFile, "rb") && m_CustomFormations.Read(fs)) {
      for (CFormation* f : m_CustomFormations.m_lstFormations) {
        auto* p = static_cast<CArmyFormation*>(f);
        // A custom formation goes right behind the one it was made from; if that one is not in the
        // list it goes to the end.
        if (!m_FormationSet.m_ArmyFormations.InsertAfterID(p->m_nSourceFormationID, p))
          m_FormationSet.m_ArmyFormations.Add(p);
      }
      m_bUseDefaultFormationList = false;
    } else {
      // A file that does not open is the normal case of a player without custom formations and is
      // not logged. A file that opens but cannot be read is logged, and what was read from it is
      // dropped.
      if (fs.IsOpen()) LogMessage(LOG_ERROR, "CDDModeTctcIrda::LoadArmyFormations - custom formations unreadable\n");
      m_CustomFormations.Clear(true);
    }
  }
}

// The key is ignored: the lord stands first, his subordinates follow in the order
// CollectSubordinatesByRank gives. The entries are reset completely, sprite pointers included, so
// this has to run before InitSprites fills those pointers.
void CDDModeTctcIrda::SortGeneralList(int /*nKey*/) {
  CPerson* pLord = m_OwnedPersons.FindById(m_TctcInfo.m_nLordIDs[m_nPlayerArmyIndex]);
  CPersonList sub;
  if (pLord) m_OwnedPersons.CollectSubordinatesByRank(pLord->m_nID, TCTC_GENERAL_ENTRIES, sub);
  // The lord is counted as well: 14 subordinates make 15 generals and so two pages of eleven
  // places.
  m_nGeneralCount = sub.GetCount() + 1;
  for (CTctcGeneralEntry& e : m_aGeneralEntries) e = CTctcGeneralEntry();
  m_aGeneralEntries[0].pPerson = pLord;
  int i = 1;
  for (CPerson* p : sub.m_lstPersons) {
    // The collection may hold as many persons as there are entries, but entry 0 is taken by the
    // lord, so one could be left over.
    if (i >= TCTC_GENERAL_ENTRIES) break;
    m_aGeneralEntries[i++].pPerson = p;
  }
}

// Behaviours come from the working formation and not from the marker pictures, which show none on
// this screen. A slot without a word of its own is sent as 128, stand ground. The common part then
// fills in the rest.
void CDDModeTctcIrda::FillBattleInfoFormations(CBattleInfo& info) {
  CArmyInfo& army = info.m_aArmyInfo[m_nPlayerArmyIndex];
  for (int s = 0; s < TCTC_DIVISION_SLOTS; ++s) {
    const int w = m_WorkFormation.m_aSlotInitBehaviour[s];
    army.SetDivInitBehaviour(s, w == -1 ? 128 : w);
  }
  CDDModeTctc::FillBattleInfoFormations(info);
}

// Calls CDDModeTctc directly. The Brask step in between would reload the working formation and
// look for behaviour icons that this screen does not load.
void CDDModeTctcIrda::UpdateFormationSlots(int32_t nFormationID) { CDDModeTctc::UpdateFormationSlots(nFormationID); }

// Like the Brask version it replaces the whole scene, so image sets and sprites must follow. The
// heading above the description is left out here.
void CDDModeTctcIrda::UpdateFormationLabel() {
  delete m_pScene;
  auto* pScene = new CDDStaticScene;
  m_pScene = pScene;
  if (!pScene->NewBackground(FILE_GetFileName(280).c_str()))
    LogMessage(LOG_ERROR, "CDDModeTctcIrda::UpdateFormationLabel - no background\n");
  if (m_TctcInfo.m_nBattleKind == TCTC_KIND_MULTIPLAYER) {
    if (CTextBlock* p = pScene->NewTextBlock(0, 0, u"", CPoint2i(625, 594))) {
      p->m_nWidth = 140;
      p->m_nHeight = 100;
      p->m_nZ = 110;
    }
    for (int32_t id : {2, 3})
      if (CTextBlock* p = pScene->NewTextBlock(id, 0, id == 3 ? u"_" : u"", CPoint2i(630, 657))) {
        p->m_dwFlags |= RF_HIDDEN;
        p->m_nZ = 113;
      }
  }
  if (CTextBlock* p = pScene->NewTextBlock(5, 0, GetFormationDescription(m_WorkFormation.m_nFormationID).c_str(),
                                           CPoint2i(671, 518))) {
    p->m_nWidth = 292;
    p->m_nZ = 110;
  }
}

// Needs the scene and the general entries. The ids 95 + index and 1096 + index are repeated in
// InitSprites and must agree with it.
void CDDModeTctcIrda::InitImageSets() {
  auto* pScene = GetStaticScene();
  if (!pScene) return;
  for (const CTctcGeneralEntry& e : m_aGeneralEntries) {
    if (!e.pPerson) continue;
    const std::string strPortrait = e.pPerson->GetPortraitFileName();
    const int nIndex = GetPortraitIndex(strPortrait.c_str());
    pScene->NewImageSet(strPortrait.c_str(), 95 + nIndex, 1, 1, nullptr, false);
    // "P12.bmp" becomes "P12Mini.bmp"; a name of fewer than four characters is not shortened.
    std::string strMini = strPortrait.size() >= 4 ? strPortrait.substr(0, strPortrait.size() - 4) : strPortrait;
    pScene->NewImageSet((strMini + "Mini.bmp").c_str(), 1096 + nIndex, 1, 2, nullptr, false);
  }
  pScene->NewImageSet(GetBattlefieldPreviewImage().c_str(), 22, 1, 1, nullptr, false);
  LoadFileImageSets(2);
  for (const SIrdaPathSet& f : kIrdaPathSets)
    pScene->NewImageSet(IrdaVariant(f.pszPath).c_str(), f.nSet, f.nRows, f.nCols, nullptr, true);
  // Gives ids 2122 to 2135, the range from which InitSprites picks the formation icons.
  for (int i = 0; i < 14; ++i) {
    const std::string path = std::string("images\\tctc\\tctc_icon_Army_Formation_") + kIrdaFormationIcons[i] + ".bmp";
    pScene->NewImageSet(IrdaVariant(path.c_str()).c_str(), 2122 + i, 1, 1, nullptr, false);
  }
  if (m_TctcInfo.m_nBattleKind == TCTC_KIND_MULTIPLAYER) {
    pScene->NewImageSet(IrdaVariant("Images\\tctc\\tctc_multiplayChatBox.bmp").c_str(), 2104, 1, 1, nullptr, true);
    pScene->NewImageSet(IrdaVariant("images\\tctc\\tctc_btn_multiplayChatEntryBox.bmp").c_str(), 2105, 1, 2, nullptr, true);
  }
}

// Needs the image sets, the general entries and the working formation. Icons and buttons for other
// states are made here as well and hidden, so that later input merely switches their visibility.
void CDDModeTctcIrda::InitSprites() {
  auto* pScene = GetStaticScene();
  if (!pScene) return;
  auto tooltip = [&](CDDSprite* p, const char* pszTag) {
    if (p) pScene->SetSpriteTooltip(p, DLG_GetTextBlockByTag(pszTag), kIrdaTooltipPoint.m_nX, kIrdaTooltipPoint.m_nY);
  };
  const CPoint2i kNoShift(0, 0);
  CDDSprite* pPreview = pScene->NewSprite1(22, TCTC_SPRITE_PREVIEW, 33, 187, -1);
  CPoint2i C(33, 187);
  if (pPreview) C = CPoint2i(33 + pPreview->m_nWidth / 2, 187 + pPreview->m_nHeight / 2);
  // The formation icons: the current one shown, the custom and castle icons at the same place.
  CArmyFormationList usable;
  m_FormationSet.m_ArmyFormations.CopyUsableTo(usable);
  for (const CFormation* f : usable.m_lstFormations) {
    const int32_t id = f->m_nFormationID;
    // Formation 1 takes set 2122 and formation 12 set 2133. Other ids, such as those of custom
    // formations, share the first picture.
    const int32_t set = id >= 1 && id <= 12 ? 2121 + id : 2122;
    if (CDDSprite* p = pScene->NewSprite1(set, TCTC_IRDA_FORMATION_ICON + id, 673, 213, 32667)) {
      p->SetVisible(id == m_WorkFormation.m_nFormationID);
      // The sprite id is stored under the formation id so that SwapFormationIcon can find the icon
      // later. A formation whose sprite was not made has no entry there.
      m_FormationIconSprites.SetAt(static_cast<uint32_t>(id), static_cast<uint32_t>(TCTC_IRDA_FORMATION_ICON + id));
    }
  }
  // Clearing the container drops the pointers without deleting the formations they point to.
  usable.m_lstFormations.clear();
  if (CDDSprite* p = pScene->NewSprite1(2134, TCTC_IRDA_SPRITE_CUSTOM_ICON, 673, 213, 32667)) p->SetVisible(false);
  if (CDDSprite* p = pScene->NewSprite1(2135, TCTC_IRDA_SPRITE_CASTLE_ICON, 673, 213, 32667))
    p->SetVisible(CArmyFormationList::IsSpecialFormationID(m_WorkFormation.m_nFormationID));
  if (m_TctcInfo.m_nBattleKind == TCTC_KIND_MULTIPLAYER) {
    pScene->NewSprite1(2104, 54139, 622, 589, 100);
    if (CDDSprite* p = pScene->NewSprite1(2105, 54140, 623, 652, 110)) p->SetColumn(1);
  }
  static const CPoint2i kFrames[8] = {{373, 217}, {403, 217}, {433, 217}, {373, 707},
                                      {403, 707}, {433, 707}, {343, 217}, {343, 707}};
  // The facing turns the frames about the preview centre and selects their pictures, by the same
  // scheme as on the Brask screen; direction 2 and the diagonals leave the table positions as they
  // are.
  const int dir = m_TctcInfo.m_Facings[m_nPlayerArmyIndex].GetDirectionIndex(8, false);
  int32_t sets[3] = {10, 11, 19};
  double angle = 0;
  if (dir == 6) sets[0] = 11, sets[1] = 10, sets[2] = 18, angle = std::numbers::pi;
  else if (dir == 4) sets[0] = 12, sets[1] = 13, sets[2] = 20, angle = std::numbers::pi / 2;
  else if (dir == 0) sets[0] = 13, sets[1] = 12, sets[2] = 21, angle = -std::numbers::pi / 2;
  for (int i = 0; i < 8; ++i) {
    CPoint2i pt = kFrames[i] - C;
    if (angle != 0) pt.Rotate(angle, false);
    pt = pt + C;
    const int32_t set = i < 3 ? sets[0] : i < 6 ? sets[1] : sets[2];
    const char* pszTip = i <= 5 ? "LOCALTEXT_Irda_TOOLTIP_TCTC_DETACHMENT_STRIKE" : "LOCALTEXT_Irda_TOOLTIP_TCTC_DETACHMENT_DELAY";
    // The depth comes from the table position before the turn, so it does not change with the
    // facing: 217 + 1000 = 1217 for the first frame, and 1218 for its marker.
    CDDSprite* pFrame = pScene->NewSprite1(set, TCTC_SPRITE_DETACH_FRAME + i, -1000, -1000, kFrames[i].m_nY + 1000);
    if (pFrame) {
      pFrame->SetPosition(pt, true);
      tooltip(pFrame, pszTip);
    }
    CDDSprite* pMarker = pScene->NewSprite1(2097, TCTC_SPRITE_DETACH_MARKER + i, -1000, -1000, kFrames[i].m_nY + 1001);
    if (!pMarker) continue;
    pMarker->SetPosition(pt, true);
    m_aFormationSlots[12 + i].pMarker = pMarker;
    // Read after the move; before it, the bounds would still describe the parking place at (-1000,
    // -1000).
    m_aFormationSlots[12 + i].rcBounds = pMarker->GetBounds();
    tooltip(pMarker, pszTip);
  }
  m_pOKButton = pScene->NewRolloverCmb2(4, TCTC_SPRITE_OK, 900, 710, -1, false, kNoShift);
  m_pCancelButton = pScene->NewRolloverCmb2(5, TCTC_IRDA_SPRITE_BACK, 800, 710, -1, false, kNoShift);
  m_pReplayButton = pScene->NewRolloverCmb2(0, TCTC_SPRITE_REPLAY, 800, 710, -1, false, kNoShift);
  tooltip(m_pReplayButton, "LOCALTEXT_Irda_TOOLTIP_TCTC_RECORD_BATTLE");
  m_pNextPageButton = pScene->NewRolloverCmb2(2136, TCTC_SPRITE_NEXT_PAGE, 967, 41, -1, false, kNoShift);
  tooltip(m_pNextPageButton, "LOCALTEXT_Irda_TOOLTIP_TCTC_NEXT_GENERAL_PAGE");
  m_pPrevPageButton = pScene->NewRolloverCmb2(2137, TCTC_SPRITE_PREV_PAGE, 937, 41, -1, false, kNoShift);
  tooltip(m_pPrevPageButton, "LOCALTEXT_Irda_TOOLTIP_TCTC_PREV_GENERAL_PAGE");
  // Up to 11 generals fit on one page, and the arrows are hidden then. Hidden buttons also take no
  // clicks, since the mouse handler tests visibility.
  for (CDDRolloverCmdBtn* p : {m_pNextPageButton, m_pPrevPageButton})
    if (p) p->SetVisible(m_nGeneralCount > 11);
  tooltip(pScene->NewRolloverCmb2(6, TCTC_SPRITE_AUTODEPLOY, 925, 70, -1, false, kNoShift),
          "LOCALTEXT_Irda_TOOLTIP_TCTC_AUTODEPLOY");
  m_pNextFormationButton = pScene->NewRolloverCmb2(7, TCTC_SPRITE_NEXT_FORMATION, 900, 475, -1, false, kNoShift);
  m_pPrevFormationButton = pScene->NewRolloverCmb2(8, TCTC_SPRITE_PREV_FORMATION, 850, 475, -1, false, kNoShift);
  tooltip(m_pNextFormationButton, "LOCALTEXT_Irda_TOOLTIP_TCTC_CHANGE_FORMATION_MANUALLY");
  tooltip(m_pPrevFormationButton, "LOCALTEXT_Irda_TOOLTIP_TCTC_CHANGE_FORMATION_MANUALLY");
  m_pDeleteFormationButton = pScene->NewCmb2(1, 1, 920, 670, -1);
  tooltip(m_pDeleteFormationButton, "LOCALTEXT_Irda_TOOLTIP_TCTC_SAVE_FORMATION");
  // On castle and special battlefields the formation can be neither stepped nor deleted, so the
  // three buttons are hidden.
  if (IrdaFixedField(m_pBattlefield))
    for (CDDSprite* p : std::initializer_list<CDDSprite*>{m_pNextFormationButton, m_pPrevFormationButton,
                                                          m_pDeleteFormationButton})
      if (p) p->SetVisible(false);
  const int kind = m_TctcInfo.m_nBattleKind;
  // The cancel button shares its place at (800, 710) with the replay button; for battle kinds 1
  // and 3 it is hidden.
  if (m_pCancelButton && (kind == 1 || kind == 3)) m_pCancelButton->SetVisible(false);
  for (int s = 0; s < TCTC_DIVISION_SLOTS; ++s) {
    // Slot 0 gets the HQ picture, 7 and 11 the reserve one, the rest the plain marker. The
    // pictures show the kind of slot, not a behaviour. The markers wait outside the screen until
    // the slots are laid out.
    const int32_t set = s == 0 ? 2098 : (s == 7 || s == 11) ? 2099 : 2097;
    CDDSprite* p = pScene->NewSprite1(set, TCTC_SPRITE_DIV_MARKER + s, -1000, -1000, -1);
    if (!p) continue;
    m_aFormationSlots[s].pMarker = p;
    if (s == 0) tooltip(p, "LOCALTEXT_Irda_TOOLTIP_TCTC_DIVISION_SLOT_MARSHAL");
    else if (s == 7 || s == 11) tooltip(p, "LOCALTEXT_Irda_TOOLTIP_TCTC_DIVISION_SLOT_RESERVE");
  }
  for (int j = 0; j < TCTC_GENERAL_ENTRIES; ++j) {
    CTctcGeneralEntry& entry = m_aGeneralEntries[j];
    CPerson* pPerson = entry.pPerson;
    if (!pPerson) continue;
    const int nPage = j / 11;
    CPoint2i pt;
    int nRow = nPage;
    // The place is counted within the page, so entry 13 is put where entry 2 stands.
    GetDivSlotScreenPos(j - 11 * nPage, pt, nRow);
    entry.nVariantValue = nRow;
    entry.ptHome = pt;
    const int nIndex = GetPortraitIndex(pPerson->GetPortraitFileName());
    entry.pPortrait = pScene->NewPortraitSprite2(95 + nIndex, TCTC_SPRITE_PORTRAIT + j, pPerson->GetShortDisplayName(),
                                                 30, pt.m_nX, pt.m_nY, -1, CPoint2i(-1, -1), true);
    // Must precede UpdateDivSlotSprites, which skips hidden portraits: the later pages get no
    // decorations here.
    if (entry.pPortrait && j >= 11) entry.pPortrait->SetVisible(false);
    UpdateDivSlotSprites(entry.pPortrait, j, pPerson);
    entry.pDragSprite = pScene->NewSprite1(1096 + nIndex, TCTC_SPRITE_DRAG + j, pt.m_nX, pt.m_nY, -1);
    if (entry.pDragSprite) {
      entry.pDragSprite->SetVisible(false);
      entry.pDragSprite->SetTranslucent(true, true);
      ShowRewardLevelIcon(entry.pDragSprite, j, pPerson);
    }
  }
  // Matches the visibility set above, where entries 0 to 10 are shown.
  m_nFirstShownGeneral = 0;
  for (int i = 0; i < TCTC_UNIT_DOTS; ++i)
    m_apUnitDots[i] = pScene->NewSprite1(75, TCTC_SPRITE_UNIT_DOT + i, -1000, -1000, -1);
  const struct {
    int32_t nSprite, nSet;
    const char* pszTip;
  } kArrows[] = {{129, 2101, "LOCALTEXT_Irda_TOOLTIP_TCTC_CHANGE_FORMATION_MANUALLY_ROTATE"},
                 {128, 2100, "LOCALTEXT_Irda_TOOLTIP_TCTC_CHANGE_FORMATION_MANUALLY_MOVE"},
                 {130, 2102, "LOCALTEXT_Irda_TOOLTIP_TCTC_CHANGE_FORMATION_MANUALLY"},
                 {131, 2103, "LOCALTEXT_Irda_TOOLTIP_TCTC_CHANGE_FORMATION_MANUALLY"}};
  for (const auto& a : kArrows)
    if (CDDSprite* p = pScene->NewSprite1(a.nSet, a.nSprite, -1, -1, 32667)) {
      p->SetVisible(false);
      tooltip(p, a.pszTip);
    }
}

// The spacing follows the cell width of set 95, or 8 if it is not loaded. With a width of 60,
// place 3 lies at (3 * 68 + 57, 30) = (261, 30) and place 4 at (329, 65). Place 0 has a fixed
// position and reports row -1.
void CDDModeTctcIrda::GetDivSlotScreenPos(int a, CPoint2i& pt, int& nRow) {
  const CDDImageSet* pSet = m_pScene ? m_pScene->GetImageSet(95) : nullptr;
  const int w = pSet ? pSet->m_nCellWidth : 8;
  if (a == 0) {
    pt = CPoint2i(40, 43);
    nRow = -1;
    return;
  }
  // Two staggered rows: odd places high, even places low.
  pt = CPoint2i(a * (w + 8) + 57, a % 2 ? 30 : 65);
  nRow = a / 12;
}

// The plain centre of the bounds, without the shift by (1, 4) of the Brask screen; (0, 0) for a
// slot number out of range.
CPoint2i CDDModeTctcIrda::GetFormationSlotPos(int nSlot) {
  if (nSlot < 0 || nSlot >= TCTC_FORMATION_SLOTS) return {0, 0};
  const CRect2i& r = m_aFormationSlots[nSlot].rcBounds;
  return {(r.m_nLeft + r.m_nRight) >> 1, (r.m_nTop + r.m_nBottom) >> 1};
}

// The decorations are numbered by entry, not by person: an offset plus j. They therefore belong to
// a place in the list, and the offsets lie far enough apart for the entries not to overlap. A
// hidden portrait is skipped.
void CDDModeTctcIrda::UpdateDivSlotSprites(CDDSprite* pPortrait, int j, CPerson* pPerson) {
  auto* pScene = GetStaticScene();
  if (!pScene || !pPortrait || !pPerson || !pPortrait->IsVisible()) return;
  auto child = [&](int32_t nID, int32_t nSet, int32_t x, int32_t y, int32_t z) {
    CDDSprite* p = pScene->GetSprite(nID);
    if (!p) p = pScene->NewSprite1(pPortrait, nSet, nID, x, y, z);
    if (p) p->SetVisible(pPortrait->IsVisible());
    return p;
  };
  const int nLevel = pPerson->m_reward.m_nRewardLevel;
  // Level 1 gives row 0; levels above 5 are treated as 5 and give row 4, the last of the star
  // picture.
  if ((g_dwGameFlags2 & GAMEFLAG2_PERSON_REWARD_STAR) && nLevel > 0)
    if (CDDSprite* p = child(154201 + j, 2110, 5, 53, 1)) p->SetRow((nLevel > 5 ? 5 : nLevel) - 1);
  if (g_dwGameFlags2 & GAMEFLAG2_PERSON_JOB_ICON)
    if (CDDSprite* p = child(104171 + j, 2108, 46, 3, 1)) p->SetColumn(GAME_GetJobIconIndex(pPerson->m_dwJobFlag));
  // Family icon, strength bar with its frame, and condition are shown outside multiplayer games
  // only.
  if (m_TctcInfo.m_nBattleKind != TCTC_KIND_MULTIPLAYER) {
    if (g_dwGameFlags2 & GAMEFLAG2_PERSON_FAMILY_ICON) {
      // Ruler, the ruler's spouse, his child, another member of his family.
      static const int32_t kFamily[4][2] = {{254234, 2113}, {304237, 2114}, {354240, 2115}, {404243, 2116}};
      const int nStatus = GAME_GetFamilyStatus(pPerson);
      if (nStatus >= 0 && nStatus < 4) child(kFamily[nStatus][0] + j, kFamily[nStatus][1], 2, 2, 1);
    }
    const int32_t h = pPortrait->m_nHeight;
    child(505389 + j, 2138, 0, h - 1, 1);
    // The strength bar: his own troops against the most his troop type may have.
    CDDImageSet* pBar = pScene->GetImageSet(2139);
    // The number of steps follows the loaded picture, with 20 as the fallback, so the bar stays in
    // range if the picture has another number of rows.
    const int nRows = pBar && pBar->m_nRows > 0 ? pBar->m_nRows : 20;
    const int32_t nMax = GetMaxTroopsOfUnitType(pPerson->m_nTroopType);
    if (CDDSprite* p = child(455386 + j, 2139, 2, h - 1, 2)) {
      p->SetColumn(0);
      // With a maximum of zero or less the last row is taken without asking for a fraction.
      p->SetRow(nMax <= 0 ? nRows - 1 : GAME_GetFractionFrame(pPerson->GetTroopCount(pPerson->m_nTroopType), nMax, nRows));
    }
    if (CDDSprite* p = child(204231 + j, 2112, 0, 6, -2)) GAME_SetPersonConditionFrames(pPerson, p);
  }
  if (pPerson->HasOwnTroops())
    if (CDDSprite* p = child(54141 + j, 2106, -10, -23, 1)) {
      const CPoint2i cell =
          GAME_GetAbilityIconCell(pPerson->m_nTroopType, pPerson->GetUnitSkill(pPerson->m_nTroopType, false));
      p->SetColumn(cell.m_nX);
      p->SetRow(cell.m_nY);
      p->SetVisible(true);
    }
}

// Adds one rule to the Brask drop and leaves other cases to it. The message appears only if slot 0
// is empty and DropRefusal has no objection of its own; otherwise the Brask code deals with the
// drop. An invalid drag index gives no person and counts as not being the lord.
void CDDModeTctcIrda::DropDrag(int s) {
  const int e = m_nDraggedGeneral;
  const CPerson* pPerson = e >= 0 && e < TCTC_GENERAL_ENTRIES ? m_aGeneralEntries[e].pPerson : nullptr;
  // Only the army's lord leads the headquarters.
  if (s == 0 && !DropRefusal(s) && m_aFormationSlots[0].nPersonID == -1 &&
      (!pPerson || pPerson->m_nID != m_TctcInfo.m_nLordIDs[m_nPlayerArmyIndex])) {
    CancelDrag(e);
    ShowMessageBox("LOCALTEXT_Irda_TCTC_MARSHAL_MUST_BE_HQ");
    // Ends the drag here, since the Brask code is not reached on this path.
    m_nDraggedGeneral = -1;
    return;
  }
  CDDModeTctcBrask::DropDrag(s);
}

// The icons lie at the same point, so the old one and the custom one are hidden before another is
// shown. A target without a registered icon is shown with the custom icon.
void CDDModeTctcIrda::SwapFormationIcon(int32_t nFrom, int32_t nTo) {
  if (!m_pScene) return;
  auto iconOf = [&](int32_t id) {
    uint32_t nSprite = 0;
    return m_FormationIconSprites.Find(static_cast<uint32_t>(id), nSprite)
               ? m_pScene->GetSprite(static_cast<int32_t>(nSprite))
               : nullptr;
  };
  if (CDDSprite* p = iconOf(nFrom)) p->SetVisible(false);
  if (CDDSprite* p = m_pScene->GetSprite(TCTC_IRDA_SPRITE_CUSTOM_ICON)) p->SetVisible(false);
  if (CDDSprite* p = iconOf(nTo)) p->SetVisible(true);
  else if (CDDSprite* q = m_pScene->GetSprite(TCTC_IRDA_SPRITE_CUSTOM_ICON)) q->SetVisible(true);
}

void CDDModeTctcIrda::StepIrdaFormation(bool bNext) {
  const int32_t nFrom = m_WorkFormation.m_nFormationID;
  StepFormation(bNext);
  // StepFormation may leave the formation unchanged, in which case the icon stays too.
  if (m_WorkFormation.m_nFormationID != nFrom) SwapFormationIcon(nFrom, m_WorkFormation.m_nFormationID);
}

// Handles the presses and releases special to this screen and then passes the message to
// CDDModeTctc, going past the Brask handler. The one exception is the question for a replay name.
LRESULT CDDModeTctcIrda::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  // A refused screen has built nothing to take input: it only waits for its way back.
  if (m_bRefused) return plat::DefWindowProc(hwnd, nMessage, wParam, lParam);
  LogMessage(LOG_TRACE, "CDDModeTctcIrda::SpecificHandleMessage\n");
  const CPoint2i pt(plat::GET_X_LPARAM(lParam), plat::GET_Y_LPARAM(lParam));
  auto within = [&](const CDDSprite* p) {
    if (!p || !p->IsVisible()) return false;
    const CRect2i r = p->GetBounds();
    // The right and bottom edges do not belong to the sprite: with bounds from 100 to 140, x 139
    // is inside and 140 is not.
    return pt.m_nX >= r.m_nLeft && pt.m_nX < r.m_nRight && pt.m_nY >= r.m_nTop && pt.m_nY < r.m_nBottom;
  };
  auto onOpaque = [&](const CDDSprite* p) { return p && p->IsVisible() && p->HitTest(pt, false, false, false); };
  switch (nMessage) {
    case plat::WM_LBUTTONDOWN: {
      CDDSprite* pHit = m_pScene ? m_pScene->GetSpriteAtPoint(pt, false, nullptr, false, false) : nullptr;
      const int32_t id = pHit ? pHit->m_nID : -1;
      if (auto* b = dynamic_cast<CDDCmdBtn*>(pHit)) {
        if (id == 1) {
          const bool bDefault = m_BlockedFormationIDs.Contains(m_WorkFormation.m_nFormationID);
          // The button goes down only if there is something to delete: a changed formation or one
          // that is not a default. The release below asks for the pressed state, so an unchanged
          // default formation does not bring up the question.
          b->SetPressed(m_bFormationModified || !bDefault);
        } else if (id == 0 || id == 5 || id == 6 || id == 16 || id == 17 || id == 18 || id == TCTC_SPRITE_NEXT_PAGE ||
                   id == TCTC_SPRITE_PREV_PAGE) {
          b->SetPressed(true);
        }
      }
      UpdateButtonRollover(pt);
      // With unsaved changes, a press on next, previous or OK opens the save prompt first. What
      // the player wanted is kept in flags, which HandleDialogClosing reads when the prompt
      // closes.
      if (m_bFormationModified) {
        const bool bOnNext = onOpaque(m_pNextFormationButton);
        const bool bOnPrev = onOpaque(m_pPrevFormationButton);
        const bool bOnStart = within(m_pOKButton);
        if (bOnNext || bOnPrev || bOnStart) {
          auto* pPrompt = new CDDDlgSaveTaticForm(CPoint2i(213, 171));
          pPrompt->m_nType = 1;
          NewDialog(pPrompt);
          m_bStartAfterSavePrompt = bOnStart;
        }
        if (bOnNext) {
          // The two flags exclude each other, because the closing code takes "next" if it is set
          // and "previous" otherwise.
          m_bPendingNextFormation = true;
          m_bPendingPrevFormation = false;
        } else if (bOnPrev) {
          m_bPendingPrevFormation = true;
          m_bPendingNextFormation = false;
        }
      }
      break;
    }
    case plat::WM_LBUTTONUP: {
      // A running drag is dropped before the buttons are looked at, at the slot under the pointer.
      if (m_nDraggedGeneral != -1) DropDrag(FindSlotAt(pt));
      if (within(m_pOKButton)) StartBattle();
      if (within(m_pNextPageButton)) {
        const int n = m_nFirstShownGeneral + 11;
        // A page is turned only if its first place is taken: with 15 generals 0 goes to 11, but 11
        // does not go on to 22. The bound is tested first to protect the array.
        if (n < TCTC_GENERAL_ENTRIES && m_aGeneralEntries[n].pPerson) {
          // The old page is refreshed away before the index changes and the new one after it,
          // since RefreshGeneralPage is given no page number.
          RefreshGeneralPage(false);
          m_nFirstShownGeneral = n;
          RefreshGeneralPage(true);
        }
      } else if (within(m_pPrevPageButton) && m_nFirstShownGeneral != 0) {
        RefreshGeneralPage(false);
        m_nFirstShownGeneral -= 11;
        RefreshGeneralPage(true);
      }
      // The question comes only after a press that was accepted on button down, with the pointer
      // still on the button and no other dialog open.
      if (m_pDeleteFormationButton && m_pDeleteFormationButton->IsPressed() && within(m_pDeleteFormationButton) &&
          !m_pCurrentDialog) {
        const int32_t nText =
            g_pLocalTextManager ? g_pLocalTextManager->FindByTag("LOCALTEXT_Irda_TCTC_DEL_CUST_ARMY_FORMATION") : 0;
        NewDialog(new CDDDlgConfirm(CPoint2i(213, 171), FILE_GetFileName(3724).c_str(), FILE_GetFileName(215).c_str(),
                                    FILE_GetFileName(216).c_str(), CPoint2i(50, 50), CPoint2i(333, 298), CPoint2i(433, 298),
                                    nText, -1, -1, -1, -1, 1539, false));
      }
      CDDSprite* pHit = m_pScene ? m_pScene->GetSpriteAtPoint(pt, false, nullptr, false, false) : nullptr;
      const int32_t id = pHit ? pHit->m_nID : -1;
      if (id == TCTC_SPRITE_REPLAY && m_pReplayButton && within(m_pReplayButton)) {
        // A stored name means recording is already chosen, so a second click clears the name and
        // releases the button.
        if (m_szReplayName[0]) {
          m_szReplayName[0] = 0;
          m_pReplayButton->SetPressed(false);
        } else {
          // Asked through the Brask screen's prompt: the name must be a plain file name.
          CDDModeTctcBrask::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
          // The Brask handler has had the message, so the common call at the end is skipped.
          return 0;
        }
      } else if (id == 1 && m_pDeleteFormationButton) {
        m_pDeleteFormationButton->SetPressed(false);
      } else if ((id == 5 || id == 6) && !m_bFormationModified) {
        if (auto* b = dynamic_cast<CDDCmdBtn*>(pHit)) b->SetPressed(false);
        // Sprite 5 steps forward and 6 back. With unsaved changes this branch is not taken; the
        // prompt opened on button down performs the step when it closes.
        StepIrdaFormation(id == 5);
      } else if (id == 16 || id == 17 || id == 18 || id == TCTC_SPRITE_NEXT_PAGE || id == TCTC_SPRITE_PREV_PAGE) {
        if (auto* b = dynamic_cast<CDDCmdBtn*>(pHit)) b->SetPressed(false);
      }
      UpdateButtonRollover(pt);
      break;
    }
    case plat::WM_RBUTTONDOWN: {
      CDDSprite* pHit = m_pScene ? m_pScene->GetSpriteAtPoint(pt, false, nullptr, false, false) : nullptr;
      if (!pHit) break;
      // The sprite id gives the entry directly. The range of ids may be wider than the array,
      // hence the second test on j.
      if (pHit->m_nID >= TCTC_SPRITE_PORTRAIT && pHit->m_nID <= 54137) {
        const int j = pHit->m_nID - TCTC_SPRITE_PORTRAIT;
        if (j < TCTC_GENERAL_ENTRIES && m_aGeneralEntries[j].pPerson) ShowPersonalInfo(m_aGeneralEntries[j].pPerson);
        break;
      }
      // Away from a portrait, the slot markers are tested by their bounds, and the arrows are
      // shown for a marker under the pointer.
      for (int s = 0; s < TCTC_DIVISION_SLOTS; ++s)
        if (within(m_aFormationSlots[s].pMarker)) ShowSlotArrows(s);
      break;
    }
    default:
      break;
  }
  return CDDModeTctc::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
}

void CDDModeTctcIrda::ShowPersonalInfo(CPerson* pPerson) {
  OpenPersonnelInfo(pPerson);
}

// When the save prompt closes, the changed formation is kept as a custom one whatever the answer;
// "yes" decides only whether it is also written to the file. Then the step or start that was
// waiting is carried out. The Brask handler gets the dialog afterwards, as it gets the other
// dialogs.
int CDDModeTctcIrda::HandleDialogClosing(CDDDialog* pDialog) {
  if (auto* pPrompt = dynamic_cast<CDDDlgSaveTaticForm*>(pDialog)) {
    const int32_t nFrom = m_WorkFormation.m_nFormationID;
    CArmyFormationList& list = m_FormationSet.m_ArmyFormations;
    // The new number starts well above the ones in use: with a highest id of 14 it is 14 + 501 =
    // 515. It is computed before the formation joins the list.
    CArmyFormation* c = MakeCustomFormation(list.GetMaxID() + 501, nFrom, m_WorkFormation, false);
    if (!list.InsertAfterID(nFrom, c)) list.Add(c);
    m_CustomFormations.Add(c);
    if (pPrompt->m_bYes) {
      // The player's custom formations of his civilization, whole.
      const int32_t nFile = m_TctcInfo.m_eCivilizations[m_nPlayerArmyIndex] + 9 * m_nProfileIndex - 3;
      CFileStream fs;
      if (!FILE_Open(fs, nFile, "wb") || !m_CustomFormations.Write(fs))
        LogMessage(LOG_ERROR, "CDDModeTctcIrda - custom formations not written\n");
    }
    m_WorkFormation.m_lstConditions.Clear(true);
    // The working formation becomes the custom one before the waiting step, which therefore starts
    // from the new formation and not from its source.
    m_WorkFormation.Assign(*c, false);
    m_bUseDefaultFormationList = false;
    // Cleared so that the next press on an arrow or OK does not bring up the prompt again.
    m_bFormationModified = false;
    if (m_bPendingNextFormation || m_bPendingPrevFormation) {
      // If "next" is not set, "previous" must be, so one flag is enough to give the direction.
      StepIrdaFormation(m_bPendingNextFormation);
      m_bPendingNextFormation = m_bPendingPrevFormation = false;
    }
    for (CDDRolloverCmdBtn* p : {m_pNextFormationButton, m_pPrevFormationButton})
      if (p) p->SetPressed(false);
    // Comes last, so the battle starts with the kept formation as the working one.
    if (m_bStartAfterSavePrompt) StartAfterFormationKept();
  }
  return CDDModeTctcBrask::HandleDialogClosing(pDialog);
}
