// Reads the person records of the files the game and the sample tool write with a walker of its
// own, built from the stored layout of the person record alone (not the game's reader): every list
// of persons must walk record by record, each record written as version 67, its bool bytes 0 or 1,
// its flag slots clear above the low byte and its base popularity 1..10000.
//
// Files given in DRAVOLEN_PERSON_FILES (separated by ':') are walked too: the campaign check of
// scripts/campaign_determinism.sh hands over the campaigns it saved after its cycles.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "support/SampleSet.h"

namespace {
// Walks one stored item after another; any item that cannot be what the layout says stops it.
class CWalk {
 public:
  CWalk(const std::string& bytes, size_t at) : m_bytes(bytes), m_at(at) {}

  bool Ok() const { return m_error.empty(); }
  const std::string& Error() const { return m_error; }
  size_t At() const { return m_at; }

  int32_t I32(const char* what) {
    if (!Need(4, what)) return 0;
    uint32_t v = 0;
    for (int k = 3; k >= 0; --k) v = (v << 8) | static_cast<uint8_t>(m_bytes[m_at + k]);
    m_at += 4;
    return static_cast<int32_t>(v);
  }
  void Ints(int n, const char* what) {
    for (int k = 0; k < n; ++k) I32(what);
  }
  uint8_t Byte(const char* what) {
    if (!Need(1, what)) return 0;
    return static_cast<uint8_t>(m_bytes[m_at++]);
  }
  void Bool(const char* what) {
    if (Byte(what) > 1) Fail(what, "a bool byte other than 0 or 1");
  }
  void Skip(size_t n, const char* what) {
    if (Need(n, what)) m_at += n;
  }
  // A narrow text and its zero byte; `bound` counts the zero byte.
  void Text(size_t bound, const char* what) {
    for (size_t n = 0; Ok(); ++n) {
      if (n >= bound) return Fail(what, "a text longer than its field");
      if (Byte(what) == 0) return;
    }
  }
  void WideText(size_t bound, const char* what) {
    for (size_t n = 0; Ok(); ++n) {
      if (n >= bound) return Fail(what, "a wide text longer than its field");
      const uint8_t lo = Byte(what), hi = Byte(what);
      if (lo == 0 && hi == 0) return;
    }
  }
  void Version(int32_t expected, const char* what) {
    if (I32(what) != expected && Ok()) Fail(what, "another version");
  }
  // The common list: version 1, a count, then count int32 values.
  void IntList(const char* what) {
    Version(1, what);
    const int32_t n = I32(what);
    if (n < 0 || static_cast<size_t>(n) > (m_bytes.size() - m_at) / 4)
      return Fail(what, "a bad count");
    Skip(static_cast<size_t>(n) * 4, what);
  }
  void Date(const char* what) {
    Version(2, what);
    Ints(5, what);
  }
  void Fail(const char* what, const char* why) {
    if (Ok()) m_error = std::string(what) + ": " + why + " at offset " + std::to_string(m_at);
  }

