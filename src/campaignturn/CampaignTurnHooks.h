// What a campaign turn shows and asks of whoever presents it. The map screen draws these with
// its sprites, panels and dialogs; the headless campaign leaves most of them empty. The turn
// calls them at the points of the cycle where the presentation changes, never to decide a rule:
// a run with hooks that do nothing plays the same campaign as the screen.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "campaignturn/CampaignQuestion.h"
#include "foundation/geometry/Point2i.h"

class CCastle;
class CIntList;
class CNation;
class CPerson;
class CSpecialItem;
class CTerritory;
class CTreaty;
class CWorldArmy;
class CWorldArmyList;
class CWorldBattleOutcome;

class CCampaignTurnHooks {
 public:
  virtual ~CCampaignTurnHooks() = default;
  // The player ended the turn: the selection goes and the computer's turn hides what it must.
  virtual void OnTurnEnded() {}
  // The turn passed between the player and the computer: the menus say whose it is now.
  virtual void OnTurnStateChanged() {}
  // The active nation changed (-1: none, between the cycle-wide steps and the first nation).
  virtual void OnActiveNationChanged(int32_t /*nBefore*/, int32_t /*nNow*/) {}
  // The player's turn begins: the view, the castles' facilities and markers are brought up to date.
  virtual void OnPlayersTurnStarted() {}
  // The building block leaves the map; it is still whole while this runs.
  virtual void OnTerritoryRemoved(const CTerritory& /*territory*/) {}
  // A notice for the player: its text key and detail.
  virtual void OnNotice(const std::string& /*strKey*/, const std::string& /*strDetail*/) {}
  // The nation's ruler rose from the old title to the new one (bPlayers: the player's nation).
  virtual void OnTitlePromotion(const CNation& /*nation*/, int32_t /*nOldTitle*/, int32_t /*nNewTitle*/,
                                bool /*bPlayers*/) {}
  // ---- The player's questions ----
  // Every question the turn puts to the player is also handed here by the default of its own
  // hook below: whoever answers the questions without showing them needs only this one. The
  // player answers in his own time; the answer goes to CCampaignTurn::AnswerQuestion with the
  // question as it was asked, whose rule then may have something shown (OnAnswerShown).
  virtual void OnQuestionAsked(const SCampaignQuestion& /*question*/) {}
  virtual void OnAnswerShown(const SCampaignQuestion& /*question*/, const SAnswerShown& /*shown*/) {}

