/*
 * Builds the load screen's scene, tracks one selected slot and turns clicks into loading, deleting
 * or leaving. Init stores the profile, creates a panel per slot, fills it from its descriptor and
 * then marks the newest save. A mouse press sets a visual state on a panel or button, and the
 * release acts only where that state and the pointer still agree. Deletion takes a detour: the
 * release opens a question, and HandleDialogClosing calls DeleteSaveSlot when the answer is yes.
 * The scene owns the sprites, so the button pointers are valid only until DeleteScene.
 */
#include "menus/DDModeCLoad.h"

#include <cstdio>
#include <string>

#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/containers/StrToIntMap.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "menus/records/WorldInfo.h"
#include "platform/FileSystem.h"
#include "platform/WinMessages.h"
#include "shell/FileDefs.h"
#include "shell/GameProfileList.h"
#include "shell/ModeIds.h"

namespace {

constexpr int32_t kCLoadDepth = 2000;
constexpr const char* kCLoadDeleteKey = "LOCALTEXT_CMN_DELETE_SAVED_SLOT";
constexpr const char* kCLoadEmptyKey = "LOCALTEXT_OPTIONS_SAVE_SLOT_EMPTY_UP";
// Ids from a descriptor become image-set ids beside the screen's own sets: a ruler or nation id
// outside this range would overlap them (or overflow), so its picture is left out.
constexpr int32_t kCLoadMaxPictureId = 40000;

// The text blocks of slot s's descriptor, besides its name (s + 1).
const int32_t kCLoadSlotTexts[] = {7, 13, 19, 25, 31, 37, 43, 49};

// The high half decides first, since it outweighs any low half: high 2, low 0 is later than high
// 1, low 0xFFFFFFFF.
bool CLoadIsLater(const FILETIME& a, const FILETIME& b) {
  if (a.dwHighDateTime != b.dwHighDateTime) return a.dwHighDateTime > b.dwHighDateTime;
  return a.dwLowDateTime > b.dwLowDateTime;
}

// Each byte becomes the code unit of the same value. The cast to unsigned char matters where char
// is signed: 0xE9 would otherwise be extended to 0xFFE9.
std::u16string CLoadWide(const char* psz) {
  std::u16string s;
  for (const char* p = psz ? psz : ""; *p; ++p) s.push_back(static_cast<unsigned char>(*p));
  return s;
}

void CLoadSetHidden(CRenderObj* p, bool bHidden) {
  if (!p) return;
  if (bHidden)
    p->m_dwFlags |= RF_HIDDEN;
  else
    p->m_dwFlags &= ~RF_HIDDEN;
}

}  // namespace

CDDModeCLoad::CDDModeCLoad(CDDInterModeDataObj* pData) {
  delete pData;  // the screen starts from the files alone
  SetModeId(MODE_CLOAD);
}

CDDModeCLoad::~CDDModeCLoad() { DeleteScene(); }

void CDDModeCLoad::Release() { DeleteScene(); }

// Runs from Init, Release and the destructor, so it must stand being called twice; the reset
// pointers leave the second call nothing to do. m_pScene is cleared first because it aliases the
// scene about to be deleted.
void CDDModeCLoad::DeleteScene() {
  if (m_pScene == m_pStaticScene) m_pScene = nullptr;
  delete m_pStaticScene;
  m_pStaticScene = nullptr;
  m_pHoveredSprite = nullptr;
  m_pLoadButton = m_pBackButton = nullptr;
}

