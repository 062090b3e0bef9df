// The civil rewards of the player's nation: the ruler, the government and the governors as a
// chart of portraits (the grid of the others paged six at a time), and the rewards as icons that
// the player drags onto a portrait. A person gains popularity and the nation's civil-reward
// budget shrinks by 100 at each drop; a person is rewarded at most once, the ruler never.
#pragma once

#include <cstdint>

#include "engine2d/scene/DDDialog.h"
#include "foundation/containers/IntList.h"
#include "foundation/containers/UIntMap.h"
#include "persons/PersonList.h"

constexpr int32_t DIALOG_TYPE_POPULARITY_REWARD = 40;

// Sprite ids; a portrait is person id + 1 (person ids 0..50000), its icons and line above that.
constexpr int32_t POPREWARD_OK = 0;
constexpr int32_t POPREWARD_STARS = 50002;
constexpr int32_t POPREWARD_JOB_ICON = 100003;
constexpr int32_t POPREWARD_FAMILY_ICON = 200005;  // + 50001 per kind: ruler, spouse, child, other
constexpr int32_t POPREWARD_FIRST_ICON = 400009;
constexpr int32_t POPREWARD_ICONS_SHOWN = 10;
constexpr int32_t POPREWARD_NEXT = 400020;
constexpr int32_t POPREWARD_PREV = 400021;
constexpr int32_t POPREWARD_VLINE = 400022;
constexpr int32_t POPREWARD_LINE = 400023;
constexpr int32_t POPREWARD_MAX_PERSON_ID = 50000;
constexpr int32_t POPREWARD_AMOUNT = 100;  // popularity per reward, and its cost
constexpr int32_t POPREWARD_GRID_PAGE = 6;

class CDDDlgPopularityReward : public CDDDialog {
 public:
  CDDDlgPopularityReward(int32_t nRewardCount, const CPersonList* pPersons);
  ~CDDDlgPopularityReward() override;

  int Init() override;
  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;

  // Shows the grid persons of the page (with their lines and castle names).
  void ShowPage(int32_t nPage);
  // The portrait's icons (stars, job, family) by the second game-flags word.
  void AddPortraitIcons(CDDSprite* pPortrait, CPerson* pPerson);

  CPersonList m_listPersons;  // referencing, in chart order
  int32_t m_nRewardCount = 0;
  int32_t m_nPage = 0;
  int32_t m_nPageCount = 1;
  CDDSprite* m_pDraggedReward = nullptr;
  CPoint2i m_ptDragStart;
  CUIntMap m_mapPersonPage;  // grid person id -> page
  bool m_bOneRewardPerPerson = true;
  CIntList m_listRewarded;

 private:
  CDDSprite* AddPortrait(CPerson* pPerson, CPoint2i pt, int32_t z, const char* pszLine);
  void DropReward(const CPoint2i& pt);
  void OpenRefusal(const char* pszTag);
  void SetGridPersonVisible(CPerson* pPerson, bool bShow);
};