  // A computer nation's matters for the player: a marriage offered to his ruler, a treaty
  // offered (the foreign-policy matter), treaties it broke, its war declarations on him (or on
  // others because of him), its covert mission's result against him, and a picture notice
  // about two nations (either may be missing). The answers come back as the player gives them.
  virtual void OnMarriageOffer(const SCampaignQuestion& q, CNation& /*offering*/, CNation& /*player*/) {
    OnQuestionAsked(q);
  }
  virtual void OnTreatyOffer(const SCampaignQuestion& q, int /*nMatter*/, CNation& /*offering*/,
                             CNation& /*player*/) {
    OnQuestionAsked(q);
  }
  // The treaty kinds (1 military, 2 political, 3 trade) and the declaration records are the
  // turn's to use up: the hooks only tell them.
  virtual void OnBrokenTreaties(CNation& /*nation*/, const CIntList& /*kinds*/) {}
  virtual void OnWarDeclarations(const CNation& /*nation*/, const std::vector<CTreaty>& /*declarations*/) {}
  virtual void OnMissionResult(const CNation& /*nation*/) {}
  virtual void OnNationsPopup(const char* /*pszKey*/, const CNation* /*pFirst*/, const CNation* /*pSecond*/) {}
  // In January the player's nation hands out its civil rewards: the player chooses to whom.
  virtual void OnCivilRewardsDue(CNation& /*nation*/) {}
  // The player's ruler has outlived his years (told once a campaign).
  virtual void OnRulerOldAgeWarning() {}
  // The nations given another colour (never empty); their pictures are to be drawn anew.
  virtual void OnNationColorsChanged(const std::vector<CNation*>& /*changed*/) {}
  // A nation asks to join the player (bSurrender: it is at war with him): he is asked, and his
  // answer, given in his own time, may have it annexed.
  virtual void OnNationAsksToJoin(const SCampaignQuestion& q, CNation& /*joining*/, bool /*bSurrender*/) {
    OnQuestionAsked(q);
  }
  // A nation was founded, its ruler broken away from the former nation (or null): its banner and
  // the castles' colours are to be drawn anew; bTellPlayer: the player hears of it.
  virtual void OnNewNation(CNation& /*nation*/, CNation* /*pFormer*/, bool /*bTellPlayer*/) {}
  // A castle's general rose against his ruler: he took the castle to another nation (bJoined) or
  // founded one (pNow, null when none could be founded). The former nation is shown as it was.
  struct SRebellion {
    CPerson* pRebel = nullptr;
    CCastle* pCastle = nullptr;
    std::string strCity;
    int32_t nFormerFlag = -1;
    int32_t nFormerColour = -1;
    std::string strFormerName;
    CNation* pNow = nullptr;
    bool bJoined = false;
    const char* pszMessage = nullptr;     // the notice's text key without its variant prefix
    const char* pszBackground = nullptr;  // the notice's picture
    bool bTellPlayer = false;
  };
  virtual void OnRebellion(const SRebellion& /*rebellion*/) {}
  // A castle raised a new army: it appears on the map.
  virtual void OnArmyRaised(CWorldArmy& /*army*/) {}
  // A facility's building began on the castle's block: its mark appears and the castle's
  // facility figures change.
  virtual void OnFacilityStarted(CCastle& /*castle*/, int /*nFacilityType*/, CTerritory& /*block*/) {}
  // The campaign's opening picture still shows: no visitor comes to a capital while it does.
  // Without a screen there is none.
  virtual bool IsOpeningPictureShown() const { return false; }
  // A visitor at the player's capital asks to be taken in (nAmount: the money the player has for
  // a paying guest, -1 for other visitors). The player answers in his own time; nobody is asked
  // while the computer plays the player's nation.
  virtual void OnVisitorAsks(const SCampaignQuestion& q, CPerson& /*visitor*/, int32_t /*nAmount*/) {
    OnQuestionAsked(q);
  }
  // An event question for the player (its text key and its group, by which the answer finds
  // its handler) with its picture's file.
  virtual void OnEventQuestion(const SCampaignQuestion& q, int32_t /*nBackgroundFileID*/) { OnQuestionAsked(q); }
  // A disloyal general of the player's went over to the enemy: the news with his portrait.
  virtual void OnDisloyalGeneralLeft(CPerson& /*general*/) {}
  // The player's nation was given the item, by a daughter of its ruler married abroad or (null)
  // by its citizens: the gift is shown with the key's text.
  virtual void OnSpecialItemGift(CSpecialItem& /*item*/, CPerson* /*pDaughter*/, const char* /*pszKey*/) {}
  // ---- The general events of Irda and Ulvo, and their special places ----
  // A news picture of the file id with the key's text, shown now, that belongs to no group of
  // events (the general news are OnGeneralNewsOfFile's).
  virtual void OnEventAnswerNews(int32_t /*nFileID*/, const char* /*pszKey*/) {}
  // A general news picture of the variant's folder with the key's text, shown now.
  virtual void OnEventNewsPicture(const char* /*pszPicture*/, const char* /*pszKey*/) {}
  // An event question that no group's handler answers: its answer is told apart by its key.
  virtual void OnKeyedEventQuestion(const SCampaignQuestion& q, int32_t /*nBackgroundFileID*/) {
    OnQuestionAsked(q);
  }
  // The commander of the player's army that ran out of supplies lets it plunder: the player is
  // asked whether he is to be put to death.
  virtual void OnPlunderingArmyQuestion(const SCampaignQuestion& q, CPerson& /*commander*/) { OnQuestionAsked(q); }
  // A courtier of the player's takes his life: the news is made with his portrait while he is
  // still there (OnCourtierSuicide), and shown once he has left the campaign (OnCourtierGone).
  virtual void OnCourtierSuicide(CPerson& /*courtier*/) {}
  virtual void OnCourtierGone() {}
  // The holder of a store item offers to enlarge the kind's store of his castle by the amount at
  // the cost; the player answers in his own time.
  virtual void OnStoreEnlargementOffer(const SCampaignQuestion& q, CCastle& /*castle*/, CPerson& /*holder*/,
                                       int32_t /*nKind*/, int /*nAmount*/, int /*nCost*/) {
    OnQuestionAsked(q);
  }
  // The player's army stood long enough at the special place of the bit: its question is asked.
  virtual void OnSpecialPlaceQuestion(const SCampaignQuestion& q, int32_t /*nPlaceBit*/, const CWorldArmy& /*army*/) {
    OnQuestionAsked(q);
  }

