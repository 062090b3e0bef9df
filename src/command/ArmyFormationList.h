// The army formations one player or the computer can use (a formation set holds two such lists)
// and the questions the battle AI and the deployment screen ask of them: find by id (-2: any
// usable one), follow base links to the plan id, step through the usable ones, pick at random by
// stage, kind bits or battle conditions, and the fixed formation of a battle type.
//
// Whether the list owns its formations is the caller's choice: Clear(true) and Remove(f, true)
// delete them, the destructor never does. Random picks draw from stream 0.
#pragma once

#include <vector>

#include "command/FormationList.h"

class CArmyFormation;
class CBattleConditionFormation;

class CArmyFormationList : public CFormationList {
 public:
  CArmyFormationList() = default;
  // Replaces this list's pointers by the other's; the formations stay owned by the other list.
  CArmyFormationList& operator=(const CArmyFormationList& other);

  bool Write(CFileStream& fs) const;
  // Version 2 (anything else: logged, false); appends the records, each read into a new
  // formation of id 0. A damaged record refuses the whole list.
  bool Read(CFileStream& fs);

  CArmyFormation* GetAt(int nIndex) const;
  CArmyFormation* GetFirstFormation() const;
  CArmyFormation* GetLastFormation() const;
  void Add(CArmyFormation* pFormation);
  // Every entry equal to the formation; deleted when asked. Nothing for null.
  void Remove(CArmyFormation* pFormation, bool bDelete);
  // Before the first formation whose id is not below its own, ids compared as unsigned.
  void InsertSorted(CArmyFormation* pFormation);
  // Right after the first formation with the id; false (nothing inserted) when there is none.
  bool InsertAfterID(int32_t nID, CArmyFormation* pFormation);

  // -2: PickRandom(true, true); otherwise the first formation with the id, or null.
  CArmyFormation* FindByID(int32_t nID) const;
  CArmyFormation* FindArmyFormation(int32_t nID) const { return FindByID(nID); }
  // The largest id, 0 for an empty list (negative ids count as 0).
  int32_t GetMaxID() const;

  // The id of the plan root reached by following base links (-2: a random usable formation).
  // A null formation gives -1; a link to a formation the list lacks, or a cycle of links, ends
  // the walk at the last formation reached.
  int32_t GetAIPlanID(const CArmyFormation* pFormation) const;
  int32_t GetAIPlanIDByID(int32_t nID) const;
  // The formation whose id is the formation's plan id; the formation itself for plan id -1.
  CArmyFormation* GetBaseFormation(CArmyFormation* pFormation) const;
  // Stage-0 formations become plan roots (base link -1).
  void NormalizeBaseLinks();

  // Stepping through the formations the deployment screen offers; neither wraps around.
  CArmyFormation* GetNextUsable(int32_t nID, int nBattleType, int nArmyIndex) const;
  CArmyFormation* GetPrevUsable(int32_t nID, int nBattleType, int nArmyIndex) const;

  void CopyUsableTo(CArmyFormationList& dest) const;
  void CopyAllUsableTo(CArmyFormationList& dest) const;
  // The formations with every bit of the mask in their situation bits; this list's last
  // formation when none has them (nothing for an empty list).
  void CopyMatchingMaskTo(uint32_t dwMask, CArmyFormationList& dest) const;

  CArmyFormation* PickRandom(bool bOnlyUsable, bool bSkipReserved) const;
  CArmyFormation* PickRandomByMask(uint32_t dwMask) const;
  CArmyFormation* PickRandomVariant(CArmyFormation* pFormation) const;
  CArmyFormation* PickRandomVariantByMask(CArmyFormation* pFormation, uint32_t dwMask) const;
  CArmyFormation* PickRandomVariantByStage(CArmyFormation* pFormation, uint32_t dwMask,
                                           char cStage) const;
  CArmyFormation* PickRandomVariantOfID(int32_t nID, uint32_t dwMask) const;
  CArmyFormation* PickByBattleConditions(CArmyFormation* pFormation,
                                         const CBattleConditionFormation& state) const;
  // The formation of the same plan whose stage suits the division action bits; null when none.
  CArmyFormation* FindFormationForStance(CArmyFormation* pFormation, uint32_t dwBits) const;

  // The running variant's fixed formation of a battle type, -1 when the type has none.
  static int32_t GetFixedFormationID(int nBattleType, int nArmyIndex);
  CArmyFormation* ChooseForBattle(int nBattleType, uint32_t dwMask, int nArmyIndex) const;

  bool IsBattleTypeFormationID(int32_t nID) const;
  static bool IsSpecialFormationID(int32_t nID);

 private:
  // A battle-type or special id (the formation's own tests give the list's answer for a listed
  // formation, without a draw).
  static bool IsReserved(const CArmyFormation* p);
  static bool IsUsable(const CArmyFormation* p);
  // PickRandom(false, true) over the candidates; pFallback when there is none.
  static CArmyFormation* PickAmong(const std::vector<CArmyFormation*>& candidates,
                                   CArmyFormation* pFallback);
};
