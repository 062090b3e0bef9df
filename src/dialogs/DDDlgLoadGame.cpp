/*
 * Runs the saved-game dialog in its column layout: slot panels slide in from the right, the player
 * selects one, and it is loaded or deleted. The base class builds the sprites in InitColumn, moves
 * them in ColumnSlide and answers the mouse in HandleColumnMessage, while the Brask and Ulvo
 * classes supply the layout record, the portrait sets and MakeLoadRecord. These steps share
 * m_abSlotEmpty, which tells whether a slot can be loaded or deleted, and m_nSelectedSlot, which
 * is -1 after a deletion. Choosing a slot leaves a record with a campaign file id, which the
 * opener takes through a getter before the dialog is destroyed. Return only reverses the slide;
 * ColumnSlide requests the close once that has ended.
 */
#include "dialogs/DDDlgLoadGame.h"

#include <string>

#include "campaign/tables/MissionTables.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DialogParts.h"
#include "engine2d/text/LocalTextManager.h"
#include "engine2d/text/TextFitting.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "menus/records/World2Info.h"
#include "menus/records/WorldInfo.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/SoundX.h"

namespace {

// Also the x at which panels and buttons wait beyond the right edge until ColumnSlide brings them
// in.
constexpr int32_t kLoadScreenWidth = 1024;
// The backdrop moves one pixel per millisecond, so this is its travel in pixels as well as its
// time.
constexpr uint32_t kLoadSlideMs = 700;
// Pixels per call of ColumnSlide, not per millisecond, so the speed of the panels follows how
// often it is called.
constexpr int32_t kLoadPanelStep = 55;
// Milliseconds since the slide began. The first equals kLoadSlideMs, when the backdrop has
// arrived, and each later panel waits 200 more. If SAVEDSLOT_COUNT grows, add entries here:
// missing ones become 0 and those panels lose their stagger.
constexpr uint32_t kLoadPanelDelays[SAVEDSLOT_COUNT] = {700, 900, 1100, 1300, 1500};
constexpr int32_t kLoadFontDefault = 0;
constexpr int32_t kLoadFontItalic = 28;
const CPoint2i kLoadButtonCaption(50, 12);
const CPoint2i kLoadButtonCaptionPressed(52, 14);
constexpr int32_t kLoadSoundSlideFinished = 19;
constexpr int32_t kLoadButtonGap = 3;  // between the slots and the buttons under them
constexpr uint32_t kLoadQuestionStyle =
    CONFIRM_BUTTON1 | CONFIRM_BUTTON2 | CONFIRM_LABEL_YES | CONFIRM_LABEL_NO;

// A is strictly later than B.
bool LoadIsLater(const FILETIME& a, const FILETIME& b) {
  // The high halves decide unless they are equal: high 2, low 0 is later than high 1 with any low
  // half.
  if (a.dwHighDateTime != b.dwHighDateTime) return a.dwHighDateTime > b.dwHighDateTime;
  return a.dwLowDateTime > b.dwLowDateTime;
}

// The flag is tested before the cast because static_cast checks nothing at run time. Null or a
// sprite of another kind gives null.
CDDCmdBtn* LoadAsCmdBtn(CDDSprite* p) {
  return p && (p->m_dwFlags & RF_CMDBTN) ? static_cast<CDDCmdBtn*>(p) : nullptr;
}

// The button's cell and caption place.
void LoadShowButtonCell(CDDSprite* p, int32_t nColumn, const CPoint2i& ptCaption) {
  if (!p) return;
  p->SetColumn(nColumn);
  // A sprite that is no command button still gets its cell; only the caption move is left out.
  if (CDDCmdBtn* pButton = LoadAsCmdBtn(p)) pButton->SetCaptionOffset(ptCaption);
}

}  // namespace

CDDDlgLoadGame::CDDDlgLoadGame(int32_t nType) : CDDDialog(CPoint2i(0, 0), nType, false) {}

// Frees only the records nobody took, since each getter clears its pointer. The load request is an
// array of its own and has to go before the mission record that points to it.
CDDDlgLoadGame::~CDDDlgLoadGame() {
  delete m_pWorldInfo;
  delete m_pWorld2Info;
  if (m_pMissionInfo) delete[] m_pMissionInfo->m_pLoadRequest;
  delete m_pMissionInfo;
}

// Hands the record over to the caller, who then owns it; a second call returns null. The two
// getters below work the same way.
CWorldInfo* CDDDlgLoadGame::GetWorldInfo() {
  CWorldInfo* p = m_pWorldInfo;
  m_pWorldInfo = nullptr;
  return p;
}

CWorld2Info* CDDDlgLoadGame::GetWorld2Info() {
  CWorld2Info* p = m_pWorld2Info;
  m_pWorld2Info = nullptr;
  return p;
}

CMissionInfo* CDDDlgLoadGame::GetMissionInfo() {
  CMissionInfo* p = m_pMissionInfo;
  m_pMissionInfo = nullptr;
  return p;
}

int CDDDlgLoadGame::SpecificAction() {
  PopupSlideAnimation();
  return CDDDialog::SpecificAction();
}

int CDDDlgLoadGame::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                          LPARAM lParam, bool* pbPass) {
  return CDDDialog::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}

// ---- slots ----