HRESULT CDDModeCLoad::Init() {
  DeleteScene();
  m_pStaticScene = new CDDStaticScene;
  m_pScene = m_pStaticScene;
  if (!m_pStaticScene->NewBackground(FILE_GetFileName(222).c_str())) return E_FAIL;
  // Must be set before MarkLatestSaveSlot, because the file ids depend on it: profile 1, slot 2
  // has descriptor 3885 + 5 + 2 = 3892 and campaign 3834 + 5 + 2 = 3841.
  m_nProfile = GAME_GetCurrentProfileId();
  m_pBackButton = m_pStaticScene->NewCmb3(FILE_GetFileName(245).c_str(), CLOAD_BACK_BUTTON, CLOAD_BACK_BUTTON, 820, 700, 1,
                                          true);
  if (const CTextBlock* pTitle = DLG_GetTextBlockByTag("LOCALTEXT_CLOAD_TITLE"))
    m_pStaticScene->NewTextBlockLike(0, pTitle, CPoint2i(350, 25));
  // Loaded up front for each colour, because ShowSlotInfo asks for these sets without a path and
  // leaves the background out when the set is absent.
  for (int32_t c = 0; c < SAVEDSLOT_COLOUR_COUNT; ++c) {
    char sz[128];
    std::snprintf(sz, sizeof sz, "images\\cmn\\nationflags\\cmn_btn_NationFlagBkgnd%sMini.bmp", FILE_GetColourWord(c));
    m_pStaticScene->NewImageSet(FILE_AddVariantFolder(sz).c_str(), CLOAD_FLAG_BKGND_SETS + c, 1, 2, nullptr, false);
  }
  if (const CTextBlock* pLatest = DLG_GetTextBlockByTag("LOCALTEXT_CMN_LATEST_SAVED_GAME_SLOT"))
    if (CTextBlock* p = m_pStaticScene->NewTextBlockLike(CLOAD_LATEST_LABEL, pLatest, CPoint2i(0, 0))) {
      p->m_nZ = kCLoadDepth;
      CLoadSetHidden(p, true);
    }
  int32_t y = 92;
  const CDDSprite* pLast = nullptr;
  for (int s = 0; s < SAVEDSLOT_COUNT; ++s) {
    // Stacks the panel 15 below the last one that was created: a panel at 92 of height 100 puts
    // the next at 207. A panel that could not be created leaves no gap.
    if (pLast) y = pLast->m_nY + pLast->m_nHeight + 15;
    CDDSprite* pSlot =
        m_pStaticScene->NewSprite3(FILE_GetFileName(141).c_str(), CLOAD_SLOT + s, CLOAD_SLOT + s, 1, 2, 178, y, kCLoadDepth, true);
    if (pSlot) pLast = pSlot;
    CSavedGameSlotInfo info;
    bool bFound = false;
    // A descriptor that opens but cannot be read shows empty texts; it still counts as saved.
    (void)SAVEDSLOT_ReadSlot(s, &info, &bFound);
    if (bFound) {
      ShowSlotInfo(s, info);
      m_abSlotEmpty[s] = false;
    } else {
      if (const CTextBlock* pEmpty = DLG_GetTextBlockByTag(kCLoadEmptyKey))
        if (CTextBlock* p = m_pStaticScene->NewTextBlockLike(s + 1, pEmpty, CPoint2i(188, y + 20)))
          p->m_nZ = kCLoadDepth + 1;
      m_abSlotEmpty[s] = true;
    }
  }
  const int32_t nSlotWidth = pLast ? pLast->m_nWidth : 0;
  const int32_t yButtons = pLast ? pLast->m_nY + pLast->m_nHeight + 10 : y;
  CDDCmdBtn* pDelete = m_pStaticScene->NewCmb3(FILE_AddVariantFolder("images\\cmn\\cmn_btn_deleteSavedSlot.bmp").c_str(),
                                               CLOAD_DELETE_BUTTON, CLOAD_DELETE_BUTTON, 0, yButtons, 1, true);
  if (pDelete) {
    // Placed only now because the x depends on the button's width: the right edges of button and
    // panel line up. With a panel 600 wide and a button 40 wide, x is 178 + 600 - 40 = 738; Load,
    // also 40 wide, then goes to 738 - 15 - 40 = 683.
    pDelete->SetPosition(178 + nSlotWidth - pDelete->m_nWidth, yButtons, false);
    if (const CTextBlock* pTip = DLG_GetTextBlockByTag("LOCALTEXT_TOOLTIP_DELETE"))
      m_pStaticScene->SetSpriteTooltip(pDelete, pTip, 28, 744);
  }
  m_pLoadButton = m_pStaticScene->NewCmb3(FILE_AddVariantFolder("images\\cmn\\cmn_btn_loadSavedSlot.bmp").c_str(),
                                          CLOAD_LOAD_BUTTON, CLOAD_LOAD_BUTTON, 0, yButtons, 1, true);
  if (m_pLoadButton) {
    m_pLoadButton->SetPosition((pDelete ? pDelete->m_nX : 178 + nSlotWidth) - 15 - m_pLoadButton->m_nWidth, yButtons,
                               false);
    if (const CTextBlock* pTip = DLG_GetTextBlockByTag("LOCALTEXT_TOOLTIP_LOAD"))
      m_pStaticScene->SetSpriteTooltip(m_pLoadButton, pTip, 28, 744);
  }
  SetButtonsAvailable(false);
  MarkLatestSaveSlot();
  if (g_pRenderer) g_pRenderer->PopCursor();
  return 0;
}

