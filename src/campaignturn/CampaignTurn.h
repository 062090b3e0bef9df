// One campaign cycle, below whoever shows it: the player ends the turn, the cycle-wide steps
// run, every nation of the nation list takes its turn in list order (its armies move one after
// the other after its own steps), then the month changes and the player's turn starts again.
// The map screen and the headless campaign run the same turn; each tells it what to show
// through its hooks. The turn owns the turn order, the turn position, the moving army and the
// cycle's counts, and the rules of the armies' routes, moves and engagements. The campaign it plays is its holder's: the turn reads the holder's pointer
// each time, so a campaign the holder lets go of (handed to a battle) leaves the turn with it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "campaignturn/CampaignEngagements.h"
#include "campaignturn/CampaignEvents.h"
#include "campaignturn/CampaignMoves.h"
#include "campaignturn/CampaignQuestion.h"
#include "campaignturn/CampaignRoutes.h"

// The campaign record's byte of the turn's own once-only marks (m_bMarkerB, saved with the
// campaign): the player was warned that his ruler is old; the question after the old Velmar
// lord's death was asked.
constexpr uint8_t WRLD_MARK_OLD_AGE_WARNED = 0x1;
constexpr uint8_t WRLD_MARK_RULER_DEATH_ASKED = 0x2;

enum ECapturedPersonnelFate : int32_t;
enum class EGameVariant;
class CCampaignData;
class CCampaignTurnHooks;
class CCastle;
class CDate;
class CEventQueueEntry;
class CGovernment;
class CPerson;
struct SRebellionRecord;
class CNation;
class CTerritory;
class CWorldArmy;

class CCampaignTurn {
 public:
  explicit CCampaignTurn(CCampaignData*& rpCampaign)
      : m_pCampaign(rpCampaign), m_routes(rpCampaign), m_moves(*this, rpCampaign), m_engagements(*this, rpCampaign) {}
  CCampaignTurn(const CCampaignTurn&) = delete;
  CCampaignTurn& operator=(const CCampaignTurn&) = delete;
  // Whoever shows the turn: set before a cycle runs; not owned.
  void SetHooks(CCampaignTurnHooks* pHooks);