void CDDDlgLoadGame::ReadSlot(int nSlot) {
  CSavedGameSlotInfo info;
  bool bFound = false;
  // A damaged descriptor is shown as an empty slot: nothing of it can be trusted, and a load
  // of it would hand a campaign the player never saw described.
  if (SAVEDSLOT_ReadSlot(nSlot, &info, &bFound)) {
    // Set before ShowSlotInfo because ShowColumnSlotInfo reads it to decide whether to show the
    // slot's "latest" mark.
    m_bAnySaveExists = true;
    m_abSlotEmpty[nSlot] = false;
    ShowSlotInfo(nSlot, info);
    if (CDDSprite* pEmpty = GetSprite(LOADGAME_EMPTY + nSlot)) pEmpty->SetVisible(false);
  } else {
    m_abSlotEmpty[nSlot] = true;
  }
}

// Moves the "latest" mark to the slot whose descriptor file was written last. The mark moves each
// time a later file turns up: with write times 5, 9 and 7 it goes to slot 0, then slot 1, and
// stays there. The flag for any save is worked out afresh on the way.
void CDDDlgLoadGame::MarkLatestSaveSlot() {
  m_bAnySaveExists = false;
  FILETIME newest{};
  for (int s = 0; s < SAVEDSLOT_COUNT; ++s) {
    if (m_abSlotEmpty[s]) continue;  // no descriptor, or one that was refused
    const std::string strPath = SAVEDSLOT_GetDescriptorPath(s);
    CFileStream fs;
    if (strPath.empty() || !fs.Open(strPath.c_str(), "rb")) continue;
    FILETIME written{};
    if (!fs.GetFileTime(nullptr, nullptr, &written)) continue;
    m_bAnySaveExists = true;
    // Strictly later, so of two equal times the lower slot keeps the mark.
    if (!LoadIsLater(written, newest)) continue;
    newest = written;
    for (int j = 0; j < SAVEDSLOT_COUNT; ++j)
      if (CDDSprite* p = GetSprite(LOADGAME_LATEST + j)) p->SetVisible(j == s);
  }
}

void CDDDlgLoadGame::DeleteSaveSlot(int nSlot) {
  // Also catches -1, the value of m_nSelectedSlot when nothing is selected.
  if (nSlot < 0 || nSlot >= SAVEDSLOT_COUNT) return;
  // A missing file is no error: the slot is empty either way.
  (void)plat::DeleteFile(SAVEDSLOT_GetDescriptorPath(nSlot).c_str());
  (void)plat::DeleteFile(SAVEDSLOT_GetCampaignPath(nSlot).c_str());
  if (CDDSprite* pPanel = GetSprite(LOADGAME_PANEL + nSlot)) {
    // The children are hidden one by one and the panel itself stays, as an empty slot still shows
    // its frame. This covers the "latest" mark and the "empty" text too.
    for (CDDSprite* pChild : pPanel->m_listChildren.m_lstSprites) {
      pChild->SetVisible(false);
      pChild->SetVisibilityChangeable(false);
    }
    pPanel->SetColumn(0);
  }
  // Set before the search for the newest save, so that this slot is passed over even if its
  // descriptor could not be deleted.
  m_abSlotEmpty[nSlot] = true;
  MarkLatestSaveSlot();
  if (CDDSprite* pEmpty = GetSprite(LOADGAME_EMPTY + nSlot)) {
    // The loop over the children locked this text as well, so it is unlocked before it is shown.
    pEmpty->SetVisibilityChangeable(true);
    pEmpty->SetVisible(true);
  }
}

// Finds or creates the text sprite with id nBaseID + nSlot under the slot's panel, so that showing
// a slot again reuses its sprites. Position, caption place and z count only at creation; a later
// call can change just the font. Returns null without a panel; any other sprite it returns has a
// caption, which the callers use unchecked.
CDDSprite* CDDDlgLoadGame::SlotElement(int nSlot, int32_t nBaseID, CPoint2i ptPos,
                                       CPoint2i ptCaption, int32_t nFontID, int32_t z) {
  CDDSprite* pPanel = GetSprite(LOADGAME_PANEL + nSlot);
  if (!pPanel) return nullptr;
  CDDSprite* pElement = GetSprite(nBaseID + nSlot);
  if (!pElement)
    pElement = NewSprite2(pPanel, GetImageSet(4), nBaseID + nSlot, ptPos.m_nX, ptPos.m_nY, z);
  if (!pElement) return nullptr;
  if (!pElement->m_pCaption) {
    CTextBlock* pCaption = DLG_CopyTextBlock(nullptr, nBaseID + nSlot);
    pCaption->m_nX = ptCaption.m_nX;
    pCaption->m_nY = ptCaption.m_nY;
    pCaption->m_nZ = z;
    pElement->SetCaption(pCaption);
  }
  // A negative font id leaves the caption's font alone, for labels that take it from their
  // template in SlotLabel.
  if (nFontID >= 0) pElement->m_pCaption->m_nFontID = nFontID;
  return pElement;
}

// Loads a picture once per set id: if the id is already in use, pszPath is ignored and the
// existing set serves. Returns -1 when loading fails, which SlotPicture takes as "no picture".
int32_t CDDDlgLoadGame::LoadPictureSet(const char* pszPath, int32_t nSetID, int32_t nCols) {
  if (!GetImageSet(nSetID) && !NewImageSet(pszPath, nSetID, 1, nCols, false)) return -1;
  return nSetID;
}

