/*
 * Runs the two-slot lobby in which host and guest choose nation, team, colour and army, chat and
 * start the battle. Init builds the scene and hosts, joins or resumes a session. From then on
 * SpecificAction handles the waiting network messages in each frame, redraws the slots and watches
 * over an agreed start. A start goes from PressStart through AgreeStart to StartWait, which moves
 * on to the battle or gives up through LeaveSession. Player records are guarded by one lock and
 * armies by another; where both are needed, the players' lock is taken first.
 */
#include "multiplayer/DDModeMultiSetup.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/CampaignDataList.h"
#include "campaigndlg/DDDlgMultisetupAvailableGenerals.h"
#include "campaigndlg/DDDlgPersonnelInfo.h"
#include "campaigndlg/DDDlgUlvoGeneralInfo.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DialogParts.h"
#include "engine2d/image/MyImage.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/TextFitting.h"
#include "foundation/io/ColorConversionDB.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "engine2d/render/Renderer.h"
#include "multiplayer/MultiInput.h"
#include "multiplayer/records/MultiPlayerInfo.h"
#include "multiplayer/session/DPlayManager.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "platform/Clock.h"
#include "platform/Messages.h"
#include "shell/CursorStyles.h"
#include "shell/FileDefs.h"
#include "shell/FontTables.h"
#include "shell/GameFlags.h"
#include "shell/MultiplayerLabels.h"
#include "shell/NameLookup.h"
#include "shell/GameNetwork.h"
#include "shell/ModeIds.h"

namespace {

// The starting value of the sent times, set in the constructor. Zero would not do as a mark, since
// it is an ordinary clock reading.
constexpr uint32_t kSetupNever = 0xFFFFFFFFu;
// Image sets of the scene.
constexpr int32_t kMinimapSet = 8;
constexpr int32_t kReadyIconSet = 9;
constexpr int32_t kNotReadyIconSet = 10;
// Colours 0 to 17 take the sets 11 to 28, so the fixed numbers that follow must stay above 28.
constexpr int32_t kColourIconSets = 11;  // + colour 0..17
constexpr int32_t kBoxSet1 = 30;
constexpr int32_t kBoxSet2 = 31;
constexpr int32_t kArmyButtonSet = 50034;
constexpr int32_t kChatEntryBoxSet = 50036;
// How often the chat cursor blinks.
constexpr uint32_t kChatBlinkMs = 500;
// The campaign of the start master list whose nations, persons and castles the lobby uses.
constexpr int32_t kLobbyCampaignID = 2;

bool SkipsColourSet() {
  const EGameVariant v = GAME_GetVariant();
  return v == EGameVariant::Pemra || v == EGameVariant::Brask;
}

// No two of these colours are neighbours. The searches for a free colour rely on that: they take
// one extra step past a skipped colour and do not test again.
bool IsSkippedColour(int32_t c) {
  return SkipsColourSet() && (c == 2 || c == 6 || c == 10 || c == 12 || c == 16);
}

// The order in which the nation arrows step, which is not the order of the numbers: one variant
// goes 1, 8, 5. A list must not be empty, because NextNation and PreviousNation fall back to its
// first entry.
std::vector<int32_t> NationCycle() {
  switch (GAME_GetVariant()) {
    case EGameVariant::Brask:
      return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 25, 16, 17, 18, 19, 20, 21, 22};
    case EGameVariant::Ulvo:
      return {1, 8, 5};
    case EGameVariant::Irda:
      return {12, 9, 22};
    default:
      return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  }
}

// Accepts null, so the result of a sprite or text lookup can be passed without a test. Only the
// hidden flag changes.
void SetupHide(CRenderObj* p, bool bHide) {
  if (!p) return;
  if (bHide)
    p->m_dwFlags |= RF_HIDDEN;
  else
    p->m_dwFlags &= ~RF_HIDDEN;
}


}  // namespace

// Takes ownership of pData: the setup is copied and the record deleted, whatever its type. Without
// a setup record the members keep their defaults.
CDDModeMultiSetup::CDDModeMultiSetup(CDDInterModeDataObj* pData) {
  if (auto* pSetup = dynamic_cast<CMultiSetupInfo*>(pData)) m_setupInfo.CopyFrom(*pSetup);
  delete pData;
  SetModeId(MODE_MSETUP);
  for (auto& row : m_adwSentTime) row[0] = row[1] = kSetupNever;
  m_pArmyRecord = new CMultiArmyRecord;
  // The session keeps the records this screen makes as long as their players are in it, beyond
  // this screen: when it tells of a leaving with no screen there (the program's end), or a screen
  // lets go of a player who left, the record goes all the same.
  GAME_SetPlayerContextReleaser([](void* pvContext) {
    // The function captures nothing, so it stays usable after this screen has been destroyed.
    if (pvContext) ReleasePlayer(static_cast<CMultiPlayerInfo*>(pvContext));
  });
}

// Computer players belong to the lobby alone and are deleted with it, as are the armies. Human
// records may still be the session's player contexts, so their list is only emptied.
CDDModeMultiSetup::~CDDModeMultiSetup() {
  m_Queue.ReturnAll();
  {
    // The session's player contexts may still refer to the records: they are not deleted here
    // unless the lobby alone holds them.
    plat::Lock lock(m_csPlayers);
    m_listComputerPlayers.Clear(true);
    m_listHumanPlayers.Clear(false);
  }
  {
    plat::Lock lock(m_csArmies);
    m_listArmy.Clear(true);
    for (CPersonList& a : m_aSlotArmies) a.Clear(true);
  }
  if (m_pArmyRecord) m_pArmyRecord->Clear(false);
  delete m_pArmyRecord;
  // The list is emptied without deleting the generals, and this happens before the campaign goes.
  m_listAvailableGenerals.Clear(false);
  delete m_pCampaign;
  Release();
}

// The scene is deleted once through the base pointer, and both pointers to it are cleared. The
// dragged portrait is a sprite of that scene and would point at freed memory if it were kept.
void CDDModeMultiSetup::Release() {
  m_pDraggedPortrait = nullptr;  // it goes with the scene
  delete m_pScene;
  m_pScene = nullptr;
  m_pStaticScene = nullptr;
}

// Loads only campaign 2 and replaces one loaded before. After a failed read the pointer is null;
// NationNameTemplate then gives no template, and a nation's name stays empty.
void CDDModeMultiSetup::ReadCampaign() {
  delete m_pCampaign;
  m_pCampaign = CCampaignDataList::ReadOne(FILE_AddVariantFolder("data\\wrld\\wrld_data_CampaignStartMasterList.ste").c_str(),
                                           kLobbyCampaignID);
  if (!m_pCampaign) LogMessage(LOG_ERROR, "CDDModeMultiSetup: the start master list holds no campaign 2\n");
}

