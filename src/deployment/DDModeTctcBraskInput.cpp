// The Brask deployment screen's commands: formation steps, the behaviour, attack-time, cast-fog,
// sort and help buttons, dropping a dragged general under the slot rules, the battle start, the
// recording name and the pages of the general list. The base then does the dragging itself.
#include <cstring>

#include "battlefield/Battlefield.h"
#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/DDDlgPersonnelInfo.h"
#include "campaigndlg/DDDlgUlvoGeneralInfo.h"
#include "campaigndlg/DlgHelp.h"
#include "deployment/DDModeTctcBrask.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgUserInput.h"
#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDDialog.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/Scene.h"
#include "engine2d/scene/TextBlock.h"
#include "foundation/io/Log.h"
#include "nations/WorldArmy.h"
#include "nations/WorldArmyList.h"
#include "persons/Person.h"
#include "platform/Messages.h"
#include "platform/WinMessages.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/ModeIds.h"

namespace {
// Dialog type of the text entry that asks for the recording name.
constexpr int32_t kUserInputDialogType = 10;

// False for a null scene, an absent sprite or a hidden one, so callers can ask without checking
// first.
bool IsOn(const CScene* pScene, int32_t nID, const CPoint2i& pt) {
  const CDDSprite* p = pScene ? pScene->GetSprite(nID) : nullptr;
  return p && p->IsVisible() && p->HitTest(pt, true, false, false);
}
}  // namespace

bool CDDModeTctcBrask::IsPlainFileName(const char* s) {
  if (!s || !s[0]) return false;
  // strnlen stops at 260, the size of m_szReplayEdit, so text without a terminator in that range
  // is refused and not read further.
  const size_t n = strnlen(s, 260);
  if (n >= 260) return false;
  // Two dots in a row are refused wherever they stand, so "a..b" fails while "a.b" passes.
  if (std::strcmp(s, ".") == 0 || std::strstr(s, "..")) return false;
  for (size_t i = 0; i < n; ++i) {
    // Without the cast, a signed char would make bytes from 128 up negative, and the test for
    // control characters would refuse accented letters.
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // Separators and the colon are refused because they would let the name lead to another folder
    // or drive.
    if (c < 32 || c == 127 || c == '/' || c == '\\' || c == ':') return false;
  }
  return true;
}

void CDDModeTctcBrask::ShowMessageBox(const char* pszKey) {
  m_strLastMessage = pszKey;
  LogMessage(LOG_ERROR, "CDDModeTctcBrask - %s\n", pszKey);
  NewDialog(new CDDDlgClickableImage(CPoint2i(213, 171), pszKey, FILE_GetFileName(3724).c_str(), CPoint2i(65, 27), false));
}

// Moves the working formation one step through the usable formations that suit the battlefield
// type and the player's army. Castle and special battlefields keep the formation they have.
void CDDModeTctcBrask::StepFormation(bool bNext) {
  if (m_pBattlefield && (m_pBattlefield->IsCastleBattlefield() || m_pBattlefield->IsSpecialBattlefield())) return;
  CArmyFormationList usable;
  m_FormationSet.m_ArmyFormations.CopyUsableTo(usable);
  // A step may land on a formation from the usable copy or on a custom one; the walk passes over
  // others.
  auto listed = [&](int32_t id) { return usable.FindByID(id) || m_CustomFormations.FindByID(id); };
  const int32_t m = m_WorkFormation.m_nFormationID;
  int32_t id = m, prev = m;
  // Bounded: each step either finds a formation, repeats or walks the list once.
  for (int n = 0; n <= m_FormationSet.m_ArmyFormations.GetCount(); ++n) {
    const CArmyFormation* p = bNext ? m_FormationSet.m_ArmyFormations.GetNextUsable(id, m_TctcInfo.m_nBattlefieldType, m_nPlayerArmyIndex)
                                    : m_FormationSet.m_ArmyFormations.GetPrevUsable(id, m_TctcInfo.m_nBattlefieldType, m_nPlayerArmyIndex);
    if (!p) break;
    prev = id;
    id = p->m_nFormationID;
    // A step that returns the id it started from would repeat for good, so it ends the walk as
    // well.
    if (listed(id) || id == prev) break;
  }
  // If the walk ended on a formation that is not listed, the working formation is shown again.
  if (!listed(id)) id = m;
  // A special formation is neither left nor entered by stepping.
  if (CArmyFormationList::IsSpecialFormationID(m) || CArmyFormationList::IsSpecialFormationID(id)) return;
  UpdateFormationSlots(id);
  // The slots now show a stored formation. Edits are not kept here, so callers run
  // StoreCustomFormation first when the formation was changed.
  m_bFormationModified = false;
}

