/*
 * Checks two battle pop-ups: the army message with its portrait, and the division info with its
 * bars and value rows. The message tests pair the pop-up with an interface button, which it hides
 * while open and gives back when destroyed. The division tests build a small force, set its
 * values, and then open the pop-up from one of its units. Most checks read sprite and text states,
 * while the last test composes a real frame and reads pixels. The variant has to be set before a
 * pop-up is built, since pictures and layout depend on it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "CampaignDlgTestSupport.h"
#include "campaigndlg/DlgBttlArmyPopupMsg.h"
#include "campaigndlg/DlgBttlDivisionInfo.h"
#include "persons/Person.h"
#include "support/BattleForces.h"

namespace {

// Supplies the two things the pop-ups are opened from: an interface button with a child sprite,
// and a division whose units can be changed before the pop-up reads them.
class BattlePopupTest : public CampaignDlgTest {
 protected:
  // A scene-like holder of an interface button, as the battle keeps one.
  struct Interface {
    // The holder has to live as long as the pop-up under test, because the pop-up works on the
    // holder's button until it is destroyed.
    CDDDialog holder{CPoint2i(0, 0), 0, false};
    CDDCmdBtn* pButton = nullptr;
    Interface() {
      const std::string path = FILE_AddVariantFolder("images\\cmn\\cmn_btn_ok.bmp");
      pButton = holder.NewCmb3(path.c_str(), 1, 1, 40, 600, 10, false);
      holder.NewChildSprite3(pButton, path.c_str(), 2, 2, 1, 2, 5, 5, 1, false);
    }
    // The child is sprite 2 of the holder. Tests look at it as well as the button, because hiding
    // the button has to hide its parts too.
    CDDSprite* Child() const { return holder.GetSprite(2); }
  };

  // A division of n units under a general (or none) with the unit of its general first.
  struct Division {
    BattleForces forces;
    CPerson general;
    CDivision* pDiv = nullptr;
    CBattalion* pBatt = nullptr;
    Division(bool bGeneral, int nUnits) {
      general.m_nID = 7;
      general.m_nTroopType = 2;  // cavalry: 40 troops at most
      // The division is given the address of this struct's own general, so a Division has to stay
      // where it was constructed and must not be copied or moved.
      pDiv = forces.AddDivision(0, 0, bGeneral ? &general : nullptr);
      pBatt = forces.AddBattalion(pDiv, 0, 0, nUnits);
      // The pop-up is opened from a unit and reaches the division through this pointer. A unit
      // without it gives an empty pop-up.
      for (CUnit* u : BattleForces::Units(pBatt)) u->m_pDivision = pDiv;
    }
    CUnit* Lead() const { return BattleForces::Units(pBatt).front(); }
  };

  // Tests set the values of the unit and its division first and open a new pop-up after a change,
  // so that the bars are built from the new values.
  static std::unique_ptr<CDlgBttlDivisionInfo> Info(CUnit* pUnit) {
    return std::make_unique<CDlgBttlDivisionInfo>(pUnit, CDlgBttlDivisionInfo::GetBackground().c_str(),
                                                  CDlgBttlDivisionInfo::GetPosition(1024, 768));
  }
};

}  // namespace

TEST_F(BattlePopupTest, ThePlainPopupCarriesThePortraitAndClosesOnClicksAndEsc) {
  for (EGameVariant v : {EGameVariant::Brask, EGameVariant::Irda}) {
    UseVariant(v);
    NewLog();
    const std::string portrait =
        FILE_AddVariantFolder("images\\cmn\\portraits\\cmn_icon_Portrait0Mini.bmp");
    CDlgBttlArmyPopupMsg d;
    d.SetPortrait(portrait.c_str());
    EXPECT_FALSE(HasLoadError(NewLog())) << VariantName(v);
    EXPECT_EQ(d.m_nType, 3);
    EXPECT_EQ(d.m_rect.m_nLeft, 750);
    EXPECT_EQ(d.m_rect.m_nTop, 490);
    EXPECT_EQ(d.GetSpriteState(6).bExists, v == EGameVariant::Brask) << "the stamp";
    ASSERT_EQ(d.m_pPortraitSprite, d.GetSprite(ARMYPOPUP_PORTRAIT));
    // The portrait sits 3 pixels in from the pop-up's corner on both axes: 750 + 3 and 490 + 3.
    EXPECT_EQ(d.GetSpriteState(ARMYPOPUP_PORTRAIT).nX, 753);
    EXPECT_EQ(d.GetSpriteState(ARMYPOPUP_PORTRAIT).nY, 493);
    EXPECT_EQ(d.GetSpriteState(ARMYPOPUP_PORTRAIT).nZ, 32667);
    EXPECT_EQ(d.GetImageSet(ARMYPOPUP_PORTRAIT)->m_nCols, v == EGameVariant::Irda ? 2 : 3);
  }
  for (UINT msg : {plat::WM_LBUTTONDOWN, plat::WM_RBUTTONDOWN, plat::WM_KEYDOWN}) {
    CDlgBttlArmyPopupMsg d;
    // 27 is the key code of Esc. The point (760, 500) lies inside the pop-up, whose corner is
    // (750, 490).
    Send(d, msg, msg == plat::WM_KEYDOWN ? 27 : 0, At({760, 500}));
    EXPECT_TRUE(d.IsCloseRequested()) << msg;
  }
}

TEST_F(BattlePopupTest, TheOwnerButtonIsHiddenWhileOpenAndShownAfterwardsByVariant) {
  // The rows fit this rule: in Brask and Ulvo the button comes back when the portrait did not take
  // its place, whatever showOnClose says; in Irda it comes back when showOnClose is set. Irda also
  // keeps the portrait in the pop-up even when takePlace is set.
  struct {
    EGameVariant variant;
    bool takePlace, showOnClose;
    bool portraitAtButton, shownAfter;
  } cases[] = {
      {EGameVariant::Brask, true, true, true, false},  {EGameVariant::Brask, false, false, false, true},
      {EGameVariant::Irda, true, true, false, true},   {EGameVariant::Irda, false, false, false, false},
      {EGameVariant::Ulvo, true, false, true, false},
  };
  CPerson person;
  person.m_nID = 3;
  for (const auto& c : cases) {
    UseVariant(c.variant);
    // Each case gets a fresh button, since the pop-up of the case before leaves its button shown
    // or hidden.
    Interface ui;
    const std::string bkgnd = FILE_GetFileName(3724);
    const std::string image = FILE_AddVariantFolder("images\\cmn\\cmn_icon_stamp.bmp");
    auto d = std::make_unique<CDlgBttlArmyPopupMsg>(&person, ui.pButton, bkgnd.c_str(),
                                                    image.c_str(), CPoint2i(200, 100),
                                                    CPoint2i(260, 150), c.takePlace,
                                                    c.showOnClose);
    const std::string where = std::string(VariantName(c.variant)) + " " +
                              std::to_string(c.takePlace) + std::to_string(c.showOnClose);
    // The picture's point is a screen position and is not added to the pop-up's corner (200, 100).
    EXPECT_EQ(d->GetSpriteState(ARMYPOPUP_PICTURE).nX, 260) << where;
    EXPECT_EQ(d->GetSpriteState(ARMYPOPUP_PICTURE).nY, 150) << where;
    ASSERT_NE(d->m_pPortraitSprite, nullptr) << where;
    const CPoint2i portrait = d->m_pPortraitSprite->GetPosition();
    EXPECT_EQ(portrait == CPoint2i(40, 600), c.portraitAtButton) << where;
    if (!c.portraitAtButton) {
      // A portrait that does not go to the button stands in the pop-up, at the corner plus (15,
      // 50): 200 + 15 and 100 + 50.
      EXPECT_EQ(portrait, CPoint2i(215, 150)) << where;
    }
    // Hidden, and nothing of the interface shows it or its parts while the pop-up is open.
    EXPECT_FALSE(ui.pButton->IsVisible()) << where;
    ui.pButton->SetVisible(true);
    EXPECT_FALSE(ui.pButton->IsVisible()) << where;
    EXPECT_FALSE(ui.Child()->IsVisible()) << where;
    // Destroying the pop-up is what gives the button back, so the state afterwards can be read
    // only from here on.
    d.reset();
    EXPECT_EQ(ui.pButton->IsVisible(), c.shownAfter) << where;
    EXPECT_EQ(ui.Child()->IsVisible(), c.shownAfter) << where;
    ui.pButton->SetVisible(!c.shownAfter);
    EXPECT_EQ(ui.pButton->IsVisible(), !c.shownAfter) << where << ": active again";
  }
}

TEST_F(BattlePopupTest, TheTalkBubbleShowsWhenItsPictureLoads) {
  const std::string bkgnd =
      FILE_AddVariantFolder("images\\cmn\\portraits\\cmn_icon_Portrait0Medium.bmp");
  const std::string bubble =
      FILE_AddVariantFolder("Images\\bttl\\interface\\bttl_dlg_popup_talk_bubble.bmp");
  CDlgBttlArmyPopupMsg d(bkgnd.c_str(), bubble.c_str(), {100, 200}, {180, 150});
  // The log is read before the second pop-up below is built, because the picture of that one
  // cannot load.
  EXPECT_FALSE(HasLoadError(NewLog()));
  EXPECT_FALSE(d.GetSpriteState(6).bExists) << "no stamp on the talking portrait";
  EXPECT_EQ(d.GetSpriteState(ARMYPOPUP_PICTURE).nX, 180);
  EXPECT_EQ(d.GetSpriteState(ARMYPOPUP_PICTURE).nY, 150);
  EXPECT_EQ(d.GetSpriteState(ARMYPOPUP_PICTURE).nZ, 50);
  // A bubble picture that cannot be loaded just leaves the picture sprite out. This constructor
  // takes no button, so the owner stays null.
  CDlgBttlArmyPopupMsg none(bkgnd.c_str(), "no\\such_bubble.bmp", {100, 200}, {180, 150});
  EXPECT_FALSE(none.GetSpriteState(ARMYPOPUP_PICTURE).bExists);
  EXPECT_EQ(none.m_pOwnerSprite, nullptr);
}

TEST_F(BattlePopupTest, MoraleBandsFatigueRowsAndHealthColumns) {
  // The band is the morale divided by 800 and cut to a whole number, at most 4: 1599 gives 1, 3199
  // gives 3, and 9000 would give 11 but stays at 4.
  struct {
    int morale, band;
  } bands[] = {{0, 0}, {799, 0}, {800, 1}, {1599, 1}, {1600, 2}, {2400, 3}, {3199, 3}, {3200, 4},
               {9000, 4}};
  for (const auto& b : bands) {
    Division div(true, 20);
    div.pDiv->m_nMorale = b.morale;
    EXPECT_EQ(Info(div.Lead())->GetSpriteState(DIVINFO_MORALE_BAR).nColumn, b.band) << b.morale;
  }
  // The bar has 29 rows. The values fit fatigue x 29 / 10000, cut to a whole number and held
  // within 0 to 28: 5000 gives 14.5 and so row 14, while 10000 would give 29 and stays at 28.
  struct {
    int fatigue, row;
  } rows[] = {{-50, 0}, {0, 0}, {5000, 14}, {9999, 28}, {10000, 28}, {250000, 28}};
  for (const auto& r : rows) {
    Division div(true, 20);
    div.pDiv->m_nFatigue = r.fatigue;
    EXPECT_EQ(Info(div.Lead())->GetSpriteState(DIVINFO_FATIGUE_BAR).nRow, r.row) << r.fatigue;
  }
  // The health bar's columns follow its own picture's 20 columns.
  struct {
    int hp, column;
  } health[] = {{500, 0}, {250, 10}, {0, 19}, {-10, 19}, {900, 0}};
  for (const auto& h : health) {
    Division div(true, 20);
    div.Lead()->m_nStrength = h.hp;
    EXPECT_EQ(Info(div.Lead())->GetSpriteState(DIVINFO_HEALTH_BAR).nColumn, h.column) << h.hp;
  }
  // No unit at all counts as no health, so the last column is chosen.
  EXPECT_EQ(CDlgBttlDivisionInfo::GetHealthColumn(nullptr, 20), 19);
  EXPECT_EQ(CDlgBttlDivisionInfo::GetFatigueRow(5000, 0), 0) << "a bar without rows";
  // The troops' share: 20 of the cavalry's 40 is half the bar's 29 rows gone.
  Division half(true, 20);
  // The row is 29 times the missing share, less 1, then rounded: 29 x 0.5 - 1 = 13.5 gives 14.
  EXPECT_EQ(Info(half.Lead())->GetSpriteState(DIVINFO_MORALE_BAR).nRow, 14);
  Division full(true, 40);
  // With no troops missing the same sum gives -1, which is held at row 0.
  EXPECT_EQ(Info(full.Lead())->GetSpriteState(DIVINFO_MORALE_BAR).nRow, 0);
}

TEST_F(BattlePopupTest, TheBarsOfEachVariantAndTheIrdaOrderPicture) {
  // A negative y counts up from the portrait's bottom edge: -22 puts the top of the bar 22 pixels
  // above it. Measuring from the bottom keeps the numbers valid for portraits of different
  // heights.
  struct {
    EGameVariant v;
    int moraleRows;
    CPoint2i morale;  // relative to the portrait, its bottom from the portrait's height h
    bool health;
  } cases[] = {
      {EGameVariant::Pemra, 30, {25, -22}, true},
      {EGameVariant::Brask, 29, {25, -22}, true},
      {EGameVariant::Ozul, 20, {27, -22}, false},
      {EGameVariant::Ulvo, 20, {2, -29}, false},
  };
  for (const auto& c : cases) {
    UseVariant(c.v);
    NewLog();
    Division div(true, 20);
    // 2000 / 800 = 2.5, so the variants that show a band take column 2. The others stay at column
    // 0, which a morale below 800 could not tell apart.
    div.pDiv->m_nMorale = 2000;
    auto d = Info(div.Lead());
    const std::string log = NewLog();
    EXPECT_FALSE(HasLoadError(log)) << VariantName(c.v) << log;
    const CSpriteState portrait = d->GetSpriteState(DIVINFO_PORTRAIT);
    EXPECT_EQ(portrait.nX - d->m_rect.m_nLeft, 60);
    EXPECT_EQ(portrait.nY - d->m_rect.m_nTop, 20);
    const int h = d->GetSprite(DIVINFO_PORTRAIT)->m_nHeight;
    const CSpriteState bar = d->GetSpriteState(DIVINFO_MORALE_BAR);
    EXPECT_EQ(bar.nX - portrait.nX, c.morale.m_nX) << VariantName(c.v);
    EXPECT_EQ(bar.nY - portrait.nY, h + c.morale.m_nY) << VariantName(c.v);
    EXPECT_EQ(d->GetImageSet(DIVINFO_MORALE_SET)->m_nRows, c.moraleRows);
    EXPECT_EQ(bar.nColumn, c.health ? 2 : 0) << "only Pemra and Brask show the morale band";
    EXPECT_EQ(d->GetSpriteState(DIVINFO_HEALTH_BAR).bExists, c.health);
    EXPECT_EQ(d->GetSpriteState(DIVINFO_FATIGUE_BAR).bExists, c.health);
    EXPECT_FALSE(d->GetSpriteState(DIVINFO_ORDER).bExists);
    EXPECT_EQ(d->GetTextBlockState(DIVINFO_FIRST_ROW_TEXT).nX - d->m_rect.m_nLeft,
              c.v == EGameVariant::Ulvo ? 135 : 165);
    // Brask leaves the health and fatigue bars out once the general's unit is gone; Pemra keeps
    // them, the health bar empty.
    div.Lead()->m_bAlive = false;
    auto gone = Info(div.Lead());
    EXPECT_TRUE(gone->GetSpriteState(DIVINFO_MORALE_BAR).bExists);
    // This holds for Ozul and Ulvo too, as they have no health bar even while the unit lives.
    EXPECT_EQ(gone->GetSpriteState(DIVINFO_HEALTH_BAR).bExists, c.v == EGameVariant::Pemra);
    if (c.v == EGameVariant::Pemra) {
      EXPECT_EQ(gone->GetSpriteState(DIVINFO_HEALTH_BAR).nColumn, 19);
    }
  }

  UseVariant(EGameVariant::Irda);
  // An order is matched as a whole number and not bit by bit: 3 is 1 and 2 together, yet it gets
  // picture set 24 and not 21 or 22. The same set serves for 0 and 512.
  struct {
    int order, set;
  } orders[] = {{1, 21}, {2, 22}, {16, 20}, {64, 25}, {128, 23}, {256, 26}, {65536, 27},
                {512, 24}, {0, 24}, {3, 24}};
  for (const auto& o : orders) {
    Division div(false, 10);
    BattleForces::SetOrder(div.pDiv, o.order);
    auto d = Info(div.Lead());
    EXPECT_EQ(d->m_rect.m_nLeft, 213);
    const CDDSprite* p = d->GetSprite(DIVINFO_ORDER);
    ASSERT_NE(p, nullptr) << o.order;
    // Comparing the image set pointers shows which picture was chosen without looking at pixels.
    EXPECT_EQ(p->m_pImageSet, d->GetImageSet(o.set)) << o.order;
    EXPECT_EQ(p->m_nX - d->GetSprite(DIVINFO_PORTRAIT)->m_nX, 46);
    EXPECT_FALSE(d->GetSpriteState(DIVINFO_MORALE_BAR).bExists);
    EXPECT_EQ(d->GetTextBlockState(DIVINFO_FIRST_ROW_TEXT).nY - d->m_rect.m_nTop, 40);
  }
}

TEST_F(BattlePopupTest, ValueRowsAndTheGenericCaptain) {
  Division div(false, 10);
  int n = 0;
  for (CUnit* u : BattleForces::Units(div.pBatt)) {
    // The units alternate between two values, and n moves on only in the last statement so that
    // both fields use the same step. Ten units give five of each strength, 150 and 160, hence the
    // average of 155 in the last row.
    u->m_dMorale = 3000.0 + 300 * (n % 2);
    u->m_nFatigue = 1000;
    u->m_nStrength = 150 + 10 * (n++ % 2);
  }
  auto d = Info(div.Lead());
  EXPECT_FALSE(HasLoadError(NewLog()));
  EXPECT_FALSE(HasMissingText(NewLog()));
  // No general: the generic captain's portrait, with an empty caption.
  ASSERT_NE(d->GetImageSet(DIVINFO_PORTRAIT), nullptr);
  EXPECT_EQ(CaptionOf(*d, DIVINFO_PORTRAIT), u"");
  const CDivision::SStatusAverages avg = div.pDiv->ComputeStatusAverages();
  // Morale and combat strength are taken from the division's own methods, so this checks what the
  // pop-up shows and not how those figures are computed.
  const std::u16string expected[] = {
      DLG_Decimal(avg.nMorale / 30), DLG_Decimal(1000 / 50), u"100", u"10",
      DLG_Decimal(div.pDiv->GetCombatStrength(true, true)), u"155"};
  // Rows are laid out by measured text: a value starts 10 pixels after its label ends, and the
  // next row starts 5 pixels below the label's height. The expected y is therefore summed up row
  // by row instead of being fixed.
  int y = d->GetTextBlockState(DIVINFO_FIRST_ROW_TEXT).nY;
  for (int i = 0; i < DIVINFO_ROWS; ++i) {
    const CTextBlockState label = d->GetTextBlockState(DIVINFO_FIRST_ROW_TEXT + 2 * i);
    const CTextBlockState value = d->GetTextBlockState(DIVINFO_FIRST_ROW_TEXT + 2 * i + 1);
    ASSERT_TRUE(label.bExists && value.bExists) << i;
    EXPECT_EQ(value.strText, expected[i]) << i;
    EXPECT_EQ(label.nY, y) << i;
    EXPECT_EQ(value.nY, y);
    const CSize2i size = GAME_GetTextSize(d->GetTextBlock(DIVINFO_FIRST_ROW_TEXT + 2 * i), 0, false);
    EXPECT_EQ(value.nX, label.nX + size.m_nCX + 10);
    y += size.m_nCY + 5;
  }
  EXPECT_EQ(d->GetTextBlockState(DIVINFO_FIRST_ROW_TEXT).strText, u"Morale:");
  // With an average of 0 the morale row would match even if the pop-up had read nothing.
  EXPECT_NE(avg.nMorale, 0);

  // A unit without a division: an empty pop-up that still closes.
  CUnit loose;
  auto empty = Info(&loose);
  EXPECT_FALSE(empty->GetSpriteState(DIVINFO_PORTRAIT).bExists);
  EXPECT_FALSE(empty->GetTextBlockState(DIVINFO_FIRST_ROW_TEXT).bExists);
  Send(*empty, plat::WM_RBUTTONDOWN, 0, At({500, 300}));
  EXPECT_TRUE(empty->IsCloseRequested());
}

TEST_F(BattlePopupTest, TheComposedFrameShowsTheChosenBarCells) {
  // Bars whose every cell has a colour of its own, so the frame tells which cell is drawn.
  auto colour = [](int row, int col) { return MakeColorValue(10 + 7 * row, 40 * col + 20, 99); };
  auto write = [&](const char* rel, int cw, int ch, int cols, int rows) {
    CMyImage img;
    // Height comes before width here, and the stride is three bytes per pixel: the morale picture
    // is 4 x 29 = 116 high, 10 x 5 = 50 wide, with 150 bytes to a line.
    ASSERT_TRUE(img.Create(ch * rows, cw * cols, cw * cols * 3, IMGFMT_BGR24));
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < cols; ++c)
        for (int y = 0; y < ch; ++y)
          for (int x = 0; x < cw; ++x) img.SetPixel(c * cw + x, r * ch + y, colour(r, c));
    ASSERT_EQ(img.Save(plat::ResolvePath(FILE_AddVariantFolder(rel).c_str()).c_str()), S_OK);
  };
  // The files have to be in place before the pop-up loads them. Their grids match what the bars
  // choose from: five morale bands by 29 troop rows, 29 fatigue rows, and 20 health columns.
  write("images\\bttl\\interface\\bttl_icon_IfcMoraleStrengthBar.bmp", 10, 4, 5, 29);
  write("images\\bttl\\interface\\bttl_icon_IfcFatigueBar.BMP", 40, 3, 1, 29);
  write("images\\bttl\\interface\\bttl_icon_IfcHealthBar.bmp", 6, 20, 20, 1);

  BufferRenderer screen(1024, 768);
  g_pRenderer = &screen;
  Division div(true, 30);  // a quarter of the cavalry's 40 missing: row 29 x 0.25 - 1, rounded
  // 2500 / 800 = 3.125, so the band is column 3.
  div.pDiv->m_nMorale = 2500;
  div.pDiv->m_nFatigue = 3500;  // row 10
  div.Lead()->m_nStrength = 300;  // column 19 - 11 = 8
  auto d = Info(div.Lead());
  screen.Compose(*d);
  // Samples the middle of the sprite, well inside the cell that is drawn. A missing sprite gives
  // 0, which differs from the bar colours because each of them has 99 as its third part.
  auto pixelOf = [&](int32_t id) {
    const CDDSprite* p = d->GetSprite(id);
    return p ? screen.m_pImageBuffer->GetPixelColor(p->m_nX + p->m_nWidth / 2,
                                                    p->m_nY + p->m_nHeight / 2)
             : 0u;
  };
  EXPECT_EQ(pixelOf(DIVINFO_MORALE_BAR), colour(6, 3));
  EXPECT_EQ(pixelOf(DIVINFO_FATIGUE_BAR), colour(10, 0));
  EXPECT_EQ(pixelOf(DIVINFO_HEALTH_BAR), colour(0, 8));
  // The bars belong to the portrait: hiding it hides them in the frame too.
  d->GetSprite(DIVINFO_PORTRAIT)->SetVisible(false);
  // The pixels come from the composed buffer, so hiding the portrait shows there only after
  // composing again.
  screen.Compose(*d);
  EXPECT_NE(pixelOf(DIVINFO_MORALE_BAR), colour(6, 3));
  // Put the set's own pictures back for the other tests.
  std::string error;
  ASSERT_TRUE(sampledata::WriteCampaignDialogPictures(Folder(), &error)) << error;
}
