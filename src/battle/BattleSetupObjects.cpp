// The battle objects the set-up adds once the units stand on the field: motto banners, the flags
// on a castle's flag points, the ladders castle attackers carry, the boiling-oil pots on the
// walls and the camps behind the armies. Each is a terrain object of the battle's own type with
// the next free id; the battle mode gives them their meshes.
#include <algorithm>

#include "army/Army.h"
#include "army/ArmyList.h"
#include "battle/BattleSetup.h"
#include "battlefield/BattleInfo.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainObjRecordList.h"
#include "campaign/CampaignData.h"
#include "command/Battalion.h"
#include "command/Division.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "shell/GameFlags.h"
#include "units/Unit.h"

namespace {
// The set-up's battle type of a network battle.
constexpr int32_t kNetworkBattleType = 2;
// Technology bits of the lord's nation: better ladders, and oil pots on the castle walls.
constexpr uint32_t kTechBetterLadders = 0x100;
constexpr uint32_t kTechOilPots = 0x800;
// The battlefield's kind list of ladders.
constexpr int kLadderKindList = 1;
// The walls that leave no room for an oil pot on a small-flag point.
constexpr uint32_t kOilBlockingWalls = TERRAIN_WALL_STEP | TERRAIN_WALL_SPAN;
// How far a pot stands out from the structure under it, and above its top.
constexpr int32_t kOilOutward = 50;
constexpr double kOilAboveTop = 5.0;
// A carried ladder lies flat (270 about x) and rides 20 above the ground.
constexpr float kLadderLying = 270.0f;
constexpr int32_t kLadderCarriedHeight = 20;
// A camp stands 80 behind an army facing north or south.
constexpr int32_t kCampBehind = 80;

// A battle object of the army at the point: the next free id of the terrain objects, the
// battle's own type, no placement record, the kind and style words. Its states are built by the caller once its
// position and facing are final.
CTerrain* NewBattleObject(CBattlefield& battlefield, const CPoint2i& pt, uint32_t dwKind,
                          uint32_t dwStyle, int nArmyID) {
  int32_t nID = -1;
  for (const CTerrain* t : battlefield.m_Terrain.m_lstObjects) nID = std::max(nID, t->m_nObjectID);
  auto* t = new CTerrain(TERRAINOBJ_TYPE_BUILT_BY_BATTLE, nID + 1, COrientation(), pt,
                         CPoint2i(-1000, -1000));
  t->m_pBattlefield = &battlefield;
  // No record of the field places it.
  t->m_nPlacementID = -1;
  t->m_dwType = dwKind;
  t->m_dwSubType = dwStyle;
  t->m_nArmyID = nArmyID;
  return t;
}

void AddBattleObject(CBattlefield& battlefield, CTerrain* t) {
  t->LoadStates(nullptr, &battlefield);
  battlefield.AddTerrainObject(t);
}

// The technology word of the army's nation; 0 without a campaign that knows the nation.
uint32_t NationTechnology(const CBattleInfo& info, const CArmy& army) {
  const CNation* pNation =
      info.m_pCampaignData ? info.m_pCampaignData->m_nationList.GetNationByID(army.m_nNationID)
                           : nullptr;
  return pNation ? pNation->m_dwVariantBits : 0;
}
}  // namespace

void CBattleSetup::CreateMottoBanners(CBattlefield& battlefield) {
  if (GAME_GetVariant() != EGameVariant::Brask) return;
  // The motto items in the order they are looked for, and the style word each banner shows.
  static constexpr struct {
    int32_t nItem;
    uint32_t dwStyle;
  } kMottos[] = {{40, 0x80000}, {41, 0x100000}, {42, 0x200000}, {43, 0x400000}};
  for (CDivision* d : battlefield.m_Divisions.m_lstDivisions) {
    if (!d->m_pGeneral) continue;
    uint32_t dwStyle = 0;
    for (const auto& m : kMottos)
      if (!dwStyle && d->m_pGeneral->m_listSpecialItems.Contains(m.nItem)) dwStyle = m.dwStyle;
    if (!dwStyle) continue;
    const CBattalion* pOwn = d->m_BattList.FindByNumber(0, false, true);
    const CUnit* pLead = pOwn ? pOwn->GetLeadUnit(false, true, false) : nullptr;
    if (!pLead) continue;
    AddBattleObject(battlefield,
                    NewBattleObject(battlefield, pLead->m_ptPosition + CPoint2i(0, 20),
                                    TERRAIN_BANNER, dwStyle, d->m_nArmyID));
  }
}

void CBattleSetup::CreateCastlePointFlags(CBattlefield& battlefield) {
  const EGameVariant v = GAME_GetVariant();
  if (v != EGameVariant::Ulvo && v != EGameVariant::Irda) return;
  // The big-flag and the small-flag points of the field.
  static constexpr struct {
    int nList;
    uint32_t dwStyle;
  } kPoints[] = {{4, 0}, {5, BATTLE_SMALL_CASTLE_FLAG}};
  for (const CArmy* army : battlefield.m_Armies.m_lstArmies) {
    if (!army->IsOnSecondSide()) continue;
    for (const auto& points : kPoints)
      for (const CPoint2i& pt : battlefield.m_Info.m_aPointLists[points.nList].m_lstPoints)
        AddBattleObject(battlefield, NewBattleObject(battlefield, pt, TERRAIN_BANNER,
                                                     points.dwStyle, army->m_nArmyID));
  }
}

