#include "screens/ScreenList.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iterator>
#include <cctype>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "afterbattle/records/AfbtInfo.h"
#include "army/Army.h"
#include "battlefield/BattleResults.h"
#include "campaign/CampaignData.h"
#include "campaign/CampaignDataList.h"
#include "campaign/Castle.h"
#include "foundation/io/FileStream.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "campaigndlg/CampaignDlgTypes.h"
#include "campaigndlg/DDDlgBattleReport.h"
#include "campaigndlg/DDDlgPersonsList.h"
#include "campaigndlg/DDDlgWrldCommandBttle.h"
#include "campaigndlg/DDDlgWrldCommandBttleIrda.h"
#include "campaigndlg/DlgBttlArmyPopupMsg.h"
#include "campaigndlg/DlgBttlDivisionInfo.h"
#include "campaigndlg/DlgHeadsCut.h"
#include "campaigndlg/DlgHelp.h"
#include "command/Battalion.h"
#include "command/BattalionInfo.h"
#include "command/DivInfo.h"
#include "command/Division.h"
#include "app/ModeFactory.h"
#include "shell/ModeIds.h"
#include "dialogs/DDDlgEscMenu.h"
#include "dialogs/DDDlgLoadGame.h"
#include "dialogs/DialogParts.h"
#include "dialogs/DDDlgLoading.h"
#include "dialogs/DDDlgSaveGame.h"
#include "dialogs/DDDlgSaveTaticForm.h"
#include "deployment/DDModeTctc.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DDDlgMessageWithOptions.h"
#include "dialogs/DDDlgUserInput.h"
#include "platform/FileSystem.h"
#include "screens/CampaignFigures.h"
#include "screens/ScratchDataCopy.h"
#include "campaigndlg/DDDlgPopularityReward.h"
#include "engine2d/image/MyImage.h"
#include "engine2d/scene/DDBkgnd.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDDialog.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/LocalTextManager.h"
#include "menus/DDModeCMenu.h"
#include "menus/DDModeCmpgnEnd.h"
#include "menus/DDModeCmpgnEndIrda.h"
#include "menus/DDModeMenu.h"
#include "menus/records/CmpgnEndInfo.h"
#include "menus/DDModeStartScreens.h"
#include "nations/HistoryList.h"
#include "persons/Person.h"
#include "units/Unit.h"
#include "platform/Clock.h"
#include "platform/WinMessages.h"
#include "screens/ScreenCheck.h"
#include "screens/ShotRenderer.h"
#include "shell/DDMode.h"
#include "shell/FileDefs.h"
#include "shell/InterModeData.h"
#include "shell/OptionsInfo.h"
#include "campaign/SavedGameSlotInfo.h"
#include "menus/records/WorldInfo.h"
#include "multiplayer/DDModeMultiCreateGame.h"
#include "multiplayer/DDModeMultiSetup.h"
#include "multiplayer/records/MultiPlayerInfo.h"
#include "multiplayer/records/MultiSetupInfo.h"
#include "multiplayer/session/DPlayManager.h"
#include "platform/DirectPlay8Peer.h"
#include "shell/GameNetwork.h"
#include "platform/DirectPlay8Peer.h"
#include "sampledata/MenuFiles.h"
#include "sampledata/SampleCampaign.h"
#include "nations/Government.h"
#include "palace/DDDlgPalace.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldLookIds.h"
#include "worldmap/DDModeWrldPanelIds.h"