  // ---- The general events of Brask and the court's question ----
  // The news of the new weapon: its arrival, or (bFirstUsed) its first use in battle.
  virtual void OnRifleNewsBrask(bool /*bFirstUsed*/) {}
  // The shogunate called the nations to a joint attack on the strongest nation: when that is the
  // player's (bOnPlayer) he hears the news, else he is asked to join against the target.
  virtual void OnShogunateJointAttack(const SCampaignQuestion& q, CNation& /*target*/, bool bOnPlayer) {
    if (!bOnPlayer) OnQuestionAsked(q);
  }
  // The Quelm, Teleth and Velmar clans allied: the news.
  virtual void OnThreeClanAllianceNews() {}
  // A general news picture of the file id with the key's text, shown now.
  virtual void OnGeneralNewsOfFile(int32_t /*nFileID*/, const char* /*pszKey*/) {}
  // The treasure merchant offers the item of the nation's stores for the price.
  virtual void OnMerchantItemOffer(const SCampaignQuestion& q, CSpecialItem& /*item*/, int /*nPrice*/) {
    OnQuestionAsked(q);
  }
  // A trader of the resource kind (rifles 4, horses 2) offers the amount for the total, after
  // the discount the player's gunsmiths earn (0 for none).
  virtual void OnTraderOffer(const SCampaignQuestion& q, int /*nKind*/, int /*nAmount*/, int /*nTotal*/,
                             int /*nDiscount*/) {
    OnQuestionAsked(q);
  }
  // Hungry peasants ask the player for gold.
  virtual void OnHungryPeasantsQuestion(const SCampaignQuestion& q) { OnQuestionAsked(q); }
  // The court asks the player its four-option question; the answer picks the person to come.
  virtual void OnSpecialQuestionBrask(const SCampaignQuestion& q, CNation& /*player*/) { OnQuestionAsked(q); }
  // The court's chosen person (of the option's number, 1..4) arrived at the player's capital.
  virtual void OnSpecialArrivalBrask(CPerson& /*person*/, int /*nArrival*/) {}
  // ---- End of the general events of Brask and the court's question ----
  // The cycle is over: the month has changed and the player's turn has begun.
  virtual void OnCycleFinished() {}
  // The game saves itself at the end of a cycle (when the options ask for it); a failed save
  // leaves the campaign going on.
  virtual void OnSaveRequested() {}

