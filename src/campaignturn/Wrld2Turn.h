// The rules of the Brask sub-campaign that the second campaign map plays, below its screen: the
// stages, their goals, defeat and end, the turn on each return to the map, the story events and
// the answers to their questions, castles changing hands, the battles decided on the map, and
// the economy of the player's capital (its facilities, gold income, merchant and ninjas). Every
// treaty, war, peace, payment and resource change of the sub-campaign happens here; whoever
// shows the map is told through its hooks what to show, and forwards the player's choices.
// The campaign is its holder's: the turn reads the holder's pointer each time, so a campaign
// the holder lets go of (handed to a battle or the next map) leaves the turn with it.
//
// Wrld2Turn.cpp holds the frame, the stages, the castle transfer, the battles and the capital;
// Wrld2TurnEvents.cpp the story events and the answers.
#pragma once

#include <cstdint>
#include <vector>

#include "campaignturn/Wrld2Stages.h"

class CCampaignData;
class CCastle;
class CNation;
class CPerson;
class CPersonList;
class CWorldArmyList;
class CWrld2TurnHooks;

class CWrld2Turn {
 public:
  explicit CWrld2Turn(CCampaignData*& rpCampaign);
  CWrld2Turn(const CWrld2Turn&) = delete;
  CWrld2Turn& operator=(const CWrld2Turn&) = delete;
  // Whoever shows the turn; not owned. Null: nothing is shown.
  void SetHooks(CWrld2TurnHooks* pHooks);

  // ---- The campaign held ----
  int32_t GetPlayerClanId() const;
  CNation* GetPlayerClan() const;
  CCastle* GetPlayerCapital() const;
  CNation* FindNation(int32_t nID) const;
  CCastle* FindCastle(int32_t nID) const;
  bool OwnsAnyCastle(int32_t nNationID) const;

  // ---- The stages ----
  // Whether nation 7 lost the home castle of a running stage (nation 7 or the castle missing:
  // no defeat, logged).
  bool IsHomeCastleLost() const;
  // Whether nation 7 holds the goal castle of a running stage (stage 2 also by its event).
  bool IsStageGoalMet() const;
  // The stage word moves on: 1, 2, then 3A or 3B by the answers given, 4, and back to 1.
  void AdvanceStage();
  // Every territory of the campaign gets its fixed neighbours.
  void BuildTerritoryLinks();
  // The territories of the ids (all 60 for none) with their fixed castles, owners and locks; a
  // castle territory is also one of its castle's. True when the campaign holds as many.
  bool CreateStageTerritories(const std::vector<int32_t>& ids);
  // A new sub-campaign: its territories and the campaign's start.
  void StartSubCampaign();
  // Back from a battle: the campaign goes on, its armies disbanded.
  void ReturnFromBattle();
  // The sub-campaign is over (won or lost): the armies on the map go home.
  void EndSubCampaign();
  // The castles' production at the sub-campaign's start.
  void RunCastlesAtStart();
  // A return to the map is a turn: the counter, a month, and the story events now due.
  void NextTurn();
  // The campaign's month step n times; busy persons count down.
  void AdvanceMonths(int n);
  // The end of the stage: its message at once, then the alliance question of stages 1 and 2
  // (each asked once).
  void EndStage();
  // The stage ends and hands its territories to the player.
  void GiveStageTerritories();

  // ---- The story (Wrld2TurnEvents.cpp) ----
  // Every story event whose condition now holds for the first time: its done bit, what it
  // changes as it fires, and its pop-up or question for the hooks, in the events' order.
  void CheckForEvents();
  // The player's answer to the story question of the id (its key's text index): the answer's
  // effects and its pop-up, shown at once; an unknown question, or one whose answer finds what
  // it needs missing, changes nothing.
  void AnswerQuestion(int32_t nQuestionID, bool bYes);
  void HandleEventDlgConfirmClosingAnwerWasYes(int32_t nQuestionID);
  void HandleEventDlgConfirmClosingAnwerWasNo(int32_t nQuestionID);