void CDDDlgLoadGame::SlotPicture(int nSlot, int32_t nSpriteBase, int32_t nSetID, CPoint2i ptPos,
                                 int32_t z) {
  CDDSprite* pPanel = GetSprite(LOADGAME_PANEL + nSlot);
  CDDImageSet* pSet = nSetID >= 0 ? GetImageSet(nSetID) : nullptr;
  if (!pPanel || !pSet) return;
  if (CDDSprite* p = GetSprite(nSpriteBase + nSlot)) {
    // The sprite is kept and only its picture is exchanged. The size is copied too, since the new
    // set's cells may differ from the old ones.
    p->m_pImageSet = pSet;
    p->m_nWidth = pSet->m_nCellWidth;
    p->m_nHeight = pSet->m_nCellHeight;
  } else {
    NewSprite2(pPanel, pSet, nSpriteBase + nSlot, ptPos.m_nX, ptPos.m_nY, z);
  }
}

// Copies text and font from the tagged template. A null element is accepted, so the result of
// SlotElement can be passed straight in.
void CDDDlgLoadGame::SlotLabel(CDDSprite* pElement, const char* pszKey) {
  const CTextBlock* pTemplate = DLG_GetTextBlockByTag(pszKey);
  if (!pElement || !pTemplate) return;
  pElement->m_pCaption->SetText(pTemplate->GetText());
  pElement->m_pCaption->m_nFontID = pTemplate->m_nFontID;
}

// The translucent flag is the button's disabled state itself: IsDeleteEnabled reads it back, and
// no separate field exists. Changing the flag elsewhere would switch the button on or off.
void CDDDlgLoadGame::EnableDelete(bool bEnabled) {
  CDDSprite* pDelete = GetSprite(LOADGAME_DELETE);
  if (!pDelete) return;
  pDelete->SetTranslucent(!bEnabled, true);
  pDelete->SetAlpha(bEnabled ? 1.0f : 0.5f);
}

void CDDDlgLoadGame::PlayRegisteredSound(const char* pszRelative, int nSoundID) {
  if (!g_pSoundX) return;
  g_pSoundX->NewSound(FILE_AddVariantFolder(pszRelative).c_str(), nSoundID);
  g_pSoundX->Play(nSoundID, 0, SOUNDX_CURRENT_VOLUME, SOUNDX_CENTRE_PAN, CPoint2i());
}

// Replaces any earlier record, so choosing again does not leak one. The slot becomes a file id by
// offset: slot 2 gives SAVEDSLOT_CAMPAIGN_FILE_ID + 2.
void CDDDlgLoadGame::MakeWorldRecord(int nSlot) {
  delete m_pWorldInfo;
  m_pWorldInfo = new CWorldInfo;
  m_pWorldInfo->m_eEntryKind = WORLD_ENTRY_SAVED_GAME;
  m_pWorldInfo->m_pSavedGame = new CSavedCampaignRef{-1, SAVEDSLOT_CAMPAIGN_FILE_ID + nSlot};
}

// Selects the panel under pt and, if the slot is filled and MakeLoadRecord accepts it, asks the
// dialog to close as chosen. A slot that cannot be loaded stays selected, and the search goes on
// with the panels after it.
void CDDDlgLoadGame::LoadSlotAt(const CPoint2i& pt) {
  for (int s = 0; s < SAVEDSLOT_COUNT; ++s) {
    CDDSprite* pPanel = GetSprite(LOADGAME_PANEL + s);
    if (!pPanel || !pPanel->HitTest(pt, false, false, false)) continue;
    pPanel->SetColumn(1);
    m_nSelectedSlot = s;
    // A purpose this dialog makes no record for loads nothing: closing as loaded would leave
    // the opener with no record to hand on.
    if (m_abSlotEmpty[s] || !MakeLoadRecord(s)) continue;
    m_bSlotChosen = true;
    m_bCloseRequested = true;
    return;
  }
}

// Deletes the selected slot when the closing child is the delete question answered with yes. The
// question is recognised by the text id that AskDelete stored in m_nID, so both must be given the
// same key. Afterwards nothing is selected and Delete is disabled.
int CDDDlgLoadGame::HandleDeleteQuestionClosing(CDDDialog* pChild, const char* pszQuestionKey) {
  auto* pConfirm = dynamic_cast<CDDDlgConfirm*>(pChild);
  if (!pConfirm || pChild->m_nType != DIALOG_TYPE_CONFIRM || !g_pLocalTextManager) return 0;
  if (pConfirm->m_nID != g_pLocalTextManager->FindByTag(pszQuestionKey) || !pConfirm->m_bYes)
    return 0;
  DeleteSaveSlot(m_nSelectedSlot);
  m_nSelectedSlot = -1;
  EnableDelete(false);
  return 0;
}

// ---- the column layout (Brask, Ulvo) ----

void CDDDlgLoadGame::LoadColumnImageSets() {
  struct Set {
    const char* pszPath;
    int32_t nCols;
  };
  // The index is the image set id: 0 backdrop, 1 Return, 2 Delete, 3 slot panels, 4 the carrier of
  // the texts on a panel. InitColumn and SlotElement ask for these numbers, so the order must
  // hold.
  const Set kSets[] = {{"images\\options\\options_PopUp.bmp", 1},
                       {"images\\options\\options_btn_default.bmp", 3},
                       {"images\\options\\options_btn_default.bmp", 3},
                       {"Images\\options\\options_save_slots.bmp", 3},
                       {"images\\options\\options_btn_MenuItem.bmp", 2}};
  for (int32_t id = 0; id < 5; ++id)
    NewImageSet(std::string(FILE_AddVariantFolder(kSets[id].pszPath)).c_str(), id, 1,
                kSets[id].nCols, true);
}

