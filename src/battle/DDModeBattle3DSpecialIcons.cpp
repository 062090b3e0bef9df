// The small text menu that opens beside a selected division outside Irda: its order and
// special-ability icons, the two sub-menus' special-order icons with their captions, and the four
// billboard pictures that mark special orders in the 3D view. Everything is made once, hidden and
// off the screen; the ability menu places and shows it.
#include <string>

#include "battle/DDModeBattle3D.h"
#include "battle/input/BattleSpriteIds.h"
#include "dialogs/DialogParts.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/RenderObj.h"
#include "engine2d/scene/TextBlock.h"
#include "engine3d/3DScrollScene.h"
#include "engine3d/Billboard.h"
#include "foundation/io/Log.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace {
// Once a scene exists and the variant passes IsSpecialIconVariant, InitSpecialIcons makes the icon
// sprites, then has InitSpecialOrderIcons make the sub-menu buttons, and captions the icons last.
// The caption steps find their sprites in the scene by id, so they have to run after the sprites
// are made. Image sets, sprites and atlases are looked up by id before being created, so a
// repeated call reuses what the scene already holds. LoadSpecialOrderAtlases is not part of that
// chain; it fills the billboard atlases from its own table.
constexpr const char* kIconFile = "images\\bttl\\interface\\bttl_menu_button.bmp";
constexpr const char* kSubLeftFile = "images\\bttl\\interface\\bttl_submenu_button_left.bmp";
constexpr const char* kSubRightFile = "images\\bttl\\interface\\bttl_submenu_button_right.bmp";
const CPoint2i kLabelOffset(15, 8);

// One row ties a sprite to its text. The key finds the localised block, and nTextId becomes the id
// of the copy made from it, so the shared source block is not renumbered.
struct SCaption {
  int32_t nSprite;
  const char* pszKey;
  int32_t nTextId;
};

// The icons' captions: sprite, localised key, id of the caption block.
constexpr SCaption kIconCaptions[] = {
    {22346, "LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_ATTACK", 40},
    {22347, "LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_CHARGE", 41},
    {22348, "LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_MOVE", 42},
    {22349, "LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_DEFENSE", 43},
    {22350, "LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_REGROUP", 44},
    {22351, "LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_STAND_GROUND", 45},
    {22352, "LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_RETREAT", 46},
    {22353, "LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_FORMATIONS", 47},
    {22354, "LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_SPECIAL_ABILITIES", 48},
    {22355, "LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_STANCES", 49},
};

// The sub-menus' captions: sprite (22357 + ability index, or a stance), key, label id.
constexpr SCaption kOrderCaptions[] = {
    {22358, "LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_SPECIAL_ABILITY_WIND", 51},
    {22359, "LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_SPECIAL_ABILITY_FIRE", 52},
    {22360, "LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_SPECIAL_ABILITY_WATER", 53},
    {22361, "LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_SPECIAL_ABILITY_ROCKS", 54},
    {22362, "LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_SPECIAL_ABILITY_MORALE", 55},
    {22363, "LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_SPECIAL_ABILITY_FEAR", 56},
    {22364, "LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_SPECIAL_ABILITY_GOD_OF_WAR", 57},
    {22365, "LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_SPECIAL_ABILITY_FALSE_COMMAND", 58},
    {22366, "LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_SPECIAL_ABILITY_LURE_OUT", 59},
    {22367, "LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_SPECIAL_ABILITY_PARALYZE", 60},
    {22374, "LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_SPECIAL_ABILITY_HEAL", 61},
    {22376, "LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_STANCE_AGGRESSIVE", 63},
    {22377, "LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_STANCE_DEFENSIVE", 64},
    {22378, "LOCALTEXT_Ulvo_DIVISION_ORDERS_BUTTON_LABEL_STANCE_HOLD", 65},
};

// Each special order's billboard picture, loaded in this order: atlas id, texture key, file.
struct SAtlas {
  int32_t nAtlas;
  int32_t nTextureKey;
  const char* pszFile;
};
// Each texture key is its atlas id times 1500: 6408 * 1500 = 9612000 and 6411 * 1500 = 9616500. A
// new row should keep that relation so that its key stays apart from the others. Atlas 6408 is
// also the one InitSprites draws the ability ring with.
constexpr SAtlas kSpecialOrderAtlases[] = {
    {6409, 9613500, "images\\bttl\\interface\\SpecialOrders\\SpecialOrder_Fire.bmp"},
    {6408, 9612000, "images\\bttl\\interface\\SpecialOrders\\SpecialOrder_Bravery.bmp"},
    {6410, 9615000, "images\\bttl\\interface\\SpecialOrders\\SpecialOrder_Tactic.bmp"},
    {6411, 9616500, "images\\bttl\\interface\\SpecialOrders\\SpecialOrder_Heal.bmp"},
};

