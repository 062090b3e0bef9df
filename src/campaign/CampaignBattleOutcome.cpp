// The story of the scripted campaign after its battles: who joins the player, who moves to which
// castle and who rules; the objectives of each mission battle and what its events mean.
#include <initializer_list>

#include "campaign/Castle.h"
#include "campaign/CampaignData.h"
#include "campaign/CampaignSupport.h"
#include "campaign/MissionBattleEvent.h"
#include "campaign/MissionObjectives.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {

// The castle the player's persons gather in, and the castles of the story.
constexpr int32_t kPlayerCastle = 1;
// Steps from 31 on look up this nation's capital as the place to send persons home to, while the
// earlier steps name castle 1 directly.
constexpr int32_t kPlayerNation = 1;
// Step 3 sends 10281, 10297 and 10298 here among others, and those three are the ones the late
// steps leave behind when they empty the castle.
constexpr int32_t kHoldingCastle = 10;
// On Brask's second map the castles won send their persons here.
constexpr int32_t kSecondMapGathering = 12;
// The default time limit of a timed objective.
constexpr int32_t kDefaultTimeLimit = 300;
// An event at this map point counts as the first mission's success.
constexpr int32_t kMissionOnePoint = 5000;
// The scripted missions are numbered 1..30; an army index names one of the battle's four armies.
constexpr int32_t kLastMission = 30;

// Both ends of each range count: mission 30 with army 3 passes, mission 0 or army 4 does not. The
// objectives and the event handling both rely on this test before they look at a mission.
bool IsKnownMissionArmy(int32_t nMission, int32_t nArmyIndex) {
  return nMission >= 1 && nMission <= kLastMission && nArmyIndex >= 0 && nArmyIndex <= 3;
}

CIntList Ids(std::initializer_list<int32_t> ids) {
  CIntList list;
  for (int32_t id : ids) list.AddTail(id);
  return list;
}

// The persons who join the player at a step of the story before any mission was played: the
// steps share their lists, each adding to the one it falls back to.
CIntList JoinersOfStep(int32_t nStep) {
  CIntList list;
  auto add = [&list](std::initializer_list<int32_t> ids) {
    for (int32_t id : ids) list.AddTail(id);
  };
  int32_t s = nStep;
  if (s == 1 || s == 2) return list;
  // Step 13 stands outside the chain: its list is that of step 7 with 10077 added, and it returns
  // before the fall-back tests.
  if (s == 13) {
    add({10077, 10159, 10262, 10069, 10109, 10212, 10211, 10153});
    return list;
  }
  // Each block rewrites s so that a later test matches, so the blocks must stay in this order.
  // Step 26 becomes 18, 17, 16, 14 and 7 in turn and collects thirteen ids; step 22 enters at
  // 10310 and collects nine.
  if (s == 19 || (s >= 25 && s <= 30)) {
    add({10204, 10203});
    s = 18;
  }
  if (s == 18) {
    add({10092});
    s = 17;
  }
  if (s == 17) {
    add({10072});
    s = 16;
  }
  if (s == 16 || (s >= 20 && s <= 24)) {
    add({10310});
    s = 14;
  }
  if (s == 14 || s == 15) {
    add({10128});
    s = 7;
  }
  // Steps 3 to 6 and 8 to 12 match none of the blocks above and get just the three ids of the
  // second list.
  if (s == 7)
    add({10212, 10211, 10153, 10159, 10262, 10069, 10109});
  else
    add({10212, 10211, 10153});
  return list;
}

}  // namespace