  // ---- Castles changing hands ----
  void ChangeCityClan(CCastle* pCastle, int32_t nNewNationID, bool bMilitary, bool bNoCapitalMessage,
                      CPerson* pPerson);
  void RemoveEmptyWorldArmies();
  // How a clan treats the office holders of a castle it conquered.
  static int GetConqueredCastlePolicy(const CNation& nation);

  // ---- Battles ----
  // A battle decided without the 3D battle: strengths, commanders and the difficulty give the
  // losses, which the armies take; a battle of the player's clan is then reported. The lists are
  // the caller's copies; nCastleID is -1 in the field.
  void SimulateBattleResult(CWorldArmyList& attackers, CWorldArmyList& defenders, int32_t nCastleID,
                            double dDefenceFactor);
  // The two commanders' shares of their sides' power: 0.25 plus three quarters of the leadership
  // (the defender's scaled by the defence factor), then the difficulty of a battle the player
  // starts (x 1.2 for the favoured side, at least 0.35).
  void GetSimulationFactors(const CPerson& attacker, const CPerson& defender, double dDefenceFactor, double& fA,
                            double& fD) const;
  // The battle over the engagement's territory is over: won, the player takes it when he did not
  // hold it; lost, the first enemy army's clan takes it when he did.
  void SettleBattle(bool bVictory, const CWorldArmyList& enemies);
  // The player yields the engagement's territory to the attacking clan.
  void YieldTerritory(int32_t nAttackerNationID);

  // ---- The player's capital ----
  // The level band of a facility level: -1 not built, else 0..3 (levels 1-2, 3-6, 7-14, 15+).
  static int GetLevelBand(int nLevel);
  // The level of the capital's first built facility of the type; 0 when none is built.
  int GetFacilityLevel(int nType) const;
  // A level more on the capital's built facility of the type (nothing when none is built); the
  // farm, the barrack and the blacksmith then set their production by the level band. The level.
  int RaiseFacility(int nType);
  // The city hall is built for one gold while the treasury has any: true when it was paid.
  bool BuildCityHall();
  // The gold mine's factor on the income by its level, and the income of a gold source (Brask
  // only, at most 5 a return).
  static double GoldMineFactor(int nLevel);
  static int32_t GoldIncome(int32_t nGoldSource, double dGoldMineFactor);
  void ReceiveGoldIncome(int32_t nIncome);
  // A gold coin spent on an upgrade: one gold, the treasury never below 0.
  void PayCoin();
  // The merchant's goods: soldiers (50 for 2), horses (30 for 5) and rifles (10 for 3), paid
  // one piece at a time or the rest of the price at once.
  void BuySoldiers(bool bOnePiece);
  void BuyHorses(bool bOnePiece);
  void BuyRifles(bool bOnePiece);
  // A new agent of the clan in the capital's persons (Brask, with a capital); null otherwise.
  CPerson* CreatePersonAtCapital();
  // A level more on the ninja house; once it stands, a new ninja (special: of combat skill 99).
  CPerson* HireNinja(bool bSpecial);
  // The capital's ninjas at home; those away on a mission leave the capital's persons.
  void CollectNinjasAtHome(CPersonList& ninjas);
  // The person's mission against the target: true when it succeeded.
  bool StartMission(int32_t nPersonID, uint32_t dwMission, int32_t nTarget);

  // The engagement's subject: the territory and the castle (-1: a field battle) it is about. The
  // story's answers and conditions read and set them as well as the screen.
  int32_t m_nEventTerritoryId = -1;
  int32_t m_nSelectedCastleId = -1;
  // The stage's end was shown (EndStage): once its goal is met, the map goes on to the next.
  bool m_bStageEnded = false;

 private:
  // The answer's rule, either way (Wrld2TurnEvents.cpp).
  void Answer(int32_t nQuestionID, bool bYes);
  void Buy(int nPrice, int nAmount, int nKind, bool bOnePiece);
  CWrld2TurnHooks& Hooks() const;

  CCampaignData*& m_pCampaign;
  CWrld2TurnHooks* m_pHooks = nullptr;
};