void CBattleSetup::CreateLadders(CBattlefield& battlefield, const CBattleInfo& info) {
  const EGameVariant v = GAME_GetVariant();
  if (v != EGameVariant::Ulvo && v != EGameVariant::Pemra) return;
  for (CArmy* army : battlefield.m_Armies.m_lstArmies) {
    if (!army->m_bIsCastleAttacker) continue;
    const uint32_t dwStyle =
        (NationTechnology(info, *army) & kTechBetterLadders) ? BATTLE_BETTER_LADDER : 0u;
    for (CDivision* d : army->m_listDivisions.m_lstDivisions)
      for (CBattalion* b : d->m_BattList.m_lstBattalions) {
        if (!b->IsLineType()) continue;
        CUnit* pLead = b->GetLeadUnit(false, true, false);
        if (!pLead) continue;
        CTerrain* pLadder = NewBattleObject(battlefield, pLead->m_ptPosition, TERRAIN_LADDER,
                                            dwStyle, army->m_nArmyID);
        AddBattleObject(battlefield, pLadder);
        battlefield.m_aTerrainByKind[kLadderKindList].Add(pLadder);
        // Carried lying flat behind its bearer: every state turns it the way he faces.
        const float fHeading = pLead->m_hHeading.GetHeading() + 180.0f;
        pLadder->m_fRotX = kLadderLying;
        pLadder->m_fRotY = fHeading;
        pLadder->m_fRotZ = 0.0f;
        for (int s = 0; s < 4; ++s) pLadder->SetStateHeading(s, fHeading);
        pLadder->AttachToCarrier(pLead, 0);
        pLadder->m_nBaseHeight = kLadderCarriedHeight;
        pLead->m_pUsedObject = pLadder;
      }
  }
}

void CBattleSetup::CreateOilPots(CBattlefield& battlefield, const CBattleInfo& info) {
  if (GAME_GetVariant() != EGameVariant::Pemra || info.m_nBattleType == kNetworkBattleType)
    return;
  for (const CArmy* army : battlefield.m_Armies.m_lstArmies) {
    if (!army->IsOnSecondSide() || !(NationTechnology(info, *army) & kTechOilPots)) continue;
    for (const CPoint2i& pt : battlefield.m_Info.m_aPointLists[5].m_lstPoints) {
      CTerrainList here;
      battlefield.GetTerrainObjectsAtPoint(pt, &here, false, false, 1);
      const bool bOnWall = std::any_of(here.m_lstObjects.begin(), here.m_lstObjects.end(),
                                       [](const CTerrain* t) {
                                         return (t->m_dwType & kOilBlockingWalls) != 0;
                                       });
      if (bOnWall) continue;
      CTerrain* pPot = NewBattleObject(battlefield, pt, TERRAIN_OIL, 0, army->m_nArmyID);
      // On a structure the pot sits on its top, faces out the way it faces and stands 50 out
      // over its edge; elsewhere on the ground.
      double fAltitude = battlefield.GetAltitudeAt(pt, true, false, nullptr, 1);
      const CTerrain* pUnder = here.m_lstObjects.empty() ? nullptr : here.m_lstObjects.front();
      if (pUnder) {
        fAltitude = pUnder->GetHeightAt(pt) + kOilAboveTop;
        pPot->SetOrientation(pUnder->m_Orientation);
        static const CPoint2i kOutward[4] = {
            {0, -kOilOutward}, {kOilOutward, 0}, {0, kOilOutward}, {-kOilOutward, 0}};
        const int k = pUnder->m_Orientation.GetDirectionIndex(4, true);
        if (k >= 0 && k < 4) pPot->m_ptPosition = pt + kOutward[k];
      }
      pPot->SetAltitude(fAltitude);
      pPot->m_nBaseHeight = static_cast<int32_t>(fAltitude);
      AddBattleObject(battlefield, pPot);
      if (pUnder) {
        const float fHeading =
            static_cast<float>(static_cast<int>(pUnder->m_Orientation.GetHeading()) + 180);
        for (int s : {0, 3, 4}) pPot->SetStateHeading(s, fHeading);
        pPot->m_fRotY = fHeading;
      }
    }
  }
}

void CBattleSetup::CreateCamps(CBattlefield& battlefield) {
  if (GAME_GetVariant() == EGameVariant::Ulvo) return;
  for (const CArmy* army : battlefield.m_Armies.m_lstArmies) {
    // The castle's holders camp inside its walls.
    if (army->m_bIsCastleDefender) continue;
    const CDivision* pFirst = army->FindDivision(0, false);
    if (!pFirst) continue;
    const int k = army->m_Facing.GetDirectionIndex(8, true);
    const CPoint2i offset = k == 0   ? CPoint2i(0, kCampBehind)
                            : k == 4 ? CPoint2i(0, -kCampBehind)
                                     : CPoint2i(0, 0);
    AddBattleObject(battlefield, NewBattleObject(battlefield, pFirst->m_ptPosition + offset,
                                                 TERRAIN_CAMP, 0, army->m_nArmyID));
  }
}
