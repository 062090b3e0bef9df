/*
 * Checks when a unit's mini-map dot is shown and where it lands on the screen. The fixture joins a
 * unit to a battlefield, a dot and a body sprite; Show() then puts a scene and a renderer behind
 * the global pointers, and UpdateMiniMapDot() is judged by the state of the dot. Position, life
 * and visibility decide the result, and the OpenGL renderer sets a stricter visibility rule.
 * Selection and hiding are tested without a scene, so that test never calls Show().
 */
#include <gtest/gtest.h>

#include <memory>

#include "battlefield/Battlefield.h"
#include "engine2d/scene/DDScrollScene.h"
#include "engine2d/scene/DDSprite.h"
#include "engine3d/3DScrollScene.h"
#include "shell/DDMode.h"
#include "support/ScopedGlobals.h"
#include "support/StubRenderer.h"
#include "units/Unit.h"

namespace {

class MiniMapMode : public CDDMode {
 public:
  // The base destructor runs after this one, so the pointer is cleared to keep it from meeting
  // freed data.
  ~MiniMapMode() override { delete m_pInterModeData; m_pInterModeData = nullptr; }  // the shell would pass it on
  HRESULT Init() override { return 0; }
  void Release() override {}
};

class GLStubRenderer : public CStubRenderer {
 public:
  bool IsOpenGL() override { return true; }
};

// A unit on a 1000 x 800 field whose mode shows the given scene, with a dot sprite.
class UnitMiniMapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The 800 extent goes before the 1000 here, the reverse of the x, y order in the rectangles
    // below.
    m_bf.InitCellGrid(800, 1000, 80);
    m_unit.m_pBattlefield = &m_bf;
    m_unit.SetMiniMapDot(&m_dot);
    m_unit.m_pSprite = &m_body;
    m_dot.SetVisible(false);
  }
  void Show(CScene* pScene, CRenderer* pRenderer) {
    m_mode.m_pScene = pScene;
    g_pCurrentMode = &m_mode;
    g_pRenderer = pRenderer;
  }
  void TearDown() override {
    // The scene and the renderer are locals of the test body and are already destroyed when this
    // runs, so the pointers to them are dropped before the fixture's own members go.
    m_mode.m_pScene = nullptr;
    g_pCurrentMode = nullptr;
    g_pRenderer = nullptr;
  }

  CBattlefield m_bf;
  CUnit m_unit;
  CDDSprite m_dot{1, 0, 0, 0, nullptr};
  CDDSprite m_body{2, 5, 5, 0, nullptr};
  MiniMapMode m_mode;
};

}  // namespace

TEST_F(UnitMiniMapTest, DotOnTheScrollSceneMiniMapHiddenOffTheBounds) {
  CStubRenderer renderer;
  CDDScrollScene scene;
  scene.m_rectField = CRect2i(0, 0, 1000, 800);
  scene.m_rectMiniMap = CRect2i(600, 400, 700, 480);  // a tenth of the field
  Show(&scene, &renderer);

  struct Case {
    CPoint2i pos;
    bool alive;
    float visibility;
    bool shown;
  };
  const Case cases[] = {
      {{0, 0}, true, 1.0f, true},        // left and top edges are inside
      {{999, 799}, true, 0.99f, true},
      {{1000, 300}, true, 1.0f, false},  // right edge is outside
      {{300, 800}, true, 1.0f, false},   // bottom edge is outside
      {{300, 300}, false, 1.0f, false},  // dead
      {{300, 300}, true, 0.0f, false},   // unseen
      {{300, 300}, true, 1.5f, false},   // only 0 < v <= 1 shows on this renderer
  };
  for (const Case& c : cases) {
    m_unit.m_ptPosition = c.pos;
    m_unit.m_bAlive = c.alive;
    m_unit.m_fVisibility = c.visibility;
    // Starts from the opposite of the wanted state, so an update that leaves the dot alone fails
    // the case.
    m_dot.SetVisible(!c.shown);
    m_unit.UpdateMiniMapDot();
    EXPECT_EQ(m_dot.IsVisible(), c.shown) << c.pos.m_nX << "," << c.pos.m_nY;
  }

  m_unit.m_ptPosition = CPoint2i(500, 200);
  m_unit.m_bAlive = true;
  m_unit.m_fVisibility = 0.5f;
  m_unit.UpdateMiniMapDot();
  EXPECT_EQ(m_dot.GetPosition(), scene.MiniMapToScreen(scene.FieldToMiniMap(CPoint2i(500, 200))));
  // By hand: a tenth of (500, 200) is (50, 20), and the mini-map corner (600, 400) makes it (650,
  // 420). The depth follows the screen y: 420 + 25075 = 25495.
  EXPECT_EQ(m_dot.GetPosition(), CPoint2i(650, 420));
  EXPECT_EQ(m_dot.m_nZ, 420 + 25075);
  EXPECT_FLOAT_EQ(m_dot.GetAlpha(), 0.5f);
  EXPECT_TRUE(m_dot.m_dwFlags & RF_TRANSLUCENT);
}

TEST_F(UnitMiniMapTest, OpenGLDotsNeedFullVisibilityAndTheFieldCorner) {
  GLStubRenderer renderer;
  C3DScrollScene scene(nullptr);
  scene.m_rcField = CRect2i(-500, -400, 500, 400);  // the field's corner is not (0, 0)
  scene.m_rcMiniMap = CRect2i(100, 100, 200, 180);
  Show(&scene, &renderer);

  m_unit.m_ptPosition = CPoint2i(500, 200);
  // This value shows the dot on the other renderer, but here anything short of 1 must keep it
  // hidden.
  m_unit.m_fVisibility = 0.99f;
  m_unit.UpdateMiniMapDot();
  EXPECT_FALSE(m_dot.IsVisible());
  m_unit.m_fVisibility = 1.0f;
  m_unit.UpdateMiniMapDot();
  EXPECT_TRUE(m_dot.IsVisible());
  // Unit positions count from (0, 0), so the field's corner is added before the scene converts
  // them: (500, 200) becomes (0, -200).
  const CPoint2i expected =
      scene.MiniMapToScreen(scene.FieldToMiniMap(CPoint2i(500 - 500, 200 - 400)));
  EXPECT_EQ(m_dot.GetPosition(), expected);
  EXPECT_EQ(m_dot.m_nZ, expected.m_nY + 25075);
}

TEST_F(UnitMiniMapTest, SelectionAndHidingTheSprites) {
  EXPECT_TRUE(m_unit.SetSelected(true));
  EXPECT_TRUE(m_dot.IsVisible());
  EXPECT_TRUE(m_unit.m_bMiniMapDotShown);
  m_unit.HideSprites();
  EXPECT_FALSE(m_dot.IsVisible());
  EXPECT_TRUE(m_unit.m_bMiniMapDotShown) << "the shown mark stays";
  EXPECT_EQ(m_body.GetPosition(), CPoint2i(-1000, -1000));
  m_unit.SetSelected(false);
  EXPECT_FALSE(m_unit.m_bMiniMapDotShown);

  CUnit bare;  // without sprites nothing is touched
  bare.SetSelected(true);
  EXPECT_TRUE(bare.m_bMiniMapDotShown);
  // No expectation follows: the test passes if both calls return with no sprites set.
  bare.HideSprites();
  bare.UpdateMiniMapDot();
}
