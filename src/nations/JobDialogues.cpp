// The texts that report a carried-out mission: what it achieved or that it failed, the defenders
// killed, whether the agent was caught, and now and then a remark on a man facing a woman. The
// job keeps the text-block indexes of the localised texts.
#include "engine2d/text/LocalTextManager.h"
#include "campaign/CampaignData.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "nations/Job.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {

// A text key is one of these two prefixes followed by a suffix, so both sets of texts share most
// of the suffix logic below.
const char kMessengerPrefix[] = "LOCALTEXT_MESSENGER_MISSION_RESULT_";
const char kNinjaPrefix[] = "LOCALTEXT_Irda_NINJA_MISSION_RESULT_";

// The success text of the mission by its type, result and damage; null for none.
const char* SuccessSuffix(uint32_t t, uint32_t r, uint32_t d, bool bNinja) {
  // The low byte holds the result type; higher bits may say who was killed. For 0x100002 the
  // masked value is 0x2, while bit 0x100000 still selects the ruler's text.
  const uint32_t rr = r & 0xFF;
  switch (t) {
    case 0x1: return "CASTLE_SPY_SUCCESS";
    case 0x2:
      // Gates are tested before towers, so a mission that destroyed both reports the gate: damage
      // 0x240 has 0x200 within 0xE00 and returns here.
      if (d & 0xE00) return "CASTLE_DAMAGE_ONE_GATE";
      if (d & 0x1C0) return bNinja ? "CASTLE_DAMAGE_ONE_TOWER" : "CASTLE_DAMAGE_MULTIPLE_GATES";
      if ((d & 0x1000) && bNinja) return "CASTLE_DAMAGE_KEEP";
      // The bits from 0x2000 up stand for stocks; HandleCastleMissionDamage sets exactly one of
      // them per mission, so their order does not matter.
      if (d & 0x2000) return "CASTLE_DAMAGE_INVENTORY_SUPPLIES";
      if (d & 0x4000) return bNinja ? "CASTLE_DAMAGE_INVENTORY_KSAM" : "CASTLE_DAMAGE_INVENTORY_HINF_WEAPONS";
      if (d & 0x8000) return bNinja ? "CASTLE_DAMAGE_INVENTORY_ASHI" : "CASTLE_DAMAGE_INVENTORY_LINF_WEAPONS";
      if (d & 0x10000) return bNinja ? "CASTLE_DAMAGE_INVENTORY_ARCHERS" : "CASTLE_DAMAGE_INVENTORY_ARCHERS_WEAPONS";
      if (d & 0x20000) return bNinja ? "CASTLE_DAMAGE_INVENTORY_CAVALRY" : "CASTLE_DAMAGE_INVENTORY_CAVALRY_WEAPONS";
      if ((d & 0x40000) && bNinja) return "CASTLE_DAMAGE_INVENTORY_RIFLEMEN";
      return nullptr;
    case 0x8: return rr == 0x2 ? "CASTLE_RUMOUR_GREAT_SUCCESS" : "CASTLE_RUMOUR_SUCCESS";
    case 0x20: return "ARMY_ARMY_DELAY_SUCCESS";
    case 0x40: return rr == 0x2 ? "ARMY_RUMOUR_GREAT_SUCCESS" : "ARMY_RUMOUR_SUCCESS";
    case 0x100: return rr == 0x2 ? "ARMY_BURN_SUPPLIES_GREAT_SUCCESS" : "ARMY_BURN_SUPPLIES_SUCCESS";
    case 0x200: return "ARMY_ASSASSINATION_KILLED_MARSHALL";
    case 0x10:
      if (rr == 0x2) return (r & 0x100000) ? "CASTLE_ASSASSINATION_KILLED_RULER" : "CASTLE_ASSASSINATION_KILLED_GOVERNOR";
      return "CASTLE_ASSASSINATION_KILLED_GENERAL";
    case 0x1000:
      // Corruption has a success text in the messenger set alone. On null the caller adds no
      // outcome text but still goes on to the other texts.
      if (bNinja) return nullptr;
      return rr == 0x2 ? "CASTLE_CORRUPTION_RULER" : "CASTLE_CORRUPTION_GOVERNOR";
    default: return nullptr;
  }
}

// Null for the types without a failure text, among them corruption (0x1000) and interference
// (0x800).
const char* FailureSuffix(uint32_t t) {
  switch (t) {
    case 0x1: return "CASTLE_SPY_FAILURE";
    case 0x2: return "CASTLE_DAMAGE_FAILURE";
    case 0x8: return "CASTLE_RUMOUR_FAILURE";
    case 0x20: return "ARMY_ARMY_DELAY_FAILURE";
    case 0x40: return "ARMY_RUMOUR_FAILURE";
    case 0x100: return "ARMY_BURN_SUPPLIES_FAILURE";
    case 0x200: return "ARMY_ASSASSINATION_FAILURE";
    case 0x10: return "CASTLE_ASSASSINATION_FAILURE";
    default: return nullptr;
  }
}

}  // namespace