void CDDModeTctcBrask::StepInitBehaviour(bool bForward) {
  static const char* const kTags[4] = {
      "LOCALTEXT_Ulvo_TCTC_INIT_DIV_BEHAVIOUR_PREDEFINED", "LOCALTEXT_Ulvo_TCTC_INIT_DIV_BEHAVIOUR_AGGRESSIVE",
      "LOCALTEXT_Ulvo_TCTC_INIT_DIV_BEHAVIOUR_DEFENSIVE", "LOCALTEXT_Ulvo_TCTC_INIT_DIV_BEHAVIOUR_STAND_GROUND"};
  // Adding 3 modulo 4 steps back without going below zero: from 0 back gives 3, and from 3 forward
  // gives 0.
  m_eInitDivBehaviour = (m_eInitDivBehaviour + (bForward ? 1 : 3)) % 4;
  if (m_pScene)
    if (auto* p = dynamic_cast<CDDCmdBtn*>(m_pScene->GetSprite(m_nBehaviourButtonID)))
      DLG_SetButtonLabel(p, kTags[m_eInitDivBehaviour], m_nBehaviourTextBase + m_eInitDivBehaviour, CPoint2i(2, 2));
  // The same formation is laid out again after the setting has changed; doing it before would show
  // the slots with the old choice.
  UpdateFormationSlots(m_WorkFormation.m_nFormationID);
}

void CDDModeTctcBrask::ClickSort() {
  static const struct {
    int nKey, nText;
    const char* pszTag;
  } kNext[4] = {{1, 44, "LOCALTEXT_STD_TCTC_BUTTON_LABEL_SORT_BY_RIFLE"},       // after cavalry
                {2, 42, "LOCALTEXT_STD_TCTC_BUTTON_LABEL_SORT_BY_BRAVERY"},     // after rifle
                {3, 43, "LOCALTEXT_STD_TCTC_BUTTON_LABEL_SORT_BY_INFANTRY"},    // after bravery
                {0, 41, "LOCALTEXT_STD_TCTC_BUTTON_LABEL_SORT_BY_CAVALRY"}};    // after infantry
  // The page is refreshed with false while the entries still have their old order, and with true
  // once they are sorted. The page buttons keep the same order around their change.
  RefreshGeneralPage(false);
  // The row is chosen by the current key and names the next one, so clicks run 3, 0, 1, 2 and back
  // to 3. From the starting key 3, the first click sorts by cavalry with text id 41. A key outside
  // 0 to 3 counts as 0.
  const auto& n = kNext[m_nGeneralSortKey >= 0 && m_nGeneralSortKey <= 3 ? m_nGeneralSortKey : 0];
  m_nGeneralSortKey = n.nKey;
  if (m_pScene)
    if (auto* p = dynamic_cast<CDDCmdBtn*>(m_pScene->GetSprite(TCTC_SPRITE_SORT)))
      DLG_SetButtonLabel(p, n.pszTag, n.nText, CPoint2i(0, 2));
  SortGeneralList(m_nGeneralSortKey);
  RefreshGeneralPage(true);
}

void CDDModeTctcBrask::StartBattle() {
  // Slot 0 must hold a general; otherwise the player gets the message and nothing else happens.
  if (m_aFormationSlots[0].nPersonID == -1) {
    ShowMessageBox("LOCALTEXT_Irda_TCTC_MARSHAL_MUST_BE_HQ");
    return;
  }
  // The behaviour words are read from the icons while the screen still stands, before either way
  // of starting leaves it.
  ReadSlotBehaviours();
  if (m_TctcInfo.m_nBattleKind == TCTC_KIND_MULTIPLAYER)
    StartMultiplayerBattle();
  else
    SignalModeChange(MODE_BTTL3D);
  if (m_pOKButton) m_pOKButton->SetPressed(false);
}