// Both out-lists are emptied first, so they hold this step's entries alone, or nothing when the
// variant or step has no story. Under Ulvo the joiners are moved first, then the step's own case
// runs. Its moves and ruler changes run in the order written, and a later one may send on a person
// whom an earlier one has just placed.
void CCampaignData::ApplyBattleOutcome(int32_t nStep, uint8_t /*bOutcome*/, CIntList& listFirst,
                                       CIntList& listSecond) {
  listFirst.RemoveAll();
  listSecond.RemoveAll();
  const EGameVariant v = GAME_GetVariant();
  if (v == EGameVariant::Brask && !g_bBuildClassicWorldMap) {
    if (nStep == 16) {
      CIntList ids = Ids({10040, 10050});
      MovePersonsToCastle(kSecondMapGathering, ids, &listFirst);
    } else if (nStep == 23) {
      CIntList ids = Ids({10066, 10069});
      MovePersonsToCastle(kSecondMapGathering, ids, &listFirst);
    }
    return;
  }
  if (v != EGameVariant::Ulvo) return;

  // ids -> castle, recorded in the out-list given (null: not recorded).
  auto move = [this](int32_t nCastle, std::initializer_list<int32_t> ids, CIntList* pOut) {
    CIntList list = Ids(ids);
    MovePersonsToCastle(nCastle, list, pOut);
  };
  // MakeRuler also brings the new ruler to the nation's capital, so a ruler needs no move of his
  // own. If the id is not found, it picks a living adult from that capital instead, and its result
  // is ignored here.
  auto ruler = [this](int32_t nPerson, int32_t nNation) { (void)MakeRuler(nPerson, nNation); };
  auto survival = [this](int32_t nPerson, int32_t nValue) {
    if (CPerson* p = m_personList.FindById(nPerson)) p->m_nSurvivalRating = nValue;
  };
  auto person = [this](int32_t nID) { return m_personList.FindById(nID); };
  // Sends the person to the player nation's castle when he is alive and based elsewhere.
  auto sendHome = [this, &listFirst](CPerson* p, CCastle& home) {
    if (!p || !p->m_bAlive || p->m_nBaseCastleID == home.m_nID) return;
    // A person with a base castle is sent from it; one without a base is added to the home castle
    // directly. Either way his id goes into the first list.
    if (CCastle* pFrom = p->GetBaseCastle())
      pFrom->SendPersonToCastle(p, &home, CPoint2i(-1000, -1000), false, false);
    else
      home.AddPerson(p);
    listFirst.AddTail(p->m_nID);
  };
  // Null when the nation is not found or has no capital; the steps that send persons home then do
  // nothing.
  CNation* pPlayerNation = m_nationList.GetNationByID(kPlayerNation);
  CCastle* pHome = pPlayerNation ? pPlayerNation->GetCapital() : nullptr;

  // The number is -1 after a reset, so this supplies the persons whom earlier steps would have
  // brought. It has to come before the switch: at step 17 the joiners 10262, 10069 and 10109 reach
  // castle 1 here, and case 17 then sends them on to castle 10.
  if (m_nMissionNumber == -1 && nStep >= 1 && nStep <= 30) {
    CIntList joiners = JoinersOfStep(nStep);
    MovePersonsToCastle(kPlayerCastle, joiners, &listFirst);
  }
  // The group that steps 27 and 29 send to castle 10 and that steps 26 and 28 can bring back to
  // castle 1. The array behind the list lives as long as this local, so passing the list by value
  // to the lambda is enough.
  const std::initializer_list<int32_t> kTwelveA = {10257, 10128, 10173, 10211, 10212, 10316,
                                                   10211, 10153, 10060, 10262, 10069, 10109};
  switch (nStep) {
    case 1:
    // Step 57 is named here to keep it out of the default branch, which would bring the persons of
    // castle 10 home.
    case 57:
      break;
    case 2:
      move(1, {10281, 10298, 10297, 10303, 10304, 10314, 10315, 10317}, nullptr);
      ruler(10281, 1);
      move(12, {10283, 10309}, &listSecond);
      break;
    case 3:
      move(10, {10281, 10298, 10297, 10303, 10304, 10303, 10314, 10315, 10173}, &listSecond);
      ruler(10257, 1);
      move(1, {10212, 10211, 10153}, &listFirst);
      ruler(10079, 2);
      move(11, {10033, 10235, 10290}, nullptr);
      break;
    case 4:
      move(12, {10282}, nullptr);
      ruler(10273, 3);
      move(1, {10173}, nullptr);
      move(3, {10180, 10283}, nullptr);
      survival(10283, 100);
      break;
    case 5:
    case 10:
      // Step 3 made 10079 ruler of nation 2; here 10033 takes the post first, and 10079 is moved
      // to castle 2 after that.
      ruler(10033, 2);
      move(2, {10079}, nullptr);
      break;
    case 6:
      ruler(10060, 1);
      move(10, {10173, 10257}, nullptr);
      move(8, {10283}, nullptr);
      break;
    case 7:
      move(1, {10173, 10257}, nullptr);
      ruler(10257, 1);
      move(1, {10159, 10262, 10069, 10109}, &listFirst);
      move(8, {10307, 10311, 10324, 10367, 10313, 10285, 10088, 10140, 10286, 10235, 10290}, nullptr);
      survival(10283, 95);
      break;
    case 8:
      ruler(10273, 3);
      move(12, {10282}, nullptr);
      move(1, {10173}, nullptr);
      move(10, {10317}, nullptr);
      move(3, {10283, 10180}, nullptr);
      break;
    case 9:
      // The troops are set before the move. If the person is not found this is skipped, but the
      // move is still asked for.
      if (CPerson* p = person(10159)) {
        p->SetTroopType(2);
        p->SetTroopCount(40);
      }
      move(1, {10159}, &listFirst);
      break;
    case 11:
      // If 10283 belongs to nation 1 by now, he is left where he is.
      if (CPerson* p = person(10283); p && p->m_nNationID != 1) move(8, {10283}, nullptr);
      move(8, {10321}, nullptr);
      break;
    case 12:
      for (int32_t id : {10215, 10367, 10313})
        if (CPerson* p = person(id)) {
          // The job is written straight into the field, so the change has to be marked by hand.
          p->m_dwJobFlag = PERSON_JOB_GENERAL;
          p->MarkChanged();
        }
      move(4, {10215, 10367, 10313}, nullptr);
      break;
    case 13:
      move(1, {10077, 10259}, &listFirst);
      ruler(10146, 8);
      move(8, {10146, 10268, 10344, 10343}, nullptr);
      move(16, {10318, 10319, 10055, 10054, 10147}, nullptr);
      break;
    case 14: {
      move(1, {10029}, &listFirst);
      move(10, {10077}, &listSecond);
      CPerson* p77 = person(10077);
      // 10128 comes only while 10077 is found and alive. With no mission played before, the
      // joiners' list has already asked for 10128 regardless of this test.
      if (person(10128) && p77 && p77->m_bAlive) move(1, {10128}, &listFirst);
      ruler(10055, 8);
      move(8, {10321, 10055, 10054}, nullptr);
      break;
    }
    case 15:
      move(10, {10060, 10262, 10069, 10109, 10128}, nullptr);
      ruler(10147, 8);
      move(8, {10318, 10319}, nullptr);
      break;
    case 16:
      move(1, {10060, 10262, 10069, 10109, 10128}, nullptr);
      move(1, {10310}, &listFirst);
      survival(10173, 95);
      survival(10366, 100);
      break;
    case 17:
      move(10, {10060, 10262, 10069, 10109}, nullptr);
      move(1, {10072}, &listFirst);
      ruler(10171, 6);
      break;
    case 18:
      move(1, {10092}, &listFirst);
      break;
    case 19:
      move(1, {10204, 10203}, &listFirst);
      ruler(10054, 8);
      move(16, {10318, 10319, 10147}, nullptr);
      break;
    case 20:
      ruler(10147, 8);
      move(8, {10129, 10321, 10318, 10319, 10341, 10326, 10335}, nullptr);
      break;
    case 21:
      move(1, {10366}, &listFirst);
      move(8, {10129, 10321}, nullptr);
      ruler(10146, 8);
      move(16, {10318, 10319, 10147, 10335}, nullptr);
      break;
    case 22:
      ruler(10147, 8);
      move(8, {10129, 10318, 10319}, nullptr);
      break;
    case 23:
      move(10, {10060, 10262, 10069, 10109}, nullptr);
      move(8, {10318, 10319, 10341, 10326}, nullptr);
      break;
    case 24:
      move(1, {10060, 10262, 10069, 10109}, nullptr);
      ruler(10060, 1);
      move(10, {10173, 10211, 10212, 10316, 10211, 10153, 10159, 10257, 10128, 10366, 10029, 10259},
           nullptr);
      ruler(10171, 6);
      move(6, {10092}, nullptr);
      break;
    case 25:
      move(1, {10173, 10211, 10212, 10316, 10211, 10153, 10159, 10257, 10128, 10366, 10029, 10259},
           nullptr);
      // Case 24 already moves 10060, 10262, 10069 and 10109 to castle 1, so after mission 24 two
      // new persons come instead; with any other mission number the four are fetched here.
      if (m_nMissionNumber == 24)
        move(1, {10274, 10240}, &listFirst);
      else
        move(1, {10060, 10262, 10069, 10109}, nullptr);
      ruler(10257, 1);
      survival(10366, 90);
      break;
    case 26:
      // Steps do not have to follow in rising order. After mission 27 this takes back what case 27
      // did: 10257 rules nation 1 again and the group returns from castle 10.
      if (m_nMissionNumber == 27) {
        ruler(10257, 1);
        move(1, kTwelveA, nullptr);
        ruler(10147, 8);
        move(8, {10318, 10319, 10055, 10054, 10145}, nullptr);
      }
      move(8, {10336, 10148}, nullptr);
      // Step 28 clears this bit again.
      if (CPerson* p = person(10147)) p->m_dwSpecialSkills |= 0x40;
      break;
    case 27:
      ruler(10159, 1);
      move(10, kTwelveA, nullptr);
      ruler(10305, 8);
      move(16, {10318, 10319, 10147, 10055, 10054}, nullptr);
      break;
    case 28:
      // The same return as in step 26, this time from what case 29 did.
      if (m_nMissionNumber == 29) {
        ruler(10257, 1);
        move(1, kTwelveA, nullptr);
        ruler(10147, 8);
        move(8, {10318, 10319, 10147}, nullptr);
      }
      if (CPerson* p = person(10147)) p->m_dwSpecialSkills &= ~0x40u;
      for (int32_t id : {10146, 10159, 10173, 10060, 10128}) survival(id, 95);
      break;
    case 29:
      move(1, {10152, 10111, 10157, 10190, 10266, 10110}, &listFirst);
      // 10152 is not in the group of twelve, so he stays as ruler when the next line sends that
      // group to castle 10.
      ruler(10152, 1);
      move(10, kTwelveA, nullptr);
      ruler(10055, 8);
      move(16, {10318, 10319, 10147}, nullptr);
      survival(10159, 95);
      break;
    case 30:
      survival(10147, 80);
      survival(10257, 95);
      break;
    case 55:
    case 56:
      if (pHome) sendHome(person(nStep == 55 ? 10079 : 10283), *pHome);
      break;
    default:
      // 31..54 and above 57: the persons held in castle 10 come home, but the three who stay.
      if (nStep < 31) break;
      if (CCastle* pHeld = m_castleList.FindByID(kHoldingCastle); pHeld && pHome) {
        // A copy, because sending a person off can take him out of the castle's own list while the
        // loop is still walking it.
        const std::list<CPerson*> held = pHeld->m_personList.m_lstPersons;
        for (CPerson* p : held)
          if (p && p->m_nID != 10281 && p->m_nID != 10297 && p->m_nID != 10298) sendHome(p, *pHome);
      }
      break;
  }
}

