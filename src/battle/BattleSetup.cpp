#include "battle/BattleSetup.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "army/Army.h"
#include "army/ArmyInfo.h"
#include "battle/BattleCastleSetup.h"
#include "battlefield/BattleFrame.h"
#include "battlefield/BattleInfo.h"
#include "battlefield/Battlefield.h"
#include "battlefield/Flag.h"
#include "battlefield/Terrain.h"
#include "battlefield/TerrainObjRecordList.h"
#include "battlefield/TerrainRectDB.h"
#include "campaign/CampaignData.h"
#include "campaign/TroopLimits.h"
#include "army/ArmyList.h"
#include "command/ArmyFormation.h"
#include "command/ArmyFormationList.h"
#include "command/CommandTypes.h"
#include "command/Battalion.h"
#include "command/Division.h"
#include "command/Order.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/TempFileCopy.h"
#include "foundation/math/Date.h"
#include "foundation/math/RandStream.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "units/FiringTable.h"
#include "units/Unit.h"

namespace {
// Data-file ids of the formation sets: the default lists, the player's own, the computer's
// formation database.
constexpr int32_t kDefaultFormationFile = 3726;
constexpr int32_t kCustomFormationFile = 3727;
constexpr int32_t kFormationDatabaseFile = 3729;
// Stance type words of a division order.
constexpr int32_t kStanceAggressive = 2;
constexpr int32_t kStanceHold = 128;
constexpr int32_t kStanceDefensive = 512;
// Battle type of a network battle.
constexpr int32_t kMultiplayerBattleType = 2;
// The AI level every army of a battle fights at.
constexpr int kBattleAILevel = 5;
// The first data-file ids of the five wind, rain and snow sounds.
constexpr int32_t kWindSoundFiles = 7065;
constexpr int32_t kRainSoundFiles = 7070;
constexpr int32_t kSnowSoundFiles = 7075;
}  // namespace

void CBattleSetup::InitTime(CBattlefield& battlefield, CBattleInfo& info) {
  LogMessage(LOG_TRACE, "Entering InitTime()\n");
  CDate date;
  if (!info.m_pCampaignData) {
    date.m_nYear = 2006;
    date.m_nMonth = 1;
    date.m_nDay = 8;
    date.m_nHour = 1;
    date.m_nSubHour = 0;
  } else {
    // The campaign keeps no calendar of its own yet: its battles take the set-up's date, which
    // the campaign writes when it starts the battle.
    date = info.m_Date;
  }
  battlefield.m_DateA = date;
  battlefield.m_DateB = battlefield.m_DateA;
  LogMessage(LOG_TRACE, "Exiting InitTime()\n");
}

CBattleSetup::CBattleSetup() = default;

CBattleSetup::~CBattleSetup() { Clear(); }

void CBattleSetup::Clear() {
  m_pBattlefield.reset();
  m_apGenerals.clear();
  UNIT_FreeFiringTable();
}

int CBattleSetup::GetArmyCount() const {
  return m_pBattlefield ? m_pBattlefield->m_Armies.GetCount() : 0;
}

