// The lobby's army panel: twelve holders with the army's portraits in army order, the leader
// first; a portrait dragged onto another makes the two change places when one of them leads, and
// one dragged onto the generals button leaves the army.
#include <algorithm>
#include <iterator>

#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDSprite.h"
#include "engine2d/scene/DDStaticScene.h"
#include "multiplayer/DDModeMultiSetup.h"
#include "persons/Person.h"
#include "shell/FileDefs.h"

namespace {

constexpr int32_t kLobbyHolderSet = 7;
// Portrait pictures: this plus the mode's index of the picture's name.
constexpr int32_t kLobbyPortraitSets = 2000;

}  // namespace

void CDDModeMultiSetup::CreateArmyPanel() {
  if (!m_pStaticScene) return;
  CDDStaticScene& s = *m_pStaticScene;
  const CDDImageSet* pSet =
      s.NewImageSet(FILE_AddVariantFolder("Images\\multi\\dlgCityMain_icon_PortraitHolder.bmp"), kLobbyHolderSet, 1, 1,
                    nullptr, false);
  const int32_t w = pSet ? pSet->m_nCellWidth : 0, h = pSet ? pSet->m_nCellHeight : 0;
  for (int32_t k = 0; k < LOBBY_MAX_GENERALS; ++k)
    s.NewSprite1(kLobbyHolderSet, LOBBY_HOLDER_FIRST + k, 66 + (k % 6) * (w + 6), 321 + (k / 6) * (h + 12), 9);
}

void CDDModeMultiSetup::RefreshAllPortraits() {
  if (!m_pStaticScene) return;
  CDDStaticScene& s = *m_pStaticScene;
  for (int32_t k = 0; k < LOBBY_MAX_GENERALS; ++k) s.DeleteSprite(LOBBY_PORTRAIT_FIRST + k, true);
  m_nDraggedPortrait = -1;
  plat::Lock lock(m_csArmies);
  int32_t k = 0;
  for (CPerson* p : m_listArmy.m_lstPersons) {
    if (k >= LOBBY_MAX_GENERALS) break;
    const CDDSprite* pHolder = s.GetSprite(LOBBY_HOLDER_FIRST + k);
    const char* pszFile = p->GetPortraitFileName();
    CDDImageSet* pSet = s.NewImageSet(pszFile, kLobbyPortraitSets + GetPortraitIndex(pszFile), 1, 1, nullptr, false);
    CDDSprite* pPortrait = s.NewPortraitSprite(pSet, LOBBY_PORTRAIT_FIRST + k, p->GetShortDisplayName(), 12, 0, 0,
                                               pHolder ? pHolder->m_nZ + 5 : 14, CPoint2i(-1, -1), true);
    if (pPortrait && pHolder && pHolder->m_pImageSet)
      pPortrait->SetPosition(pHolder->GetPosition().m_nX + pHolder->m_pImageSet->m_nCellWidth / 2,
                             pHolder->GetPosition().m_nY + pHolder->m_pImageSet->m_nCellHeight / 2, true);
    ++k;
  }
}

CPerson* CDDModeMultiSetup::GeneralOfPortrait(int32_t nSpriteID) {
  const int32_t k = nSpriteID - LOBBY_PORTRAIT_FIRST;
  plat::Lock lock(m_csArmies);
  if (k < 0 || k >= static_cast<int32_t>(m_listArmy.m_lstPersons.size())) return nullptr;
  return *std::next(m_listArmy.m_lstPersons.begin(), k);
}

bool CDDModeMultiSetup::DropGeneral(CPerson* pDragged, int32_t nTargetSpriteID) {
  if (!pDragged) return false;
  if (nTargetSpriteID == LOBBY_GENERALS_BUTTON) {
    RemoveGeneral(pDragged);
    return true;
  }
  CPerson* pTarget = GeneralOfPortrait(nTargetSpriteID);
  if (!pTarget || pTarget == pDragged) return false;
  plat::Lock lock(m_csArmies);
  const bool bDraggedLeads = pDragged->m_nID == m_nLeaderID;
  if (!bDraggedLeads && pTarget->m_nID != m_nLeaderID) return false;
  auto& army = m_listArmy.m_lstPersons;
  auto itDragged = std::find(army.begin(), army.end(), pDragged);
  auto itTarget = std::find(army.begin(), army.end(), pTarget);
  if (itDragged == army.end() || itTarget == army.end()) return false;
  std::iter_swap(itDragged, itTarget);
  SetLeader(bDraggedLeads ? pTarget : pDragged);
  SendArmy(-1);
  return true;
}