// Linear search that returns the first matching row, or null when the sprite has no caption. The
// table's length is deduced from the argument, so rows can be added without touching the search.
// The pointer leads into the constant table and must not be freed.
template <size_t N>
const SCaption* FindCaption(const SCaption (&table)[N], int32_t nSprite) {
  for (const SCaption& c : table)
    if (c.nSprite == nSprite) return &c;
  return nullptr;
}

// Returns the set already in the scene or loads it under nId. Just the right-hand id picks the
// right-hand file; any other id gets the left-hand one, so callers should pass one of the two
// sub-menu ids.
CDDImageSet* SubMenuSet(C3DScrollScene& scene, int32_t nId) {
  if (CDDImageSet* p = scene.GetImageSet(nId)) return p;
  const std::string path = FILE_AddVariantFolder(nId == BATTLE_IMAGESET_SUBMENU_RIGHT ? kSubRightFile : kSubLeftFile);
  return scene.NewImageSet(path.c_str(), nId, 1, 3, nullptr, true);
}
}  // namespace

// The gate that the init and atlas steps here test for themselves, so each can be called directly
// in any variant and does nothing where the menu is not used.
bool CDDModeBattle3D::IsSpecialIconVariant() {
  const EGameVariant v = GAME_GetVariant();
  return v == EGameVariant::Ulvo || v == EGameVariant::Brask || v == EGameVariant::Pemra || v == EGameVariant::Ozul;
}

// Unlike the init steps this does not test the variant: given a scene, it loads the set on first
// demand. Without a scene it returns null.
CDDImageSet* CDDModeBattle3D::GetSubMenuImageSet(bool bPointsRight) {
  C3DScrollScene* pScene = GetScene3D();
  return pScene ? SubMenuSet(*pScene, bPointsRight ? BATTLE_IMAGESET_SUBMENU_RIGHT : BATTLE_IMAGESET_SUBMENU_LEFT)
                : nullptr;
}

void CDDModeBattle3D::InitSpecialIcons() {
  C3DScrollScene* pScene = GetScene3D();
  if (!IsSpecialIconVariant() || !pScene) return;
  CDDImageSet* pSet = pScene->GetImageSet(BATTLE_IMAGESET_MENU_BUTTON);
  if (!pSet) {
    const std::string path = FILE_AddVariantFolder(kIconFile);
    pSet = pScene->NewImageSet(path.c_str(), BATTLE_IMAGESET_MENU_BUTTON, 1, 3, nullptr, true);
  }
  for (int32_t id = BATTLE_SPRITE_ABILITY_ICON_FIRST; id <= BATTLE_SPRITE_ABILITY_ICON_LAST; ++id) {
    CDDSprite* p = pScene->GetSprite(id);
    // An icon that already exists is kept even when the image set could not be made. Old or new,
    // it is then hidden and flagged the same way.
    if (!p && pSet) p = pScene->NewSprite2(pSet, id, BATTLE_OFF_SCREEN, BATTLE_OFF_SCREEN, BATTLE_SPECIAL_ICON_LAYER);
    if (!p) continue;
    p->SetVisible(false);
    p->m_dwFlags |= RF_FIXED;
  }
  // This has to stay below the loop above, since the icon captions that follow it are attached to
  // sprites looked up by id.
  InitSpecialOrderIcons();
  InitSpecialAbilityIconCaptions();
}

void CDDModeBattle3D::InitSpecialAbilityIconCaptions() {
  C3DScrollScene* pScene = GetScene3D();
  if (!IsSpecialIconVariant() || !pScene) return;
  for (int32_t id = BATTLE_SPRITE_ABILITY_ICON_FIRST; id <= BATTLE_SPRITE_ABILITY_ICON_LAST; ++id) {
    CDDSprite* p = pScene->GetSprite(id);
    // An icon without a row in the table, or a row whose sprite was not made, is passed over, so
    // the two need not match one for one.
    const SCaption* c = FindCaption(kIconCaptions, id);
    if (!p || !c) continue;
    // The caption belongs to the icon alone: it is drawn with it, relative to it.
    CTextBlock* pCaption = DLG_CopyTextBlock(DLG_GetTextBlockByTag(c->pszKey), c->nTextId);
    pCaption->m_nX = BATTLE_ICON_CAPTION_X;
    pCaption->m_nY = BATTLE_ICON_CAPTION_Y;
    p->SetCaption(pCaption);
  }
}