bool CBattleSetup::Build(CBattleInfo& info, uint32_t dwSeed, int nLocalArmyID,
                         CBattleSetupHooks* pHooks, std::string* pError) {
  // The battle seeds the game's random streams before it builds anything.
  for (int i = 0; i < RANDOM_STREAM_COUNT; ++i) SeedRandomStream(i, dwSeed);
  g_nBattleFrameCounter = 0;
  // A battle built before this one leaves no launch values or table behind.
  m_pBattlefield.reset();
  UNIT_FreeFiringTable();

  m_pBattlefield = std::make_unique<CBattlefield>();
  if (!m_pBattlefield->Init(info.m_strBattlefieldName.GetString())) {
    if (pError) *pError = std::string("cannot load the battlefield ") + info.m_strBattlefieldName.GetString();
    return false;
  }
  m_pBattlefield->m_nBattlefieldNumber = info.m_nBattlefieldNumber;
  InitTime(*m_pBattlefield, info);
  InitWeather(*m_pBattlefield, info);
  m_pBattlefield->FillFireIDs();
  {
    // The battle reads the rectangle database of its own for the pieces it builds; without it
    // they take no values of a record.
    auto db = std::make_unique<CTerrainRectDB>();
    BATTLE_InitCastleObjects(*m_pBattlefield, BATTLE_ReadTerrainRectDB(*db) ? db.get() : nullptr);
  }
  InitArmyData(info, nLocalArmyID);
  {
    // The ambient sounds' files are drawn here, where the battle loads its sounds, so that every
    // peer and a battle without sound draw alike.
    const int32_t nWind = RandomInt(kWindSoundFiles, kWindSoundFiles + 4, 0, __FILE__, __LINE__);
    const int32_t nRain = RandomInt(kRainSoundFiles, kRainSoundFiles + 4, 0, __FILE__, __LINE__);
    const int32_t nSnow = RandomInt(kSnowSoundFiles, kSnowSoundFiles + 4, 0, __FILE__, __LINE__);
    if (pHooks) pHooks->OnSoundsChosen(nWind, nRain, nSnow);
  }
  CreateArmyFlags();
  PlaceUnitsOnFreeGround();
  CreateLadders(*m_pBattlefield, info);
  CreateMottoBanners(*m_pBattlefield);
  CreateCastlePointFlags(*m_pBattlefield);
  CreateOilPots(*m_pBattlefield, info);
  InitArmyAI(info);
  // Every unit has registered its launch value, and the towers theirs: the firing table is built
  // once for the battle. The first row stays unbuilt unless a unit throws with it, so that a shot
  // the table does not cover (farther than its last distance) finds no solution and is not fired.
  for (const CTerrain* t : m_pBattlefield->m_Terrain.m_lstObjects)
    if (t->m_dwType & TERRAIN_TOWER) {
      UNIT_AddFiringTableLaunchValue(TERRAIN_SHOT_LAUNCH_VALUE);
      break;
    }
  (void)UNIT_BuildFiringTable();  // false only without missile values, which needs no table
  InitReserveDivisions(nLocalArmyID, info.m_nBattleType == kMultiplayerBattleType, pHooks);
  PickFormationVariants(info);
  // The camps stand behind the armies as their divisions stand once every one has come.
  CreateCamps(*m_pBattlefield);
  // What the campaign's missions did to the castle, last, as the battle's start shows it.
  if (info.m_nBattleType != kMultiplayerBattleType)
    AnnounceCastleMissionResults(*m_pBattlefield, info, pHooks);
  if (GetArmyCount() < 2) {
    if (pError) *pError = "the set-up record names fewer than two armies";
    return false;
  }
  return true;
}

void CBattleSetup::InitArmyData(CBattleInfo& info, int nLocalArmyID) {
  // The formation sets: the local player's (the default lists, or his own when his set-up says
  // so) and the computer's (the formation database with game-flags bit 0x2, else the default
  // lists). A set that cannot be read is logged and left empty: the armies then place their
  // divisions by their own rules.
  const CArmyInfo* pLocalInfo =
      nLocalArmyID >= 0 && nLocalArmyID < ARMY_MAX_ARMIES ? &info.m_aArmyInfo[nLocalArmyID] : nullptr;
  if (pLocalInfo && pLocalInfo->m_nNationID != -1)
    ReadFormationSet(pLocalInfo->m_bShouldUseDefaultArmyFormList ? kDefaultFormationFile
                                                                 : kCustomFormationFile,
                     m_LocalHumanPlayerFormationSet);
  ReadFormationSet((g_dwGameFlags & 0x2) ? kFormationDatabaseFile : kDefaultFormationFile,
                   m_ComputerFormationSet);
  MakeGenerals(info, nLocalArmyID);
  // The armies in id order, each handed to the battlefield; then linked, sided and prepared.
  CArmy* armies[ARMY_MAX_ARMIES] = {nullptr, nullptr, nullptr, nullptr};
  for (int i = 0; i < ARMY_MAX_ARMIES; ++i) {
    CArmyInfo& armyInfo = info.m_aArmyInfo[i];
    if (armyInfo.m_nNationID == -1) continue;
    armies[i] = new CArmy(i, m_pBattlefield.get(), &GetFormationSet(i, nLocalArmyID), armyInfo,
                          nullptr, false);
    armies[i]->m_bNetworkBattle = info.m_nBattleType == kMultiplayerBattleType;
    // The morale drum beats as often as the army's morale allows.
    armies[i]->m_MoraleDrum.m_nUseLimit = armyInfo.m_nMorale / 20;
    m_pBattlefield->AddArmy(armies[i]);
  }
  const bool twoSided = m_pBattlefield->m_Info.m_bCastleBattlefield;
  for (CArmy* army : armies) {
    if (!army) continue;
    for (int i = 0; i < ARMY_MAX_ARMIES; ++i) army->m_apArmies[i] = armies[i];
    army->m_bSideA = twoSided && (army->m_nArmyID == 1 || army->m_nArmyID == 3);
    army->m_bSideB = twoSided && (army->m_nArmyID == 0 || army->m_nArmyID == 2);
    army->m_bIsCastleDefender = army->m_bSideA;
    army->m_bIsCastleAttacker = army->m_bSideB;
  }
  for (CArmy* army : armies) {
    if (!army) continue;
    army->PrepareForBattle(1.0);
    army->ChooseDecisionMode();
  }
}

