// A division starting a new order: the division formation for it, whether it aims at a castle
// structure, and the order each battalion will be measured against (its own type word, final
// point, heading and battalion formation). The march itself is given step by step.
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainList.h"
#include "command/BattFormation.h"
#include "command/Battalion.h"
#include "command/CommandTypes.h"
#include "command/DivFormation.h"
#include "command/DivFormationList.h"
#include "command/Division.h"
#include "foundation/math/RandStream.h"
#include "shell/GameFlags.h"

namespace {
// Terrain kinds a division attacks as castle structures.
constexpr uint32_t kStructureKinds = 0x1c000004;
// Half side of the square searched for structures around a target.
constexpr int kStructureSearchHalf = 500;
// Battalions after the first go to the structure's second object once this many units stand at
// the first.
constexpr int kUnitsAtFirstObject = 10;
}  // namespace

CDivision::SBattalionOrders CDivision::GetBattalionOrders(int nActionType, int nOrderType) {
  SBattalionOrders k{{8, 8, 8, 8}, false};
  auto all = [&](int32_t t, bool bLinked) { k = {{t, t, t, t}, bLinked}; };
  switch (nActionType) {
    case ORDER_CHARGE:
      all(4, true);
      break;
    case ORDER_ATTACK:
      all(2, true);
      break;
    case 4:
      k = {{8, 2, 2, 8}, true};
      break;
    case 8:
      all(ORDER_FORMATION, true);
      break;
    case ORDER_MOVE:
      all(256, (nOrderType & 0x1c0f) != 0);
      break;
    case 32:
      all(8, true);
      break;
    case ORDER_REGROUP:
      all(32, false);
      break;
    case ORDER_STAND_GROUND:
    case 1024:
      all(2048, false);
      break;
    case ORDER_RETREAT:
      all(4096, false);
      break;
    case 2048:
    case 4096:
      all(8, true);
      break;
    default:
      break;
  }
  return k;
}

CDivFormation* CDivision::ChooseFormationVariant(bool bUseLinkedFrom, int nFormationID,
                                                 bool bKeep) const {
  if (m_nDivType == 4 && !bKeep) bUseLinkedFrom = true;
  if (!m_pFormationList) return nFormationID == -1 ? m_pFormation : nullptr;
  CDivFormation* r = nullptr;
  if (!GAME_IsIrda() && m_nDivType == 2 && (nFormationID == 17 || nFormationID == 9))
    r = m_pFormationList->FindDivFormation(26);
  else if (nFormationID == -1)
    r = m_pFormation;
  else
    r = m_pFormationList->FindDivFormation(nFormationID);
  if (!r) return nullptr;
  const int32_t c = bUseLinkedFrom ? r->m_nLinkedFromID : r->GetFirstLinkedID();
  if (c < 1) return r;
  return m_pFormationList->FindDivFormation(c);
}

CPoint2i CDivision::GetStructureAttackObjects(int nSlot, CTerrain* /*pStructure*/,
                                              CPoint2i ptTarget, CTerrainList& out) const {
  if (!m_pBattlefield) return ptTarget;
  const CRect2i square(ptTarget.m_nX - kStructureSearchHalf, ptTarget.m_nY - kStructureSearchHalf,
                       ptTarget.m_nX + kStructureSearchHalf, ptTarget.m_nY + kStructureSearchHalf);
  CTerrainList found;
  m_pBattlefield->GetTerrainObjectsInRect(square, &found, kStructureKinds);
  if (found.IsEmpty()) return ptTarget;
  found.SortByDistance(ptTarget, true);
  auto it = found.m_lstObjects.begin();
  CTerrain* a = *it;
  CTerrain* b = ++it != found.m_lstObjects.end() ? *it : a;
  CTerrain* c = (it != found.m_lstObjects.end() && ++it != found.m_lstObjects.end()) ? *it : b;
  for (CTerrain* t : {a, b, c, a}) out.Add(t);
  const CTerrain* bySlot[4] = {a, b, c, a};
  return (nSlot >= 0 && nSlot < 4) ? bySlot[nSlot]->m_ptPosition : a->m_ptPosition;
}