// Creates everything at its off-screen start: the backdrop one height above the top, the buttons
// and panels at the right edge. ColumnSlide moves them from there. m_bShowBackground must be set
// beforehand, as it decides the backdrop's visibility and the place of the buttons.
void CDDDlgLoadGame::InitColumn(const SColumnLayout& layout) {
  m_ptRest = CPoint2i(0, 0);
  m_nFirstSlotY = 73;
  LoadColumnImageSets();
  CDDImageSet* pBackSet = GetImageSet(0);
  const int32_t h = pBackSet ? pBackSet->m_nCellHeight : 0;
  // The backdrop sprite exists even when it is not shown, because ColumnSlide reads its y to know
  // how far the opening has come.
  if (CDDSprite* pBackdrop = NewSprite2(pBackSet, LOADGAME_BACKDROP, 0, -h, 1))
    pBackdrop->SetVisible(m_bShowBackground);
  CDDCmdBtn* pReturn = NewCmb1(GetImageSet(1), LOADGAME_RETURN, kLoadScreenWidth, 597, 2);
  CTextBlock* pCaption = DLG_CopyTextBlock(DLG_GetTextBlockByTag(layout.pszReturnKey), 62);
  DLG_SetButtonCaptions(pReturn, pCaption, pCaption, kLoadButtonCaption);
  CDDCmdBtn* pDelete = NewCmb1(GetImageSet(2), LOADGAME_DELETE, kLoadScreenWidth, 641, 2);
  pCaption = DLG_CopyTextBlock(DLG_GetTextBlockByTag(layout.pszDeleteKey), 63);
  DLG_SetButtonCaptions(pDelete, pCaption, pCaption, kLoadButtonCaption);
  EnableDelete(false);

  int32_t y = m_nFirstSlotY;
  for (int s = 0; s < SAVEDSLOT_COUNT; ++s) {
    CDDSprite* pPanel = NewSprite2(GetImageSet(3), LOADGAME_PANEL + s, kLoadScreenWidth, y, 2);
    if (!pPanel) continue;
    const int32_t z = pPanel->m_nZ + 1;
    if (CDDSprite* pLatest = NewSprite2(pPanel, GetImageSet(4), LOADGAME_LATEST + s, 193, 42, z)) {
      CTextBlock* pText = DLG_CopyTextBlock(DLG_GetTextBlockByTag(layout.pszLatestKey), s + 1);
      pText->m_nX = 5;
      pText->m_nY = 5;
      pText->m_nZ = z;
      pLatest->SetCaption(pText);
      pLatest->SetVisible(false);
    }
    if (CDDSprite* pEmpty = NewSprite2(pPanel, GetImageSet(4), LOADGAME_EMPTY + s, 5, 5, 10)) {
      CTextBlock* pText = DLG_CopyTextBlock(DLG_GetTextBlockByTag(layout.pszEmptyKey), s + 7);
      pText->m_nX = 73;
      pText->m_nY = 10;
      pText->m_nZ = pEmpty->m_nZ + 1;
      pEmpty->SetCaption(pText);
    }
    // Read only after the slot's "latest" and "empty" sprites exist, since showing a filled slot
    // switches both.
    ReadSlot(s);
    // A negative gap lets panels overlap: with a height of 100 and a gap of -10 they would start
    // at 73, 163, 253 and so on.
    y += pPanel->m_nHeight + layout.nPanelGap;
  }
  // Without its backdrop the column stands over the screen behind (the campaign map): the two
  // buttons go right under the slots, clear of the map's panels at the bottom.
  if (!m_bShowBackground && pReturn && pDelete) {
    pReturn->SetY(y + kLoadButtonGap);
    pDelete->SetY(pReturn->m_nY + pReturn->m_nHeight + kLoadButtonGap);
  }
  // ReadSlot has left the mark on every filled slot; this reduces it to the newest, so it has to
  // follow the loop.
  MarkLatestSaveSlot();
  // Taken last, so that the time spent loading pictures and descriptors does not eat into the
  // slide.
  m_dwSlideStartTime = plat::GetTime();
}

