// The Irda load-game dialog, and the Irda layout the save-game dialog shares: one pop-up carrying
// the title, the slot panels with the nation of each save, and the return and delete buttons;
// only the pop-up slides.
#include <cstdio>
#include <string>

#include "dialogs/DDDlgLoadGame.h"
#include "dialogs/DialogParts.h"
#include "engine2d/text/TextFitting.h"
#include "platform/Clock.h"
#include "shell/FileDefs.h"

namespace {

constexpr int32_t kIrdaFlagBackgrounds = 5;  // + nation colour: image sets 5..22
// Only y is animated; x keeps the value given when the pop-up is created.
const CPoint2i kIrdaRest(304, 0);
// The slide covers one pixel per millisecond, so this number is also the distance in pixels: the
// pop-up starts 700 above its rest position, and InitIrda creates it at y -700 to match.
constexpr uint32_t kIrdaSlideMs = 700;
constexpr int32_t kIrdaFontDefault = 0;
constexpr int32_t kIrdaFontItalic = 28;
const char* const kIrdaQuestionKey = "LOCALTEXT_Irda_CMN_DELETE_SAVED_SLOT";
constexpr int kIrdaGameStartSound = 20;

}  // namespace

// The panel rest position is set before Init runs, and it equals the x of 68 at which InitIrda
// places the panels.
CDDDlgLoadGameIrda::CDDDlgLoadGameIrda() {
  m_nPanelRestX = 68;
  CDDDlgLoadGameIrda::Init();
}

// The result is 0 even when InitIrda stopped early because the pop-up could not be made.
int CDDDlgLoadGameIrda::Init() {
  InitIrda("LOCALTEXT_Irda_LOADGAME_LOADGAMETITLE");
  return 0;
}

// Builds the whole dialog above its rest position: the shared image sets first, then the pop-up
// with its title and buttons, then one panel per slot. Image sets 3 and 4 must exist before the
// slot loop, which fetches them by number. The key names the title text, the one thing a caller
// can vary.
void CDDDlgLoadGame::InitIrda(const char* pszTitleKey) {
  for (int32_t c = 0; c < SAVEDSLOT_COLOUR_COUNT; ++c) {
    char szRel[128];
    std::snprintf(szRel, sizeof szRel,
                  "images\\cmn\\nationflags\\cmn_btn_NationFlagBkgnd%sMini.bmp",
                  FILE_GetColourWord(c));
    // ShowIrdaSlotInfo finds the background again by adding the nation's colour to the same base,
    // so both places must number the sets alike.
    NewImageSet(std::string(FILE_AddVariantFolder(szRel)).c_str(), kIrdaFlagBackgrounds + c, 1, 2,
                false);
  }
  // The returned string is a temporary that lives to the end of the full expression, long enough
  // for the c_str() handed to each call below.
  const auto V = [](const char* pszRel) { return std::string(FILE_AddVariantFolder(pszRel)); };
  CDDSprite* pPopup = NewSprite3(V("Images\\options\\options_PopUp.bmp").c_str(), 0,
                                 LOADGAME_BACKDROP, 1, 1, kIrdaRest.m_nX, -700, 1, true);
  if (!pPopup) return;
  CTextBlock* pTitle = DLG_CopyTextBlock(DLG_GetTextBlockByTag(pszTitleKey), 0);
  pTitle->m_nX = 170;
  pTitle->m_nY = 100;
  pTitle->m_nZ = pPopup->m_nZ + 1;
  pPopup->SetCaption(pTitle);
  NewChildSprite3(pPopup, V("images\\cmn\\cmn_btn_Return.bmp").c_str(), 1, LOADGAME_RETURN, 1, 2,
                  311, 619, 2, true);
  NewChildSprite3(pPopup, V("images\\cmn\\cmn_btn_delete_save.bmp").c_str(), 2, LOADGAME_DELETE, 1,
                  2, 214, 619, 2, true);
  // No slot is selected yet; a mouse press on a slot that holds a save turns the button on.
  EnableDelete(false);
  NewImageSet(V("Images\\options\\options_save_slots.bmp").c_str(), 3, 1, 2, true);
  NewImageSet(V("images\\options\\options_btn_MenuItem.bmp").c_str(), 4, 1, 2, true);

  // Panels are stacked by their real height plus a gap of 2: with a height of 90 they would sit at
  // 130, 222 and 314. A panel that cannot be made takes no room, and its slot is not read.
  int32_t y = 130;
  for (int s = 0; s < SAVEDSLOT_COUNT; ++s) {
    CDDSprite* pPanel = NewSprite2(pPopup, GetImageSet(3), LOADGAME_PANEL + s, 68, y, 1);
    if (!pPanel) continue;
    const int32_t z = pPanel->m_nZ + 1;
    if (CDDSprite* pLatest = NewSprite2(pPanel, GetImageSet(4), LOADGAME_LATEST + s, 10, 64, z)) {
      // The "latest" texts take ids from 1 and the "empty" texts from 7, so the two ranges stay
      // apart for up to six slots.
      CTextBlock* pText = DLG_CopyTextBlock(
          DLG_GetTextBlockByTag("LOCALTEXT_Irda_SAVEGAME_LATEST_SAVE_SLOT"), s + 1);
      pText->m_nX = 5;
      pText->m_nY = 5;
      pText->m_nZ = z;
      pLatest->SetCaption(pText);
      pLatest->SetVisible(false);
    }
    // A slot starts out looking empty: this sprite stays visible and the "latest" one is hidden
    // until ShowIrdaSlotInfo finds both by id and changes them. They therefore have to exist
    // before the slot is read.
    if (CDDSprite* pEmpty = NewSprite2(pPanel, GetImageSet(4), LOADGAME_EMPTY + s, 5, 5, 10)) {
      CTextBlock* pText = DLG_CopyTextBlock(
          DLG_GetTextBlockByTag("LOCALTEXT_Irda_SAVEGAMEMENU_SAVE_SLOT_EMPTY"), s + 7);
      pText->m_nX = 5;
      pText->m_nY = 5;
      pText->m_nZ = pEmpty->m_nZ + 1;
      pEmpty->SetCaption(pText);
    }
    ReadSlot(s);
    y += pPanel->m_nHeight + 2;
  }
  MarkLatestSaveSlot();
  // The clock starts last, so the time spent loading images and reading saves does not eat into
  // the slide.
  m_dwSlideStartTime = plat::GetTime();
}

