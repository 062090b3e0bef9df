// The repair pass that runs twice in every month: it puts right what
// other code may have left inconsistent and logs each repair (level 100); what it cannot put
// right it only reports (level 99).
#include <algorithm>
#include <list>
#include <map>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/CampaignSupport.h"
#include "campaign/Castle.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "persons/SpecialItem.h"
#include "shell/GameFlags.h"

namespace {

constexpr int32_t MAX_POPULARITY = 10000;
// A castle's army mission words: a mission left over from a finished turn goes back to idle.
constexpr uint32_t WRLD_ARMY_MISSION_STALE = 0x10000;
// The idle value does not contain the stale bit, so a word that has been reset no longer passes
// the stale test and a second run leaves it alone.
constexpr uint32_t WRLD_ARMY_MISSION_IDLE = 0x8000;

// The nations that share their colour by design: the variants' special nations.
bool SkipsColourCheck(const CNation& nation) {
  // A nation accepted here is neither reported nor entered among the colours, so it cannot clash
  // with a nation that comes after it. In Brask the exception also depends on the map: with the
  // classic world map, nation 8 is checked like the others.
  switch (GAME_GetVariant()) {
    case EGameVariant::Pemra:
    case EGameVariant::Ozul:
      return nation.m_nID == 14;
    case EGameVariant::Brask:
      return nation.m_nID == 8 && !g_bBuildClassicWorldMap;
    default:
      return false;
  }
}

// The returned pointer points into the caller's buffer and is good only until that buffer changes
// or goes out of scope. A log call that names two castles therefore needs two buffers; with one,
// both names would come from the same text.
const char* NameOf(const CCastle* pCastle, CMyString& buffer) {
  buffer = pCastle ? pCastle->GetName() : CMyString("none");
  return buffer.GetString();
}

}  // namespace