void CJob::CollectDialogueKeys(std::vector<std::string>& keys) {
  const uint32_t r = m_dwResultType & 0xFF;
  // Lets through 0x2 to 0x20. The initial result 0x1 falls below, and 0x30, which a handler sets
  // when its target castle is missing, lies above, so neither yields a text.
  if (r < JOB_RESULTS_GREAT_SUCCESS || r > JOB_RESULTS_CAUGHT_BEFORE_COMPLETION) return;
  const CPerson* pAgent = FindAgent();
  if (!pAgent) {
    LogMessage(LOG_ERROR, "CJob::BuildListOfDialogues(): bad pPersonCarryingOutThisJob pointer\n");
    return;
  }
  const EGameVariant eVariant = GAME_GetVariant();
  const bool bNinja = eVariant == EGameVariant::Irda || eVariant == EGameVariant::Ulvo;
  const std::string strPrefix = bNinja ? kNinjaPrefix : kMessengerPrefix;
  bool bFemaleDefender = false;
  // One woman among the defenders is enough to set the flag.
  for (int32_t id : m_listDefenderIDs.m_lstValues) {
    const CPerson* p = m_pCampaignData ? m_pCampaignData->m_personList.FindById(id) : nullptr;
    if (p && !p->m_bMale) bFemaleDefender = true;
  }
  // The mask 0xe covers 0x2, 0x4 and 0x8, so an agent caught after completion still reports a
  // success.
  const bool bSucceeded = (r & JOB_MISSION_SUCCEEDED) != 0;
  // SuccessSuffix gets the unmasked result because it needs the bits above the low byte.
  const char* pszOutcome = bSucceeded ? SuccessSuffix(m_dwMissionType, m_dwResultType, m_dwDamageDone, bNinja)
                                      : FailureSuffix(m_dwMissionType);
  if (pszOutcome) keys.push_back(strPrefix + pszOutcome);
  // The count comes from KillDefendingNinjas, which must have run before the texts are built.
  if (m_nDefendersKilled >= 1) {
    const std::string strWho = bNinja ? "DEFENDING_NINJA_KILLED_" : "DEFENDING_GENERAL_KILLED_";
    keys.push_back(strPrefix + strWho + (m_nDefendersKilled == 1 ? "ONE" : "MULTIPLE"));
  }
  // CatchAgent never marks an agent in these two variants, so the texts about his capture are left
  // out, and the remark with its random draw as well.
  if (eVariant == EGameVariant::Pemra || eVariant == EGameVariant::Ozul) return;
  const char* pszSex = pAgent->m_bMale ? "ATTACKER_MALE_" : "ATTACKER_FEMALE_";
  if (r == JOB_RESULTS_CAUGHT_AFTER_COMPLETION)
    keys.push_back(strPrefix + pszSex + "CAUGHT_AFTER_COMPLETION_OF_MISSION");
  else if (r == JOB_RESULTS_CAUGHT_BEFORE_COMPLETION)
    keys.push_back(strPrefix + pszSex + "CAUGHT_BEFORE_COMPLETION_OF_MISSION");
  // Values 0 to 25 pass, 26 of 100. The number is drawn before the sexes are compared, so it is
  // used up even when no remark fits.
  if (RandomInt(0, 99, 0, __FILE__, __LINE__) <= 25) {
    const char* pszEnd = bSucceeded ? "SUCCESS" : "FAILURE";
    if (bFemaleDefender && pAgent->m_bMale)
      keys.push_back(strPrefix + "ATTACKER_MALE_DEFENDER_FEMALE_" + pszEnd);
    else if (!bFemaleDefender && !pAgent->m_bMale)
      keys.push_back(strPrefix + "ATTACKER_FEMALE_DEFENDER_MALE_" + pszEnd);
  }
}

void CJob::BuildListOfDialogues() {
  LogMessage(LOG_TRACE, "Entering CJob::BuildListOfDialogues()\n");
  std::vector<std::string> keys;
  CollectDialogueKeys(keys);
  // Without the text manager (a run without a window) every text is block 0, as for a key the
  // text file lacks.
  for (const std::string& key : keys)
    m_listDialogues.AddTail(g_pLocalTextManager ? g_pLocalTextManager->FindByTag(key.c_str()) : 0);
  LogMessage(LOG_TRACE, "Leaving CJob::BuildListOfDialogues()\n");
}