 private:
  bool Need(size_t n, const char* what) {
    if (!Ok()) return false;
    if (m_bytes.size() - m_at < n) {
      Fail(what, "the file ends");
      return false;
    }
    return true;
  }
  const std::string& m_bytes;
  size_t m_at;
  std::string m_error;
};

constexpr size_t kName = 257, kPortrait = 520, kNotes = 1025, kDisplayName = 771;
// The texts of the string members are written whole; none the game writes is near this long.
constexpr size_t kAnyText = 1 << 16;

void WalkTable(CWalk& w) {
  w.Version(7, "ratings table");
  w.Skip(5, "ratings table");
  w.I32("ratings table");
  w.Skip(2, "ratings table");
  w.I32("ratings table");
  w.Skip(12, "ratings table");
}

void WalkMemory(CWalk& w) {
  w.Version(12, "memory");
  w.I32("memory");
  for (int k = 0; k < 5 + 8 + 3; ++k) w.IntList("memory list");
  w.Ints(2, "memory event bits");
  w.IntList("memory event history");
  for (int k = 0; k < 15; ++k) {
    w.IntList("memory satisfaction list");
    w.I32("memory satisfaction total");
  }
  for (int k = 0; k < 9 + 1 + 2; ++k) w.IntList("memory list");
  w.I32("memory mark flags");
}

void WalkHistoryRecord(CWalk& w) {
  w.Version(7, "head record");
  w.Ints(3, "head record");
  w.Date("head record start");
  w.Date("head record end");
  w.Ints(22 + 111, "head record figures");
  w.Date("head record date");
  w.Ints(3, "head record values");
  for (int k = 0; k < 3; ++k) w.Text(kAnyText, "head record text");
  for (int k = 0; k < 2; ++k) w.WideText(kAnyText, "head record wide text");
  w.Ints(2, "head record ids");
}

struct SPersonSeen {
  int32_t nVersion = 0, nID = 0, nPopularity = 0;
  size_t nPopularityAt = 0;
};

// One person record in the stored order of its items. Unless `bAnyVersion`, a version word other
// than 67 stops the walk.
SPersonSeen WalkPerson(CWalk& w, bool bAnyVersion = false) {
  SPersonSeen seen;
  seen.nVersion = w.I32("version");
  if (seen.nVersion != 67 && !bAnyVersion) w.Fail("version", "a record not written as version 67");
  seen.nID = w.I32("id");
  w.Ints(4, "nation, castles, personality");
  for (int k = 0; k < 8; ++k) w.Text(kName, "name");
  w.Text(kName, "reserved text");
  w.Text(kName, "reserved text");
  w.Text(kName, "banner texture");
  w.Text(kName, "reserved text");
  w.Ints(6, "command rating .. cavalry limit");
  if (w.I32("reserved int") != 0) w.Fail("reserved int", "not written as 0");
  w.I32("troop type");
  w.Byte("leadership");
  w.Ints(2, "birth year, male");
  w.Bool("alive");
  w.Ints(9, "superior .. life expectancy");
  w.I32("boldness factor");
  w.Ints(4, "spare values .. death year");
  w.IntList("spare ids");
  WalkTable(w);
  for (int k = 0; k < 9; ++k) {
    const uint32_t slot = static_cast<uint32_t>(w.I32("flag slot"));
    if (slot > 1) w.Fail("flag slot", "upper bytes or a low byte other than 0 or 1");
  }
  w.Bool("spare flag C");
  for (int k = 0; k < 3; ++k) WalkTable(w);
  w.Version(9, "reward");
  w.Ints(28, "reward");
  w.I32("initial integrity");
  w.Bool("historical");
  w.Ints(2, "base castle, culture");
  w.Bool("rare flag");
  w.Text(kPortrait, "portrait");
  w.Ints(4, "spouse .. spare roll D");
  w.Text(kNotes, "notes");
  w.Ints(7, "archetype .. intelligence");
  w.Text(kName, "spare text A");
  w.Ints(6, "spare rolls .. spare value A");
  seen.nPopularityAt = w.At();
  seen.nPopularity = w.I32("popularity");
  w.Ints(13, "spare values");
  w.Ints(10, "skills, special skills, traits");
  w.Ints(5, "spare ids");
  w.Ints(2, "religion, reputation");
  if (w.I32("reserved double") != 0 || w.I32("reserved double") != 0)
    w.Fail("reserved double", "not written as 0.0");
  w.Ints(4, "archetype codes");
  w.Text(kName, "spare text B");
  w.Text(kAnyText, "spare string B");
  w.Ints(3, "status and turn flags, name list");
  w.Text(kAnyText, "short name");
  w.Ints(3, "origin castle, busy turns, spare value O");
  w.IntList("history ids");
  w.Ints(2, "bonded person, spare value K");
  WalkMemory(w);
  w.Ints(2, "spare values L, M");
  w.Date("joined");
  w.Date("married");
  w.IntList("special items");
  w.WideText(kDisplayName, "display name");
  w.Ints(2, "world army, removal cause");
  w.Text(kAnyText, "spare string A");
  w.Bool("spare flag B");
  w.Ints(4, "background .. trait B");
  w.Text(kNotes, "spare notes");
  w.IntList("missions");
  w.I32("spare counter");
  w.Bool("spare flag A");
  w.I32("title");
  w.Text(kName, "alternative family name");
  w.Text(kName, "alternative personal name");
  w.Text(kAnyText, "alternative short name");
  w.Version(1, "heads taken");
  const int32_t nHeads = w.I32("heads taken");
  if (nHeads < 0) w.Fail("heads taken", "a negative count");
  for (int32_t k = 0; k < nHeads && w.Ok(); ++k) WalkHistoryRecord(w);
  w.Ints(5, "text id .. level");
  w.Bool("level-up pending");
  w.Ints(5, "spare values B, C, troop limits, linked person");
  return seen;
}

struct SFileWalk {
  int nLists = 0;
  std::vector<SPersonSeen> persons;
  std::vector<std::string> faults;
};

// Finds the stored lists of full person records: a list head (version 1 and a count) whose first
// entry walks as a person record. A place that only looks like one fails within a few items.
SFileWalk WalkFile(const std::string& bytes) {
  SFileWalk result;
  for (size_t at = 0; at + 12 <= bytes.size();) {
    CWalk head(bytes, at);
    const int32_t nListVersion = head.I32(""), nCount = head.I32(""), nVersion = head.I32("");
    if (nListVersion != 1 || nCount < 1 || nCount > 100000 || nVersion < 27 || nVersion > 99) {
      ++at;
      continue;
    }
    // Whether a person record starts here is told by its items; its version is checked below.
    CWalk first(bytes, at + 8);
    WalkPerson(first, true);
    if (!first.Ok()) {
      ++at;
      continue;
    }
    CWalk w(bytes, at + 8);
    ++result.nLists;
    for (int32_t k = 0; k < nCount && w.Ok(); ++k) {
      const SPersonSeen seen = WalkPerson(w);
      if (!w.Ok()) break;
      if (seen.nPopularity < 1 || seen.nPopularity > 10000)
        result.faults.push_back("person " + std::to_string(seen.nID) + " has popularity " +
                                std::to_string(seen.nPopularity));
      result.persons.push_back(seen);
    }
    if (!w.Ok()) {
      result.faults.push_back("list at offset " + std::to_string(at) + ": " + w.Error());
      at += 12;
      continue;
    }
    at = w.At();
  }
  return result;
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void ExpectPersonsWalk(const std::filesystem::path& path, bool bHoldsPersons) {
  SCOPED_TRACE(path.string());
  const SFileWalk walk = WalkFile(ReadAll(path));
  if (bHoldsPersons) {
    EXPECT_GT(walk.persons.size(), 0u);
  }
  for (const std::string& fault : walk.faults) ADD_FAILURE() << fault;
}
}  // namespace

TEST(PersonRecordWalk, WalkerTellsWrittenRecordsFromOlderAndOutOfRangeOnes) {
  // The walker's own check on the sample's multiplayer persons file: as written, with its first
  // record's version word made 68 (the layout earlier builds wrote, one int32 longer), and with
  // its first base popularity 0.
  const std::string bytes =
      ReadAll(SharedSampleSetDir() + "/Brask/data/cmn/cmn_data_MultiplayerBattle.per");
  const SFileWalk walk = WalkFile(bytes);
  ASSERT_GT(walk.persons.size(), 1u);
  EXPECT_TRUE(walk.faults.empty());
  // The lobby writes this file ordered by person id, highest first.
  for (size_t i = 1; i < walk.persons.size(); ++i)
    EXPECT_GT(walk.persons[i - 1].nID, walk.persons[i].nID) << i;
  const size_t nFirst = bytes.find(std::string("\x43\0\0\0", 4));
  ASSERT_NE(nFirst, std::string::npos);
  std::string older = bytes;
  older[nFirst] = 68;
  const SFileWalk olderWalk = WalkFile(older);
  ASSERT_FALSE(olderWalk.faults.empty());
  EXPECT_NE(olderWalk.faults[0].find("version 67"), std::string::npos) << olderWalk.faults[0];
  std::string unpopular = bytes;
  unpopular.replace(walk.persons[0].nPopularityAt, 4, std::string(4, '\0'));
  const SFileWalk unpopularWalk = WalkFile(unpopular);
  ASSERT_EQ(unpopularWalk.faults.size(), 1u);
  EXPECT_NE(unpopularWalk.faults[0].find("popularity 0"), std::string::npos);
}

TEST(PersonRecordWalk, EveryPersonsFileOfTheSampleSetWalks) {
  // Campaign lists, saved games and persons files hold persons; a replay or a hand-over record
  // holds them for some kinds of battle (the sample's do not), and is walked all the same.
  int nFiles = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(SharedSampleSetDir())) {
    const std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() ||
        (ext != ".ste" && ext != ".rpd" && ext != ".tci" && ext != ".per"))
      continue;
    const bool bHoldsPersons = ext == ".ste" || ext == ".per";
    ExpectPersonsWalk(entry.path(), bHoldsPersons);
    nFiles += bHoldsPersons;
  }
  EXPECT_GT(nFiles, 0);
}

TEST(PersonRecordWalk, FilesHandedOverWalk) {
  const char* pszFiles = std::getenv("DRAVOLEN_PERSON_FILES");
  if (!pszFiles || !*pszFiles) GTEST_SKIP() << "no files handed over in DRAVOLEN_PERSON_FILES";
  std::stringstream list(pszFiles);
  for (std::string path; std::getline(list, path, ':');)
    if (!path.empty()) ExpectPersonsWalk(path, true);
}
