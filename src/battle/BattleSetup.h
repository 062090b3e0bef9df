// The model of one 3D battle built from its set-up record: the battlefield, the formation set
// the armies are built from, the generals a battle without a campaign makes for them, and the
// armies with their castle objects and flags. The battle mode and the headless battle tool
// build it through the same code, so what the tool computes is what a player's battle computes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "command/FormationSet.h"

class CArmyFormation;
class CArmyInfo;
class CBattleInfo;
class CBattlefield;
class CPerson;

// The style word of a flag on one of the castle's small-flag points.
constexpr uint32_t BATTLE_SMALL_CASTLE_FLAG = 0x80000;
// The style word of the better ladder a nation with that technology carries.
constexpr uint32_t BATTLE_BETTER_LADDER = 0x80000;

// What the set-up hands to whoever shows the battle. The draws behind these values are made by the
// set-up in the battle's order whether or not anything is shown, so a battle with a window and one
// without draw alike; the headless battle leaves every hook empty.
class CBattleSetupHooks {
 public:
  virtual ~CBattleSetupHooks() = default;
  // The data-file ids of the wind, rain and snow sounds, each drawn from its five.
  virtual void OnSoundsChosen(int32_t /*nWindFileId*/, int32_t /*nRainFileId*/,
                              int32_t /*nSnowFileId*/) {}
  // A talk-bubble message to show at the frame (-1: at the next chance).
  virtual void AddPopupMsg(int /*nPopupId*/, int /*nFrame*/, void* /*pData*/, int /*nValue*/) {}
};

class CBattleSetup {
 public:
  CBattleSetup();
  // The battle owns the units' firing table: it goes with the battle.
  ~CBattleSetup();
  CBattleSetup(const CBattleSetup&) = delete;
  CBattleSetup& operator=(const CBattleSetup&) = delete;

  // Builds the battle of the set-up record in the current working folder (the data folder),
  // seeding the random streams with the seed first, in the battle's order: the battlefield, the
  // battle clock, the weather (the set-up's kind becomes the one the battle has), the castle
  // objects, the formation sets (a missing one is logged and its armies are built from an empty
  // set), the generals, the armies (with their morale drum's uses; linked, sided and prepared),
  // the choice of the ambient sounds, the army flags, the divisions and units placed on free
  // ground, the ladders, banners, castle flags and oil pots, the armies' AI level and first
  // orders, the firing table, the reserve divisions, the camps, and
  // (not in a network battle) the castle damage and mission pop-ups of the campaign's missions.
  // A battle built before goes. False with a reason when the battlefield cannot be loaded or
  // fewer than two armies stand; what was built so far stays and goes with the set-up. pHooks
  // may be null.
  // nLocalArmyID: the army of the player at this machine, -1 none.
  [[nodiscard]] bool Build(CBattleInfo& info, uint32_t dwSeed, int nLocalArmyID,
                           CBattleSetupHooks* pHooks, std::string* pError);
  // The battle clock of the set-up: 8 February 2006, 1 o'clock without a campaign; the set-up's
  // date in a network battle with a campaign; otherwise the campaign's date at the set-up's hour
  // (the campaign's date itself takes that hour). The start date is the same.
  static void InitTime(CBattlefield& battlefield, CBattleInfo& info);
  // The battle's weather, once the battlefield and its clock exist: the set-up's weather kind, or
  // one rolled from the season's chances when the kind is 5 or the battle is a network battle
  // (the rolled kind replaces the set-up's); the start state, a first change 100 to 500 frames
  // in and, in the variants whose light follows the clock, one change an hour (1200 frames)
  // until the hour after sunset. Every draw is on stream 0.
  static void InitWeather(CBattlefield& battlefield, CBattleInfo& info);
  // The battle objects added once the units stand on the field (each the next free id of the
  // terrain objects, of the army that owns it).
  // Brask: the motto banner of every general who owns one of the four motto items, beside the
  // lead unit of his own battalion (20 behind it); the first owned item in item order decides
  // its motto (the banner's style word). A battle object like the flags, made once the units
  // stand on the field.
  static void CreateMottoBanners(CBattlefield& battlefield);
  // Ulvo and Irda: a flag on every big-flag point and every small-flag point of the field (its
  // fifth and sixth castle point lists) for each army of the second side, the castle's holders;
  // the small ones carry style BATTLE_SMALL_CASTLE_FLAG. Banner-kind battle objects of that
  // army: they turn with the wind like the motto banners.
  static void CreateCastlePointFlags(CBattlefield& battlefield);
  // Ulvo and Pemra: a ladder for the lead unit of every line battalion (unit types 0, 1 and 3)
  // of the armies that attack a castle, carried by him (each knows the other) lying flat behind
  // him, 20 above the ground; the better ladder (style BATTLE_BETTER_LADDER) when the campaign's
  // nation of the army has that technology. The ladders also join the field's ladder list.
  static void CreateLadders(CBattlefield& battlefield, const CBattleInfo& info);
  // Pemra, outside network battles: the castle holders (the second side) whose nation has the
  // technology set a boiling-oil pot on every small-flag point that no wall stands on. On
  // another structure the pot sits 5 above its top, faces as it does and stands 50 out over its
  // edge; elsewhere on the ground. A pot pours once a ladder beside it has tipped it.
  static void CreateOilPots(CBattlefield& battlefield, const CBattleInfo& info);
  // Every variant but Ulvo: a camp behind every army that does not hold a castle, at its
  // division 0 (80 behind it when the army faces north or south, on it otherwise).
  static void CreateCamps(CBattlefield& battlefield);
  // Frees the battle (battlefield, generals, firing table).
  void Clear();
  int GetArmyCount() const;

