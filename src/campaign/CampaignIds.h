// The fixed ids of the campaign data that the scripted events, the turn and the screens name:
// the nations (clans) and the persons the campaign's story is written around. They are the ids
// the data sets give these nations and persons; every variant's data keeps them.
#pragma once

#include <cstdint>

namespace CampaignIds {

// ---- Nations ----
// The clan the Varek leader's sister marries into, and the clan of the Varek leader's bride.
constexpr int32_t kAlliedClan = 6;
constexpr int32_t kBrideClan = 8;
// The five clans with a story of their own.
constexpr int32_t kVarek = 9;
constexpr int32_t kQuelm = 10;
constexpr int32_t kTeleth = 11;
constexpr int32_t kVelmar = 12;
constexpr int32_t kDorrim = 22;

// ---- Persons ----
constexpr int32_t kAlliedLord = 100;        // the allied clan's lord, the Varek sister's groom
constexpr int32_t kBridesFather = 109;      // the Varek leader's bride's father, her clan's ruler
constexpr int32_t kVarekRuler = 126;        // the Varek clan's ruler
constexpr int32_t kVarekLeader = 192;       // the Varek clan's young leader
constexpr int32_t kVarekCourt = 203;        // the Varek courtier of the sister's marriage
constexpr int32_t kHostage = 242;           // the hostage held by the Quelm clan
constexpr int32_t kQuelmLord = 266;         // the Quelm clan's lord, who leads its march
constexpr int32_t kDorrimFirstHeir = 293;   // the Dorrim lord's first son
constexpr int32_t kVelmarRuler = 312;       // the old Velmar ruler
constexpr int32_t kVelmarHeir = 339;        // the Velmar heir
constexpr int32_t kRefugeeLord = 387;       // the fallen lord who asks for refuge
constexpr int32_t kDorrimLord = 495;        // the Dorrim lord, father of the two heirs
constexpr int32_t kDorrimSecondHeir = 505;  // the Dorrim lord's second son
constexpr int32_t kVarekBride = 524;        // the Varek leader's bride
constexpr int32_t kVarekSister = 525;       // the Varek leader's sister
constexpr int32_t kHostageParent = 526;     // the hostage's father
constexpr int32_t kHeirsWife = 528;         // the Velmar heir's wife

}  // namespace CampaignIds
