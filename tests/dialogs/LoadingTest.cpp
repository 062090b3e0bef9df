#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "dialogs/DDDlgLoading.h"
#include "engine2d/image/MyImage.h"
#include "engine2d/render/Renderer.h"

namespace {

// The width of the sample's progress cell: a row of 100 from 118 left of the battle's message
// at x 779 ends inside the screen.
constexpr int kCellWidth = 3;

class LoadingTest : public DialogTest {
 protected:
  void TearDown() override {
    g_pRenderer = nullptr;
    DialogTest::TearDown();
  }
};

}  // namespace

TEST_F(LoadingTest, TheBackgroundIsDrawnOnceFromStreamZeroAndCentred) {
  SeedRandomStream(0, 99);
  const int expected = RandomInt(1, 7, 0, __FILE__, __LINE__);
  SeedRandomStream(0, 99);
  const int32_t before = GetRandomDrawCount();
  BufferRenderer screen(1280, 1024);
  g_pRenderer = &screen;
  CDDDlgLoading d(1, u"Loading the battle", {779, 650});
  EXPECT_FALSE(HasLoadError(NewLog()));
  EXPECT_EQ(GetRandomDrawCount(), before + 1);
  EXPECT_EQ(d.m_nType, 24);
  EXPECT_TRUE(d.m_bFullScreen);
  char name[32];
  std::snprintf(name, sizeof name, "load_Bkgnd%02d.bmp", expected);
  ASSERT_NE(d.GetImageSet(20), nullptr);
  // The sample pictures are 1024 x 768: centred on a 1280 x 1024 screen.
  EXPECT_EQ(d.m_ptBackground, CPoint2i(128, 128));
  EXPECT_EQ(d.GetSpriteState(507).nX, 128);
  const CTextBlockState message = d.GetTextBlockState(0);
  EXPECT_EQ(CPoint2i(message.nX, message.nY), CPoint2i(779 + 128, 650 + 128));
  EXPECT_EQ(message.strText, u"Loading the battle");
  // The cells: 100 per row from (message x - 118, message y + 40), hidden.
  EXPECT_EQ(d.GetSpriteState(6).nX, 779 + 128 - 118);
  EXPECT_EQ(d.GetSpriteState(6).nY, 650 + 128 + 40);
  EXPECT_EQ(d.GetSpriteState(105).nX, 779 + 128 - 118 + 99 * kCellWidth);
  EXPECT_FALSE(d.GetSpriteState(6).bVisible);
  EXPECT_FALSE(d.GetSpriteState(106).bExists) << "one row";
  SeedRandomStream(0, 99);
  EXPECT_EQ(CDDDlgLoading::GetRandomBackgroundName(), std::string("Brask\\images\\load\\") + name);

  // Without a renderer the screen is 1024 x 768.
  g_pRenderer = nullptr;
  CDDDlgLoading e(2, u"", {779, 650});
  EXPECT_EQ(e.m_ptBackground, CPoint2i(0, 0));
  EXPECT_TRUE(e.GetSpriteState(106).bExists) << "a second row on the same place";
  EXPECT_EQ(e.GetSpriteState(106).nX, e.GetSpriteState(6).nX);
}

TEST_F(LoadingTest, ProgressOnlyGrowsAndShowsInTheComposedFrame) {
  BufferRenderer screen(1024, 768);
  g_pRenderer = &screen;
  CDDDlgLoading d(1, u"", {500, 300});
  ASSERT_EQ(screen.RenderDialog(&d), S_OK);
  const int ox = 500 - 118, oy = 300 + 40 + 6;
  std::vector<uint32_t> before;
  for (int i = 0; i < 100; ++i)
    before.push_back(screen.m_pImageBuffer->GetPixelColor(ox + kCellWidth * i, oy));

  d.SetProgress(0, 40);
  d.SetProgress(0, 35);
  int shown = 0;
  for (int i = 0; i < 100; ++i) shown += d.GetSpriteState(6 + i).bVisible;
  EXPECT_EQ(shown, 40) << "progress never shrinks";
  ASSERT_EQ(screen.RenderDialog(&d), S_OK);
  // Each cell is a slot with a light frame at its left edge.
  const uint32_t frame = MakeColorValue(255, 230, 150);
  for (int i = 0; i < 100; ++i) {
    const uint32_t now = screen.m_pImageBuffer->GetPixelColor(ox + kCellWidth * i, oy);
    if (i < 40)
      EXPECT_EQ(now, frame) << "cell " << i;
    else
      EXPECT_EQ(now, before[i]) << "cell " << i;
    EXPECT_NE(before[i], frame);
  }
  d.SetProgress(0, 100);
  shown = 0;
  for (int i = 0; i < 100; ++i) shown += d.GetSpriteState(6 + i).bVisible;
  EXPECT_EQ(shown, 100);
  d.SetProgress(0, 250);  // beyond 100: no cell of the next row
  d.SetProgress(3, 50);   // a row that was not built
  d.SetProgress(-1, 50);
  EXPECT_FALSE(d.GetSpriteState(106).bExists);

  // Rows that would reach the background sprite's id are not built.
  CDDDlgLoading many(9, u"", {500, 300});
  EXPECT_NE(NewLog().find("progress rows asked"), std::string::npos);
  EXPECT_TRUE(many.GetSpriteState(405).bExists);
  EXPECT_FALSE(many.GetSpriteState(506).bExists);
  many.SetProgress(4, 10);
  EXPECT_EQ(many.GetSprite(507)->m_pImageSet, many.GetImageSet(20))
      << "the background keeps its id";
}

TEST_F(LoadingTest, OzulAndIrdaFadeTheIconIn) {
  for (EGameVariant v : {EGameVariant::Irda, EGameVariant::Ozul}) {
    SetVariant(v);
    const int32_t before = GetRandomDrawCount();
    CDDDlgLoading d(1, u"", {779, 650});
    EXPECT_EQ(GetRandomDrawCount(), before) << "no picture to choose";
    const CSpriteState icon = d.GetSpriteState(507);
    EXPECT_TRUE(icon.bTranslucent);
    EXPECT_FLOAT_EQ(icon.fAlpha, 0.0f);
    EXPECT_EQ(icon.nZ, 32766);
    EXPECT_EQ(d.GetTextBlockState(0).nX, 779) << "the message stays";
    d.SetProgress(0, 50);
    EXPECT_FLOAT_EQ(d.GetSpriteState(507).fAlpha, 0.5f) << VariantName(v);
  }
  for (EGameVariant v : {EGameVariant::Ulvo, EGameVariant::Pemra}) {
    SetVariant(v);
    CDDDlgLoading d(1, u"", {779, 650});
    d.SetProgress(0, 50);
    EXPECT_FALSE(d.GetSpriteState(507).bTranslucent) << VariantName(v);
  }
  // It takes no input and never asks to close.
  CDDDlgLoading d(1, u"", {779, 650});
  Click(d, {500, 500});
  Send(d, plat::WM_KEYDOWN, 27, 0);
  EXPECT_FALSE(d.IsCloseRequested());
}