// Adds to what the caller passes in: flags are joined by OR and army indexes appended, so a reused
// object keeps its old entries. An unknown mission or army leaves it untouched.
void CCampaignData::GetMissionObjectives(int32_t nMission, int32_t nArmyIndex,
                                         CMissionObjectives& objectives) {
  if (!IsKnownMissionArmy(nMission, nArmyIndex)) return;
  if (GAME_GetVariant() == EGameVariant::Ulvo) {
    switch (nMission) {
      case 1:
        if (nArmyIndex == 0) objectives.m_dwFlags |= MISSION_OBJECTIVE_DEFAULT;
        break;
      case 6:
        if (nArmyIndex == 0) {
          objectives.m_dwFlags |= MISSION_OBJECTIVE_DEFAULT;
        } else if (nArmyIndex == 1) {
          objectives.m_dwFlags |= MISSION_OBJECTIVE_HOLD;
          objectives.m_nTimeLimit = 200;
          objectives.m_listArmyIndexes.AddTail(0);
        }
        break;
      case 15:
        if (nArmyIndex == 1) objectives.m_dwFlags |= MISSION_OBJECTIVE_SPECIAL;
        break;
      case 17:
      case 27:
        if (nArmyIndex == 0) {
          objectives.m_dwFlags |= MISSION_OBJECTIVE_TIMED;
          objectives.m_nTimeLimit = 300;
        }
        break;
      case 24:
        if (nArmyIndex == 1) {
          objectives.m_dwFlags |= MISSION_OBJECTIVE_HOLD;
          objectives.m_nTimeLimit = 600;
        }
        break;
      default:
        break;
    }
  }
  // Catches the armies without a case of their own, such as army 0 of mission 15, and all missions
  // outside Ulvo.
  if (objectives.m_dwFlags == 0) objectives.m_dwFlags = MISSION_OBJECTIVE_DEFAULT;
  // Every timed or hold case above sets its own limit, so the default of 300 serves flags that the
  // caller brought along with a limit of -1.
  if ((objectives.m_dwFlags & (MISSION_OBJECTIVE_HOLD | MISSION_OBJECTIVE_TIMED)) &&
      objectives.m_nTimeLimit == -1)
    objectives.m_nTimeLimit = kDefaultTimeLimit;
}

