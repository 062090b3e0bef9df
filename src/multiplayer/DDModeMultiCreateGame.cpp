/*
 * Runs the screen on which a host sets up a new multiplayer game: the entries live in members and
 * a 2D scene mirrors them. Init builds the scene first, then lists the battlefields, works out the
 * weather and lets ShowFields fill the text blocks by their ids. SpecificHandleMessage turns typed
 * characters and released clicks into changes of those members, and ShowFields rewrites the texts
 * after each change to an entry. The battlefield at index i is sprite 9 + i, a rule that listing,
 * paging, choosing and creating share. Create checks the entries and completes m_GameInfo before
 * SignalModeChange copies it into the record that goes to the lobby.
 */
#include "multiplayer/DDModeMultiCreateGame.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/scene/TextBlock.h"
#include "engine2d/text/FontManager.h"
#include "engine2d/text/TextFitting.h"
#include "foundation/io/Log.h"
#include "foundation/strings/MyString.h"
#include "multiplayer/MultiInput.h"
#include "multiplayer/records/MultiSetupInfo.h"
#include "multiplayer/session/DPlayManager.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Messages.h"
#include "shell/FileDefs.h"
#include "shell/GameNetwork.h"
#include "shell/ModeIds.h"
#include "shell/OptionsInfo.h"

namespace {

// Copies at most nMax characters and then writes the terminator, so pOut needs room for nMax + 1
// units: the port's 10 units go with 9, the session name's 52 with 51. A null pIn yields an empty
// string.
void CreateCopy(char16_t* pOut, const char16_t* pIn, int nMax) {
  int i = 0;
  for (; pIn && i < nMax && pIn[i]; ++i) pOut[i] = pIn[i];
  pOut[i] = 0;
}

// The word that ends a new session's name, after the player's name and "--".
constexpr int32_t kSessionWordText = 5776;

// A missing block or one without text counts as an empty string, so callers can append the result
// unchecked.
std::u16string LocalText(int32_t nIndex) {
  const CTextBlock* p = DLG_GetTextBlock(nIndex);
  return p && p->GetText() ? p->GetText() : u"";
}

// The k-th preview of a page: the first in the large slot, the other four in a row after it.
int32_t PreviewX(int k, int32_t nWidth) { return k == 0 ? 120 : 280 + (k - 1) * (nWidth + 40); }

// Dawn, morning and afternoon in the order the button steps through them.
int32_t NextAttackTime(int32_t t) { return t == 0 ? 1 : t == 1 ? 3 : 0; }

}  // namespace

// Takes over pData. If it is null or of another type, the port stays empty and the other members
// keep their defaults.
CDDModeMultiCreateGame::CDDModeMultiCreateGame(CDDInterModeDataObj* pData) : m_Date(1542, 0, 1, 8, 0) {
  if (auto* pInfo = dynamic_cast<CMultiCreateGameInfo*>(pData)) {
    m_CreateInfo.CopyFrom(*pInfo);
    CreateCopy(m_szPort, pInfo->m_szPort, 9);
  }
  // Deleted whatever its type, and only after the copies above have been made; deleting null does
  // nothing.
  delete pData;
  SetModeId(MODE_MCREATEGAME);
  char szGold[16];
  std::snprintf(szGold, sizeof szGold, "%ld", static_cast<long>(m_GameInfo.m_nGold));
  size_t n = 0;
  // Keeps at most six characters, as m_szGold holds seven with the terminator: 5000 becomes
  // "5000", while 1234567 would be cut to "123456".
  for (; n + 1 < sizeof m_szGold && szGold[n]; ++n) m_szGold[n] = szGold[n];
  m_szGold[n] = 0;
}

CDDModeMultiCreateGame::~CDDModeMultiCreateGame() { Release(); }

void CDDModeMultiCreateGame::Release() {
  // m_pScene and m_pStaticScene point to the same scene, so it is deleted through one of them and
  // both are cleared. A second call, such as the destructor's after an earlier Release, then finds
  // null and does nothing.
  delete m_pScene;
  m_pScene = nullptr;
  m_pStaticScene = nullptr;
}

