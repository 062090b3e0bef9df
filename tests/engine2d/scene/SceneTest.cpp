/*
 * Drives the scene container through a CDDStaticScene: its factories make sprites, buttons,
 * primitives, image sets and tooltip bars, and the tests then look at lookup by id, depth,
 * visibility, deletion and the log. Image sets come first, since sprites take their cells from
 * them; objects built by hand must be added to the scene's maps, which the factories do
 * themselves. The render list is a snapshot, so it is built again before its contents are checked.
 * Much of the code is about ownership: who frees a sprite, a bar or a dialog, and which pointers
 * have to be cleared when it goes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine2d/image/ImageShrinkData.h"
#include "engine2d/scene/DDBkgnd.h"
#include "engine2d/scene/DDDialog.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/scene/ScenePieces.h"
#include "foundation/containers/IntList.h"
#include "foundation/containers/Pt2iList.h"
#include "foundation/geometry/Polygon.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "platform/Cursor.h"
#include "support/SceneFixtures.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"

using fixtures::CountedSprite;
using fixtures::MakeSet;

namespace {

// gtest constructs the fixture anew for each test, so each one starts with an empty scene and may
// use the same ids as its neighbours.
class SceneTest : public LogFileTest {
 protected:
  // A set of the scene, opaque, of one cell of w x h.
  CDDImageSet* AddSet(int id, int w, int h, int cols = 1) {
    // The set has one row of cols cells. Tests that press buttons ask for three columns, because a
    // pressed button moves to column 1 and needs a cell there.
    CDDImageSet* p = MakeSet(id, 1, cols, w, h);
    // The set goes straight into the scene's list, which is what makes it reachable by id for
    // GetImageSet and for the factories that take a set id.
    scene.m_listImageSets.m_lstSets.push_back(p);
    return p;
  }
  // Returns the ids in drawing order, the lowest depth first. It reads whatever the last build
  // left in the list, so call BuildRenderList or PrepareForRendering before it. Ids are unique
  // only within one kind of object, so a test that uses this gives its sprites, texts and
  // primitives different ids.
  std::vector<int> RenderIds() {
    std::vector<int> ids;
    for (int i = 0; i < scene.GetRenderCount(); ++i) ids.push_back(scene.GetRenderObj(i)->m_nID);
    return ids;
  }

  CDDStaticScene scene;
};

// A dialog that counts its deletion.
struct CountedDialog : CDDDialog {
  // pDeaths is borrowed and written in the destructor, so the counter has to outlive the dialog.
  explicit CountedDialog(int* pDeaths) : CDDDialog(CPoint2i(0, 0), 3, false), m_pDeaths(pDeaths) {}
  ~CountedDialog() override { ++*m_pDeaths; }
  int* m_pDeaths;
};

}  // namespace

// The digit in a factory name does not mean the same for each kind: for sprites 1 takes a set id
// and 2 a set pointer, while for buttons 1 takes the pointer and 2 the id. Mixing them up is easy
// when adding cases here.
TEST_F(SceneTest, FactoriesPlaceStoreAndLookUp) {
  CDDImageSet* set = AddSet(7, 10, 10, 3);
  CDDSprite* a = scene.NewSprite2(set, 1, 100, 40, -1);
  EXPECT_EQ(a->m_nZ, 40);  // z -1: the y
  CDDSprite* b = scene.NewSprite1(7, 2, 5, 6, 3);
  EXPECT_EQ(b->m_pImageSet, set);
  EXPECT_EQ(b->m_nZ, 3);
  a->SetVisible(false);
  // For a child, x and y are offsets from the parent: 100 + 1 and 40 + 2 give (101, 42).
  CDDSprite* child = scene.NewSprite2(a, set, 3, 1, 2, -1);
  EXPECT_EQ(child->GetPosition(), CPoint2i(101, 42));
  EXPECT_EQ(child->m_nZ, 42);                      // the offset y plus the parent's z
  EXPECT_FALSE(scene.GetSpriteState(3).bVisible);  // the parent is hidden
  CDDSprite* child2 = scene.NewSprite1(b, 7, 4, 0, 0, 0);
  EXPECT_TRUE(scene.GetSpriteState(4).bVisible);
  EXPECT_EQ(child2->GetParent(), b);

  CDDCmdBtn* cmb = scene.NewCmb2(7, 10, 0, 0, -1);
  CDDRolloverCmdBtn* roll = scene.NewRolloverCmb2(7, 11, 0, 30, -1, true, CPoint2i(1, 1));
  // The slave button belongs to sprite a, which is hidden by now, so it starts hidden too. It
  // still enters the roll-over list, which then holds two entries; the plain button cmb is not one
  // of them.
  CDDSprite* slave = scene.NewSlaveRolloverCmb(a, set, 12, 0, 0, 0, false, CPoint2i(0, 0));
  EXPECT_EQ(roll->m_nZ, 30);
  EXPECT_TRUE(cmb->m_dwFlags & RF_CMDBTN);
  EXPECT_FALSE(scene.GetSpriteState(12).bVisible);
  EXPECT_EQ(scene.m_listRollovers.GetCount(), 2);
  EXPECT_TRUE(scene.m_listRollovers.Contains(slave));

  for (int id : {1, 2, 3, 4, 10, 11, 12}) EXPECT_NE(scene.GetSprite(id), nullptr) << id;
  EXPECT_EQ(scene.GetSprite(99), nullptr);
  EXPECT_EQ(scene.GetImageSet(7), set);
  EXPECT_EQ(scene.GetImageSet(8), nullptr);
  // Sprite 1 exists, but text blocks are kept in a map of their own, so the same id finds nothing
  // there.
  EXPECT_EQ(scene.GetTextBlock(1), nullptr);

  const CSpriteState st = scene.GetSpriteState(2);
  EXPECT_TRUE(st.bExists);
  EXPECT_EQ(st.nX, 5);
  EXPECT_EQ(st.nY, 6);
  EXPECT_EQ(st.nColumn, 0);
  // GetSpriteState returns a value, not a pointer, so an unknown id is reported through bExists.
  EXPECT_FALSE(scene.GetSpriteState(99).bExists);
}

// The second argument of DeleteSprite decides ownership: true frees the sprite with its children
// and returns null, false only takes it out of the map and hands it back.
TEST_F(SceneTest, DeleteSpriteTakesTheSubtreeOrOnlyTheOne) {
  CDDImageSet* set = AddSet(1, 10, 10, 3);
  int deaths = 0;
  // The three form a chain, root over mid over leaf, each adding one to the same counter when it
  // is destroyed.
  auto* root = new CountedSprite(&deaths, 1, 0, 0, 0, set);
  auto* mid = new CountedSprite(&deaths, 2, 0, 0, 0, set, root);
  auto* leaf = new CountedSprite(&deaths, 3, 0, 0, 0, set, mid);
  for (CDDSprite* p :
       {static_cast<CDDSprite*>(root), static_cast<CDDSprite*>(mid), static_cast<CDDSprite*>(leaf)})
    scene.m_mapSprites.Add(p);
  CDDSprite* other = scene.NewSprite2(set, 4, 0, 0, 0);

  // Without deletion only that sprite leaves the map; the caller owns it.
  EXPECT_EQ(scene.DeleteSprite(2, false), mid);
  EXPECT_EQ(scene.GetSprite(2), nullptr);
  // Taking out mid leaves its child in the map, so a lookup by id does not depend on the parent
  // being there.
  EXPECT_EQ(scene.GetSprite(3), leaf);
  // mid has to be back in the map before root is deleted. Otherwise it would count as taken out,
  // survive the deletion and leave the counter short of 3.
  scene.m_mapSprites.Add(mid);

  EXPECT_EQ(scene.DeleteSprite(1, true), nullptr);
  EXPECT_EQ(deaths, 3);
  // Only sprite 4 is left, which stands outside the tree.
  EXPECT_EQ(scene.m_mapSprites.GetCount(), 1);
  EXPECT_EQ(scene.GetSprite(4), other);
  EXPECT_EQ(scene.DeleteSprite(1, true), nullptr);  // absent: nothing

  // A child the map no longer holds belongs to whoever took it out: it stays alive.
  CDDSprite* parent = scene.NewSprite2(set, 5, 0, 0, 0);
  CDDSprite* taken = scene.NewSprite2(parent, set, 6, 0, 0, 0);
  EXPECT_EQ(scene.DeleteSprite(6, false), taken);
  scene.DeleteSprite(5, true);
  // Deleting the parent clears the link in the surviving child, which would otherwise point to
  // freed memory.
  EXPECT_EQ(taken->GetParent(), nullptr);
  // The scene gave this sprite up when it was taken out with false, so the test has to free it.
  delete taken;
}

// Three places refer to a sprite beside the sprite map: the roll-over list, the button groups and
// the current tooltip pointer. Each must forget a sprite that is deleted.
TEST_F(SceneTest, DeletingARolloverButtonOrATooltipOwnerLeavesNoDanglingPointer) {
  CDDImageSet* set = AddSet(1, 10, 10, 3);
  CDDRolloverCmdBtn* roll = scene.NewRolloverCmb1(set, 1, 0, 0, 0, false, CPoint2i(0, 0));
  CDDCmdBtn* grouped = scene.NewCmb1(set, 2, 0, 0, 0);
  scene.SetButtonGroup(roll, 4);
  scene.SetButtonGroup(grouped, 4);
  CDDSprite* tipOwner = scene.NewSprite2(set, 3, 0, 0, 0);
  CTextBlock tmpl;
  scene.SetSpriteTooltip(tipOwner, &tmpl, 0, 0);
  // Makes the owner's bar the current tooltip by hand, so that deleting the owner has a pointer to
  // clear.
  scene.m_pTooltipSprite = tipOwner->GetTooltipSprite();

  scene.DeleteSprite(1, true);
  EXPECT_EQ(scene.m_listRollovers.GetCount(), 0);
  scene.DeleteSprite(3, true);
  EXPECT_EQ(scene.m_pTooltipSprite, nullptr);
  // A new sprite under the old button id is no button of the group.
  scene.NewSprite2(set, 1, 0, 0, 0);
  // Groups are stored by sprite id. If the entry of the deleted button had stayed, this call would
  // reach the plain sprite that now carries id 1.
  scene.SetGroupPressed(4, true);
  EXPECT_EQ(scene.GetSpriteState(1).nColumn, 0);
  EXPECT_EQ(grouped->GetColumn(), 1);
  scene.BuildRenderList();
  // The two are the grouped button and the new sprite 1; the tooltip owner and its bar are gone.
  EXPECT_EQ(scene.GetRenderCount(), 2);
}

// A new sprite takes over an id that is in use: the map then answers with the newcomer, and the
// earlier sprite is freed without its children.
TEST_F(SceneTest, ASpriteMadeUnderAnIdInUseFreesTheEarlierOne) {
  CDDImageSet* set = AddSet(1, 10, 10, 3);
  int deaths = 0;
  auto* earlier = new CountedSprite(&deaths, 1, 0, 0, 0, set);
  scene.m_mapSprites.Add(earlier);
  CDDSprite* child = scene.NewSprite2(earlier, set, 2, 0, 0, 0);
  CDDSprite* later = scene.NewSprite2(set, 1, 5, 5, 0);
  EXPECT_EQ(deaths, 1);
  EXPECT_EQ(scene.GetSprite(1), later);
  // The child stays in the scene (and is freed with it), without its freed parent.
  EXPECT_EQ(scene.GetSprite(2), child);
  EXPECT_EQ(child->GetParent(), nullptr);
  // A replaced roll-over button or tooltip owner leaves no pointer behind.
  scene.NewRolloverCmb1(set, 3, 0, 0, 0, false, CPoint2i(0, 0));
  CDDSprite* tipOwner = scene.NewSprite2(set, 4, 0, 0, 0);
  CTextBlock tmpl;
  scene.SetSpriteTooltip(tipOwner, &tmpl, 0, 0);
  scene.m_pTooltipSprite = tipOwner->GetTooltipSprite();
  // Reusing ids 3 and 4 must do the same clearing as DeleteSprite, although no delete call is made
  // here.
  scene.NewSprite2(set, 3, 0, 0, 0);
  scene.NewSprite2(set, 4, 0, 0, 0);
  EXPECT_EQ(scene.m_listRollovers.GetCount(), 0);
  EXPECT_EQ(scene.m_pTooltipSprite, nullptr);
  scene.BuildRenderList();
  // Sprites 1 to 4 are each drawn once; the replaced ones are no longer in the list.
  EXPECT_EQ(scene.GetRenderCount(), 4);
}

TEST_F(SceneTest, RenderListHoldsTheVisibleObjectsInDepthOrder) {
  CDDImageSet* set = AddSet(1, 10, 10);
  CDDSprite* hidden = scene.NewSprite2(set, 1, 0, 0, 50);
  scene.NewSprite2(hidden, set, 2, 0, 0, 1);  // hidden with its parent
  CDDSprite* shownChild = scene.NewSprite2(hidden, set, 3, 0, 5, 2);
  hidden->SetVisible(false);
  // The order matters: hiding the parent hides its children as well, so the child has to be shown
  // afterwards. From then on its own flag decides, whatever the parent's.
  shownChild->SetVisible(true);
  // Sprites 4 and 5 share depth 5, so their y settles it: 3 comes before 10, and sprite 5 is drawn
  // first.
  scene.NewSprite2(set, 4, 0, 10, 5);
  scene.NewSprite2(set, 5, 0, 3, 5);
  auto* text = new CTextBlock;
  text->m_nID = 6;
  text->m_nZ = 2;
  scene.m_mapTextBlocks.Add(text);
  auto* hiddenText = new CTextBlock;
  hiddenText->m_nID = 7;
  hiddenText->m_dwFlags |= RF_HIDDEN;
  scene.m_mapTextBlocks.Add(hiddenText);
  scene.NewLine(8, {0, 0}, {5, 5}, 0, 1000);
  scene.NewRect(9, CRect2i(0, 0, 5, 5), 0, -1);
  CPt2iList pts;
  pts.AddTail(CPoint2i(1, 1));
  CPolygon poly;
  poly.Set(pts, CPoint2i(0, 0));
  scene.NewPoly(10, poly, 0, 3)->m_dwFlags |= RF_HIDDEN;
  CTextBlock tmpl;
  scene.m_pTooltipSprite = scene.NewTooltipSprite(&tmpl, 0, 0);
  scene.PrepareForRendering();
  EXPECT_EQ(RenderIds(), (std::vector<int>{9, 6, 5, 4, 3, 8}));
  // Once visible, the bar is drawn last because of its very high depth, and it shows up under its
  // id -1.
  scene.m_pTooltipSprite->SetVisible(true);
  scene.BuildRenderList();
  EXPECT_EQ(RenderIds(), (std::vector<int>{9, 6, 5, 4, 3, 8, -1}));
  // Seven entries have the indexes 0 to 6, so 7 is the first one past the end and gives null.
  EXPECT_EQ(scene.GetRenderObj(7), nullptr);
  // The tooltip is not the scene's: its owner (here the test) deletes it.
  CDDSprite* tip = scene.m_pTooltipSprite;
  // The pointer is cleared before the bar is freed, so the scene is not left holding a deleted
  // sprite.
  scene.m_pTooltipSprite = nullptr;
  DeleteTooltipBar(tip);
}

// The point (12, 12) lies in each of the three 20 x 20 sprites, which start at 0, 5 and 10, so
// only depth and the tie rules decide between them.
TEST_F(SceneTest, HitTestPicksTheSpriteDrawnOnTop) {
  CDDImageSet* set = AddSet(1, 20, 20);
  scene.NewSprite2(set, 1, 0, 0, 5);
  scene.NewSprite2(set, 2, 5, 5, 9);  // highest z
  scene.NewSprite2(set, 3, 10, 10, 1);
  EXPECT_EQ(scene.GetSpriteAtPoint({12, 12}, false, nullptr, false, false)->m_nID, 2);
  scene.GetSprite(2)->SetVisible(false);
  EXPECT_EQ(scene.GetSpriteAtPoint({12, 12}, false, nullptr, false, false)->m_nID, 1);
  scene.GetSprite(3)->SetZOrder(5);  // equal z: the greater y wins
  EXPECT_EQ(scene.GetSpriteAtPoint({12, 12}, false, nullptr, false, false)->m_nID, 3);
  EXPECT_EQ(scene.GetSpriteAtPoint({50, 50}, true, nullptr, false, false), nullptr);

  // Equal z, y and x: the greater id.
  scene.NewSprite2(set, 20, 10, 10, 5);
  EXPECT_EQ(scene.GetSpriteAtPoint({12, 12}, false, nullptr, false, false)->m_nID, 20);

  // The list holds pairs of first and last id to leave out, both ends included. The pair 10 to 20
  // rules out sprite 20, so sprite 3, next in the order, is hit.
  CIntList ranges;
  for (int v : {10, 20, 40}) ranges.AddTail(v);
  EXPECT_EQ(scene.GetSpriteAtPoint({12, 12}, false, &ranges, false, false)->m_nID, 3);
  // The call shortens the caller's own list when its count is odd, so a list passed in may come
  // back changed.
  EXPECT_EQ(ranges.GetCount(), 2);  // the odd 40 is gone
  EXPECT_EQ(ranges.GetLast(), 20);
  ranges.RemoveAll();
  // The pair 3, 3 leaves out a single id and 15 to 25 covers sprite 20. Sprite 2 is hidden, so
  // sprite 1 remains.
  for (int v : {3, 3, 15, 25}) ranges.AddTail(v);
  EXPECT_EQ(scene.GetSpriteAtPoint({12, 12}, false, &ranges, false, false)->m_nID, 1);
}

// The hit test goes by each sprite's own visibility, just as the render list does, so what is
// drawn can also be clicked.
TEST_F(SceneTest, HiddenParentsVisibleChildIsStillHit) {
  CDDImageSet* set = AddSet(1, 10, 10);
  CDDSprite* parent = scene.NewSprite2(set, 1, 0, 0, 0);
  CDDSprite* child = scene.NewSprite2(parent, set, 2, 20, 0, 0);
  parent->SetVisible(false);
  child->SetVisible(true);
  EXPECT_EQ(scene.GetSpriteAtPoint({25, 5}, false, nullptr, false, false), child);
  EXPECT_EQ(scene.GetSpriteAtPoint({5, 5}, false, nullptr, false, false), nullptr);
}

TEST_F(SceneTest, PrimitivesGeometry) {
  CRenderLine* line = scene.NewLine(1, {10, 40}, {2, 8}, 0xFF, -1);
  EXPECT_EQ(line->m_ptStart, CPoint2i(10, 40));
  EXPECT_EQ(line->m_ptEnd, CPoint2i(2, 8));
  // The line runs up and to the left, yet the bounds come out ordered, with left below right and
  // top below bottom.
  EXPECT_EQ(line->GetBounds().ToString(), std::string("(l:2,t:8,r:10,b:40)"));
  // With depth -1 the line takes 40, the greater y of its two ends.
  EXPECT_EQ(line->m_nZ, 40);
  CRenderRect* rect = scene.NewRect(2, CRect2i(3, 4, 13, 24), 0, 7);
  EXPECT_EQ(rect->GetBounds().ToString(), std::string("(l:3,t:4,r:13,b:24)"));
  EXPECT_EQ(rect->m_nZ, 7);
  CPt2iList pts;
  for (CPoint2i p : {CPoint2i(5, 9), CPoint2i(-2, 30), CPoint2i(8, 12)}) pts.AddTail(p);
  CPolygon poly;
  poly.SetFromList(pts);
  CRenderPoly* rp = scene.NewPoly(3, poly, 0, -1);
  // The box spans the extreme points as they are: x from -2 to 8 and y from 9 to 30, with nothing
  // added on the right or bottom.
  EXPECT_EQ(rp->GetBounds().ToString(), std::string("(l:-2,t:9,r:8,b:30)"));
  // Unlike the line, the polygon takes the top of its bounds as its depth when -1 is passed.
  EXPECT_EQ(rp->m_nZ, 9);
  EXPECT_EQ(rp->m_polygon.GetCount(), 3);

  scene.DeleteLine(1, false);
  EXPECT_EQ(scene.m_listLines.GetCount(), 0);
  // DeleteLine with false has only unlinked the line, so the pointer is still valid here and has
  // to be freed by the test.
  delete line;
  scene.DeleteLine(1, true);  // absent: nothing
}

TEST_F(SceneTest, ImageSetsFromFiles) {
  ASSERT_TRUE(fixtures::WriteBmp("pic.bmp", 30, 20));
  ASSERT_TRUE(fixtures::WriteBmp32("alpha32.bmp", 8, 8));
  // The failures logged at level 100 get past a threshold of 99, so the text checks at the end can
  // find them.
  g_nLogThreshold = 99;
  ASSERT_EQ(OpenLogFile("result.txt"), S_OK);

  // The numbers after the file are set id, rows and columns: a 30 x 20 picture in 2 rows and 3
  // columns gives cells of 10 x 10.
  CDDImageSet* set = scene.NewImageSet("pic.bmp", 5, 2, 3, nullptr, true);
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->m_nCellWidth, 10);
  EXPECT_EQ(set->m_nCellHeight, 10);
  EXPECT_EQ(set->m_dwFlags, IMGSET_COLORKEY);
  // The same id again gives the first set and loads nothing.
  EXPECT_EQ(scene.NewImageSet("missing.bmp", 5, 1, 1, nullptr, false), set);
  // A 32-bit picture makes an alpha set without colour key.
  EXPECT_EQ(scene.NewImageSet("alpha32.bmp", 6, 1, 1, nullptr, true)->m_dwFlags, IMGSET_ALPHA);

  // A picture that cannot be loaded: a blank 4 x 4 picture, logged at level 100.
  CDDImageSet* blank = scene.NewImageSet("nothere.bmp", 7, 1, 2, nullptr, true);
  ASSERT_NE(blank, nullptr);
  // The picture of 4 x 4 is still divided as asked: 4 / 2 columns makes cells 2 wide.
  EXPECT_EQ(blank->m_nCellWidth, 2);
  EXPECT_EQ(blank->m_pImage->m_nFormat, IMGFMT_BGRA32);
  // The colour key was asked for, but the blank picture is 32-bit, and alpha takes its place.
  EXPECT_EQ(blank->m_dwFlags, IMGSET_ALPHA);

  // A shrink-data file that is missing: no set, no sprite.
  EXPECT_EQ(scene.NewImageSet("pic.bmp", 8, 1, 1, "pic.isd", false), nullptr);
  // The failed call registers nothing under id 8.
  EXPECT_EQ(scene.GetImageSet(8), nullptr);
  EXPECT_EQ(scene.NewSprite3("nothere.bmp", 9, 1, 0, 1, 0, 0, 0, false), nullptr);  // 0 rows
  // After the file come set id, sprite id, rows, columns, x, y and z. One row of three columns
  // makes cells of 10 x 20, and z -1 takes the y, 5.
  CDDSprite* s = scene.NewSprite3("pic.bmp", 10, 2, 1, 3, 4, 5, -1, false);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->m_nWidth, 10);
  EXPECT_EQ(s->m_nHeight, 20);
  EXPECT_EQ(s->m_nZ, 5);
  // Without a parent the child factory makes nothing, even though set 10 could be found.
  EXPECT_EQ(scene.NewChildSprite3(nullptr, "pic.bmp", 10, 3, 1, 3, 0, 0, 0, false), nullptr);
  CDDSprite* c = scene.NewChildSprite3(s, "pic.bmp", 10, 3, 1, 3, 1, 1, 0, false);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->GetPosition(), CPoint2i(5, 6));
  // The button factories take no rows or columns; a plain button's picture is cut into two
  // columns, a roll-over button's into three.
  EXPECT_EQ(scene.NewCmb3("pic.bmp", 11, 4, 0, 0, 0, false)->m_pImageSet->m_nCols, 2);
  EXPECT_EQ(
      scene.NewRolloverCmb3("pic.bmp", 12, 5, 0, 0, 0, false, false, {0, 0})->m_pImageSet->m_nCols,
      3);
  // An alpha set gets no blank picture in place of a missing file: the call fails and returns
  // null, unlike NewImageSet.
  EXPECT_EQ(scene.NewAlphaImageSet("pic.bmp", "nothere.bmp", 13, 1, 1), nullptr);

  const std::string log = Log();
  EXPECT_NE(log.find("Error in CDDScene::NewImageSet - loading image 'nothere.bmp' failed\n"),
            std::string::npos);
  EXPECT_NE(log.find("Error in NewImageSet: unable to find image shrink data file pic.isd\n"),
            std::string::npos);
  EXPECT_NE(log.find("Error in CDDScene::NewAlphaImageSet - loading images pic.bmp,nothere.bmp "
                     "failed\n"),
            std::string::npos);
}

TEST_F(SceneTest, ImageSetFromShrinkDataTakesTheUnpackedCellSize) {
  ASSERT_TRUE(fixtures::WriteBmp("packed.bmp", 16, 8));
  {
    // The inner block ends the stream's life before NewImageSet opens the same file for reading.
    CFileStream fs;
    ASSERT_TRUE(fs.Open("packed.isd", "wb"));
    int32_t head[3] = {1, 1, 2};
    fs.Write(head, sizeof head);
    // Three rectangles describe each cell: the cell in the unpacked sheet, the part of it that
    // holds pixels, and where that part lies in the packed picture. For the second cell, the 8 x 8
    // part at (44, 2) in the sheet is stored at (8, 0) in the 16 x 8 bitmap.
    const CRect2i rects[6] = {{0, 0, 40, 30},  {5, 5, 13, 13},  {0, 0, 8, 8},
                              {40, 0, 80, 30}, {44, 2, 52, 10}, {8, 0, 16, 8}};
    for (const CRect2i& r : rects) r.Write(fs);
  }
  {
    CFileStream fs;
    ASSERT_TRUE(fs.Open("bad.isd", "wb"));
    int32_t head[3] = {2, 1, 1};
    fs.Write(head, sizeof head);
  }
  CDDImageSet* set = scene.NewImageSet("packed.bmp", 1, 1, 2, "packed.isd", false);
  ASSERT_NE(set, nullptr);
  // The size comes from the first rectangle, 40 x 30. Dividing the packed picture by its two
  // columns would give only 8.
  EXPECT_EQ(set->m_nCellWidth, 40);
  EXPECT_EQ(set->m_nCellHeight, 30);
  ASSERT_NE(set->m_pShrinkData, nullptr);
  EXPECT_EQ(scene.NewImageSet("packed.bmp", 2, 1, 1, "bad.isd", false), nullptr);
}

TEST_F(SceneTest, ButtonGroups) {
  CDDImageSet* set = AddSet(1, 10, 10, 3);
  CDDCmdBtn* a = scene.NewCmb1(set, 1, 0, 0, 0);
  CDDCmdBtn* b = scene.NewCmb1(set, 2, 0, 0, 0);
  CDDCmdBtn* c = scene.NewCmb1(set, 3, 0, 0, 0);
  // Group -1 means no group, so it is refused and no entry is stored for the button.
  EXPECT_FALSE(scene.SetButtonGroup(a, -1));
  EXPECT_EQ(a->GetGroup(), -1);
  EXPECT_EQ(scene.m_mapButtonGroups.m_mapValues.size(), 0u);
  EXPECT_FALSE(scene.SetButtonGroup(nullptr, 1));
  EXPECT_TRUE(scene.SetButtonGroup(a, 1));
  EXPECT_TRUE(scene.SetButtonGroup(b, 1));
  EXPECT_TRUE(scene.SetButtonGroup(c, 2));
  EXPECT_EQ(b->GetGroup(), 1);
  // The map goes from sprite id to group number, so this puts the unknown id 99 in group 1.
  scene.m_mapButtonGroups.SetAt(99, 1);  // an id without a sprite is skipped
  scene.SetGroupPressed(1, true);
  EXPECT_TRUE(a->IsPressed() && b->IsPressed());
  EXPECT_FALSE(c->IsPressed());
  scene.SetGroupPressed(1, false);
  EXPECT_FALSE(a->IsPressed() || b->IsPressed());
}

// The platform keeps a display count, not a flag: each ShowCursor call moves it by one and returns
// the new value, and the cursor shows while it is 0 or more.
TEST_F(SceneTest, CursorVisibility) {
  // The two loops bring the count to -1 from any start. This one is needed for a count already far
  // below zero: from -5 the second loop alone would stop at -6.
  while (plat::ShowCursor(true) < 0) {
  }
  while (plat::ShowCursor(false) >= 0) {
  }
  const int base = plat::ShowCursor(true);  // back to 0
  ASSERT_EQ(base, 0);
  EXPECT_EQ(scene.SetCursorVisible(false), -1);
  // Two more calls take the count from -1 to -3, so SetCursorVisible has to step up several times
  // to reach 0.
  plat::ShowCursor(false);
  plat::ShowCursor(false);
  EXPECT_EQ(scene.SetCursorVisible(true), 0);
  // A call on a cursor that is already visible still counts up once, so the result is 1; hiding it
  // then has to go down twice to reach -1.
  EXPECT_EQ(scene.SetCursorVisible(true), 1);
  EXPECT_EQ(scene.SetCursorVisible(false), -1);
  // Brings the count back to the 0 it had when the checks began.
  plat::ShowCursor(true);
}

TEST_F(SceneTest, TooltipSpriteIsAHiddenBarWithACopiedCaption) {
  CTextBlock tmpl;
  tmpl.SetText(u"hint");
  tmpl.m_nFontID = 4;
  // This x must not reach the bar: the text and the font are copied from the template, while the
  // caption's place in the bar is fixed at (5, 5).
  tmpl.m_nX = 99;
  CDDImageSet* set = AddSet(1, 10, 10);
  CDDSprite* s = scene.NewSprite2(set, 1, 0, 0, 0);
  scene.SetSpriteTooltip(s, &tmpl, 30, 700);
  CDDSprite* tip = s->GetTooltipSprite();
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->m_nID, -1);
  EXPECT_EQ(tip->GetPosition(), CPoint2i(30, 700));
  EXPECT_EQ(tip->m_nZ, 32767);
  EXPECT_EQ(tip->m_nWidth, 970);
  EXPECT_EQ(tip->m_nHeight, 22);
  EXPECT_FALSE(tip->IsVisible());
  EXPECT_EQ(tip->m_pImageSet->m_dwFlags, IMGSET_ALPHA);
  EXPECT_EQ(tip->m_pImageSet->m_pImage->GetPixel(500, 10), 0u);
  ASSERT_NE(tip->GetCaption(), nullptr);
  EXPECT_EQ(std::u16string(tip->GetCaption()->GetText()), u"hint");
  EXPECT_EQ(tip->GetCaption()->m_nFontID, 4);
  EXPECT_EQ(tip->GetCaption()->m_nX, 5);
  EXPECT_EQ(tip->GetCaption()->m_nY, 5);
  // The bar hangs on its owner and is not in the sprite map, so its id -1 cannot be looked up.
  EXPECT_EQ(scene.GetSprite(-1), nullptr);
}

TEST_F(SceneTest, TooltipBarsOfOneFillShareOnePictureWhileAnyOfThemIsLeft) {
  CTextBlock tmpl;
  CDDImageSet* set = AddSet(1, 10, 10);
  CDDSprite* a = scene.NewSprite2(set, 1, 0, 0, 0);
  CDDSprite* b = scene.NewSprite2(set, 2, 20, 0, 0);
  scene.SetSpriteTooltip(a, &tmpl, 30, 700);
  scene.SetSpriteTooltip(b, &tmpl, 60, 710);
  // As a local, the dialog is destroyed before the fixture's scene, whose list holds the set its
  // sprites use.
  CDDDialog d(CPoint2i(0, 0), 3, false);
  CDDSprite* c = d.NewSprite2(set, 3, 0, 0, 0);
  d.SetSpriteTooltip(c, &tmpl, 2, 744);
  CDDSprite* tipA = a->GetTooltipSprite();
  CDDSprite* tipB = b->GetTooltipSprite();
  CDDSprite* tipC = c->GetTooltipSprite();
  ASSERT_TRUE(tipA && tipB && tipC);
  EXPECT_EQ(tipA->m_pImageSet, tipB->m_pImageSet) << "one picture for the scene's black bars";
  EXPECT_NE(tipA->m_pImageSet, tipC->m_pImageSet) << "the dialog's grey bar has its own";
  // Each bar stands where its owner put it, with its own caption.
  EXPECT_EQ(tipA->GetPosition(), CPoint2i(30, 700));
  // Sprite b stands at x 20, yet its bar is at 60, not 80: the position given is not an offset
  // from the owner.
  EXPECT_EQ(tipB->GetPosition(), CPoint2i(60, 710));
  EXPECT_NE(tipA->GetCaption(), tipB->GetCaption());

  // The picture outlives the bars let go before the last: a new tooltip and a deleted owner.
  scene.SetSpriteTooltip(a, &tmpl, 0, 0);
  EXPECT_EQ(scene.DeleteSprite(a->m_nID, true), nullptr);
  // Both bars that sprite a had are gone by now, so b's bar alone keeps the black picture alive.
  const CMyImage* pShared = tipB->m_pImageSet->m_pImage;
  ASSERT_NE(pShared, nullptr);
  EXPECT_EQ(pShared->m_nWidth, 970);
  EXPECT_EQ(pShared->m_nHeight, 22);
  for (int y = 0; y < 22; ++y)
    for (int x = 0; x < 970; x += 13) ASSERT_EQ(pShared->GetPixel(x, y), 0u) << x << "," << y;
  // A grey bar made after the first keeps its border and fill.
  CDDSprite* e = d.NewSprite2(set, 4, 0, 0, 0);
  d.SetSpriteTooltip(e, &tmpl, 2, 744);
  EXPECT_EQ(e->GetTooltipSprite()->m_pImageSet, tipC->m_pImageSet);
  // Replaces the bar that was the first to use the grey picture while e's bar still needs it. tipC
  // must not be used from here on.
  d.SetSpriteTooltip(c, &tmpl, 2, 744);
  const CMyImage* pGrey = e->GetTooltipSprite()->m_pImageSet->m_pImage;
  EXPECT_EQ(pGrey->GetPixelColor(0, 0), 0u);
  // The last pixel of a 970 x 22 picture is (969, 21). It is border, and (968, 20) is already
  // fill, so the border is one pixel wide.
  EXPECT_EQ(pGrey->GetPixelColor(969, 21), 0u);
  EXPECT_EQ(pGrey->GetPixelColor(5, 5), 0x646464u);
  EXPECT_EQ(pGrey->GetPixelColor(968, 20), 0x646464u);
}

TEST_F(SceneTest, BackgroundOfAStaticScene) {
  ASSERT_TRUE(fixtures::WriteBmp("bg.bmp", 64, 48));
  g_nLogThreshold = 99;
  ASSERT_EQ(OpenLogFile("result.txt"), S_OK);
  CDDBkgnd* bg = scene.NewBackground("bg.bmp");
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(bg->GetWidth(), 64);
  EXPECT_EQ(bg->GetHeight(), 48);
  EXPECT_TRUE(bg->m_bVisible);
  // The buffer is made by InitBuffer, not when the background is loaded.
  EXPECT_FALSE(bg->HasBuffer());
  EXPECT_EQ(bg->m_pImageSet->m_dwFlags, 0u);
  EXPECT_EQ(scene.NewBackground("gone.bmp"), nullptr);
  // The failed load has also removed the earlier background, so bg must not be used after it.
  EXPECT_EQ(scene.GetBackground(), nullptr);
  EXPECT_NE(Log().find("Failed to create background from bitmap gone.bmp.\n"), std::string::npos);
  EXPECT_EQ(scene.m_nType, SCENE_TYPE_STATIC);
}

TEST_F(SceneTest, BackgroundBufferCopiesTheSourceScaled) {
  // A 24-bit 40 x 20 picture whose left half is red and right half blue.
  auto* pic = new CMyImage;
  // Create takes the height before the width; 120 is the row size in bytes, 40 pixels of 3 bytes.
  EXPECT_TRUE(pic->Create(20, 40, 120, IMGFMT_BGR24));
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) pic->SetPixel(x, y, x < 20 ? 0x0000FFu : 0xFF0000u);
  CDDBkgnd bg(pic);
  EXPECT_EQ(bg.m_pImageSet->m_dwFlags, 0u);
  const CRect2i viewport(100, 100, 110, 105);
  // Ten pixels take 30 bytes, and 2 more pad the row to a multiple of four.
  EXPECT_EQ(bg.InitBuffer(&viewport, 10 * 3 + 2, IMGFMT_BGR24), 0);
  ASSERT_TRUE(bg.HasBuffer());
  // The buffer has the viewport's size but starts at (0, 0), while the viewport rectangle keeps
  // its place on the screen.
  EXPECT_EQ(bg.m_pBufferRect->ToString(), std::string("(l:0,t:0,r:10,b:5)"));
  EXPECT_TRUE(bg.m_pViewportRect->SameSides(viewport));
  const CRect2i whole(0, 0, 40, 20);
  // The scale is 4 to 1, so buffer column 1 falls in the red half (source x below 20) and column
  // 8, near source x 32, in the blue half.
  EXPECT_EQ(bg.UpdateBuffer(&whole), S_OK);  // shrunk to 10 x 5
  const CMyImage* buf = bg.m_pBufferSet->m_pImage;
  EXPECT_EQ(buf->GetPixelColor(1, 1), 0x0000FFu);
  EXPECT_EQ(buf->GetPixelColor(8, 3), 0xFF0000u);
  // This source has the buffer's own size of 10 x 5 and lies wholly in the blue half, so the pixel
  // that was red must turn blue.
  const CRect2i right(20, 0, 30, 5);
  EXPECT_EQ(bg.UpdateBuffer(&right), S_OK);  // unscaled
  EXPECT_EQ(buf->GetPixelColor(1, 1), 0xFF0000u);
  // A buffer that could not be made: nothing to draw into.
  EXPECT_EQ(bg.InitBuffer(&viewport, 4, IMGFMT_BGR24), 0);
  EXPECT_EQ(bg.UpdateBuffer(&whole), E_FAIL);
  // A 32-bit picture is drawn with its alpha.
  CDDBkgnd bg32(fixtures::MakeImage(2, 2));
  EXPECT_EQ(bg32.m_pImageSet->m_dwFlags, IMGSET_ALPHA);
}

TEST_F(SceneTest, DestructionDeletesEverythingWhateverTheTreeOrder) {
  // The counters stand outside the block because the destructors write to them when the scene goes
  // at its closing brace.
  int sprites = 0, dialogs = 0;
  {
    CDDStaticScene s;
    CDDImageSet* set = MakeSet(1, 1, 3, 10, 10);
    s.m_listImageSets.m_lstSets.push_back(set);
    // A parent with a higher id than its child, a roll-over parent and a slave button.
    auto* parent = new CountedSprite(&sprites, 9, 0, 0, 0, set);
    s.m_mapSprites.Add(parent);
    s.m_mapSprites.Add(new CountedSprite(&sprites, 2, 0, 0, 0, set, parent));
    CDDRolloverCmdBtn* roll = s.NewRolloverCmb1(set, 5, 0, 0, 0, false, {0, 0});
    // Here the parent has the lower id, 5 against 6, the reverse of 9 and 2 above. A walk in id
    // order thus meets one child before its parent and the other after it.
    s.m_mapSprites.Add(new CountedSprite(&sprites, 6, 0, 0, 0, set, roll));
    s.NewSlaveRolloverCmb(parent, set, 7, 0, 0, 0, false, {0, 0});
    // The line and the rectangle may both have id 1, since each kind is stored separately.
    s.NewLine(1, {0, 0}, {1, 1}, 0, 0);
    s.NewRect(1, CRect2i(0, 0, 1, 1), 0, 0);
    auto* tb = new CTextBlock;
    tb->m_nID = 3;
    s.m_mapTextBlocks.Add(tb);
    // The scene takes over the dialog and has to delete it; the test keeps no pointer.
    s.SetDialog(new CountedDialog(&dialogs));
  }
  // The counted sprites are 9, 2 and 6. A lower number would mean a leak, a higher one a double
  // deletion.
  EXPECT_EQ(sprites, 3);
  EXPECT_EQ(dialogs, 1);
}