// Fails only when the scene cannot be built. A failed hosting or joining still returns 0, because
// the screen is needed to show the pop-up that tells of it.
HRESULT CDDModeMultiSetup::Init() {
  SeedRandomStream(0, 1);
  ReadCampaign();  // before the scene: the slot rows copy a nation name's look
  CreateScene();
  if (!m_pStaticScene) return E_FAIL;
  RefillCapitalTroops();
  ShowGameDescription();
  // A description whose battlefield this installation does not have cannot be played.
  if (!MULTI_IsUsableBattlefieldName(m_setupInfo.m_GameInfo.m_strBattlefield.GetString()))
    LogMessage(LOG_ERROR, "CDDModeMultiSetup: the game's battlefield is refused\n");
  if (g_pDPlayManager) g_pDPlayManager->m_bIsHost = m_setupInfo.m_bIsHost;
  if (!m_setupInfo.m_bInSession) {
    if (m_setupInfo.m_bIsHost) {
      if (!g_pDPlayManager) {
        // Only noted here. The next message that reaches SpecificHandleMessage shows the pop-up,
        // and closing that pop-up leads to the menu.
        m_bHostFailed = true;
        return 0;
      }
      const int n = m_setupInfo.m_GameInfo.GetSerializedSize();
      // The size is held at 0 or above, since a negative one would turn into a huge unsigned
      // length.
      std::vector<uint8_t> desc(static_cast<size_t>(std::max(n, 0)));
      if (n > 0) m_setupInfo.m_GameInfo.SaveToBuffer(desc.data(), n);
      // An empty port text means 8080. Otherwise the digits are added up from the left: "2300"
      // goes 2, 23, 230, 2300. The loop tests nothing, so it needs a text of digits only, which
      // the create screen has checked.
      uint32_t dwPort = 8080;
      if (m_setupInfo.m_szPort[0]) {
        dwPort = 0;
        for (const char16_t* p = m_setupInfo.m_szPort; *p; ++p) dwPort = dwPort * 10 + (*p - u'0');
      }
      const HRESULT hr = g_pDPlayManager->HostSession(DPLAY_APPLICATION_GUID, m_setupInfo.m_szSessionName,
                                                      m_setupInfo.m_szPlayerName, 2, desc.data(),
                                                      static_cast<uint32_t>(desc.size()), desc.data(),
                                                      static_cast<uint32_t>(desc.size()), dwPort, true);
      if (FAILED(hr)) {
        m_bHostFailed = true;
        return 0;
      }
    } else {
      const bool bJoined =
          g_pDPlayManager && SUCCEEDED(g_pDPlayManager->JoinSession(DPLAY_APPLICATION_GUID, m_setupInfo.m_pHostAddress,
                                                                    m_setupInfo.m_szPlayerName, 5000, nullptr, 0));
      // The session keeps its own copy of the address: the one the connect screen handed over goes.
      if (m_setupInfo.m_pHostAddress) m_setupInfo.m_pHostAddress->Release();
      // Cleared so that the address just released is not used again.
      m_setupInfo.m_pHostAddress = nullptr;
      if (!bJoined) {
        m_bJoinFailed = true;
        return 0;
      }
    }
  } else {
    // Back in a running session: the records are moved out of the setup instead of joining anew.
    plat::Lock lock(m_csPlayers);
    m_listComputerPlayers.AppendAll(m_setupInfo.m_listComputerPlayers);
    m_listHumanPlayers.AppendAll(m_setupInfo.m_listHumanPlayers);
    for (int32_t s : m_setupInfo.m_listClosedSlots.m_lstValues) m_listClosedSlots.AddTail(s);
    // Both lists hold the same records at this point, so the setup's are emptied without deleting;
    // deleting would destroy the players just taken over.
    m_setupInfo.m_listComputerPlayers.Clear(false);
    m_setupInfo.m_listHumanPlayers.Clear(false);
    m_setupInfo.m_listClosedSlots.m_lstValues.clear();
    const uint32_t dwLocal = g_pDPlayManager ? g_pDPlayManager->GetLocalPlayerId() : 0;
    // Readiness does not carry over from before, so players must press Ready again. The loop also
    // finds the local player by the session's id and notes the colours in use.
    for (CMultiPlayerInfo* h : m_listHumanPlayers.m_lstRecords) {
      h->m_bReady = false;
      if (static_cast<uint32_t>(h->m_dwPlayerID) == dwLocal) m_pLocalPlayer = h;
      // A colour of -1 means none chosen and must not block anything for the others.
      if (h->m_nColour != -1) m_listUsedColours.AddTail(h->m_nColour);
    }
    for (const CMultiPlayerInfo* c : m_listComputerPlayers.m_lstRecords)
      if (c->m_nColour != -1) m_listUsedColours.AddTail(c->m_nColour);
  }
  if (m_setupInfo.m_bIsHost || m_setupInfo.m_bInSession) {
    m_bCursorRestored = true;
    // Asks for the slot rows to be drawn in the next frame. A guest who has only just joined skips
    // this here.
    m_bPlayersChanged = true;
  }
  // A later Init with this setup takes the branch for a running session and does not host or join
  // a second time. The failure returns above leave before this line.
  m_setupInfo.m_bInSession = true;
  ShowGold();
  return 0;
}

// On failure the scene pointer is null again, which Init tests right after the call.
void CDDModeMultiSetup::CreateScene() {
  Release();
  m_pStaticScene = new CDDStaticScene;
  m_pScene = m_pStaticScene;
  if (!m_pStaticScene->NewBackground(FILE_AddVariantFolder("Images\\multi\\multisetup_bkgnd.jpg").c_str())) {
    Release();
    return;
  }
  BuildButtons();
  CreateArmyPanel();
}