CArmyFormation* CDDModeTctcBrask::MakeCustomFormation(int32_t nNewID, int32_t nFromID,
                                                      const CArmyFormation& source, bool bSetBaseLink) {
  // The new object belongs to the caller until it is put in a list.
  auto* p = new CArmyFormation(nNewID);
  p->Assign(source, false);
  // The ids are set after Assign, so nothing copied from the source can replace them.
  p->m_nFormationID = nNewID;
  p->m_nSourceFormationID = nFromID;
  if (bSetBaseLink) p->m_nLinkedFromID = nFromID;
  return p;
}

// Turns the edited working formation into a stored one, makes it the working formation, and then
// carries out whatever was waiting for it: a formation step, a start, or both in that order.
void CDDModeTctcBrask::StoreCustomFormation() {
  CArmyFormationList& list = m_FormationSet.m_ArmyFormations;
  // New ids start well above the highest in use: with a highest id of 120 the formation gets 621
  // and its variants 622 onwards. The next call counts from the new highest id, so the ranges do
  // not meet.
  const int32_t n = list.GetMaxID() + 501;
  CArmyFormation* c = MakeCustomFormation(n, m_WorkFormation.m_nFormationID, m_WorkFormation, false);
  // The place behind the working formation keeps the copy next to its origin when stepping. If the
  // working id is not in the list, the copy goes to the end.
  if (!list.InsertAfterID(m_WorkFormation.m_nFormationID, c)) list.Add(c);
  m_CustomFormations.Add(c);
  if (GAME_GetVariant() == EGameVariant::Brask) {
    // The custom formation gets one variant per formation ability, each the working formation's
    // variant of that ability (the working formation itself where it has none).
    for (int i = 0; i < TCTC_ABILITY_FLAG_COUNT; ++i) {
      const CArmyFormation* pSource = list.PickRandomVariantOfID(m_WorkFormation.m_nFormationID, TCTC_ABILITY_FLAGS[i]);
      // Variant i gets id n + 1 + i and is placed after n + i, so the chain stays in order: 621,
      // 622, 623. Its base link points to the new formation, not to the original.
      CArmyFormation* v = MakeCustomFormation(n + 1 + i, n, pSource ? *pSource : m_WorkFormation, true);
      if (!list.InsertAfterID(n + i, v)) list.Add(v);
    }
  }
  m_WorkFormation.m_lstConditions.Clear(true);
  // The working formation takes over the copy with its new id, so the step below starts from the
  // stored formation and not from the one it was made from.
  m_WorkFormation.Assign(*c, false);
  m_bUseDefaultFormationList = false;
  m_bFormationModified = false;
  // The pending step runs after the edit flag is cleared and the copy is in place. At most one
  // direction is set by the callers, so a clear next flag here means a step back.
  if (m_bPendingNextFormation || m_bPendingPrevFormation) {
    StepFormation(m_bPendingNextFormation);
    m_bPendingNextFormation = m_bPendingPrevFormation = false;
  }
  for (CDDRolloverCmdBtn* p : {m_pNextFormationButton, m_pPrevFormationButton})
    if (p) p->SetPressed(false);
  if (m_bStartAfterSavePrompt) StartAfterFormationKept();
}

void CDDModeTctcBrask::StartAfterFormationKept() {
  // Cleared before the checks, so a refused start does not stay pending for the next stored
  // formation.
  m_bStartAfterSavePrompt = false;
  // With slot 0 empty the display test is skipped, and StartBattle gives its own message about the
  // missing general instead.
  if (m_aFormationSlots[0].nPersonID != -1 && g_pRenderer && !g_pRenderer->IsOpenGL()) {
    // This display draws no 3D battle.
    if (m_pOKButton) m_pOKButton->SetPressed(false);
    OpenNoticeBox("LOCALTEXT_Irda_TCTC_NO_3D_SUPPORT", CPoint2i(50, 50));
    return;
  }
  StartBattle();
}