int CDDDlgLoadGameIrda::HandleDialogClosing(CDDDialog* pChild) {
  return HandleDeleteQuestionClosing(pChild, kIrdaQuestionKey);
}

int32_t CDDDlgLoadGameIrda::GetSlotPictureImageSet(const char* pszPath, int32_t nNumber) {
  return IrdaPortraitSet(pszPath, nNumber);
}

int32_t CDDDlgLoadGameIrda::GetOrLoadButtonImageSet(const char* pszPath, int32_t nNationID) {
  return IrdaFlagSet(pszPath, nNationID);
}

void CDDDlgLoadGameIrda::ShowSlotInfo(int nSlot, CSavedGameSlotInfo info) {
  ShowIrdaSlotInfo(nSlot, info);
}

void CDDDlgLoadGameIrda::PopupSlideAnimation() { IrdaSlide(); }

int CDDDlgLoadGameIrda::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                              LPARAM lParam, bool* pbPass) {
  HandleIrdaMessage(nMessage, lParam, kIrdaQuestionKey);
  return CDDDlgLoadGame::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}

// Gives the image set id of a ruler's portrait. Numbers outside 0 to LOADGAME_SET_RANGE - 1 give
// -1, which keeps the ids inside the block reserved for portraits.
int32_t CDDDlgLoadGame::IrdaPortraitSet(const char* pszPath, int32_t nNumber) {
  if (nNumber < 0 || nNumber >= LOADGAME_SET_RANGE) return -1;
  return LoadPictureSet(pszPath, LOADGAME_PORTRAIT_SETS + nNumber, 2);
}

// Loads a nation's flag on first use and reuses the set afterwards, so slots of the same nation
// share one set. The path matters only for that first load. A bad id or a failed load gives -1.
int32_t CDDDlgLoadGame::IrdaFlagSet(const char* pszPath, int32_t nNationID) {
  if (nNationID < 0 || nNationID >= LOADGAME_SET_RANGE) return -1;
  const int32_t nSetID = LOADGAME_FLAG_SETS + nNationID;
  if (!GetImageSet(nSetID) && !NewButtonImageSet(pszPath, nSetID, -1, false)) return -1;
  return nSetID;
}

