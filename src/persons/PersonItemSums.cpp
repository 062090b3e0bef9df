/*
 * Finds the special items a person owns and adds up what they contribute. Ownership is read from
 * the owner id on each item, so a query walks the campaign's whole item list.
 */
#include "persons/PersonItemSums.h"

#include "campaign/CampaignData.h"
#include "persons/Person.h"
#include "persons/SpecialItem.h"
#include "persons/SpecialItemList.h"

// Adds to the list without emptying it first. Class -1 takes the person's items of every class.
void CPerson::GetSpecialItemsOfClass(CSpecialItemList& list, int32_t nClass) const {
  if (!m_pCampaignData) return;
  for (CSpecialItem* pItem : m_pCampaignData->m_specialItemList.m_lstItems)
    if (pItem && pItem->m_nOwnerID == m_nID && (nClass == -1 || pItem->m_nClass == nClass))
      list.m_lstItems.push_back(pItem);
}

void CPerson::GetSpecialItems(CSpecialItemList& list) const { GetSpecialItemsOfClass(list, -1); }

int CPerson::CountSpecialItems() const {
  CSpecialItemList list;
  GetSpecialItems(list);
  return list.GetCount();
}

std::vector<SOwnedItem> GetOwnedItems(const CPerson& person) {
  CSpecialItemList owned;
  person.GetSpecialItems(owned);
  std::vector<SOwnedItem> items;
  for (const CSpecialItem* pItem : owned.m_lstItems)
    items.push_back({pItem->m_nClass, pItem->m_dwEffects, pItem->m_dwAbilities});
  return items;
}

int SumItemEffect(const std::vector<SOwnedItem>& items, uint32_t dwEffect) {
  int nSum = 0;
  for (const SOwnedItem& item : items)
    if (item.dwEffects & dwEffect) nSum += ITEM_EFFECT_VALUE;
  // An item counts once even if dwEffect has several bits that match it: two matching items give
  // 20.
  return nSum;
}

int CountItemsOfKind(const std::vector<SOwnedItem>& items, int32_t nKind) {
  int n = 0;
  for (const SOwnedItem& item : items)
    if (item.nKind == nKind) ++n;
  return n;
}