// Makes the fixed parts of the lobby. Parts that depend on the players are created hidden, and
// RebuildSlotDisplay shows them when they are needed.
void CDDModeMultiSetup::BuildButtons() {
  CDDStaticScene& s = *m_pStaticScene;
  // The ready toggle shows its state by the icon beside it.
  s.NewImageSet(FILE_AddVariantFolder("Images\\multi\\multisetup_icon_ready.bmp").c_str(), kReadyIconSet, 1, 1, nullptr, true);
  s.NewImageSet(FILE_AddVariantFolder("Images\\multi\\multisetup_icon_NotReady.bmp").c_str(), kNotReadyIconSet, 1, 1, nullptr,
                true);
  const std::string strButton = FILE_AddVariantFolder("Images\\multi\\multiconnect_btn_HostJoin.bmp");
  const char* pszButton = strButton.c_str();
  s.NewCmb3(pszButton, LOBBY_READY_BUTTON, LOBBY_READY_BUTTON, 658, 709, 5, true);
  // Both icons stand on the same spot and one of them is hidden. ShowReadyButton swaps them, so
  // the two flags must change together.
  s.NewSprite1(kNotReadyIconSet, LOBBY_BUTTON_NOT_READY_ICON, 695, 709, 6);
  SetupHide(s.NewSprite1(kReadyIconSet, LOBBY_BUTTON_READY_ICON, 695, 709, 6), true);
  struct Row {
    int32_t nID;
    int32_t x, y;
    int32_t nLabel;       // text block of the label
    int32_t nLabelIndex;  // its localised text by index, or -1
    const char* pszLabelTag;
    int32_t nTooltipIndex;
  };
  const Row kRows[] = {{LOBBY_START_BUTTON, 786, 709, 1, 5778, nullptr, -1},
                       // 17 right of the layout's 883: there it covered Start's last 13 pixels.
                       {LOBBY_BACK_BUTTON, 900, 709, 2, 6634, nullptr, -1},
                       {LOBBY_PRESET_BUTTON, 337, 620, 20, -1, "LOCALTEXT_MULTISETUP_CREATE_PRESET_ARMY", -1},
                       {LOBBY_GENERALS_BUTTON, 45, 620, 21, -1, "LOCALTEXT_MULTISETUP_SHOW_AVAILABLE_GENERALS", -1},
                       {LOBBY_REFILL_BUTTON, 45, 643, 22, -1, "LOCALTEXT_MULTISETUP_REFILL_ARMY", 5897},
                       {LOBBY_DISBAND_BUTTON, 337, 643, 23, -1, "LOCALTEXT_MULTISETUP_DISBAND_ARMY", 5896}};
  // The four army buttons share this one set, so it has to exist before the loop makes them.
  s.NewImageSet(FILE_AddVariantFolder("Images\\multi\\dlgCityMain_btn_ArmyReFill.bmp").c_str(), kArmyButtonSet, 1, 3, nullptr,
                true);
  for (const Row& r : kRows) {
    // The start and back buttons have image sets 1 and 2 of their own, as the ready button has 0.
    CDDCmdBtn* p = r.nID < 3 ? s.NewCmb3(pszButton, r.nID, r.nID, r.x, r.y, 5, true)
                             : s.NewCmb2(kArmyButtonSet, r.nID, r.x, r.y, 9);
    if (!p) continue;
    // A tag, where the row has one, decides the label; the index is used only without it.
    const CTextBlock* pTemplate = r.pszLabelTag ? DLG_GetTextBlockByTag(r.pszLabelTag) : DLG_GetTextBlock(r.nLabelIndex);
    // The label lies 8 to the right and 6 below the button's corner and one z step above it, or
    // the button would cover it.
    if (CTextBlock* pLabel = s.NewTextBlockLike(r.nLabel, pTemplate, CPoint2i(r.x + 8, r.y + 6))) pLabel->m_nZ = p->m_nZ + 1;
    if (r.nTooltipIndex != -1) s.SetSpriteTooltip(p, DLG_GetTextBlock(r.nTooltipIndex), r.x, r.y - 24);
  }
  // Only the host may start, so a guest sees neither the button nor its label. HandleButtons
  // ignores hidden sprites and asks for the host as well.
  SetupHide(s.GetSprite(LOBBY_START_BUTTON), !IsLocalHost());
  SetupHide(s.GetTextBlock(1), !IsLocalHost());
  BuildSlotRows();
  if (CTextBlock* p = s.NewTextBlockLike(3, DLG_GetTextBlock(5777), CPoint2i(68, 290))) p->m_nZ = 2;
  s.NewTextBlock(LOBBY_GOLD_TEXT, 12, u"", CPoint2i(249, 290));
  if (CTextBlock* p = s.NewTextBlock(LOBBY_CHAT_BOX, 12, u"", CPoint2i(675, 295))) p->m_nZ = 100;
  s.NewSprite3(FILE_AddVariantFolder("Images\\multi\\multisetup_btn_ChatMessEntry_box.bmp").c_str(), kChatEntryBoxSet,
               LOBBY_CHAT_ENTRY_BOX, 1, 2, 667, 658, 2, true);
  if (CTextBlock* p = s.NewTextBlock(LOBBY_CHAT_ENTRY_TEXT, 12, u"", CPoint2i(682, 662))) {
    p->m_nZ = 3;
    SetupHide(p, true);  // until something is typed
  }
  // Begins where the entry text begins. ShowChatEntry moves it sideways with the text, and
  // SpecificAction makes it blink.
  if (CTextBlock* p = s.NewTextBlock(LOBBY_CHAT_CURSOR, 12, u"_", CPoint2i(682, 662))) p->m_nZ = 3;
}

// Creates the parts for both slots once, hidden. Later changes only show, hide or retext them, so
// the ids given here must agree with those RebuildSlotDisplay computes.
void CDDModeMultiSetup::BuildSlotRows() {
  CDDStaticScene& s = *m_pStaticScene;
  // The colour icons: one template tinted into each nation colour (untinted without its entry).
  CColorConversionDB colours;
  {
    CFileStream fs;
    // A file that cannot be opened is passed over silently; the warning is for one that opens but
    // cannot be read. The icons stay in the template's colour in both cases.
    if (fs.Open(FILE_AddVariantFolder("Data\\cmn\\cmn_data_PurpleToAll18.cdb").c_str(), "rb") && !colours.Read(fs))
      LogMessage(LOG_WARNING, "CDDModeMultiSetup: the colour table cannot be read; the colour icons stay untinted\n");
  }
  const std::string strColourIcon = FILE_AddVariantFolder("Images\\multi\\multisetup_icon_CivColorGeneric.bmp");
  for (int32_t c = 0; c < 18; ++c) {
    CDDImageSet* pSet = s.NewImageSet(strColourIcon.c_str(), kColourIconSets + c, 1, 1, nullptr, true);
    char szName[64];
    // The table is searched by this name, made from the colour's file name. A colour without an
    // entry keeps the untinted picture.
    std::snprintf(szName, sizeof szName, "Purple To %s", GAME_GetColourFileName(c));
    if (const CColorConversion* pEntry = colours.Find(szName); pEntry && pSet && pSet->m_pImage) {
      pSet->m_pImage->ReplaceColors(pEntry->ToMap());
    }
  }
  s.NewImageSet(FILE_AddVariantFolder("Images\\multi\\multisetup_box1.bmp").c_str(), kBoxSet1, 1, 1, nullptr, true);
  s.NewImageSet(FILE_AddVariantFolder("Images\\multi\\multisetup_box2.bmp").c_str(), kBoxSet2, 1, 1, nullptr, true);
  // The row texts take their templates' look; without the template-font switch they share font 12.
  const bool bOwnFonts = (g_dwGameFlags & 0x200) != 0;
  // The template lends only its look here. The text itself is set by RebuildSlotDisplay, so it
  // does not matter which state or nation is passed below.
  auto rowText = [&](int32_t nID, const CTextBlock* pTemplate, int32_t x, int32_t y) {
    CTextBlock* p = s.NewTextBlockLike(nID, pTemplate, CPoint2i(x, y));
    if (!p) return;
    p->m_nZ = 2;
    if (!bOwnFonts) p->m_nFontID = 12;
    SetupHide(p, true);
  };
  for (int32_t slot = 0; slot < 2; ++slot) {
    // Slot 0 lies at y 84 and slot 1 at 124, with the boxes 4 higher than the texts. Box ids go up
    // by two per slot but text ids by one.
    const int32_t y = 84 + 40 * slot;
    SetupHide(s.NewSprite1(kBoxSet1, LOBBY_SLOT_BOX + 2 * slot, 52, y - 4, 1), true);
    SetupHide(s.NewSprite1(kBoxSet1, LOBBY_NATION_BOX + 2 * slot, 222, y - 4, 1), true);
    SetupHide(s.NewSprite1(kBoxSet2, LOBBY_TEAM_BOX + 2 * slot, 393, y - 4, 1), true);
    SetupHide(s.NewSprite1(kBoxSet2, LOBBY_COLOUR_BOX + 2 * slot, 565, y - 4, 1), true);
    rowText(LOBBY_SLOT_TEXT + slot, DLG_GetTextBlock(GAME_GetLobbySlotStateTextId(2)), 75, y);
    rowText(LOBBY_NATION_TEXT + slot, NationNameTemplate(7), 245, y);
    rowText(LOBBY_TEAM_TEXT + slot, DLG_GetTextBlock(GAME_GetLobbySwitchTextId(1)), 416, y);
    // All 18 icons of a slot lie on one spot, and the display shows the one that fits. Colour 3 of
    // slot 1 has the offset 18 + 3 = 21.
    for (int32_t c = 0; c < 18; ++c)
      SetupHide(s.NewSprite1(kColourIconSets + c, LOBBY_COLOUR_ICON + 18 * slot + c, 631, y, 2), true);
    SetupHide(s.NewSprite1(kReadyIconSet, LOBBY_READY_ICON + slot, 749, y, 2), true);
    SetupHide(s.NewSprite1(kNotReadyIconSet, LOBBY_NOT_READY_ICON + slot, 749, y, 2), true);
  }
  // The slot rows' arrows, hidden until the slot display shows those the local peer may use.
  s.NewImageSet(FILE_AddVariantFolder("Images\\multi\\multiconnect_btn_arrow_right.bmp").c_str(), 3, 1, 2, nullptr, true);
  s.NewImageSet(FILE_AddVariantFolder("Images\\multi\\multiconnect_btn_arrow_left.bmp").c_str(), 4, 1, 2, nullptr, true);
  for (int32_t slot = 0; slot < 2; ++slot) {
    const int32_t y = 84 + 40 * slot;
    // Pairs of first id and x, a right arrow followed by its left one. The slot is added to the
    // id, so slot 1 has 4, 7, 10 and so on; that is why the display walks the arrows of a slot in
    // steps of three.
    const int32_t kArrows[8][2] = {{3, 200}, {6, 55}, {9, 370}, {12, 225}, {15, 541}, {18, 396}, {21, 713}, {24, 568}};
    for (int i = 0; i < 8; ++i)
      if (CDDCmdBtn* p = s.NewCmb2(i % 2 == 0 ? 3 : 4, kArrows[i][0] + slot, kArrows[i][1], y, 5))
        SetupHide(p, true);
  }
}