namespace screens {

namespace {

constexpr uint32_t kFrameMs = 34;
// A screen is at rest once nothing has moved, appeared or gone for this many frames in a row
// (longer than any pause between two slides of the game's screens)...
constexpr int kRestFrames = 45;
// ... and it is given up on when it never rests.
constexpr int kMostFrames = 900;
// The layouts a screen at rest may go between (marks that blink on their own beats).
constexpr size_t kBlinkLayouts = 4;
// The battle's loading message in the text table.
constexpr int kLoadingTextIndex = 5627;
// Marks a screen that could not be shown for a fault, not for what the data set lacks.
constexpr const char* kFaultMark = "(a fault) ";
// The campaign load screen's background picture.
constexpr int32_t kCampaignLoadBackground = 222;
// The palace's lists: the counts of persons and cities, the person rows' names of the five column
// sets and the city rows' names of the first city set (+ person or castle id).
constexpr int32_t kPalacePersonCount = 1083;
constexpr int32_t kPalaceCityCount = 1090;
constexpr int32_t kPalacePersonNames[5] = {131737, 681749, 1131759, 1481767, 1831775};
constexpr int32_t kPalaceCityNames = 3591525;
// The technology tree's page, its ability buttons and the width of the page's frame.
constexpr int32_t kPalaceTechPage = 9816872;
constexpr int32_t kPalaceTechButtons = 18;
constexpr int32_t kPalacePageBand = 6;

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// How far a sprite has faded in: not at all, part way or whole. A fade is a change of these;
// a mark that pulses goes back and forth between two of them, as one that blinks does.
int32_t FadeStep(const CDDSprite& sprite) {
  if (!(sprite.m_dwFlags & RF_TRANSLUCENT)) return 2;
  const float a = sprite.GetAlpha();
  return a <= 0.02f ? 0 : a >= 0.98f ? 2 : 1;
}

// Where everything of the screen stands, whether it shows and how far it has faded in: the
// sprites of the scene and of each dialog, and the dialogs' own places. Cells are left out: a
// title that glows or a caret that blinks goes on changing at rest.
void AddSprites(const CDDSpriteMap& map, std::vector<int32_t>& out) {
  for (const auto& [id, p] : map.m_mapSprites) {
    out.push_back(id);
    out.push_back(p->m_nX);
    out.push_back(p->m_nY);
    out.push_back((p->m_dwFlags & RF_HIDDEN) ? 1 : 0);
    out.push_back(FadeStep(*p));
  }
}

std::vector<int32_t> Layout(const CDDMode& mode) {
  std::vector<int32_t> out;
  if (mode.m_pScene) AddSprites(mode.m_pScene->m_mapSprites, out);
  for (const CDDDialog* p = mode.m_pCurrentDialog; p; p = p->m_pChildDialog) {
    out.push_back(-1);
    out.push_back(p->m_rect.m_nLeft);
    out.push_back(p->m_rect.m_nTop);
    AddSprites(p->m_mapSprites, out);
  }
  return out;
}

bool Settle(CDDMode& mode) {
  // Layouts seen lately: a mark that blinks goes back and forth between two of them, which is
  // rest; a slide makes a new one every frame.
  std::vector<std::vector<int32_t>> seen{Layout(mode)};
  int still = 0;
  for (int i = 0; i < kMostFrames; ++i) {
    plat::StepTestClock(kFrameMs);
    if (FAILED(mode.Action())) return false;
    std::vector<int32_t> now = Layout(mode);
    if (std::find(seen.begin(), seen.end(), now) != seen.end()) {
      if (++still >= kRestFrames) return true;
      continue;
    }
    still = 0;
    if (seen.size() >= kBlinkLayouts) seen.erase(seen.begin());
    seen.push_back(std::move(now));
  }
  return false;
}

LPARAM At(int32_t x, int32_t y) {
  return plat::MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

// A left click at the middle of the sprite, as the mouse gives it: moved there, pressed, let go.
void ClickMode(CDDMode& mode, const CDDSprite* p) {
  if (!p) return;
  const LPARAM at = At(p->m_nX + p->m_nWidth / 2, p->m_nY + p->m_nHeight / 2);
  mode.HandleMessage(nullptr, plat::WM_MOUSEMOVE, 0, at);
  mode.HandleMessage(nullptr, plat::WM_LBUTTONDOWN, 0, at);
  mode.HandleMessage(nullptr, plat::WM_LBUTTONUP, 0, at);
}

void Key(CDDMode& mode, WPARAM key) {
  mode.HandleMessage(nullptr, plat::WM_KEYDOWN, key, 0);
  mode.HandleMessage(nullptr, plat::WM_KEYUP, key, 0);
}

// The mode as the tool owns it. A mode deletes the hand-over record it holds when it goes, after
// its own part is gone: a campaign the map handed over with the record comes back to the record
// first and goes with it.
using ModePtr = std::unique_ptr<CDDMode>;

ModePtr NewMenu(EGameVariant v) {
  if (v == EGameVariant::Irda) return ModePtr(new CDDModeMenuIrda(nullptr));
  if (v == EGameVariant::Ulvo) return ModePtr(new CDDModeMenuUlvo(nullptr));
  return ModePtr(new CDDModeMenuBrask(nullptr));
}

// The menu's button of the action (the buttons are sprites 0 to 5 in the order of the labels).
const CDDSprite* MenuButton(const CDDMode& menu, int nIndex) {
  return menu.m_pScene ? menu.m_pScene->GetSprite(nIndex) : nullptr;
}

}  // namespace

void SetVariantFlag(EGameVariant v) {
  g_dwGameFlags &= ~GAMEFLAG_ANY_VARIANT;
  switch (v) {
    case EGameVariant::Irda:
      break;
    case EGameVariant::Ulvo:
      g_dwGameFlags |= GAMEFLAG_ULVO;
      break;
    case EGameVariant::Brask:
      g_dwGameFlags |= GAMEFLAG_BRASK;
      break;
    case EGameVariant::Pemra:
      g_dwGameFlags |= GAMEFLAG_PEMRA;
      break;
    case EGameVariant::Ozul:
      g_dwGameFlags |= GAMEFLAG_OZUL;
      break;
  }
}

const char* VariantName(EGameVariant v) {
  switch (v) {
    case EGameVariant::Irda:
      return "Irda";
    case EGameVariant::Ulvo:
      return "Ulvo";
    case EGameVariant::Brask:
      return "Brask";
    case EGameVariant::Pemra:
      return "Pemra";
    case EGameVariant::Ozul:
      return "Ozul";
  }
  return "?";
}

bool VariantOfName(const std::string& name, EGameVariant* pVariant) {
  for (EGameVariant v : {EGameVariant::Irda, EGameVariant::Ulvo, EGameVariant::Brask,
                         EGameVariant::Pemra, EGameVariant::Ozul})
    if (Lower(name) == Lower(VariantName(v))) {
      *pVariant = v;
      return true;
    }
  return false;
}

// How a screen is reached: it makes the mode and takes it to the screen; an empty text when it
// got there, else what stopped it.
struct CScreenRun::SScreen {
  const char* name;
  std::function<std::string(EGameVariant, ModePtr&)> open;
  // Panels that slide out of the screen's bottom edge and, lowered, show a strip of their top
  // above it: their own pictures reach past the edge on purpose (what they carry is checked).
  std::vector<int32_t> drawers = {};
  // False where the dialog's background is no frame but one of its pictures (the speaker's
  // portrait, his bubble beside it).
  bool framed = true;
  // What the screen at rest must show beyond what every screen is checked for; one line per
  // fault.
  std::function<std::vector<std::string>(const CDDMode&)> checkShown = {};
  // A screen of several pages: turns the screen at rest to its next page and says whether that
  // is a page not composed yet (false once the pages come round to the first again).
  std::function<bool(CDDMode&)> nextPage = {};
};

namespace {

std::string OpenMenu(EGameVariant v, ModePtr& mode) {
  mode = NewMenu(v);
  if (mode->Init() < 0) return "the main menu does not start";
  return Settle(*mode) ? "" : "the main menu never comes to rest";
}

// The menu at rest, then the button of the index pressed: the menu's dialog opens once its
// buttons have slid away.
std::string OpenFromMenu(EGameVariant v, ModePtr& mode, int nButton, const char* pszWhat) {
  if (std::string why = OpenMenu(v, mode); !why.empty()) return why;
  ClickMode(*mode, MenuButton(*mode, nButton));
  if (!Settle(*mode)) return std::string("the ") + pszWhat + " never comes to rest";
  if (!mode->m_pCurrentDialog) return std::string("the menu opens no ") + pszWhat;
  return "";
}

void SeeEveryHelp();

// The mode the screen at hand has asked for, as the game's loop changes to it: the old mode goes,
// the new one takes the record it left and starts. The tool owns the new mode, not the game.
std::string FollowModeChange(ModePtr& mode, const char* pszWhat) {
  if (!mode->m_bModeChangeSignalled || !mode->m_pInterModeData)
    return std::string("nothing leads on to the ") + pszWhat;
  const int nNext = mode->m_pInterModeData->m_nNextMode;
  CDDInterModeData* pRecord = mode->m_pInterModeData;
  mode->m_pInterModeData = nullptr;
  mode.reset();
  const HRESULT hr = GAME_InitMode(nNext, pRecord);
  mode.reset(g_pCurrentMode);
  g_pCurrentMode = nullptr;
  if (!mode) return std::string("the game has no ") + pszWhat;
  if (FAILED(hr)) return std::string("the ") + pszWhat + " does not start";
  return Settle(*mode) ? "" : std::string("the ") + pszWhat + " never comes to rest";
}

// The menu at rest, then the mode it leads to, as the menu's button of that mode asks for it.
std::string OpenModeFromMenu(EGameVariant v, ModePtr& mode, int nNextMode, const char* pszWhat) {
  if (std::string why = OpenMenu(v, mode); !why.empty()) return why;
  SeeEveryHelp();
  mode->SignalModeChange(nNextMode);
  return FollowModeChange(mode, pszWhat);
}

std::string OpenStartScreen(ModePtr& mode, CDDMode* pScreen) {
  mode.reset(pScreen);
  // The small menu's and the dual screen's pictures are named by the Irda file table alone.
  if (const auto* pStart = dynamic_cast<const CDDModeStartScreen*>(pScreen);
      pStart && FILE_GetFileName(pStart->GetBackgroundId()).empty())
    return "this variant's file table names no picture for it";
  if (mode->Init() < 0) return "its background cannot be loaded";
  return Settle(*mode) ? "" : "it never comes to rest";
}

const CScreenRun::SScreen* Screens(size_t* pCount);

// Every first-visit help page counted as seen: the screens are checked without the help over them
// (the help viewer has its own entry).
void SeeEveryHelp() {
  if (g_pOptions)
    for (bool& bShown : g_pOptions->m_abHelpShown) bShown = true;
}

// The campaign map of a sample slot's saved campaign, entered as the load dialog enters it, with
// nothing over the map.
std::string OpenMapOfSlot(EGameVariant v, ModePtr& mode, int nSlot) {
  // Ulvo's campaign goes from mission to mission: its load dialog and its battles lead to the
  // mission screen, and its file table names none of the map's files.
  if (v == EGameVariant::Ulvo) return "no screen of this variant leads to it";
  SeeEveryHelp();
  auto* pInfo = new CWorldInfo;
  pInfo->m_eEntryKind = WORLD_ENTRY_SAVED_GAME;
  pInfo->m_pSavedGame =
      new CSavedCampaignRef{-1, SAVEDSLOT_CAMPAIGN_FILE_ID + nSlot};
  auto* pMap = new CDDModeWrld(pInfo);
  mode.reset(pMap);
  if (pMap->Init() < 0) return "the campaign map does not start";
  return Settle(*mode) ? "" : "the campaign map never comes to rest";
}

// The campaign map of the first sample slot.
std::string OpenMap(EGameVariant v, ModePtr& mode) {
  return OpenMapOfSlot(v, mode, sampledata::kSampleSavedSlots[0]);
}

// The dialog open over the map answered as a player would: its button farthest right (the
// "no" of a question, the only button of a notice), else a click on its middle.
void AnswerMapDialog(CDDMode& mode) {
  CDDDialog* pDialog = mode.m_pCurrentDialog;
  while (pDialog && pDialog->m_pChildDialog) pDialog = pDialog->m_pChildDialog;
  if (!pDialog) return;
  const CDDSprite* pLast = nullptr;
  for (const auto& [id, p] : pDialog->m_mapSprites.m_mapSprites)
    if (dynamic_cast<const CDDCmdBtn*>(p) && p->IsVisible() && (!pLast || p->m_nX > pLast->m_nX)) pLast = p;
  if (pLast) {
    ClickMode(mode, pLast);
    return;
  }
  // The civil rewards' OK is a plain picture the dialog tests itself.
  if (const CDDSprite* pOk = pDialog->GetSprite(POPREWARD_OK); pOk && pOk->IsVisible()) {
    ClickMode(mode, pOk);
    return;
  }
  const CRect2i& r = pDialog->m_rect;
  const LPARAM at = At((r.m_nLeft + r.m_nRight) / 2, (r.m_nTop + r.m_nBottom) / 2);
  mode.HandleMessage(nullptr, plat::WM_LBUTTONDOWN, 0, at);
  mode.HandleMessage(nullptr, plat::WM_LBUTTONUP, 0, at);
}

// The map of the first saved slot after the player ended the turn nTurns times by Enter, the
// turn's dialogs answered on the way, back at rest on his own next turn. With a stop test, the
// play stops at rest under the first dialog of the turn it accepts.
// A preparation changes the campaign on the map at rest before the first turn is ended.
std::string PlayTurnsOfSlot(EGameVariant v, ModePtr& mode, int nSlot, int nTurns,
                            const std::function<bool(const CDDDialog&)>& stopAt = {},
                            const std::function<void(CDDModeWrld&)>& prepare = {}) {
  if (std::string why = OpenMapOfSlot(v, mode, nSlot); !why.empty()) return why;
  auto* pMap = static_cast<CDDModeWrld*>(mode.get());
  if (prepare) prepare(*pMap);
  constexpr int kMostTurnFrames = 6000;
  for (int t = 0; t < nTurns; ++t) {
    Key(*mode, plat::VK_RETURN);
    int i = 0;
    for (; i < kMostTurnFrames; ++i) {
      plat::StepTestClock(kFrameMs);
      if (FAILED(mode->Action())) return "the map stops during the turn";
      if (mode->m_bModeChangeSignalled) return "the turn leaves the map";
      if (mode->m_pCurrentDialog) {
        if (!Settle(*mode)) return "a dialog of the turn never comes to rest";
        if (stopAt && stopAt(*mode->m_pCurrentDialog)) return "";
        AnswerMapDialog(*mode);
        continue;
      }
      if (!pMap->m_turn.m_bComputerTurn && i > 0) break;
    }
    if (i == kMostTurnFrames) return "the turn never comes back to the player";
  }
  if (stopAt) return "no such dialog on the way";
  return Settle(*mode) ? "" : "the map after the turns never comes to rest";
}

std::string PlayMapTurns(EGameVariant v, ModePtr& mode, int nTurns,
                         const std::function<bool(const CDDDialog&)>& stopAt = {}) {
  return PlayTurnsOfSlot(v, mode, sampledata::kSampleSavedSlots[0], nTurns, stopAt);
}

bool IsCivilRewards(const CDDDialog& d) { return dynamic_cast<const CDDDlgPopularityReward*>(&d) != nullptr; }

// The civil rewards of a fund for ten rewards, the most the dialog lays out (two rows): the
// player's nation's fund raised on the map before the two turns, the map builds the dialog from it
// when the year turns.
std::string OpenCivilRewardsOfLargeFund(EGameVariant v, ModePtr& mode) {
  return PlayTurnsOfSlot(v, mode, sampledata::kSampleSavedSlots[0], 2, IsCivilRewards, [](CDDModeWrld& map) {
    CCampaignData* c = map.m_pCampaignData;
    if (CNation* pNation = c ? c->m_nationList.GetNationByID(c->m_nPlayerNationID) : nullptr)
      pNation->m_nCivilRewardFund = std::max(pNation->m_nCivilRewardFund, 10 * POPREWARD_AMOUNT);
  });
}

// The map at rest, then C, as the player raises the city panel of the castle selected: the panel
// shows the castle's building blocks.
std::string OpenCityPanelByKey(EGameVariant v, ModePtr& mode) {
  if (std::string why = OpenMap(v, mode); !why.empty()) return why;
  mode->HandleMessage(nullptr, plat::WM_CHAR, 'c', 0);
  if (!Settle(*mode)) return "the city management panel never comes to rest";
  return static_cast<CDDModeWrld*>(mode.get())->m_bCityPanelOpen ? "" : "C raises no city management panel";
}

// The engagement of the slot on the eve of a battle: the player's army, on its standing order,
// meets the enemy at the first end of turn, and the map asks whether he commands the battle.
std::string OpenEngagementPrompt(EGameVariant v, ModePtr& mode) {
  return PlayTurnsOfSlot(v, mode, sampledata::kSampleEngagementSlot, 1, [](const CDDDialog& d) {
    return dynamic_cast<const CDDDlgWrldCommandBttle*>(&d) != nullptr;
  });
}

// The same engagement left to be decided without the battle (the prompt's No, its button farthest
// right): the report of how it went.
std::string OpenEngagementResult(EGameVariant v, ModePtr& mode) {
  bool bAsked = false;
  return PlayTurnsOfSlot(v, mode, sampledata::kSampleEngagementSlot, 1, [&bAsked](const CDDDialog& d) {
    if (dynamic_cast<const CDDDlgWrldCommandBttle*>(&d)) bAsked = true;
    return bAsked && dynamic_cast<const CDDDlgBattleReport*>(&d) != nullptr;
  });
}

// Is the dialog's background the picture of the file (the same size and pixels)?
bool ShowsBackground(const CDDDialog& d, const std::string& strPath) {
  const CDDImageSet* pShown = d.m_pBackground ? d.m_pBackground->m_pImageSet : nullptr;
  if (!pShown || !pShown->m_pImage) return false;
  CMyImage file;
  if (FAILED(file.Load(strPath.c_str(), false))) return false;
  const CMyImage& shown = *pShown->m_pImage;
  if (file.m_nWidth != shown.m_nWidth || file.m_nHeight != shown.m_nHeight) return false;
  for (int32_t y = 0; y < file.m_nHeight; ++y)
    for (int32_t x = 0; x < file.m_nWidth; ++x)
      if ((file.GetPixelColor(x, y) & 0xFFFFFF) != (shown.GetPixelColor(x, y) & 0xFFFFFF)) return false;
  return true;
}

// The news of the new weapon, which the general events bring at the first end of turn of an early
// year (Brask, Irda).
std::string OpenRifleNotice(EGameVariant v, ModePtr& mode) {
  const std::string strPicture = FILE_AddVariantFolder("images\\wrld\\dlgEventWithOptions_bkgnRifleIntroduction.BMP");
  return PlayMapTurns(v, mode, 2, [&strPicture](const CDDDialog& d) { return ShowsBackground(d, strPicture); });
}

// Esc over the map at rest, then (for a button id other than -1) that button of the pause menu
// pressed: the dialog it opens over the menu.
std::string OpenPauseMenuOver(EGameVariant v, ModePtr& mode, std::string (*open)(EGameVariant, ModePtr&),
                              int32_t nButton, const char* pszWhat) {
  if (std::string why = open(v, mode); !why.empty()) return why;
  GAME_RegisterEscMenu();
  Key(*mode, plat::VK_ESCAPE);
  if (!Settle(*mode)) return "the pause menu never comes to rest";
  CDDDialog* pMenu = mode->m_pCurrentDialog;
  if (!pMenu) return "Esc opens no pause menu";
  if (nButton == -1) return "";
  const CDDSprite* pButton = pMenu->GetSprite(nButton);
  if (!pButton || !pButton->IsVisible()) return std::string("the pause menu has no button for the ") + pszWhat;
  ClickMode(*mode, pButton);
  if (!Settle(*mode)) return std::string("the ") + pszWhat + " never comes to rest";
  // The menu stays under the dialog it opens, or gives way to it (then it is gone).
  CDDDialog* pNow = mode->m_pCurrentDialog;
  const bool bOpened = pNow && (pNow != pMenu || pMenu->m_pChildDialog);
  return bOpened ? "" : std::string("the pause menu opens no ") + pszWhat;
}

std::string OpenMapPauseMenu(EGameVariant v, ModePtr& mode, int32_t nButton, const char* pszWhat) {
  return OpenPauseMenuOver(v, mode, OpenMap, nButton, pszWhat);
}

// The number prompt over the menu at rest, as Ctrl+L opens it.
std::string OpenNumberPrompt(EGameVariant v, ModePtr& mode) {
  if (std::string why = OpenMenu(v, mode); !why.empty()) return why;
  mode->HandleMessage(nullptr, plat::WM_KEYDOWN, plat::VK_CONTROL, 0);
  Key(*mode, 'L');
  mode->HandleMessage(nullptr, plat::WM_KEYUP, plat::VK_CONTROL, 0);
  if (!Settle(*mode)) return "the prompt never comes to rest";
  return mode->m_pCurrentDialog ? "" : "this menu has no number prompt";
}

// The battle number a player types into the prompt for the quick battle.
constexpr const char* kQuickBattleNumber = "12";

// The deployment screen of a battle the player commands on the campaign map of the first saved
// slot: his first army meets the first army of another nation there, and the map hands the
// engagement to the deployment screen as it does once the player chose to command it.
std::string OpenCampaignDeployment(EGameVariant v, ModePtr& mode, int nGenerals = 0) {
  if (std::string why = OpenMap(v, mode); !why.empty()) return why;
  auto* pMap = static_cast<CDDModeWrld*>(mode.get());
  CCampaignData* c = pMap->m_pCampaignData;
  if (!c) return "the campaign map holds no campaign";
  CWorldArmy* pOwn = nullptr;
  CWorldArmy* pOther = nullptr;
  for (CWorldArmy* p : c->m_worldArmyList.m_lstArmies) {
    if (!p || (p->m_nType != 0 && p->m_nType != 1)) continue;
    if (p->GetNationID() == c->m_nPlayerNationID) {
      if (!pOwn) pOwn = p;
    } else if (!pOther) {
      pOther = p;
    }
  }
  if (!pOwn || !pOther) return "the saved campaign has no two armies to meet";
  // A larger battle: each army takes its nation's persons that serve in no army, up to the
  // number of generals asked for.
  for (CWorldArmy* pArmy : {pOwn, pOther})
    for (CPerson* p : c->m_personList.m_lstPersons) {
      if (static_cast<int>(pArmy->m_listPersons.m_lstPersons.size()) >= nGenerals) break;
      if (p && p->m_nNationID == pArmy->GetNationID() && p->m_nWorldArmyID == -1) pArmy->AddPerson(p, false, true);
    }
  if (nGenerals > 0 && (static_cast<int>(pOwn->m_listPersons.m_lstPersons.size()) < nGenerals ||
                        static_cast<int>(pOther->m_listPersons.m_lstPersons.size()) < nGenerals))
    return std::string(kFaultMark) + "the saved campaign's nations have not " + std::to_string(nGenerals) +
           " generals for their armies";
  CWorldArmyList attackers, defenders;
  attackers.m_lstArmies.push_back(pOwn);
  defenders.m_lstArmies.push_back(pOther);
  pMap->m_turn.Engagements().HandleEngagement(attackers, defenders, pOwn, false, false, -1, 0, pOwn->m_nID, 1.0);
  attackers.m_lstArmies.clear();
  defenders.m_lstArmies.clear();
  return FollowModeChange(mode, "deployment screen");
}

std::string OpenQuickBattleDeployment(EGameVariant v, ModePtr& mode);

// Why the sample's Irda deployment stays unseen: its map serves the saved slots, whose battles
// would need Irda's own battlefields.
constexpr const char* kNoIrdaBattlefield =
    "the deployment screen turns its battle down: this data set holds none of this variant's battlefields";

// The variant's start list holds the campaign a new campaign begins from.
bool HasStartCampaign() {
  std::unique_ptr<CCampaignData> c(CCampaignDataList::ReadOne(CMENU_GetStartMasterListPath().c_str(), 0));
  return c != nullptr;
}
std::string OpenDebriefing(EGameVariant v, ModePtr& mode, int32_t nMission);

// The deployment screen as a player of the variant reaches it: Brask and Pemra by the quick
// battle of the menu's prompt; Ozul's menu has none (its prompt finds none of the battle's
// nations), so an Ozul player deploys for a battle of his campaign. These roads exist in every
// data set: a screen they do not reach, or one that turns its battle down (no battlefield to
// deploy on), is a fault.
std::string OpenDeployment(EGameVariant v, ModePtr& mode) {
  if (v == EGameVariant::Brask || v == EGameVariant::Pemra || v == EGameVariant::Ozul) {
    std::string why = v == EGameVariant::Ozul ? OpenCampaignDeployment(v, mode) : OpenQuickBattleDeployment(v, mode);
    if (why.empty() && (!mode || !mode->m_pScene)) why = "the deployment screen turns its battle down";
    return why.empty() ? why : std::string(kFaultMark) + why;
  }
  return OpenQuickBattleDeployment(v, mode);
}

// The deployment screen of the quick battle, as a player starts it: the number typed into the
// menu's prompt and Enter. A menu whose prompt leads elsewhere (or that has none) hands the
// deployment screen the battle of its unset number.
std::string OpenQuickBattleDeployment(EGameVariant v, ModePtr& mode) {
  if (v == EGameVariant::Irda) {
    // Irda's battles begin on its campaign map, as an engagement the player commands.
    std::string why = OpenCampaignDeployment(v, mode);
    if (why.empty() && (!mode || !mode->m_pScene)) why = kNoIrdaBattlefield;
    return why;
  }
  if (v == EGameVariant::Ulvo) {
    // An Ulvo battle is the next mission's: the debriefing's texts read, a click each, the last
    // one closed raises both armies.
    if (std::string why = OpenDebriefing(v, mode, 1); !why.empty()) return why;
    constexpr int kMostTexts = 64;
    for (int i = 0; i < kMostTexts && mode->m_pCurrentDialog && !mode->m_bModeChangeSignalled; ++i) {
      mode->HandleMessage(nullptr, plat::WM_LBUTTONDOWN, 0, At(512, 384));
      mode->HandleMessage(nullptr, plat::WM_LBUTTONUP, 0, At(512, 384));
      if (!Settle(*mode)) return "the debriefing's texts never come to rest";
    }
    return FollowModeChange(mode, "deployment screen");
  }
  if (std::string why = OpenNumberPrompt(v, mode); !why.empty()) return why;
  SeeEveryHelp();
  for (const char* p = kQuickBattleNumber; *p; ++p)
    mode->HandleMessage(nullptr, plat::WM_CHAR, static_cast<WPARAM>(*p), 0);
  mode->HandleMessage(nullptr, plat::WM_CHAR, 13, 0);
  // The prompt closes on the next frame and the menu asks for the deployment screen.
  for (int i = 0; i < kMostFrames && !mode->m_bModeChangeSignalled; ++i) {
    plat::StepTestClock(kFrameMs);
    if (FAILED(mode->Action())) return "the menu stops";
  }
  return FollowModeChange(mode, "deployment screen");
}

// Steps to a palace page that has no button of its own: each tab button is clicked, then Tab
// pressed (and, clicked again, Shift+Tab); an empty text once the palace shows the page.
std::string ReachTablessPalacePage(CDDMode& mode, int32_t nPage) {
  auto* pMap = static_cast<CDDModeWrld*>(&mode);
  CDDDlgPalace* pPalace = pMap->GetOpenPalace();
  constexpr int32_t kTabButtons[] = {PALACE_TAB_MAIN,      PALACE_TAB_MESSENGER, PALACE_TAB_GOVERNOR,
                                     PALACE_TAB_ITEMS,     PALACE_TAB_MARRIAGE,  PALACE_TAB_RANKING,
                                     PALACE_TAB_FOREIGN};
  for (int32_t nFrom : kTabButtons) {
    for (bool bBack : {false, true}) {
      const CDDSprite* pTab = pPalace->GetSprite(nFrom);
      if (!pTab || !pTab->IsVisible()) break;
      ClickMode(mode, pTab);
      if (!Settle(mode)) return "the palace page never comes to rest";
      if (bBack) mode.HandleMessage(nullptr, plat::WM_KEYDOWN, plat::VK_SHIFT, 0);
      Key(mode, plat::VK_TAB);
      if (bBack) mode.HandleMessage(nullptr, plat::WM_KEYUP, plat::VK_SHIFT, 0);
      plat::StepTestClock(kFrameMs);
      if (FAILED(mode.Action())) return "the palace stops";
      if (pMap->GetOpenPalace() != pPalace) return "the palace closes on Tab";
      if (pPalace->GetDispatchPage() == nPage) return "";
      // A page that asks at once (Irda's imperial visit) is turned down by the question's last
      // button, the one farthest right.
      for (int i = 0; i < 4 && pPalace->GetChildDialog(); ++i) {
        const CDDSprite* pLast = nullptr;
        for (const auto& [id, p] : pPalace->GetChildDialog()->m_mapSprites.m_mapSprites)
          if (dynamic_cast<const CDDCmdBtn*>(p) && p->IsVisible() && (!pLast || p->m_nX > pLast->m_nX)) pLast = p;
        if (!pLast) return "the palace's question has no button";
        ClickMode(mode, pLast);
        if (!Settle(mode)) return "the palace's question never comes to rest";
      }
    }
  }
  return "this palace has no such page";
}

// The palace over the map at rest, on the page of the tab (the main page as it opens, another
// one by a click on its tab).
std::string OpenPalacePage(EGameVariant v, ModePtr& mode, int32_t nTab) {
  if (std::string why = OpenMap(v, mode); !why.empty()) return why;
  auto* pMap = static_cast<CDDModeWrld*>(mode.get());
  pMap->OpenPalace();
  CDDDlgPalace* pPalace = pMap->GetOpenPalace();
  if (!pPalace) return "the palace does not open";
  if (!Settle(*mode)) return "the palace never comes to rest";
  // The palace opens on its messenger page: every other page, the main one too, is chosen.
  if (nTab == PALACE_TAB_MESSENGER) return "";
  const CDDSprite* pTab = pPalace->GetSprite(nTab);
  if (pTab && pTab->IsVisible()) {
    ClickMode(*mode, pTab);
    return Settle(*mode) ? "" : "the palace page never comes to rest";
  }
  // A page without a tab button (Pemra's technology tree, Irda's treaty and covert pages) is
  // reached as a player finds it: from each tab in turn, Tab and then Shift+Tab; when none leads
  // there, the palace has no such page.
  if (std::string why = ReachTablessPalacePage(*mode, nTab); !why.empty()) return why;
  return Settle(*mode) ? "" : "the palace page never comes to rest";
}

// The person list and the city list of a palace page as the player reads them: a count of
// none while the nation has persons or castles, or rows that name nobody, lost what the page is
// for; the technology tree's ability buttons stand inside its page's frame.
std::vector<std::string> CheckPalaceLists(const CDDMode& mode) {
  std::vector<std::string> out;
  const auto* pMap = dynamic_cast<const CDDModeWrld*>(&mode);
  const CDDDlgPalace* p = pMap ? pMap->GetOpenPalace() : nullptr;
  const CCampaignData* c = pMap ? pMap->m_pCampaignData : nullptr;
  if (!p || !c) return out;
  auto shown = [&](int32_t nID) -> const CTextBlock* {
    const CTextBlock* b = p->GetTextBlock(nID);
    return b && !(b->m_dwFlags & RF_HIDDEN) ? b : nullptr;
  };
  auto zero = [](const CTextBlock* b) { return b && std::u16string(b->GetText()) == u"0"; };
  int nPersons = 0, nCastles = 0;
  for (const CPerson* q : c->m_personList.m_lstPersons)
    if (q && q->m_bAlive && q->m_nNationID == c->m_nPlayerNationID && q->GetBaseCastle()) ++nPersons;
  for (const CCastle* k : c->m_castleList.m_lstCastles)
    if (k && !k->IsSpecialCastle() && k->GetNationID() == c->m_nPlayerNationID) ++nCastles;
  if (zero(shown(kPalacePersonCount)) && nPersons > 0)
    out.push_back("the person list counts 0 persons, the nation has " + std::to_string(nPersons));
  if (zero(shown(kPalaceCityCount)) && nCastles > 0)
    out.push_back("the city list counts 0 cities, the nation has " + std::to_string(nCastles));
  // The first shown person and city rows carry a name.
  if (shown(kPalacePersonCount) && !p->m_lstPersons.m_lstPersons.empty()) {
    const CPerson* q = p->m_lstPersons.m_lstPersons.front();
    const int32_t nSet = p->m_nColumnSet >= 1 && p->m_nColumnSet <= 5 ? p->m_nColumnSet : 1;
    const CDDSprite* pRow = p->GetSprite(CDDDlgPalace::PersonRowID(q->m_nID, nSet));
    const CTextBlock* pName = shown(kPalacePersonNames[nSet - 1] + q->m_nID);
    if (pRow && pRow->IsVisible() && (!pName || !pName->GetText()[0]))
      out.push_back("the person list's rows name nobody");
  }
  if (shown(kPalaceCityCount) && p->m_nCitySet == 1 && !p->m_listCities.m_lstCastles.empty()) {
    const CCastle* k = p->m_listCities.m_lstCastles.front();
    const CTextBlock* pName = shown(kPalaceCityNames + k->m_nID);
    if (!pName || !pName->GetText()[0]) out.push_back("the city list's rows name no city");
  }
  const CDDSprite* pPage = p->GetSprite(kPalaceTechPage);
  if (pPage && pPage->IsVisible())
    for (int32_t k = 0; k < kPalaceTechButtons; ++k) {
      const CDDSprite* b = p->GetSprite(PALACE_TECH_BUTTON + k);
      if (!b || !b->IsVisible()) {
        out.push_back("ability button " + std::to_string(k + 1) + " is not shown");
        continue;
      }
      const bool bInside = b->m_nX >= pPage->m_nX + kPalacePageBand && b->m_nY >= pPage->m_nY + kPalacePageBand &&
                           b->m_nX + b->m_nWidth <= pPage->m_nX + pPage->m_nWidth - kPalacePageBand &&
                           b->m_nY + b->m_nHeight <= pPage->m_nY + pPage->m_nHeight - kPalacePageBand;
      if (!bInside)
        out.push_back("ability button " + std::to_string(k + 1) + " stands on or past its page's frame");
    }
  return out;
}

// The map at rest, then its button of the panel pressed, as the player raises the panel of the
// selected castle (the first sample slot selects the player's capital).
std::string OpenMapPanel(EGameVariant v, ModePtr& mode, int32_t nButton, const char* pszPanel) {
  if (std::string why = OpenMap(v, mode); !why.empty()) return why;
  const CDDSprite* pButton = mode->m_pScene->GetSprite(nButton);
  if (!pButton || !pButton->IsVisible()) return std::string("the map shows no button for its ") + pszPanel;
  ClickMode(*mode, pButton);
  return Settle(*mode) ? "" : std::string("the ") + pszPanel + " never comes to rest";
}

// The map at rest, then a click on the symbol of the player's first army on the field, as the
// player selects it: the army information panel rises with the army menu on it.
std::string OpenArmyInformation(EGameVariant v, ModePtr& mode) {
  if (std::string why = OpenMap(v, mode); !why.empty()) return why;
  auto* pMap = static_cast<CDDModeWrld*>(mode.get());
  const CCampaignData* c = pMap->m_pCampaignData;
  const auto* pScroll = dynamic_cast<const CDDScrollScene*>(mode->m_pScene);
  if (!c || !pScroll) return "the campaign map holds no campaign";
  const CRect2i& view = pScroll->GetView();
  for (const auto& [id, p] : pScroll->m_mapSprites.m_mapSprites) {
    const int32_t nArmy = CDDModeWrld::ArmyIDOfSprite(id);
    if (nArmy < 0 || !p->IsVisible() || !(p->m_dwFlags & RF_ZOOMED)) continue;
    const CWorldArmy* pArmy = c->m_worldArmyList.FindByID(nArmy);
    if (!pArmy || pArmy->GetNationID() != c->m_nPlayerNationID || (pArmy->m_nType != 0 && pArmy->m_nType != 1)) continue;
    // A pixel the symbol paints, the nearest to its middle (a ring is clear inside).
    int32_t px = p->m_nWidth / 2, py = p->m_nHeight / 2;
    for (int32_t r = 0; r < std::max(p->m_nWidth, p->m_nHeight) && p->PtIsTransparent(px, py); ++r)
      for (int32_t dy = -r; dy <= r && p->PtIsTransparent(px, py); ++dy)
        for (int32_t dx = -r; dx <= r; ++dx)
          if (!p->PtIsTransparent(p->m_nWidth / 2 + dx, p->m_nHeight / 2 + dy)) {
            px = p->m_nWidth / 2 + dx;
            py = p->m_nHeight / 2 + dy;
            break;
          }
    const int32_t x = p->m_nX + px - view.m_nLeft, y = p->m_nY + py - view.m_nTop;
    // Only a symbol in the field's view above the panels can be clicked.
    if (x < 0 || y < 0 || x >= 1024 || y >= WRLD_CITY_PANEL_DOWN - 200) continue;
    mode->HandleMessage(nullptr, plat::WM_MOUSEMOVE, 0, At(x, y));
    mode->HandleMessage(nullptr, plat::WM_LBUTTONDOWN, 0, At(x, y));
    mode->HandleMessage(nullptr, plat::WM_LBUTTONUP, 0, At(x, y));
    // The mouse leaves the field for the panel's check, as the player's does.
    mode->HandleMessage(nullptr, plat::WM_MOUSEMOVE, 0, At(700, 100));
    if (!Settle(*mode)) return "the army information panel never comes to rest";
    const CDDSprite* pPanel = mode->m_pScene->GetSprite(CDDModeWrld::WRLD_SPRITE_ARMY_INFO_PANEL);
    if (!pPanel || pPanel->m_nY >= 768) return std::string(kFaultMark) + "a click on the army raises no army information panel";
    return "";
  }
  return "the player's armies stand outside the map's view";
}

// The city panel raised and its manual control policy chosen, then A: the city panel goes down
// and the army panel rises in its place, as a player switches between them by the keys.
std::string OpenPersonsListByKey(EGameVariant v, ModePtr& mode) {
  if (std::string why = OpenMapPanel(v, mode, 94127, "city management panel"); !why.empty()) return why;
  ClickMode(*mode, mode->m_pScene->GetSprite(94125));
  mode->HandleMessage(nullptr, plat::WM_MOUSEMOVE, 0, At(700, 100));
  if (!Settle(*mode)) return "the city management panel never comes to rest";
  mode->HandleMessage(nullptr, plat::WM_CHAR, 'a', 0);
  if (!Settle(*mode)) return "the army management panel never comes to rest";
  return static_cast<CDDModeWrld*>(mode.get())->m_bArmyPanelOpen ? "" : "A raises no army management panel";
}

// The menu at rest, then the dialog over it at rest.
std::string OpenOverMenu(EGameVariant v, ModePtr& mode, const std::function<CDDDialog*()>& make) {
  if (std::string why = OpenMenu(v, mode); !why.empty()) return why;
  CDDDialog* pDialog = make();
  if (!pDialog) return "the dialog cannot be made";
  mode->NewDialog(pDialog);
  return Settle(*mode) ? "" : "it never comes to rest";
}

// A general whose names the sample texts hold.
void NameGeneral(CPerson& person) {
  person.m_nID = 4;
  std::snprintf(person.m_szFullName, sizeof person.m_szFullName, "Lieutenant");
  std::snprintf(person.m_szCommonName, sizeof person.m_szCommonName, "Lieutenant");
  person.m_strShortName = "Lieutenant";
}

// The division pop-up of a clicked unit, as the battle opens it on its 1024 x 768 screen; the
// pop-up reads the division only while it is built.
CDDDialog* NewDivisionInfo() {
  CArmy army;
  CPerson general;
  NameGeneral(general);
  CDivInfo info;
  info.m_pArmy = &army;
  info.m_ptPosition = CPoint2i(1000, 1000);
  CDivision division(0, nullptr, nullptr, info, nullptr);
  division.m_pGeneral = &general;
  division.m_nMorale = 1700;
  division.m_nFatigue = 2500;
  CBattalionInfo battalion;
  battalion.m_pDivision = &division;
  battalion.m_nUnitCount = 24;
  battalion.m_ptPosition = info.m_ptPosition;
  division.m_BattList.AddTail(new CBattalion(0, nullptr, nullptr, battalion));  // the division's
  CUnit* pUnit = division.GetGeneralUnit(false, false, false);
  return pUnit ? new CDlgBttlDivisionInfo(pUnit, CDlgBttlDivisionInfo::GetBackground().c_str(),
                                          CDlgBttlDivisionInfo::GetPosition(1024, 768))
               : nullptr;
}

// The heads one general has cut, kept for the program's life: the table refers to them.
const CHistoryList& SampleHeads() {
  static const CHistoryList* s_pHeads = [] {
    auto* pList = new CHistoryList;
    const char16_t* const names[] = {u"Lieutenant", u"Harald", u"Osric", u"Wendel", u"Bertil",
                                     u"Aldric", u"Gunnar", u"Ivo", u"Leofric", u"Sigmar"};
    for (int i = 0; i < 10; ++i) {
      auto* p = new CHistoryRecord;
      p->m_nID = i + 1;
      p->m_wstrShortName = names[i];
      p->m_dateRecord.m_nYear = 1520 + i;
      p->m_nRankingValue = 30 + i;
      p->m_nFlagNumber = i % 4;
      pList->AddTail(p);
    }
    return pList;
  }();
  return *s_pHeads;
}

// The table with its first row chosen, as the personnel information opens it.
CDDDialog* NewHeadsCut() {
  for (CHistoryRecord* p : SampleHeads().m_lstRecords)
    p->m_strPortrait = FILE_AddVariantFolder("images\\cmn\\portraits\\cmn_icon_Portrait0.bmp");
  auto* pTable = new CDlgHeadsCut(SampleHeads());
  if (const CDDSprite* pRow = pTable->GetSprite(1 + HEADSCUT_ROW_BACKGROUND)) {
    bool bPass = false;
    pTable->HandleMessage(nullptr, plat::WM_LBUTTONDOWN, 0,
                          At(pRow->m_nX + pRow->m_nWidth / 2, pRow->m_nY + pRow->m_nHeight / 2),
                          &bPass);
  }
  return pTable;
}

// The after-battle screen of a won campaign battle of the player's nation (1) against nation 2,
// twelve divisions a side, as large an army as the screen's four rows of panels hold; each side's
// first general is its lord, so each side flies its nation's banner. One battalion of each
// division lost some of its men. The screen's record refers to the persons, which live as long
// as the program.
std::string OpenAfterBattle(EGameVariant, ModePtr& mode) {
  SeeEveryHelp();
  constexpr int kGenerals = 12;
  static CPerson s_aGenerals[2][kGenerals];
  // The names the sample texts give the quick battle's generals; the enemy's side takes them
  // from the end of the list.
  static const char* const kNames[] = {"Aldric", "Brand", "Cador", "Dunmar", "Edric", "Falk", "Garin",
                                       "Hale",   "Ivo",   "Jory",  "Kell",   "Loric", "Madoc"};
  constexpr int kNameCount = static_cast<int>(std::size(kNames));
  auto* pInfo = new CAfbtInfo;
  pInfo->m_nBattleKind = AFBT_BATTLE_CAMPAIGN;
  pInfo->m_bPlayerWon = 1;
  auto* pCampaign = new CCampaignData(0);
  for (int32_t id : {1, 2}) {
    auto* pNation = new CNation(id);
    pNation->m_pCampaignData = pCampaign;
    pNation->m_nFlagID = id;
    pCampaign->m_nationList.Add(pNation);
  }
  pCampaign->m_nPlayerNationID = 1;
  pInfo->m_pCampaignData = pCampaign;
  for (int side = 0; side < 2; ++side) {
    const int nSide = side == 0 ? 0 : 2;  // the player, the first enemy
    for (int i = 0; i < kGenerals; ++i) {
      CPerson& general = s_aGenerals[side][i];
      const char* pszName = kNames[side == 0 ? i : kNameCount - 1 - i];
      NameGeneral(general);
      std::snprintf(general.m_szFullName, sizeof general.m_szFullName, "%s", pszName);
      std::snprintf(general.m_szCommonName, sizeof general.m_szCommonName, "%s", pszName);
      general.m_strShortName = pszName;
      general.m_szPortrait[0] = '\0';  // the default portrait of this variant's folder
      general.m_nID = 20000 + 100 * side + i;
      general.m_nNationID = side + 1;
      pInfo->GetSidePersons(nSide).AddTail(&general);
      pInfo->GetSideGeneralIDs(nSide)[i] = general.m_nID;
      auto* pDivision = new CBattleResultsDiv;
      pDivision->m_nMerit = 100 * (i % 3 + 1);
      pDivision->m_nDead = 3 * (i % 4);
      auto* pBattalion = new CBattleResults;
      pBattalion->m_nTroopType = i % 3;
      pBattalion->m_nRemaining = 120 - 10 * (i % 4);
      pBattalion->m_nLost = 10 + i;
      pBattalion->m_nDead = 5 + i;
      pDivision->m_apBattalions[0] = pBattalion;
      pInfo->GetSideResults(nSide).m_apDivisions[i] = pDivision;
    }
  }
  pInfo->m_nPlayerLordID = s_aGenerals[0][0].m_nID;
  pInfo->m_anEnemyLordIDs[0] = s_aGenerals[1][0].m_nID;
  pInfo->m_nPlayerDivisionCount = kGenerals;
  pInfo->m_anEnemyDivisionCounts[0] = kGenerals;
  auto* pRecord = new CDDInterModeData;
  pRecord->SetData(pInfo);
  const HRESULT hr = GAME_InitMode(MODE_AFBT, pRecord);
  mode.reset(g_pCurrentMode);
  g_pCurrentMode = nullptr;
  if (!mode) return "the game has no after-battle screen";
  if (FAILED(hr)) return "the after-battle screen does not start";
  return Settle(*mode) ? "" : "the after-battle screen never comes to rest";
}

// The debriefing of the mission of the number, as the Ulvo menu's prompt starts it (the other
// builds come to it from a story event after a mission); Irda and Ozul have none.
std::string OpenDebriefing(EGameVariant v, ModePtr& mode, int32_t nMission) {
  if (v == EGameVariant::Irda || v == EGameVariant::Ozul) return "this variant has no debriefing";
  if (std::string why = OpenMenu(v, mode); !why.empty()) return why;
  SeeEveryHelp();
  if (auto* pMenu = dynamic_cast<CDDModeMenu*>(mode.get())) pMenu->m_nScenarioNumber = nMission;
  mode->SignalModeChange(MODE_DEBRIEF);
  return FollowModeChange(mode, "debriefing");
}

// A mission number past the campaign's thirty: no name picture, the default line.
constexpr int32_t kUnnamedMission = 31;

// The campaign of the first sample slot, as the load dialog reads it; null without one.
CCampaignData* ReadFirstSavedCampaign() {
  CFileStream fs;
  if (!fs.Open(FILE_GetFileName(SAVEDSLOT_CAMPAIGN_FILE_ID + sampledata::kSampleSavedSlots[0]).c_str(), "rb"))
    return nullptr;
  CCampaignDataList list;
  if (!list.Read(fs) || list.m_lstCampaigns.empty()) return nullptr;
  CCampaignData* c = list.m_lstCampaigns.front();
  list.Remove(c->m_nCampaignID, false);
  return c;
}

// The lobby as its host sees it before anyone joins. No session is hosted here: the host stands
// in the first slot as the session layer would have put him, with the game's gold, and the army
// the lobby offers him.
class CLobbyAlone : public CDDModeMultiSetup {
 public:
  CLobbyAlone() : CDDModeMultiSetup(nullptr) {
    m_setupInfo.m_bIsHost = true;
    m_setupInfo.m_GameInfo.m_nGold = kGold;
    m_nGold = kGold;
    auto* pHost = new CMultiPlayerInfo;
    pHost->m_dwPlayerID = 0;
    pHost->m_nSlot = 0;
    pHost->m_nColour = kColour;
    pHost->m_pPeerInfo = new plat::DPN_PLAYER_INFO;
    pHost->m_pPeerInfo->dwPlayerFlags = plat::DPNPLAYER_LOCAL | plat::DPNPLAYER_HOST;
    pHost->m_pPeerInfo->pwszName = u"Host";
    m_pLocalPlayer = pHost;
    m_listHumanPlayers.m_lstRecords = {pHost};
    m_listUsedColours.AddTail(kColour);
  }
  ~CLobbyAlone() override { m_listHumanPlayers.Clear(true); }