// Translucency doubles as the state: IsAvailable reads the flag back, so changing a button's look
// alone would also change whether it reacts.
void CDDModeCLoad::SetButtonsAvailable(bool bAvailable) {
  for (int32_t id : {CLOAD_LOAD_BUTTON, CLOAD_DELETE_BUTTON})
    if (CDDSprite* p = m_pScene ? m_pScene->GetSprite(id) : nullptr) {
      p->SetTranslucent(!bAvailable, true);
      p->SetAlpha(bAvailable ? 1.0f : 0.5f);
    }
}

bool CDDModeCLoad::IsAvailable(const CDDSprite* pButton) const {
  return pButton && (pButton->m_dwFlags & RF_TRANSLUCENT) == 0;
}

// Fills a panel through three helpers that reuse what already carries the id, so a slot can be
// shown again without duplicates. Texts are placed in scene coordinates, x and y added; child
// pictures get offsets within the panel.
void CDDModeCLoad::ShowSlotInfo(int nSlot, const CSavedGameSlotInfo& info) {
  if (!m_pScene || nSlot < 0 || nSlot >= SAVEDSLOT_COUNT) return;
  CDDSprite* pSlot = m_pScene->GetSprite(CLOAD_SLOT + nSlot);
  if (!pSlot) return;
  const int32_t x = pSlot->m_nX;
  const int32_t y = pSlot->m_nY;
  const int32_t z = pSlot->m_nZ + 1;
  auto text = [&](int32_t nID, int32_t nFont, CPoint2i pt, const char16_t* psz) {
    CTextBlock* p = m_pScene->GetTextBlock(nID);
    if (!p) p = m_pStaticScene->NewTextBlock(nID, nFont, u"", pt);
    if (!p) return;
    p->m_nX = pt.m_nX;
    p->m_nY = pt.m_nY;
    p->m_nZ = z;
    p->SetText(psz);
    CLoadSetHidden(p, false);
  };
  auto label = [&](int32_t nID, CPoint2i pt, const char* pszKey) {
    const CTextBlock* pTemplate = DLG_GetTextBlockByTag(pszKey);
    text(nID, pTemplate ? -1 : 0, pt, pTemplate && pTemplate->GetText() ? pTemplate->GetText() : u"");
    if (CTextBlock* p = m_pScene->GetTextBlock(nID); p && pTemplate) {
      // CopyFrom would bring the template's own place along, so the position is kept aside and put
      // back.
      const CPoint2i at(p->m_nX, p->m_nY);
      p->CopyFrom(*pTemplate);
      p->m_nX = at.m_nX;
      p->m_nY = at.m_nY;
      p->m_nZ = z;
    }
  };
  auto child = [&](int32_t nID, int32_t nSet, const char* pszPath, CPoint2i pt, int32_t nDepth) {
    // Image sets are shared by id: two slots with the same nation load the flag once, from the
    // path of the first.
    if (pszPath && *pszPath && !m_pScene->GetImageSet(nSet))
      m_pStaticScene->NewImageSet(pszPath, nSet, 1, 2, nullptr, false);
    CDDImageSet* pSet = m_pScene->GetImageSet(nSet);
    if (!pSet) return static_cast<CDDSprite*>(nullptr);
    CDDSprite* p = m_pScene->GetSprite(nID);
    if (p) {
      p->m_pImageSet = pSet;
      // Reverses DeleteSaveSlot, which hides the child and then bars visibility changes; the bar
      // has to go first.
      p->SetVisibilityChangeable(true);
      p->SetVisible(true);
    } else {
      p = m_pStaticScene->NewSprite2(pSlot, pSet, nID, pt.m_nX, pt.m_nY, nDepth);
    }
    return p;
  };
  // Block ids step by 6 per kind of text, enough for five slots: slot 2 uses 3, 9, 15 and so on to
  // 51, and slot 4 ends at 53, below the label's 55.
  text(nSlot + 1, 0, CPoint2i(x + 10, y + 5), CLoadWide(info.m_strSlotName.GetString()).c_str());
  text(nSlot + 7, 0, CPoint2i(x + 10, y + 35), CLoadWide(info.m_strSaveDate.GetString()).c_str());
  text(nSlot + 13, 0, CPoint2i(x + 80, y + 35), CLoadWide(info.m_strSaveTime.GetString()).c_str());
  CDDSprite* pFlag = nullptr;
  if (info.m_nNationID >= 0 && info.m_nNationID < kCLoadMaxPictureId)
    pFlag = child(CLOAD_FLAG + nSlot, CLOAD_FLAG_SETS + info.m_nNationID, info.m_strNationFlagImage.GetString(),
                  CPoint2i(310, 15), 5);
  if (info.m_nNationColor >= 0 && info.m_nNationColor < SAVEDSLOT_COLOUR_COUNT)
    child(CLOAD_FLAG_BKGND + nSlot, CLOAD_FLAG_BKGND_SETS + info.m_nNationColor, nullptr, CPoint2i(310, 15), 1);
  label(nSlot + 19, CPoint2i(x + 400, y + 5), "LOCALTEXT_OPTIONS_SAVE_NATION_LABEL");
  text(nSlot + 25, 0, CPoint2i(x + 520, y + 5), info.m_wstrNationName.GetString());
  // The limit keeps the set ranges apart: portraits end at 9 + 39999 = 40008, below the flag
  // backgrounds at 50010. The portrait stands right of the flag, at 315 plus its width, or at 315
  // when there is no flag.
  if (info.m_nRulerID >= 0 && info.m_nRulerID < kCLoadMaxPictureId)
    child(CLOAD_PORTRAIT + nSlot, CLOAD_PORTRAIT_SETS + info.m_nRulerID, info.m_strRulerPortraitImage.GetString(),
          CPoint2i(315 + (pFlag ? pFlag->m_nWidth : 0), 15), 1);
  label(nSlot + 31, CPoint2i(x + 400, y + 20), "LOCALTEXT_OPTIONS_SAVE_RULER_LABEL");
  text(nSlot + 37, 0, CPoint2i(x + 520, y + 20), info.m_wstrRulerName.GetString());
  label(nSlot + 43, CPoint2i(x + 400, y + 35), "LOCALTEXT_OPTIONS_SAVE_CMP_DATE_LABEL");
  text(nSlot + 49, 28, CPoint2i(x + 520, y + 35), info.m_wstrCampaignDate.GetString());
}

