// Dialog type numbers of the campaign dialogs, read by the screens that open them when one closes,
// and the help contexts the screens open the help viewer with.
#pragma once

#include <cstdint>

constexpr int32_t DIALOG_TYPE_HELP = 56;
constexpr int32_t DIALOG_TYPE_HEADS_CUT = 66;

// Help contexts: each selects its own page files.
enum EHelpContext : int32_t {
  HELP_CONTEXT_WORLD_MAP = 0,
  HELP_CONTEXT_PALACE = 1,
  HELP_CONTEXT_CITY = 2,
  HELP_CONTEXT_DEPLOYMENT = 3,
  HELP_CONTEXT_BATTLE = 4,
  HELP_CONTEXT_AFTER_BATTLE = 5,
  HELP_CONTEXT_PALACE_TRANSFER = 6,
  HELP_CONTEXT_PALACE_DIPLOMACY = 7,
  HELP_CONTEXT_PALACE_GOVERNOR = 8,
  HELP_CONTEXT_PALACE_SPECIAL_ITEM = 9,
  HELP_CONTEXT_PALACE_MARRIAGE = 10,
  HELP_CONTEXT_PALACE_TECH_TREE = 11,
  HELP_CONTEXT_PALACE_FOREIGN_INFO = 12,
  HELP_CONTEXT_PALACE_RANKING = 13,
  HELP_CONTEXT_COUNT = 14,
};