HRESULT CDDModeMultiCreateGame::Init() {
  // Lets go of a scene from an earlier Init, which the assignment below would otherwise leak.
  Release();
  m_pStaticScene = new CDDStaticScene;
  m_pScene = m_pStaticScene;
  if (!m_pStaticScene->NewBackground(FILE_AddVariantFolder("Images\\multi\\multicreategame_bkgnd.jpg").c_str())) {
    Release();
    return E_FAIL;
  }
  // A name brought along from the previous screen is stored and wins; only without one is the
  // stored name read back, cut to 10 characters.
  if (m_CreateInfo.m_szPlayerName[0])
    (void)MULTI_WritePlayerName(m_CreateInfo.m_szPlayerName);
  else
    CreateCopy(m_CreateInfo.m_szPlayerName, MULTI_ReadPlayerName().c_str(), 10);
  // The session name: the player's name, "--" and the word for a game (at most 51 characters).
  std::u16string name = m_CreateInfo.m_szPlayerName;
  name += u"--";
  // 10 characters of name, 2 dashes and at most 38 of the word make 50, which fits the limit of 51
  // even with the longest player name.
  name += LocalText(kSessionWordText).substr(0, 38);
  CreateCopy(m_szSessionName, name.c_str(), 51);
  CDDStaticScene& s = *m_pStaticScene;
  const std::string strButton = FILE_AddVariantFolder("Images\\multi\\multiconnect_btn_HostJoin.bmp");
  struct Row {
    int32_t nID, x, y;
    int32_t nCaption, nCaptionText;  // the caption's text block and its text, or -1
  };
  // Create and Back carry captions; the -1 rows get none here, since the entry boxes receive their
  // label and text from kPlates below.
  const Row kRows[] = {{MCREATE_CREATE, 760, 700, 29, 7831},     {MCREATE_BACK, 880, 700, 30, 7832},
                       {MCREATE_NAME_BOX, 120, 470, -1, -1},     {MCREATE_PORT_BOX, 120, 495, -1, -1},
                       {MCREATE_GOLD_BOX, 120, 517, -1, -1},     {MCREATE_MAPS_BACK, 28, 175, -1, -1},
                       {MCREATE_MAPS_FORWARD, 930, 175, -1, -1}};
  // Captions and typed texts lie on their buttons.
  // The battlefield list's arrows have pictures of their own, which show their arrows: a plate as
  // wide as Create's stood past the screen's right edge at x 930.
  const std::string strBack = FILE_AddVariantFolder("Images\\multi\\multicreategame_btn_uparrow.bmp");
  const std::string strForward = FILE_AddVariantFolder("Images\\multi\\multicreategame_btn_dnarrow.bmp");
  // The entry boxes too, as low as their rows lie apart (the buttons' plate stood over the next
  // box).
  const std::string strNameBox = FILE_AddVariantFolder("Images\\multi\\multiconnect_btn_ip_entry_box.bmp");
  const std::string strPortBox = FILE_AddVariantFolder("Images\\multi\\multiconnect_btn_port_entry_box.bmp");
  for (const Row& r : kRows) {
    const std::string& strCells = r.nID == MCREATE_MAPS_BACK                               ? strBack
                                  : r.nID == MCREATE_MAPS_FORWARD                          ? strForward
                                  : r.nID == MCREATE_NAME_BOX                              ? strNameBox
                                  : r.nID == MCREATE_PORT_BOX || r.nID == MCREATE_GOLD_BOX ? strPortBox
                                                                                           : strButton;
    const CDDCmdBtn* pButton = s.NewCmb3(strCells.c_str(), 20 + r.nID % 100, r.nID, r.x, r.y, 5, true);
    // A button that could not be made is left out together with its caption, and the screen still
    // opens. The handlers look sprites up by id and cope with a missing one.
    if (!pButton) continue;
    if (r.nCaption != -1)
      if (CTextBlock* p = s.NewTextBlockLike(r.nCaption, DLG_GetTextBlock(r.nCaptionText), CPoint2i(r.x + 8, r.y + 6)))
        p->m_nZ = pButton->m_nZ + 1;
  }
  // Each plate's label left of it and its typed text on it.
  const struct {
    int32_t nField;
    int32_t nLabelText;
  } kPlates[] = {{MCREATE_NAME_BOX, 5774}, {MCREATE_PORT_BOX, 5771}, {MCREATE_GOLD_BOX, 5775}};
  for (const auto& plate : kPlates) {
    const CDDSprite* pPlate = s.GetSprite(plate.nField);
    // The texts take their height from the plate, 2 below its top: the name box at 470 puts them
    // at 472.
    const int32_t y = (pPlate ? pPlate->m_nY : 0) + 2;
    if (CTextBlock* p = s.NewTextBlockLike(LabelOfField(plate.nField), DLG_GetTextBlock(plate.nLabelText), CPoint2i(24, y)))
      p->m_nZ = 6;
    if (CTextBlock* p = s.NewTextBlock(TextOfField(plate.nField), 12, u"", CPoint2i(130, y))) p->m_nZ = 7;
  }
  // Starts hidden, as no field is active yet; PlaceCaret moves it behind the active text and shows
  // it.
  if (CTextBlock* p = s.NewTextBlock(MCREATE_CARET_TEXT, 12, u"_", CPoint2i(130, 472))) {
    p->m_nZ = 7;
    p->m_dwFlags |= RF_HIDDEN;
  }
  // The battlefield's label over its name, the attack time's over its plate and the weather's over
  // its chances.
  s.NewTextBlockLike(8, DLG_GetTextBlock(5792), CPoint2i(81, 366));
  // Left empty here: ShowFields writes the chosen battlefield's name into block 10.
  s.NewTextBlock(10, 12, u"", CPoint2i(81, 386));
  s.NewTextBlockLike(27, DLG_GetTextBlock(7507), CPoint2i(603, 438));
  s.NewTextBlockLike(28, DLG_GetTextBlock(7508), CPoint2i(760, 438));
  // The attack time: a roll-over plate whose caption names the hour the battle begins at.
  s.NewRolloverCmb3(FILE_AddVariantFolder("images\\tctc\\tctc_btn_init_div_behaviour.bmp").c_str(), 511,
                    MCREATE_ATTACK_TIME, 603, 458, 5, true, false, CPoint2i(0, 0));
  // The weather chances beside it: snow or rain by the season, fog always.
  const struct {
    int32_t nLabel;
    const char* pszTag;
    int32_t y;
  } kWeather[] = {{24, "LOCALTEXT_Brask_TCTC_WEATHER_REPORT_SNOW_PERCENTAGE_LABEL", 462},
                  {22, "LOCALTEXT_Brask_TCTC_WEATHER_REPORT_RAIN_PERCENTAGE_LABEL", 462},
                  {20, "LOCALTEXT_Brask_TCTC_WEATHER_REPORT_FOG_PERCENTAGE_LABEL", 482}};
  for (const auto& w : kWeather) {
    s.NewTextBlockLike(w.nLabel, DLG_GetTextBlockByTag(w.pszTag), CPoint2i(760, w.y));
    s.NewTextBlock(w.nLabel + 1, 12, u"", CPoint2i(880, w.y));
  }
  // The order matters: the selection, then the attack time, then the chances derived from it must
  // be set before ShowFields displays them, and the blocks it fills must exist already.
  FindBattlefields();
  m_nAttackTime = 3;
  UpdateWeather();
  ShowFields();
  return 0;
}