// Starts from a zero time, so the first readable descriptor with a later time takes the label and
// a newer one moves it. Slots whose file cannot be opened or timed are passed over.
void CDDModeCLoad::MarkLatestSaveSlot() {
  CTextBlock* pLabel = m_pScene ? m_pScene->GetTextBlock(CLOAD_LATEST_LABEL) : nullptr;
  if (!pLabel) return;
  CLoadSetHidden(pLabel, true);
  FILETIME latest{};
  for (int s = 0; s < SAVEDSLOT_COUNT; ++s) {
    CFileStream fs;
    const std::string strPath = FILE_GetFileName(DescriptorFileId(s));
    FILETIME written{};
    if (strPath.empty() || !fs.Open(strPath.c_str(), "rb") || !fs.GetFileTime(nullptr, nullptr, &written)) continue;
    if (!CLoadIsLater(written, latest)) continue;
    latest = written;
    if (const CDDSprite* pSlot = m_pScene->GetSprite(CLOAD_SLOT + s)) {
      pLabel->m_nX = pSlot->m_nX + 150;
      pLabel->m_nY = pSlot->m_nY + 37;
      CLoadSetHidden(pLabel, false);
    }
  }
}

// The files go first, even when there is no scene, and MarkLatestSaveSlot comes last because it
// reads the times from disk; run earlier, it could still mark this slot.
void CDDModeCLoad::DeleteSaveSlot(int nSlot) {
  if (nSlot < 0 || nSlot >= SAVEDSLOT_COUNT) return;
  // A missing file is no error: the slot is empty either way.
  (void)plat::DeleteFile(std::string(FILE_GetFileName(DescriptorFileId(nSlot))).c_str());
  (void)plat::DeleteFile(std::string(FILE_GetFileName(CampaignFileId(nSlot))).c_str());
  if (!m_pScene) return;
  // The name block is not in this list, since it stays visible and takes the empty-slot text
  // below.
  for (int32_t nBase : kCLoadSlotTexts) CLoadSetHidden(m_pScene->GetTextBlock(nSlot + nBase), true);
  if (const CTextBlock* pEmpty = DLG_GetTextBlockByTag(kCLoadEmptyKey))
    if (CTextBlock* pName = m_pScene->GetTextBlock(nSlot + 1)) {
      const CPoint2i at(pName->m_nX, pName->m_nY);
      const int32_t z = pName->m_nZ;
      pName->CopyFrom(*pEmpty);
      pName->m_nX = at.m_nX;
      pName->m_nY = at.m_nY;
      pName->m_nZ = z;
      CLoadSetHidden(pName, false);
    }
  if (CDDSprite* pSlot = m_pScene->GetSprite(CLOAD_SLOT + nSlot)) {
    for (CDDSprite* pChild : pSlot->m_listChildren.m_lstSprites) {
      pChild->SetVisible(false);
      pChild->SetVisibilityChangeable(false);
    }
    pSlot->SetColumn(0);
  }
  m_abSlotEmpty[nSlot] = true;
  MarkLatestSaveSlot();
}