// Goes from the nation to its name and from there to the localised text. Null comes back when the
// campaign, the nation or the text is not found, so callers must expect it.
const CTextBlock* CDDModeMultiSetup::NationNameTemplate(int32_t nNation) const {
  const CNation* pNation = m_pCampaign ? m_pCampaign->m_nationList.GetNationByID(nNation) : nullptr;
  const int32_t nTextID = pNation ? GAME_GetNameTextId(pNation->GetName().GetString()) : -1;
  return nTextID >= 1 && nTextID != NAME_TEXT_NOT_FOUND ? DLG_GetTextBlock(nTextID) : nullptr;
}

// The number is padded to nine places: 5000 is shown after five spaces. The 16 characters hold any
// 32-bit value with its sign.
void CDDModeMultiSetup::ShowGold() {
  if (!m_pStaticScene) return;
  if (CTextBlock* p = m_pStaticScene->GetTextBlock(LOBBY_GOLD_TEXT)) {
    char sz[16];
    std::snprintf(sz, sizeof sz, "%9ld", static_cast<long>(m_nGold));
    p->SetTextFromNarrow(sz);
  }
}

void CDDModeMultiSetup::ShowReadyButton(bool bReady) {
  if (!m_pStaticScene) return;
  SetupHide(m_pStaticScene->GetSprite(LOBBY_BUTTON_READY_ICON), !bReady);
  SetupHide(m_pStaticScene->GetSprite(LOBBY_BUTTON_NOT_READY_ICON), bReady);
}

// Brings the rows in line with the player lists. It sets all parts of both slots, shown or hidden,
// so nothing remains from a player who left.
void CDDModeMultiSetup::RebuildSlotDisplay() {
  // Cleared before the lists are read, so a change flagged while this runs leads to another pass
  // instead of being lost.
  m_bPlayersChanged = false;
  if (!m_pStaticScene) return;
  CDDStaticScene& scene = *m_pStaticScene;
  plat::Lock lock(m_csPlayers);
  // Until the local player has a slot it cannot be said which arrows are his, so the rows stay as
  // they are.
  if (LocalSlot() == -1) return;
  // Shows the block even when the template is null and its text therefore empty. Callers that want
  // it hidden do so afterwards.
  auto setText = [&](int32_t nID, const CTextBlock* pTemplate) {
    CTextBlock* p = scene.GetTextBlock(nID);
    if (!p) return;
    p->SetText(pTemplate ? pTemplate->GetText() : u"");
    SetupHide(p, false);
  };
  for (int32_t s = 0; s < 2; ++s) {
    // A computer player is looked for first and then a human. Further down this pointer stands for
    // whoever holds the slot, and null means that nobody does.
    const CMultiPlayerInfo* pRecord = FindComputerPlayer(s);
    const CMultiPlayerInfo* pHuman = nullptr;
    for (const CMultiPlayerInfo* h : m_listHumanPlayers.m_lstRecords)
      if (h->m_nSlot == s) pHuman = h;
    const bool bClosed = !pRecord && !pHuman && m_listClosedSlots.Contains(s);
    if (pRecord) {
      // The slot states are numbered 1 for a computer player, 2 for open and 3 for closed. A
      // human's name takes the place of the state.
      setText(LOBBY_SLOT_TEXT + s, DLG_GetTextBlock(GAME_GetLobbySlotStateTextId(1)));
    } else if (pHuman) {
      pRecord = pHuman;
      setText(LOBBY_SLOT_TEXT + s, nullptr);
      if (CTextBlock* p = scene.GetTextBlock(LOBBY_SLOT_TEXT + s))
        p->SetText(pHuman->m_pPeerInfo && pHuman->m_pPeerInfo->pwszName ? pHuman->m_pPeerInfo->pwszName : u"?");
    } else {
      setText(LOBBY_SLOT_TEXT + s, DLG_GetTextBlock(GAME_GetLobbySlotStateTextId(bClosed ? 3 : 2)));
    }
    SetupHide(scene.GetSprite(LOBBY_SLOT_BOX + 2 * s), false);
    // The state arrows for the host on a slot no human holds; the others on an editable row.
    const bool bStateArrows = IsLocalHost() && !pHuman;
    const bool bRowArrows = IsRowEditable(s);
    // Ids below 9 are the state arrows, which are 3 and 6 for slot 0 and 4 and 7 for slot 1. The
    // rest change nation, team and colour.
    for (int32_t nArrow = LOBBY_SLOT_ARROW_FIRST + s; nArrow <= LOBBY_SLOT_ARROW_LAST; nArrow += 3)
      SetupHide(scene.GetSprite(nArrow), !(nArrow < 9 ? bStateArrows : bRowArrows));
    // Nation, team and colour only for a slot with a player.
    if (pRecord) {
      setText(LOBBY_NATION_TEXT + s, NationNameTemplate(pRecord->m_nNationID));
      setText(LOBBY_TEAM_TEXT + s, DLG_GetTextBlock(GAME_GetLobbySwitchTextId(pRecord->m_nTeam)));
    }
    for (int32_t nID : {LOBBY_NATION_TEXT + s, LOBBY_TEAM_TEXT + s}) SetupHide(scene.GetTextBlock(nID), !pRecord);
    for (int32_t nID : {LOBBY_NATION_BOX + 2 * s, LOBBY_TEAM_BOX + 2 * s, LOBBY_COLOUR_BOX + 2 * s})
      SetupHide(scene.GetSprite(nID), !pRecord);
    // An empty slot, or a player whose colour is still -1, matches none of the icons and shows
    // none.
    for (int32_t c = 0; c < 18; ++c)
      SetupHide(scene.GetSprite(LOBBY_COLOUR_ICON + 18 * s + c), !pRecord || pRecord->m_nColour != c);
    // An open or closed slot waits for nobody: it shows ready.
    const bool bReady = !pRecord || pRecord->m_bReady;
    SetupHide(scene.GetSprite(LOBBY_READY_ICON + s), !bReady);
    SetupHide(scene.GetSprite(LOBBY_NOT_READY_ICON + s), bReady);
  }
}