// Fills one slot's panel from a save and switches it from empty to used. Without a panel it
// returns before touching anything, so the slot keeps its empty mark.
void CDDDlgLoadGame::ShowIrdaSlotInfo(int nSlot, const CSavedGameSlotInfo& info) {
  CDDSprite* pPanel = GetSprite(LOADGAME_PANEL + nSlot);
  if (!pPanel) return;
  const int32_t z = pPanel->m_nZ + 1;
  if (CDDSprite* p =
          SlotElement(nSlot, LOADGAME_SLOT_NAME, {20, 15}, {-1, -1}, kIrdaFontDefault, z)) {
    p->m_pCaption->SetTextFromNarrow(info.m_strSlotName.GetString());
    // The name starts at x 20 and is fitted to 180, so it ends by x 200, where the save date
    // begins. The text has to be set before it can be fitted.
    GAME_FitTextToWidth(p->m_pCaption, 180, -1, 1);
  }
  if (CDDSprite* p =
          SlotElement(nSlot, LOADGAME_SAVE_DATE, {200, 15}, {-1, -1}, kIrdaFontItalic, z))
    p->m_pCaption->SetTextFromNarrow(info.m_strSaveDate.GetString());
  if (CDDSprite* p =
          SlotElement(nSlot, LOADGAME_SAVE_TIME, {265, 15}, {-1, -1}, kIrdaFontItalic, z))
    p->m_pCaption->SetTextFromNarrow(info.m_strSaveTime.GetString());
  // The nation: its colour's flag background with the flag on top.
  if (info.m_nNationColor >= 0)
    SlotPicture(nSlot, LOADGAME_FLAG_BKGND, kIrdaFlagBackgrounds + info.m_nNationColor, {15, 32},
                1);
  SlotPicture(nSlot, LOADGAME_FLAG,
              IrdaFlagSet(info.m_strNationFlagImage.GetString(), info.m_nNationID),
              {15, 32}, 5);
  SlotLabel(SlotElement(nSlot, LOADGAME_NATION_LABEL, {46, 15}, {46, 15}, -1, z),
            "LOCALTEXT_Irda_SAVEGAMEMENU_NATION_NAME_LABEL");
  if (CDDSprite* p =
          SlotElement(nSlot, LOADGAME_NATION_NAME, {101, 15}, {101, 15}, kIrdaFontDefault, z))
    p->m_pCaption->SetText(info.m_wstrNationName.GetString());
  // The portrait goes to the right of the flag, so the flag must be placed first to know its
  // width: a width of 26 gives x 15 + 26 + 5 = 46, and no flag gives 20.
  const CDDSprite* pFlag = GetSprite(LOADGAME_FLAG + nSlot);
  const int32_t nFlagWidth = pFlag ? pFlag->m_nWidth : 0;
  SlotPicture(nSlot, LOADGAME_PORTRAIT,
              GetSlotPictureImageSet(info.m_strRulerPortraitImage.GetString(), info.m_nRulerID),
              {15 + nFlagWidth + 5, 32}, 1);
  SlotLabel(SlotElement(nSlot, LOADGAME_RULER_LABEL, {46, 23}, {46, 23}, -1, z),
            "LOCALTEXT_Irda_OPTIONS_SAVE_RULER_LABEL");
  if (CDDSprite* p =
          SlotElement(nSlot, LOADGAME_RULER_NAME, {101, 23}, {101, 23}, kIrdaFontDefault, z))
    p->m_pCaption->SetText(info.m_wstrRulerName.GetString());
  SlotLabel(SlotElement(nSlot, LOADGAME_DATE_LABEL, {46, 31}, {46, 31}, -1, z),
            "LOCALTEXT_Irda_OPTIONS_SAVE_CMP_DATE_LABEL");
  if (CDDSprite* p =
          SlotElement(nSlot, LOADGAME_CAMPAIGN_DATE, {101, 31}, {101, 31}, kIrdaFontDefault, z)) {
    p->m_pCaption->SetText(info.m_wstrCampaignDate.GetString());
    GAME_FitTextToWidth(p->m_pCaption, 115, -1, 1);
  }
  if (m_bAnySaveExists)
    if (CDDSprite* p = GetSprite(LOADGAME_LATEST + nSlot)) p->SetVisible(true);
  if (CDDSprite* p = GetSprite(LOADGAME_EMPTY + nSlot)) p->SetVisible(false);
  // The mouse handler reads this mark both to enable the delete button and to decide whether a
  // release may ask for deletion.
  m_abSlotEmpty[nSlot] = false;
}

