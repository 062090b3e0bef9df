// One covert mission of one agent (a ninja, or a messenger) against a castle, a world army or a
// territory of another nation. The job stays in the campaign's job list and in the agent's list
// as the record of the mission: its result, its texts and the experience earned.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/containers/IntList.h"
#include "foundation/math/Date.h"

class CCampaignData;
class CCastle;
class CFileStream;
class CRecordDigest;
class CNation;
class CPerson;
class CWorldArmy;

constexpr int32_t JOB_RECORD_VERSION = 11;
constexpr int32_t JOB_OLDEST_RECORD_VERSION = 1;
// What each version of the job record brought (or, for a last version, still kept).
constexpr int32_t JOB_V3_DATE = 3;
constexpr int32_t JOB_V4_DAMAGE = 4;
constexpr int32_t JOB_V5_DEFENDERS_KILLED = 5;
constexpr int32_t JOB_V6_EXPERIENCE = 6;
constexpr int32_t JOB_V7_ID_LISTS = 7;
constexpr int32_t JOB_V7_LAST_DROPPED_TEXTS = 7;
constexpr int32_t JOB_V9_AGENT = 9;
constexpr int32_t JOB_V10_RESULT = 10;
constexpr int32_t JOB_V11_HANDLER_WORD = 11;
static_assert(JOB_OLDEST_RECORD_VERSION < JOB_V3_DATE && JOB_V11_HANDLER_WORD <= JOB_RECORD_VERSION,
              "every gate of the job record lies within the versions read");

// Mission types (one bit per job).
constexpr uint32_t NINJA_ACTION_CASTLE_MISSION = 0x181f;
constexpr uint32_t NINJA_ACTION_ARMY_MISSION = 0x3e0;
constexpr uint32_t NINJA_ACTION_TERRITORY_MISSION = 0x400;

// Result types.
constexpr uint32_t JOB_RESULTS_NONE = 1;
constexpr uint32_t JOB_RESULTS_GREAT_SUCCESS = 0x2;
constexpr uint32_t JOB_RESULTS_SUCCESS = 0x4;
constexpr uint32_t JOB_RESULTS_CAUGHT_AFTER_COMPLETION = 0x8;
constexpr uint32_t JOB_RESULTS_FAILURE = 0x10;
constexpr uint32_t JOB_RESULTS_CAUGHT_BEFORE_COMPLETION = 0x20;
constexpr uint32_t JOB_MISSION_SUCCEEDED = 0xe;

class CJob {
 public:
  CJob(int32_t nAgentID, uint32_t dwMissionType, int32_t nTargetID);
  CJob(const CJob&) = delete;
  CJob& operator=(const CJob&) = delete;

  // Version 11.
  bool Write(CFileStream& fs);
  // Versions 1 to 11; the fields an older version lacks keep their values. Another version, or
  // a record cut short, answers false.
  [[nodiscard]] bool Read(CFileStream& fs);
  // Each stored item as a line of the digest.
  void Describe(CRecordDigest& io);
  template <class Io>
  void Transfer(Io& io, int32_t nVersion);

  // ---- Carrying the mission out (JobMissions.cpp, JobDialogues.cpp) ----
  // Carries the mission out at once: the roll, the handler's effects on the target, the result
  // texts, the agent's experience and his fate. The job's own fields decide; the arguments are
  // the starter's and not read. An agent the campaign lacks, or a type that is no mission,
  // fails (result 0x30) without touching anything.
  void ExecuteMission(uint32_t dwMissionType, int32_t nTargetID);
  // The nation of the target castle or army; -1 without one.
  int32_t GetTargetNationID() const;
  // Sa / (Sa + Sg + Sd) of the key skills of the best attacker, the best defender and the
  // target's guardian (-1 for a type without a guardian).
  double GetStrengthRatio(const CIntList& attackerIDs, const CIntList& defenderIDs) const;
  // A folded Gaussian around the strength ratio, within 0..1.
  double RollSuccess();
  uint32_t ClassifyResult(double dSuccess) const;
  int GetExperience() const;
  void KillDefendingNinjas();
  // Appends the text-block indexes of the result texts.
  void BuildListOfDialogues();
  // The text keys of the result texts in their order (BuildListOfDialogues looks them up); the
  // remark's draw is taken here. Nothing without the agent or before the mission was executed.
  void CollectDialogueKeys(std::vector<std::string>& keys);


  int32_t m_nID = -1;  // unique within the campaign
  int32_t m_nTargetID;
  double m_dSuccess = -1.0;     // of the last execution, 0..1
  CIntList m_listOldAttackers;  // as read from records up to version 6; not written
  CIntList m_listOldDefenders;
  CIntList m_listAttackerIDs;  // the persons who carried it out
  CIntList m_listDefenderIDs;  // the defending ninjas found at the target
  uint32_t m_dwMissionType;
  uint32_t m_dwDamageDone = 0;  // what a damage mission destroyed
  uint32_t m_dwResultType = JOB_RESULTS_NONE;
  CCampaignData* m_pCampaignData = nullptr;  // not stored
  int32_t m_nAgentID;
  CIntList m_listDialogues;  // text-block indexes of the result texts
  CDate m_date;              // month and year of the execution
  int32_t m_nDefendersKilled = 0;
  int32_t m_nExperience = 0;
  bool m_bAttackingNinjaKilled = false;  // not stored
  int32_t m_nHandlerWord = 0;

 private:
  CPerson* FindAgent() const;
  CCastle* FindTargetCastle() const;
  CWorldArmy* FindTargetArmy() const;
  // A handler's start: the entry line, the handler word cleared (when asked) and the target
  // found. Without a target: the fault line and the failure result (for an army also the leaving
  // line), and null.
  CCastle* BeginCastleHandler(const char* pszHandler, const char* pszFault, uint32_t dwFailure,
                              bool bClearWord = true);
  CWorldArmy* BeginArmyHandler(const char* pszHandler);
  // A handler's end: the agent's fate and the leaving line.
  void EndHandler(const char* pszHandler, uint32_t dwResult, bool bSparedInBrask);
  // Marks the agent killed when the result says he was caught (0x8 or 0x20), except in the
  // variants that spare him.
  void CatchAgent(uint32_t dwResult, bool bSparedInBrask);
  void HandleCastleMissionSpy(uint32_t dwResult);
  void HandleCastleMissionDamage(uint32_t dwResult);
  void HandleCastleMissionRumour(uint32_t dwResult);
  void HandleCastleMissionInterfere(uint32_t dwResult);
  void HandleCastleMissionAssassination(uint32_t dwResult);
  void HandleCastleMissionCorruption(uint32_t dwResult);
  void HandleArmyMissionDelay(uint32_t dwResult);
  void HandleArmyMissionFalseNews(uint32_t dwResult);
  void HandleArmyMissionBurnSupplies(uint32_t dwResult);
  void HandleArmyMissionAssassination(uint32_t dwResult);
  // Destroys the first gate or tower not yet destroyed; false when none is left.
  bool DestroyPart(CCastle* pCastle, bool bGate, bool bCountdown);
};
