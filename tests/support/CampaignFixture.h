// A small campaign with every list and field of the campaign record filled: two nations with
// their rulers and capitals, castles, persons of every kind, a world army, a job, a reign
// record, a territory, texts and counters. Tests of the campaign and of the screens that load
// one build on it.
#pragma once

#include <cstdint>
#include <memory>

class CCampaignData;

namespace fixture {

// Ids of the fixture's objects.
constexpr int32_t kCampaignID = 21;
constexpr int32_t kPlayerNation = 1;
constexpr int32_t kOtherNation = 2;
constexpr int32_t kCapital = 1;       // castle of nation 1
constexpr int32_t kOtherCapital = 2;  // castle of nation 2
constexpr int32_t kBorderCastle = 3;  // castle of nation 1
constexpr int32_t kRuler = 10001;     // ruler of nation 1, at castle 1
constexpr int32_t kOtherRuler = 10002;
constexpr int32_t kGeneral = 10003;     // in the world army
constexpr int32_t kReserve = 10004;     // a reserve general of castle 3
constexpr int32_t kRulerSpouse = 10005;  // family member, the ruler's wife
constexpr int32_t kChild = 10006;       // the rulers' child, 5 years old
constexpr int32_t kArmy = 9999;         // based at castle 1
constexpr int32_t kYear = 1560;

// The fixture as built: linked as after a load.
std::unique_ptr<CCampaignData> MakeCampaign();

}  // namespace fixture