void CDivision::StartOrder(const COrder& o) {
  const SBattalionOrders kinds = GetBattalionOrders(o.GetType(), m_Order.GetType());

  // The formation: the order's, else the list's first; its variant gives the battalion slots.
  CDivFormation* pSlots = nullptr;
  if (m_pFormationList && m_pFormationList->GetCount() > 0) {
    CDivFormation* f = m_pFormationList->FindDivFormation(o.m_nFormationID);
    if (!f) f = static_cast<CDivFormation*>(m_pFormationList->GetFirst());
    m_pFormation = f;
    pSlots = ChooseFormationVariant(kinds.bUseLinkedFrom, f->GetFormationID(), false);
    if (!pSlots) pSlots = f;
  }

  const CPoint2i target = o.GetTargetPoint();
  m_dwStateFlags &= ~0x70u;
  bool bRoof = false;
  CTerrain* s = FindStructureAt(target, &bRoof);
  if (s) m_dwStateFlags |= bRoof ? 0x20 : 0x40;
  CTerrain* e[4] = {nullptr, nullptr, nullptr, nullptr};
  if (s) {
    CTerrainList objects;
    (void)GetStructureAttackObjects(0, s, target, objects);  // the division reads only the list
    if (objects.GetCount() == 4) {
      int i = 0;
      for (CTerrain* t : objects.m_lstObjects) e[i++] = t;
    }
    m_dwStateFlags |= 0x10;
    m_pTargetStructure = s;
  }
  const bool bAtStructure = (m_dwStateFlags & 0x10) != 0;
  const bool bSingle = m_nBattalionCount == 1;

  // Units placed at the target so far. Battalion 0 counts its units whichever way it is placed,
  // so that battalion 2 joins the others at the target only while fewer than 10 stand there.
  int n = 0;
  for (int i = 0; i < DIVISION_MAX_BATTALIONS; ++i) {
    CBattalion* b = m_BattList.FindByNumber(i, true, true);
    if (!b) continue;
    const int nPresent = b->m_UnitList.GetCount(true, true, -1);
    CPoint2i pt;
    COrientation heading;
    auto offsetPoint = [&](const COrientation& h) {
      const int v = 20 * n - 20;
      const int x = RandomInt(v, v, 0, __FILE__, __LINE__);
      const int y = RandomInt(v, v, 0, __FILE__, __LINE__);
      pt = target + CPoint2i(x, y);
      heading = h;
    };
    auto pose = [&](const CTerrain* t) {
      pt = t->m_ptPosition;
      heading = t->GetOrientation();
    };
    // A slot without any formation falls back to the offset point.
    auto slot = [&]() {
      if (!pSlots) {
        offsetPoint(o.m_Orientation);
        return;
      }
      pt = target + pSlots->GetSlotOffset(i, o.m_Orientation, GetFormationScale());
      heading = pSlots->GetSlotHeading(i, o.m_Orientation);
    };
    auto firstObjectOr = [&](const COrientation& h) {
      if (e[0] && bAtStructure)
        pose(e[0]);
      else
        offsetPoint(h);
    };
    switch (i) {
      case 0:
        if (bSingle || (e[0] && bAtStructure)) {
          firstObjectOr(o.m_Orientation);
        } else {
          slot();
        }
        n = nPresent;
        break;
      case 1:
        if (bSingle) {
          firstObjectOr(o.m_Orientation);
          n = nPresent;
        } else if (s) {
          if (n < kUnitsAtFirstObject)
            firstObjectOr(s->GetOrientation());
          else if (e[1])
            pose(e[1]);
          else
            pose(s);
          n += nPresent;
        } else {
          slot();
        }
        break;
      case 2:
        if (bSingle || n < kUnitsAtFirstObject) {
          firstObjectOr(o.m_Orientation);
          n += nPresent;
        } else if (s) {
          if (e[2])
            pose(e[2]);
          else
            pose(s);
        } else {
          slot();
        }
        break;
      default:
        if (bSingle || e[3])
          firstObjectOr(o.m_Orientation);
        else
          slot();
        break;
    }
    if (!bAtStructure && m_pBattlefield)
      pt = m_pBattlefield->AdjustTargetForClearLine(pt, target, heading);

    const int32_t nBattFormation = pSlots ? pSlots->m_anBattFormationIDs[i]
                                   : b->m_pFormation ? b->m_pFormation->GetFormationID()
                                                     : -1;
    const COrder given(__LINE__, __FILE__, kinds.anTypes[i], pt, nBattFormation, heading, ORDER_NEW,
                       -1);
    b->m_PrevOrder = b->m_Order;
    b->m_Order.SetFrom(__LINE__, __FILE__, &given);
    b->UpdateEngageRange();
    b->m_bHoldPosition = false;
  }
}
