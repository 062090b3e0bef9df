// The texts of the special orders' pop-ups: which orders have them and the key of each.
#pragma once

#include <string>

class CBattlefield;
class CPerson;

// The special orders' flags, in the order of the text table.
inline constexpr int kSpecialOrderFlags[] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 512, 0x10000};
// Kinds of a special order's pop-up.
inline constexpr int SPECIAL_ORDER_TEXT_KINDS = 4;  // 0 use, 1 success, 2 failure, 3 end
// Variants of each text: 0 the player's side or a neutral one, 1 an enemy general, 2 no
// general, 3 the one general with a text of his own.
inline constexpr int SPECIAL_ORDER_TEXT_VARIANTS = 4;

// The key of the text of an order flag, kind and variant; empty when there is none (an unknown
// flag, kind or variant, or an end text of an order that does not last).
std::string BATTLE_GetSpecialOrderTextKey(int nOrder, int nKind, int nVariant);

// The text of a special order's pop-up as the general gives it in the battle (kind 0 use,
// 1 success, 2 failure, 3 end): its id in the localised texts, or -1 when the order has no such
// text or there is no battlefield. The text depends on the side he leads, which only the
// battlefield knows.
int BATTLE_GetSpecialOrderTextID(const CPerson& general, int nOrder, int nKind,
                                 const CBattlefield* pBattlefield);