void CDDModeMultiCreateGame::FindBattlefields() {
  m_Maps.clear();
  const std::string strPattern = std::string(FILE_GetTerrainFolder()) + "*.ted";
  // Drops the four characters of ".ted" from each name; directories and a name with nothing before
  // the ending are passed over.
  for (const plat::FindData& f : plat::FindFiles(strPattern.c_str()))
    if (!f.isDirectory && f.name.size() > 4) m_Maps.push_back(f.name.substr(0, f.name.size() - 4));
  m_nFirstShownMap = m_Maps.empty() ? -1 : MCREATE_FIRST_MAP;
  m_nSelectedMap = m_nFirstShownMap;
  // Three battlefields give a last id of 11. None gives 8, one below the first id, so loops from
  // the first to the last id do not run and ChooseMap refuses every id.
  m_nLastMap = MCREATE_FIRST_MAP + static_cast<int32_t>(m_Maps.size()) - 1;
  // The list and the ids are complete even without a scene; only the previews need one.
  if (!m_pStaticScene) return;
  for (size_t i = 0; i < m_Maps.size(); ++i) {
    CMyString strMinimap;
    FILE_GetMinimapFileName(m_Maps[i].c_str(), strMinimap);
    const int32_t nID = MCREATE_FIRST_MAP + static_cast<int32_t>(i);
    if (CDDSprite* p = m_pStaticScene->NewSprite3(strMinimap.GetString(), nID, nID, 1, 1, 0, 170, 3, false)) {
      // Placed after loading because the position depends on the picture's width. Previews from
      // the sixth on are hidden until PageMaps gives them a slot.
      p->SetPosition(PreviewX(static_cast<int>(i), p->m_nWidth), 170, false);
      p->SetVisible(i < 5);
      // Only the chosen battlefield's preview shows whole.
      p->SetTranslucent(true, false);
      p->SetAlpha(i == 0 ? 1.0f : 0.5f);
    }
  }
}

