// Every reader of a data file against damaged copies of good files: the sample set's own files
// where the tool writes that kind, small files made here otherwise. A reader must refuse a copy
// cleanly or hand back an object that holds together, never crash, trip the sanitizer or ask for
// unbounded memory. One row per reader; a new reader is a new row.

#include <gtest/gtest.h>

#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "campaign/SavedGameSlotInfo.h"
#include "battlefield/TerrainRectDB.h"
#include "command/FormationSet.h"
#include "engine2d/image/AltitudeMap.h"
#include "engine2d/image/ImageShrinkData.h"
#include "engine2d/image/MyImage.h"
#include "engine2d/text/GameFont.h"
#include "engine2d/text/LocalTextManager.h"
#include "engine3d/FrameData.h"
#include "engine3d/Mesh.h"
#include "engine3d/MeshList.h"
#include "foundation/containers/IntList.h"
#include "foundation/containers/IntToStrMap.h"
#include "foundation/containers/Pt2iList.h"
#include "foundation/containers/Rect2iList.h"
#include "foundation/containers/StrToIntMap.h"
#include "foundation/containers/UIntMap.h"
#include "foundation/io/ColorConversionDB.h"
#include "foundation/io/FileStream.h"
#include "foundation/math/Date.h"
#include "foundation/path/Graph.h"
#include "foundation/path/NearbyVertexTable.h"
#include "foundation/path/PathDB.h"
#include "foundation/path/PathFinder.h"
#include "foundation/path/PathMapInformation.h"
#include "foundation/strings/StringList.h"
#include "nations/HistoryList.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "persons/Treaty.h"
#include "persons/TreatyList.h"
#include "platform/CursorFile.h"
#include "platform/FileSystem.h"
#include "support/SampleSet.h"
#include "units/UnitTypeData.h"
#include "robustness/Damage.h"
#include "robustness/Fixtures.h"
#include "sampledata/AniWriter.h"
#include "sampledata/CursorFiles.h"
#include "sampledata/FontFiles.h"
#include "sampledata/LocalTextFiles.h"
#include "sampledata/MenuFiles.h"
#include "sampledata/ShellFiles.h"
#include "sampledata/SoundFiles.h"
#include "shell/InputParams.h"
#include "shell/NameLookup.h"
#include "shell/OptionsInfo.h"
#include "sound/WaveReader.h"
#include "support/ShellTestSupport.h"

using robustness::Outcome;