void CDDModeBattle3D::InitSpecialOrderIcons() {
  C3DScrollScene* pScene = GetScene3D();
  if (!IsSpecialIconVariant() || !pScene) return;
  (void)SubMenuSet(*pScene, BATTLE_IMAGESET_SUBMENU_LEFT);
  // The left set was loaded just before so that it is present in the scene; its pointer is not
  // needed here. The buttons themselves are all made from the right set.
  CDDImageSet* pRight = SubMenuSet(*pScene, BATTLE_IMAGESET_SUBMENU_RIGHT);
  // Makes one hidden button per id. One that is already there is left exactly as it is, shown or
  // not, whereas InitSpecialIcons hides existing icons again.
  const auto make = [&](int32_t id) {
    if (pScene->GetSprite(id)) return;
    if (CDDRolloverCmdBtn* b =
            pScene->NewRolloverCmb1(pRight, id, BATTLE_OFF_SCREEN, BATTLE_OFF_SCREEN, BATTLE_SPECIAL_ICON_LAYER, false, CPoint2i(0, 0))) {
      b->SetVisible(false);
      b->m_dwFlags |= RF_FIXED;
    }
  };
  for (int32_t id = BATTLE_SPRITE_ABILITY_ENTRY_FIRST; id <= BATTLE_SPRITE_ABILITY_ENTRY_LAST; ++id) make(id);
  for (int32_t id = BATTLE_SPRITE_STANCE_ENTRY_FIRST; id <= BATTLE_SPRITE_STANCE_ENTRY_LAST; ++id) make(id);
  InitSpecialOrderIconCaptions();
}

void CDDModeBattle3D::InitSpecialOrderIconCaptions() {
  C3DScrollScene* pScene = GetScene3D();
  if (!IsSpecialIconVariant() || !pScene) return;
  // Here the table drives the loop, not the id range. Ability ids are 22357 plus the index, so
  // 22358 is index 1 and 22374 is index 17; the ids between 22367 and 22374 have no row and get no
  // label from this loop.
  for (const SCaption& c : kOrderCaptions) {
    // The cast gives null both for a missing sprite and for one that is not a command button, so a
    // single test covers the two cases.
    auto* b = dynamic_cast<CDDCmdBtn*>(pScene->GetSprite(c.nSprite));
    if (!b) continue;
    CTextBlock* pLabel = DLG_CopyTextBlock(DLG_GetTextBlockByTag(c.pszKey), c.nTextId);
    DLG_SetButtonCaptions(b, pLabel, pLabel, kLabelOffset);
  }
}

void CDDModeBattle3D::LoadSpecialOrderAtlases() {
  C3DScrollScene* pScene = GetScene3D();
  if (!IsSpecialIconVariant() || !pScene) return;
  for (const SAtlas& a : kSpecialOrderAtlases) {
    const std::string path = FILE_AddVariantFolder(a.pszFile);
    // A nonzero result means the load failed. That is only logged: the atlas below is still made
    // under the same texture key, and the remaining pictures are still tried. With no renderer the
    // load is skipped altogether.
    if (g_pRenderer && !g_pRenderer->LoadTexture(path.c_str(), a.nTextureKey, 0, nullptr, true))
      LogMessage(LOG_WARNING, "CDDModeBattle3D::LoadSpecialOrderAtlases - cannot load %s\n", path.c_str());
    CBillboardAtlas* pAtlas = pScene->GetBillboardAtlas(a.nAtlas);
    if (!pAtlas) pAtlas = pScene->NewBillboardAtlas(a.nAtlas, a.nTextureKey, 1);
    if (!pAtlas) continue;
    (void)pAtlas->BuildGrid(1, 1, path.c_str());
    pAtlas->m_nTextureCount = 1;
    // Set on a reused atlas as well as on a new one, so both end up with the same single texture
    // and the same offset.
    pAtlas->m_ptOriginOffset = CPoint2i(0, -10);
  }
}
