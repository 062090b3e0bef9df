// The palace's pages composed as a person sees them on the sample campaign: every text shows its
// words, inside the screen, with no picture or other text over it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine2d/scene/TextBlock.h"
#include "palace/PalaceFixture.h"
#include "screens/ScreenCheck.h"

namespace {

class PalaceScreenTest : public PalaceSampleTest {
 protected:
  static std::string Describe(const std::vector<screens::SFinding>& findings) {
    std::string s;
    for (const screens::SFinding& f : findings) s += std::string(screens::FindingName(f.kind)) + ": " + f.text + "\n";
    return s;
  }
};

TEST_F(PalaceScreenTest, TheMainPagesListsShowTheirWordsOnTheActionPanel) {
  CDDDlgPalace& p = Palace(EGameVariant::Brask, PALACE_TAB_MAIN);
  ASSERT_TRUE(p.GetTextBlock(1082) && !(p.GetTextBlock(1082)->m_dwFlags & RF_HIDDEN));
  screens::CScreenCheck check(1024, 768);
  // Every tab, header, row and count shows its own words, and the action panel, the tabs, the
  // headers and the rows lie under the texts they carry.
  std::vector<screens::SFinding> unread;
  for (const screens::SFinding& f : check.CheckDialog(p))
    if (f.kind == screens::EFinding::MissingText || f.kind == screens::EFinding::PictureCoversText)
      unread.push_back(f);
  EXPECT_TRUE(unread.empty()) << Describe(unread);
}

}  // namespace

namespace {

TEST_F(PalaceScreenTest, TheGeneralInformationShowsItsLabelsBesideTheirValues) {
  CDDDlgPalace& p = Palace(EGameVariant::Brask, PALACE_TAB_MAIN);
  CPerson* pRuler = Person(sampledata::kSamplePlayerRulerID);
  ASSERT_NE(pRuler, nullptr);
  ScrollToPerson(p, pRuler);
  const CDDSprite* pPortrait = p.GetSprite(719081 + pRuler->m_nID);
  ASSERT_NE(pPortrait, nullptr);
  p.OnRButtonDown(Centre(pPortrait));
  ASSERT_NE(p.GetChildDialog(), nullptr);
  screens::CScreenCheck check(1024, 768);
  const std::vector<screens::SFinding> findings = check.CheckDialog(*p.GetChildDialog());
  EXPECT_TRUE(findings.empty()) << Describe(findings);
}

}  // namespace