// Does one step of the opening or closing movement. Opening brings the backdrop down first, then
// the buttons at once and the panels one after another. Closing sends all panels right together
// while the backdrop rises.
void CDDDlgLoadGame::ColumnSlide() {
  CDDSprite* pBackdrop = GetSprite(LOADGAME_BACKDROP);
  const int32_t nRestY = m_ptRest.m_nY;
  const int32_t y0 = pBackdrop ? pBackdrop->m_nY : nRestY;
  const int32_t h = pBackdrop ? pBackdrop->m_nHeight : 0;
  bool bAllIn = true, bAllOut = true;
  // Measured before anything moves, so the end of the slide is noticed on the call after the last
  // step.
  for (int s = 0; s < SAVEDSLOT_COUNT; ++s)
    if (const CDDSprite* p = GetSprite(LOADGAME_PANEL + s)) {
      bAllIn = bAllIn && p->m_nX <= m_nPanelRestX;
      bAllOut = bAllOut && p->m_nX >= kLoadScreenWidth;
    }
  // Opening ends when backdrop and panels are in. Closing ends when the backdrop has risen by its
  // height or, with no backdrop shown, when all panels have left the screen.
  const bool bFinished = (m_bOpening && y0 >= nRestY && bAllIn) ||
                         (!m_bOpening && y0 <= nRestY - h) ||
                         (!m_bShowBackground && !m_bOpening && bAllOut);
  if (bFinished) {
    // This branch is also reached on each call after the opening has ended, so the exit code
    // decides: only the value 0, set by Return, closes the dialog.
    if (m_nExitCode == 0) m_bCloseRequested = true;
    return;
  }
  const uint32_t t = plat::GetTime() - m_dwSlideStartTime;
  const int32_t nT = static_cast<int32_t>(t < kLoadSlideMs ? t : kLoadSlideMs);
  int32_t y = nRestY;
  // While opening, y runs from -700 up to the rest position: at t = 250 with rest 0 it is -450.
  // Closing runs the other way and jumps to the full height at the end of the time. With no
  // backdrop shown, y is just -1, a value off the rest position.
  if (m_bOpening)
    y = t < kLoadSlideMs ? nRestY + nT - static_cast<int32_t>(kLoadSlideMs) : nRestY;
  else if (m_bShowBackground)
    y = t < kLoadSlideMs ? nRestY - nT : nRestY - h;
  else
    y = -1;
  for (int s = 0; s < SAVEDSLOT_COUNT; ++s) {
    CDDSprite* p = GetSprite(LOADGAME_PANEL + s);
    if (!p) continue;
    if (m_bOpening) {
      // A panel waits until the backdrop is down and its own delay is over.
      if (y < nRestY || bAllIn || t < kLoadPanelDelays[s]) continue;
      // The last step is cut so that the panel stops exactly at rest. With a rest x of 200,
      // fourteen steps of 55 lead from 1024 to 254; the next would give 199, so 200 is set. The
      // exact value matters to the equality test below.
      if (p->m_nX > m_nPanelRestX)
        p->SetX(p->m_nX - kLoadPanelStep > m_nPanelRestX ? p->m_nX - kLoadPanelStep
                                                         : m_nPanelRestX);
      if (p->m_nX == m_nPanelRestX) p->SetColumn(0);
    } else {
      if (p->m_nX < kLoadScreenWidth)
        p->SetX(p->m_nX + kLoadPanelStep < kLoadScreenWidth ? p->m_nX + kLoadPanelStep
                                                            : kLoadScreenWidth);
      if (p->m_nX == kLoadScreenWidth) p->SetColumn(0);
    }
  }
  CDDSprite* pReturn = GetSprite(LOADGAME_RETURN);
  // The buttons do not slide: they jump to the right edge when the backdrop arrives and vanish as
  // soon as closing starts. Delete is placed by the width of Return.
  const int32_t nBarX = m_bOpening && y >= nRestY
                            ? kLoadScreenWidth - (pReturn ? pReturn->m_nWidth : 0)
                            : kLoadScreenWidth;
  // The arrival can hold for many calls while the panels come in, so the flag keeps the sound to
  // one playing.
  if (y == nRestY && !m_bFinishSoundPlayed) {
    PlayRegisteredSound("sound\\cmn\\effects\\cmnl_sfx_AnimatedPopUpFinishMoving.wav",
                        kLoadSoundSlideFinished);
    m_bFinishSoundPlayed = true;
  }
  if (pBackdrop) pBackdrop->SetY(y);
  if (pReturn) pReturn->SetX(nBarX);
  if (CDDSprite* pDelete = GetSprite(LOADGAME_DELETE)) pDelete->SetX(nBarX);
}

bool CDDDlgLoadGame::IsDeleteEnabled() const {
  const CDDSprite* p = GetSprite(LOADGAME_DELETE);
  return p && !(p->m_dwFlags & RF_TRANSLUCENT);
}

void CDDDlgLoadGame::AskDelete(const char* pszQuestionKey, int32_t nBackgroundID,
                               const CPoint2i& ptText, const CPoint2i& ptYes, const CPoint2i& ptNo,
                               bool bRollover) {
  const std::string strBackground = FILE_GetFileName(nBackgroundID);
  const std::string strYes = FILE_GetFileName(215);
  const std::string strNo = FILE_GetFileName(216);
  auto* pQuestion =
      new CDDDlgConfirm(CPoint2i(213, 171), strBackground.c_str(), strYes.c_str(), strNo.c_str(),
                        ptText, ptYes, ptNo, pszQuestionKey, false, kLoadQuestionStyle, bRollover);
  // The text id marks which question this is; HandleDeleteQuestionClosing compares it when the
  // child closes.
  pQuestion->m_nID = g_pLocalTextManager ? g_pLocalTextManager->FindByTag(pszQuestionKey) : -1;
  SetChildDialog(pQuestion);
}