void CBattleSetup::PickFormationVariants(const CBattleInfo& info) {
  for (bool& b : m_abFormationHasVariant) b = false;
  if (GAME_GetVariant() != EGameVariant::Brask || !m_pBattlefield) return;
  for (int i = 0; i < ARMY_MAX_ARMIES; ++i) {
    if (info.m_aArmyInfo[i].m_nNationID == -1 || !info.m_aArmyInfo[i].m_Player.IsHuman()) continue;
    CArmy* pArmy = m_pBattlefield->m_Armies.FindById(i);
    if (!pArmy || !pArmy->m_pArmyFormationList || !pArmy->m_pArmyFormation) continue;
    const CArmyFormation* pPick = pArmy->m_pArmyFormationList->PickRandomVariant(pArmy->m_pArmyFormation);
    m_abFormationHasVariant[i] =
        pPick && pPick->GetFormationID() != pArmy->m_pArmyFormation->GetFormationID();
  }
}

void CBattleSetup::ReadFormationSet(int32_t nFileId, CFormationSet& set) {
  CFileStream fs;
  if (!fs.Open(FILE_GetFileName(nFileId).c_str(), "rb") || !set.Read(fs))
    LogMessage(LOG_WARNING, "The formation set \"%s\" cannot be read; the armies are built without it.\n",
               FILE_GetFileName(nFileId).c_str());
}

CFormationSet& CBattleSetup::GetFormationSet(int nArmyID, int nLocalArmyID) {
  if (nArmyID >= 0 && nArmyID < ARMY_MAX_ARMIES && m_apGivenFormationSets[nArmyID])
    return *m_apGivenFormationSets[nArmyID];
  return nArmyID == nLocalArmyID ? m_LocalHumanPlayerFormationSet : m_ComputerFormationSet;
}

void CBattleSetup::PlaceUnitsOnFreeGround() {
  for (CArmy* army : m_pBattlefield->m_Armies.m_lstArmies)
    for (CDivision* d : army->m_listDivisions.m_lstDivisions) d->SettleOnBattlefield();
  // Settling moves units onto and off the castle structures, where they may land on one another
  // or on blocked ground: each goes to the nearest free point and is filed in its cells there.
  for (CUnit* u : m_pBattlefield->m_Units.m_lstUnits)
    u->SetPosition(m_pBattlefield->FindNearestFreePoint(u->GetPosition(false), u, 10000, true),
                   true);
}