// The work of one frame. Messages come first, so that what they change is sent on and drawn in the
// same frame, and the start is looked at last, when the armies and departures they brought are
// known.
HRESULT CDDModeMultiSetup::SpecificAction() {
  const uint32_t dwNow = plat::GetTime();
  ProcessPendingMessages();
  // The army can only be applied once the local slot is known, so this waits over as many frames
  // as the session needs.
  if (!m_bArmyRecordApplied && LocalSlot() != -1) {
    ApplyArmyRecord();
    RefreshAllPortraits();
  }
  if (m_bNewPlayerJoined) {
    // Cleared before sending, so a player who joins meanwhile causes another round. The full lists
    // go out, since a newcomer knows nothing of the slots yet.
    m_bNewPlayerJoined = false;
    SendHumanPlayers(-1);
    SendComputerPlayers(-1);
    SendClosedSlots(-1);
  }
  if (m_bPlayersChanged) RebuildSlotDisplay();
  if (m_pStaticScene) {
    if (CTextBlock* p = m_pStaticScene->GetTextBlock(LOBBY_CHAT_BOX)) {
      // The chat text is read under the players' lock; code that changes it has to hold the same
      // one.
      plat::Lock lock(m_csPlayers);
      p->SetText(m_strChat.c_str());
      (void)GAME_GetTextSize(p, LOBBY_CHAT_WIDTH, true);  // the box shows the text wrapped
    }
    // The unsigned difference stays right when the clock wraps: from 0xFFFFFF00 to 0x00000100 it
    // is 512 ms, which is due.
    if (static_cast<uint32_t>(dwNow - m_dwLastBlinkTime) >= kChatBlinkMs) {
      if (CTextBlock* p = m_pStaticScene->GetTextBlock(LOBBY_CHAT_CURSOR)) p->m_dwFlags ^= RF_HIDDEN;
      m_dwLastBlinkTime = dwNow;
    }
  }
  Resend(dwNow);
  // A departure ends a start under way. At other times the flag has no effect here and is dropped
  // at the end of the frame. StartWait takes a fresh clock reading because the start time may be
  // later than the one taken above.
  if (m_bStarting && m_bPlayerLeft)
    LeaveSession(MODE_MENU);
  else if (m_bStartAgreed)
    StartWait(plat::GetTime());  // the start may have been agreed by a message of this frame
  m_bPlayerLeft = false;
  return CDDMode::SpecificAction();
}

void CDDModeMultiSetup::ShowPopup(const char* pszTag, CPoint2i ptText) {
  LogMessage(LOG_WARNING, "CDDModeMultiSetup: %s\n", pszTag);
  if (!m_pStaticScene) return;
  NewDialog(new CDDDlgClickableImage(CPoint2i(212, 170), pszTag,
                                     FILE_AddVariantFolder("Images\\wrld\\dlg_bkgnd_default.bmp").c_str(), ptText, false));
}

void CDDModeMultiSetup::ShowFullArmyPopup() {
  LogMessage(LOG_WARNING, "CDDModeMultiSetup: the army has no free holder\n");
  if (!m_pStaticScene) return;
  auto* pPopup = new CDDDlgClickableImage(3724, CPoint2i(213, 171), false);
  pPopup->NewTextBlockLike(0, DLG_GetTextBlock(5757), CPoint2i(50, 50));
  NewDialog(pPopup);
}

// The amount is a text block of its own beside the label, so the localised label needs no place
// for a number.
void CDDModeMultiSetup::ShowBonusGoldPopup(int32_t nBonusGold) {
  LogMessage(LOG_WARNING, "CDDModeMultiSetup: %d bonus gold credited\n", static_cast<int>(nBonusGold));
  if (!m_pStaticScene) return;
  auto* pPopup = new CDDDlgClickableImage(CPoint2i(213, 171), "LOCALTEXT_MULTISETUP_RECEIVED_BONUS_GOLD",
                                          FILE_AddVariantFolder("Images\\wrld\\dlg_bkgnd_default.bmp").c_str(),
                                          CPoint2i(50, 50), false);
  pPopup->NewTextBlockLike(1, DLG_GetTextBlockByTag("LOCALTEXT_MULTISETUP_RECEIVED_BONUS_GOLD_LABEL"),
                           CPoint2i(50, 120));
  char sz[16];
  std::snprintf(sz, sizeof sz, "%d", static_cast<int>(nBonusGold));
  if (CTextBlock* p = pPopup->NewTextBlock(2, 12, u"", CPoint2i(125, 120))) p->SetTextFromNarrow(sz);
  NewDialog(pPopup);
}

// Also sets the gold back to the game's starting amount, so a call after generals were paid for
// would return their cost while the army stays.
void CDDModeMultiSetup::ShowGameDescription() {
  m_nGold = m_setupInfo.m_GameInfo.m_nGold;
  ShowGold();
  if (!m_pStaticScene) return;
  CDDStaticScene& s = *m_pStaticScene;
  // The minimap of the description's battlefield takes the place of the one shown.
  CMyString strMinimap;
  FILE_GetMinimapFileName(m_setupInfo.m_GameInfo.m_strBattlefield.GetString(), strMinimap);
  // The same picture is kept, which saves loading it again; the gold above has been renewed all
  // the same.
  if (s.GetSprite(LOBBY_MINIMAP) && m_strShownMinimap == strMinimap.GetString()) return;
  m_strShownMinimap = strMinimap.GetString();
  // The scene's textures are kept by image set id: the old picture's must go with it.
  if (g_pRenderer && s.GetImageSet(kMinimapSet)) g_pRenderer->ReleaseImageSetTextures(nullptr);
  s.DeleteImageSet(kMinimapSet, true);
  CDDImageSet* pSet = s.NewImageSet(strMinimap.GetString(), kMinimapSet, 1, 1, nullptr, false);
  if (CDDSprite* p = s.GetSprite(LOBBY_MINIMAP)) {
    // The sprite must not keep pointing at the set just deleted. It gets the new one, or null and
    // is hidden when the picture could not be loaded.
    p->m_pImageSet = pSet;
    p->SetVisible(pSet != nullptr);
  } else if (pSet) {
    s.NewSprite2(pSet, LOBBY_MINIMAP, 831, 99, 3);
  }
}

// Tells the dialogs apart by type and applies what the player decided in them. The portraits are
// refreshed in these branches because the army may have changed. All paths end in the base class.
int CDDModeMultiSetup::HandleDialogClosing(CDDDialog* pDialog) {
  if (dynamic_cast<CDDDlgUlvoGeneralInfo*>(pDialog)) {
    ShowGold();
    RefreshAllPortraits();
    return CDDMode::HandleDialogClosing(pDialog);
  }
  if (auto* pInfo = dynamic_cast<CDDDlgPersonnelInfo*>(pDialog)) {
    // Troops recruited in the dialog were paid from the gold: the peers get the army anew.
    if (pInfo->m_bRecruitmentAccepted) {
      plat::Lock lock(m_csArmies);
      SendArmy(-1);
    }
    ShowGold();
    RefreshAllPortraits();
    return CDDMode::HandleDialogClosing(pDialog);
  }
  if (auto* pGenerals = dynamic_cast<CDDDlgMultisetupAvailableGenerals*>(pDialog)) {
    // Hires only after a yes with a general selected; -1 means that none was.
    if (pGenerals->m_bYes && pGenerals->m_nSelectedID != -1) HireGeneral(pGenerals->m_nSelectedID);
    RefreshAllPortraits();
    return CDDMode::HandleDialogClosing(pDialog);
  }
  // The confirm dialog is known by its text number, 5791, which is the question asked before a
  // change of nation.
  if (auto* pConfirm = dynamic_cast<CDDDlgConfirm*>(pDialog); pConfirm && pConfirm->m_nTextIndex == 5791) {
    // The gold goes back to the game's only with the army disbanded: a kept army keeps its cost.
    if (pConfirm->m_bYes && (m_bNationStepForward || m_bNationStepBack)) {
      // One of the two flags is set at this point, so "not forward" means back.
      StepLocalNation(m_bNationStepForward);
      ShowGameDescription();
    }
    RefreshAllPortraits();
    // Cleared after a no as well, or the next question could carry out the step refused now.
    m_bNationStepForward = m_bNationStepBack = false;
    return CDDMode::HandleDialogClosing(pDialog);
  }
  // Reached by dialogs not handled above, such as the plain pop-ups. After a failed host, join or
  // restart of the network there is no session to return to, so the menu follows.
  if (m_bReinitFailed || m_bHostFailed || m_bJoinFailed) SignalModeChange(MODE_MENU);
  return CDDMode::HandleDialogClosing(pDialog);
}