void CDDModeMultiCreateGame::PageMaps(bool bForward) {
  if (m_Maps.empty()) return;
  if (bForward)
    m_nFirstShownMap = m_nFirstShownMap < m_nLastMap - 5 ? m_nFirstShownMap + 5 : MCREATE_FIRST_MAP;
  else
    m_nFirstShownMap = m_nFirstShownMap < 14 ? m_nLastMap + m_nFirstShownMap - 13 : m_nFirstShownMap - 5;
  if (!m_pStaticScene) return;
  // Hides all previews before the new page is shown, since a page may wrap and share previews with
  // the last one. The selection and its full opacity are not touched by paging.
  for (int32_t id = MCREATE_FIRST_MAP; id <= m_nLastMap; ++id)
    if (CDDSprite* p = m_pStaticScene->GetSprite(id)) p->SetVisible(false);
  int32_t id = m_nFirstShownMap;
  // The limit by the number of battlefields keeps a short list from wrapping round to a preview
  // that already has its slot on this page.
  for (int k = 0; k < 5 && k < static_cast<int>(m_Maps.size()); ++k) {
    if (CDDSprite* p = m_pStaticScene->GetSprite(id)) {
      p->SetPosition(PreviewX(k, p->m_nWidth), 170, false);
      p->SetVisible(true);
    }
    // After the last id comes the first, so a page near the end is filled up: with 12 battlefields
    // (ids 9 to 20) and 19 first, the slots show 19, 20, 9, 10 and 11.
    id = id == m_nLastMap ? MCREATE_FIRST_MAP : id + 1;
  }
}

void CDDModeMultiCreateGame::ChooseMap(int32_t nSpriteID) {
  if (nSpriteID < MCREATE_FIRST_MAP || nSpriteID > m_nLastMap) return;
  if (m_pStaticScene) {
    // The old choice is dimmed before the new one is brightened; the other way round, choosing the
    // selected battlefield again would leave it dimmed.
    if (CDDSprite* p = m_pStaticScene->GetSprite(m_nSelectedMap)) p->SetAlpha(0.5f);
    if (CDDSprite* p = m_pStaticScene->GetSprite(nSpriteID)) p->SetAlpha(1.0f);
  }
  m_nSelectedMap = nSpriteID;
  ShowFields();
}

void CDDModeMultiCreateGame::StepAttackTime() {
  m_nAttackTime = NextAttackTime(m_nAttackTime);
  // Must come before ShowFields, which displays the chances computed here.
  UpdateWeather();
  ShowFields();
}

void CDDModeMultiCreateGame::UpdateWeather() {
  // Dawn is the hour before sunrise and morning the hour after it, so both follow the date;
  // afternoon is fixed at 13. The hour is set before the chances are read from the same date, and
  // Create later passes that date on. Another value leaves hour and chances as they were.
  switch (m_nAttackTime) {
    case 0: m_Date.SetHour(m_Date.GetSunriseHour() - 1); break;
    case 1: m_Date.SetHour(m_Date.GetSunriseHour() + 1); break;
    case 3: m_Date.SetHour(13); break;
    default: return;
  }
  m_nSnowChance = static_cast<int32_t>(m_Date.GetSnowChance());
  m_nRainChance = static_cast<int32_t>(m_Date.GetRainChance());
  m_nFogChance = static_cast<int32_t>(m_Date.GetFogChance());
}

int32_t CDDModeMultiCreateGame::TextOfField(int32_t nField) {
  // These are text block ids, not sprite ids: the port box is sprite 2, but its text is block 1.
  return nField == MCREATE_NAME_BOX ? 3 : nField == MCREATE_PORT_BOX ? 1 : nField == MCREATE_GOLD_BOX ? 5 : -1;
}

int32_t CDDModeMultiCreateGame::LabelOfField(int32_t nField) {
  const int32_t nText = TextOfField(nField);
  // A label's id is one below its text's, so name, port and gold have labels 2, 0 and 4. No field
  // stays -1 instead of becoming -2.
  return nText < 0 ? -1 : nText - 1;
}