  // One whole campaign cycle at once: the end of the player's turn (ProcessEndTurn), then every
  // army move stepped to its end and ProcessEndTurn called again until the cycle is over. The
  // screen runs the same pieces one frame step at a time.
  void RunCampaignCycle();
  // The rest of a running computer's turn at once: every army move stepped to its end.
  void FinishComputerTurns();
  // The end of turn in pieces: the player's end of turn starts the cycle (the cycle-wide steps),
  // then each call moves the turn on until an army must move (m_pMovingArmy) or a nation without
  // moves has had its turn; the last nation's turn ends the cycle.
  int ProcessEndTurn();
  // The cycle-wide steps of the computer's turn.
  void AI_Main(bool bAtCampaignStart);
  // The turn of one nation, now the active nation: its strategic steps.
  void RunNationTurn(int32_t nNationID);
  // The end of the cycle: the month changes, the player's turn starts, the log turns over and
  // the game saves itself.
  void FinishCycle();
  void StartPlayersTurn(bool bResetArmies, bool bSkipWarnings);
  // Building blocks worn down to nothing whose countdown has run out leave the map, their
  // castle and the campaign.
  void RemoveExpiredTerritories();
  // Once a campaign, from its third year on: the player's ruler has outlived his years.
  void WarnOfRulersOldAge();
  // Every castle of a computer nation raises the armies it can and builds facilities
  // (CampaignTurnCastleAI.cpp).
  void AI_MainCastles();
  // The end of the cycle's scripted events: the variant's checks for the player's clan, in their
  // order, the rebellion check last.
  void CheckForEvents();
  // One of those checkers.
  void RunEventChecker(CCampaignEvents::EChecker eChecker);
  // The clan questions of Brask (CampaignTurnClanEventsBrask.cpp): the three-kingdom alliance
  // (asked of the Velmar, Quelm or Teleth player with the question key and group of his clan)
  // and the Varek scouts' warning of the Quelm army, which the battles between the two clans
  // make likelier. True when it fired.
  bool CheckForThreeKingdomQuestionBrask(const char* pszKey, int32_t nGroup);
  bool CheckForVarekClanEventsBrask();
  // The general events of Pemra (CampaignTurnGeneralEventsPemra.cpp), one roll a check.
  void CheckForGeneralEventsPemra();
  // ---- The clan events of Irda and Ulvo (CampaignTurnClanEventsIrda.cpp) ----
  // The questions of the player's clan at the end of a turn, each asked once; the Velmar and
  // Varek checks draw their roll first, and take it as given in the second form.
  void CheckForVelmarClanEventsIrda();
  void CheckForVarekClanEventsIrda();
  void CheckForDorrimClanEventsIrda();
  void CheckVelmarClanEventsIrda(int nRoll);
  void CheckVarekClanEventsIrda(int nRoll);
  // A clan question is noticed, and put to the player while he plays his own nation.
  void AskIrdaClanQuestion(int32_t nEvent, int32_t nBackgroundFileID, int32_t nGroup);
  // A clan event's news: noticed, and shown to the player while he plays his own nation.
  void TellIrdaClanNews(const char* pszNotice, int32_t nPictureFileID, const char* pszKey, int32_t nGroup);
  // The text key of a clan event (CCampaignEvents::EIrdaClanEvent): pszPart is "QUESTION" or
  // "ANSWER"; names of persons, clans and castles of the campaign are part of some keys.
  static std::string IrdaClanKey(const CCampaignData& c, int32_t nEvent, const char* pszPart);
  // ---- The general events of Brask (CampaignTurnGeneralEventsBrask.cpp) ----
  // Once a cycle: the ruler's child, the new weapon's two news, the shogunate's call to a joint
  // attack, the three-clan alliance, the Quelm march and its battle, the treasure merchant, the
  // rifle and horse traders and the hungry peasants.
  void CheckForGeneralEventsBrask();
  // The shogunate's joint attack when another nation has become the strongest.
  void CheckShogunateJointAttack();
  // Late in the wars the Quelm, Teleth and Velmar clans may ally (none of them the player's).
  void CheckThreeClanAllianceBrask(int nRoll);
  // The visitors; those that roll put their roll into the check's roll, which the peasants read.
  void OfferMerchantItemBrask(int& nRoll);
  void AskBraskTrader(int nKind, int& nRoll);
  void AskHungryPeasantsBrask(int nRoll);
  // The player's money: the nation's treasury under the national treasury, else his capital's
  // supplies. Paying takes the price from it; false (nothing paid) when it is short.
  int PlayerMoney() const;
  bool PayFromPlayerMoney(int nPrice);
  // The campaign's trader counters (saved ints of the campaign record): a trader may come only
  // while his counter is at most 0.
  static int32_t& RifleMerchantCounter(CCampaignData& c);
  static int32_t& CavalryMerchantCounter(CCampaignData& c);
  static int32_t& PeasantsCounter(CCampaignData& c);
  // The id of the nation the shogunate's event last saw as the strongest (-1 none yet). Kept by
  // id: the nation may be gone by the next check.
  int32_t m_nStrongestNationID = -1;
  // The events of the wider war that the general events of Brask share with those of Irda
  // (CampaignTurnGeneralEventsWars.cpp). The player's ruler and his wife may have a child (one
  // draw); true when one was born.
  bool CheckRulersChild();
  // The Quelm clan's hostage founds a nation of his house once the Quelm lord is gone.
  bool CheckHostagesNewNation();
  // While the march's army and the Quelm lord exist, a roll below the battle-news chance ends
  // the march: the Quelm armies are beaten and the lord dies.
  bool CheckQuelmMarchBattle(int nRoll);
  // The Quelm lord, allied with the Teleth and Velmar clans, marches on the capital (once).
  bool CheckQuelmMarch();
  // The saved words of the march: its army's id and the battle's chance in percent.
  static int32_t& MarchArmyID(CCampaignData& c);
  static int32_t& BattleNewsChance(CCampaignData& c);
  // Peace, military treaties and +70 friendship among the Quelm, Teleth and Velmar clans; false
  // (nothing done) when one of them is gone.
  bool FormThreeClanAlliance();
  // ---- The court's question of Brask (CampaignTurnCourtQuestionBrask.cpp) ----
  // Eight months into a reign the four-option question; from the eleventh the chosen person.
  void CheckForSpecialQuestionBrask();
  // ---- End of the events of Brask ----
  // The first historical general of the player's with loyalty at most the bound goes over to the
  // capital of the strongest nation at war with him; the general who left, or null
  // (CampaignTurnGeneralEvents.cpp).
  CPerson* SendDisloyalGeneralAway(int nLoyaltyBound);
  // A loyal nation's citizen gives a free item of its castles (one draw against the loyalty);
  // a daughter of the ruler married into a friendly nation sends one of hers (the roll against
  // the friendship; nHeld is the items the nation held before the check, bMayReceive false
  // lets her be chosen and send nothing). The player is shown each gift with the key's text.
  void GiveCitizensGift(CNation& player, const char* pszKey);
  void GiveDaughtersGift(CNation& player, int nRoll, int nHeld, bool bMayReceive, const char* pszKey);
  // ---- The general events of Irda and Ulvo (CampaignTurnGeneralEventsIrda.cpp,
  // CampaignTurnGeneralEventsCourt.cpp, CampaignTurnGeneralEventsWars.cpp) and their special
  // places (CampaignTurnHiddenPlaces.cpp); the ruler's child, the Quelm march, the hostage and the
  // three-clan alliance are the wider war's, above ----
  // Once a cycle, one roll for all: the Dorrim succession and victory, the late alliance of the
  // Quelm, Teleth and Velmar clans, the new weapon's arrival and first battle, the courtier's
  // suicide, the disloyal general, the hostage's nation, the Quelm march and its battle, the new
  // religion, the item visitors, the religious name, the store offers, the plundering army, the
  // converts' murder, free trade and the hungry peasants.
  void CheckForGeneralEventsIrda();
  // A historical general of the player's of loyalty 30 or less goes over to the strongest enemy.
  void CheckDisloyalGeneralIrda();
  // The first army of the player's whose supplies ran out and whose commander's restlessness
  // outweighs his temper may plunder: the player is asked whether to put its commander to death.
  void CheckPlunderingArmyIrda();
  // The league of the old faith (nation 2), null when it is gone.
  CNation* ReligiousLeague() const;
  // The league and the player go to war where they are not yet; true when one declared.
  bool StartSectWar(CNation* pPlayer);
  // The new religion's events: the sect war first (bBeforeLeaving), later the conversion and the
  // missionaries' questions.
  void CheckReligionEventsIrda(int nRoll, bool bBeforeLeaving);
  // The question of a religious name for the ruler of the Velmar, Dorrim or Varek clan.
  void CheckReligiousNameIrda(int nRoll);
  void CheckHungryPeasantsIrda(int nRoll);
  // The treasure merchant, and the gifts of a citizen and of a daughter married abroad, all of
  // free items in castles.
  void CheckItemVisitorsIrda(int nRoll);
  // A saved word: non-zero lets a courtier take his life under a ruler of little virtue.
  static int32_t& EvilFactorEvents(CCampaignData& c);
  // On a roll of 80 or more under a ruler of virtue 20 or less, a courtier takes his life.
  void CheckCourtierSuicide(int nRoll);
  // The courtier of the ruler's house, else the most virtuous of the ten most popular; null
  // when there is none.
  CPerson* PickSuicideVictim(CNation& player);
  // The ruler (at the capital) and the governors who carry a store item offer, once in their
  // cooldown, to enlarge a store of their castle.
  void CheckStoreEnlargement();
  // The turns of the store offers run down by one a check for the player's persons.
  void CountDownStoreCooldowns();
  static double StoreRaiseChance(const CPerson& holder, int32_t nKind);
  static bool RollStoreRaise(const CPerson& holder, int32_t nKind);
  static int GetStoreRaise(const CPerson& holder, int32_t nKind);
  static int GetStoreRaisePrice(const CPerson& holder, int nAmount, int32_t nKind);
  // Villagers murdered the converts of a castle of the faith: the first time always, later
  // rarely. The player decides whether to punish them.
  void CheckConvertsMurder(int nRoll);
  // A nation of ten castles is asked to allow free trade (once).
  void CheckFreeTradeQuestion();
  // The Dorrim lord's son who does not rule takes the clan's favourite standing and wavers, and
  // the clan's governors lose heart (once).
  void CheckDorrimSuccession();
  // From the campaign's second year, on a roll of 50 or more, the Dorrim clan wins its civil
  // war: the loser's castles pass to it and its ally makes peace and a military treaty (once).
  bool CheckDorrimVictory(int nRoll);
  // The nine places of the map where an army standing three checks earns a question.
  void CheckForSpecialLocationsIrda();
  void AskSpecialQuestionIrda(int32_t nPlaceBit, const CWorldArmy* pArmy);