// ---- colours and nations ----

int32_t CDDModeMultiSetup::NextFreeColour(int32_t nStart) {
  // Tries the start colour itself first, so a caller that wants a different one must pass the next
  // number or have the current one marked as used. A start outside 0 to 17 counts as 0.
  int32_t c = nStart >= 0 && nStart <= 17 ? nStart : 0;
  for (int step = 0; step < 18; ++step) {
    if (!m_listUsedColours.Contains(c)) return c;
    // Wraps after 17: with 16 and 17 in use, a search from 16 ends at 0 if that is free.
    c = c == 17 ? 0 : c + 1;
    if (IsSkippedColour(c)) {
      c = c == 17 ? 0 : c + 1;
      // The skipped colour counts as a step too, so the search goes round the 18 colours at most
      // once.
      ++step;
    }
  }
  // Reached when no free colour was found; the result is then one in use, so callers cannot take
  // it as proof of a free one.
  return c;
}

// The same search downwards: from 0, when it is in use, it goes on at 17. Its result is equally a
// used colour when none is free.
int32_t CDDModeMultiSetup::PreviousFreeColour(int32_t nStart) {
  int32_t c = nStart >= 0 && nStart <= 17 ? nStart : 0;
  for (int step = 0; step <= 17; ++step) {
    if (!m_listUsedColours.Contains(c)) return c;
    c = c == 0 ? 17 : c - 1;
    if (IsSkippedColour(c)) {
      c = c == 0 ? 17 : c - 1;
      ++step;
    }
  }
  return c;
}

// In the cycle 1, 8, 5 the nation after 8 is 5 and after 5 comes 1. A nation that is not in this
// variant's cycle leads to its first entry.
int32_t CDDModeMultiSetup::NextNation(int32_t nNation) {
  const std::vector<int32_t> cycle = NationCycle();
  auto it = std::find(cycle.begin(), cycle.end(), nNation);
  if (it == cycle.end()) return cycle.front();
  ++it;
  return it == cycle.end() ? cycle.front() : *it;
}

int32_t CDDModeMultiSetup::PreviousNation(int32_t nNation) {
  const std::vector<int32_t> cycle = NationCycle();
  auto it = std::find(cycle.begin(), cycle.end(), nNation);
  if (it == cycle.end()) return cycle.front();
  // The first entry is tested before stepping back, since there is nothing before it; it wraps to
  // the last.
  return it == cycle.begin() ? cycle.back() : *(it - 1);
}

// Becoming ready needs an army, while taking it back is possible without one. False means that
// nothing was changed.
bool CDDModeMultiSetup::SetLocalReady(bool bReady) {
  if (bReady && m_listArmy.m_lstPersons.empty()) {
    ShowPopup("LOCALTEXT_MULTISETUP_EMPTY_ARMY", CPoint2i(65, 27));
    return false;
  }
  {
    plat::Lock lock(m_csPlayers);
    if (!m_pLocalPlayer) return false;
    m_pLocalPlayer->m_bReady = bReady;
  }
  ShowReadyButton(bReady);
  m_bPlayersChanged = true;
  // A host alone in the lobby has nobody to tell. A guest sends in any case, since the host at
  // least is there.
  if (!IsLocalHost() || m_listHumanPlayers.GetCount() > 1) SendHumanPlayers(-1);
  return true;
}

// ---- input ----

LRESULT CDDModeMultiSetup::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  // Init's failure is shown here, once no other dialog is open. The player lists go first and the
  // network is started afresh; human records are not deleted, as the session may still refer to
  // them. While the pop-up is open, messages just go to the base class.
  if (m_bHostFailed || m_bJoinFailed) {
    if (!m_pCurrentDialog) {
      {
        plat::Lock lock(m_csPlayers);
        m_listComputerPlayers.Clear(true);
        m_listHumanPlayers.Clear(false);
        m_pLocalPlayer = nullptr;
      }
      (void)GAME_ReinitDirectPlay();
      ShowPopup(m_bHostFailed ? "LOCALTEXT_MULTICREATEGAME_HOST_ERR" : "LOCALTEXT_MULTISETUP_JOIN_ERR",
                CPoint2i(50, 50));
    }
    return CDDMode::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
  }
  // Without a slot there is nothing to edit, and during a start nothing may change. Messages then
  // pass by the base class too.
  if (LocalSlot() == -1 || m_bStarting) return plat::DefWindowProc(hwnd, nMessage, wParam, lParam);
  if (nMessage == plat::WM_CHAR) {
    // Characters above 127 become negative here and match none of the cases below.
    const int c = static_cast<signed char>(wParam & 0xFF);
    size_t n = 0;
    while (n < LOBBY_CHAT_UNITS - 1 && m_szChatEntry[n]) ++n;
    if (c == 8) {
      // Removes the last character, and with it a line break that would otherwise be left at the
      // end.
      if (n) m_szChatEntry[--n] = 0;
      if (n && m_szChatEntry[n - 1] == u'\n') m_szChatEntry[--n] = 0;
      ShowChatEntry();
    } else if (c == 10 || c == 13) {
      if (n) PostChatEntry();
      ShowChatEntry();
    } else if (c >= 32 && c <= 126 && n < LOBBY_CHAT_UNITS - 1 && ChatLineTakes(static_cast<char16_t>(c))) {
      // The test above leaves one unit free, so the terminator on the next line still fits.
      m_szChatEntry[n] = static_cast<char16_t>(c);
      m_szChatEntry[n + 1] = 0;
      ShowChatEntry();
    }
  } else if (nMessage == plat::WM_LBUTTONDOWN || nMessage == plat::WM_MOUSEMOVE) {
    const CPoint2i pt(plat::GET_X_LPARAM(lParam), plat::GET_Y_LPARAM(lParam));
    if (nMessage == plat::WM_MOUSEMOVE) {
      // The portrait follows the pointer for as long as it is held; where it goes is decided only
      // on release.
      if (m_pDraggedPortrait) m_pDraggedPortrait->SetPosition(pt, true);
      if (m_pStaticScene) {
        const CDDSprite* pHit = m_pStaticScene->GetSpriteAtPoint(pt, false, nullptr, false, false);
        // A badge is a child sprite lying on the portrait. The rollover is meant for the general,
        // so the hit is passed up to the parent.
        if (pHit && pHit->GetParent() && GeneralOfPortrait(pHit->GetParent()->m_nID)) pHit = pHit->GetParent();  // a badge
        ShowPortraitRollover(pHit ? pHit->m_nID : -1);
      }
    } else if (m_pStaticScene) {
      // A click hides the chat cursor until its next blink.
      if (CTextBlock* p = m_pStaticScene->GetTextBlock(LOBBY_CHAT_CURSOR)) SetupHide(p, true);
    }
    if (nMessage == plat::WM_LBUTTONDOWN && m_pStaticScene && !(m_pLocalPlayer && m_pLocalPlayer->m_bReady)) {
      // A ready player's army stays as it is.
      CDDSprite* pHit = m_pStaticScene->GetSpriteAtPoint(pt, false, nullptr, false, false);
      if (pHit && GeneralOfPortrait(pHit->m_nID)) {
        m_pDraggedPortrait = pHit;
        // A press on a portrait starts a drag. It is raised to z 20 to lie over the other
        // portraits on its way.
        m_ptDragStart = pHit->GetPosition();
        pHit->SetZOrder(20);
      }
    }
  } else if (nMessage == plat::WM_RBUTTONDOWN && m_pStaticScene && !m_pCurrentDialog) {
    // A general can be looked at even when the player is ready; only dragging is barred then.
    const CPoint2i pt(plat::GET_X_LPARAM(lParam), plat::GET_Y_LPARAM(lParam));
    const CDDSprite* pHit = m_pStaticScene->GetSpriteAtPoint(pt, false, nullptr, false, false);
    if (CPerson* pGeneral = pHit ? GeneralOfPortrait(pHit->m_nID) : nullptr) ShowGeneralInfo(pGeneral);
  } else if (nMessage == plat::WM_LBUTTONUP) {
    const CPoint2i pt(plat::GET_X_LPARAM(lParam), plat::GET_Y_LPARAM(lParam));
    if (m_pDraggedPortrait && m_pStaticScene) {
      CPerson* pDragged = GeneralOfPortrait(m_pDraggedPortrait->m_nID);
      // What lies under the dropped portrait, the portrait itself left out.
      CIntList exclude;
      exclude.AddTail(m_pDraggedPortrait->m_nID);
      exclude.AddTail(m_pDraggedPortrait->m_nID);
      // Without the exclusion the hit would be the dragged portrait itself, which lies under the
      // pointer. Where nothing is hit, -1 is passed.
      const CDDSprite* pTarget = m_pStaticScene->GetSpriteAtPoint(pt, false, &exclude, false, false);
      (void)DropGeneral(pDragged, pTarget ? pTarget->m_nID : -1);
      RefreshAllPortraits();  // every portrait back on its holder
    } else {
      HandleClick(pt);
    }
  }
  return CDDMode::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
}

