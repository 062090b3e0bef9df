/*
 * Tests the picker that lists a folder's replay files and gives back one name. Each case puts
 * files on disk, builds a picker over the folder, sends it mouse messages and reads its fields.
 * Sprites 0 to 4 are OK, Cancel, random, up and down; entries are buttons numbered from 5, with at
 * most eight visible, so m_nFirstRow and m_nSelectedRow hold sprite ids and 5 means the first
 * entry. Files stay until the suite ends, so cases use separate folder names, or repeat one to
 * list the same files again.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "DialogTestSupport.h"
#include "dialogs/DDDlgFileSelection.h"

namespace {

class FileSelectionTest : public DialogTest {
 protected:
  // A folder of the suite with the files (game path with backslashes, ending in one).
  static std::string Folder(const std::string& name, const std::vector<std::string>& files) {
    // This Folder hides the base's one without parameters. The picker gets the game path with
    // backslashes, while the files are written through the resolved path of the platform.
    const std::string game = std::string(FILE_GetReplayFolder()) + name + "\\";
    const std::string real = plat::ResolvePath(game.c_str());
    EXPECT_TRUE(plat::CreateDirectories(real.c_str()));
    // Files already in the folder are left alone, so a call with an empty list just returns the
    // path of an earlier folder. Each stream is a temporary and closes before the next file is
    // begun.
    for (const std::string& f : files) std::ofstream(real + "/" + f) << "replay";
    return game;
  }
  // With bKeep the entries show their names with the extension; without it the extension is cut.
  std::unique_ptr<CDDDlgFileSelection> Picker(const std::string& folder, bool bKeep = false,
                                              const char* pszExt = "rpd") {
    return std::make_unique<CDDDlgFileSelection>(
        CPoint2i(200, 150), s_pManager->GetTextBlockByTag("LOCALTEXT_Irda_BTTLREPLAY_SEL_MSG"),
        folder.c_str(), pszExt, bKeep);
  }
  // Counting starts at 10 so that every name up to 90 files has two digits and the alphabetical
  // order is also the numerical one.
  static std::vector<std::string> Numbered(int n) {
    std::vector<std::string> out;
    for (int i = 0; i < n; ++i) out.push_back("battle" + std::to_string(10 + i) + ".rpd");
    return out;
  }
  // The entries of the visible rows, top to bottom.
  static std::vector<std::u16string> Visible(const CDDDlgFileSelection& d) {
    std::vector<std::u16string> out;
    // The cast relies on every sprite from id 5 up being an entry's command button; the lower ids
    // are the picker's own buttons.
    for (const auto& [id, p] : d.m_mapSprites.m_mapSprites)
      if (id >= 5 && p->IsVisible())
        out.push_back(static_cast<CDDCmdBtn*>(p)->m_pNormalCaption->GetText());
    return out;
  }
  // r counts visible rows from 0 at the top, not entries, so after scrolling the same r hits
  // another entry.
  static CPoint2i Row(const CDDDlgFileSelection& d, int r) {
    return d.GetRowPosition(r) + CPoint2i(20, 10);
  }
};

}  // namespace

TEST_F(FileSelectionTest, ScrollsTenEntriesAndChoosesTheRowUnderTheMouse) {
  auto d = Picker(Folder("ten", Numbered(10)));
  EXPECT_FALSE(HasLoadError(NewLog()));
  EXPECT_EQ(d->m_nType, 25);
  EXPECT_EQ(d->GetTextBlockState(0).strText, u"Choose a replay");
  EXPECT_EQ(d->m_listEntries.GetCount(), 10);
  EXPECT_EQ(d->m_nFirstRow, 5);
  EXPECT_EQ(Visible(*d).size(), 8u);
  EXPECT_EQ(Visible(*d).front(), u"battle10");
  // Places are relative to the picker's origin (200, 150): rows start 34 to the right and 54 below
  // it and lie 25 apart, so the second entry is at y 229.
  EXPECT_EQ(d->GetSpriteState(5).nX, 234);
  EXPECT_EQ(d->GetSpriteState(6).nY, 150 + 54 + 25);
  EXPECT_EQ(CaptionOf(*d, 0), u"OK");
  EXPECT_EQ(CaptionOf(*d, 1), u"Cancel");
  EXPECT_EQ(d->m_pRandomButton, nullptr);

  Click(*d, Centre(*d, 3));  // up at the top
  EXPECT_EQ(d->m_nFirstRow, 5);
  // Ten entries in eight rows leave two steps: the first row goes from 5 to 7, which shows
  // battle12 to battle19.
  for (int i = 0; i < 3; ++i) Click(*d, Centre(*d, 4));
  EXPECT_EQ(d->m_nFirstRow, 7) << "two steps down, the third does nothing";
  EXPECT_EQ(Visible(*d).front(), u"battle12");
  EXPECT_EQ(Visible(*d).back(), u"battle19");
  EXPECT_EQ(d->GetSpriteState(7).nY, 150 + 54) << "the new first row at the top";
  EXPECT_EQ(d->GetSpriteState(4).nColumn, 0) << "released";
  Click(*d, Centre(*d, 3));
  EXPECT_EQ(d->m_nFirstRow, 6);
  // With 6 as the first row, visible row 7 is sprite 13. That is the ninth entry (13 - 5 = 8,
  // counted from 0), so the name at the end is battle18.
  Click(*d, Row(*d, 7));
  EXPECT_EQ(d->m_nSelectedRow, 13);
  EXPECT_EQ(d->GetSpriteState(13).nColumn, 1);
  Click(*d, Row(*d, 2));
  EXPECT_EQ(d->GetSpriteState(13).nColumn, 0) << "one pressed row";
  Click(*d, Row(*d, 7));
  // A click on a row only selects it; the picker closes and reports a choice when OK is clicked.
  EXPECT_FALSE(d->IsCloseRequested());
  Click(*d, Centre(*d, 0));
  EXPECT_TRUE(d->IsCloseRequested());
  EXPECT_TRUE(d->m_bChosen);
  EXPECT_FALSE(d->m_bRandom);
  EXPECT_STREQ(d->m_szName, "battle18");
}

TEST_F(FileSelectionTest, FewFilesEmptyNamesAndCancel) {
  auto d = Picker(Folder("few", {"battle1.rpd", ".rpd", "notes.txt"}));
  // A file called just ".rpd" stays in the list with an empty caption once its extension is cut,
  // while notes.txt is filtered out by its extension.
  EXPECT_EQ(Visible(*d), (std::vector<std::u16string>{u"", u"battle1"}))
      << "listing order; extension cut";
  Click(*d, Centre(*d, 4));
  Click(*d, Centre(*d, 3));
  EXPECT_EQ(d->m_nFirstRow, 5) << "8 or fewer: no scrolling";
  Click(*d, Centre(*d, 0));
  EXPECT_TRUE(d->m_bChosen);
  EXPECT_STREQ(d->m_szName, "") << "no row chosen: no name";

  auto e = Picker(Folder("few", {}), true);
  EXPECT_EQ(Visible(*e), (std::vector<std::u16string>{u".rpd", u"battle1.rpd"}));
  // A row is selected before Cancel to show that the selection does not reach m_szName that way.
  Click(*e, Row(*e, 1));
  Click(*e, Centre(*e, 1));
  EXPECT_TRUE(e->IsCloseRequested());
  EXPECT_FALSE(e->m_bChosen);
  EXPECT_STREQ(e->m_szName, "");

  // A folder named like a replay is no replay; a folder without the final backslash; a missing
  // folder gives an empty list.
  const std::string folder = Folder("dirs", {"one.rpd"});
  ASSERT_TRUE(plat::CreateDirectories((plat::ResolvePath(folder.c_str()) + "/two.rpd").c_str()));
  auto f = Picker(folder.substr(0, folder.size() - 1));
  EXPECT_EQ(Visible(*f), std::vector<std::u16string>{u"one"});
  auto g = Picker(std::string(FILE_GetReplayFolder()) + "missing\\");
  EXPECT_EQ(g->m_listEntries.GetCount(), 0);
  Click(*g, Centre(*g, 0));
  EXPECT_TRUE(g->m_bChosen);
  EXPECT_STREQ(g->m_szName, "");
}

TEST_F(FileSelectionTest, TheRandomButtonCanChooseEveryEntry) {
  SetVariant(EGameVariant::Ozul);
  WriteVariantPictures();
  const std::string folder = Folder("random", {"a.rpd", "b.rpd", "c.rpd"});
  std::set<std::string> chosen;
  // The seeds are fixed, so the outcome is the same on every run; sixty of them are enough to
  // reach each of the three names.
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    auto d = Picker(folder);
    ASSERT_NE(d->m_pRandomButton, nullptr);
    // Seeded after the picker is built and right before the click, so the draw depends on the seed
    // alone.
    SeedRandomStream(0, seed);
    Click(*d, Centre(*d, 2));
    EXPECT_TRUE(d->IsCloseRequested());
    EXPECT_TRUE(d->m_bRandom);
    EXPECT_FALSE(d->m_bChosen);
    EXPECT_EQ(GetRandomDrawCount(), 1) << "one number of stream 0";
    chosen.insert(d->m_szName);
  }
  EXPECT_EQ(chosen, (std::set<std::string>{"a", "b", "c"}));

  auto one = Picker(Folder("one", {"only.rpd"}));
  EXPECT_EQ(CPoint2i(one->GetSpriteState(4).nX, one->GetSpriteState(4).nY), CPoint2i(837, 390));
  Click(*one, Centre(*one, 2));
  EXPECT_STREQ(one->m_szName, "only");
  // m_bRandom alone does not promise a name: with no files it is still set, and the name stays
  // empty.
  auto none = Picker(Folder("empty", {}));
  Click(*none, Centre(*none, 2));
  EXPECT_TRUE(none->m_bRandom);
  EXPECT_STREQ(none->m_szName, "");
  EXPECT_FALSE(HasLoadError(NewLog()));
}

TEST_F(FileSelectionTest, ThePlainButtonsLieApartAndTellWhatTheyDo) {
  // Ozul's pictures are 90 wide, wider than the 80 the buttons stand apart: Cancel keeps its
  // place, OK and the random button step left with a gap between; both carry their words.
  // Irda's are 70 wide: they keep their places, and its pictures carry their words.
  for (EGameVariant v : {EGameVariant::Ozul, EGameVariant::Irda}) {
    SetVariant(v);
    WriteVariantPictures();
    auto d = Picker(Folder(v == EGameVariant::Irda ? "plain-irda" : "plain-ozul", {"a.rpd"}));
    // The states are kept from before any click. Further down they also give the click points for
    // the second picker, which has the same layout.
    const auto random = d->GetSpriteState(2), ok = d->GetSpriteState(0), cancel = d->GetSpriteState(1);
    ASSERT_TRUE(random.bExists && ok.bExists && cancel.bExists);
    EXPECT_EQ(CPoint2i(cancel.nX, cancel.nY), CPoint2i(840, 436));
    // At a distance of 80, Ozul's OK would run from 760 to 850 and cover Cancel's left edge at
    // 840. A gap of 10 needs it at 740 or further left. Irda's 70 pixels end at 830, which is just
    // enough.
    EXPECT_LE(ok.nX + d->GetSprite(0)->m_nWidth, cancel.nX - 10);
    EXPECT_LE(random.nX + d->GetSprite(2)->m_nWidth, ok.nX - 10);
    if (v == EGameVariant::Irda) {
      EXPECT_EQ(ok.nX, 760);
      EXPECT_EQ(random.nX, 680);
      EXPECT_EQ(CaptionOf(*d, 0), u"<none>");
    } else {
      EXPECT_EQ(CaptionOf(*d, 0), u"OK");
      EXPECT_EQ(CaptionOf(*d, 1), u"Cancel");
    }
    // A click on OK's left part takes OK, on Cancel's right part Cancel.
    Click(*d, CPoint2i(ok.nX + 3, ok.nY + 5));
    EXPECT_TRUE(d->IsCloseRequested());
    EXPECT_TRUE(d->m_bChosen) << static_cast<int>(v);
    // The first picker has already asked to close, so Cancel is tried on a fresh one over the same
    // folder.
    auto e = Picker(Folder(v == EGameVariant::Irda ? "plain-irda" : "plain-ozul", {"a.rpd"}));
    Click(*e, CPoint2i(cancel.nX + d->GetSprite(1)->m_nWidth - 3, cancel.nY + 5));
    EXPECT_TRUE(e->IsCloseRequested());
    EXPECT_FALSE(e->m_bChosen);
  }
  EXPECT_FALSE(HasLoadError(NewLog()));
}