// The order of the tests decides which message shows when several rules are broken. A null result
// does not mean the slot is free; DropDrag tests that itself.
const char* CDDModeTctcBrask::DropRefusal(int s) {
  const int a = m_nPlayerArmyIndex;
  // The limit on generals refuses only a drop on a free slot. The test for -1 comes before the
  // slot is read, so a drop outside the slots does not index the array.
  if (!(CountPlacedGenerals() < GetMaxGenerals(a) || s == -1 || m_aFormationSlots[s].nPersonID != -1))
    return "LOCALTEXT_Irda_TCTC_NO_MORE_THAN_MAXGEN_DETACHMENT";
  // Slots from 12 up are detachments. Three may stand at once, so the fourth is refused whichever
  // slot it aims at.
  if (s >= 12 && m_nDetachmentCount >= 3) return "LOCALTEXT_Irda_TCTC_NO_MORE_THAN_3_DETACHMENT";
  if (s >= 12 && s <= 14 && !IsLeftStrikeAllowed(a)) return "LOCALTEXT_Irda_TCTC_LEFT_STRIKE_DETACH_NOT_ALLOWED";
  if (s >= 15 && s <= 17 && !IsRightStrikeAllowed(a)) return "LOCALTEXT_Irda_TCTC_RIGHT_STRIKE_DETACH_NOT_ALLOWED";
  if (s == 18 && !IsLeftDelayAllowed(a)) return "LOCALTEXT_Irda_TCTC_LEFT_DELAY_DETACH_NOT_ALLOWED";
  if (s == 19 && !IsRightDelayAllowed(a)) return "LOCALTEXT_Irda_TCTC_RIGHT_DELAY_DETACH_NOT_ALLOWED";
  return nullptr;
}

void CDDModeTctcBrask::DropDrag(int s) {
  const int e = m_nDraggedGeneral;
  const char* pszRefusal = DropRefusal(s);
  // A refusal, a drop outside the slots and an occupied slot all cancel the drag, but only the
  // refusal explains itself with a message.
  if (pszRefusal || s == -1 || m_aFormationSlots[s].nPersonID != -1) {
    CancelDrag(e);
    if (pszRefusal) ShowMessageBox(pszRefusal);
  } else {
    // DropRefusal compares this count with the limit of three, so it must rise with each general
    // placed in a detachment slot.
    if (s >= 12) ++m_nDetachmentCount;
    PlaceGeneralInSlot(e, s);
  }
  // The drag is over whether or not the general was placed; left set, the next button release
  // would drop him again.
  m_nDraggedGeneral = -1;
}