void CBattleSetup::InitArmyAI(CBattleInfo& info) {
  for (CArmy* army : m_pBattlefield->m_Armies.m_lstArmies) {
    // Every army of this battle carries its plans, so each fights at the top level.
    army->SetAILevel(kBattleAILevel);
    const CArmyInfo& armyInfo = info.m_aArmyInfo[army->m_nArmyID];
    for (int nSlot = 0; nSlot < ARMY_GENERAL_SLOTS; ++nSlot) {
      CDivision* d = army->m_listDivisions.FindByNumber(nSlot, false, false);
      if (!d) continue;
      const int b = armyInfo.GetDivInitBehaviour(nSlot);
      // The formation slots take their set-up's behaviour; the others charge.
      const int32_t nTypeWord = nSlot <= 11 ? OrderTypeFromInitBehaviour(b) : kStanceAggressive;
      auto pOrder =
          std::make_unique<COrder>(__LINE__, __FILE__, b, d->GetPosition(), d->GetFormationID(),
                                   d->GetOrientation(), nTypeWord, -1);
      // The order's constructor marks its type word as new; the first order carries its own.
      pOrder->SetStance(nTypeWord);
      if (nSlot <= 11) {
        // The division's standing order keeps this type word when orders of other types pass,
        // and its action starts as the behaviour where it stands, in its formation.
        d->m_Order.SetStance(nTypeWord);
        d->m_Action.Set(__LINE__, __FILE__, b, d->GetPosition(), d->GetOrientation());
        d->m_Action.m_pFormation = d->m_pFormation;
        d->SetPerimeters(CRect2i());
      }
      (void)army->SendOrderToDivision(d, std::move(pOrder),
                                      {.bClearQueue = true, .bClearSteps = true});
    }
  }
}

int CBattleSetup::OrderTypeFromInitBehaviour(int nBehaviour) {
  switch (nBehaviour) {
    case 1:
    case 2:
      return kStanceAggressive;
    case 4:
    case 8:
    case 16:
    case 32:
    case 512:
      return kStanceDefensive;
    default:
      return kStanceHold;
  }
}

void CBattleSetup::CreateArmyFlags() {
  for (CArmy* army : m_pBattlefield->m_Armies.m_lstArmies) {
    // The flags' state record by the army's civilisation.
    int32_t record = 500;
    switch (army->m_eCivilization) {
      case 2:
        record = 501;
        break;
      case 3:
        record = 503;
        break;
      case 4:
        record = 502;
        break;
      case 9:
        record = 504;
        break;
      default:
        break;
    }
    for (int i = 0; i < 2; ++i) {
      // The second side plants its flags on the field's flag points where it has them; other
      // flags stand at their army.
      const CPoint2i ptField = m_pBattlefield->m_Info.m_ptMarker[i];
      const bool bOnPoint = army->IsOnSecondSide() && ptField != CPoint2i(-1, -1);
      CFlag* pFlag = army->CreateArmyFlag(
          record, i, bOnPoint ? ptField : CPoint2i(ARMY_NO_POINT, ARMY_NO_POINT));
      if (!pFlag) continue;
      pFlag->m_nTerrainTypeID = TERRAINOBJ_TYPE_BUILT_BY_BATTLE;
      pFlag->m_dwType = TERRAIN_ARMY_FLAG;
      pFlag->LoadStates(nullptr, m_pBattlefield.get());
      m_pBattlefield->AddTerrainObject(pFlag);
      army->m_ptFlagPoint = pFlag->m_ptPosition;
    }
  }
}

