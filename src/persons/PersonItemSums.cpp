#include "persons/PersonItemSums.h"

#include "campaign/CampaignData.h"
#include "persons/Person.h"
#include "persons/SpecialItem.h"

std::vector<SOwnedItem> GetOwnedItems(const CPerson& person) {
  std::vector<SOwnedItem> items;
  if (!person.m_pCampaignData) return items;
  for (const CSpecialItem* pItem : person.m_pCampaignData->m_specialItemList.m_lstItems)
    if (pItem && pItem->m_nOwnerID == person.m_nID)
      items.push_back({pItem->m_nClass, pItem->m_dwEffects, pItem->m_dwAbilities});
  return items;
}

int SumItemEffect(const std::vector<SOwnedItem>& items, uint32_t dwEffect) {
  int nSum = 0;
  for (const SOwnedItem& item : items)
    if (item.dwEffects & dwEffect) nSum += ITEM_EFFECT_VALUE;
  return nSum;
}

int CountItemsOfKind(const std::vector<SOwnedItem>& items, int32_t nKind) {
  int n = 0;
  for (const SOwnedItem& item : items)
    if (item.nKind == nKind) ++n;
  return n;
}