LRESULT CDDModeTctcBrask::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam) {
  // A refused screen has built nothing to take input: it only waits for its way back.
  if (m_bRefused) return plat::DefWindowProc(hwnd, nMessage, wParam, lParam);
  LogMessage(LOG_TRACE, "CDDModeTctcBrask::SpecificHandleMessage\n");
  const CPoint2i pt(plat::GET_X_LPARAM(lParam), plat::GET_Y_LPARAM(lParam));
  const bool bMultiplayer = m_TctcInfo.m_nBattleKind == TCTC_KIND_MULTIPLAYER;
  const bool bFixedField =
      m_pBattlefield && (m_pBattlefield->IsCastleBattlefield() || m_pBattlefield->IsSpecialBattlefield());
  // During a variant draw the screen's own commands are skipped, but the message still reaches the
  // base below.
  if (!m_bInputBlocked) {
    switch (nMessage) {
      case plat::WM_KEYDOWN:
        if (wParam == plat::VK_RETURN && !bMultiplayer && m_pOKButton) {
          m_pOKButton->SetColumn(2);
          // An edited formation is kept before the start (the key's release starts the battle).
          if (m_bFormationModified) StoreCustomFormation();
        }
        else if (wParam == plat::VK_F1) NewDialog(new CDlgHelp(TCTC_HELP_SET, true));
        else if ((wParam == plat::VK_UP || wParam == plat::VK_DOWN) && !bFixedField) {
          CDDSprite* p = m_pScene ? m_pScene->GetSprite(wParam == plat::VK_UP ? TCTC_SPRITE_PREV_FORMATION
                                                                              : TCTC_SPRITE_NEXT_FORMATION)
                                  : nullptr;
          // Column 2 lasts while the key is down; the release sets column 0 again.
          if (p) p->SetColumn(2);
        }
        // The base would open the help a second time.
        if (wParam == plat::VK_F1) return CDDMode::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
        break;
      case plat::WM_KEYUP:
        if (wParam == plat::VK_RETURN && !bMultiplayer) {
          StartBattle();
        } else if (wParam == plat::VK_LEFT || wParam == plat::VK_RIGHT) {
          StepInitBehaviour(wParam == plat::VK_RIGHT);
        } else if ((wParam == plat::VK_UP || wParam == plat::VK_DOWN) && !bFixedField) {
          // An edited formation is kept first; the step follows from it.
          if (m_bFormationModified) {
            // The pending flags must be set before the call, because StoreCustomFormation makes
            // the step itself and then clears them.
            m_bPendingNextFormation = wParam == plat::VK_DOWN;
            m_bPendingPrevFormation = wParam == plat::VK_UP;
            StoreCustomFormation();
          } else {
            StepFormation(wParam == plat::VK_DOWN);
          }
          if (CDDSprite* p = m_pScene ? m_pScene->GetSprite(wParam == plat::VK_UP ? TCTC_SPRITE_PREV_FORMATION
                                                                                   : TCTC_SPRITE_NEXT_FORMATION)
                                      : nullptr)
            p->SetColumn(0);
        }
        break;
      case plat::WM_MOUSEMOVE:
        UpdateButtonRollover(pt);
        ShowButtonRollovers(pt);
        PreviewAbilityVariant(pt);
        break;
      case plat::WM_LBUTTONUP: {
        CDDSprite* pHit = m_pScene ? m_pScene->GetSpriteAtPoint(pt, false, nullptr, false, false) : nullptr;
        const int32_t id = pHit ? pHit->m_nID : -1;
        // The button works as a switch: with a name set, a click removes the name and lifts the
        // button; without one, it asks for a name.
        if (id == TCTC_SPRITE_REPLAY && m_pReplayButton) {
          if (m_szReplayName[0]) {
            m_szReplayName[0] = 0;
            m_pReplayButton->SetPressed(false);
          } else {
            // Typing goes into a separate buffer, and m_szReplayName changes only when
            // HandleDialogClosing has tested the text. The buffer is a member because the dialog
            // outlives this call.
            m_szReplayEdit[0] = 0;
            auto* pDlg = new CDDDlgUserInput(CPoint2i(213, 171), CPoint2i(330, 105), CPoint2i(440, 105),
                                             CPoint2i(50, 50), CPoint2i(50, 80), m_szReplayEdit,
                                             sizeof m_szReplayEdit, "LOCALTEXT_Irda_TCTC_BATTLE_REPLAY_NAME_PROMPT",
                                             FILE_GetFileName(3724).c_str(),
                                             FILE_AddVariantFolder("images\\cmn\\dlgUserInput_EntryBar.bmp").c_str());
            pDlg->m_nType = kUserInputDialogType;
            NewDialog(pDlg);
          }
        } else if (id == TCTC_SPRITE_CAST_FOG) {
          ClickCastFog();
        } else if (id == m_nBehaviourButtonID) {
          StepInitBehaviour(true);
        } else if (id == TCTC_SPRITE_ATTACK_TIME) {
          ClickAttackTime();
        } else if (id == m_nHelpButtonID) {
          NewDialog(new CDlgHelp(TCTC_HELP_SET, true));
        } else if (id == TCTC_SPRITE_SORT) {
          ClickSort();
        }
        // A drag is finished before the buttons are tested, so a start sees the slots as the drop
        // left them.
        if (m_nDraggedGeneral != -1) DropDrag(FindSlotAt(pt));
        if (IsOn(m_pScene, TCTC_SPRITE_OK, pt)) {
          // The edits are stored first, so the battle starts from a formation that has its own id.
          if (m_bFormationModified) StoreCustomFormation();
          StartBattle();
        } else if (m_pFormationAbilityButton && m_pFormationAbilityButton->IsVisible() &&
                   !m_pFormationAbilityButton->IsDisabled() && IsOn(m_pScene, TCTC_SPRITE_ABILITY, pt)) {
          if (!bFixedField) {
            m_pFormationAbilityButton->SetPressed(false);
            // From here SpecificAction takes over: it draws variants at each interval until a draw
            // ends the run, then frees the input and returns to the formation saved below.
            m_bInputBlocked = true;
            m_SavedFormation.m_lstConditions.Clear(true);
            m_SavedFormation.Assign(m_WorkFormation, false);
            // Zero makes the interval count as already passed, so the first variant shows at the
            // next SpecificAction.
            m_dwLastVariantTick = 0;
            m_pFormationAbilityButton->SetTranslucent(true, true);
            m_pFormationAbilityButton->SetAlpha(0.5f);
          }
        } else if (IsOn(m_pScene, TCTC_SPRITE_NEXT_FORMATION, pt) || IsOn(m_pScene, TCTC_SPRITE_PREV_FORMATION, pt)) {
          const bool bNext = IsOn(m_pScene, TCTC_SPRITE_NEXT_FORMATION, pt);
          if (m_bFormationModified) {
            // Exactly one of the two flags is set, and StoreCustomFormation makes the step once
            // the edits are kept.
            m_bPendingNextFormation = bNext;
            m_bPendingPrevFormation = !bNext;
            StoreCustomFormation();
          } else {
            StepFormation(bNext);
          }
        } else if (IsOn(m_pScene, TCTC_SPRITE_NEXT_PAGE, pt) && m_pNextPageButton && !m_pNextPageButton->IsDisabled()) {
          const int n = m_nFirstShownGeneral + 11;
          // The bound is tested before the entry is read. A page opens only if its first entry has
          // a person: from 0 the next page starts at 11, and with entry 11 empty the list stays
          // put.
          if (n < TCTC_GENERAL_ENTRIES && m_aGeneralEntries[n].pPerson) {
            RefreshGeneralPage(false);
            m_nFirstShownGeneral = n;
            RefreshGeneralPage(true);
          }
        } else if (IsOn(m_pScene, TCTC_SPRITE_PREV_PAGE, pt) && m_pPrevPageButton && !m_pPrevPageButton->IsDisabled()) {
          // Going back needs a whole page in front, so the first shown entry never falls below 0.
          if (m_nFirstShownGeneral >= 11) {
            RefreshGeneralPage(false);
            m_nFirstShownGeneral -= 11;
            RefreshGeneralPage(true);
          }
        }
        UpdateButtonRollover(pt);
        break;
      }
      case plat::WM_RBUTTONDOWN:
        if (CPerson* pPerson = FindPortraitPerson(pt)) ShowPersonalInfo(pPerson);
        for (int s = 0; s < TCTC_DIVISION_SLOTS; ++s) {
          const CRect2i& r = m_aFormationSlots[s].rcBounds;
          // The right and bottom edges are left out, so a point on the border of two touching
          // slots belongs to one of them.
          if (m_aFormationSlots[s].pMarker && pt.m_nX >= r.m_nLeft && pt.m_nX < r.m_nRight &&
              pt.m_nY >= r.m_nTop && pt.m_nY < r.m_nBottom)
            ShowSlotArrows(s);
        }
        break;
      default:
        break;
    }
  }
  // The base gets the message after the commands above have run. On a button release handled here,
  // m_nDraggedGeneral is already -1 by then.
  return CDDModeTctc::SpecificHandleMessage(hwnd, nMessage, wParam, lParam);
}

