// Recording the army's live layout as a formation: with the formation-recording switch on, each
// call appends a new formation to the army's own list, linked after the previous recording and
// reached from it by the battle conditions of the moment, so that a later battle can replay the
// walk from one layout to the next.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "army/Army.h"
#include "battlefield/Battlefield.h"
#include "command/ArmyFormation.h"
#include "command/Division.h"
#include "foundation/geometry/Vector2d.h"
#include "foundation/math/MathLib.h"
#include "foundation/math/RandStream.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"

namespace {

// Game-flags bit: the army records its formations during the battle.
constexpr uint32_t kBaseFormationRecording = 0x1;
// Recorded layouts are accepted as ready with 80 % of the divisions in place.
constexpr float kBaseFormationReadyRatio = 0.8f;
// Slots nobody fills get an attack order in division formation 16.
constexpr int32_t kBaseFormationFillBehaviour = 2;
constexpr int32_t kBaseFormationFillDivFormation = 16;

// The battlefield point as an offset of a north-facing formation about the start point, x
// divided by the scale.
CPoint2i BaseFormationOffset(const CPoint2i& p, const CPoint2i& ptStart, const COrientation& facing,
                             double dScale) {
  const CPoint2i d = p - ptStart;
  CVector2d v(d.m_nX, -d.m_nY);
  v.Rotate(facing.GetHeading(), false);
  const int x = RoundToInt(v.m_dX);
  const int y = RoundToInt(-v.m_dY);
  return CPoint2i(RoundToInt(x / dScale), y);
}

}  // namespace