void CDDDlgLoadGame::HandleColumnMessage(UINT nMessage, LPARAM lParam,
                                         const SColumnLayout& layout) {
  const CPoint2i pt = DLG_MousePoint(lParam);
  CDDSprite* pReturn = GetSprite(LOADGAME_RETURN);
  CDDSprite* pDelete = GetSprite(LOADGAME_DELETE);
  switch (nMessage) {
    case plat::WM_MOUSEMOVE: {
      // All panels but the selected one go back to the plain cell first; the one under the pointer
      // is lit again further down. Cells are 0 plain, 1 under the pointer and 2 pressed or
      // selected.
      for (int s = 0; s < SAVEDSLOT_COUNT; ++s)
        if (CDDSprite* p = GetSprite(LOADGAME_PANEL + s); p && s != m_nSelectedSlot)
          p->SetColumn(0);
      if (pReturn) {
        const bool bOver = pReturn->HitTest(pt, false, false, false);
        // A pressed button keeps its pressed cell while the pointer stays on it. Leaving it
        // restores both cell and caption, so coming back shows only the hover cell.
        if (bOver && pReturn->GetColumn() != 2)
          pReturn->SetColumn(1);
        else if (!bOver)
          LoadShowButtonCell(pReturn, 0, kLoadButtonCaption);
      }
      if (pDelete) {
        const bool bOver = IsDeleteEnabled() && pDelete->HitTest(pt, false, false, false);
        if (bOver && pDelete->GetColumn() != 2)
          pDelete->SetColumn(1);
        else if (!bOver)
          LoadShowButtonCell(pDelete, 0, kLoadButtonCaption);
      }
      CDDSprite* pTop = GetSpriteAtPoint(pt, false, false, false);
      // The texts and pictures lying on a panel would otherwise hide it from the test below, so a
      // hit on one of them counts as its parent.
      if (pTop && pTop->m_nID >= LOADGAME_EMPTY && pTop->m_nID <= 75 && pTop->GetParent())
        pTop = pTop->GetParent();
      for (int s = 0; s < SAVEDSLOT_COUNT; ++s)
        if (pTop && pTop == GetSprite(LOADGAME_PANEL + s) && s != m_nSelectedSlot)
          pTop->SetColumn(1);
      break;
    }
    case plat::WM_LBUTTONDOWN: {
      CDDSprite* pTop = GetSpriteAtPoint(pt, false, false, false);
      if (pTop && (pTop == pReturn || (pTop == pDelete && IsDeleteEnabled())))
        LoadShowButtonCell(pTop, 2, kLoadButtonCaptionPressed);
      // The first panel hit wins, so where two overlap the one with the lower number is selected.
      // A press outside the panels leaves the selection as it is, which lets Delete act on it.
      for (int s = 0; s < SAVEDSLOT_COUNT; ++s) {
        CDDSprite* p = GetSprite(LOADGAME_PANEL + s);
        if (!p || !p->HitTest(pt, false, false, false)) continue;
        m_nSelectedSlot = s;
        p->SetColumn(2);
        // Selecting an empty slot is allowed but disables Delete.
        EnableDelete(!m_abSlotEmpty[s]);
        break;
      }
      for (int s = 0; s < SAVEDSLOT_COUNT; ++s)
        if (CDDSprite* p = GetSprite(LOADGAME_PANEL + s); p && s != m_nSelectedSlot)
          p->SetColumn(0);
      break;
    }
    case plat::WM_LBUTTONUP: {
      CDDSprite* pTop = GetSpriteAtPoint(pt, false, false, false);
      if (pTop && pTop == pDelete) {
        // Only asks; the files are deleted in HandleDeleteQuestionClosing after a yes.
        if (IsDeleteEnabled() && m_nSelectedSlot >= 0 && !m_abSlotEmpty[m_nSelectedSlot])
          AskDelete(layout.pszQuestionKey, layout.nQuestionBackground, layout.ptQuestionText,
                    layout.ptQuestionYes, layout.ptQuestionNo, true);
        LoadShowButtonCell(pDelete, 0, kLoadButtonCaption);
      }
      if (pTop && pTop == pReturn) {
        // Starts the closing slide instead of closing at once. The new start time makes it run
        // from its beginning, and exit code 0 lets ColumnSlide request the close at its end.
        m_bOpening = false;
        m_dwSlideStartTime = plat::GetTime();
        m_nExitCode = 0;
        LoadShowButtonCell(pReturn, 0, kLoadButtonCaption);
      }
      break;
    }
    case plat::WM_LBUTTONDBLCLK:
      OnSlotDoubleClick(m_ptMouse);
      break;
    default:
      break;
  }
}

