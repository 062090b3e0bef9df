// The campaign's scripted events at the end of every cycle: which checkers run for the variant
// and the player's clan, in their order. Each checker looks at the campaign and may raise its
// event; the rebellion check always runs last.
#pragma once

#include <cstdint>
#include <vector>

#include "shell/GameFlags.h"

class CCampaignData;
class CNation;
class CPerson;

class CCampaignEvents {
 public:
  // The campaign record's event flag word of the further clan events, and its bit that lets the
  // Dorrim generals rebel.
  static constexpr int kEventWordClan2 = 2;
  static constexpr uint32_t kClan2DorrimRebellion = 0x400;
  // The flag word of the clan events, and its bits of the questions asked once a campaign: the
  // three-kingdom alliance and the Varek scouts' warning of the Quelm army.
  static constexpr int kEventWordClan = 1;
  static constexpr uint32_t kClanThreeKingdomAsked = 0x1;
  static constexpr uint32_t kClanVarekWarned = 0x8;
  // The groups of the event questions: a Yes goes to the handler of the group and variant.
  static constexpr int32_t kGroupVarek = 2;
  static constexpr int32_t kGroupVelmar = 4;
  static constexpr int32_t kGroupQuelm = 16;
  static constexpr int32_t kGroupTeleth = 32;
  // The flag word of the general events, and its bit of the Quelm march (after which the battles
  // between large Varek and Quelm armies count).
  static constexpr int kEventWordGeneral = 0;
  static constexpr uint32_t kGeneralQuelmMarch = 0x10;
  // The campaign's tally of the battles between large Varek and Quelm armies.
  static int32_t& RivalBattleTally(CCampaignData& c);
  // ---- The general events of Brask and the court's question ----
  // The general word's bits of the news told once a campaign: the new weapon's arrival and its
  // first use, the shogunate's call to a joint attack and the three-clan alliance.
  static constexpr uint32_t kGeneralRifleIntroduced = 0x100;
  static constexpr uint32_t kGeneralRifleFirstUsed = 0x200;
  static constexpr uint32_t kGeneralShogunJointAttack = 0x100000;
  static constexpr uint32_t kGeneralThreeClanAlliance = 0x8;
  // The player nation's stored flag word: the court's chosen person has arrived; the chosen
  // person waits on the bit of his option (1..4), the first option's bit this one.
  static constexpr uint32_t kNationSpecialArrived = 0x2;
  static constexpr uint32_t kNationSpecialFirstChoice = 0x4;
  // A person who joins the player: at the nation's capital, free and of the ruler's court.
  static void JoinCapital(CPerson* pPerson, CNation* pNation);
  // ---- End of the general events of Brask and the court's question ----
  enum class EChecker {
    GeneralPemra, GeneralBrask, VelmarClanBrask, QuelmClanBrask, TelethClanBrask, VarekClanBrask,
    SpecialQuestionBrask, GeneralIrda, SpecialLocationsIrda, VarekClanIrda, VelmarClanIrda,
    DorrimClanIrda, Rebellions
  };
  // The checkers of the variant for the player's clan, in the order they run.
  static std::vector<EChecker> GetCheckers(EGameVariant eVariant, int32_t nPlayerNationID);

  // ---- The clan events of Irda and Ulvo: the turn asks, the answers come back to the screen ----
  // The group of the Dorrim clan's questions (a Yes of it goes to no handler).
  static constexpr int32_t kGroupDorrim = 8;
  // The events of the Velmar, Varek and Dorrim questions, as the questions carry them: the
  // answers of one group are told apart by them.
  enum EIrdaClanEvent : int32_t {
    kUseBodyDouble = 1,
    kAlliedWithTwoClans,
    kHeirsRebellion,
    kBodyDouble,
    kSickness,
    kChooseAlly,
    kCaptureHostage = 11,
    kReturnHostage,
    kSecondWarning,
    kLeadersMarriage,
    kSistersMarriage,
    kFirstWarning,
    kSeaPort = 21,
    kAllianceOffer,
    kFirstAdoption,
    kSecondAdoption,
  };
  // The year the old Velmar ruler's death comes out (a saved word of the campaign record).
  static int32_t& DeathNewsYear(CCampaignData& c);