// Turns a battle event into a story code: 0 to 23 for a mission's own results, 24 for an event
// that has a source but no such result, and -1 for nothing.
int CCampaignData::HandleMissionBattleEvent(CMissionBattleEvent event) {
  // An event of no mission or of an army the battle cannot have means nothing.
  if (!IsKnownMissionArmy(event.m_nMissionNumber, event.m_nArmyIndex)) return -1;
  CMissionObjectives objectives;
  // Only mission 6 reads these. Under Ulvo its army 1 has a limit of 200, so an event value of 200
  // from that army gives code 5.
  GetMissionObjectives(event.m_nMissionNumber, event.m_nArmyIndex, objectives);
  const int32_t value = event.m_nEventValue;
  // value 0 -> first code, value -1 -> second code (-1: none).
  auto pair = [value](int nOnZero, int nOnMinusOne) {
    if (value == 0) return nOnZero;
    if (value == -1) return nOnMinusOne;
    return -1;
  };
  int code = -1;
  switch (event.m_nMissionNumber) {
    case 1:
      code = pair(0, 1);
      // The point is tried only when the value gave no code, so a value of -1 at this point still
      // returns 1.
      if (code == -1 && event.m_ptMapPoint.m_nX == kMissionOnePoint &&
          event.m_ptMapPoint.m_nY == kMissionOnePoint)
        code = 0;
      break;
    case 2: code = pair(2, -1); break;
    case 5: code = pair(3, -1); break;
    case 6:
      if (value == 0)
        code = 4;
      else if (event.m_nArmyIndex == 1 && value == objectives.m_nTimeLimit)
        code = 5;
      else if (event.m_nArmyIndex == 0 && value == -2)
        code = 6;
      break;
    case 8: code = pair(8, 9); break;
    case 9: code = pair(10, 11); break;
    case 13: code = pair(-1, 12); break;
    case 14: code = pair(13, 14); break;
    case 15:
      code = pair(15, 16);
      // Values other than 1 and 2 leave the code at -1, and the event's source then decides the
      // result.
      if (code == -1 && (event.m_dwFlags & 0x40)) {
        if (event.m_nValue16 == 1) code = 17;
        if (event.m_nValue16 == 2) code = 18;
      }
      break;
    case 17: code = pair(19, -1); break;
    case 24: code = pair(-1, 20); break;
    case 26: code = pair(21, -1); break;
    case 30: code = pair(22, 23); break;
    default: break;
  }
  if (code != -1) return code;
  // A mission result that pair gives as -1 ends here too: mission 13 with value 0 returns 24 if
  // the event has a source.
  return event.m_nEventSource == -1 ? -1 : 24;
}

// Null except for step 6 with outcome 8. The list is newly allocated and not kept here, so the
// caller has to delete it.
CIntList* CCampaignData::GetMissionAllies(int32_t nStep, int32_t nOutcome) {
  if (nStep != 6 || nOutcome != 8) return nullptr;
  auto* pList = new CIntList;
  pList->AddTail(10283);
  return pList;
}