  std::string Open() {
    if (FAILED(Init()) || !m_pScene) return "the lobby does not start";
    // Hosting fails without the session layer: that failure is not the lobby a player sees.
    m_bHostFailed = false;
    FillAvailableGenerals();
    CreatePresetArmy();
    RefreshAllPortraits();
    return Settle(*this) ? "" : "the lobby never comes to rest";
  }

 private:
  static constexpr int32_t kGold = 5000;
  static constexpr int32_t kColour = 4;
};

// The lobby as its host sees it once a second player has joined: the lobby hosts a real session on
// 127.0.0.1 (on a free port) and a second peer of the session layer joins it from this process
// under the name "Joiner"; the host then takes the army the lobby offers him. The session ends
// before the lobby goes.
class CLobbyJoined : public CDDModeMultiSetup {
 public:
  CLobbyJoined() : CDDModeMultiSetup(NewHostSetup()) {}
  ~CLobbyJoined() override {
    m_joiner.Close(0);
    GAME_FreeDirectPlay();
    plat::Lock lock(g_csCurrentMode);
    if (g_pCurrentMode == this) g_pCurrentMode = nullptr;
  }

  std::string Open() {
    // A session layer an earlier screen started (the connect screen's) gives way to the lobby's own.
    GAME_FreeDirectPlay();
    if (FAILED(GAME_InitDirectPlay())) return std::string(kFaultMark) + "the session layer does not start";
    {
      // The session's messages reach the lobby as the current mode.
      plat::Lock lock(g_csCurrentMode);
      g_pCurrentMode = this;
    }
    if (FAILED(Init()) || !m_pScene) return "the lobby does not start";
    if (m_bHostFailed || !g_pDPlayManager || !g_pDPlayManager->m_pDPPeer)
      return std::string(kFaultMark) + "the lobby hosts no session on 127.0.0.1";
    if (std::string why = Join(g_pDPlayManager->m_pDPPeer->GetHostPort()); !why.empty()) return why;
    FillAvailableGenerals();
    CreatePresetArmy();
    RefreshAllPortraits();
    return Settle(*this) ? "" : "the lobby never comes to rest";
  }