  std::unique_ptr<CBattlefield> m_pBattlefield;
  // The local player's formation set (his army is built from it and it is written back at the
  // end of his battle) and the computer armies'.
  CFormationSet m_LocalHumanPlayerFormationSet;
  CFormationSet m_ComputerFormationSet;
  // The generals of the set-up record's general lists: a battle without a campaign holds one
  // person per id, the copy of the person the set-up links to it or else a stand-in (troop type
  // by StandInTroopTypes, the most troops a general may lead of it).
  std::vector<std::unique_ptr<CPerson>> m_apGenerals;
  // Brask: whether each human player's army formation has a variant, which the army order panel's
  // formation-ability button shows. The pick draws from stream 0, so every peer and the headless
  // battle make it here, in army order, whichever army the player at this machine leads.
  bool m_abFormationHasVariant[4] = {false, false, false, false};
  // Formation sets the caller gives the armies by id instead of the files' (a replay's, as they
  // stood when it was recorded); null: the army's set is read as usual. Not owned.
  CFormationSet* m_apGivenFormationSets[4] = {nullptr, nullptr, nullptr, nullptr};
  // The set the army of the id is built from.
  CFormationSet& GetFormationSet(int nArmyID, int nLocalArmyID);

 // The reserves' clash before the battle (general slots 12 to 19, grouped A and B, each side's
  // A against the other side's B; sides as the local army sees them): the base and extra
  // delays are rolled, each pair's weights decide who wins it, both lists lose units by the
  // other's share, the winners' reserves get their arrival frames (the leaders of slots 18 and 19
  // and the losers' reserves never come), slots 20 to 24 are on the field, and the pop-ups that
  // tell the player go to the hooks. Every roll is on stream 0, also without reserves.
  void InitReserveDivisions(int nLocalArmyID, bool bMultiplayer, CBattleSetupHooks* pHooks);

  // The troop types, by general slot, of generals made for the army: a person of no campaign can
  // lead any type, so each takes the type his formation slot gives him as an army fills its
  // slots by troop type, riflemen and cavalry within the nation's quotas on this battlefield.
  // Slots outside the formation take infantry (0); without a formation every slot does.
  static std::vector<int> StandInTroopTypes(const CArmyFormation* pFormation,
                                            const CArmyInfo& armyInfo, int32_t nBattlefieldNumber);

 // The order type word of a division's initial behaviour: charge for 1 and 2, defence for 4, 8,
  // 16, 32 and 512, stand ground for every other.
  static int OrderTypeFromInitBehaviour(int nBehaviour);

  // What the campaign did to a castle before its battle, here so that the battle with a window
  // and the headless one fight over the same ruins. Brask, Pemra and Ozul, not in a network
  // battle, with a campaign that holds the set-up's castle (its castle id is the second of the
  // set-up's four result values): one gate part pair (a gate part and its partner within 175
  // that has the other part bit) per gate bit (0x200, 0x400, 0x800) and one tower per tower bit
  // (0x40, 0x80, 0x100) of the castle's damage bits falls (hit points 0, fallen state), each
  // only while the castle's damage entry of its rank (gates 0-2, towers 3-5) is positive and the
  // piece still stands. True, and the pending bit 0x2 cleared, once every wanted piece fell and
  // at least one did; false otherwise, and without a castle.
  static bool ApplyCastleDamage(CBattlefield& battlefield, CBattleInfo& info);
  // Brask, Pemra and Ozul, with the mission person in the campaign: the pop-ups of the set-up's
  // missions, in this order: castle damage (bit 0x2: applies it; 61 + k when it all fell, else
  // 64 + k), bit 0x800 (67 + k on success, else 70 + k) and bit 0x400 (73 + k, else 76 + k); k is 0
  // when the person serves the player's army's nation and that is the player's, 1 when he serves
  // the army's nation but that is not the player's, 2 otherwise. Nothing without the player's army.
  static void AnnounceCastleMissionResults(CBattlefield& battlefield, CBattleInfo& info,
                                           CBattleSetupHooks* pHooks);

 private:
  // The formation sets the armies are built from, the generals, then the armies of the set-up's
  // ids in id order, linked to one another, sided and prepared for battle.
  void InitArmyData(CBattleInfo& info, int nLocalArmyID);
  // Every division settles on the field (on the wall tops where it stands on a castle
  // structure); then every unit moves to its nearest free point.
  void PlaceUnitsOnFreeGround();
  // Every army at the battle's AI level; every division's first order where it stands: the
  // formation slots' by their set-up's initial behaviour (which also becomes the division's
  // standing order type and its action), the other slots' a charge.
  void InitArmyAI(CBattleInfo& info);
  // Links every army's general list: a campaign battle's generals are the campaign's persons;
  // any other (and every general of a network battle) is made here, owned by m_apGenerals: the
  // copy of the person the set-up links to his id (the deployment's, the persons file's, a
  // replay's), with that person's own troops and skills; for an id with no person behind it a
  // stand-in with the troop type StandInTroopTypes gives his general slot and the most troops a
  // general may lead of that type.
  void MakeGenerals(CBattleInfo& info, int nLocalArmyID);
  static void ReadFormationSet(int32_t nFileId, CFormationSet& set);
  // Two flags for every army beside its lord's unit (the second side's on the field's flag
  // points 0 and 1 where it has them), as the battle sets them up once the armies are prepared;
  // they join the battlefield's terrain objects.
  void CreateArmyFlags();
  void PickFormationVariants(const CBattleInfo& info);
};
