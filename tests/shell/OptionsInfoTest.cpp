/*
 * Tests how COptionsInfo reads options files of versions 1 to 14 and writes version 14.
 * FileOfVersion builds the expected bytes from a Changed record, independently of the class, and
 * ReadFile passes them to Read through a real file. The results are compared with the record for
 * fields the version holds, and through ExpectDefaults for those it does not. Further tests cover
 * refused versions, files cut short, a foreign advice list and the choice between the shipped
 * settings and the player's copy. Many of them rely on fixed byte offsets, so a change of layout
 * must be carried through to those numbers.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/io/FileStream.h"
#include "shell/FileDefs.h"
#include "shell/OptionsInfo.h"
#include "support/RecordBytes.h"
#include "support/ShellTestSupport.h"

namespace {

// Little-endian bytes of an options file, built field by field the way each version lays it out.
struct Bytes {
  std::string s;
  void B(bool b) { s.push_back(b ? 1 : 0); }
  void I(int32_t v) { s += Ints({v}); }
  // Copies the two-byte units as they lie in memory, which gives the little-endian form on a
  // little-endian machine, and ends with a two-byte zero. "1.25" takes 10 bytes.
  void W(const std::u16string& t) {
    s.append(reinterpret_cast<const char*>(t.data()), t.size() * 2);
    s.append(2, '\0');
  }
};

// Every stored member changed from its default.
struct Changed {
  // Because these values differ from the defaults, a field that Read skips shows up as a mismatch.
  // A value set equal to its default would hide that.
  bool spare1 = false, spare2 = false;
  int32_t nSpare1 = 31, nSpare2 = 32;
  bool help[14] = {true, true, true, true, true, true, true,
                   true, true, true, true, true, true, true};
  std::u16string version = u"1.25";
  bool spare3 = false, spare4 = true, aniso = true, fog = false, sort = false, hdTex = false,
       compress = false;
  bool music = false, sfx = false, hqMusic = false, hdUnits = false;
  int32_t nSpare3 = 800, scroll = 150, gameSpeed = 90, musicVol = 4000, sfxVol = 5000;
  bool fire = false, dust = false, precip = false;
  int32_t screenMode = 3;
  bool hdBase = false, armyToArmy = false, autoSave = true;
  std::vector<int32_t> advice = {7, 9};
};

// The order of the calls is the file's order and differs from the order of the members in Changed.
// Later versions mostly append at the end, so the help pages end up in three separate places.
std::string FileOfVersion(int32_t v, const Changed& c) {
  Bytes b;
  b.I(v);
  for (bool x : {c.spare3, c.spare4, c.aniso, c.fog, c.sort, c.hdTex, c.compress}) b.B(x);
  for (int32_t x : {c.nSpare3, c.scroll, c.gameSpeed}) b.I(x);
  b.B(c.music);
  b.B(c.sfx);
  b.I(c.musicVol);
  b.I(c.sfxVol);
  if (v >= 2) {
    b.B(c.spare1);
    b.B(c.spare2);
  }
  if (v >= 3) {
    b.I(c.nSpare1);
    b.I(c.nSpare2);
  }
  if (v >= 4) {
    // Version 5 is the exception to appending: its two extra pages stand before the version text,
    // so the text starts at offset 47 in version 4 and at 49 from version 5 on.
    for (int i = 0; i < (v >= 5 ? 6 : 4); ++i) b.B(c.help[i]);
    b.W(c.version);
  }
  if (v >= 6) {
    b.B(c.fire);
    b.B(c.dust);
    b.B(c.precip);
  }
  if (v >= 7) {
    b.B(c.hdUnits);
    b.B(c.hqMusic);
  }
  if (v >= 8) b.I(c.screenMode);
  if (v >= 9) b.B(c.hdBase);
  if (v >= 10) {
    // The advice list carries its own version word, 1, and a count before its values: 16 bytes for
    // the two entries here.
    b.I(1);
    b.I(static_cast<int32_t>(c.advice.size()));
    for (int32_t a : c.advice) b.I(a);
  }
  if (v >= 11) b.B(c.armyToArmy);
  if (v >= 12) b.B(c.help[6]);
  if (v >= 13)
    for (int i = 7; i < 14; ++i) b.B(c.help[i]);
  if (v >= 14) b.B(c.autoSave);
  return b.s;
}

class OptionsInfoTest : public ShellTest {
 protected:
  bool ReadFile(const std::string& bytes, COptionsInfo& o) {
    m_dir.WriteAll("o.opt", bytes);
    CFileStream fs;
    EXPECT_TRUE(fs.Open("o.opt", "rb"));
    return o.Read(fs);
  }
};

// Each condition names the version that introduced the field. After a version 4 file the caller
// passes 5, which skips the spares and the text and starts with the fire effects; passing 1 checks
// everything listed.
void ExpectDefaults(const COptionsInfo& o, int fromVersion) {
  // Members that a file of a version below `fromVersion` holds are not checked.
  COptionsInfo d;
  if (fromVersion <= 2) {
    EXPECT_EQ(o.m_bSpare1, d.m_bSpare1);
  }
  if (fromVersion <= 3) {
    EXPECT_EQ(o.m_nSpare1, d.m_nSpare1);
  }
  if (fromVersion <= 4) {
    EXPECT_EQ(o.m_strVersionText.m_strText, u"0.0");
  }
  if (fromVersion <= 6) {
    EXPECT_EQ(o.m_bFireEffects, true);
  }
  if (fromVersion <= 7) {
    EXPECT_EQ(o.m_bHighDetailUnits, true);
  }
  if (fromVersion <= 8) {
    EXPECT_EQ(o.m_nScreenModeIndex, 0);
  }
  if (fromVersion <= 9) {
    EXPECT_EQ(o.m_bHighDetailBaseTexture, true);
  }
  if (fromVersion <= 10) {
    EXPECT_TRUE(o.m_lstGivenAdvice.IsEmpty());
  }
  if (fromVersion <= 11) {
    EXPECT_EQ(o.m_bScrollArmyToArmy, true);
  }
  if (fromVersion <= 12) {
    EXPECT_FALSE(o.m_abHelpShown[6]);
  }
  if (fromVersion <= 13) {
    EXPECT_FALSE(o.m_abHelpShown[13]);
  }
  if (fromVersion <= 14) {
    EXPECT_FALSE(o.m_bAutoSave);
  }
}

TEST_F(OptionsInfoTest, Defaults) {
  COptionsInfo o;
  EXPECT_EQ(o.m_nVersion, -1);
  EXPECT_EQ(o.m_nSpare3, 1024);
  EXPECT_EQ(o.m_nGameSpeed, 20);
  EXPECT_EQ(o.m_nMusicVolume, 10000);
  EXPECT_EQ(o.m_nSoundEffectsVolume, 10000);
  EXPECT_TRUE(o.m_bFog && o.m_bSortBillboards && o.m_bHighDetailTextures &&
              o.m_bTextureCompression);
  EXPECT_FALSE(o.m_bAnisotropicFiltering || o.m_bSpare4);
  EXPECT_TRUE(o.m_bMusicOn && o.m_bSoundEffectsOn && o.m_bHighQualityMusic && o.m_bHighDetailUnits);
  EXPECT_TRUE(o.m_bSpare1 && o.m_bSpare2 && o.m_bSpare3);
  EXPECT_EQ(o.m_nSpare2, 2);
  EXPECT_EQ(o.m_nScrollSpeed, 0);
  for (bool shown : o.m_abHelpShown) EXPECT_FALSE(shown);
  ExpectDefaults(o, 1);
}

// Each version holds its own prefix of the fields; the others keep their defaults.
TEST_F(OptionsInfoTest, ReadsEveryVersion) {
  Changed c;
  for (int32_t v = 1; v <= 14; ++v) {
    SCOPED_TRACE("version " + std::to_string(v));
    COptionsInfo o;
    ASSERT_TRUE(ReadFile(FileOfVersion(v, c), o));
    EXPECT_EQ(o.m_nVersion, v);
    EXPECT_EQ(NewLog(), "") << "a whole file is read without a message";
    EXPECT_EQ(o.m_bSpare3, c.spare3);
    EXPECT_EQ(o.m_bSpare4, c.spare4);
    EXPECT_EQ(o.m_bAnisotropicFiltering, c.aniso);
    EXPECT_EQ(o.m_bFog, c.fog);
    EXPECT_EQ(o.m_bSortBillboards, c.sort);
    EXPECT_EQ(o.m_bHighDetailTextures, c.hdTex);
    EXPECT_EQ(o.m_bTextureCompression, c.compress);
    EXPECT_EQ(o.m_nSpare3, c.nSpare3);
    EXPECT_EQ(o.m_nScrollSpeed, c.scroll);
    EXPECT_EQ(o.m_nGameSpeed, c.gameSpeed);
    EXPECT_EQ(o.m_bMusicOn, c.music);
    EXPECT_EQ(o.m_bSoundEffectsOn, c.sfx);
    EXPECT_EQ(o.m_nMusicVolume, c.musicVol);
    EXPECT_EQ(o.m_nSoundEffectsVolume, c.sfxVol);
    if (v >= 2) {
      EXPECT_EQ(o.m_bSpare1, c.spare1);
    }
    if (v >= 2) {
      EXPECT_EQ(o.m_bSpare2, c.spare2);
    }
    if (v >= 3) {
      EXPECT_EQ(o.m_nSpare1, c.nSpare1);
    }
    if (v >= 3) {
      EXPECT_EQ(o.m_nSpare2, c.nSpare2);
    }
    for (int i = 0; i < 14; ++i) {
      // The version that first stored each page: 4 for pages 0 to 3, 5 for pages 4 and 5, 12 for
      // page 6 and 13 for the rest. The record has all pages set, so a page must be true exactly
      // from that version on.
      int since = i < 4 ? 4 : i < 6 ? 5 : i == 6 ? 12 : 13;
      EXPECT_EQ(o.m_abHelpShown[i], v >= since) << "help page " << i;
    }
    if (v >= 4) {
      EXPECT_EQ(o.m_strVersionText.m_strText, c.version);
    }
    if (v >= 6) {
      // All three are false in the file and true by default, so a single one left unread makes the
      // expression true.
      EXPECT_EQ(o.m_bFireEffects || o.m_bDustEffects || o.m_bPrecipitationEffects, false);
    }
    if (v >= 7) {
      EXPECT_EQ(o.m_bHighDetailUnits, c.hdUnits);
    }
    if (v >= 7) {
      EXPECT_EQ(o.m_bHighQualityMusic, c.hqMusic);
    }
    if (v >= 8) {
      EXPECT_EQ(o.m_nScreenModeIndex, c.screenMode);
    }
    if (v >= 9) {
      EXPECT_EQ(o.m_bHighDetailBaseTexture, c.hdBase);
    }
    if (v >= 10) {
      EXPECT_EQ(o.m_lstGivenAdvice.m_lstValues, (std::list<int32_t>{7, 9}));
    }
    if (v >= 11) {
      EXPECT_EQ(o.m_bScrollArmyToArmy, c.armyToArmy);
    }
    if (v >= 14) {
      EXPECT_EQ(o.m_bAutoSave, c.autoSave);
    }
    ExpectDefaults(o, v + 1);
  }
}

TEST_F(OptionsInfoTest, WritesVersion14ByteForByteAndReadsItBack) {
  Changed c;
  COptionsInfo o;
  ASSERT_TRUE(ReadFile(FileOfVersion(14, c), o));
  // Spoils the version on purpose, to show that Write sets it to 14 itself and does not depend on
  // what was read.
  o.m_nVersion = -1;
  {
    // The inner scope ends the stream before the file is read back.
    CFileStream fs;
    ASSERT_TRUE(fs.Open("out.opt", "wb"));
    EXPECT_TRUE(o.Write(fs));
  }
  EXPECT_EQ(o.m_nVersion, 14);
  EXPECT_EQ(m_dir.ReadAll("out.opt"), FileOfVersion(14, c));

  // An older file is written back in version 14, keeping the defaults it did not hold.
  COptionsInfo old;
  ASSERT_TRUE(ReadFile(FileOfVersion(4, c), old));
  {
    CFileStream fs;
    ASSERT_TRUE(fs.Open("out.opt", "wb"));
    old.Write(fs);
  }
  COptionsInfo back;
  ASSERT_TRUE(ReadFile(m_dir.ReadAll("out.opt"), back));
  EXPECT_EQ(back.m_nVersion, 14);
  EXPECT_EQ(back.m_strVersionText.m_strText, c.version);
  EXPECT_TRUE(back.m_abHelpShown[3]);
  EXPECT_FALSE(back.m_abHelpShown[4]);
  // Passing 6 loses nothing against 5, since ExpectDefaults has no check for version 5; page 4,
  // which that version added, is checked on the line above.
  ExpectDefaults(back, 6);
}

TEST_F(OptionsInfoTest, EmptyVersionTextIsALoneTerminator) {
  COptionsInfo o;
  o.m_strVersionText.Assign(u"");
  o.AddGivenAdvice(5);
  {
    CFileStream fs;
    ASSERT_TRUE(fs.Open("out.opt", "wb"));
    o.Write(fs);
  }
  std::string bytes = m_dir.ReadAll("out.opt");
  // version, 7 switches, 3 ints, 2 switches, 2 ints, 2 spares, 2 ints, 6 help pages -> offset 49.
  ASSERT_GT(bytes.size(), 52u);
  EXPECT_EQ(bytes.substr(49, 3), std::string("\0\0\1", 3)) << "terminator, then the fire switch";
  // After the terminator: three effect switches, two detail switches, the screen mode, the base
  // texture switch, 12 bytes of advice (version, count, one value), the army switch, eight help
  // pages and auto-save, 83 bytes in all.
  EXPECT_EQ(bytes.size(), 49u + 2 + 3 + 2 + 4 + 1 + 12 + 1 + 8 + 1);
  COptionsInfo back;
  ASSERT_TRUE(ReadFile(bytes, back));
  EXPECT_EQ(back.m_strVersionText.m_strText, u"");
  EXPECT_TRUE(back.HasGivenAdvice(5));
}

TEST_F(OptionsInfoTest, UnknownVersionsAreRefusedAndLogged) {
  Changed c;
  // The last input is half a version word. Its first byte is 14, a known version, yet the cut word
  // must be refused like an unknown number.
  for (const std::string& bytes : {FileOfVersion(15, c), FileOfVersion(0, c), FileOfVersion(-1, c),
                                   std::string("\x0e\0", 2)}) {
    COptionsInfo o;
    // Values unlike the defaults show what a refusal touches: the version goes back to -1 while
    // the game speed keeps its 70.
    o.m_nGameSpeed = 70;
    o.m_nVersion = 9;
    EXPECT_FALSE(ReadFile(bytes, o));
    EXPECT_EQ(o.m_nVersion, -1);
    EXPECT_EQ(o.m_nGameSpeed, 70);
    ExpectDefaults(o, 1);
    EXPECT_NE(NewLog().find("options file of unknown version"), std::string::npos);
  }
}

// A file that breaks off keeps the values of the members whose bytes are missing.
TEST_F(OptionsInfoTest, ShortFileKeepsTheMissingMembers) {
  Changed c;
  const std::string whole = FileOfVersion(14, c);
  // In the whole file of 95 bytes the game speed lies at 19 to 22, the text at 49 to 58, the
  // advice list at 69 to 84 and auto-save at 94. The cuts fall at 21, 55, 83 and 94.
  struct Case {
    size_t length;
    bool gameSpeedRead;
    bool textRead;
    bool adviceRead;
  } cases[] = {
      {4 + 7 + 8 + 2, false, false, false},    // in the middle of the game speed
      {55, true, false, false},                // inside the version text
      {whole.size() - 12, true, true, false},  // inside the advice list
      {whole.size() - 1, true, true, true},    // only the last switch missing
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.length);
    COptionsInfo o;
    o.m_bAutoSave = false;
    // A file cut after its version word still counts as read: the answer is true, and the log
    // alone tells that something was missing.
    EXPECT_TRUE(ReadFile(whole.substr(0, k.length), o));
    EXPECT_EQ(o.m_nVersion, 14);
    EXPECT_EQ(o.m_nGameSpeed, k.gameSpeedRead ? c.gameSpeed : 20);
    EXPECT_EQ(o.m_strVersionText.m_strText, k.textRead ? c.version : u"0.0");
    // The cut at 83 leaves the first advice value, 7, complete, but the count must be 0: a list is
    // taken whole or not at all.
    EXPECT_EQ(o.m_lstGivenAdvice.GetCount(), k.adviceRead ? 2 : 0);
    EXPECT_FALSE(o.m_bAutoSave);
    EXPECT_NE(NewLog().find("breaks off early"), std::string::npos);
  }
}

TEST_F(OptionsInfoTest, AnyNonZeroByteIsTrueAndAForeignListStopsTheRead) {
  Changed c;
  std::string bytes = FileOfVersion(14, c);
  // Offset 4, right after the version word, is m_bSpare3, so 5 is the next switch. With 7 in place
  // of 1, a reader that compares with 1 would fail.
  bytes[5] = 7;  // m_bSpare4
  COptionsInfo o;
  ASSERT_TRUE(ReadFile(bytes, o));
  EXPECT_TRUE(o.m_bSpare4);
  // The advice list's own version word is at its start: 49 + 10 (text) + 3 + 2 + 4 + 1.
  bytes = FileOfVersion(14, c);
  // Confirms the offset before the byte is changed, so that a shifted layout fails here and not
  // with a misleading result further down.
  ASSERT_EQ(bytes[69], 1);
  bytes[69] = 2;
  COptionsInfo p;
  p.AddGivenAdvice(42);
  ASSERT_TRUE(ReadFile(bytes, p));
  // The entry added beforehand survives, so a foreign list version leaves the old list alone and
  // does not empty it.
  EXPECT_EQ(p.m_lstGivenAdvice.m_lstValues, std::list<int32_t>{42});
  EXPECT_TRUE(p.m_bScrollArmyToArmy) << "nothing after the broken list is read";
  // The screen mode lies before the list, at offset 64, so it has already been taken from the file
  // when reading stops.
  EXPECT_EQ(p.m_nScreenModeIndex, c.screenMode);
}

TEST_F(OptionsInfoTest, ScrollSpeedAndAdvice) {
  COptionsInfo o;
  // One step of speed is stored as 50, so 3 becomes 150. Reading back divides and rounds down,
  // which is why 149 gives 2.
  o.SetScrollSpeed(3);
  EXPECT_EQ(o.m_nScrollSpeed, 150);
  EXPECT_EQ(o.GetScrollSpeed(), 3);
  o.m_nScrollSpeed = 149;
  EXPECT_EQ(o.GetScrollSpeed(), 2);
  EXPECT_FALSE(o.HasGivenAdvice(12));
  o.AddGivenAdvice(12);
  o.AddGivenAdvice(12);
  o.AddGivenAdvice(4);
  // The second 12 is ignored, and the entries keep the order in which they were added, not a
  // sorted one.
  EXPECT_EQ(o.m_lstGivenAdvice.m_lstValues, (std::list<int32_t>{12, 4}));
  EXPECT_TRUE(o.HasGivenAdvice(4));
  o.ClearGivenAdvice();
  EXPECT_FALSE(o.HasGivenAdvice(12));
}

TEST_F(OptionsInfoTest, TheSettingsAreReadFromThePlayersCopyFirstAndWrittenOnlyThere) {
  const std::string shipped = "Brask/data/cmn/cmn_data_option_settings.opt";
  const std::string copy = "Brask/data/cmn/profile1/cmn_data_option_settings.opt";
  std::filesystem::create_directories(m_dir.Path() + "/Brask/data/cmn");
  COptionsInfo o;
  EXPECT_FALSE(GAME_ReadOptionsFile(o)) << "no file: the defaults stay";
  ExpectDefaults(o, 1);

  // The shipped settings serve while the player has none of his own.
  Changed c;
  m_dir.WriteAll(shipped, FileOfVersion(14, c));
  COptionsInfo fromSet;
  ASSERT_TRUE(GAME_ReadOptionsFile(fromSet));
  EXPECT_EQ(fromSet.m_nGameSpeed, c.gameSpeed);

  // Writing makes the player's folder and copy, byte for byte the record; the shipped file stays.
  fromSet.m_nGameSpeed = 110;
  EXPECT_TRUE(GAME_WriteOptionsFile(fromSet));
  EXPECT_EQ(m_dir.ReadAll(shipped), FileOfVersion(14, c));
  Changed faster = c;
  faster.gameSpeed = 110;
  EXPECT_EQ(m_dir.ReadAll(copy), FileOfVersion(14, faster));
  COptionsInfo back;
  EXPECT_TRUE(GAME_ReadOptionsFile(back));
  EXPECT_EQ(back.m_nGameSpeed, 110);
  EXPECT_EQ(NewLog(), "");
  // Counts the entries of the player's folder; a helper file left over from writing would make it
  // two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_dir.Path() + "/Brask/data/cmn/profile1"),
                          std::filesystem::directory_iterator()),
            1)
      << "nothing is left beside the copy";

  // A newer game's copy is refused on reading, and replacing it is logged.
  m_dir.WriteAll(copy, FileOfVersion(15, c));
  COptionsInfo fresh;
  EXPECT_FALSE(GAME_ReadOptionsFile(fresh));
  // 20 is the default. The shipped file would have given 90, so a refused copy does not make the
  // reader fall back on the shipped settings.
  EXPECT_EQ(fresh.m_nGameSpeed, 20);
  // Drops what the refused read logged, so that the search below sees the messages of the write
  // alone.
  NewLog();
  EXPECT_TRUE(GAME_WriteOptionsFile(fresh));
  EXPECT_NE(NewLog().find(
                "holds version 15, which this game does not know; it is replaced by version 14"),
            std::string::npos);
  EXPECT_EQ(m_dir.ReadAll(shipped), FileOfVersion(14, c));
}

}  // namespace