// Works out y from the time elapsed, not from the last position, so a late frame does not slow the
// slide. At 250 ms the pop-up is at -450 when opening and at -250 when closing.
void CDDDlgLoadGame::IrdaSlide() {
  CDDSprite* pPopup = GetSprite(LOADGAME_BACKDROP);
  if (!pPopup) return;
  const int32_t nRestY = kIrdaRest.m_nY;
  const int32_t h = pPopup->m_nHeight;
  // The slide has ended once the pop-up is at rest or fully above the screen. The close request
  // waits for this point, so after Return the dialog stays until the pop-up has gone.
  if ((m_bOpening && pPopup->m_nY >= nRestY) || (!m_bOpening && pPopup->m_nY <= nRestY - h)) {
    if (m_nExitCode == 0) m_bCloseRequested = true;
    return;
  }
  // Unsigned subtraction gives the right elapsed time even if the millisecond clock wraps round.
  const uint32_t t = plat::GetTime() - m_dwSlideStartTime;
  const int32_t nT = static_cast<int32_t>(t < kIrdaSlideMs ? t : kIrdaSlideMs);
  int32_t y = nRestY;
  if (m_bOpening)
    y = t < kIrdaSlideMs ? nRestY + nT - static_cast<int32_t>(kIrdaSlideMs) : nRestY;
  else
    y = t < kIrdaSlideMs ? nRestY - nT : nRestY - h;
  // The first step of a closing slide can also compute the rest position, so the flag keeps the
  // arrival sound from playing again.
  if (y == nRestY && !m_bFinishSoundPlayed) {
    PlayRegisteredSound("sound\\cmn\\effects\\cmnl_sfx_AnimatedPopUpFinishMoving.wav", 19);
    m_bFinishSoundPlayed = true;
  }
  pPopup->SetY(y);
}

void CDDDlgLoadGame::HandleIrdaMessage(UINT nMessage, LPARAM lParam,
                                       const char* pszQuestionKey) {
  const CPoint2i pt = DLG_MousePoint(lParam);
  CDDSprite* pReturn = GetSprite(LOADGAME_RETURN);
  CDDSprite* pDelete = GetSprite(LOADGAME_DELETE);
  const auto Hit = [&pt](const CDDSprite* p) { return p && p->HitTest(pt, false, false, false); };
  switch (nMessage) {
    case plat::WM_LBUTTONDOWN:
      if (Hit(pReturn)) pReturn->SetColumn(1);
      if (Hit(pDelete) && IsDeleteEnabled()) pDelete->SetColumn(1);
      for (int s = 0; s < SAVEDSLOT_COUNT; ++s) {
        CDDSprite* p = GetSprite(LOADGAME_PANEL + s);
        if (!Hit(p)) continue;
        m_nSelectedSlot = s;
        p->SetColumn(1);
        EnableDelete(!m_abSlotEmpty[s]);
        break;
      }
      // A press that misses the panels leaves the selection as it was, so the selected panel stays
      // lit and the others go dark.
      for (int s = 0; s < SAVEDSLOT_COUNT; ++s)
        if (CDDSprite* p = GetSprite(LOADGAME_PANEL + s); p && s != m_nSelectedSlot)
          p->SetColumn(0);
      break;
    case plat::WM_LBUTTONUP:
      // A button acts on release only while it shows its pressed cell.
      if (pDelete && pDelete->GetColumn() == 1 && Hit(pDelete) && m_nSelectedSlot >= 0 &&
          !m_abSlotEmpty[m_nSelectedSlot])
        AskDelete(pszQuestionKey, 3724, {50, 50}, {430, 273}, {505, 273}, false);
      if (pReturn && pReturn->GetColumn() == 1 && Hit(pReturn)) {
        // Return does not close the dialog here. It restarts the slide clock in the closing
        // direction and sets the exit code that IrdaSlide checks when the movement ends.
        m_bOpening = false;
        m_dwSlideStartTime = plat::GetTime();
        m_nExitCode = 0;
      }
      if (pDelete) pDelete->SetColumn(0);
      if (pReturn) pReturn->SetColumn(0);
      break;
    case plat::WM_LBUTTONDBLCLK:
      OnSlotDoubleClick(m_ptMouse);
      break;
    default:
      break;
  }
}

// Prepares a load for the campaign purpose alone; for other purposes it returns false and neither
// makes a record nor plays the sound.
bool CDDDlgLoadGameIrda::MakeLoadRecord(int nSlot) {
  if (m_nPurpose != LOADGAME_PURPOSE_CAMPAIGN) return false;
  MakeWorldRecord(nSlot);
  PlayRegisteredSound("sound\\cmn\\effects\\cmnl_sfx_GameStart.wav", kIrdaGameStartSound);
  return true;
}
