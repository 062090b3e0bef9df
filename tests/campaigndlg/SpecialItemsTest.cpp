/*
 * Checks the special-items strip, the two item pop-ups and the visitor's question by building each
 * dialog from items or persons made in the test and reading back its sprites and texts. The strip
 * tests fill the fixture's items first and then open the dialog, whose place width follows the
 * small picture's width. Input goes in as clicks, keys and frames, and the results are read from
 * the dialog's public state. The game variant matters too: it decides which panels and lines
 * appear, so it is set before a dialog is built.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "CampaignDlgTestSupport.h"
#include "campaigndlg/DDDlgSpecialItemsList.h"
#include "campaigndlg/DlgNonVendorVisitor.h"
#include "campaigndlg/DlgSpecialItem.h"
#include "campaigndlg/DlgSpecialItemInfo.h"
#include "persons/SpecialItem.h"

namespace {

class SpecialItemsTest : public CampaignDlgTest {
 protected:
  // n items with ids 1..; with a width, each has its own picture whose small form is that wide
  // (three cells), else the dummy picture.
  void MakeItems(int n, int nMiniWidth = 0) {
    // With nMiniWidth at 0 no file is written and m_szImageFile stays untouched, which is what
    // leads to the dummy picture.
    for (int i = 0; i < n; ++i) {
      auto p = std::make_unique<CSpecialItem>();
      p->m_nID = i + 1;
      p->m_strName = "Crown of Brenn";
      if (nMiniWidth > 0) {
        char rel[96];
        std::snprintf(rel, sizeof rel, "Brask\\images\\cmn\\specialitems\\item%dMini.bmp", i);
        CMyImage img;
        // Height, width and bytes per row: for a cell width of 70 the sheet is 210 pixels wide at
        // 630 bytes a row.
        ASSERT_TRUE(img.Create(40, nMiniWidth * 3, nMiniWidth * 3 * 3, IMGFMT_BGR24));
        ASSERT_EQ(img.Save(plat::ResolvePath(rel).c_str()), S_OK);
        // The item names item0.bmp while only item0Mini.bmp was written: the strip derives the
        // small picture's name from the full one.
        std::snprintf(p->m_szImageFile, sizeof p->m_szImageFile,
                      "Brask\\images\\cmn\\specialitems\\item%d.bmp", i);
      }
      // Stored before the move below, after which p is null.
      m_items.push_back(p.get());
      m_owned.push_back(std::move(p));
    }
  }
  std::unique_ptr<CDDDlgSpecialItemsList> Strip() {
    const std::string bkgnd = FILE_AddVariantFolder("Images\\wrld\\dlg_bkgnd_default.bmp");
    const std::string upper =
        FILE_AddVariantFolder("Images\\cmn\\dlg_special_items_upper_layer_big.bmp");
    // Called before the dialog is built, so that the test's next reading covers the building of
    // this strip.
    NewLog();
    return std::make_unique<CDDDlgSpecialItemsList>(
        CPoint2i(72, 211), m_items, bkgnd.c_str(), upper.c_str(),
        "LOCALTEXT_Ulvo_DIALOG_SPECIALITEMS_LIST_LABEL_FROM_ENEMY", CPoint2i(246, 242));
  }
  static int FirstX(const CDDDlgSpecialItemsList& d) {
    return d.m_listItemSprites.m_lstSprites.front()->m_nX;
  }

  // Declared before m_items and so destroyed after it; the list never owns an item, and clearing
  // it deletes none.
  std::vector<std::unique_ptr<CSpecialItem>> m_owned;
  std::list<CSpecialItem*> m_items;
  // Screen x of the first item: 72 for the dialog plus 115 within it, 187.
  static constexpr int kLeft = 72 + 115;
};

}  // namespace

TEST_F(SpecialItemsTest, StripShowsFiveItemsAndSlidesByOneItem) {
  MakeItems(7, 70);
  auto d = Strip();
  EXPECT_FALSE(HasLoadError(NewLog()));
  EXPECT_EQ(d->m_nType, 72);
  EXPECT_EQ(d->GetTextBlockState(0).strText, u"Taken from the enemy");
  EXPECT_EQ(d->GetSpriteState(ITEMSLIST_OK).nX, 72 + 333);
  EXPECT_EQ(d->GetSpriteState(ITEMSLIST_PREV).nX, 72 + 96);
  EXPECT_EQ(d->GetSpriteState(ITEMSLIST_PREV).nY, 211 + 298 - 124);
  EXPECT_EQ(d->GetSpriteState(ITEMSLIST_NEXT).nX, 72 + 96 + 225);
  EXPECT_TRUE(d->GetSpriteState(ITEMSLIST_STAMP).bExists);
  EXPECT_TRUE(d->GetSpriteState(ITEMSLIST_BOX_PANEL).bExists);
  // One place is the small picture's width plus ITEMSLIST_GAP, here 70 + 23.
  ASSERT_EQ(d->m_nPlaceWidth, 93);
  EXPECT_EQ(d->GetSpriteState(1).nY, 211 + 55 + 44);
  EXPECT_EQ(d->GetSpriteState(2).nX, kLeft + 93);
  // Seven items for five places: the sixth is built but waits outside until the strip moves.
  EXPECT_FALSE(d->GetSpriteState(6).bVisible);

  Up(*d, Centre(*d, ITEMSLIST_NEXT));
  ASSERT_TRUE(d->m_bScrolling);
  std::vector<int> xs;
  // Three steps of 25 and a last one cut to 18 add up to the place width of 93, so the strip does
  // not overshoot.
  for (int f = 0; f < 4; ++f) {
    Frame(*d, 34);
    xs.push_back(FirstX(*d));
  }
  EXPECT_EQ(xs, (std::vector<int>{kLeft - 25, kLeft - 50, kLeft - 75, kLeft - 93}));
  EXPECT_EQ(d->m_nFirstShown, 1);
  EXPECT_TRUE(d->GetSpriteState(6).bVisible);
  // The keys only show the arrows pressed; OK closes.
  Send(*d, plat::WM_KEYDOWN, plat::VK_RIGHT, 0);
  // The right key presses the PREV arrow, the one on the left, and sliding is left to the mouse.
  EXPECT_EQ(d->GetSpriteState(ITEMSLIST_PREV).nColumn, 2);
  Send(*d, plat::WM_KEYUP, plat::VK_RIGHT, 0);
  EXPECT_EQ(d->GetSpriteState(ITEMSLIST_PREV).nColumn, 0);
  Up(*d, Centre(*d, ITEMSLIST_OK));
  EXPECT_TRUE(d->IsCloseRequested());
}

TEST_F(SpecialItemsTest, FiveItemsHaveNoArrowsAndTheLetteredPanelsStayInTheirVariants) {
  MakeItems(5);
  auto d = Strip();
  EXPECT_FALSE(HasLoadError(NewLog()));
  EXPECT_FALSE(d->GetSpriteState(ITEMSLIST_NEXT).bExists);
  EXPECT_FALSE(d->GetSpriteState(ITEMSLIST_PREV).bExists);
  // With exactly five items everything fits, so the arrows are not created at all rather than
  // hidden.
  EXPECT_EQ(d->m_listItemSprites.GetCount(), 5);
  // The dummy's small picture stands for items without one.
  EXPECT_EQ(d->m_nPlaceWidth, d->GetSprite(1)->m_nWidth + ITEMSLIST_GAP);
  // The previous test finds the stamp and the box panel under the fixture's starting variant;
  // these two variants must open without them. The variant is switched before Strip, which looks
  // up its file names by variant.
  for (EGameVariant v : {EGameVariant::Irda, EGameVariant::Ulvo}) {
    UseVariant(v);
    auto u = Strip();
    EXPECT_FALSE(u->GetSpriteState(ITEMSLIST_STAMP).bExists);
    EXPECT_FALSE(u->GetSpriteState(ITEMSLIST_BOX_PANEL).bExists);
    EXPECT_EQ(CaptionOf(*u, ITEMSLIST_OK), u"OK");
  }
  // An empty strip, and items whose ids are the dialog's own.
  m_items.clear();
  // With no item there is no picture to measure, so the place width falls back to a constant.
  EXPECT_EQ(Strip()->m_nPlaceWidth, ITEMSLIST_EMPTY_PLACE);
  // An item with the OK button's id is left out, or it would take over the button's sprite. The
  // image-set check below shows that OK kept its own.
  CSpecialItem clash;
  clash.m_nID = ITEMSLIST_OK;
  m_items.push_back(&clash);
  auto c = Strip();
  EXPECT_EQ(c->m_listItemSprites.GetCount(), 0);
  EXPECT_EQ(c->GetSprite(ITEMSLIST_OK)->m_pImageSet, c->GetImageSet(ITEMSLIST_OK));
}

TEST_F(SpecialItemsTest, ItemPopupsShowPictureBonusAndDescription) {
  MakeItems(1);
  CSpecialItem& item = *m_owned.front();
  item.m_strDescriptionKey = "LOCALTEXT_Irda_PERSON_FICTIONAL_DESC";
  NewLog();
  CDlgSpecialItem d(10023, &item);
  EXPECT_FALSE(HasLoadError(NewLog()));
  EXPECT_EQ(d.m_nType, 65);
  const CSpriteState pic = d.GetSpriteState(SPECIALITEM_PICTURE);
  EXPECT_EQ(pic.nX, 213 + 55);
  EXPECT_EQ(pic.nY, 171 + 55);
  // An item without a picture of its own shows the dummy item.
  EXPECT_EQ(d.GetSprite(SPECIALITEM_PICTURE)->m_nWidth, 100);
  const CSpriteState bonus = d.GetSpriteState(SPECIALITEM_BONUS);
  EXPECT_EQ(bonus.nX, pic.nX);
  // The bonus panel stands 30 pixels below the 100-pixel picture: 226 + 100 + 30 = 356.
  EXPECT_EQ(bonus.nY, pic.nY + 100 + 30);
  const CTextBlockState text = d.GetTextBlockState(SPECIALITEM_TXT_DESCRIPTION);
  EXPECT_EQ(text.nX, bonus.nX + d.GetSprite(SPECIALITEM_BONUS)->m_nWidth + 5);
  EXPECT_EQ(text.nY, bonus.nY);
  // Text that does not fit the box is cut and ends in dots. The subtraction needs a text of at
  // least three characters, since a smaller size would wrap round and make substr throw.
  EXPECT_EQ(text.strText.substr(text.strText.size() - 3), u"...") << "cut to 210 x 100";
  EXPECT_TRUE(d.GetSpriteState(6).bExists) << "the stamp";
  Click(d, CPoint2i(400, 400));
  EXPECT_TRUE(d.IsCloseRequested());

  // The second form: the person who brought it and the text beside his portrait.
  CPerson daughter;
  daughter.m_nID = 9;
  Name(daughter);
  // The form with a person uses other sprite ids for picture and bonus, because the portrait is
  // sprite 0. The item's picture still keeps its height, 171 + 55.
  CDlgSpecialItem dowry(10024, &item, &daughter, 0,
                        "LOCALTEXT_STD_EVENTS_GENERAL_INFO_SPECIAL_ITEM_DAUGHTER");
  EXPECT_FALSE(HasLoadError(NewLog()));
  EXPECT_EQ(dowry.m_nType, 65);
  EXPECT_EQ(dowry.GetTextBlockState(0).strText, u"Your daughter brings a treasure.");
  EXPECT_EQ(dowry.GetSpriteState(0).nY, 171 + 180) << "the portrait keeps its place";
  EXPECT_EQ(dowry.GetSpriteState(SPECIALITEM_PICTURE_WITH_PERSON).nY, 171 + 55);
  EXPECT_TRUE(dowry.GetSpriteState(SPECIALITEM_BONUS_WITH_PERSON).bExists);

  CDlgSpecialItemInfo info(&item);
  EXPECT_FALSE(HasLoadError(NewLog()));
  EXPECT_EQ(info.m_nType, DIALOG_TYPE_CLICKABLE_IMAGE);
  EXPECT_EQ(info.GetSpriteState(SPECIALITEMINFO_PICTURE).nX, 213 + 50);
  const CTextBlockState name = info.GetTextBlockState(SPECIALITEMINFO_TXT_NAME);
  const CTextBlockState desc = info.GetTextBlockState(SPECIALITEMINFO_TXT_DESCRIPTION);
  EXPECT_EQ(name.strText, u"Crown of Brenn");
  EXPECT_GT(desc.nY, name.nY) << "the texts stand apart";
  EXPECT_EQ(desc.strText.substr(0, 8), u"A person");
  // Calls Init again on a dialog that is already built. The count must stay at two, so a repeated
  // call adds nothing.
  info.Init();
  EXPECT_EQ(info.m_mapSprites.GetCount(), 2) << "built once: the picture and the stamp";
}

TEST_F(SpecialItemsTest, VisitorLinesFollowTheAmountAndHisStatus) {
  CPerson visitor;
  visitor.m_nID = 9;
  Name(visitor);
  // Each row gives a variant, status flags and amount, then the lines expected. An amount of -1
  // means none: status 64 then brings the gold line. Status 8192 with an amount adds the cost line
  // in Brask, but not in Irda.
  const struct {
    const char* name;
    EGameVariant variant;
    uint32_t status;
    int amount;
    bool goldLine, amountLine, costLine;
  } cases[] = {
      {"no amount", EGameVariant::Brask, 0, -1, false, false, false},
      {"asks for gold", EGameVariant::Brask, 64, -1, true, false, false},
      {"amount", EGameVariant::Brask, 0, 300, false, true, false},
      {"fee", EGameVariant::Brask, 8192, 300, false, true, true},
      {"fee in Irda", EGameVariant::Irda, 8192, 300, false, true, false},
  };
  for (const auto& c : cases) {
    // Variant and status are both set before the dialog is built, since its lines are chosen from
    // them.
    UseVariant(c.variant);
    visitor.m_dwStatusFlags = c.status;
    NewLog();
    CDlgNonVendorVisitor d(&visitor, c.amount, true, 0);
    EXPECT_FALSE(HasLoadError(NewLog())) << c.name;
    EXPECT_EQ(d.m_nType, 49) << c.name;
    EXPECT_EQ(d.GetTextBlockState(VISITOR_TXT_QUESTION).strText, u"Will you hear what he offers?");
    EXPECT_EQ(d.GetTextBlockState(VISITOR_TXT_GOLD_REQUESTED).bExists, c.goldLine) << c.name;
    EXPECT_EQ(d.GetTextBlockState(VISITOR_TXT_AMOUNT).bExists, c.amountLine) << c.name;
    EXPECT_EQ(d.GetTextBlockState(VISITOR_TXT_COST).bExists, c.costLine) << c.name;
    // The texts are compared only where the line is expected to exist.
    if (c.amountLine) {
      EXPECT_EQ(d.GetTextBlockState(VISITOR_TXT_AMOUNT).strText, u"300");
    }
    if (c.costLine) {
      EXPECT_EQ(d.GetTextBlockState(VISITOR_TXT_COST).strText, u"250");
    }
  }
  // The answer is the confirmation's.
  CDlgNonVendorVisitor d(&visitor, -1, true, 0);
  Type(d, "y");
  EXPECT_TRUE(d.IsCloseRequested());
  EXPECT_TRUE(d.m_bYes);
}