void CDDModeTctcBrask::ShowButtonRollovers(const CPoint2i& pt) {
  if (!m_pScene) return;
  for (int32_t id : {TCTC_SPRITE_OK, TCTC_SPRITE_AUTODEPLOY, TCTC_SPRITE_REPLAY, TCTC_SPRITE_CAST_FOG}) {
    auto* p = dynamic_cast<CDDRolloverCmdBtn*>(m_pScene->GetSprite(id));
    if (!p || !p->IsVisible()) continue;
    if (!p->HitTest(pt, true, false, false)) p->SetRollover(false);
    else if (!p->IsPressed()) p->SetRollover(true);
  }
}

void CDDModeTctcBrask::PreviewAbilityVariant(const CPoint2i& pt) {
  // An edited formation is not previewed over, since showing a variant would replace edits that
  // are not yet stored.
  if (!m_pBattlefield || m_pBattlefield->IsCastleBattlefield() || m_bFormationModified || !m_pScene) return;
  // The ability buttons and the ability each previews.
  static const struct {
    int32_t nID;
    uint32_t dwFlag;
  } kButtons[] = {{7, 0x1000000}, {8, 0x40000},  {9, 0x10000},   {11, 0x1000},
                  {12, 0x8000},   {13, 0x2000000}, {14, 0x80000}, {15, 0x20000}};
  const CArmyFormationList& list = m_FormationSet.m_ArmyFormations;
  // The base formation: base links followed up to a formation of its own plan. A plan drawn at
  // random (-2) ends the walk, or a random formation would show at every move of the pointer.
  const CArmyFormation* pBase = list.FindByID(m_WorkFormation.m_nFormationID);
  // With 30 linked to 20 and 20 linked to 10, the walk ends at 10. The count bounds it, so links
  // that run in a circle cannot hold it for good.
  for (int n = 0; pBase && pBase->GetBaseLink() >= 0 && n < list.GetCount(); ++n) {
    const CArmyFormation* pNext = list.FindByID(pBase->GetBaseLink());
    // A link to a formation that is not in the list stops the walk at the last one found.
    if (!pNext) break;
    pBase = pNext;
  }
  if (!pBase) return;
  bool bOverAny = false;
  for (const auto& b : kButtons) {
    CDDSprite* p = m_pScene->GetSprite(b.nID);
    if (!p) continue;
    if (!p->IsVisible() || !p->HitTest(pt, true, false, false)) {
      p->SetColumn(0);
      continue;
    }
    bOverAny = true;
    p->SetColumn(1);
    // Variants are looked up from the base and not from the working formation, which may itself be
    // a variant shown for another button.
    const CArmyFormation* v = list.PickRandomVariantOfID(pBase->m_nFormationID, b.dwFlag);
    // This runs at each mouse move, so the slots are laid out again only when the formation
    // differs from the one shown. Without a variant the display stays as it is.
    if (v && v->m_nFormationID != m_WorkFormation.m_nFormationID) UpdateFormationSlots(v->m_nFormationID);
  }
  // Away from the buttons the formation the variants belong to shows again.
  if (!bOverAny && pBase->m_nFormationID != m_WorkFormation.m_nFormationID) UpdateFormationSlots(pBase->m_nFormationID);
}