bool CArmy::BuildBaseFormation() {
  if (!(g_dwGameFlags & kBaseFormationRecording)) return true;

  const int c = m_listOwnFormations.GetCount();
  CArmyFormation* prev = c > 0 ? m_listOwnFormations.GetLastFormation() : nullptr;
  m_RecordedFormations.push_back(std::make_unique<CArmyFormation>(0));
  CArmyFormation* f = m_RecordedFormations.back().get();
  // The first id comes from the set-up record: the sum must not overflow.
  const int64_t id = static_cast<int64_t>(m_nFirstRecordedFormationID) + c + 1;
  f->m_nFormationID = static_cast<int32_t>(std::min<int64_t>(id, INT32_MAX));
  f->m_bCustom = static_cast<uint8_t>(c);
  f->m_lstLinkedIDs.RemoveAll();
  f->m_nRecordedBattlefield = m_pBattlefield ? m_pBattlefield->m_nBattlefieldNumber : -1;
  f->m_RecordedOrientation = m_Facing;
  f->m_fThresholdRatio = kBaseFormationReadyRatio;
  if (m_pArmyFormation) {
    f->m_dwKindMask |= m_pArmyFormation->m_dwKindMask;
    for (int s = 0; s < ARMY_FORMATION_SLOTS; ++s)
      f->m_aSlotRank[s] = m_pArmyFormation->m_aSlotRank[s];
  }
  if (prev) {
    f->m_nLinkedFromID = prev->m_nFormationID;
    prev->m_lstLinkedIDs.AddTail(f->m_nFormationID);
  } else {
    f->m_nLinkedFromID = -1;
  }

  const bool bWide = GAME_IsIrda() && !m_bSideA && !m_bSideB;
  const double dScale = bWide ? 1.6 : 1.0;

  // Unit types: slot i takes the troop type of the general of the (i + 1)-th division.
  auto it = m_listDivisions.m_lstDivisions.begin();
  for (int i = 0; i < ARMY_FORMATION_SLOTS; ++i) {
    int32_t type = -1;
    if (it != m_listDivisions.m_lstDivisions.end()) {
      if ((*it)->m_pGeneral) type = (*it)->m_pGeneral->m_nTroopType;
      ++it;
    }
    for (int32_t& t : f->m_aSlotUnitTypes[i]) t = type;
  }

  const CRect2i bounds = m_pBattlefield ? m_pBattlefield->GetBoundsRect() : CRect2i();
  const bool bCastle = m_pBattlefield && m_pBattlefield->IsCastleBattlefield();
  const CRect2i rcRight = GetSectorRect(4, 5, 0, 11);
  const CRect2i rcLeft = GetSectorRect(0, 1, 0, 11);
  for (int s = 0; s < ARMY_FORMATION_SLOTS; ++s) {
    CDivision* D = m_listDivisions.FindByNumber(s, false, false);
    bool bRecorded = D && !D->m_bWithdrawn && D->m_bInTheField && bounds.Contains(D->GetPosition());
    if (bRecorded && !bCastle) {
      // A flank division turned away from the battle is not part of the layout.
      const float a = (D->GetOrientation() - m_Facing).GetHeading();
      const CPoint2i pos = D->GetPosition();
      if ((rcRight.Contains(pos) && a >= 80.0f && a <= 200.0f) ||
          (rcLeft.Contains(pos) && a > 160.0f && a <= 280.0f))
        bRecorded = false;
    }
    CDivision* source = bRecorded ? D : nullptr;
    if (!source && prev)
      source = m_listDivisions.FindNearest(m_ptStart + prev->GetSlotPosition(s, m_Facing, 1.0f),
                                           m_Facing, true, true, 10000, -1, 360);
    CPoint2i p(0, 0);
    if (source) {
      f->m_aSlotDivFormationID[s] = source->GetFormationID();
      f->m_aSlotInitBehaviour[s] = source->m_Action.GetType();
      f->m_aSlotOrientation[s] = source->GetOrientation() - m_Facing;
      p = source->GetPosition();
    }
    f->m_aptSlotPos[s] =
        p == CPoint2i(0, 0)
            ? CPoint2i(0, 0)
            : BaseFormationOffset(bounds.ClampPointWithMargin(p, 250), m_ptStart, m_Facing, dScale);
  }

  // Empty slots: random places in a 2400 x 800 band about the average of the filled ones.
  CPoint2i P[ARMY_FORMATION_SLOTS];
  int64_t sumX = 0, sumY = 0;
  int n = 0;
  for (int s = 0; s < ARMY_FORMATION_SLOTS; ++s) {
    P[s] = f->GetSlotPosition(s, COrientation(), 1.0f);
    if (P[s] == CPoint2i(0, 0)) continue;
    sumX += P[s].m_nX;
    sumY += P[s].m_nY;
    ++n;
  }
  const CPoint2i average =
      n > 0 ? CPoint2i(static_cast<int32_t>(sumX / n), static_cast<int32_t>(sumY / n))
            : CPoint2i(0, 0);
  for (int s = 0; s < ARMY_FORMATION_SLOTS; ++s) {
    if (P[s] != CPoint2i(0, 0)) continue;
    CRect2i band(0, 0, 2400, 800);
    band.CenterOn(m_ptStart + average);
    const int x = RandomInt(band.m_nLeft, band.m_nRight, 0, __FILE__, __LINE__);
    const int y = RandomInt(band.m_nTop, band.m_nBottom, 0, __FILE__, __LINE__);
    f->m_aptSlotPos[s] = BaseFormationOffset(bounds.ClampPointWithMargin(CPoint2i(x, y), 250),
                                             m_ptStart, m_Facing, 1.0);
    f->m_aSlotInitBehaviour[s] = kBaseFormationFillBehaviour;
    f->m_aSlotOrientation[s] = COrientation();
    f->m_aSlotDivFormationID[s] = kBaseFormationFillDivFormation;
  }

  // The walk from the previous recording to this one happens under today's conditions.
  f->m_lstConditions.Clear(true);
  if (prev) {
    auto* entry = new CBattleConditionFormation();
    entry->CopyFrom(m_BattleConditionFormation);
    entry->m_nValue1 = prev->m_nFormationID;  // the source formation
    entry->m_nTargetFormationID = f->m_nFormationID;
    prev->AddCondition(entry);
  }

  char name[FORMATION_NAME_SIZE];
  std::snprintf(name, sizeof name, "dBase Formation %d", f->m_nFormationID);
  f->SetName(name);
  m_listOwnFormations.Add(f);
  return true;
}