void CDDModeMultiCreateGame::SetActiveField(int32_t nField) {
  m_nActiveField = nField;
  // Restarts the blink interval, so a caret just placed stays visible for a full 500 ms.
  m_dwLastBlinkTime = plat::GetTime();
  if (!m_pStaticScene) return;
  // Releases the other boxes in the same pass, so at most one shows pressed; -1 matches none and
  // releases all three.
  for (int32_t f : {MCREATE_NAME_BOX, MCREATE_PORT_BOX, MCREATE_GOLD_BOX})
    if (auto* p = dynamic_cast<CDDCmdBtn*>(m_pStaticScene->GetSprite(f))) p->SetPressed(f == nField);
  PlaceCaret();
}

void CDDModeMultiCreateGame::PlaceCaret() {
  CTextBlock* pCaret = m_pStaticScene ? m_pStaticScene->GetTextBlock(MCREATE_CARET_TEXT) : nullptr;
  if (!pCaret) return;
  // Without an active field there is no text to follow, and the caret is hidden below.
  const CTextBlock* pText = m_nActiveField != -1 ? m_pStaticScene->GetTextBlock(TextOfField(m_nActiveField)) : nullptr;
  if (!pText) {
    pCaret->m_dwFlags |= RF_HIDDEN;
    return;
  }
  // Measured in the text's own font, so that the caret lands right behind the last character; an
  // empty text puts it at the text's start.
  const int nWidth = pText->GetText() ? GAME_GetStringSize(pText->GetText(),
                                                           FindOrLoadFont(g_FontManager, pText->m_nFontID), 0).m_nCX
                                      : 0;
  pCaret->m_nX = pText->m_nX + nWidth;
  pCaret->m_nY = pText->m_nY;
  pCaret->m_dwFlags &= ~RF_HIDDEN;
}

HRESULT CDDModeMultiCreateGame::SpecificAction() {
  // The caret blinks while a plate takes text.
  if (m_nActiveField != -1 && m_pStaticScene && plat::GetTime() - m_dwLastBlinkTime >= MCREATE_CARET_BLINK_MS)
    if (CTextBlock* p = m_pStaticScene->GetTextBlock(MCREATE_CARET_TEXT)) {
      // Toggling the flag gives half a second shown and half a second hidden; PlaceCaret hides the
      // caret for good when typing ends.
      p->m_dwFlags ^= RF_HIDDEN;
      m_dwLastBlinkTime = plat::GetTime();
    }
  return CDDMode::SpecificAction();
}

void CDDModeMultiCreateGame::ShowFields() {
  if (!m_pStaticScene) return;
  if (CTextBlock* p = m_pStaticScene->GetTextBlock(3)) p->SetText(m_szSessionName);
  if (CTextBlock* p = m_pStaticScene->GetTextBlock(1)) p->SetText(m_szPort);
  if (CTextBlock* p = m_pStaticScene->GetTextBlock(5)) p->SetTextFromNarrow(m_szGold);
  // Only after the texts are set, because the caret's place is measured from the new text.
  if (m_nActiveField != -1) PlaceCaret();
  // With nothing selected, -1 gives index -10, which the range check turns into an empty name.
  const int nIndex = m_nSelectedMap - MCREATE_FIRST_MAP;
  if (CTextBlock* p = m_pStaticScene->GetTextBlock(10))
    p->SetTextFromNarrow(nIndex >= 0 && nIndex < static_cast<int>(m_Maps.size()) ? m_Maps[nIndex].c_str() : "");
  if (auto* pTime = dynamic_cast<CDDCmdBtn*>(m_pStaticScene->GetSprite(MCREATE_ATTACK_TIME)))
    DLG_SetButtonLabel(pTime,
                       m_nAttackTime == 0   ? "LOCALTEXT_Brask_TCTC_BUTTON_LABEL_ATTACK_TIME_DAWN"
                       : m_nAttackTime == 1 ? "LOCALTEXT_Brask_TCTC_BUTTON_LABEL_ATTACK_TIME_MORNING"
                                            : "LOCALTEXT_Brask_TCTC_BUTTON_LABEL_ATTACK_TIME_AFTER_NOON",
                       m_nAttackTime == 0 ? 15 : m_nAttackTime == 1 ? 16 : 17, CPoint2i(2, 2));
  // Season 0 shows the snow chance and hides rain; any other season does the reverse.
  const bool bWinter = m_Date.GetSeason() == 0;
  auto chance = [&](int32_t nLabel, bool bShown, int32_t nPercent) {
    char sz[16];
    std::snprintf(sz, sizeof sz, "%d%%", static_cast<int>(nPercent));
    // Label and value are shown or hidden together, and the value is rewritten even while hidden.
    for (int32_t nID : {nLabel, nLabel + 1})
      if (CTextBlock* p = m_pStaticScene->GetTextBlock(nID)) {
        if (nID == nLabel + 1) p->SetTextFromNarrow(sz);
        if (bShown)
          p->m_dwFlags &= ~RF_HIDDEN;
        else
          p->m_dwFlags |= RF_HIDDEN;
      }
  };
  chance(24, bWinter, m_nSnowChance);
  chance(22, !bWinter, m_nRainChance);
  chance(20, true, m_nFogChance);
}