  // One castle's best general may rise against his ruler (CampaignTurnRebellion.cpp): he takes
  // the castle to another nation or founds a new one with it; at most one rebellion a cycle.
  void CheckForRebellions();
  // The rebellion of the castle's general with the support he found.
  void CarryOutRebellion(CCastle* pCastle, CPerson* pRebel, int nSupport);
  // A new nation of the ruler's castle broken away from his nation; its colours are given anew.
  // Null when none could be made.
  CNation* CreateNewNationWithRuler(CPerson* pRuler, const SRebellionRecord& record);
  // The castle builds the facilities of its own choice on its free slots, paying each from its
  // supplies, until a slot stays empty for want of supplies or none is left; the number built.
  int BuildComputerFacilities(CCastle& castle);
  // A new land army of the castle's troops by the composition code (null when the castle can
  // give none), with its route out of danger. The player commands the armies of his own castles
  // unless he gave the castle to the computer.
  CWorldArmy* CreateWorldArmyAtCastle(CCastle* pCastle, int32_t nCode, int nMaxArmies, int nDivisions);
  // Starts the facility on the castle's block when the supplies pay for it (free: at no cost);
  // null when they do not, or when the block is outside the castle or holds a facility already.
  CTerritory* BuildFacility(CCastle* pCastle, int nFacilityType, int nBlock, bool bFree);
  // Free persons wander to a castle near them, then every capital may get a visitor
  // (CampaignTurnVisitors.cpp).
  void AI_MainVisitors();
  // The capital's visitor of this cycle, if one comes (nGuests: the paying guests already in the
  // castles): the player is asked about his own; another nation takes its visitor in or not at
  // once. The visitor, or null when none came.
  CPerson* HandleVisitorsAtCapital(CCastle* pCapital, int nGuests);
  // The campaign record's word that paces the paying guests of the player's capital.
  static uint32_t& GuestVisitorCooldown(CCampaignData& c);
  // Now and then a ruler rises to the next court title he qualifies for.
  void AI_MainCheckForEmperorVisit();
  // Brask: the nation's standing and 50 times the post's requirement in popularity; Ozul: the
  // popularity; Ulvo and Irda: always; Pemra: never.
  static bool RulerQualifiesForTitle(const CNation& nation, const CPerson& ruler, int nPost);
  // The court post a ruler of the given title is promoted to next, -1 for none.
  static int NextCourtPost(const CGovernment& court, int32_t nTitle);
  // The nation's computer player in its turn (CampaignTurnNationAI.cpp): its AI flag, now and
  // then its foreign policy, then its main step.
  void AI_MainNations(CNation& nation);
  // Nations that want to join another do (CampaignTurnNationAI.cpp): one asking to join the
  // player puts the question to him (never while the computer plays every nation); the others
  // pair with a host, and each host annexes its joining nation. A nation joins once, and a nation
  // that joins hosts none.
  void AI_MainNationsWantingToJoinOthers();
  // The annexing nation takes in the other: the annexed nation's treaties and wars end, its
  // castles pass to the annexing one by one, the capital last, and the last ends it.
  void ProcessNationAnnexation(CNation* pAnnexing, CNation* pAnnexed);
  // The nation's name and id as the notices name it; "?" for none.
  static std::string NationLabel(const CNation* pNation);
  // The text keys' prefix of the variant's clan notices.
  static const char* ClanTextPrefix();
  // Nations react to foreign armies in their territory: anger, or war below friendship 20. Runs
  // for a nation once its armies have made their moves of the cycle.
  void AI_CheckForArmiesInNationsTerritory(CNation& nation);
  // In January a computer nation (every nation under auto-play) spends its civil-reward fund.
  void AI_YearlyRewards(CNation& nation);
  // The nation's waiting declarations of war on the player, and the treaties it broke with him
  // while the two are not at war, are used up here and handed to the hooks to be told: whether a
  // screen tells them or not, the campaign goes on alike (a waiting declaration keeps the
  // nation's next one from being recorded; a broken military treaty keeps it from signing anew).
  void TellWarDeclarations(const CNation& nation);
  void TellBrokenTreaties(CNation& nation);
  // In January, for a computer nation whose foreign policy came up: a ruler with living children
  // or younger than his family age limit marries, when he is an adult, with a draw of 30 or less in 100
  // (CreateRulersSpouse); otherwise each child's popularity grows by 2 to 4 percent of his, to at
  // most nine tenths of it.
  void AI_YearlyRulerFamilyUpdate(CNation& nation);
  // A spouse for a ruler without one, under the second game-flags word's bit 0x8: a new person
  // of his castle and nation, of the other sex, about 22 years old (15 to 30), a family member.
  // Null when the switch is off, the ruler has a spouse or no castle, or no person could be made.
  CPerson* CreateRulersSpouse(CPerson& ruler);
  // The age below which a ruler without living children still looks after his family: 45, and
  // with a living spouse younger than he the years between them more.
  int RulerFamilyAgeLimit(const CPerson& ruler) const;
  // Once a turn (CampaignTurnPeople.cpp): the dead still listed leave the campaign; a dead
  // person still found in a castle's list is logged; every living person of a castle but its
  // visitors, in id order, runs his turn (RunPersonTurn).
  void AI_MainPeople();
  // A person's turn: loyalty drifts toward satisfaction, memory, popularity, satisfaction and the
  // linked person's roll; the player's notable persons (a statistic above 90) are marked 0x1 when
  // they might rebel and 0x2 when unhappy (both marks cleared on everyone else of his nation).
  void RunPersonTurn(CPerson& person);
  // The campaign gives two nations one colour no more; the nations whose colour changed are
  // shown anew. Nothing happens without a change.
  void RefreshNationColors();
  // Every ruler who may have a child this cycle gets one.
  void AI_MainRulerChildren();
  // The next army of the nation that has a path and has not moved in this cycle; armies without
  // a path are marked moved on the way. Null when none is left.
  CWorldArmy* GetNextArmyToMove(int32_t nNationID);
  // The campaign's active nation becomes this one (-1: none).
  void SetActiveNation(int32_t nNationID);
  int32_t GetActiveNationID() const;
  CNation* FindNation(int32_t nNationID) const;
  // A notice for the player; its text is kept for the headless campaign's output.
  void QueueNotice(const std::string& strKey, const std::string& strDetail);
  // Whether the end of a cycle at this date starts the log anew (every ten years from the start
  // year, in the first month, never in 1548).
  static bool IsLogRotationDue(const CDate& date, int32_t nStartYear);