// Fills a panel from a descriptor, creating missing sprites and reusing those there. It can run
// again for the same slot, so parts that may be absent, such as the mission name, are switched
// both ways.
void CDDDlgLoadGame::ShowColumnSlotInfo(int nSlot, const CSavedGameSlotInfo& info,
                                        const SColumnLayout& layout) {
  CDDSprite* pPanel = GetSprite(LOADGAME_PANEL + nSlot);
  if (!pPanel) return;
  const int32_t z = pPanel->m_nZ + 1;
  if (CDDSprite* p =
          SlotElement(nSlot, LOADGAME_SLOT_NAME, {20, 15}, {59, -6}, kLoadFontDefault, z)) {
    p->m_pCaption->SetTextFromNarrow(info.m_strSlotName.GetString());
    // Fitted after the text is set, because the fit depends on the text; the campaign date below
    // follows the same order.
    GAME_FitTextToWidth(p->m_pCaption, 180, -1, 3);
  }
  if (CDDSprite* p =
          SlotElement(nSlot, LOADGAME_SAVE_DATE, {200, 15}, {-1, 15}, kLoadFontItalic, z))
    p->m_pCaption->SetTextFromNarrow(info.m_strSaveDate.GetString());
  if (CDDSprite* p =
          SlotElement(nSlot, LOADGAME_SAVE_TIME, {265, 15}, {-1, 15}, kLoadFontItalic, z))
    p->m_pCaption->SetTextFromNarrow(info.m_strSaveTime.GetString());
  // The set id may be -1, for a ruler outside the range or a picture that failed to load.
  // SlotPicture then changes nothing.
  SlotPicture(nSlot, LOADGAME_PORTRAIT,
              GetSlotPictureImageSet(info.m_strRulerPortraitImage.GetString(), info.m_nRulerID),
              {85, 32}, 1);
  SlotLabel(SlotElement(nSlot, LOADGAME_RULER_LABEL, {170, 16}, {170, 16}, -1, z),
            layout.pszRulerLabelKey);
  if (CDDSprite* p =
          SlotElement(nSlot, LOADGAME_RULER_NAME, {235, 16}, {235, 16}, kLoadFontDefault, z))
    p->m_pCaption->SetText(info.m_wstrRulerName.GetString());
  SlotLabel(SlotElement(nSlot, LOADGAME_DATE_LABEL, {170, 24}, {170, 24}, -1, z),
            layout.pszDateLabelKey);
  if (CDDSprite* p =
          SlotElement(nSlot, LOADGAME_CAMPAIGN_DATE, {235, 24}, {235, 24}, kLoadFontDefault, z)) {
    p->m_pCaption->SetText(info.m_wstrCampaignDate.GetString());
    GAME_FitTextToWidth(p->m_pCaption, 115, -1, 1);
  }
  // The scripted mission's name; a slot saved again without one shows none.
  const std::string strMissionKey =
      layout.bMissionName ? MISSION_GetNameKey(info.m_nMissionNumber) : std::string();
  const CTextBlock* pMission =
      strMissionKey.empty() ? nullptr : DLG_GetTextBlockByTag(strMissionKey.c_str());
  if (pMission) {
    if (CDDSprite* p = SlotElement(nSlot, LOADGAME_MISSION, {170, 8}, {170, 8},
                                   pMission->m_nFontID, z)) {
      p->m_pCaption->SetText(pMission->GetText());
      // An earlier pass without a mission may have hidden this sprite, so it is shown explicitly.
      p->SetVisible(true);
    }
  } else if (CDDSprite* p = GetSprite(LOADGAME_MISSION + nSlot)) {
    p->SetVisible(false);
  }
  // Marks this slot without comparing times; MarkLatestSaveSlot has to run afterwards to leave the
  // mark on one slot.
  if (m_bAnySaveExists)
    if (CDDSprite* p = GetSprite(LOADGAME_LATEST + nSlot)) p->SetVisible(true);
  if (CDDSprite* p = GetSprite(LOADGAME_EMPTY + nSlot)) p->SetVisible(false);
  m_abSlotEmpty[nSlot] = false;
}

// ---- Brask (also Pemra and Ozul) ----

const CDDDlgLoadGame::SColumnLayout& CDDDlgLoadGame::BraskLayout() {
  static const CDDDlgLoadGame::SColumnLayout kLayout = {
      "LOCALTEXT_Brask_BUTTON_LABEL_RETURN_TO_GAME",
      "LOCALTEXT_Brask_BUTTON_LABEL_SAVED_GAME_DELETE",
      "LOCALTEXT_Brask_CMN_DELETE_SAVED_SLOT",
      "LOCALTEXT_Brask_SAVEGAME_LATEST_SAVE_SLOT",
      "LOCALTEXT_Brask_SAVEGAMEMENU_SAVE_SLOT_EMPTY",
      "LOCALTEXT_Brask_OPTIONS_SAVE_RULER_LABEL",
      "LOCALTEXT_Brask_OPTIONS_SAVE_CMP_DATE_LABEL",
      215,
      -10,
      3457,
      {65, 27},
      {333, 298},
      {433, 298},
      false};
  return kLayout;
}

const CDDDlgLoadGame::SColumnLayout& CDDDlgLoadGame::UlvoLayout() {
  static const CDDDlgLoadGame::SColumnLayout kLayout = {
      "LOCALTEXT_Ulvo_BUTTON_LABEL_RETURN_TO_GAME",
      "LOCALTEXT_Ulvo_BUTTON_LABEL_SAVED_GAME_DELETE",
      "LOCALTEXT_Irda_CMN_DELETE_SAVED_SLOT",
      "LOCALTEXT_Irda_SAVEGAME_LATEST_SAVE_SLOT",
      "LOCALTEXT_Irda_SAVEGAMEMENU_SAVE_SLOT_EMPTY",
      "LOCALTEXT_Irda_OPTIONS_SAVE_RULER_LABEL",
      "LOCALTEXT_Irda_OPTIONS_SAVE_CMP_DATE_LABEL",
      200,
      15,
      3724,
      {50, 50},
      {323, 108},
      {433, 108},
      true};
  return kLayout;
}

namespace {

// Portraits of rulers: one image set per ruler, in the portraits' own range.
int32_t LoadPortraitSetID(int32_t nRulerID) {
  // Ids outside 0 to LOADGAME_SET_RANGE - 1 give -1, so a bad id from a descriptor cannot reach
  // another group's image sets.
  return nRulerID >= 0 && nRulerID < LOADGAME_SET_RANGE ? LOADGAME_PORTRAIT_SETS + nRulerID : -1;
}

}  // namespace