// Returns true when the key changed the text or ended the entry, false when it was refused. Enter
// keeps the text and only takes the field out of use.
bool CDDModeMultiCreateGame::TypeChar(int32_t nField, int c) {
  if (nField == MCREATE_GOLD_BOX) {
    const size_t n = std::strlen(m_szGold);
    // Backspace in an empty field matches no branch and is refused, so n - 1 cannot go below zero.
    if (c == 8 && n) {
      m_szGold[n - 1] = 0;
    } else if (c == 10 || c == 13) {
      SetActiveField(-1);
    } else if (c >= '0' && c <= '9' && n < 6) {
      // n is at most 5 here, so the new terminator lands at index 6 at the latest, the last of the
      // seven.
      m_szGold[n] = static_cast<char>(c);
      m_szGold[n + 1] = 0;
    } else {
      return false;
    }
    ShowFields();
    return true;
  }
  char16_t* pText = nField == MCREATE_NAME_BOX ? m_szSessionName : nField == MCREATE_PORT_BOX ? m_szPort : nullptr;
  if (!pText) return false;
  // One less than each array's size, which leaves room for the terminator.
  const size_t nMax = nField == MCREATE_NAME_BOX ? 51 : 9;
  size_t n = 0;
  while (pText[n]) ++n;
  if (c == 8 && n) {
    pText[n - 1] = 0;
  } else if (c == 10 || c == 13) {
    SetActiveField(-1);
  } else {
    // The name takes ASCII 32 to 126, the port digits only. A backspace in an empty text arrives
    // here as 8 and is refused by both.
    const bool bAccepted = nField == MCREATE_NAME_BOX ? c >= 32 && c <= 126 : c >= '0' && c <= '9';
    if (!bAccepted || n >= nMax) return false;
    pText[n] = static_cast<char16_t>(c);
    pText[n + 1] = 0;
  }
  ShowFields();
  return true;
}

bool CDDModeMultiCreateGame::Create() {
  // Logs the tag, shows it when there is a scene and returns false, so that each check below can
  // end with it directly.
  auto popup = [&](const char* pszTag) {
    LogMessage(LOG_WARNING, "CDDModeMultiCreateGame: %s\n", pszTag);
    if (m_pStaticScene)
      NewDialog(new CDDDlgClickableImage(CPoint2i(213, 171), pszTag,
                                         FILE_AddVariantFolder("Images\\multi\\dlg_bkgnd_default.bmp").c_str(),
                                         CPoint2i(50, 50), false));
    return false;
  };
  // The session layer is started only when there is none yet. After a failure it is freed again,
  // and closing the pop-up then leads to the menu through HandleDialogClosing.
  if (!g_pDPlayManager && FAILED(GAME_InitDirectPlay())) {
    GAME_FreeDirectPlay();
    LogMessage(75, "CDDModeMultiSetup: DirectPlay init failed.\n");
    return popup("LOCALTEXT_MULTICONNECT_NO_DP");
  }
  // An empty text parses as 0 and is refused like any amount below 500; 500 itself passes.
  const long nGold = std::strtol(m_szGold, nullptr, 10);
  if (nGold < MCREATE_MIN_GOLD) return popup("LOCALTEXT_MULTICREATEGAME_NOT_ENOUGH_GOLD_MSG");
  uint32_t dwPort = 0;
  if (!MULTI_ParsePort(m_szPort, &dwPort)) return popup("LOCALTEXT_MULTICONNECT_BAD_PORT");
  // Written only once all checks have passed, so a refused attempt leaves the game description as
  // it was.
  m_GameInfo.m_nGold = static_cast<int32_t>(nGold);
  m_GameInfo.m_nWeather = 0;
  m_GameInfo.m_nCreateOption = 1;
  m_GameInfo.m_nAttackTime = m_nAttackTime;
  m_GameInfo.SetDate(m_Date);
  const int nIndex = m_nSelectedMap - MCREATE_FIRST_MAP;
  m_GameInfo.m_strBattlefield.AssignText(nIndex >= 0 && nIndex < static_cast<int>(m_Maps.size())
                                             ? m_Maps[static_cast<size_t>(nIndex)].c_str()
                                             : "");
  // Also false, without a pop-up, when a mode change is not allowed or already under way.
  return SignalModeChange(MODE_MSETUP) != nullptr;
}