  // ---- The general events of Irda and Ulvo, and their special places ----
  // The group of the general event questions.
  static constexpr int32_t kGroupGeneral = 1;
  // The flag words of the special places asked and of the questions asked once.
  static constexpr int kEventWordSpecialPlaces = 3;
  static constexpr int kEventWordQuestions = 4;
  // The new religion, the general word's bits of a ruler converted to it and of a ruler who took
  // a religious name, and the share of it in a castle that makes its converts a mark.
  static constexpr int kNewReligion = 2;
  static constexpr uint32_t kGeneralConverted = 0x1;
  static constexpr uint32_t kGeneralReligiousName = 0x80;
  static constexpr double kConvertsShare = 5.0;
  // The keys of the general questions, by which their answers are told apart.
  static constexpr const char* kConversionQuestion = "LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_BECOME_CHRISTIAN";
  static constexpr const char* kMissionQuestion = "LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_PROMOTE_CHRISTIAN";
  static constexpr const char* kNameQuestion = "LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_CHANGE_BUDDIST_NAME";
  static constexpr const char* kPlunderingQuestion = "LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_PLUNDERING_ARMY";
  static constexpr const char* kConvertsMurderQuestion = "LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_CHRISTIANS_MURDERED";
  static constexpr const char* kFreeTradeQuestion = "LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_FREE_TRADE";
  // Brask's general questions: the shogunate's call, the traders (both rifle questions are
  // answered as one), the hungry peasants and the treasure merchant (in Irda and Ulvo in their
  // own words); the court's four-option question.
  static constexpr const char* kShogunQuestion = "LOCALTEXT_STD_EVENTS_GENERAL_QUESTION_SHOGUN_JOIN_ATTACK";
  static constexpr const char* kRifleQuestion = "LOCALTEXT_STD_EVENTS_GENERAL_QUESTION_MERCHANT_RIFLE";
  static constexpr const char* kHorseQuestion = "LOCALTEXT_STD_EVENTS_GENERAL_QUESTION_MERCHANT_CAVALRY";
  static constexpr const char* kPeasantsQuestionBrask = "LOCALTEXT_STD_EVENTS_GENERAL_QUESTION_HUNGRY_PEASANTS";
  static constexpr const char* kMerchantItemQuestionBrask = "LOCALTEXT_STD_EVENTS_GENERAL_QUESTION_MERCHANT_SPECIAL_ITEM";
  static constexpr const char* kMerchantItemQuestionIrda = "LOCALTEXT_Irda_EVENTS_GENERAL_QUESTION_SPECIAL_ITEM_MERCHANT";
  static constexpr const char* kBraskCourtQuestion = "LOCALTEXT_Brask_WRLD_SPECIAL_CHEAT_WORLD_MODE_SUPER_NINJAS_QUESTION";
  // The nine places of the map where an army standing three checks is asked a question: the
  // place's point, its question's key, and what the right option (1 or 2) earns.
  static constexpr int kSpecialPlaces = 9;
  enum class ESpecialReward { Person, Item, Gold, None };
  struct SSpecialPlace {
    int32_t nX;
    int32_t nY;
    const char* pszQuestion;
    ESpecialReward eReward;
    int32_t nReward;  // person id, item id or gold
    int nRightOption;
  };
  // The place of number 1..kSpecialPlaces (a number GetSpecialPlaceIndex gave; any other reads
  // the first).
  static const SSpecialPlace& GetSpecialPlace(int nPlace);
  // The place of a bit of the special places' word (1..0x100), 0 for none.
  static int GetSpecialPlaceIndex(int32_t nPlaceBit);
};