// The fields are set before Init because InitColumn reads m_bShowBackground. Init runs here and
// not in the base constructor, since reading the slots calls ShowSlotInfo, which reaches this
// class only once the base part is built.
CDDDlgLoadGameBrask::CDDDlgLoadGameBrask(bool bShowBackground) {
  m_bShowBackground = bShowBackground;
  m_nPanelRestX = BraskLayout().nPanelRestX;
  CDDDlgLoadGameBrask::Init();
}

int CDDDlgLoadGameBrask::Init() {
  InitColumn(BraskLayout());
  return 0;
}

int CDDDlgLoadGameBrask::HandleDialogClosing(CDDDialog* pChild) {
  return HandleDeleteQuestionClosing(pChild, BraskLayout().pszQuestionKey);
}

int CDDDlgLoadGameBrask::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                               LPARAM lParam, bool* pbPass) {
  HandleColumnMessage(nMessage, lParam, BraskLayout());
  return CDDDlgLoadGame::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}

// The set id depends on the ruler alone, so slots with the same ruler share one loaded portrait.
int32_t CDDDlgLoadGame::ColumnPortraitSet(const char* pszPath, int32_t nRulerID) {
  const int32_t nSetID = LoadPortraitSetID(nRulerID);
  return nSetID < 0 ? -1 : LoadPictureSet(pszPath, nSetID, 3);
}

int32_t CDDDlgLoadGameBrask::GetSlotPictureImageSet(const char* pszPath, int32_t nNumber) {
  return ColumnPortraitSet(pszPath, nNumber);
}

void CDDDlgLoadGameBrask::ShowSlotInfo(int nSlot, CSavedGameSlotInfo info) {
  ShowColumnSlotInfo(nSlot, info, BraskLayout());
}

// Makes the record LoadSlotAt needs before it may close the dialog; false means nothing was made.
// Brask without the classic world map gets a CWorld2Info, other cases a CWorldInfo, so the opener
// must call the matching getter.
bool CDDDlgLoadGameBrask::MakeLoadRecord(int nSlot) {
  if (m_nPurpose != LOADGAME_PURPOSE_CAMPAIGN) return false;
  if (GAME_GetVariant() == EGameVariant::Brask && !g_bBuildClassicWorldMap) {
    delete m_pWorld2Info;
    m_pWorld2Info = new CWorld2Info;
    m_pWorld2Info->m_eEntryKind = WORLD2_ENTRY_SAVED_GAME;
    m_pWorld2Info->m_pSavedGame = new CSavedCampaignRef{-1, SAVEDSLOT_CAMPAIGN_FILE_ID + nSlot};
  } else {
    MakeWorldRecord(nSlot);
  }
  return true;
}

// ---- Ulvo ----

CDDDlgLoadGameUlvo::CDDDlgLoadGameUlvo(bool bShowBackground) {
  m_bShowBackground = bShowBackground;
  m_nPanelRestX = UlvoLayout().nPanelRestX;
  CDDDlgLoadGameUlvo::Init();
}

int CDDDlgLoadGameUlvo::Init() {
  InitColumn(UlvoLayout());
  return 0;
}

int CDDDlgLoadGameUlvo::HandleDialogClosing(CDDDialog* pChild) {
  return HandleDeleteQuestionClosing(pChild, UlvoLayout().pszQuestionKey);
}

int CDDDlgLoadGameUlvo::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                              LPARAM lParam, bool* pbPass) {
  HandleColumnMessage(nMessage, lParam, UlvoLayout());
  return CDDDlgLoadGame::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}

int32_t CDDDlgLoadGameUlvo::GetSlotPictureImageSet(const char* pszPath, int32_t nNumber) {
  return ColumnPortraitSet(pszPath, nNumber);
}

void CDDDlgLoadGameUlvo::ShowSlotInfo(int nSlot, CSavedGameSlotInfo info) {
  ShowColumnSlotInfo(nSlot, info, UlvoLayout());
}

// The purpose picks the record: a mission record with its own load request, or the world record.
// For any other purpose it returns false and the dialog stays open.
bool CDDDlgLoadGameUlvo::MakeLoadRecord(int nSlot) {
  if (m_nPurpose == LOADGAME_PURPOSE_MISSION) {
    // An earlier request is freed as an array before its record, in the same order as in the
    // destructor.
    if (m_pMissionInfo) delete[] m_pMissionInfo->m_pLoadRequest;
    delete m_pMissionInfo;
    m_pMissionInfo = new CMissionInfo;
    m_pMissionInfo->m_nGameKind = LOADGAME_PURPOSE_MISSION;
    // The same pair a CSavedCampaignRef gets elsewhere, -1 and then the slot's campaign file id,
    // here as a plain array that needs delete[].
    m_pMissionInfo->m_pLoadRequest = new int32_t[2]{-1, SAVEDSLOT_CAMPAIGN_FILE_ID + nSlot};
    return true;
  }
  // Opened for a saved campaign (the campaign map's pause menu): the campaign map's record, as
  // the other variants make it, so that the load is not lost.
  if (m_nPurpose == LOADGAME_PURPOSE_CAMPAIGN) {
    MakeWorldRecord(nSlot);
    return true;
  }
  return false;
}