 private:
  static CMultiSetupInfo* NewHostSetup() {
    auto* pSetup = new CMultiSetupInfo;
    pSetup->m_bIsHost = true;
    pSetup->m_GameInfo.m_nGold = 5000;
    std::u16string(u"Host").copy(pSetup->m_szPlayerName, 4);
    pSetup->m_szPort[0] = u'0';  // a free port
    return pSetup;
  }
  static HRESULT IgnoreMessage(void*, DWORD, void*) { return plat::DPN_OK; }

  // The second peer connects; the lobby, run meanwhile, has him in its second slot within five
  // seconds of the wall clock (the session's threads keep real time).
  std::string Join(uint32_t nPort) {
    if (m_joiner.Initialize(nullptr, &IgnoreMessage, 0) != plat::DPN_OK)
      return std::string(kFaultMark) + "the joining peer does not start";
    plat::DPN_PLAYER_INFO info;
    info.dwInfoFlags = plat::DPNINFO_NAME;
    info.pwszName = u"Joiner";
    m_joiner.SetPeerInfo(&info, nullptr, nullptr, 0);
    plat::DirectPlay8Address* pAddress = nullptr;
    plat::DirectPlay8Address::Create(&pAddress);
    pAddress->SetSP(plat::CLSID_DP8SP_TCPIP);
    const std::u16string host = u"127.0.0.1";
    pAddress->AddComponent(u"hostname", host.c_str(), static_cast<DWORD>((host.size() + 1) * 2),
                           plat::DPNA_DATATYPE_STRING);
    pAddress->AddComponent(u"port", &nPort, 4, plat::DPNA_DATATYPE_DWORD);
    plat::DPN_APPLICATION_DESC desc;
    desc.guidApplication = DPLAY_APPLICATION_GUID;
    const HRESULT hr = m_joiner.Connect(&desc, pAddress, nullptr, nullptr, 0, nullptr, nullptr, nullptr, 0);
    pAddress->Release();
    if (FAILED(hr)) return std::string(kFaultMark) + "the second peer cannot join the lobby's session";
    for (int i = 0; i < 500; ++i) {
      if (FAILED(SpecificAction())) return "the lobby stops";
      {
        plat::Lock lock(m_csPlayers);
        if (m_listHumanPlayers.GetCount() == 2) return "";
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return std::string(kFaultMark) + "the second peer never shows in the lobby";
  }

  plat::DirectPlay8Peer m_joiner;
};

// The campaign end of the sample start campaign on its score page, as the player's ruler leaves
// it after a reign that counted a few of everything and battles of his own: the lettered
// variants' report after the film with its score toggled on, Irda's one page after the first
// click.
std::string OpenCampaignEndScore(EGameVariant v, ModePtr& mode) {
  // The start campaign with the sample's player nation; a build without one (Irda keeps only
  // saved campaigns) ends the campaign of the first saved slot.
  // Ulvo's start campaign numbers the player's clan otherwise: there it is the clan of the
  // sample's player.
  CCampaignData* c = CCampaignDataList::ReadStartCampaign();
  if (c)
    c->m_nPlayerNationID =
        v == EGameVariant::Ulvo ? sampledata::kSampleUlvoPlayerClanID : sampledata::kSamplePlayerNationID;
  else
    c = ReadFirstSavedCampaign();
  if (!c) return "the data set has no campaign to end";
  const CNation* pPlayer = c->m_nationList.GetNationByID(c->m_nPlayerNationID);
  CPerson* pRuler = pPlayer ? pPlayer->GetRuler(false) : nullptr;
  if (pRuler) {
    pRuler->m_reward.m_nBattlesWon = 4;
    pRuler->m_reward.m_nBattlesLost = 1;
  }
  if (pRuler)
    if (CHistoryRecord* pReign = pRuler->m_listHistoryIDs.FindLatest(c->m_nPlayerNationID)) {
      int32_t* f = pReign->m_anFigures;
      f[HISTORY_ASSASSINATIONS] = 1;
      f[HISTORY_BATTLES_WON] = 6;
      f[HISTORY_BATTLES_LOST] = 2;
      f[HISTORY_NATIONS_ELIMINATED] = 1;
      f[HISTORY_CASTLES_TAKEN_BY_FORCE] = 3;
      f[HISTORY_CASTLES_GAINED] = 2;
    }
  auto* pInfo = new CCmpgnEndInfo;
  pInfo->m_pCampaignData = c;
  if (v == EGameVariant::Irda) {
    mode.reset(new CDDModeCmpgnEndIrda(pInfo));
    if (mode->Init() < 0) return "the campaign end does not start";
    // The first click opens the report.
    mode->HandleMessage(nullptr, plat::WM_LBUTTONDOWN, 0, At(10, 10));
    mode->HandleMessage(nullptr, plat::WM_LBUTTONUP, 0, At(10, 10));
  } else {
    auto* pEnd = new CDDModeCmpgnEndUlvo(pInfo);
    mode.reset(pEnd);
    if (mode->Init() < 0) return "the campaign end does not start";
    if (!pEnd->m_bReportBuilt) pEnd->OnVideoFinished();  // the sample films do not play here
    if (!Settle(*mode)) return "the campaign end's report never comes to rest";
    const CDDSprite* pToggle = mode->m_pScene ? mode->m_pScene->GetSprite(CMPGNEND_TOGGLE_SCORE) : nullptr;
    if (!pToggle || !pToggle->IsVisible()) return "the report shows no score button";
    ClickMode(*mode, pToggle);
    if (!pEnd->m_bScoreShown) return "the score button does not show the score";
  }
  auto* pEnd = static_cast<CDDModeCmpgnEnd*>(mode.get());
  if (!pEnd->m_bReportBuilt) return "the campaign end builds no report";
  // Every figure of the page stands there with its text: the ruler's description, the total
  // score (not in Irda), the ruler's rows and the nation's.
  const bool bIrda = v == EGameVariant::Irda;
  std::vector<int32_t> figures = {bIrda ? 1074 : 1021};
  if (!bIrda) figures.push_back(1083);
  for (int32_t nRow : {0, 1, 2, 3, 4, 5, 6, 8, 10}) figures.push_back((bIrda ? 1107 : 1054) + nRow);
  for (int32_t nRow = 0; nRow < 6; ++nRow) figures.push_back((bIrda ? 1128 : 1075) + nRow);
  for (int32_t nID : figures) {
    const CTextBlock* p = mode->m_pScene ? mode->m_pScene->GetTextBlock(nID) : nullptr;
    if (!p || !p->HasText() || !p->GetText()[0])
      return "the campaign end's score page shows no figure " + std::to_string(nID);
  }
  return Settle(*mode) ? "" : "the campaign end's score never comes to rest";
}

}  // namespace

namespace {
std::vector<int32_t> ScrollBarsOf(const CScreenRun::SScreen& screen);
std::vector<int32_t> PortraitsOf(const CScreenRun::SScreen& screen, const CDDMode& mode);
std::vector<int32_t> OpenSlotsOf(const CScreenRun::SScreen& screen);
std::vector<std::string> CheckCastlePanelFigures(const CDDMode& mode);
extern const std::vector<int32_t> kMapDrawers;
}  // namespace

CScreenRun::CScreenRun(CShotRenderer& renderer, CScreenCheck& check, std::string shotsDir)
    : m_renderer(renderer), m_check(check), m_shotsDir(std::move(shotsDir)) {}

std::vector<SScreenResult> CScreenRun::Run(EGameVariant v, const SScreen& screen) {
  ModePtr mode;
  const std::string name = std::string(VariantName(v)) + " " + screen.name;
  std::vector<SScreenResult> pages{Compose(name, screen, mode, screen.open(v, mode))};
  if (!pages.back().shown || !screen.nextPage) return pages;
  for (int nPage = 2; screen.nextPage(*mode); ++nPage) {
    const std::string page = name + " page " + std::to_string(nPage);
    pages.push_back(Compose(page, screen, mode, Settle(*mode) ? "" : "page " + std::to_string(nPage) + " never comes to rest"));
  }
  return pages;
}

SScreenResult CScreenRun::Compose(const std::string& name, const SScreen& screen, ModePtr& mode,
                                  const std::string& why) {
  SScreenResult result;
  result.name = name;
  result.why = why;
  result.shown = result.why.empty() && mode && mode->m_pScene;
  if (!result.shown) {
    if (result.why.empty()) result.why = "nothing to show";
    // A screen that opens but goes on moving, or lacks a figure it must show, is a fault a
    // person sees, not a screen this data set lacks.
    if (result.why.find("never comes to rest") != std::string::npos ||
        result.why.find("shows no figure") != std::string::npos ||
        result.why.find(kFaultMark) != std::string::npos)
      result.findings.push_back(result.name + ": " + result.why);
    return result;
  }
  CScene& scene = *mode->m_pScene;
  m_renderer.ClearScreen(0);
  scene.PrepareForRendering();
  m_renderer.RenderScene(&scene);
  for (const SFinding& f : m_check.CheckFrame(*m_renderer.m_pImageBuffer))
    result.findings.push_back(result.name + " " + f.text);
  if (!m_shotsDir.empty()) {
    std::string file = Lower(result.name);
    std::replace(file.begin(), file.end(), ' ', '-');
    const std::string path = m_shotsDir + "/" + file + ".bmp";
    if (FAILED(m_renderer.m_pImageBuffer->Save(path.c_str())))
      result.findings.push_back(result.name + ": the picture " + path + " cannot be written");
  }
  m_check.SetDrawers(screen.drawers);
  m_check.SetScrollBars(ScrollBarsOf(screen));
  // The campaign map's panels and dialogs are looked at for blank plates; the menus' fields to
  // type in are plates left empty on purpose.
  m_check.SetPlatesChecked(screen.drawers == kMapDrawers);
  m_check.SetOpenSlots(OpenSlotsOf(screen));
  m_check.SetPortraits(PortraitsOf(screen, *mode));
  m_check.SetFramed(screen.framed);
  for (const SFinding& f : m_check.CheckScene(scene))
    result.findings.push_back(result.name + " " + f.text);
  if (screen.checkShown)
    for (const std::string& f : screen.checkShown(*mode)) result.findings.push_back(result.name + ": " + f);
  if (screen.drawers == kMapDrawers)
    for (const std::string& f : CheckCastlePanelFigures(*mode)) result.findings.push_back(result.name + ": " + f);
  return result;
}

std::vector<SScreenResult> CScreenRun::RunVariant(EGameVariant v, const std::string& filter,
                                                  const std::vector<std::string>& skipped) {
  SetVariantFlag(v);
  std::vector<SScreenResult> out;
  size_t count = 0;
  const SScreen* screens = Screens(&count);
  for (size_t i = 0; i < count; ++i) {
    const std::string name = std::string(VariantName(v)) + " " + screens[i].name;
    if (!filter.empty() && Lower(name).find(Lower(filter)) == std::string::npos) continue;
    if (std::any_of(skipped.begin(), skipped.end(),
                    [&](const std::string& s) { return Lower(s) == Lower(name); }))
      continue;
    for (SScreenResult& r : Run(v, screens[i])) out.push_back(std::move(r));
  }
  return out;
}

namespace {

// The create-game screen's next page of battlefield previews, as its forward arrow turns it.
bool NextBattlefieldPage(CDDMode& mode) {
  auto* pCreate = dynamic_cast<CDDModeMultiCreateGame*>(&mode);
  const CDDSprite* pForward = pCreate && pCreate->m_pScene ? pCreate->m_pScene->GetSprite(MCREATE_MAPS_FORWARD) : nullptr;
  if (!pForward || !pForward->IsVisible()) return false;
  ClickMode(mode, pForward);
  return pCreate->m_nFirstShownMap != MCREATE_FIRST_MAP;
}

// The campaign map's army and city management panels.
extern const std::vector<int32_t> kMapDrawers;
const std::vector<int32_t> kMapDrawers = {WRLD_SPRITE_STRIP, 93819};

// The castle panel's figures as the player reads them against the selected castle's record:
// its generals, armies and the six stores with their room ("  408 /   500"). A panel left with
// the figures of an earlier state (before a turn, a battle, a load) differs from the record.
std::vector<std::string> CheckCastlePanelFigures(const CDDMode& mode) {
  std::vector<std::string> out;
  const auto* pMap = dynamic_cast<const CDDModeWrld*>(&mode);
  const CCastle* pCastle = pMap ? pMap->m_pSelectedCastle : nullptr;
  if (!pCastle || !mode.m_pScene) return out;
  auto shown = [&](int32_t nID) -> std::string {
    const CDDSprite* p = mode.m_pScene->GetSprite(nID);
    const CTextBlock* pText = p && p->IsVisible() ? p->GetCaption() : nullptr;
    if (!pText || (pText->m_dwFlags & RF_HIDDEN)) return "";
    const std::u16string s16 = pText->GetText();
    return std::string(s16.begin(), s16.end());
  };
  auto compare = [&](const char* pszWhat, int32_t nID, const std::string& strRecord) {
    const std::string strShown = shown(nID);
    if (!strShown.empty() && strShown != strRecord)
      out.push_back(std::string("the castle panel's ") + pszWhat + " read \"" + strShown + "\", the record of " +
                    "castle " + std::to_string(pCastle->m_nID) + " has \"" + strRecord + "\"");
  };
  int nGenerals = 0;
  for (const CPerson* p : pCastle->m_personList.m_lstPersons)
    if (p && (p->m_dwJobFlag & PERSON_JOB_GENERAL) != 0) ++nGenerals;
  compare("generals", 104154, std::to_string(nGenerals));
  compare("armies", 104155, std::to_string(pCastle->m_listArmies.GetCount()));
  const struct {
    int32_t nID, nKind;
    const char* pszWhat;
  } stores[] = {{104158, 5, "store 5"}, {104159, 1, "store 1"}, {104160, 0, "store 0"},
                {104161, 3, "store 3"}, {104162, 4, "store 4"}, {104163, 2, "store 2"}};
  for (const auto& r : stores) {
    char sz[32];
    std::snprintf(sz, sizeof sz, "%5d / %5d", pCastle->GetResourceAmount(r.nKind), pCastle->GetResourceCapacity(r.nKind, true));
    compare(r.pszWhat, r.nID, sz);
  }
  return out;
}

// The scroll arrows of the lists on the campaign map's screens: the army panel's persons list,
// the palace's person, city, marriage and item lists.
std::vector<int32_t> ScrollBarsOf(const CScreenRun::SScreen& screen) {
  if (screen.drawers != kMapDrawers) return {};
  return {154321,
          154322,
          PALACE_SPRITE_PERSON_UP,
          PALACE_SPRITE_PERSON_DOWN,
          PALACE_SPRITE_CITY_UP,
          PALACE_SPRITE_CITY_DOWN,
          PALACE_MARRIAGE_UP,
          PALACE_MARRIAGE_DOWN,
          PALACE_ITEMS_LIST_UP,
          PALACE_ITEMS_LIST_DOWN};
}

// ---- The map of a loaded save and the map after a battle ----

// Called with the real path of the campaign file the save dialog wrote, before the load dialog
// reads it back (a test cuts it there).
std::function<void(const std::string&)> s_afterSave;
// What the loaded campaign shows otherwise than the saved one did: the loaded state's check.
std::vector<std::string> s_loadDifferences;

// The castle panel's figures: generals, armies and the six stores.
constexpr int32_t kCastlePanelFigures[] = {104154, 104155, 104158, 104159, 104160, 104161, 104162, 104163};

// The figures the castle panel shows, by sprite id ("" for a figure not shown).
std::vector<std::string> CastlePanelTexts(const CDDMode& mode) {
  std::vector<std::string> out;
  for (int32_t nID : kCastlePanelFigures) {
    const CDDSprite* p = mode.m_pScene ? mode.m_pScene->GetSprite(nID) : nullptr;
    const CTextBlock* pText = p && p->IsVisible() ? p->GetCaption() : nullptr;
    std::u16string s16 = pText && !(pText->m_dwFlags & RF_HIDDEN) ? pText->GetText() : u"";
    out.emplace_back(s16.begin(), s16.end());
  }
  return out;
}

// A double click at the middle of the sprite, as the mouse gives it.
void DoubleClickMode(CDDMode& mode, const CDDSprite* p) {
  if (!p) return;
  ClickMode(mode, p);
  const LPARAM at = At(p->m_nX + p->m_nWidth / 2, p->m_nY + p->m_nHeight / 2);
  mode.HandleMessage(nullptr, plat::WM_LBUTTONDBLCLK, 0, at);
  mode.HandleMessage(nullptr, plat::WM_LBUTTONUP, 0, at);
}

// The pause menu over the map at rest, then its button of the dialog: the dialog it opens.
CDDDialog* OpenFromMapPauseMenu(CDDMode& mode, int32_t nButton) {
  GAME_RegisterEscMenu();
  if (!mode.m_pCurrentDialog) Key(mode, plat::VK_ESCAPE);
  if (!Settle(mode) || !mode.m_pCurrentDialog) return nullptr;
  CDDDialog* pMenu = mode.m_pCurrentDialog;
  const CDDSprite* pButton = pMenu->GetSprite(nButton);
  if (!pButton || !pButton->IsVisible()) return nullptr;
  ClickMode(mode, pButton);
  if (!Settle(mode)) return nullptr;
  return pMenu->m_pChildDialog;
}

// The save dialog's slot a player picks: the first empty one, else the first.
int PickSaveSlot(const CDDDlgSaveGame& save) {
  for (int s = 0; s < SAVEDSLOT_COUNT; ++s)
    if (save.m_abSlotEmpty[s]) return s;
  return 0;
}

// The campaign saved by the save dialog: its slot double clicked, an overwrite allowed by Yes,
// the name typed and Enter. An empty text and the slot once it is saved.
std::string SaveByDialog(CDDMode& mode, int* pSlot) {
  auto* pSave = dynamic_cast<CDDDlgSaveGame*>(OpenFromMapPauseMenu(mode, ESCMENU_SAVE));
  if (!pSave) return "the map's pause menu opens no save dialog";
  const int nSlot = PickSaveSlot(*pSave);
  DoubleClickMode(mode, pSave->GetSprite(LOADGAME_PANEL + nSlot));
  if (!Settle(mode)) return "the save dialog's question never comes to rest";
  if (auto* pQuestion = dynamic_cast<CDDDlgConfirm*>(pSave->m_pChildDialog)) {
    ClickMode(mode, pQuestion->GetSprite(0));  // Yes: overwrite
    if (!Settle(mode)) return "the save dialog's name prompt never comes to rest";
  }
  if (!dynamic_cast<CDDDlgUserInput*>(pSave->m_pChildDialog)) return "the save dialog asks for no name";
  for (const char* p = "Screens check"; *p; ++p)
    mode.HandleMessage(nullptr, plat::WM_CHAR, static_cast<WPARAM>(*p), 0);
  mode.HandleMessage(nullptr, plat::WM_CHAR, 13, 0);
  if (!Settle(mode)) return "the save dialog never comes to rest after the save";
  if (pSave->m_nFailedSlot == nSlot || pSave->m_abSlotEmpty[nSlot])
    return "the save dialog cannot save into slot " + std::to_string(nSlot + 1);
  // Its return button slides it away and the pause menu comes back.
  ClickMode(mode, pSave->GetSprite(LOADGAME_RETURN));
  if (!Settle(mode)) return "the pause menu never comes back after the save";
  *pSlot = nSlot;
  return "";
}

// The map left for the main menu as the player leaves it (the pause menu's main-menu button, Yes
// to its question), then the slot loaded by the menu's load dialog: a double click on it, and
// the map the menu asks for.
std::string LoadByDialog(ModePtr& mode, int nSlot) {
  CDDDialog* pQuestion = OpenFromMapPauseMenu(*mode, ESCMENU_MAIN_MENU);
  if (!pQuestion) return "the map's pause menu asks nothing before the main menu";
  ClickMode(*mode, pQuestion->GetSprite(0));  // Yes
  for (int i = 0; i < kMostFrames && !mode->m_bModeChangeSignalled; ++i) {
    plat::StepTestClock(kFrameMs);
    if (FAILED(mode->Action())) return "the map stops on the way to the main menu";
  }
  if (std::string why = FollowModeChange(mode, "main menu"); !why.empty()) return why;
  SeeEveryHelp();
  ClickMode(*mode, MenuButton(*mode, 1));
  if (!Settle(*mode)) return "the load dialog never comes to rest";
  auto* pLoad = dynamic_cast<CDDDlgLoadGame*>(mode->m_pCurrentDialog);
  if (!pLoad) return "the main menu opens no load dialog";
  if (pLoad->m_abSlotEmpty[nSlot]) return "the load dialog shows slot " + std::to_string(nSlot + 1) + " empty";
  DoubleClickMode(*mode, pLoad->GetSprite(LOADGAME_PANEL + nSlot));
  for (int i = 0; i < kMostFrames && !mode->m_bModeChangeSignalled; ++i) {
    plat::StepTestClock(kFrameMs);
    if (FAILED(mode->Action())) return "the menu stops while the load dialog closes";
  }
  return FollowModeChange(mode, "campaign map of the loaded save");
}

// The campaign map after two turns saved into a slot by the pause menu's save dialog and loaded
// back by its load dialog, in a scratch copy of the data folder. What the loaded map shows
// otherwise than the saved one (the castle panel, the records' figures) is the screen's finding.
std::string OpenLoadedSave(EGameVariant v, ModePtr& mode) {
  s_loadDifferences.clear();
  if (v == EGameVariant::Ulvo) return "no screen of this variant leads to it";
  CScratchDataCopy copy;
  if (std::string error; !copy.Enter(&error)) return std::string(kFaultMark) + error;
  if (std::string why = PlayMapTurns(v, mode, 2); !why.empty()) return why;
  auto* pMap = static_cast<CDDModeWrld*>(mode.get());
  if (!pMap->m_pCampaignData) return "the campaign map holds no campaign";
  const CCampaignFigures saved(*pMap->m_pCampaignData);
  const int32_t nSavedCastle = pMap->m_pSelectedCastle ? pMap->m_pSelectedCastle->m_nID : -1;
  const std::vector<std::string> savedPanel = CastlePanelTexts(*mode);
  int nSlot = -1;
  if (std::string why = SaveByDialog(*mode, &nSlot); !why.empty()) return std::string(kFaultMark) + why;
  const std::string file = SAVEDSLOT_GetCampaignPath(nSlot);
  if (s_afterSave) s_afterSave(plat::ResolvePath(file.c_str()));
  if (std::string why = LoadByDialog(mode, nSlot); !why.empty()) {
    // A save the game cannot read back is named.
    CFileStream fs;
    CCampaignDataList list;
    if (!fs.Open(file.c_str(), "rb") || !list.Read(fs) || list.m_lstCampaigns.empty())
      return std::string(kFaultMark) + "the saved game " + file + " cannot be read: " + why;
    return std::string(kFaultMark) + why;
  }
  pMap = dynamic_cast<CDDModeWrld*>(mode.get());
  if (!pMap || !pMap->m_pCampaignData) return std::string(kFaultMark) + "the load leads to no campaign map";
  for (const std::string& f : CCampaignFigures(*pMap->m_pCampaignData).DifferencesFrom(saved))
    s_loadDifferences.push_back("the loaded save's " + f);
  const int32_t nLoadedCastle = pMap->m_pSelectedCastle ? pMap->m_pSelectedCastle->m_nID : -1;
  if (nLoadedCastle == nSavedCastle) {
    const std::vector<std::string> loadedPanel = CastlePanelTexts(*mode);
    for (size_t i = 0; i < loadedPanel.size(); ++i)
      if (loadedPanel[i] != savedPanel[i])
        s_loadDifferences.push_back("the castle panel's figure " + std::to_string(kCastlePanelFigures[i]) +
                                    " reads \"" + loadedPanel[i] + "\", it read \"" + savedPanel[i] +
                                    "\" when saved");
  }
  return "";
}

std::vector<std::string> CheckLoadedSave(const CDDMode&) { return s_loadDifferences; }

// The battle's end dialog answered as the player leaves the field: its last option, then OK.
void LeaveBattle(CDDMode& mode) {
  auto* pEnd = dynamic_cast<CDDDlgMessageWithOptions*>(mode.m_pCurrentDialog);
  if (!pEnd) {
    AnswerMapDialog(mode);
    return;
  }
  const CDDSprite* pLast = nullptr;
  for (int32_t n = 1; n <= MSGOPT_MAX_OPTIONS; ++n)
    if (const CDDSprite* p = pEnd->GetSprite(n + 1); p && (p->m_dwFlags & RF_CMDBTN) && p->IsVisible()) pLast = p;
  ClickMode(mode, pLast);
  ClickMode(mode, pEnd->m_pOKButton);
}

// The battle the deployment screen asked for, fought by the battle mode without a window to its
// end (every dialog on the way answered as the player leaves the field), and the after-battle
// screen it leads to.
std::string FightBattle(ModePtr& mode) {
  constexpr int kMostBattleFrames = 60000;
  if (!mode->m_bModeChangeSignalled || !mode->m_pInterModeData) return "the deployment screen starts no battle";
  const int nNext = mode->m_pInterModeData->m_nNextMode;
  CDDInterModeData* pRecord = mode->m_pInterModeData;
  mode->m_pInterModeData = nullptr;
  mode.reset();
  const HRESULT hr = GAME_InitMode(nNext, pRecord);
  mode.reset(g_pCurrentMode);
  g_pCurrentMode = nullptr;
  if (!mode || FAILED(hr)) return "the battle does not start";
  int i = 0;
  for (; i < kMostBattleFrames && !mode->m_bModeChangeSignalled; ++i) {
    plat::StepTestClock(kFrameMs);
    if (FAILED(mode->Action())) return "the battle stops";
    if (mode->m_pCurrentDialog && !mode->m_pCurrentDialog->m_bCloseRequested) LeaveBattle(*mode);
  }
  if (i == kMostBattleFrames) return "the battle never ends";
  return FollowModeChange(mode, "after-battle screen");
}

// The player's first general dragged from the deployment screen's list to its headquarters
// slot, as the battle starts only with a marshal there. False when no general gets there.
bool DeployMarshal(CDDMode& mode) {
  auto* pDeploy = dynamic_cast<CDDModeTctc*>(&mode);
  if (!pDeploy) return false;
  if (pDeploy->m_aFormationSlots[0].nPersonID != -1) return true;
  for (const CTctcGeneralEntry& e : pDeploy->m_aGeneralEntries) {
    const CDDSprite* p = e.pPortrait;
    if (!e.pPerson || e.nState != 0 || !p || !p->IsVisible()) continue;
    const LPARAM from = At(p->m_nX + p->m_nWidth / 2, p->m_nY + p->m_nHeight / 2);
    const CRect2i& slot = pDeploy->m_aFormationSlots[0].rcBounds;
    const LPARAM to = At((slot.m_nLeft + slot.m_nRight) / 2, (slot.m_nTop + slot.m_nBottom) / 2);
    mode.HandleMessage(nullptr, plat::WM_MOUSEMOVE, 0, from);
    mode.HandleMessage(nullptr, plat::WM_LBUTTONDOWN, plat::MK_LBUTTON, from);
    mode.HandleMessage(nullptr, plat::WM_MOUSEMOVE, plat::MK_LBUTTON, to);
    mode.HandleMessage(nullptr, plat::WM_LBUTTONUP, 0, to);
    break;
  }
  return pDeploy->m_aFormationSlots[0].nPersonID != -1;
}

// The campaign map after a battle its player fought: his first army meets another nation's on
// the first saved slot's map, he starts the battle from the deployment screen by Enter, the
// battle is fought without a window to its end, the after-battle screen's OK leads back to the
// map, whose dialogs of the battle are answered by their last button.
std::string OpenMapAfterBattle(EGameVariant v, ModePtr& mode) {
  if (v == EGameVariant::Ulvo) return "no screen of this variant leads to it";
  CScratchDataCopy copy;
  if (std::string error; !copy.Enter(&error)) return std::string(kFaultMark) + error;
  if (std::string why = OpenCampaignDeployment(v, mode); !why.empty()) return why;
  if (!mode || !mode->m_pScene)
    return v == EGameVariant::Irda ? std::string(kNoIrdaBattlefield)
                                   : std::string(kFaultMark) + "the deployment screen turns its battle down";
  // What opens over the deployment screen (its first picture) is clicked away before the start.
  for (int i = 0; i < 4 && mode->m_pCurrentDialog; ++i) {
    AnswerMapDialog(*mode);
    if (!Settle(*mode)) return std::string(kFaultMark) + "the deployment screen's dialog never comes to rest";
  }
  // The battle reads the variant's table of terrain objects; the sample set holds Brask's only.
  constexpr int32_t kTerrainObjectTable = 3725;
  if (!plat::FileExists(plat::ResolvePath(FILE_GetFileName(kTerrainObjectTable).c_str()).c_str()))
    return "the battle cannot be fought: this data set holds none of this variant's battle files";
  if (!DeployMarshal(*mode)) return std::string(kFaultMark) + "no general can be placed in the headquarters slot";
  Key(*mode, plat::VK_RETURN);
  if (std::string why = FightBattle(mode); !why.empty()) return std::string(kFaultMark) + why;
  for (int i = 0; i < 4 && mode->m_pCurrentDialog; ++i) {
    AnswerMapDialog(*mode);
    if (!Settle(*mode)) return std::string(kFaultMark) + "the after-battle screen's dialog never comes to rest";
  }
  ClickMode(*mode, mode->m_pScene ? mode->m_pScene->GetSprite(0) : nullptr);  // its OK
  for (int i = 0; i < kMostFrames && !mode->m_bModeChangeSignalled; ++i) {
    plat::StepTestClock(kFrameMs);
    if (FAILED(mode->Action())) return std::string(kFaultMark) + "the after-battle screen stops";
  }
  if (std::string why = FollowModeChange(mode, "campaign map after the battle"); !why.empty())
    return std::string(kFaultMark) + why;
  auto* pMap = dynamic_cast<CDDModeWrld*>(mode.get());
  if (!pMap) return std::string(kFaultMark) + "the after-battle screen leads elsewhere";
  if (!pMap->m_turn.Engagements().m_lastEngagement.bFought)
    return std::string(kFaultMark) + "the map back from the battle settles no fought engagement";
  constexpr int kMostDialogs = 16;
  for (int i = 0; i < kMostDialogs && mode->m_pCurrentDialog; ++i) {
    AnswerMapDialog(*mode);
    if (!Settle(*mode)) return "a dialog of the battle's return never comes to rest";
  }
  if (mode->m_pCurrentDialog) return std::string(kFaultMark) + "the battle's dialogs over the map never end";
  return "";
}

// The portraits of the campaign's persons on the map: the engagement prompt's and report's sprite
// of each commander, the army information panel's commander with the cover over him and its
// generals' strip. A label whose letters run onto a face (drawn over it or beneath) is cut.
std::vector<int32_t> PortraitsOf(const CScreenRun::SScreen& screen, const CDDMode& mode) {
  const auto* pMap = dynamic_cast<const CDDModeWrld*>(&mode);
  if (screen.drawers != kMapDrawers || !pMap || !pMap->m_pCampaignData) return {};
  std::vector<int32_t> out;
  for (const CPerson* p : pMap->m_pCampaignData->m_personList.m_lstPersons)
    if (p)
      for (int32_t nOffset : {COMMAND_BATTLE_PORTRAIT, BATTLE_REPORT_PORTRAIT, WRLD_SPRITE_ARMY_INFO_COMMANDER,
                              WRLD_SPRITE_ARMY_INFO_COMMANDER_COVER, WRLD_SPRITE_ARMY_INFO_GENERAL})
        out.push_back(p->m_nID + nOffset);
  return out;
}

// The slots on the campaign map's screens a player fills: the court titles page's title slots.
std::vector<int32_t> OpenSlotsOf(const CScreenRun::SScreen& screen) {
  if (screen.drawers != kMapDrawers) return {};
  std::vector<int32_t> out;
  for (int32_t i = 0; i < GOVERNMENT_GIVABLE_POSTS; ++i) out.push_back(PALACE_TITLE_SLOT + i);
  return out;
}

const CScreenRun::SScreen kScreens[] = {
    {"intro",
     [](EGameVariant, ModePtr& m) { return OpenStartScreen(m, new CDDModeIntro(nullptr)); }},
    {"credits",
     [](EGameVariant, ModePtr& m) { return OpenStartScreen(m, new CDDModeCredits(nullptr)); }},
    {"exit", [](EGameVariant, ModePtr& m) { return OpenStartScreen(m, new CDDModeExit(nullptr)); }},
    {"small menu",
     [](EGameVariant, ModePtr& m) { return OpenStartScreen(m, new CDDModeDMenu(nullptr)); }},
    {"dual screen",
     [](EGameVariant, ModePtr& m) { return OpenStartScreen(m, new CDDModeDual(nullptr)); }},
    {"menu", [](EGameVariant v, ModePtr& m) { return OpenMenu(v, m); }},
    {"options",
     [](EGameVariant v, ModePtr& m) { return OpenFromMenu(v, m, 3, "options dialog"); }},
    {"load", [](EGameVariant v, ModePtr& m) { return OpenFromMenu(v, m, 1, "load dialog"); }},
    {"delete question",
     [](EGameVariant v, ModePtr& m) {
       if (std::string why = OpenFromMenu(v, m, 1, "load dialog"); !why.empty()) return why;
       CDDDialog* pLoad = m->m_pCurrentDialog;
       // The first saved slot chosen, then its delete button.
       for (int s = 0; s < 5; ++s) {
         auto* pDialog = dynamic_cast<CDDDlgLoadGame*>(pLoad);
         if (!pDialog || pDialog->m_abSlotEmpty[s]) continue;
         ClickMode(*m, pLoad->GetSprite(LOADGAME_PANEL + s));
         break;
       }
       ClickMode(*m, pLoad->GetSprite(LOADGAME_DELETE));
       if (!Settle(*m)) return std::string("the question never comes to rest");
       return pLoad->m_pChildDialog ? std::string() : std::string("no question opens");
     }},
    {"number prompt", OpenNumberPrompt},
    {"replay picker",
     [](EGameVariant v, ModePtr& m) {
       // The Irda menu's replay button opens it; the column menus' Ctrl+R (their button of that
       // place leads to the tournament in Ulvo).
       if (v == EGameVariant::Irda) return OpenFromMenu(v, m, 2, "replay picker");
       if (std::string why = OpenMenu(v, m); !why.empty()) return why;
       m->HandleMessage(nullptr, plat::WM_KEYDOWN, plat::VK_CONTROL, 0);
       Key(*m, 'R');
       m->HandleMessage(nullptr, plat::WM_KEYUP, plat::VK_CONTROL, 0);
       if (!Settle(*m)) return std::string("the picker never comes to rest");
       return m->m_pCurrentDialog ? std::string() : std::string("this menu has no replay picker");
     }},
    {"formation-save prompt",
     [](EGameVariant v, ModePtr& m) {
       // The deployment screen's question, at its place, over the menu.
       if (std::string why = OpenMenu(v, m); !why.empty()) return why;
       m->NewDialog(new CDDDlgSaveTaticForm(CPoint2i(213, 171)));
       return Settle(*m) ? std::string() : std::string("it never comes to rest");
     }},
    {"help viewer",
     [](EGameVariant v, ModePtr& m) {
       // The campaign map's two pages, sliding in as every screen opens them.
       return OpenOverMenu(v, m, [] { return new CDlgHelp(HELP_CONTEXT_WORLD_MAP, true); });
     }},
    {"general's pop-up",
     [](EGameVariant v, ModePtr& m) {
       return OpenOverMenu(v, m, [] {
         CPerson general;
         auto* p = new CDlgBttlArmyPopupMsg;
         p->SetPortrait(DLG_PortraitOfSize(general.GetPortraitFileName(), "%sMini.bmp").c_str());
         return p;
       });
     }},
    {"talking general",
     [](EGameVariant v, ModePtr& m) {
       return OpenOverMenu(v, m, [] {
         CPerson general;
         const std::string portrait =
             DLG_PortraitOfSize(general.GetPortraitFileName(), "%sMedium.bmp");
         const std::string bubble =
             FILE_AddVariantFolder("Images\\bttl\\interface\\bttl_dlg_popup_talk_bubble.bmp");
         return new CDlgBttlArmyPopupMsg(portrait.c_str(), bubble.c_str(), CPoint2i(40, 560),
                                         CPoint2i(170, 560));
       });
     },
     {},
     false},
    {"division pop-up",
     [](EGameVariant v, ModePtr& m) { return OpenOverMenu(v, m, NewDivisionInfo); }},
    {"persons strip",
     [](EGameVariant v, ModePtr& m) {
       // Seven persons who join after a battle, slid on by one.
       static CPerson s_aPersons[7];
       CPersonList list;
       for (CPerson& p : s_aPersons) {
         NameGeneral(p);
         p.m_szPortrait[0] = '\0';  // the default portrait of this variant's folder
         p.m_nID = static_cast<int32_t>(&p - s_aPersons) + 1;
         list.AddTail(&p);
       }
       const std::string bkgnd = FILE_AddVariantFolder("Images\\wrld\\dlg_bkgnd_default.bmp");
       std::string why = OpenOverMenu(v, m, [&] {
         return new CDDDlgPersonsList(CPoint2i(72, 211), list, bkgnd.c_str(), "",
                                      "LOCALTEXT_Brask_DIALOG_PERSON_LIST_LABEL_ENEMY_JOIN_US",
                                      CPoint2i(246, 242));
       });
       if (!why.empty() || !m->m_pCurrentDialog) return why;
       ClickMode(*m, m->m_pCurrentDialog->GetSprite(PERSONSLIST_NEXT));
       return Settle(*m) ? std::string() : std::string("the strip never comes to rest");
     }},
    {"heads-cut table",
     [](EGameVariant v, ModePtr& m) {
       // Only the personnel information of Irda and Ulvo opens it.
       if (v != EGameVariant::Irda && v != EGameVariant::Ulvo)
         return std::string("no screen of this variant opens it");
       return OpenOverMenu(v, m, NewHeadsCut);
     }},
    {"pause menu",
     [](EGameVariant v, ModePtr& m) {
       // Over the main menu, as every mode opens it, with save and load allowed.
       if (std::string why = OpenMenu(v, m); !why.empty()) return why;
       GAME_RegisterEscMenu();
       m->OpenEscMenu(true, true, 1);
       if (!m->m_pCurrentDialog) return std::string("no pause menu opens");
       return Settle(*m) ? std::string() : std::string("it never comes to rest");
     }},
    {"save",
     [](EGameVariant v, ModePtr& m) {
       if (std::string why = OpenMenu(v, m); !why.empty()) return why;
       CDDDialog* pSave = nullptr;
       if (v == EGameVariant::Irda)
         pSave = new CDDDlgSaveGameIrda(nullptr);
       else if (v == EGameVariant::Ulvo)
         pSave = new CDDDlgSaveGameUlvo(nullptr, true);
       else
         pSave = new CDDDlgSaveGameBrask(nullptr, true);
       m->NewDialog(pSave);
       return Settle(*m) ? std::string() : std::string("it never comes to rest");
     }},
    {"loading screen",
     [](EGameVariant v, ModePtr& m) {
       if (std::string why = OpenMenu(v, m); !why.empty()) return why;
       // As the battle opens it, with its loading text and every cell shown.
       const CTextBlock* pText =
           g_pLocalTextManager ? g_pLocalTextManager->GetTextBlock(kLoadingTextIndex) : nullptr;
       if (!pText) return std::string("the text table has no loading text");
       auto* pLoading = new CDDDlgLoading(1, pText->GetText(), CPoint2i(779, 650));
       pLoading->SetProgress(0, 100);
       m->NewDialog(pLoading);
       return Settle(*m) ? std::string() : std::string("it never comes to rest");
     }},
    {"deployment", OpenDeployment},
    {"deployment of twelve generals a side",
     [](EGameVariant v, ModePtr& m) {
       // The campaign map's battles deploy the armies that meet there (Ulvo comes to its
       // battles from its missions).
       if (v == EGameVariant::Ulvo) return std::string("this variant's battles start from its missions");
       std::string why = OpenCampaignDeployment(v, m, 12);
       if (why.empty() && (!m || !m->m_pScene))
         why = v == EGameVariant::Irda ? std::string(kNoIrdaBattlefield)
                                       : std::string(kFaultMark) + "the deployment screen turns its battle down";
       return why;
     }},
    {"after-battle", OpenAfterBattle},
    {"deployment pause menu",
     [](EGameVariant v, ModePtr& m) { return OpenPauseMenuOver(v, m, OpenDeployment, -1, ""); }},
    {"deployment options",
     [](EGameVariant v, ModePtr& m) {
       return OpenPauseMenuOver(v, m, OpenDeployment, ESCMENU_OPTIONS, "options dialog");
     }},
    {"campaign load screen",
     [](EGameVariant v, ModePtr& m) {
       // Only Irda's file table names the screen's background (222), slots (141) and back
       // button (245); the lettered variants load saved games in their menus' load dialog.
       if (FILE_GetFileName(kCampaignLoadBackground).empty())
         return std::string("this variant has no campaign load screen: its file table names none of its pictures");
       return OpenModeFromMenu(v, m, MODE_CLOAD, "campaign load screen");
     }},
    {"debriefing", [](EGameVariant v, ModePtr& m) { return OpenDebriefing(v, m, 1); }},
    {"debriefing of an unnamed mission",
     [](EGameVariant v, ModePtr& m) { return OpenDebriefing(v, m, kUnnamedMission); }},
    {"campaign selection",
     [](EGameVariant v, ModePtr& m) { return OpenModeFromMenu(v, m, MODE_CMENU, "campaign selection"); }},
    {"mission",
     [](EGameVariant v, ModePtr& m) {
       // The first campaign chosen on the campaign selection: the mission screen (the nation
       // choice of the builds whose campaign starts with one).
       if (std::string why = OpenModeFromMenu(v, m, MODE_CMENU, "campaign selection"); !why.empty()) return why;
       if (!HasStartCampaign()) return std::string("this data set's start list begins no campaign of this variant");
       m->SignalModeChange(MODE_MISSION);
       return FollowModeChange(m, "mission screen");
     }},
    {"connect",
     [](EGameVariant v, ModePtr& m) { return OpenModeFromMenu(v, m, MODE_MCONN, "connect screen"); }},
    {"create game",
     [](EGameVariant v, ModePtr& m) {
       // The connect screen's create-game button.
       if (std::string why = OpenModeFromMenu(v, m, MODE_MCONN, "connect screen"); !why.empty()) return why;
       m->SignalModeChange(MODE_MCREATEGAME);
       return FollowModeChange(m, "create-game screen");
     },
     {}, true, {}, NextBattlefieldPage},
    {"lobby",
     [](EGameVariant, ModePtr& m) {
       SeeEveryHelp();
       auto* pLobby = new CLobbyAlone;
       m.reset(pLobby);
       return pLobby->Open();
     }},
    {"lobby with a second player",
     [](EGameVariant, ModePtr& m) {
       SeeEveryHelp();
       auto* pLobby = new CLobbyJoined;
       m.reset(pLobby);
       return pLobby->Open();
     }},
    {"campaign map", OpenMap, kMapDrawers},
    {"campaign map after two turns", [](EGameVariant v, ModePtr& m) { return PlayMapTurns(v, m, 2); }, kMapDrawers},
    {"civil rewards", [](EGameVariant v, ModePtr& m) { return PlayMapTurns(v, m, 2, IsCivilRewards); }, kMapDrawers},
    {"civil rewards of a large fund", OpenCivilRewardsOfLargeFund, kMapDrawers},
    {"campaign map of a loaded save", OpenLoadedSave, kMapDrawers, true, CheckLoadedSave},
    {"campaign map after a battle", OpenMapAfterBattle, kMapDrawers},
    {"army information panel", OpenArmyInformation, kMapDrawers},
    {"engagement dialog", OpenEngagementPrompt, kMapDrawers},
    {"engagement result", OpenEngagementResult, kMapDrawers},
    {"rifle notice", OpenRifleNotice, kMapDrawers},
    {"city panel",
     [](EGameVariant v, ModePtr& m) {
       return OpenMapPanel(v, m, 94127, "city management panel");
     },
     kMapDrawers},
    {"city panel raised by C", OpenCityPanelByKey, kMapDrawers},
    {"map pause menu", [](EGameVariant v, ModePtr& m) { return OpenMapPauseMenu(v, m, -1, ""); }, kMapDrawers},
    {"map save",
     [](EGameVariant v, ModePtr& m) { return OpenMapPauseMenu(v, m, ESCMENU_SAVE, "save dialog"); },
     kMapDrawers},
    {"map options",
     [](EGameVariant v, ModePtr& m) { return OpenMapPauseMenu(v, m, ESCMENU_OPTIONS, "options dialog"); },
     kMapDrawers},
    {"palace main page", [](EGameVariant v, ModePtr& m) { return OpenPalacePage(v, m, PALACE_TAB_MAIN); }, kMapDrawers, true, CheckPalaceLists},
    {"palace marriage page",
     [](EGameVariant v, ModePtr& m) { return OpenPalacePage(v, m, PALACE_TAB_MARRIAGE); }, kMapDrawers, true, CheckPalaceLists},
    {"palace covert page", [](EGameVariant v, ModePtr& m) { return OpenPalacePage(v, m, PALACE_TAB_COVERT); }, kMapDrawers, true, CheckPalaceLists},
    {"palace governor page",
     [](EGameVariant v, ModePtr& m) { return OpenPalacePage(v, m, PALACE_TAB_GOVERNOR); }, kMapDrawers, true, CheckPalaceLists},
    {"palace items page", [](EGameVariant v, ModePtr& m) { return OpenPalacePage(v, m, PALACE_TAB_ITEMS); }, kMapDrawers, true, CheckPalaceLists},
    {"palace treaty page", [](EGameVariant v, ModePtr& m) { return OpenPalacePage(v, m, PALACE_TAB_TREATY); }, kMapDrawers, true, CheckPalaceLists},
    {"palace visit page", [](EGameVariant v, ModePtr& m) { return OpenPalacePage(v, m, PALACE_TAB_VISIT); }, kMapDrawers, true, CheckPalaceLists},
    {"palace messenger page",
     [](EGameVariant v, ModePtr& m) { return OpenPalacePage(v, m, PALACE_TAB_MESSENGER); }, kMapDrawers, true, CheckPalaceLists},
    {"palace ranking page", [](EGameVariant v, ModePtr& m) { return OpenPalacePage(v, m, PALACE_TAB_RANKING); }, kMapDrawers, true, CheckPalaceLists},
    {"palace tech page", [](EGameVariant v, ModePtr& m) { return OpenPalacePage(v, m, PALACE_TAB_TECH); }, kMapDrawers, true, CheckPalaceLists},
    {"palace foreign page", [](EGameVariant v, ModePtr& m) { return OpenPalacePage(v, m, PALACE_TAB_FOREIGN); }, kMapDrawers, true, CheckPalaceLists},
    {"campaign end score", OpenCampaignEndScore},
    {"persons list",
     [](EGameVariant v, ModePtr& m) {
       // The army panel is raised for a castle under the player's own control: the city panel
       // raised, its manual control policy chosen, lowered again, then the army panel's button.
       if (std::string why = OpenMapPanel(v, m, 94127, "city management panel"); !why.empty())
         return why;
       ClickMode(*m, m->m_pScene->GetSprite(94125));
       ClickMode(*m, m->m_pScene->GetSprite(94128));
       if (!Settle(*m)) return std::string("the city management panel never comes to rest");
       const CDDSprite* pRaise = m->m_pScene->GetSprite(94129);
       if (!pRaise || !pRaise->IsVisible()) return std::string("the map shows no army panel button");
       ClickMode(*m, pRaise);
       return Settle(*m) ? std::string() : std::string("the army management panel never comes to rest");
     },
     kMapDrawers},
    {"persons list raised by A over the city panel", OpenPersonsListByKey, kMapDrawers},
};

const CScreenRun::SScreen* Screens(size_t* pCount) {
  *pCount = sizeof kScreens / sizeof kScreens[0];
  return kScreens;
}

}  // namespace

void SetAfterSaveHook(std::function<void(const std::string&)> hook) { s_afterSave = std::move(hook); }

}  // namespace screens