LRESULT CDDModeCLoad::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                            LPARAM lParam) {
  const CPoint2i pt = DLG_MousePoint(lParam);
  CDDSprite* pDelete = m_pScene ? m_pScene->GetSprite(CLOAD_DELETE_BUTTON) : nullptr;
  auto hit = [&](const CDDSprite* p) { return p && p->HitTest(pt, true, false, false); };
  if (m_pScene && nMessage == plat::WM_LBUTTONDOWN) {
    for (int s = 0; s < SAVEDSLOT_COUNT; ++s) {
      CDDSprite* pSlot = m_pScene->GetSprite(CLOAD_SLOT + s);
      if (!hit(pSlot)) continue;
      if (!m_abSlotEmpty[s]) {
        // Cleared before the new mark is set, so pressing the selected slot again leaves it
        // marked.
        if (m_nSelectedSlot != -1)
          if (CDDSprite* pPrev = m_pScene->GetSprite(CLOAD_SLOT + m_nSelectedSlot)) pPrev->SetColumn(0);
        pSlot->SetColumn(1);
      }
      break;
    }
    if (hit(pDelete) && IsAvailable(pDelete)) pDelete->SetColumn(1);
    if (m_pLoadButton) m_pLoadButton->SetPressed(IsAvailable(m_pLoadButton) && hit(m_pLoadButton));
    if (m_pBackButton) m_pBackButton->SetPressed(hit(m_pBackButton));
  } else if (m_pScene && nMessage == plat::WM_LBUTTONUP) {
    for (int s = 0; s < SAVEDSLOT_COUNT; ++s) {
      CDDSprite* pSlot = m_pScene->GetSprite(CLOAD_SLOT + s);
      if (!pSlot) continue;
      // Column 1 is the mark from the press, so releasing over another panel selects nothing new;
      // the selected slot is spared the reset below.
      if (pSlot->GetColumn() == 1 && hit(pSlot)) {
        if (!m_abSlotEmpty[s]) {
          m_nSelectedSlot = s;
          SetButtonsAvailable(true);
        }
      } else if (s != m_nSelectedSlot) {
        pSlot->SetColumn(0);
      }
    }
    if (m_pLoadButton && m_pLoadButton->IsPressed() && hit(m_pLoadButton) && m_nSelectedSlot != -1 &&
        m_bModeChangeAllowed) {
      auto* pInfo = new CWorldInfo;
      pInfo->m_eEntryKind = WORLD_ENTRY_SAVED_GAME;
      pInfo->m_pSavedGame = new CSavedCampaignRef{-1, CampaignFileId(m_nSelectedSlot)};
      if (!m_pInterModeData) m_pInterModeData = new CDDInterModeData;
      m_pInterModeData->SetData(pInfo);
      SignalModeChange(MODE_WRLD);
    }
    if (pDelete && m_nSelectedSlot != -1 && hit(pDelete) && IsAvailable(pDelete) && pDelete->GetColumn() == 1 &&
        !m_abSlotEmpty[m_nSelectedSlot]) {
      // Only asks; the files stay in place until HandleDialogClosing sees a yes.
      auto* pConfirm = new CDDDlgConfirm(CPoint2i(213, 171), FILE_GetFileName(3457).c_str(), FILE_GetFileName(215).c_str(),
                                         FILE_GetFileName(216).c_str(), CPoint2i(65, 27), CPoint2i(333, 298),
                                         CPoint2i(433, 0), g_pLocalTextManager ? g_pLocalTextManager->FindByTag(kCLoadDeleteKey) : 0,
                                         -1, -1, -1, -1, 1539, false);
      NewDialog(pConfirm);
    }
    // Each mark is cleared only after the test that reads it.
    if (pDelete) pDelete->SetColumn(0);
    if (m_pBackButton && m_pBackButton->IsPressed() && hit(m_pBackButton)) SignalModeChange(MODE_MENU);
    if (m_pLoadButton) m_pLoadButton->SetPressed(false);
    if (m_pBackButton) m_pBackButton->SetPressed(false);
  }
  return CDDMode::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
}

// Recognises its own question by the text index, so a confirm dialog with another text does not
// trigger a deletion. Dropping the selection afterwards keeps Load and Delete from acting on the
// emptied slot.
int CDDModeCLoad::HandleDialogClosing(CDDDialog* pDialog) {
  auto* pConfirm = dynamic_cast<CDDDlgConfirm*>(pDialog);
  const int32_t nDeleteText = g_pLocalTextManager ? g_pLocalTextManager->FindByTag(kCLoadDeleteKey) : -1;
  if (pConfirm && pConfirm->m_nType == DIALOG_TYPE_CONFIRM && pConfirm->m_nTextIndex == nDeleteText &&
      pConfirm->m_bYes && m_nSelectedSlot != -1) {
    DeleteSaveSlot(m_nSelectedSlot);
    m_nSelectedSlot = -1;
  }
  return 0;
}
