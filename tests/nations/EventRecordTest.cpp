/*
 * Checks that the event database survives writing and reading, and that tags in event texts are
 * replaced by their parameters. Most database tests build bytes, by hand or from the sample
 * database, read them through a stream and compare fields; writing the result again and comparing
 * bytes covers the fields not named. Older record layouts must load and be written in the newest
 * one, while refused or cut files must leave nothing behind. The text tests call the substitution
 * directly and watch the units past the end of the buffer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/io/FileStream.h"
#include "nations/EventRecord.h"
#include "sampledata/EventFiles.h"
#include "support/ByteBuilder.h"
#include "support/DamagedCopies.h"
#include "support/RecordBytes.h"
#include "support/SampleSet.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"

namespace {

// Two records count as equal in these tests when their written bytes are equal.
std::string RecordBytes(const TempWorkDir& dir, CEventRecord& record) {
  return WrittenBytes(dir, [&](CFileStream& fs) { record.Write(fs); });
}

// A block of `width` bytes holding the text, its 0 byte and then other bytes.
std::string Block(const char* text, size_t width) {
  // Block("abc", 257) is abc, the 0 byte and 253 times x. The filler is not zero, so a reader that
  // ran past the end of the text would show it. A text too long for the width is not cut.
  std::string b(text);
  b.push_back('\0');
  while (b.size() < width) b.push_back('x');
  return b;
}

class EventRecordTest : public LogFileTest {};

TEST_F(EventRecordTest, WrittenDatabaseReadsBackIntoTheSameBytes) {
  CEventRecord record;
  sampledata::FillSampleEventDatabase(record);
  const std::string bytes = RecordBytes(m_dir, record);

  CEventRecord read;
  // A value left from before the read must be gone afterwards, not mixed with the loaded database.
  read.m_textParams.m_aParams[3].Assign(u"stale");
  ASSERT_TRUE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return read.Read(fs); }));
  EXPECT_EQ(read.m_textParams.m_aParams[3].m_strText, u"");
  ASSERT_EQ(read.m_listDefinitions.GetCount(), 2);
  for (CEventDefinition* p : read.m_listDefinitions.m_lstRecords) EXPECT_EQ(p->m_nVersion, 2);
  const CEventDefinition* pOffer = read.m_listDefinitions.FindByID(1);
  ASSERT_NE(pOffer, nullptr);
  EXPECT_EQ(pOffer->m_nOptionCount, 2);
  EXPECT_TRUE(pOffer->m_bHasOptions);
  EXPECT_STREQ(pOffer->m_astrOptionTexts[1].GetString(), "Send him away.");
  EXPECT_STREQ(read.m_listDefinitions.FindByID(2)->m_strMandatoryMessage.GetString(),
               "[N1] must repair its ships.");
  EXPECT_EQ(read.m_listDataRecords.m_lstRecords.front()->m_dFirstReal, 1.5);
  EXPECT_EQ(read.m_actionSet.m_mapInfos.GetCount(), 1);
  // Index 33 is the last of the 34 flags, so this also shows that the flags were read to their
  // end.
  EXPECT_EQ(read.m_precondSet.m_mapInfos.m_mapInfos.at(1)->m_abyFlags[33], 1);
  EXPECT_EQ(RecordBytes(m_dir, read), bytes);
}

TEST_F(EventRecordTest, VersionOneRecordsReadTheirBlocksAndWriteBackAsVersionTwo) {
  ByteBuilder def;
  def.I32(1).I32(7).I32(-1).Bytes(Block("abc", 257));
  // Ten words equal to their own index, so a shift by one word would show in m_anWords[9].
  for (int i = 0; i < 10; ++i) def.I32(i);
  // The 40 must arrive as the first action of the first option.
  def.I32(30).I32(31).I32(-1).I32(1).I32(40).I32(-1).I32(-1);
  for (int i = 0; i < 6; ++i) def.I32(-1);
  def.Bytes(Block("main", 257));
  // Three option texts, then three results. The empty second result still fills its 257 bytes,
  // which keeps r3 at index 2.
  for (const char* t : {"o1", "o2", "o3", "r1", "", "r3"}) def.Bytes(Block(t, 257));
  for (int i = 0; i < 5; ++i) def.I32(50 + i);
  for (int i = 0; i < 5; ++i) def.Bytes(Block("t", 257));
  def.U8(1).Bytes(Block("must", 257));

  CEventDefinition old;
  ASSERT_TRUE(ReadFromBytes(m_dir, def, [&](CFileStream& fs) { return old.Read(fs); }));
  EXPECT_EQ(old.m_nVersion, 1);
  EXPECT_STREQ(old.m_strName.GetString(), "abc");
  EXPECT_EQ(old.m_anWords[9], 9);
  EXPECT_EQ(old.m_aanOptionActions[0][0], 40);
  EXPECT_STREQ(old.m_astrOptionResults[2].GetString(), "r3");
  EXPECT_EQ(old.m_anMoreWords[1], 51);
  EXPECT_TRUE(old.m_bHasOptions);
  EXPECT_STREQ(old.m_strMandatoryMessage.GetString(), "must");

  // The same fields as version 2 are what the old record writes.
  const std::string v2 = WrittenBytes(m_dir, [&](CFileStream& fs) { old.Write(fs); });
  // The second writing is compared with v2 and not with the bytes built above, because the layout
  // has changed: a version 1 record is written as version 2.
  CEventDefinition again;
  ASSERT_TRUE(ReadFromBytes(m_dir, v2, [&](CFileStream& fs) { return again.Read(fs); }));
  EXPECT_EQ(again.m_nVersion, 2);
  EXPECT_EQ(WrittenBytes(m_dir, [&](CFileStream& fs) { again.Write(fs); }), v2);

  ByteBuilder data;
  data.I32(1).I32(3).I32(4).Bytes(Block("first", 257)).F64(0.5);
  for (int i = 0; i < 10; ++i) data.I32(i);
  // The last words are not stored in one run: 11 and 12 go to m_anMoreWords[0] and [1], 6 to
  // m_nWord6, and 13 and 14 to m_anMoreWords[2] and [3].
  data.Bytes(Block("second", 257)).I32(5).F64(1.5).F64(2.5).I32(11).I32(12).I32(6).I32(13).I32(14);
  CEventDataRecord rec;
  ASSERT_TRUE(ReadFromBytes(m_dir, data, [&](CFileStream& fs) { return rec.Read(fs); }));
  EXPECT_STREQ(rec.m_strSecondText.GetString(), "second");
  EXPECT_EQ(rec.m_nWord5, 5);
  EXPECT_EQ(rec.m_dThirdReal, 2.5);
  EXPECT_EQ(rec.m_anMoreWords[1], 12);
  EXPECT_EQ(rec.m_nWord6, 6);
  EXPECT_EQ(rec.m_anMoreWords[3], 14);
}

// With a repeated id the first definition in the list wins, unlike the information map of a
// registry, where the last one does.
TEST_F(EventRecordTest, FindByIDTakesTheFirstOfTwoAndNullForAnUnknownID) {
  CEventDefinitionList list;
  for (const char* name : {"first", "second"}) {
    auto* p = new CEventDefinition;
    p->m_nID = 4;
    p->m_strName = name;
    list.AddTail(p);
  }
  EXPECT_STREQ(list.FindByID(4)->m_strName.GetString(), "first");
  EXPECT_EQ(list.FindByID(5), nullptr);
}

TEST_F(EventRecordTest, RegistryReadsOldInformationRecordsAndKeepsTheLastOfAnID) {
  // Builds one information record in the layout of its version. Versions 1 and 2 have texts in
  // fixed blocks of 257 and 514 bytes, version 3 has them as Text. The flags lie in two runs
  // around the description: 28 before it, then 4 in version 1 and 6 in the later ones.
  auto info = [](int32_t version, int32_t id, const char* name) {
    ByteBuilder b;
    b.I32(version).I32(id).I32(9);
    if (version == 3)
      b.Text(name);
    else
      b.Bytes(Block(name, 257));
    for (int i = 0; i < 28; ++i) b.U8(static_cast<uint8_t>(i + 1));
    if (version == 3)
      b.Text("desc");
    else
      b.Bytes(Block("desc", 514));
    for (int i = 0; i < (version == 1 ? 4 : 6); ++i) b.U8(static_cast<uint8_t>(100 + i));
    return b.Str();
  };
  ByteBuilder set;
  // After the 1 and the set word 5 come three empty lists, a 1 and a count of 0 for each.
  set.I32(1).I32(5).I32(1).I32(0).I32(1).I32(0).I32(1).I32(0);
  // The map says 3 records, and an id stands before each of them: 2, 8 and 8 again. The second 8
  // replaces the first, so 2 remain.
  set.I32(1).I32(3).I32(2).Bytes(info(1, 2, "old")).I32(8).Bytes(info(3, 8, "first"));
  set.I32(8).Bytes(info(2, 8, "second"));

  CEventActionSet actions;
  ASSERT_TRUE(ReadFromBytes(m_dir, set, [&](CFileStream& fs) { return actions.Read(fs); }));
  EXPECT_EQ(actions.m_nSetWord, 5);
  ASSERT_EQ(actions.m_mapInfos.GetCount(), 2);
  EXPECT_STREQ(actions.m_mapInfos.m_mapInfos.at(8)->m_strName.GetString(), "second");
  const CActionFnInfo& old = *actions.m_mapInfos.m_mapInfos.at(2);
  EXPECT_STREQ(old.m_strDescription.GetString(), "desc");
  // The first run holds 1 to 28 at indexes 0 to 27. The second starts with 100 at index 28, so
  // index 31 is 103; version 1 ends there and the last two flags stay 0.
  EXPECT_EQ(old.m_abyFlags[27], 28);
  EXPECT_EQ(old.m_abyFlags[31], 103);
  EXPECT_EQ(old.m_abyFlags[32], 0);
  EXPECT_EQ(old.m_abyFlags[33], 0);

  // Written again, every record is version 3 with the flags it read.
  CEventActionSet again;
  const std::string written = WrittenBytes(m_dir, [&](CFileStream& fs) { actions.Write(fs); });
  ASSERT_TRUE(ReadFromBytes(m_dir, written, [&](CFileStream& fs) { return again.Read(fs); }));
  EXPECT_EQ(again.m_mapInfos.m_mapInfos.at(2)->m_nVersion, 3);
  EXPECT_EQ(again.m_mapInfos.m_mapInfos.at(2)->m_abyFlags[31], 103);

  // Without the delete request the information map stays.
  actions.Clear(false);
  // -1 is also the set word that a fresh registry writes.
  EXPECT_EQ(actions.m_nSetWord, -1);
  EXPECT_EQ(actions.m_mapInfos.GetCount(), 2);
  EXPECT_EQ(actions.m_listStrings.GetCount(), 0);
}

TEST_F(EventRecordTest, EmptyRegistryIsFortyBytes) {
  CEventPrecondSet set;
  // Ten words of four bytes: a 1, the set word -1, then a 1 and a count of 0 for the three lists
  // and for the information map.
  EXPECT_EQ(WrittenBytes(m_dir, [&](CFileStream& fs) { set.Write(fs); }),
            Ints({1, -1, 1, 0, 1, 0, 1, 0, 1, 0}));
}

TEST_F(EventRecordTest, UnknownVersionsAndDamagedFilesLeaveTheDatabaseEmpty) {
  CEventRecord record;
  sampledata::FillSampleEventDatabase(record);
  const std::string good = RecordBytes(m_dir, record);
  // The first has a database version of 2; the second gets as far as one definition, whose version
  // 3 is refused.
  std::vector<std::string> bad = {Ints({2}), Ints({1, 1, -1, 1, 3})};
  // A definition list of version 2 and a count far beyond the file.
  bad.push_back(Ints({1, 2, -1, 0}) + good.substr(16));
  // Four words replace the first 16 bytes of the good file, the last of them being the count of
  // definitions.
  bad.push_back(Ints({1, 1, 0, 0x7fffffff}) + good.substr(16));
  for (const DamagedCopy& d : MakeDamagedCopies(good, 60))
    if (d.kind == DamagedCopy::Truncated) bad.push_back(d.bytes);
  CEventRecord fresh;
  const std::string empty = RecordBytes(m_dir, fresh);
  for (const std::string& bytes : bad) {
    CEventRecord read;
    // The record is filled before the read, so a failed read must also remove what was there
    // earlier.
    sampledata::FillSampleEventDatabase(read);
    EXPECT_FALSE(ReadFromBytes(m_dir, bytes, [&](CFileStream& fs) { return read.Read(fs); }))
        << bytes.size();
    // What is left writes as an empty database, refused version words included.
    EXPECT_EQ(RecordBytes(m_dir, read), empty);
    EXPECT_EQ(read.m_listDefinitions.GetCount(), 0);
    EXPECT_EQ(read.m_listDataRecords.GetCount(), 0);
    EXPECT_EQ(read.m_actionSet.m_mapInfos.GetCount(), 0);
    EXPECT_EQ(read.m_precondSet.m_mapInfos.GetCount(), 0);
  }
  // Bit flips and huge counts only need to stay inside the buffers (the sanitizer build).
  for (const DamagedCopy& d : MakeDamagedCopies(good, 60)) {
    CEventRecord read;
    // The result is ignored on purpose, since a changed byte may well leave a file that still
    // reads.
    ReadFromBytes(m_dir, d.bytes, [&](CFileStream& fs) { return read.Read(fs); });
  }
}

TEST_F(EventRecordTest, GameReadsTheSampleDatabaseAndLogsAMissingOne) {
  CopySampleSet(m_dir.Path(), {"data"});
  CEventRecord record;
  ASSERT_TRUE(record.ReadDatabaseFile());
  EXPECT_EQ(record.m_listDefinitions.GetCount(), 2);
  EXPECT_EQ(record.m_listDataRecords.GetCount(), 1);
  const std::string onDisk = m_dir.ReadAll("data/wrld/event/wrld_event_db.edb");
  EXPECT_EQ(RecordBytes(m_dir, record), onDisk);

  g_nLogThreshold = 75;
  // The same record is used again, so the failed read has to empty the two definitions loaded
  // above.
  EXPECT_FALSE(record.ReadDatabaseFile("data\\wrld\\event\\missing.edb"));
  EXPECT_EQ(record.m_listDefinitions.GetCount(), 0);
  EXPECT_NE(Log().find("Could not read the event database data\\wrld\\event\\missing.edb"),
            std::string::npos);
}

// --- text parameters -------------------------------------------------------------------------

std::u16string Substituted(const CEventTextParams& params, const char16_t* src,
                           size_t units = EVENT_TEXT_BUFFER_UNITS) {
  // Eight extra units behind the buffer are filled with # and must stay so. The result is taken up
  // to its 0 unit, so `units` must be at least 1 here; with 0 nothing would end the text.
  std::vector<char16_t> out(units + 8, u'#');
  params.Substitute(src, out.data(), units);
  for (size_t i = units; i < out.size(); ++i) EXPECT_EQ(out[i], u'#') << "past the buffer";
  return std::u16string(out.data());
}

TEST(EventTextParams, EveryTagTakesItsParameter) {
  // The position of a tag in this table is the index of its parameter: C1 is 0, P1 is 2, N1 is 4.
  const char16_t* tags[] = {u"C1", u"C2", u"P1",    u"P2",    u"N1",   u"N2",
                            u"T1", u"T2", u"DBL1",  u"DBL2",  u"INT1", u"INT2",
                            u"A1", u"A2", u"WSTR1", u"WSTR2", u"WSTR3"};
  CEventTextParams params;
  std::u16string src, expected;
  for (int i = 0; i < EVENT_TEXT_PARAM_COUNT; ++i) {
    // Values are va, vb and so on, all different, so the source "[C1]-[C2]-" must give "va-vb-"
    // and a swapped pair would show.
    std::u16string value = u"v" + std::u16string(1, static_cast<char16_t>(u'a' + i));
    params.m_aParams[i].Assign(value.c_str());
    src += u"[" + std::u16string(tags[i]) + u"]-";
    expected += value + u"-";
  }
  EXPECT_EQ(Substituted(params, src.c_str()), expected);
  params.m_aParams[2].Assign(u"Tom");
  params.m_aParams[4].Assign(u"the North");
  params.m_aParams[0].Assign(u"Ama");
  EXPECT_EQ(Substituted(params, u"[P1] joins [N1]"), u"Tom joins the North");
  EXPECT_EQ(Substituted(params, u"[C1][C1]"), u"AmaAma");
  EXPECT_EQ(Substituted(params, u"no tags here"), u"no tags here");
  EXPECT_EQ(Substituted(params, u""), u"");
  params.Clear();
  // A known tag whose parameter is empty disappears, and the space after it stays.
  EXPECT_EQ(Substituted(params, u"[P1] joins"), u" joins");
}

TEST(EventTextParams, MalformedTextsStayInsideTheBuffer) {
  CEventTextParams params;
  params.m_aParams[2].Assign(u"Tomasz");
  // A tag of 1024 characters is copied through with its brackets, whereas a short unknown tag is
  // dropped.
  const std::u16string longTag = u"[" + std::u16string(1024, u'x') + u"] end";
  struct Case {
    std::u16string src;
    size_t units;
    std::u16string expected;
  } cases[] = {
      {u"open [P1 without end", 64, u"open [P1 without end"},
      {u"[p1] is lower case, [XX] unknown, [] empty.", 64, u" is lower case,  unknown,  empty."},
      {u"[[P1]]", 64, u"]"},
      {longTag, 2000, longTag},
      {u"[P1][P1]", 9, u"TomaszTo"},
      {u"abc[P1]", 4, u"abc"},
      {u"abc", 1, u""},
  };
  // In "[[P1]]" the tag runs from the first [ to the first ], so its name is "[P1", which is
  // unknown; what remains is the last ]. With 9 units "[P1][P1]" gives the 6 letters of Tomasz, 2
  // more and the closing 0. With 1 unit there is room for the 0 alone.
  for (const Case& c : cases) EXPECT_EQ(Substituted(params, c.src.c_str(), c.units), c.expected);
  // A zero-sized buffer is left alone.
  char16_t canary = u'#';
  params.Substitute(u"abc", &canary, 0);
  EXPECT_EQ(canary, u'#');
}

}  // namespace
