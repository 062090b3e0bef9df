/*
 * Drives the persons strip dialog with synthetic clicks, keys and timed frames, then checks sprite
 * positions, visibility, captions and composed pixels. Each test fills the fixture's list first
 * and builds the dialog from it afterwards, since the list is handed over as it stands at that
 * moment. Portraits are written to disk before the dialog opens, each in a colour of its own, so a
 * single probed pixel tells which person lies under it.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "CampaignDlgTestSupport.h"
#include "campaigndlg/DDDlgPersonsList.h"
#include "persons/Person.h"

namespace {

class PersonsListTest : public CampaignDlgTest {
 protected:
  // n persons with ids 1.., each with a portrait of one colour of its own (its key colour, that
  // of the corner pixel, only on the edge).
  void MakePersons(int n) {
    // The ASSERT macros below return from the enclosing function, so this helper has to return
    // void.
    for (int i = 0; i < n; ++i) {
      auto p = std::make_unique<CPerson>();
      p->m_nID = i + 1;
      Name(*p);
      char rel[96];
      std::snprintf(rel, sizeof rel, "Brask\\images\\cmn\\portraits\\strip%d.bmp", i);
      CMyImage img;
      // The arguments are height, width and bytes per row: 110 rows of 90 pixels at 3 bytes each,
      // 270 bytes a row.
      ASSERT_TRUE(img.Create(110, 90, 90 * 3, IMGFMT_BGR24));
      for (int y = 0; y < 110; ++y)
        for (int x = 0; x < 90; ++x)
          img.SetPixel(x, y, x == 0 || y == 0 ? MakeColorValue(255, 0, 255) : Colour(i));
      ASSERT_EQ(img.Save(plat::ResolvePath(rel).c_str()), S_OK);
      std::snprintf(p->m_szPortrait, sizeof p->m_szPortrait, "%s", rel);
      // The raw pointer goes into the list before the move on the next line, which leaves p null.
      m_list.AddTail(p.get());
      m_persons.push_back(std::move(p));
    }
  }
  // Neighbouring persons differ in two components: i = 0 gives (30, 200, 90) and i = 5 gives (180,
  // 100, 90). The first component would pass 255 from i = 8 on, which bounds how many persons a
  // test can tell apart.
  static uint32_t Colour(int i) { return MakeColorValue(30 + 30 * i, 200 - 20 * i, 90); }
  std::unique_ptr<CDDDlgPersonsList> Strip() {
    const std::string bkgnd = FILE_AddVariantFolder("Images\\wrld\\dlg_bkgnd_default.bmp");
    const std::string upper =
        FILE_AddVariantFolder("Images\\cmn\\dlg_special_items_upper_layer_big.bmp");
    return std::make_unique<CDDDlgPersonsList>(
        CPoint2i(72, 211), m_list, bkgnd.c_str(), upper.c_str(),
        "LOCALTEXT_Brask_DIALOG_PERSON_LIST_LABEL_ENEMY_JOIN_US", CPoint2i(246, 242));
  }
  // Gives the portraits' x in the order of the sprite list, including those outside the visible
  // places.
  static std::vector<int> Xs(const CDDDlgPersonsList& d) {
    std::vector<int> out;
    for (const CDDSprite* p : d.m_listPortraits.m_lstSprites) out.push_back(p->m_nX);
    return out;
  }
  // Sends the button's Up alone, with no Down before it, at the centre of wherever the sprite
  // stands now.
  static void Release(CDDDlgPersonsList& d, int32_t nID) { Up(d, Centre(d, nID)); }

  // Owns the persons that m_list only points to. Being declared first, it is destroyed last, so
  // the list's pointers stay valid for the list's whole life.
  std::vector<std::unique_ptr<CPerson>> m_persons;
  CPersonList m_list;
  // Screen x of the first portrait: the dialog's own x of 72 plus 323 within it, 395.
  static constexpr int kLeft = 72 + 323;
};

}  // namespace

TEST_F(PersonsListTest, FivePersonsShowWithoutArrowsAndOkCloses) {
  MakePersons(5);
  auto d = Strip();
  EXPECT_FALSE(HasLoadError(NewLog()));
  EXPECT_FALSE(HasMissingText(NewLog()));
  EXPECT_EQ(d->m_nType, 76);
  EXPECT_FALSE(d->m_bBlocking);
  EXPECT_EQ(d->GetTextBlockState(0).strText, u"They join us");
  EXPECT_EQ(d->GetTextBlockState(0).nX, 72 + 246);
  EXPECT_EQ(CaptionOf(*d, PERSONSLIST_OK), u"OK");
  // 740 across on the panel, a button that would reach past the panel's right edge keeps in.
  const CDDSprite* pOk = d->GetSprite(PERSONSLIST_OK);
  ASSERT_NE(pOk, nullptr);
  EXPECT_LE(pOk->m_nX + pOk->m_nWidth, d->m_rect.m_nRight);
  EXPECT_FALSE(d->GetSpriteState(PERSONSLIST_NEXT).bExists);
  EXPECT_FALSE(d->GetSpriteState(PERSONSLIST_PREV).bExists);
  // Five places 95 pixels apart, from 395 to 775.
  EXPECT_EQ(Xs(*d), (std::vector<int>{kLeft, kLeft + 95, kLeft + 190, kLeft + 285, kLeft + 380}));
  // Sprites carry the person's id, and ids start at 1, so sprite 3 belongs to index 2.
  EXPECT_EQ(CaptionOf(*d, 3), m_persons[2]->GetShortDisplayName()) << "the name under the portrait";
  // A strip without arrows must still take an arrow key; OK has to work afterwards.
  Send(*d, plat::WM_KEYDOWN, plat::VK_LEFT, 0);
  Release(*d, PERSONSLIST_OK);
  EXPECT_TRUE(d->IsCloseRequested());
}

TEST_F(PersonsListTest, SixPersonsSlideByOnePlaceInFourFramesInTheComposedFrame) {
  MakePersons(6);
  BufferRenderer screen(1024, 768);
  // The renderer is a local declared before the dialog, so it outlives the dialog that is composed
  // through it.
  g_pRenderer = &screen;
  auto d = Strip();
  ASSERT_TRUE(d->GetSpriteState(PERSONSLIST_NEXT).bVisible);
  EXPECT_EQ(d->GetSpriteState(PERSONSLIST_NEXT).nX, 72 + 620);
  EXPECT_EQ(d->GetSpriteState(PERSONSLIST_PREV).nX, 72 + 500);
  EXPECT_FALSE(d->GetSpriteState(6).bVisible) << "the sixth waits outside";
  // The point (405, 277) lies clear of the portrait's key-coloured left and top edges, so it reads
  // the person's solid colour.
  const CPoint2i probe(kLeft + 10, 211 + 46 + 20);
  screen.Compose(*d);
  EXPECT_EQ(screen.m_pImageBuffer->GetPixelColor(probe.m_nX, probe.m_nY), Colour(0));

  Release(*d, PERSONSLIST_PREV);
  EXPECT_FALSE(d->m_bScrolling) << "nothing lies before the first";
  // The arrow keys only show the arrows pressed.
  Send(*d, plat::WM_KEYDOWN, plat::VK_LEFT, 0);
  // The left key is paired with the NEXT arrow, the one further right. Column 2 is its pressed
  // picture, column 0 its resting one.
  EXPECT_EQ(d->GetSpriteState(PERSONSLIST_NEXT).nColumn, 2);
  Send(*d, plat::WM_KEYUP, plat::VK_LEFT, 0);
  EXPECT_EQ(d->GetSpriteState(PERSONSLIST_NEXT).nColumn, 0);
  EXPECT_FALSE(d->m_bScrolling);

  Release(*d, PERSONSLIST_NEXT);
  ASSERT_TRUE(d->m_bScrolling);
  std::vector<int> firstX;
  // Each frame of 34 moves the strip 25 pixels, and the fourth is cut to 20 so that the slide ends
  // on exactly one place: 25 + 25 + 25 + 20 = 95.
  for (int f = 0; f < 4; ++f) {
    if (f == 1) {
      Release(*d, PERSONSLIST_PREV);  // ignored during the slide
      Release(*d, PERSONSLIST_OK);
      EXPECT_FALSE(d->IsCloseRequested());
    }
    Frame(*d, 34);
    firstX.push_back(d->m_listPortraits.m_lstSprites.front()->m_nX);
  }
  EXPECT_EQ(firstX, (std::vector<int>{kLeft - 25, kLeft - 50, kLeft - 75, kLeft - 95}));
  EXPECT_FALSE(d->m_bScrolling);
  EXPECT_EQ(d->m_nFirstShown, 1);
  EXPECT_FALSE(d->GetSpriteState(1).bVisible) << "the first has left the strip";
  EXPECT_TRUE(d->GetSpriteState(6).bVisible);
  // The sixth portrait takes the fifth place, 395 + 380 = 775.
  EXPECT_EQ(d->GetSpriteState(6).nX, kLeft + 380);
  screen.Compose(*d);
  // The probe has not moved, so the new colour proves that the second portrait slid under it.
  EXPECT_EQ(screen.m_pImageBuffer->GetPixelColor(probe.m_nX, probe.m_nY), Colour(1));
  EXPECT_EQ(screen.m_pImageBuffer->GetPixelColor(kLeft + 380 + 10, probe.m_nY), Colour(5));

  Release(*d, PERSONSLIST_NEXT);
  EXPECT_FALSE(d->m_bScrolling) << "the last already shows";
  Release(*d, PERSONSLIST_PREV);
  for (int f = 0; f < 4; ++f) Frame(*d, 34);
  EXPECT_EQ(d->m_nFirstShown, 0);
  EXPECT_EQ(d->m_listPortraits.m_lstSprites.front()->m_nX, kLeft);
}

// Portraits share their id space with the dialog's buttons, so a person with a button's id would
// replace that button. Of the four entries here the clash and the repeated person are dropped,
// which leaves two.
TEST_F(PersonsListTest, PersonsWhoseIdsAreTheDialogsOwnAreLeftOut) {
  MakePersons(2);
  CPerson clash;
  clash.m_nID = PERSONSLIST_OK;
  Name(clash);
  m_list.AddTail(&clash);
  m_list.AddTail(m_persons.front().get());  // twice in the list
  auto d = Strip();
  EXPECT_EQ(d->m_listPortraits.GetCount(), 2);
  // The OK sprite must still point to its own image set, not to a portrait's.
  EXPECT_EQ(d->GetSprite(PERSONSLIST_OK)->m_pImageSet, d->GetImageSet(PERSONSLIST_OK));
  EXPECT_EQ(CaptionOf(*d, PERSONSLIST_OK), u"OK");
}

