// The sprite ids and text keys the palace's diplomacy pages share: the flag strip, the castle and
// army lists, the messenger's action buttons and the confirmation keys of the covert missions.
#pragma once

#include <cstdint>

#include "engine2d/scene/DDSprite.h"

namespace palace_diplomacy {

// Gives the diplomacy and covert pages one set of sprite ids, text ids and text keys, so that what
// one page creates another can find by number. The key arrays are read by position: the answer
// handling takes the chosen option less one as index, so their order must follow the order of the
// options. The two small helpers let callers pass a sprite that may not exist.
inline constexpr int32_t kPanel = 9816863;
inline constexpr int32_t kStripBack = 9816867;
inline constexpr int32_t kStripForward = 9816868;
inline constexpr int32_t kStripFrame = 9817374;
inline constexpr int32_t kCastleHeader = 10178025;
inline constexpr int32_t kCastleCaption = 3142066;
inline constexpr int32_t kArmyHeader = 10178026;
inline constexpr int32_t kActionHeader = 10178027;
inline constexpr int32_t kActionLabel = 3142068;
inline constexpr int32_t kTargetName = 3142069;
// The four arrow ids run on without a gap, and the castle rows start right after kArmyDown.
inline constexpr int32_t kCastleUp = 9817377;
inline constexpr int32_t kCastleDown = 9817378;
inline constexpr int32_t kArmyUp = 9817379;
inline constexpr int32_t kArmyDown = 9817380;
// There are 501 ids from here to kArmyRowBase, so offsets from 0 to 500 fit; 501 would already be
// the first army row. The label bases below are spaced the same way.
inline constexpr int32_t kCastleRowBase = 9817381;
inline constexpr int32_t kCastleLabelBase = 3091564;
inline constexpr int32_t kArmyRowBase = 9817882;
inline constexpr int32_t kArmyLabelBase = 3092065;
inline constexpr int32_t kOk = 9827883;
inline constexpr int32_t kFirstAction = 9827885;
// A loop over the action buttons has to stop before this id; the range holds 98 ids.
inline constexpr int32_t kActionEnd = 9827983;  // one past the last action id

// The castle actions (spy, damage, rumour, assassination; corruption has two main keys) and the
// army actions (delay, false news, burn supplies, assassination): their confirmation keys.
inline constexpr const char* kCastleMainKeys[4] = {
    "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_CASTLE_ACTION_SPY_MAIN_MSG",
    "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_CASTLE_ACTION_DAMAGE_MAIN_MSG",
    "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_CASTLE_ACTION_RUMOUR_MAIN_MSG",
    "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_CASTLE_ACTION_ASSASSINATION_MAIN_MSG"};
// Corruption has no place in kCastleMainKeys, because its key depends on whether the castle is a
// capital. OnDiplomacyDialogClosed spells out the same two strings, so a renamed key must be
// changed there as well.
inline constexpr const char* kCorruptionRulerKey = "LOCALTEXT_PALACE_DIPLOMACYMODE_CONFIRM_CORRUPTION_RULER";
inline constexpr const char* kCorruptionGovernorKey = "LOCALTEXT_PALACE_DIPLOMACYMODE_CONFIRM_CORRUPTION_GOVERNOR";
// One entry longer than kCastleMainKeys: index 4 is corruption, whose speech is the same for ruler
// and governor.
inline constexpr const char* kCastleSpeechKeys[5] = {
    "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_CASTLE_ACTION_SPY_MESSENGER_SPEECH",
    "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_CASTLE_ACTION_DAMAGE_MESSENGER_SPEECH",
    "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_CASTLE_ACTION_RUMOUR_MESSENGER_SPEECH",
    "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_CASTLE_ACTION_ASSASSINATION_MESSENGER_SPEECH",
    "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_CASTLE_ACTION_CORRUPTION_MESSENGER_SPEECH"};
// Option 3 burns supplies and option 4 assassinates, so the order differs from the castle list,
// where assassination also comes fourth but rumour third.
inline constexpr const char* kArmyMainKeys[4] = {
    "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_ARMY_ACTION_DELAY_MAIN_MSG",
    "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_ARMY_ACTION_FALSE_NEWS_MAIN_MSG",
    "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_ARMY_ACTION_BURN_SUPPLIES_MAIN_MSG",
    "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_ARMY_ACTION_ASSASSINATION_MAIN_MSG"};
inline constexpr const char* kArmySpeechKeys[4] = {
    "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_ARMY_ACTION_DELAY_MESSENGER_SPEECH",
    "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_ARMY_ACTION_FALSE_NEWS_MESSENGER_SPEECH",
    "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_ARMY_ACTION_BURN_SUPPLIES_MESSENGER_SPEECH",
    "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_CONFIRM_ARMY_ACTION_ASSASSINATION_MESSENGER_SPEECH"};

// Column 2 is the pressed picture; a missing sprite counts as not pressed.
inline bool IsDown(const CDDSprite* p) { return p && p->GetColumn() == 2; }
inline void ShowSprite(CDDSprite* p, bool bShow) {
  if (p) p->SetVisible(bShow);
}

}  // namespace palace_diplomacy
