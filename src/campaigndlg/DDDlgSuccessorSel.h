// The choice of a ruler's successor: the option dialog with one option per candidate (his name),
// OK and Cancel, and beside each option a row with the candidate's portrait (reward stars and
// family icon) and his age, marital status and number of children. A right click on a portrait
// opens that person's information dialog on top. The opener reads the option dialog's result.
#pragma once

#include <cstdint>
#include <vector>

#include "dialogs/DDDlgMessageWithOptions.h"
#include "foundation/containers/UIntMap.h"

class CCampaignData;
class CPersonList;
class CTextBlockList;

// The ids of a candidate's row: P (his person id) plus these.
constexpr int32_t SUCCESSOR_PORTRAIT = 617;
constexpr int32_t SUCCESSOR_ICON_CHILD = 50619;
constexpr int32_t SUCCESSOR_ICON_SPOUSE = 100622;
constexpr int32_t SUCCESSOR_ICON_FAMILY = 150625;
constexpr int32_t SUCCESSOR_STARS = 200628;
constexpr int32_t SUCCESSOR_AGE_LABEL = 229;
constexpr int32_t SUCCESSOR_AGE = 50230;
constexpr int32_t SUCCESSOR_MARRIED_LABEL = 100231;
constexpr int32_t SUCCESSOR_MARRIED = 150232;
constexpr int32_t SUCCESSOR_CHILDREN_LABEL = 200233;
constexpr int32_t SUCCESSOR_CHILDREN = 250234;
// Image sets.
constexpr int32_t SUCCESSOR_SET_CHILD = 50511;
constexpr int32_t SUCCESSOR_SET_SPOUSE = 50512;
constexpr int32_t SUCCESSOR_SET_FAMILY = 50513;
constexpr int32_t SUCCESSOR_SET_STARS = 50514;
constexpr int32_t SUCCESSOR_SET_SMALL = 50519;
constexpr int32_t SUCCESSOR_SET_MINI = 510;

class CDDDlgSuccessorSel : public CDDDlgMessageWithOptions {
 public:
  CDDDlgSuccessorSel(const CPersonList* pCandidates, CCampaignData* pCampaign,
                     const CTextBlockList& listOptionTexts, const char* pszMessageTag,
                     const char* pszBackground, const CUIntMap& mapChildren,
                     const CUIntMap& mapMarried, int32_t nStyle);

  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;

  // The row's origin of the candidate's place k (0-based), relative to the dialog.
  static CPoint2i RowOrigin(int32_t k);

  CCampaignData* m_pCampaign = nullptr;  // not owned

 private:
  void AddCandidates(const CPersonList* pCandidates, const CUIntMap& mapChildren,
                     const CUIntMap& mapMarried);
  void AddPortraitIcons(CDDSprite* pPortrait, int32_t nPersonID, CPerson* pPerson);
  int32_t GetSmallPortraitImageSet(CPerson* pPerson);
  int32_t GetMiniPortraitImageSet(CPerson* pPerson);
  void OpenInformation(int32_t nPersonID);

  std::vector<int32_t> m_anCandidateIDs;  // the persons with a row
};
