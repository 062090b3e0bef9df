// Engagements on the campaign map: armies of nations at war that meet in the field or at a
// castle fight a simulated battle (strengths, leadership and chance), or the engagement is handed
// to whoever shows the turn to be fought. The outcome removes the dead, counts wins and losses,
// disbands empty and small beaten armies and lets the others retreat.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

class CCampaignData;
class CCampaignTurn;
class CCastle;
class CPerson;
class CWorldArmy;
class CWorldArmyList;

class CCampaignEngagements {
 public:
  // The campaign is the holder's: its pointer is read at each call.
  CCampaignEngagements(CCampaignTurn& turn, CCampaignData*& rpCampaign) : m_turn(turn), m_pCampaign(rpCampaign) {}
  CCampaignEngagements(const CCampaignEngagements&) = delete;
  CCampaignEngagements& operator=(const CCampaignEngagements&) = delete;

  // Order-word bit of a garrison army raised from a castle for one engagement.
  static constexpr uint32_t WRLD_ORDER_GARRISON = 0x10000;
  // Columns of a reign's per-castle table (row = castle id - 1): castles taken, castles lost,
  // sieges that left the castle with its owner (a failed attack, or a defence held).
  static constexpr int kSiegeCaptured = 0;
  static constexpr int kSiegeLost = 1;
  static constexpr int kSiegeHeld = 2;
  // What the last engagement did, as its report shows it.
  struct SEngagementRecord {
    bool bFought = false;        // losses were computed (both sides had a commander)
    bool bHandedOver = false;    // handed to the deployment screen
    bool bAttackersWon = false;
    bool bAtCastle = false;
    int32_t nCastleID = -1;
    int nStartA = 0, nStartE = 0, nEndA = 0, nEndE = 0;  // strengths
    double dEffA = 0.0, dEffE = 0.0;
    int32_t nReportKind = 0;   // the report's background: 10105..10108
    int32_t nReportValue = 0;
    std::map<int32_t, int> killed;  // army id -> soldiers lost
    // Army ids, strongest first; after a hand-over the four slots' armies (-1 empty).
    std::vector<int32_t> attackerIDs, defenderIDs;
  };

  // Simulates the engagement (or hands it to battle without bSimulate). The castle factor
  // (1..2) weighs the defenders' leadership. True when the attackers won a simulated engagement.
  bool HandleEngagement(CWorldArmyList& attackers, CWorldArmyList& defenders, CWorldArmy* pMoving,
                        bool bSimulate, bool bAtCastle, int32_t nCastleID, int32_t nReportValue,
                        int32_t nPlayerArmyID, double dCastleFactor);
  // The dead leave, wins and losses are counted, empty armies break up, beaten armies retreat
  // (from 480 soldiers) or break up, garrison armies go home and the captured change sides.
  // In Irda a person of one army may then lift its morale: the beaten side's first army when a
  // battle report tells the player of the engagement (bReported), else the winners' first.
  void ApplyEngagementOutcome(CWorldArmyList& attackers, CWorldArmyList& defenders, bool bAttackersWon,
                              bool bReported = false);
  // The army's first person with the morale-boost skill and no cooldown running lifts a morale
  // below 37.5 by half again, to 70 at most, and waits 10 before he can again; the player hears
  // of it about his own army. True when the morale rose.
  bool TryMoraleBoostAbility(CWorldArmy* pArmy);
  // To the cheapest reachable cell out of the enemies' reach and away from hostile castles,
  // losing a fifth; an army with nowhere to go breaks up.
  void RetreatArmy(CWorldArmy* pArmy);
  // After an army's move: in Irda warrior monks may fall on it first; otherwise enemies in its
  // close reach fight it. True when a fight was resolved or waits for the player.
  bool CheckArmyContact(CWorldArmy* pArmy);
  // Irda: a castle's warrior monks sally against the army (CWorldArmy::ResolveSortie). On an
  // attack the army's move ends, it takes its losses and the fight's outcome, and the player
  // hears of it about his own army; true then.
  bool HandleMonkAmbush(CWorldArmy* pArmy);
  // An army within 45 of a castle attacks it. False when it stands farther away.
  bool HandleCastleEngagement(CWorldArmy* pArmy, CCastle* pCastle);
  // The weight of a castle's walls in an engagement there: 1.0 plus its defence share (1.0 in
  // the field, without a castle).
  static double CastleFactor(const CCastle* pCastle);
  // After an engagement at the castle: the reigns of both nations count the siege, and a won
  // attack hands the castle to the attacker (with the engaging army's commander when it is left).
  // A failed attack counts only while the army is left, unless bCountLostArmy (a commanded
  // battle counts it always).
  void SettleCastleEngagement(CCastle* pCastle, CWorldArmy* pArmy, int32_t nAttackerID,
                              int32_t nOwnerID, bool bAttackersWon, bool bCountLostArmy);
  // After the Quelm march (not in Pemra and Ozul), an engagement of a large Varek army (over 200
  // soldiers) against a large Quelm one, either side attacking, adds a fiftieth of their soldiers
  // to the campaign's rival-battle tally.
  void NoteRivalBattle(const CWorldArmyList& attackers, const CWorldArmyList& defenders);
  // Up to two garrison armies from the castle join the defenders; the number raised.
  int RaiseSortieArmies(CCastle* pCastle, CWorldArmyList& defenders);
  // Every person of the army loses the fraction of his soldiers (a person left without any dies,
  // still listed), the army the fraction of its supplies; false when no soldier is left.
  static bool ApplyArmyLosses(CWorldArmy* pArmy, double dFraction);
  // After an engagement resolved without a battle: both sides' morale, the persons' popularity,
  // and the movement points they spent fighting (strengths are those at the start).
  static void ApplyEngagementResults(CWorldArmyList& attackers, CWorldArmyList& defenders,
                                     bool bAttackersWon, double dAttackerLossFraction,
                                     double dDefenderLossFraction, double dAttackerRatio,
                                     double dDefenderRatio, int nAttackerStrength,
                                     int nDefenderStrength);
  // The morale change of a side after a battle: -1.5 - 15 x max(other / own soldiers, 0.2).
  static double BattleMoraleChange(double dOwnSoldiers, double dOtherSoldiers);
  // Both sides' morale after a battle, from their soldiers at its start.
  static void ApplyBattleResultToArmies(CWorldArmyList& sideA, CWorldArmyList& sideB, bool bFirstWon,
                                        double dLossA, double dLossB, double dFactorA, double dFactorB,
                                        double dSoldiersA, double dSoldiersB);
  // An army standing on the cell of the nearest building block of a nation at war with its own
  // wears it down by 91 and marks it occupied; a block worn to nothing is no longer occupied.
  // False when the army stands on no such block.
  bool OccupyTerritory(CWorldArmy* pArmy);
  static int32_t ReportKindOf(bool bAtCastle, bool bAttackersWon);
  // A commander's weight in an engagement: 0.25 plus three quarters of his leadership share,
  // scaled by the factor (a castle's walls); 0.25 without a commander.
  static double Efficiency(const CPerson* pCommander, double dFactor);

  SEngagementRecord m_lastEngagement;

 private:
  CCampaignTurn& m_turn;
  CCampaignData*& m_pCampaign;
};