// Works through the campaign in a fixed order. Castles come before persons, persons due to leave
// are only collected while the person list is walked, and items look up their owners after those
// persons have been dealt with. Colour clashes, a false ruler flag, a lacking portrait, excess
// popularity and a married child are logged but left as they are.
bool CCampaignData::DataLooksGood() {
  // 1. Nations: two nations of one colour (other than white) are reported.
  std::map<int32_t, const CNation*> colours;
  for (const CNation* pNation : m_nationList.m_lstNations) {
    if (!pNation || SkipsColourCheck(*pNation) || pNation->m_nColourID == NATION_COLOUR_WHITE)
      continue;
    // emplace keeps the first nation seen with a colour, so later ones are each reported against
    // that one. If nations A, B and C all have colour 4, the log names A with B and then A with C.
    auto [it, bNew] = colours.emplace(pNation->m_nColourID, pNation);
    if (!bNew)
      LogMessage(LOG_ERROR, "Both nations %s and %s in campaign %d have been assigned color %d\n",
                 it->second->m_strName.GetString(), pNation->m_strName.GetString(), m_nCampaignID,
                 pNation->m_nColourID);
  }

  // 2. Castles: generals without army or post belong to the reserve; a governor lives in the
  // castle he governs.
  for (CCastle* pCastle : m_castleList.m_lstCastles) {
    if (!pCastle) continue;
    CMyString castleName;
    // This repair is made without a log line.
    if (pCastle->m_resource.m_nSupplies < 0) pCastle->m_resource.m_nSupplies = 0;
    for (CPerson* p : pCastle->m_personList.m_lstPersons) {
      // The job is compared as a whole word, so a general with a further job bit set is passed
      // over. The army search covers the whole campaign, not just this castle: a general serving
      // in an army based elsewhere is not put into the reserve here.
      if (!p || p->m_dwJobFlag != PERSON_JOB_GENERAL ||
          pCastle->m_listReserveGenerals.Contains(p) || m_worldArmyList.FindByPersonID(p->m_nID))
        continue;
      LogMessage(LOG_PROGRESS,
                 "CCampaignData::DataLooksGood() - Adding General %s (%d) into castle with ID = "
                 "%d m_listReserveGenerals\n",
                 p->GetPersonalName(), p->m_nID, pCastle->m_nID);
      pCastle->m_listReserveGenerals.AddTail(p);
    }
    // Only the stale bit is tested, but the whole word is replaced: 0x10004 becomes 0x8000, and
    // the 4 is lost with the stale bit.
    if (pCastle->m_dwWorldArmyMissionAssignedByNation & WRLD_ARMY_MISSION_STALE) {
      LogMessage(LOG_PROGRESS,
                 "CCampaignData::DataLooksGood() - Setting Castle %s (%d) "
                 "m_dwWorldArmyMissionAssignedByNation = WRLD_ARMY_MISSION_IDLE\n",
                 NameOf(pCastle, castleName), pCastle->m_nID);
      pCastle->m_dwWorldArmyMissionAssignedByNation = WRLD_ARMY_MISSION_IDLE;
    }
    // Tested apart from the nation's word, because either of the two can be stale while the other
    // is not.
    if (pCastle->m_dwWorldArmyMissionExecutedByGovernor & WRLD_ARMY_MISSION_STALE) {
      LogMessage(LOG_PROGRESS,
                 "CCampaignData::DataLooksGood() - Setting Castle %s (%d) "
                 "m_dwWorldArmyMissionExecutedByGovernor = WRLD_ARMY_MISSION_IDLE\n",
                 NameOf(pCastle, castleName), pCastle->m_nID);
      pCastle->m_dwWorldArmyMissionExecutedByGovernor = WRLD_ARMY_MISSION_IDLE;
    }
    CPerson* pGovernor = pCastle->m_pGovernor;
    // The governor's own base castle ID decides, not the castle's person list. The post is taken
    // as right and the residence is made to follow it.
    if (pGovernor && pGovernor->m_nBaseCastleID != pCastle->m_nID) {
      CMyString name;
      LogMessage(LOG_PROGRESS,
                 "CCampaignData::DataLooksGood() - Transferring governor %s (%d) into castle %s "
                 "(%d) to ensure he/she is in the castle he/she governs\n",
                 pGovernor->GetPersonalName(), pGovernor->m_nID, NameOf(pCastle, name),
                 pCastle->m_nID);
      // The governed castle is both the one that sends and the one that receives, so the castle
      // the governor comes from need not be found first.
      pCastle->SendPersonToCastle(pGovernor, pCastle, CPoint2i(-1000, -1000), true, false);
    }
  }

  // 3. Persons.
  std::vector<CPerson*> listPeopleToDelete;
  for (CPerson* p : m_personList.m_lstPersons) {
    // The fallen player ruler is exempt from the whole person step, including the collecting for
    // removal.
    if (!p || p->m_nID == m_nFallenPlayerRulerID) continue;
    const CNation* pNation = p->GetNation();
    // The nation may be null here, which is why the ruler test below asks for pNation as well:
    // without a nation there is no ruler to contradict the job flag.
    const int32_t nRulerID = CAMPAIGN_GetRulerID(pNation);
    CMyString nameA, nameB;

    if (p->m_dwJobFlag == PERSON_JOB_RULER && pNation && nRulerID != p->m_nID)
      LogMessage(LOG_ERROR,
                 "cmpgn:%d: person(id:%d, jobid:%u) %s has job flag == ruler, but nation's "
                 "rulerid == %d (!= person's id)\n",
                 m_nCampaignID, p->m_nID, p->m_dwJobFlag, p->GetPersonalName(), nRulerID);

    // The code below takes -1 as unmarried. This has to come first: a child still holding 0 would
    // otherwise be reported as having a spouse.
    if (p->m_nSpouseID == 0) {
      LogMessage(LOG_PROGRESS,
                 "CCampaignData::DataLooksGood() - Setting person %s (%d) Spouse ID from 0 to -1\n",
                 p->GetPersonalName(), p->m_nID);
      p->m_nSpouseID = -1;
    }

    // A family member who grew up and is not the ruler's spouse.
    if ((p->m_dwJobFlag & PERSON_JOB_FAMILY_MEMBER) && !p->IsChild(true) &&
        p->m_nSpouseID != nRulerID) {
      // A spouse who is not found and one who is dead are treated alike: neither can be a ruler,
      // so the person goes on to become a general.
      CPerson* pSpouse = m_personList.FindById(p->m_nSpouseID);
      const bool bSpouseAlive = pSpouse && pSpouse->m_bAlive;
      // The spouse is measured against the spouse's own nation, which may differ from the
      // person's; nRulerID belongs to the person's nation.
      const bool bSpouseRules = bSpouseAlive && CAMPAIGN_GetRulerID(pSpouse->GetNation()) ==
                                                    pSpouse->m_nID;
      if (bSpouseRules) {
        if (pSpouse->m_nNationID != p->m_nNationID) {
          CCastle* pTo = pSpouse->GetBaseCastle();
          const CNation* pSpouseNation = pSpouse->GetNation();
          LogMessage(LOG_PROGRESS,
                     "CCampaignData::DataLooksGood() - Spouse %s (%d) is Ruler of Nation %s (%d) "
                     "will be transferred to castle %s (%d)\n",
                     pSpouse->GetPersonalName(), pSpouse->m_nID,
                     pSpouseNation ? pSpouseNation->m_strName.GetString() : "none",
                     pSpouse->m_nNationID, NameOf(pTo, nameA), pTo ? pTo->m_nID : -1);
          // The move starts from the person's present castle and needs both ends; if either castle
          // is null the person stays.
          if (CCastle* pFrom = p->GetBaseCastle(); pFrom && pTo)
            pFrom->SendPersonToCastle(p, pTo, CPoint2i(-1000, -1000), false, false);
        }
      } else {
        // The whole job word is replaced, so the family member bit goes too. The exact comparison
        // with PERSON_JOB_FAMILY_MEMBER further down then no longer matches, and the new general
        // is not collected for removal.
        p->m_dwJobFlag = PERSON_JOB_GENERAL;
        CCastle* pCastle = p->GetBaseCastle();
        const CWorldArmy* pArmy = m_worldArmyList.FindByPersonID(p->m_nID);
        const bool bInCastleArmy = pArmy && pCastle && pArmy->m_pBaseCastle == pCastle;
        // Only an army based at this castle counts as a post, unlike in the castle step, where any
        // army does. A person whose army is based elsewhere joins the reserve here, and the army
        // check below compares the two castles.
        if (pCastle && !pCastle->m_listReserveGenerals.Contains(p) && !bInCastleArmy) {
          LogMessage(LOG_PROGRESS,
                     "CCampaignData::DataLooksGood() - Person %s (%d) %sis missing from castle %s "
                     "(%d) m_listReserveGenerals and not part of any of its army. Add to its "
                     "m_listReserveGenerals\n",
                     p->GetPersonalName(), p->m_nID,
                     bSpouseAlive ? "" : "(no spouse or dead spouse) ", NameOf(pCastle, nameA),
                     pCastle->m_nID);
          pCastle->m_listReserveGenerals.AddTail(p);
        }
      }
    }

    if (p->m_szPortrait[0] == '\0')
      LogMessage(LOG_ERROR, "Warning: Person id:%d name:%s in campaign:%d has no portrait\n",
                 p->m_nID, p->GetPersonalName(), m_nCampaignID);
    // A popularity of exactly 10000 passes; a higher one is logged and kept, not cut down.
    if (p->m_nPopularity > MAX_POPULARITY)
      LogMessage(LOG_ERROR,
                 "Warning: Person id:%d name:%s in campaign:%d has popularity(%d) > "
                 "MAX_POPULARITY(%d)\n",
                 p->m_nID, p->GetPersonalName(), m_nCampaignID, p->m_nPopularity, MAX_POPULARITY);

    if (p->m_dwJobFlag == PERSON_JOB_FAMILY_MEMBER) {
      if (p->IsAdult() && p->m_nSpouseID != nRulerID && !p->m_bHistorical) {
        const CPerson* pRuler = m_personList.FindById(nRulerID);
        LogMessage(LOG_PROGRESS,
                   "CCampaignData::DataLooksGood() - Person %s (%d) is a spouse but not of Ruler "
                   "%s (%d) and is not a historical character and is added to "
                   "listPeopleToDelete.\n",
                   p->GetPersonalName(), p->m_nID, pRuler ? pRuler->GetPersonalName() : "none",
                   nRulerID);
        // Removal waits until the loop is over, because taking persons out of m_personList while
        // it is being walked could invalidate the iteration.
        listPeopleToDelete.push_back(p);
      } else if (!p->IsAdult() && p->m_nSpouseID != -1) {
        LogMessage(LOG_ERROR, "Person (id:%d, campaign:%d) %s is a child but has a spouse\n",
                   p->m_nID, m_nCampaignID, p->GetPersonalName());
      }
    }

    // The person's base castle ID is taken as the truth and the castle's list is completed from
    // it. The castle step has already run, so a general added here is first considered for the
    // reserve there on the next run.
    if (CCastle* pCastle = p->GetBaseCastle(); pCastle && !pCastle->m_personList.Contains(p)) {
      LogMessage(LOG_PROGRESS,
                 "CCampaignData::DataLooksGood() - Adding person %s (%d) into castle %s (%d) "
                 "m_personList because person doesn't exist in its base castle.\n",
                 p->GetPersonalName(), p->m_nID, NameOf(pCastle, nameA), pCastle->m_nID);
      pCastle->m_personList.AddTail(p);
    }
    if (p->m_nLevel < 1) {
      LogMessage(LOG_PROGRESS,
                 "CCampaignData::DataLooksGood() - Person %s (%d) level is <= 0, setting it to "
                 "lvl1.\n",
                 p->GetPersonalName(), p->m_nID);
      p->m_nLevel = 1;
    }
    if (p->m_nLevelPoints < 0) {
      LogMessage(LOG_PROGRESS,
                 "CCampaignData::DataLooksGood() - Person %s (%d) available level points is < 0, "
                 "setting it to 0.\n",
                 p->GetPersonalName(), p->m_nID);
      p->m_nLevelPoints = 0;
    }
    // An ID of -1 means no army. Any other must lead to an existing army, and that army's base
    // castle, if it has one, must be the person's own.
    if (p->m_nWorldArmyID != -1) {
      CWorldArmy* pArmy = m_worldArmyList.FindByID(p->m_nWorldArmyID);
      if (!pArmy) {
        LogMessage(LOG_PROGRESS,
                   "CCampaignData::DataLooksGood() - Person %s (%d) m_nWorldArmyID = %d doesn't "
                   "exist. Set person's m_nWorldArmyID = -1\n",
                   p->GetPersonalName(), p->m_nID, p->m_nWorldArmyID);
        p->m_nWorldArmyID = -1;
      } else if (pArmy->m_pBaseCastle && pArmy->m_pBaseCastle->m_nID != p->m_nBaseCastleID) {
        CCastle* pOwn = p->GetBaseCastle();
        LogMessage(LOG_PROGRESS,
                   "CCampaignData::DataLooksGood() - Person %s (%d) in Army (%d) base castle %s "
                   "(%d) does not match army's base castle %s (%d). Remove from army and send to "
                   "person's base castle\n",
                   p->GetPersonalName(), p->m_nID, pArmy->m_nID, NameOf(pOwn, nameA),
                   p->m_nBaseCastleID, NameOf(pArmy->m_pBaseCastle, nameB),
                   pArmy->m_pBaseCastle->m_nID);
        // The message above still needs the army's and the castles' IDs, so the person is taken
        // out only after it. The person's own link is then cleared here explicitly.
        pArmy->RemovePerson(p, false);
        p->m_nWorldArmyID = -1;
        if (pOwn) {
          // The job is remembered across the move and set again afterwards, so that whatever
          // sending does to the flag, the person keeps the job held before.
          const uint32_t dwJob = p->m_dwJobFlag;
          pOwn->SendPersonToCastle(p, pOwn, pOwn->GetPosition(), true, false);
          p->SetJobFlag(dwJob);
        }
      }
    }
  }

  // 4. Spouses of no ruler who are no historical persons leave the campaign.
  for (CPerson* p : listPeopleToDelete) {
    // This test must come before the log line, which already reads the person: removing one entry
    // can take another entry of this list with it.
    if (!m_personList.Contains(p)) continue;  // left with a spouse already
    LogMessage(LOG_PROGRESS,
               "CCampaignData::DataLooksGood() - Setting Person %s (%d) to become PERSON_DIMMED.\n",
               p->GetPersonalName(), p->m_nID);
    p->RemoveFromCampaign(PERSON_REMOVED, -1, true);
  }

  // 5. Special items that name an owner.
  for (CSpecialItem* pItem : m_specialItemList.m_lstItems) {
    if (!pItem || pItem->m_nOwnerID == -1) continue;
    // The link to the campaign is set before the item's methods are called below.
    pItem->m_pCampaignData = this;
    const CMyString itemName = pItem->GetName();
    if (CPerson* pOwner = m_personList.FindById(pItem->m_nOwnerID)) {
      if (pItem->m_nNationID != pOwner->m_nNationID && pItem->m_nCastleID != pOwner->m_nBaseCastleID) {
        CMyString castleName;
        const CNation* pNation = pOwner->GetNation();
        LogMessage(LOG_PROGRESS,
                   "CCampaignData::DataLooksGood() - Special Item with %s (%d) has owner with %s (%d). Setting "
                   "Item's base Castle %s (%d) and Nation %s (%d). Granting owner with Item Abilities.\n",
                   itemName.GetString(), pItem->m_nID, pOwner->GetPersonalName(), pOwner->m_nID,
                   NameOf(pOwner->GetBaseCastle(), castleName), pOwner->m_nBaseCastleID,
                   pNation ? pNation->m_strName.GetString() : "none", pOwner->m_nNationID);
        pItem->m_nCastleID = pOwner->m_nBaseCastleID;
        pItem->m_nNationID = pOwner->m_nNationID;
        // The abilities are merged into the skills the owner already has, so granting them again
        // changes nothing: 0x5 with 0x4 added stays 0x5.
        pOwner->m_dwSpecialSkills |= pItem->m_dwAbilities;
      }
    } else if (pItem->IsStoredInNationCastle(-1) || m_nPlayerNationID == -1) {
      // Reached when the named owner is not in the person list. Only these two variants have a
      // nation to receive the item; in the others it stays unchanged, owner ID included.
      if (GAME_GetVariant() == EGameVariant::Pemra) {
        LogMessage(LOG_PROGRESS, "CCampaignData::DataLooksGood() - Setting item %s (%d) to belong to clan 1.\n",
                   itemName.GetString(), pItem->m_nID);
        pItem->GiveToNation(1);
      } else if (GAME_GetVariant() == EGameVariant::Brask) {
        LogMessage(LOG_PROGRESS, "CCampaignData::DataLooksGood() - Setting item %s (%d) to belong to CLAN_ID_VELMAR.\n",
                   itemName.GetString(), pItem->m_nID);
        pItem->GiveToNation(12);
      }
    } else {
      LogMessage(LOG_PROGRESS, "CCampaignData::DataLooksGood() - Setting item %s (%d) underground.\n",
                 itemName.GetString(), pItem->m_nID);
      const CNation* pPlayer = m_nationList.GetNationByID(m_nPlayerNationID);
      // The item goes to the capital of the player's nation, or to castle -1 if that nation is not
      // in the list.
      pItem->PlaceInCastle(pPlayer ? pPlayer->m_nCapitalID : -1);
    }
  }

  // 6. The world armies check their own links.
  (void)m_worldArmyList.DataLooksGood();
  // The result is true whatever was found above, and the armies' own answer is dropped, so
  // findings have to be read from the log.
  return true;
}