  // Castles changing hands (CampaignTurnClanChange.cpp). The castle passes to the nation, by
  // conquest (bMilitary) or peacefully: the loot (a plundering conqueror's army takes the
  // recruits), the old nation's end or its moved capital (whose notice can be held back), the old
  // nation's armies looking to their new capital, the routes of the computer's armies, and the
  // officials of a conquered castle (the conqueror, or null, decides their fate).
  void ChangeCityClan(CCastle* pCastle, int32_t nNewNationID, bool bMilitary, bool bSuppressCapitalMoved,
                      CPerson* pConqueror);
  // The routes of the nation's armies (-1: every nation's) that follow a path planned anew, but
  // for the player's own.
  void ReplanComputerArmyRoutes(int32_t nNationID);
  // A computer conqueror's choice for the persons of the castle it took.
  void TreatCapturedPersonnel(CCastle* pCastle, ECapturedPersonnelFate eFate);
  // The player took a castle: in Irda and Ulvo he is asked what becomes of its officials;
  // elsewhere, and with nobody to ask, they lose their posts and his ruler gains in virtue.
  void AskCapturedCityPersonnel(CCastle* pCastle);

  // ---- The player's questions and their answers (CampaignTurnAnswers.cpp,
  // CampaignTurnAnswersEvents.cpp) ----
  // Whether the turn puts its questions to the player: while he plays his own nation, or while
  // whoever runs the turn answers them for him (m_bPlayerAnswers) though the computer moves his
  // nation.
  bool AsksPlayer() const { return m_bPlayerAnswers || (!m_bAutoPlay && !m_bAllNationsByComputer); }
  bool m_bPlayerAnswers = false;
  // The player's answer to a question the turn put to him, given with the question as it was
  // asked: the answer's rule is applied here, and what it has the player shown goes to the
  // hooks' OnAnswerShown. An answer to a question whose persons, armies or nations are gone since
  // does what is left of it.
  void AnswerQuestion(const SCampaignQuestion& question, const SCampaignAnswer& answer);
  // Where a Yes to an event question goes, by the variant and the question's group code.
  enum class EEventYesHandler {
    None,
    GeneralIrda,
    VarekClanIrda,
    VelmarClanIrda,
    GeneralBrask,
    VarekClanBrask,
    VelmarClanBrask,
    DorrimClanBrask,
  };
  static EEventYesHandler GetEventYesHandler(EGameVariant eVariant, int32_t nGroupCode);
  // The two dispatchers of the event questions' answers and the handlers they call.
  void HandleEventDlgConfirmClosingAnwerWasYes(const SCampaignQuestion& q);
  void HandleEventDlgConfirmClosingAnwerWasNo(const SCampaignQuestion& q);
  void HandleEventBraskDlgConfirmClosingGeneralAnwerWasYes(const SCampaignQuestion& q);
  void HandleEventBraskDlgConfirmClosingGeneralAnwerWasNo(const SCampaignQuestion& q);
  void HandleEventBraskDlgConfirmClosingVelmarClanAnwerWasYes(const SCampaignQuestion& q);
  // The Velmar, Quelm and Teleth players' No to the three-kingdom alliance, each in its clan's
  // words, has one rule.
  void HandleEventBraskDlgConfirmClosingVelmarClanAnwerWasNo(const SCampaignQuestion& q) { HandleEventBraskAllianceNo(q); }
  void HandleEventBraskDlgConfirmClosingQuelmClanAnwerWasNo(const SCampaignQuestion& q) { HandleEventBraskAllianceNo(q); }
  void HandleEventBraskDlgConfirmClosingTelethClanAnwerWasNo(const SCampaignQuestion& q) { HandleEventBraskAllianceNo(q); }
  void HandleEventBraskAllianceNo(const SCampaignQuestion& q);
  void HandleEventBraskDlgConfirmClosingVarekClanAnwerWasYes(const SCampaignQuestion& q);
  void HandleEventBraskDlgConfirmClosingVarekClanAnwerWasNo(const SCampaignQuestion& q);
  void HandleEventVelmar2DlgConfirmClosingDorrimClanAnwerWasYes(const SCampaignQuestion& q);
  void HandleEventBraskDlgConfirmClosingDorrimClanAnwerWasNo(const SCampaignQuestion& q);
  // Irda's and Ulvo's answers: each group's Yes and No share one rule that tells them apart.
  void HandleEventVelmar2DlgConfirmClosingGeneralAnwerWasYes(const SCampaignQuestion& q) { HandleEventIrdaGeneralAnswer(q, true); }
  void HandleEventVelmar2DlgConfirmClosingGeneralAnwerWasNo(const SCampaignQuestion& q) { HandleEventIrdaGeneralAnswer(q, false); }
  void HandleEventVelmar2DlgConfirmClosingVelmarClanAnwerWasYes(const SCampaignQuestion& q) { HandleEventIrdaVelmarAnswer(q, true); }
  void HandleEventVelmar2DlgConfirmClosingVelmarClanAnwerWasNo(const SCampaignQuestion& q) { HandleEventIrdaVelmarAnswer(q, false); }
  void HandleEventVelmar2DlgConfirmClosingVarekClanAnwerWasYes(const SCampaignQuestion& q) { HandleEventIrdaVarekAnswer(q, true); }
  void HandleEventVelmar2DlgConfirmClosingVarekClanAnwerWasNo(const SCampaignQuestion& q) { HandleEventIrdaVarekAnswer(q, false); }
  void HandleEventVelmar2DlgConfirmClosingDorrimClanAnwerWasNo(const SCampaignQuestion& q) { HandleEventIrdaDorrimNo(q); }
  void HandleEventIrdaGeneralAnswer(const SCampaignQuestion& q, bool bYes);
  void HandleEventIrdaVelmarAnswer(const SCampaignQuestion& q, bool bYes);
  void HandleEventIrdaVarekAnswer(const SCampaignQuestion& q, bool bYes);
  void HandleEventIrdaDorrimNo(const SCampaignQuestion& q);
  // The court's questions of Irda told apart by their keys; false for another key.
  bool HandleCourtQuestionAnswer(const SCampaignQuestion& q, bool bYes);
  void HandlePlunderingArmyAnswer(const SCampaignQuestion& q, bool bYes);
  // The special places' and the Brask court's multiple choices (options from 1, -1 none).
  void HandleSpecialQuestionAnswerIrda(int32_t nPlaceBit, int32_t nOption, int32_t nArmyID);
  void HandleSpecialQuestionAnswerBrask(int32_t nOption);
  void HandleMerchantItemAnswer(const SCampaignQuestion& q, bool bYes);
  void HandleVisitorAnswer(const SCampaignQuestion& q, bool bYes);
  void HandleRaiseMaxInventoryAnswer(const SCampaignQuestion& q, bool bYes);
  void HandleCapturedCityPersonnelAnswer(const SCampaignQuestion& q, int32_t nOption);
  void HandleNationJoinAnswer(const SCampaignQuestion& q, bool bYes);
  void HandleTreatyOfferAnswer(const SCampaignQuestion& q, bool bYes);
  void HandleMarriageOfferAnswer(const SCampaignQuestion& q, bool bYes);
  // The offers and the store enlargement put to the player, each as the question of its kind.
  void AskStoreEnlargement(CCastle& castle, CPerson& holder, int32_t nKind, int nAmount, int nCost);
  void AskMarriageOffer(CNation& offering, CNation& player);
  void AskTreatyOffer(int nKind, CNation& offering, CNation& player);
  // Every living person of the nation gains (or loses) spirit, kept within 1..99.
  static void AdjustNationSpirit(CCampaignData& c, int32_t nNationID, int nAmount);
  // The key of the Dorrim clan's question whether to take in the fallen lord.
  std::string GetRefugeQuestionKey() const;
  // A castle of the fallen lord's nation (16) changes hands while the lord (387) runs its affairs
  // and its ruler is away on a task (busy 4), to a nation not the player's: the Dorrim clan (22)
  // takes him in. When the player leads the Dorrim clan the question is returned (bAsk), to be
  // asked once the old nation has ended; otherwise the refuge takes place at once (the Dorrim
  // heir 495 busy for 15 turns, the lord moves to the heir's castle and takes post 4 of the heir's
  // nation), the refuge flag is set and the news waits for the player. Nothing once the flag is
  // set, or while the computer plays every nation.
  struct SFallenLordRefuge {
    bool bAsk = false;
    SCampaignQuestion question;
  };
  SFallenLordRefuge TakeInFallenLord(const CNation* pOld, const CNation* pNew);
  // What an answer has the player shown.
  void ShowAnswer(const SCampaignQuestion& q, const SAnswerShown& shown);
  void ShowEventAnswer(const SCampaignQuestion& q, int32_t nPictureFileID, const std::string& strKey,
                       bool bGeneralLayout, SAnswerShown::EWhen eWhen = SAnswerShown::EWhen::Now);
  // A clan event's answer picture: the event's answer key with _YES or _NO.
  void ShowIrdaClanAnswer(const SCampaignQuestion& q, bool bYes, int32_t nPictureFileID);