namespace {

// One reader: what it reads and how to tell a sound result from a broken one.
struct ReaderRow {
  // Doubles as the test's name suffix and as the seed of its damage, so it must be unique, hold
  // only letters, digits and underscores, and not change lightly: a renamed row gets other damaged
  // copies.
  const char* name;
  // Writes the good files into the working folder; the paths of those to damage.
  std::function<std::vector<std::string>(const std::string& dir)> prepare;
  // Runs the reader on the file at the path.
  std::function<Outcome(const std::string& path)> read;
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter; without it a
// failing row would be shown as a dump of the struct's raw bytes.
void PrintTo(const ReaderRow& row, std::ostream* os) { *os << row.name; }

// A file that cannot be opened gives an empty string rather than an error; the test body catches
// that by asserting that the good bytes are not empty.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Removed first: a file truncated and written again is flushed to disk on closing by some file
// systems, which costs more than the whole read.
void Put(const std::string& path, const std::string& bytes) {
  // The result is ignored on purpose: on the first write there is nothing to remove, and that
  // failure is harmless.
  std::remove(path.c_str());
  // The stream is a temporary, so it is flushed and closed at the end of this statement and the
  // reader that opens the path next finds the whole file.
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The bytes a record writes through its writer.
std::string Written(const std::function<void(CFileStream&)>& write) {
  {
    // The inner scope ends the stream's life before the file is read back below; with the stream
    // still open, buffered bytes could be absent from the result.
    CFileStream fs;
    if (!fs.Open("written.bin", "wb")) return {};
    write(fs);
  }
  return Slurp("written.bin");
}

// A campaign's persons in full: a person with a head taken, a memory and texts.
std::string PersonListBytes() {
  // The list holds raw pointers. The persons live until Clear(true) deletes them, which must come
  // after the writing and on the way out.
  CPersonList list;
  for (int i = 0; i < 1; ++i) {
    auto* p = new CPerson();
    p->m_nID = 3 + i;
    std::snprintf(p->m_szFullName, sizeof p->m_szFullName, "Person %d", i);
    p->m_strShortName.AssignText("Pers");
    p->m_wstrDisplayName.Assign(u"Person");
    p->m_listHeadsTaken.AddTail(new CHistoryRecord());
    p->m_memory.m_listFormerNations.AddTail(1);
    list.AddTail(p);
  }
  // The flag must be the one ReadPersonList passes to Read, so that writer and reader agree on the
  // form of the records.
  const std::string bytes = Written([&](CFileStream& fs) { list.Write(fs, false); });
  list.Clear(true);
  return bytes;
}

// A person list read in full into an owning list, which deletes its persons again.
Outcome ReadPersonList(const std::string& path) {
  // Failing to open is a fault and not a refusal: the test has just written the file, so a refusal
  // here would hide that the reader never ran.
  CFileStream fs;
  if (!fs.Open(path.c_str(), "rb")) return Outcome::Fault("cannot open");
  CPersonList list;
  const bool ok = list.Read(fs, false);
  // Counted before Clear empties the list, since the count is what shows whether a refused read
  // left persons behind. Clear(true) then runs on both outcomes, so persons from a read that
  // stopped halfway are deleted too.
  const int n = list.GetCount();
  list.Clear(true);
  if (!ok) return n == 0 ? Outcome::Refused() : Outcome::Fault("a refused list keeps persons");
  return Outcome::Read("");
}

std::string TreatyListBytes() {
  CTreatyList list;
  for (int32_t kind : {5, 11}) {
    auto* t = new CTreaty();
    t->m_nKind = kind;
    list.AddTail(t);
  }
  return Written([&](CFileStream& fs) { list.Write(fs); });
}

// A record reader on a stream opened on the path.
template <class T>
ReaderRow RecordRow(const char* name, std::function<std::string()> good,
                    std::function<std::string(T&)> check = nullptr) {
  // Builds a row for a type with a default constructor and a Read(CFileStream&) whose result tells
  // success. Both lambdas capture their functions by value, because the row outlives this call's
  // arguments.
  return {name,
          [good](const std::string&) {
            // The bytes are made when the test runs, not when the table is built: the table is
            // initialised before main, when there is no working folder yet for writers that go
            // through a file.
            Put("record.bin", good());
            return std::vector<std::string>{"record.bin"};
          },
          [check](const std::string& path) {
            T object;
            CFileStream fs;
            if (!fs.Open(path.c_str(), "rb")) return Outcome::Fault("cannot open");
            // The check runs only on an object whose reader accepted the file; a refused one is
            // not inspected here.
            if (!object.Read(fs)) return Outcome::Refused();
            // An empty std::function must not be called, as that throws, so a row without a check
            // counts an accepted object as having no fault.
            return Outcome::Read(check ? check(object) : std::string());
          }};
}

// Writes the shell's whole set of files and hands back the one to damage. The path stays relative,
// so it relies on the working folder being the current directory, as the other rows do.
std::string ShellSample(const std::string& dir, const char* relative) {
  std::string error;
  EXPECT_TRUE(sampledata::WriteShellFiles(dir, &error)) << error;
  return relative;
}

// A file of the shared sample set, copied to the same relative path in the working folder.
std::string SampleCopy(const char* relative) {
  // copy_file does not create folders, so the parent must exist first. The damage then goes into
  // this copy and the shared set stays as it is for other tests.
  std::filesystem::create_directories(std::filesystem::path(relative).parent_path());
  // Without the overwrite option a second copy to the same place would be an error. A failure
  // throws here, before a reader has run, and so ends the test.
  std::filesystem::copy_file(SharedSampleSetDir() + "/" + relative, relative,
                             std::filesystem::copy_options::overwrite_existing);
  return relative;
}

// A battle file read by one reader on a stream opened on the path.
template <class T>
ReaderRow BattleFileRow(const char* name, const char* relative) {
  // Differs from RecordRow in that the good file is copied from the sample set and not generated,
  // and in that acceptance is the whole verdict: there is no further check of the object.
  return {name,
          [relative](const std::string&) {
            return std::vector<std::string>{SampleCopy(relative)};
          },
          [](const std::string& path) {
            // Kept on the heap, so the size of T puts no load on the stack.
            auto object = std::make_unique<T>();
            CFileStream fs;
            if (!fs.Open(path.c_str(), "rb")) return Outcome::Fault("cannot open");
            return object->Read(fs) ? Outcome::Read("") : Outcome::Refused();
          }};
}

// Each row's prepare step runs inside its own test, so rows do not depend on each other's files or
// on their order. Where a reader ignores the path it is given and opens its own file, prepare must
// return that very file; otherwise the damage would land on a file nobody reads and the row would
// pass without testing anything.
const ReaderRow kRows[] = {
    // ---- images ----
    {"BmpSampleFontPicture",
     [](const std::string& dir) {
       std::string error;
       EXPECT_TRUE(sampledata::WriteFontFiles(dir, &error)) << error;
       // The writer makes all the font files, but only the picture is damaged here; the look-up
       // file has a row of its own further down.
       return std::vector<std::string>{"Brask/images/cmn/fonts/cmn_anim_EnglishFontDefault.bmp"};
     },
     robustness::ReadImage},
    {"BmpFixtures", [](const std::string&) { return robustness::WriteBmpFixtures(); },
     robustness::ReadImage},
    {"BmpColourAndAlpha",
     [](const std::string&) { return robustness::WriteColourAndAlphaFixtures(); },
     robustness::ReadColourAndAlpha},
    {"JpegFixtures", [](const std::string&) { return robustness::WriteJpegFixtures(); },
     robustness::ReadImage},
    {"MifFixtures", [](const std::string&) { return robustness::WriteMifFixtures(); },
     robustness::ReadImage},
    {"ShrinkData",
     [](const std::string&) {
       // Two shapes of the same record: a table of 2 rows by 3 columns, and one with no rows but a
       // column count that is not zero, so that the empty case is damaged as well.
       Put("sheet.isd", robustness::ShrinkDataBytes(2, 3));
       Put("empty.isd", robustness::ShrinkDataBytes(0, 3));
       return std::vector<std::string>{"sheet.isd", "empty.isd"};
     },
     robustness::ReadShrinkData},
    {"AltitudeMap",
     [](const std::string&) {
       Put("alt.bin", robustness::AltitudeBytes());
       return std::vector<std::string>{"alt.bin"};
     },
     [](const std::string& path) {
       // Written out in full because this Read takes a pointer to the stream, which the RecordRow
       // template cannot call.
       CAltitudeMap map;
       CFileStream fs;
       if (!fs.Open(path.c_str(), "rb")) return Outcome::Fault("cannot open");
       return map.Read(&fs) ? Outcome::Read("") : Outcome::Refused();
     }},
    // ---- sound and cursors ----
    {"WaveSample",
     [](const std::string& dir) {
       std::string error;
       EXPECT_TRUE(sampledata::WriteSoundFiles(dir, &error)) << error;
       return std::vector<std::string>{"Brask/sound/bttl/effects/bttl_sfx_ArrowSingle.wav"};
     },
     robustness::ReadWave},
    {"WaveFixtures", [](const std::string&) { return robustness::WriteWaveFixtures(); },
     robustness::ReadWave},
    {"AnimatedCursorSamples",
     [](const std::string& dir) {
       std::string error;
       EXPECT_TRUE(sampledata::WriteCursorFiles(dir, &error)) << error;
       // The one with steps of their own rates and order; the others are alike.
       return std::vector<std::string>{"Brask/images/cmn/cursors/Wait.ani"};
     },
     robustness::ReadCursor},
    {"CursorAndIconFixtures", [](const std::string&) { return robustness::WriteCursorFixtures(); },
     robustness::ReadCursor},
    // ---- text ----
    {"FontLookUpSample",
     [](const std::string& dir) {
       std::string error;
       EXPECT_TRUE(sampledata::WriteFontFiles(dir, &error)) << error;
       // Only the look-up file is damaged. The picture it belongs to comes from the same writer
       // call and stays good, so a refusal can be put down to the look-up data.
       return std::vector<std::string>{"Brask/data/cmn/fonts/cmn_data_EnglishFontDefault.luf"};
     },
     [](const std::string& path) {
       return robustness::ReadFont("Brask/images/cmn/fonts/cmn_anim_EnglishFontDefault.bmp", path);
     }},
    {"LocalTextSampleHead",
     [](const std::string& dir) {
       std::string error;
       EXPECT_TRUE(sampledata::WriteLocalTextFiles(dir, &error)) << error;
       // The whole file is half a megabyte; its first blocks make the same kind of file.
       const std::string path = "Brask/data/cmn/fonts/cmn_data_EnglishTextDefs.txt";
       Put("head.txt", robustness::FirstLines(Slurp(path), 24));
       return std::vector<std::string>{"head.txt"};
     },
     robustness::ReadLocalText},
    {"OptionsSample",
     [](const std::string& dir) {
       // The reader below takes no path and finds the options file itself, so this must name the
       // same file.
       return std::vector<std::string>{
           ShellSample(dir, "Brask/data/cmn/cmn_data_option_settings.opt")};
     },
     [](const std::string&) {
       COptionsInfo options;
       return GAME_ReadOptionsFile(options) ? Outcome::Read("") : Outcome::Refused();
     }},
    {"SavedSlotDescriptorSample",
     [](const std::string& dir) {
       std::string error;
       EXPECT_TRUE(sampledata::WriteSampleSavedSlots(dir, &error)) << error;
       return std::vector<std::string>{"Brask/data/cmn/profile1/save_game_slot2_info.slt"};
     },
     [](const std::string& path) {
       // A fresh record for each copy, so fields left from an earlier read cannot pass for this
       // one's.
       CSavedGameSlotInfo info;
       CFileStream fs;
       if (!fs.Open(path.c_str(), "rb") || !info.Read(fs)) {
         // A refusal counts only if the record looks unused: version and colour at -1 and an empty
         // slot name. A half-filled record would otherwise be taken for a saved game. A file that
         // fails to open goes the same way, since the && chain above stops before Read.
         const bool bCleared = info.m_nVersion == -1 && info.m_nNationColor == -1 &&
                               info.m_strSlotName.GetLength() == 0;
         return bCleared ? Outcome::Refused() : Outcome::Fault("a refused record keeps fields");
       }
       // The value -1 is allowed, as it is what a cleared record holds; the accepted range is
       // therefore -1 up to SAVEDSLOT_COLOUR_COUNT - 1.
       if (info.m_nNationColor < -1 || info.m_nNationColor >= SAVEDSLOT_COLOUR_COUNT)
         return Outcome::Read("nation colour out of range");
       // The limits are exclusive: a string exactly as long as its limit is already a fault, and
       // the longest accepted one is one unit shorter.
       if (info.m_strSlotName.GetLength() >= SAVEDSLOT_MAX_NARROW ||
           info.m_wstrRulerName.GetLength() >= SAVEDSLOT_MAX_WIDE)
         return Outcome::Read("a string beyond its limit");
       return Outcome::Read("");
     }},
    {"InputParamsSample",
     [](const std::string& dir) {
       return std::vector<std::string>{ShellSample(dir, "Brask/data/cmn/cmn_data_InputParams.ini")};
     },
     [](const std::string&) {
       // The file is chosen by number and not by path, so prepare has to return the file that this
       // number leads to.
       CInputParams params;
       return params.Read(10007) ? Outcome::Read("") : Outcome::Refused();
     }},
    {"NameLookupSample",
     [](const std::string& dir) {
       std::string error;
       EXPECT_TRUE(sampledata::WriteLocalTextFiles(dir, &error)) << error;
       return std::vector<std::string>{"Brask/data/cmn/cmn_data_mgl_lookup.txt"};
     },
     [](const std::string&) {
       // All four builders and the single look-up run on the damaged file. None of their results
       // is looked at, so the row reports a read every time and can fail only through a crash, an
       // exception, the sanitizer or a memory check.
       CStrToIntMap cities, nations, persons, items;
       GAME_BuildCityNameMap(&cities);
       GAME_BuildNationNameMap(&nations);
       GAME_BuildPersonNameMap(&persons);
       GAME_BuildSpecialItemNameMap(&items);
       // A look-up by name is one more way into the same file; its answer does not matter, only
       // that it comes back.
       GAME_GetNameTextId("nobody");
       return Outcome::Read("");
     }},
    {"TextDefsSample",
     [](const std::string& dir) {
       std::string error;
       EXPECT_TRUE(sampledata::WriteLocalTextFiles(dir, &error)) << error;
       // The name is asked of the program instead of being spelled out here, so the damaged file
       // is the one GAME_ReadTextDefs opens even if the naming changes.
       return std::vector<std::string>{plat::ResolvePath(GAME_GetTextDefsFileName().c_str())};
     },
     [](const std::string&) {
       // As with the name look-up, no result is checked: the row reports a read whatever the map
       // holds.
       CStrToIntMap map;
       GAME_ReadTextDefs(&map);
       return Outcome::Read("");
     }},
    // ---- battle files ----
    BattleFileRow<CTerrainRectDB>("TerrainRectDBSample",
                                  "Brask/data/bttl/bttl_data_TerrainObjDB.tom"),
    {"FormationSetSample",
     [](const std::string&) {
       // The shortened set is damaged next to the full file: in a small file the same number of
       // changes hits a larger share of the fields.
       Put("head.fed", robustness::FormationSetBytes());
       return std::vector<std::string>{
           SampleCopy("Brask/data/cmn/cmn_data_DatabaseFormationLists.fed"), "head.fed"};
     },
     robustness::ReadFormationSet},
    {"BattleSetupSample",
     [](const std::string&) {
       return std::vector<std::string>{
           SampleCopy("Brask/data/bttl/bttl_data_SampleBattleSetup.bsr"),
           SampleCopy("Brask/data/bttl/bttl_data_SampleBattleSetup4.bsr")};
     },
     robustness::ReadBattleSetup},
    {"TacticsRecordSample",
     [](const std::string&) {
       return std::vector<std::string>{SampleCopy("Brask/data/cmn/cmn_data_SampleTacticInfo.tci")};
     },
     robustness::ReadTacticsRecord},
    {"BattlefieldDescriptions",
     [](const std::string&) {
       std::vector<std::string> paths;
       // The castle field's: it has every kind of record the open field has, and more. The path
       // controller alone is left to the fuzzer: its reader takes a system call a field, and
       // the whole description holds one.
       for (int part = 0; part < 3; ++part) {
         // The digit must stay at index 4 of the name, because the reader takes the part from
         // there: "part2.bin" has '2' at index 4, and '2' - '0' gives part 2. A longer prefix or a
         // part number of two digits would break this.
         paths.push_back("part" + std::to_string(part) + ".bin");
         // BattlefieldBytes gives one string per battlefield; the last is the one wanted here, so
         // its order matters.
         Put(paths.back(), robustness::BattlefieldBytes(part).back());
       }
       return paths;
     },
     [](const std::string& path) { return robustness::ReadBattlefield(path, path[4] - '0'); }},
    {"UnitTypeTableSample",
     [](const std::string&) {
       return std::vector<std::string>{SampleCopy("Brask/data/bttl/civ_unittype_data.udb")};
     },
     [](const std::string& path) {
       CFileStream fs;
       if (!fs.Open(path.c_str(), "rb")) return Outcome::Fault("cannot open");
       // The table is read as a fixed number of records one after another on a single stream. One
       // refused record refuses the table, so a copy cut short anywhere inside these records must
       // end as a refusal.
       for (int i = 0; i < UNIT_TYPE_TABLE_SIZE; ++i) {
         CUnitTypeData record;
         if (!record.Read(fs)) return Outcome::Refused();
       }
       return Outcome::Read("");
     }},
    // ---- records ----
    RecordRow<CIntList>("IntList", [] { return robustness::IntListBytes(); }),
    RecordRow<CStrToIntMap>("StrToIntMap", [] { return robustness::StrToIntMapBytes(); }),
    RecordRow<CIntToStrMap>("IntToStrMap", [] { return robustness::IntToStrMapBytes(); }),
    RecordRow<CUIntMap>("UIntMap", [] { return robustness::UIntMapBytes(); }),
    RecordRow<CStringList>("StringList", [] { return robustness::StringListBytes(); }),
    RecordRow<CPt2iList>(
        "Pt2iList", [] { return robustness::Pt2iListBytes(); },
        [](CPt2iList& list) {
          // The points were accepted as read, so the length is worked out from whatever
          // coordinates the damage left; this takes them through the arithmetic as well as through
          // the reader.
          return list.GetPathLength() >= 0 ? std::string() : "negative path length";
        }),
    RecordRow<CRect2iList>("Rect2iList", [] { return robustness::Rect2iListBytes(); }),
    RecordRow<CDate>("Date", [] { return robustness::DateBytes(); }),
    {"PersonList",
     [](const std::string&) {
       Put("persons.bin", PersonListBytes());
       return std::vector<std::string>{"persons.bin"};
     },
     ReadPersonList},
    RecordRow<CTreatyList>("TreatyList", TreatyListBytes),
    RecordRow<CColorConversionDB>(
        "ColourTable", [] { return robustness::ColourTableBytes(); }, robustness::CheckColourTable),
    // ---- paths ----
    {"PathMap",
     [](const std::string&) {
       // One file per format version, because the version selects how the rest is read, and damage
       // to a single version would leave the other branches untried.
       Put("map5.pmi", robustness::PathMapBytes(5));
       Put("map3.pmi", robustness::PathMapBytes(3));
       Put("map2.pmi", robustness::PathMapBytes(2));
       return std::vector<std::string>{"map5.pmi", "map3.pmi", "map2.pmi"};
     },
     robustness::ReadPathMap},
    {"PathDB",
     [](const std::string&) {
       Put("paths.db", robustness::PathDBBytes());
       return std::vector<std::string>{"paths.db"};
     },
     robustness::ReadPathDB},
    RecordRow<CGraph>(
        "Graph", [] { return robustness::GraphBytes(); }, robustness::CheckGraph),
    {"NearbyVertexTable",
     [](const std::string&) {
       Put("nearby.bin", robustness::NearbyVertexBytes());
       return std::vector<std::string>{"nearby.bin"};
     },
     robustness::ReadNearbyVertices},
    // ---- meshes ----
    {"MeshMmfAndObj", [](const std::string&) { return robustness::WriteMeshFixtures(); },
     robustness::ReadMesh},
    RecordRow<CMeshList>(
        "MeshList", [] { return robustness::MeshListBytes(); }, robustness::CheckMeshList),
};

// Joins the shell fixture, which supplies the working folder, with a row of the table as the
// test's parameter.
class ReaderRobustnessTest : public ShellTest, public ::testing::WithParamInterface<ReaderRow> {
 protected:
  void SetUp() override {
    // The base goes first, so that nothing in its set-up can undo the log threshold set below.
    ShellTest::SetUp();
    // Damaged files make readers log a great deal; the lines are not what is checked here.
    g_nLogThreshold = 101;
  }
};

// For each file of the row, the good copy is read once to show that the reader works at all; then
// every damaged copy is written over it and read under the allocation guard. A copy fails if the
// reader reports a fault, throws, or asks for one block above the cap; a plain refusal or a whole
// read is a pass.
TEST_P(ReaderRobustnessTest, DamagedCopiesAreRefusedOrReadWhole) {
  const ReaderRow& row = GetParam();
  const std::vector<std::string> paths = row.prepare(m_dir.Path());
  // A row that prepared nothing would run no loop and pass, hence the hard stop.
  ASSERT_FALSE(paths.empty());
  uint32_t seed = 2166136261u;
  // This is the 32-bit FNV-1a hash of the row's name, so every run damages the files in the same
  // way and a failure can be repeated. A name of just "a" would give 0xE40C292C. The cast keeps a
  // negative char from spreading its sign over the upper bits, and the multiplication wraps, which
  // is well defined for unsigned values.
  for (const char* c = row.name; *c; ++c) seed = (seed ^ static_cast<uint8_t>(*c)) * 16777619u;

  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    // Held in memory for the whole loop: every copy is derived from these bytes, never from an
    // already damaged file, and they are put back at the end.
    const std::string good = Slurp(path);
    ASSERT_FALSE(good.empty());
    const Outcome original = row.read(path);
    // A soft check, so the damaged copies still run and show their own failures even if the good
    // file is not accepted.
    EXPECT_TRUE(original.read) << "the good file is read";
    EXPECT_EQ(original.fault, "");

    // Taken after the good read, so that what a normal read needs is already in the peak and only
    // growth caused by the damaged copies counts.
    const long peakBefore = robustness::PeakResidentKb();
    int faults = 0, read = 0, refused = 0;
    // Each file gets its own seed: with a start of s, the first file uses s and the second s + 1,
    // so files of one row are not all damaged alike.
    for (const robustness::DamagedCopy& copy : robustness::MakeDamagedCopies(good, seed++)) {
      // Written under the original name, since several readers open a fixed file and would not see
      // a copy placed elsewhere.
      Put(path, copy.bytes);
      Outcome outcome;
      // Armed only around the reader, so the memory used to write the copy or to build a failure
      // message is not charged to it.
      robustness::ArmAllocationGuard();
      try {
        outcome = row.read(path);
      } catch (const std::exception& e) {
        // An exception counts as a fault even if it is only a failed allocation: a reader has to
        // refuse through its result.
        outcome = Outcome::Fault(std::string("threw ") + e.what());
      }
      robustness::DisarmAllocationGuard();
      // Looked at only when there is no other fault, so the first cause is the one reported. The
      // largest request is still available after the guard is disarmed.
      if (outcome.fault.empty() && robustness::LargestAllocation() > robustness::kAllocationCap)
        outcome = Outcome::Fault("asked for " + std::to_string(robustness::LargestAllocation()) +
                                 " bytes");
      if (!outcome.fault.empty()) {
        ADD_FAILURE() << copy.what << ": " << outcome.fault;
        // The fifth fault ends this file's loop, to keep one broken reader from flooding the log;
        // the row's other files are still tried. The first four go on to the tally below, where a
        // fault without a read counts as refused.
        if (++faults >= 5) break;
      }
      (outcome.read ? read : refused)++;
    }
    // Restored before the next file, because some readers use several files of the row together
    // and expect the others to be good.
    Put(path, good);
#if !defined(__SANITIZE_ADDRESS__)
    // The sanitizer keeps freed memory for a while; the normal build must not grow.
    EXPECT_LT(robustness::PeakResidentKb() - peakBefore, 256 * 1024) << "kB of peak memory";
#else
    (void)peakBefore;
#endif
    // Goes into the test report, not into the verdict. A count of zero on either side hints that
    // the damage is too mild or too harsh to exercise both outcomes.
    RecordProperty(path + " read/refused", std::to_string(read) + "/" + std::to_string(refused));
  }
}

INSTANTIATE_TEST_SUITE_P(Readers, ReaderRobustnessTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<ReaderRow>& info) {
                           // Names each test after its row, as in
                           // Readers/ReaderRobustnessTest.DamagedCopiesAreRefusedOrReadWhole/Date.
                           // The default would be the row's index, which shifts whenever a row is
                           // inserted and would break filters.
                           return info.param.name;
                         });

}  // namespace
