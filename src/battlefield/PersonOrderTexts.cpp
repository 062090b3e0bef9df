#include "battlefield/PersonOrderTexts.h"

#include <iterator>

#include "battlefield/Battlefield.h"
#include "engine2d/text/LocalTextManager.h"
#include "persons/Person.h"

namespace {

// The orders' names, in the order of kSpecialOrderFlags.
constexpr const char* kOrderNames[] = {
    "CHANGE_WIND",           "CREATE_FIRE",
    "CONTROL_WATER_CURRENT", "DROP_ROCKS",
    "RAISE_MORALE",          "DECREASE_MORALE",
    "UNLIMITED_DRUMS",       "CAUSE_ENEMY_DIV_TO_RETREAT",
    "CONTROL_ENEMY_DIV",     "STOP_ENEMY_COMMUNICATION",
    "RAISE_HEALTH",
};
static_assert(std::size(kOrderNames) == std::size(kSpecialOrderFlags));
constexpr const char* kKindNames[SPECIAL_ORDER_TEXT_KINDS] = {"USE", "SUCCESS", "FAILURE", "END"};

// The general whose morale-lowering order has a text of its own.
constexpr int32_t kOwnTextPersonID = 10173;

}  // namespace

std::string BATTLE_GetSpecialOrderTextKey(int nOrder, int nKind, int nVariant) {
  if (nKind < 0 || nKind >= SPECIAL_ORDER_TEXT_KINDS || nVariant < 0 ||
      nVariant >= SPECIAL_ORDER_TEXT_VARIANTS)
    return {};
  for (size_t i = 0; i < std::size(kSpecialOrderFlags); ++i) {
    if (kSpecialOrderFlags[i] != nOrder) continue;
    // Only the orders that last (the enemy division's control and the communication stop) end
    // with a text of their own.
    if (nKind == 3 && nOrder != 256 && nOrder != 512) return {};
    return std::string("LOCALTEXT_Ulvo_BTTL_POPUP_SPORDER_") + kOrderNames[i] + "_" +
           kKindNames[nKind] + "_" + std::to_string(nVariant);
  }
  return {};
}

// Variant 2 belongs to an order given without a general; this is always asked of one.
int BATTLE_GetSpecialOrderTextID(const CPerson& general, int nOrder, int nKind,
                                 const CBattlefield* pBattlefield) {
  if (!pBattlefield) return -1;
  int nVariant = 0;
  if (general.m_nID == kOwnTextPersonID && nOrder == 32)
    nVariant = 3;
  else if (pBattlefield->IsPersonGeneralOfRelation(&general, 3))
    nVariant = 1;
  const std::string key = BATTLE_GetSpecialOrderTextKey(nOrder, nKind, nVariant);
  if (key.empty() || !g_pLocalTextManager) return -1;
  return g_pLocalTextManager->FindByTag(key.c_str());
}