  // ---- The moving army and its engagements ----
  // Asked once as the moving army's tick begins (never for a move run to its end): the view
  // follows the army. Each step of a followed army then first asks the view to catch up with it:
  // true when the view scrolled, and the army waits for the next tick.
  virtual bool IsArmyFollowed(const CWorldArmy& /*army*/) { return false; }
  virtual bool ScrollToFollowedArmy(const CWorldArmy& /*army*/) { return false; }
  // The army is about to step on from the point: true when the step is seen (the view shows the
  // point, or follows the army and is brought to it), so that the army walks on within the tick.
  virtual bool ShowArmyStep(const CWorldArmy& /*army*/, const CPoint2i& /*ptFrom*/) { return false; }
  // The army stepped from one point to the next.
  virtual void OnArmyStepped(CWorldArmy& /*army*/, const CPoint2i& /*ptFrom*/, const CPoint2i& /*ptTo*/) {}
  // The army stands anew (an engagement, a retreat): its picture is to be brought up to date.
  virtual void OnArmyChanged(CWorldArmy& /*army*/) {}
  // The army's move of the cycle is over and its way home planned: a selection lets go of it.
  virtual void OnArmyMoveFinished(CWorldArmy& /*army*/) {}
  // The battle the player's nation fought last, back from the battle screen, while its dead and
  // captured are still to be taken from the campaign; null when none.
  virtual CWorldBattleOutcome* GetBattleOutcome() { return nullptr; }
  // A simulated engagement the player's nation took part in, from his side (own), before its
  // outcome changes the armies; killed: army id -> soldiers lost. OnEngagementSettled follows.
  virtual void OnEngagementReport(bool /*bWonView*/, double /*dEffOwn*/, double /*dEffOther*/, CWorldArmyList& /*own*/,
                                  CWorldArmyList& /*other*/, const std::map<int32_t, int>& /*killed*/,
                                  bool /*bAtCastle*/, int32_t /*nCastleID*/, int32_t /*nReportValue*/,
                                  int /*nStartOwn*/, int /*nStartOther*/, int /*nEndOwn*/, int /*nEndOther*/) {}
  // Warrior monks fell on the player's army: its commander and the soldiers lost, before the
  // outcome is applied. OnEngagementSettled follows.
  virtual void OnMonkAmbushNews(CPerson* /*pCommander*/, int /*nLost*/) {}
  // The outcome of the engagement just told of has been applied: what was told can be shown.
  virtual void OnEngagementSettled() {}
  // A person lifted the army's morale; nText (1..5) names the text the player is told it with,
  // 0 when he is not told.
  virtual void OnMoraleBoosted(CWorldArmy& /*army*/, int /*nText*/) {}
  // The player decides whether he commands the battle between the two sides the army's contact
  // made (at the castle, when one is given); the engagement waits for his answer.
  virtual void OnAskToCommandBattle(CWorldArmy& /*army*/, CWorldArmyList& /*first*/, CWorldArmyList& /*second*/,
                                    CCastle* /*pCastle*/, int32_t /*nDefendingGeneralID*/) {}
  // The engagement is to be fought as a battle: the attackers' and defenders' first and last
  // armies, the player's in his slot. Whoever shows the turn hands it over (and lets go of the
  // campaign with it); false: the engagement was not won by the attackers here.
  virtual bool OnBattleToFight(CWorldArmyList& /*attackers*/, CWorldArmyList& /*defenders*/, CWorldArmy* /*pMoving*/,
                               bool /*bAtCastle*/, int32_t /*nCastleID*/, int32_t /*nReportValue*/,
                               int32_t /*nPlayerArmyID*/) {
    return false;
  }

  // ---- Castles changing hands ----
  // The castle is about to pass from the old nation (null: none) to the new one; the old
  // nation's end would be told by the text key (never that of a neutral one). What this prepares
  // waits for OnNationLostCastle or OnNationEndedWithCastle, which follow each change once (other
  // changes may come between, by the contacts the change brings about).
  // pRefuge (else null) is the question the fallen lord's refuge puts to the player, asked once
  // the old nation has ended.
  virtual void OnCastleChanging(CCastle& /*castle*/, CNation* /*pOld*/, CNation& /*newNation*/, bool /*bMilitary*/,
                                bool /*bOldNeutral*/, const std::string& /*strEndKey*/,
                                const SCampaignQuestion* /*pRefuge*/) {}
  // The castle passed: it, its armies and those of both nations are to be shown anew (pOld null
  // when the old nation ended), the new capital too, and the castles the old nation held before.
  virtual void OnCastleChangedHands(CCastle& /*castle*/, CNation* /*pOld*/, CCastle* /*pNewCapital*/,
                                    const std::vector<int32_t>& /*oldCastleIDs*/) {}
  // The old nation lives on; its capital moved to the castle given (null when it did not).
  virtual void OnNationLostCastle(CCastle& /*castle*/, CNation& /*old*/, CNation& /*newNation*/,
                                  CCastle* /*pMovedCapital*/) {}
  // The old nation ended with the castle; bCampaignEnds: the player's nation is gone too (or the
  // campaign's end was already on its way), nothing more is told and the campaign ends.
  virtual void OnNationEndedWithCastle(bool /*bCampaignEnds*/) {}
  // The campaign's end is already on its way.
  virtual bool IsCampaignEnding() const { return false; }
  // The player took the castle and is asked what becomes of its officials; the question waits.
  virtual void OnAskCapturedCityPersonnel(const SCampaignQuestion& q, CCastle& /*castle*/) { OnQuestionAsked(q); }

  // ---- The clan events of Irda and Ulvo ----
  // A clan question for the player, as OnEventQuestion, carrying its event: the answers of one
  // group are told apart by it, so keys naming persons need not have a text of their own.
  virtual void OnClanEventQuestion(const SCampaignQuestion& q, int32_t /*nBackgroundFileID*/) { OnQuestionAsked(q); }
  // A clan event's news for the player: its picture's file, its text key and its group.
  virtual void OnClanEventNews(int32_t /*nPictureFileID*/, const char* /*pszKey*/, int32_t /*nGroup*/) {}
};