  // ---- The campaign event database's actions and the nations' technologies
  // (CampaignTurnEventActions.cpp) ----
  // One action of an event on its subject (1..10; others do nothing): the amount is the entry's
  // first number, the castle its first castle, and a person the action makes is kept as its
  // second person. Action 0 names a castle in the event's texts, which the screen fills.
  void ExecuteEventAction(CEventQueueEntry& e, int nAction);
  // A new adult of the subject's nation in one of its castles, his spouse seven times in ten.
  CPerson* CreateFamilyMember(CPerson& subject);
  // Every technology a nation was granted and that is not yet in force takes effect once: the
  // capital's 2000 cavalry (8) and the ruler's special ability (0x8000). The cycle's end runs it,
  // after the nations' turns that grant them.
  void ApplyNationTechnologyEffects();

  // The computer is playing its part of the cycle.
  bool m_bComputerTurn = false;
  // The computer plays the player's part too, without asking the player anything.
  bool m_bAutoPlay = false;
  // Every nation, the player's included, is played by the computer (the headless campaign).
  bool m_bAllNationsByComputer = false;
  // Sets the switch and at once gives the player's nation of the campaign held to the computer
  // (or back to the player): a campaign started or loaded under the switch is the computer's
  // from the first moment, not only from its nation's first turn.
  void SetAllNationsByComputer(bool bOn);
  std::vector<int32_t> m_turnOrder;  // the nations' ids of the running cycle, in turn order
  size_t m_nTurnPos = 0;             // the next nation of m_turnOrder to take its turn
  CWorldArmy* m_pMovingArmy = nullptr;  // the army on its way; not owned
  // The campaign is about to delete the army (its interface's call): a move of it ends here.
  // Whoever installs the campaign's interface passes the call on, as it does the calls below
  // (CampaignTurnNews.cpp); they answer what is news for the player, for it to show.
  void OnWorldArmyRemoved(const CWorldArmy* pArmy) {
    if (m_pMovingArmy == pArmy) m_pMovingArmy = nullptr;
  }
  // A death (cause 0: a removal, no news): a notable person's death is noticed (the player's own
  // when adult, bOwn), a ruler's shakes his nation, and the old Velmar lord's may ask a question.
  struct SDeathNews {
    bool bReport = false;
    bool bOwn = false;
    bool bAskAfterOldVelmarLord = false;
  };
  SDeathNews OnPersonDied(CPerson& person, int32_t nCause);
  // The old Velmar lord died in the Teleth clan's service while the Velmar clan wars on it: true
  // once a campaign (the mark is saved), when the player is to be asked whether the army is to
  // bring him home.
  bool AskAfterOldVelmarLordsDeath(const CPerson& dead);
  // The player's ruler's child or a historical person of his came of age (never under the
  // computer), or a notable person of his was captured: noticed, and true.
  bool OnPersonCameOfAge(const CPerson& person);
  bool OnPersonCaptured(const CPerson& person);
  // Counts of the campaign's events for the headless campaign's output.
  int m_nEngagementCount = 0;
  int m_nClanChangeCount = 0;
  int m_nAnnexationCount = 0;
  int m_nArmiesRaised = 0;
  int m_nPromotionCount = 0;
  int m_nFacilitiesBuilt = 0;
  std::vector<std::string> m_notices;  // key and detail of every notice raised, in order

  // The armies' routes, the moving army's steps and the engagements of the campaign held.
  CCampaignRoutes& Routes() { return m_routes; }
  CCampaignMoves& Moves() { return m_moves; }
  const CCampaignMoves& Moves() const { return m_moves; }
  CCampaignEngagements& Engagements() { return m_engagements; }
  // Whoever shows the turn (set by SetHooks).
  CCampaignTurnHooks& Hooks() const { return *m_pHooks; }

 private:
  CCampaignData*& m_pCampaign;
  CCampaignTurnHooks* m_pHooks = nullptr;
  CCampaignRoutes m_routes;
  CCampaignMoves m_moves;
  CCampaignEngagements m_engagements;
};