// The buttons can hire, disband or refill, so the portraits are renewed after any click instead of
// finding out which one acted.
void CDDModeMultiSetup::HandleClick(CPoint2i pt) {
  if (!m_pStaticScene) return;
  HandleButtons(pt);
  RefreshAllPortraits();
}

void CDDModeMultiSetup::HandleButtons(CPoint2i pt) {
  // A hidden sprite cannot be clicked, so arrows and buttons the player may not use are inert
  // without further tests.
  auto hit = [&](int32_t nID) {
    const CDDSprite* p = m_pStaticScene->GetSprite(nID);
    return p && !(p->m_dwFlags & RF_HIDDEN) && p->HitTest(pt, true, false, false);
  };
  // Without a local player this is false. A ready player can still take it back, leave or, as
  // host, start; army and arrows are closed to him until then.
  const bool bReady = m_pLocalPlayer && m_pLocalPlayer->m_bReady;
  // Back lies over the right end of Start, so it is asked first: a click on it leaves.
  if (hit(LOBBY_READY_BUTTON)) {
    SetLocalReady(!bReady);
  } else if (hit(LOBBY_BACK_BUTTON)) {
    LeaveSession(IsLocalHost() ? MODE_MCREATEGAME : MODE_MCONN);
  } else if (hit(LOBBY_START_BUTTON) && IsLocalHost() && !m_bStartAgreed) {
    // Not reached again once the start is agreed, so a second click does not send a second signal.
    PressStart();
  } else if (hit(LOBBY_PRESET_BUTTON) && !bReady) {
    CreatePresetArmy();
  } else if (hit(LOBBY_DISBAND_BUTTON) && !bReady) {
    DisbandArmy();
  } else if (hit(LOBBY_REFILL_BUTTON) && !bReady) {
    RefillArmy();
  } else if (hit(LOBBY_GENERALS_BUTTON) && !bReady) {
    CNation* pNation = m_pCampaign && m_pLocalPlayer ? m_pCampaign->m_nationList.GetNationByID(m_pLocalPlayer->m_nNationID)
                                                     : nullptr;
    // The dialog only makes the choice. The general is hired when it closes, in
    // HandleDialogClosing.
    NewDialog(new CDDDlgMultisetupAvailableGenerals(&m_listAvailableGenerals, &m_listArmy, pNation, m_nGold));
  } else if (!bReady) {
    for (int32_t nArrow = LOBBY_SLOT_ARROW_FIRST; nArrow <= LOBBY_SLOT_ARROW_LAST; ++nArrow)
      if (hit(nArrow)) {
        // Ends at the first arrow hit, so one click makes one step.
        SlotArrow(nArrow);
        break;
      }
  }
}

// Opens one of two dialogs, depending on the game variant. Only the first can recruit: it works on
// the lobby's gold directly, and HandleDialogClosing sends the army afterwards if troops were
// bought.
void CDDModeMultiSetup::ShowGeneralInfo(CPerson* pGeneral) {
  CPersonList army;  // refers to the army's generals, for paging through them
  {
    plat::Lock lock(m_csArmies);
    for (CPerson* p : m_listArmy.m_lstPersons) army.AddTail(p);
  }
  if (GAME_GetVariant() == EGameVariant::Ulvo || GAME_GetVariant() == EGameVariant::Irda) {
    // Outside the campaign; while the player is not ready, his troops can be recruited from the
    // game's gold here.
    bool bNotReady = true;
    {
      plat::Lock lock(m_csPlayers);
      if (m_pLocalPlayer) bNotReady = !m_pLocalPlayer->m_bReady;
    }
    NewDialog(new CDDDlgPersonnelInfo("Images\\multi\\dlgPersonalInfo_bkgnd.bmp", CPoint2i(213, 171), pGeneral, nullptr,
                                      this, bNotReady, true, bNotReady, &m_nGold, 9, false, true, true, true));
  } else {
    // A network battle's general: no rank, level-up or post changes from here.
    NewDialog(new CDDDlgUlvoGeneralInfo(CPoint2i(162, 88), pGeneral, army, m_pCampaign, false, false, false, false,
                                        false, false, false, false, false, true, false));
  }
  // Drops the pointers before the list is destroyed. The generals belong to the lobby's army and
  // must outlive it.
  army.m_lstPersons.clear();
}

void CDDModeMultiSetup::PostChatEntry() {
  // The entry line holds at most 200 characters, its last unit always the terminator.
  m_szChatEntry[LOBBY_CHAT_UNITS - 1] = 0;
  // Sending and adding to the own chat both read the entry, so it may be emptied only after them.
  SendChatMessage(-1);
  AddChatLine(m_setupInfo.m_szPlayerName, m_szChatEntry);
  std::fill(m_szChatEntry, m_szChatEntry + LOBBY_CHAT_UNITS, u'\0');
}

// Lays the message out with the player's name on one line and the quoted text on the next, then
// asks whether that line still fits with the new character. The quotes take room too, so measuring
// the bare entry would let a character too many in.
bool CDDModeMultiSetup::ChatLineTakes(char16_t ch) {
  std::u16string preview = m_setupInfo.m_szPlayerName;
  preview += u":\n\"";
  preview += m_szChatEntry;
  preview += ch;
  preview += u"\"\n";
  return GAME_LastLineFits(preview.c_str(), 12, LOBBY_CHAT_WIDTH);
}

