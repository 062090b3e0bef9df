// The fixed places, keys and small shared steps of the general information dialog's two source
// files. Positions are relative to the dialog's top-left corner unless they say otherwise.
#pragma once

#include <cstdint>
#include <string>

#include "campaigndlg/DDDlgUlvoGeneralInfo.h"
#include "engine2d/scene/DDSprite.h"
#include "foundation/geometry/Point2i.h"
#include "persons/Person.h"
#include "shell/FileDefs.h"

namespace geninfo {

inline std::string VariantFile(const char* pszRelative) { return FILE_AddVariantFolder(pszRelative); }

// A dimmed sprite (translucent, alpha below 1) ignores the dialog's mouse handlers.
inline bool IsDimmed(const CDDSprite* p) { return p && (p->m_dwFlags & RF_TRANSLUCENT) != 0; }
// Alpha 1 undims the sprite.
inline void Dim(CDDSprite* p, float fAlpha) {
  if (!p) return;
  p->SetTranslucent(fAlpha < 1.0f, true);
  p->SetAlpha(fAlpha);
}

// A portrait's image set: a band of its own above every fixed set of the dialog, so that no
// person id can make the portrait take another picture's set; -1 for a negative id.
constexpr int32_t kPortraitSetBase = 3000000;
inline int32_t PortraitSetID(const CPerson* p) {
  return p && p->m_nID >= 0 && p->m_nID < 1000000 ? kPortraitSetBase + p->m_nID : -1;
}
// Items whose ids keep their sprite (577 + id) below the drag sprite and their set (50544 + id)
// below the empty slot's.
constexpr int32_t kMaxItemID = 500;

inline const CPoint2i kPortrait{30, 40};
inline const CPoint2i kName{30, 196};
inline const CPoint2i kStatFrames{24, 222};
inline const CPoint2i kStatLabel{30, 225};
constexpr int32_t kStatValueX = 150;
constexpr int32_t kStatBonusX = 180;
constexpr int32_t kBarX = 110;
inline const CPoint2i kScrollUp{615, 125};
inline const CPoint2i kScrollDown{615, 280};
inline const CPoint2i kOk{560, 540};
inline const CPoint2i kNext{300, 540};
inline const CPoint2i kPrev{240, 540};
inline const CPoint2i kDescriptionLine{232, 470};
// The row list's origin and the clip rectangles (screen coordinates).
inline const CPoint2i kListOrigin{240, 125};
inline const CPoint2i kBiography{240, 125};
inline const CPoint2i kRank{240, 130};
inline const CPoint2i kSlotFrames{240, 360};
inline const CPoint2i kKillsSheet{232, 83};
inline const CPoint2i kKillsSheetBrask{235, 77};
inline const CPoint2i kHeadsCut{240, 420};
inline const CPoint2i kLevelUp{240, 125};

inline CPoint2i CategoryButtonPosition(int32_t k) { return {232 + 62 * (k - 1), 40}; }
inline CPoint2i QuestionButtonPosition(int32_t nID) {
  return {380 + 60 * (nID - GENINFO_SPR_EXECUTE), 540};
}
// The panel sprite of a unit type (41..45), or -1.
inline int32_t PanelSpriteOfType(int32_t nType) {
  for (size_t i = 0; i < kGeneralInfoUnitTypes.size(); ++i)
    if (kGeneralInfoUnitTypes[i].nType == nType) return GENINFO_SPR_PANEL + static_cast<int32_t>(i);
  return -1;
}

inline const char* const kCategoryLabelKeys[6] = {
    "LOCALTEXT_Pemra_GENERAL_INFO_CATEGORY_LABEL_BIOGRAPHY",
    "LOCALTEXT_Pemra_GENERAL_INFO_CATEGORY_LABEL_DIVISION_TYPE",
    "LOCALTEXT_Pemra_GENERAL_INFO_CATEGORY_LABEL_GENERALS_KILLED",
    "LOCALTEXT_STD_GENERAL_INFO_CATEGORY_LABEL_RANK",
    "LOCALTEXT_Pemra_GENERAL_INFO_CATEGORY_LABEL_SPECIAL_ITEMS",
    "LOCALTEXT_Pemra_GENERAL_INFO_CATEGORY_LABEL_LEVEL_UP"};
inline const char* const kCategoryDescriptionKeys[6] = {
    "LOCALTEXT_Ulvo_GENERAL_INFO_CATEGORY_DESCRIPTION_BIOGRAPHY",
    "LOCALTEXT_Pemra_GENERAL_INFO_CATEGORY_DESCRIPTION_DIVISION_TYPE",
    "LOCALTEXT_Pemra_GENERAL_INFO_CATEGORY_DESCRIPTION_GENERALS_KILLED",
    "LOCALTEXT_STD_GENERAL_INFO_CATEGORY_DESCRIPTION_RANK",
    "LOCALTEXT_Pemra_GENERAL_INFO_CATEGORY_DESCRIPTION_SPECIAL_ITEMS",
    "LOCALTEXT_Ulvo_GENERAL_INFO_CATEGORY_DESCRIPTION_LEVEL_UP"};

}  // namespace geninfo