namespace {
// A stand-in general carries the name and the portrait of the person the set-up names, so that
// the portraits and the after-battle screen name him; nothing the battle reads of a general
// comes with them.
void TakeNameOf(CPerson& standIn, const CPerson& named) {
  std::memcpy(standIn.m_szPersonalName, named.m_szPersonalName, sizeof standIn.m_szPersonalName);
  std::memcpy(standIn.m_szFamilyName, named.m_szFamilyName, sizeof standIn.m_szFamilyName);
  std::memcpy(standIn.m_szCommonName, named.m_szCommonName, sizeof standIn.m_szCommonName);
  std::memcpy(standIn.m_szOtherName, named.m_szOtherName, sizeof standIn.m_szOtherName);
  std::memcpy(standIn.m_szFullName, named.m_szFullName, sizeof standIn.m_szFullName);
  std::memcpy(standIn.m_szPortrait, named.m_szPortrait, sizeof standIn.m_szPortrait);
  standIn.m_strShortName = named.m_strShortName;
  standIn.m_nTextID = named.m_nTextID == -1 ? named.m_nID : named.m_nTextID;
  standIn.m_bHistorical = named.m_bHistorical;
  standIn.m_bMale = named.m_bMale;
  standIn.m_pCampaignData = named.m_pCampaignData;
}

// The battle's own copy of a person the set-up links (his record written and read back, so his
// troops, skills and tables come whole): the deployment's or a file's list may be gone before
// the battle and its after-battle screen are. Copying makes no draw of the battle's: stream 0
// is left as it was. Null when the record cannot be copied.
std::unique_ptr<CPerson> CopyOfPerson(CPerson& person) {
  const uint32_t dwState = GetRandomStream(0).GetState();
  const int32_t nDraws = GetRandomDrawCount();
  auto copy = std::make_unique<CPerson>();
  const bool bRead = TempFile_CopyRecord(person, *copy, "BGP");
  RestoreRandomStream0(dwState, nDraws);
  if (!bRead) return nullptr;
  copy->m_nID = person.m_nID;
  TakeNameOf(*copy, person);
  // A troop type outside the division types leads a division of the first type.
  if (copy->m_nTroopType < 0 || copy->m_nTroopType > 6) copy->SetTroopType(0);
  return copy;
}
}  // namespace

std::vector<int> CBattleSetup::StandInTroopTypes(const CArmyFormation* pFormation,
                                                const CArmyInfo& armyInfo,
                                                int32_t nBattlefieldNumber) {
  std::vector<int> types(ARMY_GENERAL_SLOTS, 0);
  if (!pFormation) return types;
  // A troop type outside the division types leads a division of the first type.
  auto division = [](int t) { return t >= 0 && t <= 6 ? t : 0; };
  // The lord takes the first type his slot prefers, archers counted as riflemen.
  const int nLordType = pFormation->m_aSlotUnitTypes[0][0];
  types[0] = division(nLordType == 4 ? 3 : nLordType);
  // The other formation slots in the order the formation fills them. While the riflemen's and
  // then the cavalry's quota lasts, a slot takes that type whatever it prefers; after that its
  // first preferred type whose quota is left, archers counted as riflemen and any type but
  // infantry, heavy infantry, cavalry and riflemen as infantry.
  std::vector<int> slots;
  for (int s = 1; s < ARMY_FORMATION_SLOTS; ++s)
    if (armyInfo.m_nGeneralIDs[s] != -1) slots.push_back(s);
  std::stable_sort(slots.begin(), slots.end(), [&](int a, int b) {
    return pFormation->m_aSlotRank[a] < pFormation->m_aSlotRank[b];
  });
  STroopTypeQuotas left = GetTroopTypeQuotas(armyInfo.m_nNationID, nBattlefieldNumber);
  for (int s : slots) {
    int nChosen = 0;
    for (int j = 0; j < 4; ++j) {
      int t = pFormation->m_aSlotUnitTypes[s][j];
      if (j == 0 && left.nRiflemen > 0)
        t = 3;
      else if (j == 0 && left.nCavalry > 0)
        t = 2;
      if (t == 4) t = 3;
      if ((t == 2 && left.nCavalry <= 0) || (t == 3 && left.nRiflemen <= 0)) continue;
      nChosen = t >= 0 && t <= 4 ? t : 0;
      break;
    }
    if (nChosen == 2) --left.nCavalry;
    if (nChosen == 3) --left.nRiflemen;
    types[static_cast<size_t>(s)] = nChosen;
  }
  return types;
}

