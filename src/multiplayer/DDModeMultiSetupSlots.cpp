// The lobby's slot rows: the host turns a slot without a human into an open, closed or computer
// slot; each player steps his own row's nation, team and colour (the host also a computer's),
// and the other peer hears of every change.
#include <algorithm>

#include "dialogs/DDDlgConfirm.h"
#include "engine2d/scene/DDStaticScene.h"
#include "multiplayer/DDModeMultiSetup.h"
#include "multiplayer/records/MultiPlayerInfo.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace {

// The confirmation that changing the nation disbands the army.
constexpr int32_t kLobbyNationChangeText = 5791;

// The order is part of the arrow ids: each kind has three consecutive ids, one per row. An id 7
// past the first is 7 / 3 = 2, NationRight, in row 7 % 3 = 1. Moving an entry would give the
// arrows other meanings.
enum class ESlotArrow { StateRight, StateLeft, NationRight, NationLeft, TeamRight, TeamLeft, ColourRight, ColourLeft };

// No two skipped colours are neighbours and neither 0 nor 17 is among them, so one further step
// always leaves them and stays within 0 to 17.
bool SlotsSkipColour(int32_t c) {
  const EGameVariant v = GAME_GetVariant();
  return (v == EGameVariant::Pemra || v == EGameVariant::Brask) &&
         (c == 2 || c == 6 || c == 10 || c == 12 || c == 16);
}

}  // namespace

// The player's own row, or for the host a computer's row. A closed slot is refused before either
// is considered.
bool CDDModeMultiSetup::IsRowEditable(int32_t nSlot) {
  if (nSlot < 0 || nSlot > 1 || m_listClosedSlots.Contains(nSlot)) return false;
  if (nSlot == LocalSlot()) return true;
  return IsLocalHost() && FindComputerPlayer(nSlot) != nullptr;
}

void CDDModeMultiSetup::SendRecordChange(bool bComputer) {
  // A host who is the only human has nobody to send to. A peer who is not the host sends in any
  // case.
  if (IsLocalHost() && m_listHumanPlayers.GetCount() <= 1) return;
  if (bComputer)
    SendComputerPlayers(-1);
  else
    SendHumanPlayers(-1);
}

int32_t CDDModeMultiSetup::StepNation(int32_t nNation, bool bForward) const {
  // Only nations the lobby's campaign has: the other peer refuses any other.
  for (int i = 0; i < 32; ++i) {  // longer than any cycle
    // Steps before it tests, so the present nation is left even when it is allowed. If it is the
    // only allowed one, the cycle leads back to it.
    nNation = bForward ? NextNation(nNation) : PreviousNation(nNation);
    if (IsNationAllowed(nNation)) break;
  }
  return nNation;
}