CPerson* CDDModeTctcBrask::FindPortraitPerson(const CPoint2i& pt) {
  CDDSprite* pHit = m_pScene ? m_pScene->GetSpriteAtPoint(pt, false, nullptr, true, true) : nullptr;
  if (!pHit) return nullptr;
  for (const CTctcGeneralEntry& e : m_aGeneralEntries)
    if (e.pPortrait && e.pPerson && (e.pPortrait == pHit || pHit->IsChildOf(e.pPortrait))) return e.pPerson;
  return nullptr;
}

CPersonList CDDModeTctcBrask::CollectEntryPersons() const {
  CPersonList list;
  // The list takes the entries' own person pointers, not copies, so its order is the sort order of
  // the moment and changes to a person show on this screen too.
  for (const CTctcGeneralEntry& e : m_aGeneralEntries)
    if (e.pPerson) list.AddTail(e.pPerson);
  return list;
}

void CDDModeTctcBrask::OpenPersonnelInfo(CPerson* pPerson) {
  if (!pPerson) return;
  CCampaignData* pCampaign = m_TctcInfo.m_pCampaignData;
  NewDialog(new CDDDlgPersonnelInfo("images\\cmn\\dlgPersonalInfo_bkgnd.bmp", CPoint2i(213, 171), pPerson,
                                    pCampaign, nullptr, false, pCampaign == nullptr, false, nullptr, 1, false,
                                    false, pCampaign != nullptr, true));
}

