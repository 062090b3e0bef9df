// A castle changing hands on the sample campaign's map, with its scene: the alert over the castle
// on the mini-map, and the flags and badges of the castles of both nations following the change.
#include <gtest/gtest.h>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "engine2d/scene/DDImageSet.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "nations/Nation.h"
#include "sampledata/SampleCampaign.h"
#include "worldmap/DDModeWrld.h"
#include "worldmap/DDModeWrldLookIds.h"
#include "WorldMapTestSupport.h"

namespace {

// Castle sprite bases (+ castle id): the owner's flag on the name plate.
constexpr int32_t kOwnerFlagSprite = 40;

class ClanChangeMapTest : public WorldMapTest {
 protected:
  int32_t SetOf(int32_t nID) {
    const CDDSprite* p = Scene().GetSprite(nID);
    return p && p->m_pImageSet ? p->m_pImageSet->m_nID : -1;
  }
  bool Shown(int32_t nID) {
    const CDDSprite* p = Scene().GetSprite(nID);
    return p && p->IsVisible();
  }
  // A computer nation with a capital and at least one castle besides.
  CNation* NationWithTwoCastles() {
    for (CNation* n : Campaign().m_nationList.m_lstNations)
      if (n && !n->IsSpecialNation() && n->m_nID != sampledata::kSamplePlayerNationID && n->GetCapital() &&
          n->m_castleList.GetCount() >= 2)
        return n;
    return nullptr;
  }
  // Where the alert stands on the mini-map for the castle.
  CPoint2i AlertPointOf(const CCastle& castle) {
    const CDDSprite* pMini = Scene().GetSprite(WRLD_SPRITE_MINIMAP);
    const CPoint2i size = CDDModeWrld::GetMiniMapSize();
    const CPoint2i map = m_pMode->GetMapSize();
    const CPoint2i pt = castle.GetPosition();
    return CPoint2i(pMini->m_nX + static_cast<int32_t>(int64_t{pt.m_nX} * size.m_nX / map.m_nX),
                    pMini->m_nY + static_cast<int32_t>(int64_t{pt.m_nY} * size.m_nY / map.m_nY));
  }
};

TEST_F(ClanChangeMapTest, AConqueredCapitalRaisesTheAlertAndTheFlagsAndBadgeFollow) {
  CDDModeWrld& w = Start();
  CNation* pOld = NationWithTwoCastles();
  ASSERT_NE(pOld, nullptr);
  CCastle* pCapital = pOld->GetCapital();
  const int32_t nOldID = pOld->m_nID, k = pCapital->m_nID;
  EXPECT_TRUE(Shown(k + WRLD_SPRITE_CASTLE_BADGE));
  ASSERT_NE(Scene().GetSprite(WRLD_SPRITE_NOTIFICATION), nullptr);
  ASSERT_NE(Scene().GetSprite(WRLD_SPRITE_MINIMAP), nullptr);

  w.ChangeCityClan(pCapital, sampledata::kSamplePlayerNationID, true, false, nullptr);
  ASSERT_EQ(pCapital->GetNationID(), sampledata::kSamplePlayerNationID);
  const CDDSprite* pAlert = Scene().GetSprite(WRLD_SPRITE_NOTIFICATION);
  // Centred on the castle's point.
  ASSERT_NE(pAlert->m_pImageSet, nullptr);
  EXPECT_EQ(CPoint2i(pAlert->m_nX + pAlert->m_pImageSet->m_nCellWidth / 2,
                     pAlert->m_nY + pAlert->m_pImageSet->m_nCellHeight / 2),
            AlertPointOf(*pCapital));
  // The conquered castle flies the player's flag and is nobody's capital; the old nation's new
  // capital shows its badge at once, under the old nation's flag.
  EXPECT_EQ(SetOf(k + kOwnerFlagSprite), 41 + sampledata::kSamplePlayerNationID);
  // On its name plate, in the field's layer: the panels fixed above the map cover it.
  const CDDSprite* pFlag = Scene().GetSprite(k + kOwnerFlagSprite);
  const CDDSprite* pPlate = Scene().GetSprite(k + WRLD_SPRITE_CASTLE_NAME_PLATE);
  ASSERT_TRUE(pFlag && pPlate);
  EXPECT_EQ(pFlag->m_nZ, pPlate->m_nZ + 1);
  EXPECT_FALSE(Shown(k + WRLD_SPRITE_CASTLE_BADGE));
  const CNation* pOldNow = w.FindNation(nOldID);
  ASSERT_NE(pOldNow, nullptr);
  const CCastle* pNewCapital = pOldNow->GetCapital();
  ASSERT_NE(pNewCapital, nullptr);
  ASSERT_NE(pNewCapital, pCapital);
  EXPECT_TRUE(Shown(pNewCapital->m_nID + WRLD_SPRITE_CASTLE_BADGE));
  EXPECT_EQ(SetOf(pNewCapital->m_nID + kOwnerFlagSprite), 41 + nOldID);
}

}  // namespace