LRESULT CDDModeMultiCreateGame::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  if (nMessage == plat::WM_CHAR && m_nActiveField != -1) {
    (void)TypeChar(m_nActiveField, static_cast<signed char>(wParam & 0xFF));
  } else if (nMessage == plat::WM_LBUTTONUP && m_pStaticScene) {
    const CPoint2i pt(plat::GET_X_LPARAM(lParam), plat::GET_Y_LPARAM(lParam));
    // A sprite flagged hidden takes no click: previews of other pages stay in the scene and may
    // still lie where visible ones now stand.
    auto hit = [&](int32_t nID) {
      const CDDSprite* p = m_pStaticScene->GetSprite(nID);
      return p && !(p->m_dwFlags & RF_HIDDEN) && p->HitTest(pt, true, false, false);
    };
    int32_t nActive = -1;
    for (int32_t f : {MCREATE_NAME_BOX, MCREATE_PORT_BOX, MCREATE_GOLD_BOX})
      if (hit(f)) nActive = f;
    // Runs for every click before the buttons are tried, so a click outside the three boxes ends
    // the typing.
    SetActiveField(nActive);
    if (hit(MCREATE_CREATE))
      (void)Create();
    else if (hit(MCREATE_BACK))
      SignalModeChange(MODE_MCONN);
    else if (hit(MCREATE_ATTACK_TIME))
      StepAttackTime();
    else if (hit(MCREATE_MAPS_BACK) || hit(MCREATE_MAPS_FORWARD))
      PageMaps(hit(MCREATE_MAPS_FORWARD));
    else
      for (int32_t id = MCREATE_FIRST_MAP; id <= m_nLastMap; ++id)
        if (hit(id)) ChooseMap(id);
  }
  return CDDMode::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
}

int CDDModeMultiCreateGame::HandleDialogClosing(CDDDialog* pDialog) {
  // Without a session manager no game can be hosted, so closing the pop-up leaves for the menu.
  // With one, as after a gold or port message, the player stays and can correct the entry.
  if (!g_pDPlayManager) SignalModeChange(MODE_MENU);
  return CDDMode::HandleDialogClosing(pDialog);
}

CDDInterModeData* CDDModeMultiCreateGame::SignalModeChange(int nNextMode) {
  // Checked before anything is allocated, so a second click on Create or Back returns null and
  // changes nothing.
  if (!m_bModeChangeAllowed || m_bModeChangeSignalled) return nullptr;
  CMultiSetupInfo* pSetup = nullptr;
  if (nNextMode == MODE_MSETUP) {
    pSetup = new CMultiSetupInfo;
    pSetup->m_GameInfo.CopyFrom(m_GameInfo);
    // Without options, the version copied along with m_GameInfo stays.
    if (g_pOptions) pSetup->m_GameInfo.m_strVersion.Assign(g_pOptions->m_strVersionText.GetString());
    CreateCopy(pSetup->m_szSessionName, m_szSessionName, 51);
    CreateCopy(pSetup->m_szPlayerName, m_CreateInfo.m_szPlayerName, 10);
    CreateCopy(pSetup->m_szPort, m_szPort, 9);
    // The lobby takes its role from this flag: its IsLocalHost returns it.
    pSetup->m_bIsHost = true;
  }
  CDDInterModeData* pRecord = CDDMode::SignalModeChange(nNextMode);
  // The mode record receives the setup data when both exist. Otherwise the setup is deleted here,
  // so a refused change leaks nothing; for other modes it is null and the delete does nothing.
  if (pRecord && pSetup)
    pRecord->SetData(pSetup);
  else
    delete pSetup;
  return pRecord;
}