void CDDModeTctcBrask::ShowPersonalInfo(CPerson* pPerson) {
  if (!pPerson) return;
  CCampaignData* pCampaign = m_TctcInfo.m_pCampaignData;
  if (m_TctcInfo.m_nBattleKind == TCTC_KIND_MULTIPLAYER) {
    NewDialog(new CDDDlgUlvoGeneralInfo(CPoint2i(162, 88), pPerson, CollectEntryPersons(), pCampaign, true, false,
                                        false, true, true, true, false, false, false, true, true));
    return;
  }
  // The division may be changed only when the army defends its own home castle.
  bool bHomeDefence = false;
  const int32_t nPlayerNation = pCampaign ? pCampaign->m_nPlayerNationID : -1;
  if (pCampaign && m_TctcInfo.m_nCastleID != -1) {
    const CCastle* pCastle = pCampaign->m_castleList.FindByID(m_TctcInfo.m_nCastleID);
    const CWorldArmy* pArmy =
        pCampaign->m_worldArmyList.FindByPersonID(m_TctcInfo.m_nLordIDs[m_nPlayerArmyIndex]);
    // The army's base castle is compared by pointer, so it must be the very castle fought over. A
    // missing castle or army leaves bHomeDefence false.
    bHomeDefence = pCastle && pCastle->GetNationID() == nPlayerNation && pArmy &&
                   pArmy->GetNationID() == nPlayerNation && pArmy->m_pBaseCastle == pCastle;
  }
  // The campaign test is needed: without a campaign the player's nation is -1, and a person with
  // nation -1 would count as the player's own.
  const bool bOwn = pCampaign && pPerson->m_nNationID == nPlayerNation;
  NewDialog(new CDDDlgUlvoGeneralInfo(CPoint2i(162, 88), pPerson, CollectEntryPersons(), pCampaign, true, true, true,
                                      true, true, bOwn, false, false, false, false, bHomeDefence));
}

int CDDModeTctcBrask::HandleDialogClosing(CDDDialog* pDialog) {
  if (pDialog && pDialog->m_nType == DIALOG_TYPE_GENERAL_INFO) {
    // Levels, items and the division type may have changed: every portrait shows them anew.
    for (int e = 0; e < TCTC_GENERAL_ENTRIES; ++e)
      if (m_aGeneralEntries[e].pPerson && m_aGeneralEntries[e].pPortrait)
        UpdateDivSlotSprites(m_aGeneralEntries[e].pPortrait, e, m_aGeneralEntries[e].pPerson);
  }
  // The cast gives null for a null dialog as well as for other types, so no separate test is
  // needed.
  if (auto* pInput = dynamic_cast<CDDDlgUserInput*>(pDialog)) {
    // The name becomes part of a path: only a plain file name is taken.
    if (pInput->m_bOK && IsPlainFileName(m_szReplayEdit)) {
      std::memcpy(m_szReplayName, m_szReplayEdit, sizeof m_szReplayName);
    } else {
      // A message follows only a confirmed name that was refused; an empty or cancelled entry just
      // clears the name. It is queued, so SpecificAction opens it once no other dialog is current.
      if (pInput->m_bOK && m_szReplayEdit[0])
        m_PendingDialogs.push_back(new CDDDlgClickableImage(CPoint2i(213, 171), "LOCALTEXT_Irda_TCTC_BATTLE_REPLAY_NAME_REFUSED",
                                                            FILE_GetFileName(3724).c_str(), CPoint2i(65, 27), false));
      m_szReplayName[0] = 0;
    }
  }
  return CDDModeTctc::HandleDialogClosing(pDialog);
}
