/*
 * These tests drive a person's name generation, short name, portrait choice and banner name
 * against sample folders, temporary list files and small campaigns. Name drawing takes an optional
 * castle, a folder, an optional father and a list code, then fills the personal, family, other,
 * common and full name fields, which are compared afterwards. Random stream 0 is shared by the
 * draws, so tests that depend on a draw seed it first. The game flags are shared as well: they
 * select the folder prefix, the texture names and the file extension, and have to be set before
 * the call under test.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "foundation/math/RandStream.h"
#include "persons/Person.h"
#include "persons/PersonNames.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"
#include "support/SmallCampaign.h"
#include "support/TempWorkDir.h"

namespace {

// The folder handed to GenerateName as its second argument; the name lists are looked up by file
// name inside it.
std::string SampleNameFolder() { return SharedSampleSetDir() + "/Brask/data/cmn"; }

// The pointer is turned into a std::string for the lookup, so names are compared by content. It
// must not be null.
bool OneOf(const char* psz, std::set<std::string> names) { return names.count(psz) == 1; }

TEST(PersonNamesTest, RomanNamesFromTheSampleList) {
  ScopedGameFlags flags(GAMEFLAG_BRASK);
  // Seeded once before the loop, so the six rounds use successive draws of one repeatable sequence
  // instead of repeating the same person.
  SeedRandomStream(0, 11);
  for (int i = 0; i < 6; ++i) {
    CPerson man;
    man.m_nCulture = 1;
    ASSERT_TRUE(man.GenerateName(nullptr, SampleNameFolder().c_str(), nullptr, 1));
    // The list code passed as the last argument is remembered on the person.
    EXPECT_EQ(man.m_nNameList, 1);
    EXPECT_TRUE(OneOf(man.m_szPersonalName, {"Aulan", "Decimar", "Sertan"}));
    EXPECT_TRUE(OneOf(man.m_szFamilyName, {"Varenus", "Ostilian"}));
    EXPECT_TRUE(OneOf(man.m_szOtherName, {"Brevo", "Calvinar", "Maxtus"}));
    // In this list the third name is what he is commonly called, unlike list 6 below, where the
    // common name is the full name.
    EXPECT_STREQ(man.m_szCommonName, man.m_szOtherName);
    // All three parts in order, for example "Aulan Varenus Brevo".
    EXPECT_EQ(std::string(man.m_szFullName), std::string(man.m_szPersonalName) + " " +
                                                 man.m_szFamilyName + " " + man.m_szOtherName);
    // A daughter keeps her father's family name.
    CPerson daughter;
    // She gets no culture of her own and the list code is -1; the father is passed in to supply
    // the family name.
    daughter.m_bMale = 0;
    ASSERT_TRUE(daughter.GenerateName(nullptr, SampleNameFolder().c_str(), &man, -1));
    EXPECT_STREQ(daughter.m_szFamilyName, man.m_szFamilyName);
    EXPECT_TRUE(OneOf(daughter.m_szPersonalName, {"Livella", "Corna"}));
    // The comparison is exact, trailing space included: the daughter of a Varenus is "Varenus ",
    // with her personal name kept only in its own field.
    EXPECT_EQ(std::string(daughter.m_szFullName), std::string(man.m_szFamilyName) + " ");
  }
}

TEST(PersonNamesTest, OtherListsComposeByCulture) {
  ScopedGameFlags flags(GAMEFLAG_BRASK);
  SeedRandomStream(0, 5);
  SmallCampaign c;
  CCastle* pCastle = c.AddCastle(3, c.AddNation(2));
  // The castle needs a name before the draws, because the Germanic case builds "of Harrowgate"
  // from it.
  pCastle->m_strName.AssignText("Harrowgate");
  struct Case {
    int nCulture;
    int nRegion;
    bool bCastle;
  };
  // The list code decides the order of the parts. Only the case with list 8 gets a castle and a
  // region; the others pass null and region -1.
  for (const Case& k : {Case{6, -1, false}, Case{5, -1, false}, Case{9, -1, false},
                        Case{8, 3, true}, Case{2, -1, false}}) {
    CPerson p;
    p.m_nCulture = k.nCulture;
    p.m_nRegion = k.nRegion;
    // The culture doubles as the list code here, so both ways of choosing a list agree.
    ASSERT_TRUE(p.GenerateName(k.bCastle ? pCastle : nullptr, SampleNameFolder().c_str(), nullptr,
                               k.nCulture));
    const std::string personal = p.m_szPersonalName, family = p.m_szFamilyName;
    switch (k.nCulture) {
      case 6:
        // List 6 puts the family name first and uses the whole result as the common name; list 5
        // below puts the personal name first.
        EXPECT_EQ(std::string(p.m_szFullName), family + " " + personal);
        EXPECT_STREQ(p.m_szCommonName, p.m_szFullName);
        break;
      case 5:
        EXPECT_EQ(std::string(p.m_szFullName), personal + " " + family);
        break;
      case 9:
        EXPECT_EQ(std::string(p.m_szFullName), family + " " + personal);
        break;
      case 8:  // region 3: the Germanic list, whose placeholder section is passed over
        // With a castle and a region the person ends with -1 here, not with the 8 that was passed
        // in.
        EXPECT_EQ(p.m_nNameList, -1);
        EXPECT_TRUE(OneOf(p.m_szPersonalName, {"Arminor", "Theudan"}));
        EXPECT_EQ(std::string(p.m_szFullName), personal + " of Harrowgate");
        EXPECT_EQ(family, "");
        break;
      case 2:  // no castle, no family: the full name stays as it was
        EXPECT_EQ(std::string(p.m_szFullName), "");
        break;
    }
  }
}

TEST(PersonNamesTest, MissingListsFailWithoutTouchingTheNames) {
  CPerson p;
  // A marker text: were any of the three failing calls below to write the full name, the last
  // check would see it.
  std::snprintf(p.m_szFullName, sizeof p.m_szFullName, "Kept");
  // Three ways to fail: a list code with no list, a folder that does not exist, and a castle whose
  // person has region 54.
  EXPECT_FALSE(p.GenerateName(nullptr, SampleNameFolder().c_str(), nullptr, 12));
  EXPECT_FALSE(p.GenerateName(nullptr, "/nonexistent", nullptr, 1));
  SmallCampaign c;
  // The castle has no nation, so the failure must also come about without one to look at.
  CCastle* pCastle = c.AddCastle(3, nullptr);
  p.m_nRegion = 54;
  EXPECT_FALSE(p.GenerateName(pCastle, SampleNameFolder().c_str(), nullptr, 1));
  EXPECT_STREQ(p.m_szFullName, "Kept");
}

TEST(PersonNamesTest, DamagedListsStayInsideTheFields) {
  TempWorkDir dir;
  // Japanese draws that find no section give "Unknown"; a count of 0 ends the generation; an
  // overlong line is cut to the field and its rest passed over; a count beyond the lines leaves
  // the name.
  dir.WriteAll("name list japanese.txt", "no sections here\n");
  CPerson p;
  p.m_nCulture = 9;
  // A list without usable sections still counts as success; only the names show that nothing was
  // drawn.
  ASSERT_TRUE(p.GenerateName(nullptr, dir.Path().c_str(), nullptr, 9));
  EXPECT_STREQ(p.m_szFullName, "Unknown");
  EXPECT_STREQ(p.m_szCommonName, "Unknown");

  // A section is its title, one further line, the count and then that many names. Here the count
  // is 0, so there is nothing to draw.
  dir.WriteAll("name list indian.txt", "Personal Name Male\nx\n0\n");
  CPerson q;
  q.m_nCulture = 5;
  ASSERT_TRUE(q.GenerateName(nullptr, dir.Path().c_str(), nullptr, 5));
  EXPECT_STREQ(q.m_szFullName, "");

  const std::string longName(400, 'a');
  // The personal section holds one name of 400 letters, while the family section claims nine names
  // and has none.
  dir.WriteAll("name list chinese.txt",
               "Personal Name Male\nx\n1\n" + longName + "\nFamily Name Male\nx\n9\n");
  CPerson r;
  r.m_nCulture = 6;
  ASSERT_TRUE(r.GenerateName(nullptr, dir.Path().c_str(), nullptr, 6));
  // One character of the field is kept for the terminator, hence the length of PERSON_NAME_FIELD -
  // 1.
  EXPECT_EQ(std::string(r.m_szPersonalName), std::string(PERSON_NAME_FIELD - 1, 'a'));
  EXPECT_STREQ(r.m_szFamilyName, "");
  // Joining the parts must respect the field size as well, so the full name is also checked at its
  // longest.
  EXPECT_EQ(std::strlen(r.m_szFullName), static_cast<size_t>(PERSON_NAME_FIELD - 1));
}

TEST(PersonNamesTest, RegionListsAndTheirDraws) {
  // Both are output arguments, kept across the calls on purpose: region 53 has to clear the Roman
  // flag set by region 5, and region 60 has to reset the code 9 left by region 53.
  bool bRoman = false;
  int nCode = 0;
  EXPECT_STREQ(RegionToNameList(5, bRoman, nCode), "name list roman.txt");
  EXPECT_TRUE(bRoman);
  EXPECT_STREQ(RegionToNameList(53, bRoman, nCode), "name list japanese.txt");
  EXPECT_EQ(nCode, 9);
  EXPECT_FALSE(bRoman);
  EXPECT_STREQ(RegionToNameList(60, bRoman, nCode), "");
  EXPECT_EQ(nCode, 0);
  // Region 16 draws the Egyptian list for draws 1..34, region 24 the Persian for 1..49.
  struct Case {
    int nRegion;
    const char* pszLow;
    int nLastLow;
  };
  for (const Case& k :
       {Case{16, "name list egyptian.txt", 34}, Case{24, "name list persian.txt", 49}}) {
    for (uint32_t seed = 1; seed < 60; ++seed) {
      SeedRandomStream(0, seed);
      // The draw is made once here to learn its value; seeding again then gives RegionToNameList
      // the same draw. This holds only while its first draw from stream 0 is also one of 1 to 100.
      const int nDraw = RandomInt(1, 100, 0, __FILE__, __LINE__);
      SeedRandomStream(0, seed);
      const std::string list = RegionToNameList(k.nRegion, bRoman, nCode);
      // The limit itself belongs to the first list: for region 16 a draw of 34 gives Egyptian and
      // 35 gives Greek.
      EXPECT_EQ(list, nDraw <= k.nLastLow ? k.pszLow : "name list greek.txt") << nDraw;
    }
  }
}

TEST(PersonNamesTest, ShortNames) {
  struct Case {
    const char* pszCommon;
    const char* pszShort;
  };
  // Seven characters are kept whole. From eight on, the first six and a full stop remain, so
  // "Abcdefgh" becomes "Abcdef.", again seven long.
  for (const Case& k : {Case{"Abcdefg", "Abcdefg"}, Case{"Abcdefgh", "Abcdef."},
                        Case{"Abcdefghij", "Abcdef."}, Case{"Ab", "Ab"}}) {
    CPerson p;
    std::snprintf(p.m_szCommonName, sizeof p.m_szCommonName, "%s", k.pszCommon);
    // The short name is derived from the common name, which therefore has to be filled first.
    p.UpdateShortName();
    EXPECT_STREQ(p.m_strShortName.GetString(), k.pszShort);
  }
}

TEST(PersonNamesTest, PortraitsFromTheSampleFolders) {
  ScopedGameFlags flags(GAMEFLAG_BRASK);
  const std::string root = SharedSampleSetDir() + "/Brask";
  std::set<std::string> seen;
  for (uint32_t seed = 1; seed < 20; ++seed) {
    SeedRandomStream(0, seed);
    CPerson p;
    p.m_nCulture = 3;
    p.FindPortraitFiles(root.c_str(), false);
    // Comparing the whole set afterwards asks two things of the 19 seeds: that both portraits come
    // up at least once, and that no other file does.
    seen.insert(p.m_szPortrait);
  }
  EXPECT_EQ(seen,
            (std::set<std::string>{
                "Brask\\images\\cmn\\portraits\\persia\\male\\happyFriendly\\cmn_portrait1.bmp",
                "Brask\\images\\cmn\\portraits\\persia\\male\\happyFriendly\\cmn_portrait2.bmp"}));
  // A ruler's portrait of a culture without ruler portraits falls back to the friendly ones; a
  // culture outside 1..9 counts as Roman.
  CPerson ruler;
  ruler.m_nCulture = 8;
  ruler.m_bMale = 0;
  ruler.FindPortraitFiles(root.c_str(), true);
  // Only the folder and the start of the file name are checked, because the number depends on the
  // draw.
  EXPECT_NE(std::string(ruler.m_szPortrait).find("gaul\\female\\happyFriendly\\cmn_portrait"),
            std::string::npos);
  CPerson roman;
  roman.m_nCulture = 0;
  roman.FindPortraitFiles(root.c_str(), true);
  EXPECT_NE(std::string(roman.m_szPortrait).find("varo\\male\\rulerChild\\cmn_portrait"),
            std::string::npos);
  // Nothing to draw from: the default portrait.
  CPerson nobody;
  nobody.FindPortraitFiles("/nonexistent", false);
  EXPECT_STREQ(nobody.m_szPortrait, "Brask\\images\\cmn\\portraits\\cmn_icon_Portrait0.bmp");
  CPerson guest;
  guest.m_bMale = 0;
  guest.PickGuestPortrait(root.c_str());
  EXPECT_NE(std::string(guest.m_szPortrait).find("!Guests\\female\\cmn_portrait"),
            std::string::npos);
  // Files with "Small" in their name must not be drawn as guest portraits.
  EXPECT_EQ(std::string(guest.m_szPortrait).find("Small"), std::string::npos);
}

TEST(PersonNamesTest, StoredPortraitPathsAreNormalised) {
  ScopedGameFlags flags(GAMEFLAG_BRASK);
  CPerson p;
  // The stored path lacks the game's folder and ends in "Mini". The getter adds the first and
  // drops the second, so faceMini.bmp becomes face.bmp.
  std::snprintf(p.m_szPortrait, sizeof p.m_szPortrait, "images\\cmn\\portraits\\x\\faceMini.bmp");
  EXPECT_STREQ(p.GetPortraitFileName(), "Brask\\images\\cmn\\portraits\\x\\face.bmp");
}

TEST(PersonNamesTest, NameChangesReachTheChildren) {
  SmallCampaign c;
  CCastle* pCastle = c.AddCastle(3, c.AddNation(2));
  CPerson* pFather = c.AddPerson(1, pCastle);
  CPerson* pSon = c.AddPerson(2, pCastle);
  // The son is found through this ID, which matches the 1 given to his father above.
  pSon->m_nFatherID = 1;
  for (CPerson* p : {pFather, pSon}) {
    std::snprintf(p->m_szFamilyName, sizeof p->m_szFamilyName, "Old");
    std::snprintf(p->m_szAltFamilyName, sizeof p->m_szAltFamilyName, "New");
    std::snprintf(p->m_szFullName, sizeof p->m_szFullName, "Old Name");
    p->m_strAltShortName.AssignText("NewS");
  }
  std::snprintf(pFather->m_szPersonalName, sizeof pFather->m_szPersonalName, "Tam");
  // The old full name moves to the other name before the new one, family name first, replaces it.
  // The son takes his own alternative names, which is why both persons were given them.
  pFather->AdoptAlternativeFamilyName(true);
  EXPECT_STREQ(pFather->m_szFullName, "New Tam");
  EXPECT_STREQ(pFather->m_szOtherName, "Old Name");
  EXPECT_STREQ(pFather->m_szCommonName, "New Tam");
  EXPECT_STREQ(pSon->m_szFamilyName, "New");
  EXPECT_STREQ(pSon->m_strShortName.GetString(), "NewS");
  CPerson monk;
  monk.m_nID = 7;
  monk.PickBuddhistName("Brother Ivo");
  EXPECT_STREQ(monk.m_szOtherName, "Brother Ivo");
  // "Brother Ivo" is still stored at this point, so the check that follows shows the second call
  // replaced it.
  monk.PickBuddhistName("");
  EXPECT_STRNE(monk.m_szOtherName, "Brother Ivo");
}

TEST(PersonNamesTest, BannerNamesFallBackToTheColour) {
  SmallCampaign c;
  CNation* pNation = c.AddNation(2);
  // Colour 4 is the one named Blue in the texture names below.
  pNation->m_nColourID = 4;
  CCastle* pCastle = c.AddCastle(3, pNation);
  CPerson* pRuler = c.AddPerson(1, pCastle, PERSON_JOB_RULER);
  CPerson* pGeneral = c.AddPerson(2, pCastle);
  for (CPerson* p : {pRuler, pGeneral}) {
    std::snprintf(p->m_szFamilyName, sizeof p->m_szFamilyName, "Varn");
    std::snprintf(p->m_szPersonalName, sizeof p->m_szPersonalName, "Osk");
  }
  {
    ScopedGameFlags flags(GAMEFLAG_BRASK);
    // The first argument picks captain or general. A colour of -1 means the nation's own, while 0
    // or above overrides it, as the Red in the next check shows.
    EXPECT_STREQ(pGeneral->GetBannerTextureName(true, -1), "MeshTex_flagCaptain_Color_Blue.bmp");
    EXPECT_STREQ(pGeneral->GetBannerTextureName(false, 0), "MeshTex_flagGeneral_Color_Red.bmp");
    // A general of no nation keeps his own banner's name unless a colour is named for him.
    CPerson stray;
    std::snprintf(stray.m_szFamilyName, sizeof stray.m_szFamilyName, "Varn");
    std::snprintf(stray.m_szPersonalName, sizeof stray.m_szPersonalName, "Osk");
    // The checks that follow are about a general without a nation, so this has to hold first.
    ASSERT_EQ(stray.GetNation(), nullptr);
    EXPECT_STREQ(stray.GetBannerTextureName(false, -1), "MeshTex_flagGeneral_Varn_Osk.bmp");
    EXPECT_STREQ(stray.GetBannerTextureName(true, 3), "MeshTex_flagCaptain_Color_GreenCyan.bmp");
  }
  {
    ScopedGameFlags flags(GAMEFLAG_ULVO);
    EXPECT_STREQ(pGeneral->GetBannerTextureName(false, -1), "MeshTex_FlagBig1_Blue_default.bmp");
    // A banner of his own replaces the default: "MeshTex_" is dropped and the colour goes in
    // before the extension, turning MeshTex_Lion.bmp into Lion_Blue.bmp.
    std::snprintf(pGeneral->m_szBannerTexture, sizeof pGeneral->m_szBannerTexture,
                  "MeshTex_Lion.bmp");
    EXPECT_STREQ(pGeneral->GetBannerTextureName(false, -1), "Lion_Blue.bmp");
  }
  {
    ScopedGameFlags flags(GAMEFLAG_PEMRA);
    // The lion set in the block above is still stored; clearing it brings back the default banner,
    // here with a different ending and extension.
    pGeneral->m_szBannerTexture[0] = 0;
    EXPECT_STREQ(pGeneral->GetBannerTextureName(false, -1), "MeshTex_FlagBig1_Blue_Default.jpg");
  }
}

}  // namespace