void CBattleSetup::MakeGenerals(CBattleInfo& info, int nLocalArmyID) {
  // A set-up built again still links the generals made the time before: they stay until the
  // new ones have taken their names.
  std::vector<std::unique_ptr<CPerson>> previous;
  previous.swap(m_apGenerals);
  // The persons the set-up links to its general ids, whom the battle fights with: those the
  // deployment or a replay linked to the armies, and those of the persons file the set-up names
  // (the deployment's own list, read from that file; a network battle's, which both peers wrote
  // alike; a replay's, for the generals its own record does not link). File id 0 names no
  // persons file (a movie, a set-up record of ids only).
  std::map<int32_t, CPerson*> named;
  for (const CArmyInfo& armyInfo : info.m_aArmyInfo)
    for (CPerson* p : armyInfo.m_apGenerals)
      if (p) named.emplace(p->m_nID, p);
  CPersonList filePersons;
  const bool bNetwork = info.m_nBattleType == kMultiplayerBattleType;
  if ((bNetwork || info.m_bPlayReplay || !info.m_pCampaignData) && info.m_nAfterBattleValue > 0) {
    // Every person made draws his skill tables from stream 0. A network battle's peers all read
    // the file, and so does its replay; any other battle, and its replay alike, reads it leaving
    // the stream and its draw count as they were.
    const uint32_t dwState = GetRandomStream(0).GetState();
    const int32_t nDraws = GetRandomDrawCount();
    CFileStream fs;
    // A file read in part still names the persons it held.
    if (!FILE_Open(fs, info.m_nAfterBattleValue, "rb") || !filePersons.Read(fs, false))
      LogMessage(LOG_ERROR, "CBattleSetup: the persons file %d names no general\n", info.m_nAfterBattleValue);
    for (CPerson* p : filePersons.m_lstPersons)
      if (p) named.emplace(p->m_nID, p);
    if (!bNetwork) RestoreRandomStream0(dwState, nDraws);
  }
  // A campaign's battle is fought by the campaign's own persons: their names, troops and skills,
  // and the results the after-battle screen credits to them. A network battle's peers each hold
  // a campaign record of their own, so its generals, like those of a battle without a campaign,
  // are made here alike on every peer.
  const CPersonList* pCampaignPersons =
      info.m_pCampaignData && info.m_nBattleType != kMultiplayerBattleType
          ? &info.m_pCampaignData->m_personList
          : nullptr;
  for (int a = 0; a < ARMY_MAX_ARMIES; ++a) {
    CArmyInfo& armyInfo = info.m_aArmyInfo[a];
    if (armyInfo.m_nNationID == -1) continue;
    const CArmyFormation* formation = GetFormationSet(a, nLocalArmyID)
                                          .m_ArmyFormations.FindArmyFormation(armyInfo.m_nArmyFormationID);
    const std::vector<int> troopTypes =
        StandInTroopTypes(formation, armyInfo, m_pBattlefield->m_nBattlefieldNumber);
    std::map<int32_t, CPerson*> persons;
    for (int32_t id : armyInfo.m_listGenerals.m_lstValues) {
      if (CPerson* pKnown = pCampaignPersons ? pCampaignPersons->FindById(id) : nullptr) {
        persons[id] = pKnown;
        continue;
      }
      // A person is made (and draws) for every id, whether he stands in or the copy of a linked
      // person takes his place: the draws do not hang on which generals the set-up links.
      auto person = std::make_unique<CPerson>();
      person->m_nID = id;
      auto itNamed = named.find(id);
      if (itNamed != named.end()) {
        if (std::unique_ptr<CPerson> copy = CopyOfPerson(*itNamed->second)) {
          persons[id] = copy.get();
          m_apGenerals.push_back(std::move(copy));
          continue;
        }
        LogMessage(LOG_ERROR, "CBattleSetup: general %d cannot be copied: a stand-in leads\n", id);
      }
      int slot = -1;
      for (int s = 0; s < ARMY_GENERAL_SLOTS; ++s)
        if (armyInfo.m_nGeneralIDs[s] == id) slot = s;
      const int troopType = slot >= 0 ? troopTypes[static_cast<size_t>(slot)] : 0;
      person->SetTroopType(troopType);
      person->SetTroopCount(GetMaxTroopsOfUnitType(troopType));
      if (itNamed != named.end()) TakeNameOf(*person, *itNamed->second);
      persons[id] = person.get();
      m_apGenerals.push_back(std::move(person));
    }
    armyInfo.RelinkPersons(persons);
  }
  filePersons.Clear(true);
}