// Decodes the arrow into kind and row, changes the records under the players' lock, and refills
// and sends after the lock is released. False means the arrow does not apply to this row or
// player; true means it was handled, even if nothing changed.
bool CDDModeMultiSetup::SlotArrow(int32_t nArrowID) {
  if (nArrowID < LOBBY_SLOT_ARROW_FIRST || nArrowID > LOBBY_SLOT_ARROW_LAST) return false;
  const int32_t nSlot = (nArrowID - LOBBY_SLOT_ARROW_FIRST) % 3;
  const auto eArrow = static_cast<ESlotArrow>((nArrowID - LOBBY_SLOT_ARROW_FIRST) / 3);
  // The ids leave room for three rows, but only rows 0 and 1 can be changed.
  if (nSlot > 1) return false;
  bool bChanged = false, bComputer = false, bSendSlots = false, bNationChanged = false;
  {
    plat::Lock lock(m_csPlayers);
    if (eArrow == ESlotArrow::StateRight || eArrow == ESlotArrow::StateLeft) {
      if (!IsLocalHost() || IsSlotHuman(nSlot)) return false;
      // Right: open, closed, computer; left the other way round.
      enum { kOpen, kClosed, kComputer };
      CMultiPlayerInfo* pComputer = FindComputerPlayer(nSlot);
      const int nState = pComputer ? kComputer : m_listClosedSlots.Contains(nSlot) ? kClosed : kOpen;
      // Adding 2 modulo 3 is one step back: left from open (0) gives 2, computer, and left from
      // closed (1) gives 0, open.
      const int nNext = (nState + (eArrow == ESlotArrow::StateRight ? 1 : 2)) % 3;
      // The old state is undone before the new one is set up, so a slot is never both closed and a
      // computer's. A computer's colour is given back before its record is deleted.
      if (nState == kClosed) m_listClosedSlots.m_lstValues.remove(nSlot);
      if (nState == kComputer) {
        m_listUsedColours.m_lstValues.remove(pComputer->m_nColour);
        m_listComputerPlayers.m_lstRecords.remove(pComputer);
        delete pComputer;
      }
      if (nNext == kClosed) m_listClosedSlots.AddTail(nSlot);
      if (nNext == kComputer) {
        auto* pNew = new CMultiPlayerInfo;
        pNew->m_nSlot = nSlot;
        pNew->m_bReady = true;
        // The colour is entered as used at once, so that the next search does not hand it out
        // again.
        pNew->m_nColour = NextFreeColour(0);
        m_listUsedColours.AddTail(pNew->m_nColour);
        if (!IsNationAllowed(pNew->m_nNationID)) pNew->m_nNationID = NextNation(pNew->m_nNationID);
        m_listComputerPlayers.m_lstRecords.push_back(pNew);
      }
      bSendSlots = m_listHumanPlayers.GetCount() > 1;
      bChanged = true;
    } else {
      if (!IsRowEditable(nSlot)) return false;
      bComputer = nSlot != LocalSlot();
      CMultiPlayerInfo* pRecord = bComputer ? FindComputerPlayer(nSlot) : m_pLocalPlayer;
      if (!pRecord) return false;
      switch (eArrow) {
        case ESlotArrow::NationRight:
        case ESlotArrow::NationLeft: {
          const bool bForward = eArrow == ESlotArrow::NationRight;
          // A computer's row, or a player without generals, steps at once. Otherwise only the
          // direction is remembered here and the function returns with nothing changed or sent;
          // StepLocalNation does the step together with disbanding the army.
          if (!bComputer && !m_listArmy.m_lstPersons.empty()) {
            // Changing the nation disbands the army: the player is asked first.
            m_bNationStepForward = bForward;
            m_bNationStepBack = !bForward;
            if (m_pStaticScene)
              NewDialog(new CDDDlgConfirm(CPoint2i(bForward ? 213 : 212, bForward ? 171 : 170), FILE_GetFileName(3457).c_str(),
                                          FILE_GetFileName(215).c_str(), FILE_GetFileName(216).c_str(), CPoint2i(65, 27),
                                          CPoint2i(333, 298), CPoint2i(433, 0), kLobbyNationChangeText, -1, -1, -1, -1,
                                          1539, false));
            return true;
          }
          pRecord->m_nNationID = StepNation(pRecord->m_nNationID, bForward);
          bNationChanged = !bComputer;
          break;
        }
        case ESlotArrow::TeamRight:
        case ESlotArrow::TeamLeft:
          // Switches between 0 and 1; a team not yet chosen (-1) becomes 0.
          pRecord->m_nTeam = pRecord->m_nTeam == 0 ? 1 : 0;
          break;
        default: {
          const bool bRight = eArrow == ESlotArrow::ColourRight;
          int32_t c = pRecord->m_nColour;
          // Wraps within 0 to 17: right from 17 gives 0, left from 0 gives 17. A colour outside
          // the range starts at 0 going right and at 17 going left.
          c = bRight ? (c >= 17 || c < 0 ? 0 : c + 1) : (c <= 0 || c > 17 ? 17 : c - 1);
          if (SlotsSkipColour(c)) c = bRight ? c + 1 : c - 1;
          const int32_t nNew = bRight ? NextFreeColour(c) : PreviousFreeColour(c);
          // The search came back to the colour already held, so nothing is changed or sent.
          if (nNew == pRecord->m_nColour) return true;
          m_listUsedColours.m_lstValues.remove(pRecord->m_nColour);
          pRecord->m_nColour = nNew;
          m_listUsedColours.AddTail(nNew);
          break;
        }
      }
      bChanged = true;
    }
  }
  // Only the player's own nation matters to the generals on offer and the capital's troops; a
  // computer's step leaves them alone.
  if (bNationChanged) {
    FillAvailableGenerals();
    RefillCapitalTroops();
  }
  if (bChanged) m_bPlayersChanged = true;
  if (eArrow == ESlotArrow::StateRight || eArrow == ESlotArrow::StateLeft) {
    // A state step can touch both lists, as from closed to computer, so both are sent.
    if (bSendSlots) {
      SendComputerPlayers(-1);
      SendClosedSlots(-1);
    }
  } else {
    SendRecordChange(bComputer);
  }
  return true;
}

// Steps the player's nation and gives up the army. The generals on offer and the capital's troops
// are refilled last, when the new nation is set and the old army gone.
void CDDModeMultiSetup::StepLocalNation(bool bForward) {
  {
    plat::Lock lock(m_csPlayers);
    if (!m_pLocalPlayer) return;
    m_pLocalPlayer->m_nNationID = StepNation(m_pLocalPlayer->m_nNationID, bForward);
  }
  DisbandArmy();
  m_bPlayersChanged = true;
  SendRecordChange(false);
  FillAvailableGenerals();
  RefillCapitalTroops();
}
