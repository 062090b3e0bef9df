// The campaign screen's own buttons around the map: the zoom column beside the mini-map, the
// agents toggle under the mini-map's other toggles, end of turn, palace and capital, the advisor,
// and the confirmation of an army's move. Their presses are the mouse handlers'.

#include <algorithm>
#include <string>

#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "shell/FileDefs.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldLookIds.h"

namespace {

constexpr int32_t kZButtons = 32666;
constexpr int32_t kZAdvisor = 32665;
constexpr int32_t kZMoveConfirm = 32667;

struct Button {
  int32_t nSprite;
  int32_t nSet;
  int32_t nFileID;        // the picture by file id, or 0 for the path below
  const char* pszFile;    // under the variant folder
  int32_t nTooltipText;   // the tooltip by text index, or 0 for the key below
  const char* pszTooltip;
};

// Zooms: to the maximum, in, normal, out, to the minimum.
const Button kZoomButtons[] = {
    {60265, 2529, 2871, nullptr, 6926, nullptr}, {60266, 2530, 2872, nullptr, 6925, nullptr},
    {60267, 2531, 2873, nullptr, 6928, nullptr}, {60268, 2532, 2874, nullptr, 6929, nullptr},
    {60269, 2533, 2875, nullptr, 6927, nullptr},
};
const Button kAgents = {WRLD_SPRITE_BTN_AGENTS, 2525, 0, "Images\\wrld\\wrld_btn_MiniMap_ShowNinja.bmp", 0,
                        "LOCALTEXT_STD_TOOLTIP_WRLD_BTN_MINIMAP_SHOW_NINJA"};
// End of turn, palace, the capital.
const Button kCommandButtons[] = {
    {WRLD_SPRITE_NEXT_TURN, 2515, 2865, nullptr, 0, "LOCALTEXT_STD_TOOLTIP_WRLD_BTN_NEXT_TURN"},
    {WRLD_SPRITE_BTN_PALACE, 2527, 2867, nullptr, 0, "LOCALTEXT_STD_TOOLTIP_WRLD_BTN_PALACE"},
    {WRLD_SPRITE_BTN_HOME, 2534, 10242, nullptr, 0, "LOCALTEXT_STD_TOOLTIP_WRLD_BTN_HOME"},
};
const Button kAdvisor = {WRLD_SPRITE_BTN_ADVISOR, 203369, 0, "images\\cmn\\advisor_btn.bmp", 0,
                         "LOCALTEXT_STD_TOOLTIP_ADVISOR_BUTTON"};
const Button kMoveConfirm = {WRLD_SPRITE_MOVE_CONFIRM, 2512, 2878, nullptr, 0, nullptr};

// The command buttons stand in a column between the mini-map's toggles and the city status area.
constexpr int32_t kCommandX = 310;
constexpr int32_t kCommandTop = 600;
constexpr int32_t kCommandGap = 8;
constexpr int32_t kZoomX = 11;

// A fixed button of three columns with its tooltip; the one made before when it exists.
CDDSprite* CreateButton(CDDScrollScene* pScene, const Button& b, int32_t x, int32_t y, int32_t nZ) {
  if (CDDSprite* pOld = pScene->GetSprite(b.nSprite)) return pOld;
  const std::string strFile = b.nFileID ? std::string(FILE_GetFileName(b.nFileID)) : WrldLookPath(b.pszFile);
  CDDImageSet* pSet = pScene->NewImageSet(strFile.c_str(), b.nSet, 1, 3, nullptr, true);
  CDDSprite* p = pSet ? pScene->NewFixedSprite2(pSet, b.nSprite, x, y, nZ) : nullptr;
  if (!p) return nullptr;
  const CTextBlock* pTip = b.nTooltipText ? DLG_GetTextBlock(b.nTooltipText)
                                          : (b.pszTooltip ? DLG_GetTextBlockByTag(b.pszTooltip) : nullptr);
  if (pTip) pScene->SetSpriteTooltip(p, pTip, WRLD_TOOLTIP_X, WRLD_TOOLTIP_Y);
  return p;
}

}  // namespace

void CDDModeWrld::CreateInterfaceButtons() {
  CDDScrollScene* pScene = GetScrollScene();
  if (!pScene) return;
  const CDDSprite* pMiniMap = pScene->GetSprite(WRLD_SPRITE_MINIMAP);
  int32_t y = (pMiniMap ? pMiniMap->m_nY : 587) + 10;
  for (const Button& b : kZoomButtons)
    if (const CDDSprite* p = CreateButton(pScene, b, kZoomX, y, kZButtons)) y += p->m_nHeight;
  // The agents toggle goes under the lowest of the mini-map's other toggles.
  int32_t nAgentsY = 590;
  for (int32_t nToggle : {WRLD_SPRITE_BTN_INFLUENCE, WRLD_SPRITE_BTN_TREATY, WRLD_SPRITE_BTN_CITY_SUPPLY,
                          WRLD_SPRITE_BTN_CITY_GOVERNMENT, WRLD_SPRITE_BTN_CITY_ARMY})
    if (const CDDSprite* p = pScene->GetSprite(nToggle)) nAgentsY = std::max(nAgentsY, p->m_nY + p->m_nHeight);
  CreateButton(pScene, kAgents, 270, nAgentsY, kZButtons);
  y = kCommandTop;
  for (const Button& b : kCommandButtons)
    if (const CDDSprite* p = CreateButton(pScene, b, kCommandX, y, kZButtons)) y += p->m_nHeight + kCommandGap;
  CreateButton(pScene, kAdvisor, 942, 12, kZAdvisor);
  if (CDDSprite* p = CreateButton(pScene, kMoveConfirm, 0, 0, kZMoveConfirm)) p->SetVisible(false);
}