// Must follow any change of the entry, since text and cursor are placed only here. An empty entry
// hides the text block, and the cursor goes back to its start.
void CDDModeMultiSetup::ShowChatEntry() {
  if (!m_pStaticScene) return;
  CTextBlock* pText = m_pStaticScene->GetTextBlock(LOBBY_CHAT_ENTRY_TEXT);
  if (!pText) return;
  const CDDSprite* pBox = m_pStaticScene->GetSprite(LOBBY_CHAT_ENTRY_BOX);
  const int32_t nBoxRight = pBox && pBox->m_pImageSet ? pBox->GetPosition().m_nX + pBox->m_pImageSet->m_nCellWidth : 667;
  // Leaves 15 pixels free at the right edge, as much as lies between the box at 667 and the text
  // at 682.
  const int32_t nRoom = nBoxRight - 15 - pText->m_nX;
  // The end of a long line stays in view.
  const std::u16string entry = m_szChatEntry;
  const int32_t nWidth = GAME_ShowTextEnd(pText, entry.c_str(), nRoom);
  SetupHide(pText, entry.empty());
  if (CTextBlock* pCursor = m_pStaticScene->GetTextBlock(LOBBY_CHAT_CURSOR)) pCursor->m_nX = pText->m_nX + nWidth;
}

// ---- the start ----

bool CDDModeMultiSetup::CheckTeams() {
  // Counts the players on each team, human and computer alike, and returns true when they do not
  // allow a start. The reason has been shown by then, so the caller only has to stop.
  int anTeam[2] = {0, 0};
  {
    plat::Lock lock(m_csPlayers);
    for (const auto* pList : {&m_listComputerPlayers, &m_listHumanPlayers})
      for (const CMultiPlayerInfo* r : pList->m_lstRecords)
        if (r->m_nTeam == 0 || r->m_nTeam == 1) ++anTeam[r->m_nTeam];
  }
  if (anTeam[0] > 2 || anTeam[1] > 2) {
    ShowPopup("LOCALTEXT_MULTISETUP_TOO_MANY_ON_A_TEAM", CPoint2i(65, 27));
    return true;
  }
  // Both teams need a player. Two players on team 0 give the counts 2 and 0, which ends in the
  // pop-up below.
  if (anTeam[0] >= 1 && anTeam[1] >= 1) return false;
  ShowPopup("LOCALTEXT_MULTISETUP_ONLY_ONE_PLAYER", CPoint2i(50, 50));
  return true;
}

// The host's checks before a start: an army of his own, all humans ready and more than one player.
// The first that fails shows its pop-up and ends the attempt with nothing sent.
void CDDModeMultiSetup::PressStart() {
  bool bAllReady = true, bEmptyArmy = m_listArmy.m_lstPersons.empty();
  int nPlayers = 0;
  {
    plat::Lock lock(m_csPlayers);
    // Only humans are asked; computer players count below but cannot hold up the start.
    for (const CMultiPlayerInfo* h : m_listHumanPlayers.m_lstRecords) bAllReady = bAllReady && h->m_bReady;
    nPlayers = m_listHumanPlayers.GetCount() + m_listComputerPlayers.GetCount();
  }
  if (bEmptyArmy) {
    // A human without an army never sends one: the start would wait for ever.
    ShowPopup("LOCALTEXT_MULTISETUP_EMPTY_ARMY", CPoint2i(65, 27));
    return;
  }
  if (!bAllReady) {
    ShowPopup("LOCALTEXT_MULTISETUP_NOT_EVERYONE_IS_READY", CPoint2i(65, 27));
    return;
  }
  if (nPlayers == 1) {
    ShowPopup("LOCALTEXT_MULTISETUP_ONLY_ONE_PLAYER", CPoint2i(65, 27));
    return;
  }
  SendStartSignal(-1);
  if (CheckTeams()) {
    m_bStartAgreed = false;
    return;
  }
  AgreeStart();
}

// Puts this peer into the starting state, in which input is shut off and StartWait is called in
// each frame.
void CDDModeMultiSetup::AgreeStart() {
  m_bStartAgreed = true;
  {
    // Only armies sent for this start count: one received earlier would let this peer go on
    // while the other still waits for the acknowledgement of its start army, which a peer that
    // has left the lobby never sends.
    plat::Lock lock(m_csArmies);
    for (CPersonList& a : m_aSlotArmies) a.Clear(true);
    SendArmy(-1);
  }
  // A repeated call sends the army again but leaves the clock and the cursor alone. The waiting
  // time is thus not extended, and LeaveSession has only one cursor to take back.
  if (!m_bStarting) {
    m_bStarting = true;
    m_dwStartTime = plat::GetTime();
    if (m_pStaticScene) GAME_SetCursorStyle(2, true);
  }
}

void CDDModeMultiSetup::StartWait(uint32_t dwNow) {
  bool bDone = true;
  {
    // Players first, then armies. Code that needs both locks has to keep this order, or two
    // threads could wait for each other.
    plat::Lock lockPlayers(m_csPlayers);
    plat::Lock lockArmies(m_csArmies);
    const int32_t nLocal = LocalSlot();
    for (const CMultiPlayerInfo* h : m_listHumanPlayers.m_lstRecords) {
      const int32_t s = h->m_nSlot;
      if (s < 0 || s > 1 || s == nLocal) continue;
      // Both directions must be complete: the other side has acknowledged, and its own army has
      // arrived. Computer players are not waited for, so without a second human the start goes
      // through at once.
      if (!m_abAckReceived[3][s] || m_aSlotArmies[s].m_lstPersons.empty()) bDone = false;
    }
  }
  if (bDone) {
    // A player who left since this frame began is not handed to the battle: the start ends as
    // on any departure during it.
    if (m_bPlayerLeft)
      LeaveSession(MODE_MENU);
    else
      SignalModeChange(MODE_TCTC);
    return;
  }
  // A peer that never delivers its army ends the start for both, as a departure would.
  if (static_cast<int32_t>(dwNow - m_dwStartTime) >= static_cast<int32_t>(LOBBY_START_WAIT_MS)) {
    LogMessage(LOG_ERROR, "CDDModeMultiSetup: the other army did not come; the start is abandoned\n");
    LeaveSession(MODE_MENU);
  }
}

// Takes the session down and goes to the given mode. The order is essential: the lists are emptied
// under the lock, then the network is closed, and only then are the human records deleted.
void CDDModeMultiSetup::LeaveSession(int nNextMode) {
  LogMessage(LOG_WARNING, "CDDModeMultiSetup: leaving the session for mode %d (starting %d, a player left %d)\n",
             nNextMode, m_bStarting ? 1 : 0, m_bPlayerLeft ? 1 : 0);
  // Takes back the cursor set by AgreeStart. It has to come before the starting flag is cleared
  // below, because that flag tells whether there is one to take back.
  if (m_bStarting && m_pStaticScene && g_pRenderer) g_pRenderer->PopCursor();
  CMultiPlayerInfoList humans;
  {
    plat::Lock lock(m_csPlayers);
    m_listComputerPlayers.Clear(true);
    // Moves the records to a local list. The lobby has no players from here on, yet the records
    // live until the session is closed, and the lock need not be held during that.
    humans.m_lstRecords.swap(m_listHumanPlayers.m_lstRecords);
    m_pLocalPlayer = nullptr;
  }
  m_bStartAgreed = false;
  m_bStarting = false;
  // Without a manager there is no session to close, and that counts as success.
  const HRESULT hr = g_pDPlayManager ? GAME_ReinitDirectPlay() : 0;
  // The session is closed: no player context is used any more.
  humans.Clear(true);
  if (FAILED(hr)) {
    // The player stays here until the pop-up is closed; HandleDialogClosing then goes to the menu,
    // whatever mode was asked for.
    m_bReinitFailed = true;
    ShowPopup("LOCALTEXT_MULTISETUP_REINT_DP_FAILED", CPoint2i(50, 50));
    return;
  }
  SignalModeChange(nNextMode);
}
