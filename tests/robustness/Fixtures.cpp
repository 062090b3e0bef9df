/*
 * Builds small well-formed sample files of many game formats and reads such files, whole or
 * damaged, through the program's own loaders. Builders either run a real writer into a scratch
 * file and take its bytes, or spell out the layout value by value. A reader reports a refusal when
 * the loader turns the file down, a fault when the file cannot be opened or a refused load leaves
 * something behind, and otherwise a read with a text that is empty when the checks hold. Accepted
 * objects are also put through queries whose answers go to volatile variables, so that bad memory
 * access shows even where no result is judged. File names are relative and reused, so two runs
 * must not share a working directory.
 */
#include "robustness/Fixtures.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>

#include "army/ArmyInfo.h"
#include "battlefield/BattleInfo.h"
#include "battlefield/BattlefieldInfo.h"
#include "battlefield/TctcInfo.h"
#include "campaign/CampaignData.h"
#include "command/ArmyFormation.h"
#include "command/BattFormation.h"
#include "command/DivFormation.h"
#include "command/FormationSet.h"
#include "engine2d/image/AltitudeMap.h"
#include "engine2d/image/ImageShrinkData.h"
#include "engine2d/image/MyImage.h"
#include "engine2d/text/GameFont.h"
#include "engine2d/text/LocalTextManager.h"
#include "multiplayer/records/MultiPlayerInfo.h"
#include "platform/DirectPlay8Peer.h"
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
#include "platform/CursorFile.h"
#include "sampledata/AniWriter.h"
#include "sampledata/BattleFiles.h"
#include "sampledata/BattleSetupFile.h"
#include "sampledata/BattlefieldFiles.h"
#include "sampledata/DeploymentFiles.h"
#include "sampledata/SampleMeshes.h"
#include "sampledata/ToneWave.h"
#include "sound/WaveReader.h"
#include "support/ByteBuilder.h"
#include "support/ImageFixtures.h"

namespace robustness {

namespace {

// A file that cannot be opened gives an empty string, the same as an empty file, so callers cannot
// tell the two apart.
std::string Slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const std::string& path, const std::string& bytes) {
  // The stream is a temporary that closes at the end of the statement, so a loader that opens the
  // path next finds all the bytes. Truncating matters when a shorter file replaces a longer one of
  // the same name.
  std::ofstream(path, std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The bytes a writer puts into a stream.
template <class F>
std::string Written(F write) {
  {
    // The inner block destroys the stream before Slurp opens the same file; read any earlier,
    // bytes could still sit in the stream's buffer.
    CFileStream fs;
    // An empty result means the scratch file could not be opened. The scratch name is fixed, so a
    // writer passed in here must not call Written itself.
    if (!fs.Open("written.bin", "wb")) return "";
    write(fs);
  }
  const std::string bytes = Slurp("written.bin");
  std::remove("written.bin");
  return bytes;
}

// Reads every byte of a buffer, so that the sanitizer sees a buffer shorter than its sizes say.
uint32_t Touch(const uint8_t* p, size_t n) {
  // The sum may wrap, which is harmless for an unsigned type; only the reads matter, and the
  // returned value gives the caller something to store.
  uint32_t sum = 0;
  for (size_t i = 0; i < n; ++i) sum += p[i];
  return sum;
}

// Writes to a volatile cannot be dropped by the optimiser, so the calls whose results land here,
// and the memory reads inside them, stay in the program.
volatile uint32_t g_sink = 0;
volatile double g_length = 0;

}  // namespace

// Keeps the first n lines of little-endian UTF-16 text with their line ends. For "A", CR, LF, "B"
// the bytes are 41 00 0D 00 0A 00 42 00: the line end is found at 2, so n = 1 returns the first 6
// bytes. A last line without a line end is left out.
std::string FirstLines(const std::string& utf16, int n) {
  size_t at = 0;
  for (int line = 0; line < n && at + 4 <= utf16.size(); ++line) {
    // The length 4 is given because the literal holds zero bytes; without it the string would stop
    // after the first character.
    const size_t end = utf16.find(std::string("\r\0\n\0", 4), at);
    // Characters start at even offsets, so a match at an odd offset straddles them and is no line
    // end. The loop then stops with the lines found so far.
    if (end == std::string::npos || end % 2) break;
    at = end + 4;
  }
  return utf16.substr(0, at);
}

// ---- images ----------------------------------------------------------------------------------

std::vector<std::string> WriteBmpFixtures() {
  using fixtures::Bmp;
  using fixtures::Padded;
  auto palette = fixtures::BmpPalette([](int i) { return static_cast<uint32_t>(i * 0x010203); });
  // The escapes are octal, so \10 is 8 and \14 is 12: the three rows hold the palette indices 1 to
  // 12 and every pixel differs.
  Bmp pal8{
      4, 3, 8, 0, 0, palette, Padded("\1\2\3\4") + Padded("\5\6\7\10") + Padded("\11\12\13\14")};
  Put("pal8.bmp", pal8.File());
  Bmp topDown = pal8;
  // A negative height is how a BMP says that its rows run from top to bottom; the pixel bytes stay
  // the same as in pal8.bmp.
  topDown.height = -3;
  Put("topdown.bmp", topDown.File());
  // A bigger header size changes nothing: the palette is read at offset 54.
  std::string v4 = pal8.File();
  // Offset 14 is the low byte of the info header's size, right behind the 14-byte file header. 108
  // is the size of a version 4 header and fits in that one byte.
  v4[14] = 108;
  Put("v4header.bmp", v4);
  // Five pixels of 3 bytes make a row of 15 bytes, and BMP rows fill up to a multiple of four, so
  // this picture has padding that a loader must skip.
  Bmp rgb{
      5,
      3,
      24,
      0,
      0,
      "",
      Padded(std::string(15, 'a')) + Padded(std::string(15, 'b')) + Padded(std::string(15, 'c'))};
  Put("rgb24.bmp", rgb.File());
  // 16 bits with masks: read as 5-6-5, the masks not read.
  Bmp rgb16{3,
            2,
            16,
            3,
            0,
            fixtures::Le32({0xF800, 0x07E0, 0x001F}),
            Padded(std::string(6, '\x5a')) + Padded(std::string(6, '\xa5'))};
  Put("rgb16.bmp", rgb16.File());
  // Two pixels of 4 bytes fill a row of 8 bytes, already a multiple of four, so the 16 bytes are
  // both rows with no padding.
  Bmp rgba{2, 2, 32, 0, 0, "", std::string(16, '\x7f')};
  Put("rgba32.bmp", rgba.File());
  return {"pal8.bmp", "topdown.bmp", "v4header.bmp", "rgb24.bmp", "rgb16.bmp", "rgba32.bmp"};
}

std::vector<std::string> WriteJpegFixtures() {
  // The two terms never mix: x reaches 15 * 0x100F = 0xF0E1, within the low 16 bits, while y only
  // sets bits from 17 upwards.
  fixtures::WriteJpeg("colour.jpg", 16, 8, 3,
                      [](int x, int y) { return static_cast<uint32_t>(x * 0x100F + y * 0x20000); });
  // Multiplying by 0x202020 puts the same value in the three colour bytes; the last column has 7 *
  // 0x20 = 0xE0, so nothing carries from one byte to the next.
  fixtures::WriteJpeg("grey.jpg", 8, 8, 1,
                      [](int x, int) { return static_cast<uint32_t>(x * 0x202020); });
  return {"colour.jpg", "grey.jpg"};
}

std::vector<std::string> WriteMifFixtures() {
  CMyImage rgb;
  if (!rgb.Create(3, 5, 16, IMGFMT_BGR24)) return {};
  rgb.Save("rgb.mif");
  CMyImage pal;
  if (!pal.Create(2, 4, 4, IMGFMT_PAL8)) return {};
  // The parentheses set all 256 entries to zero, so the saved bytes are the same on each run.
  // Nothing here deletes the array; the flag below marks it as the image's own.
  pal.m_pPalette = new uint32_t[256]();
  pal.m_bOwnsPalette = true;
  pal.Save("pal.mif");
  // Sizes without pixels: the record says 0 pixel bytes.
  CMyImage sizesOnly;
  // The numbers agree with each other, 4 pixels of 3 bytes giving the pitch of 12, so the missing
  // pixels are the only unusual thing about this record.
  sizesOnly.m_nWidth = 4;
  sizesOnly.m_nHeight = 2;
  sizesOnly.m_nPitch = 12;
  sizesOnly.m_nFormat = IMGFMT_BGR24;
  sizesOnly.Save("nopixels.mif");
  return {"rgb.mif", "pal.mif", "nopixels.mif"};
}

namespace {
// A loaded picture: its sizes agree with each other, and its buffers are as long as they say.
Outcome CheckImage(const CMyImage& img) {
  // A palette is taken to be 256 entries of 4 bytes, hence 1024.
  if (img.m_pPalette) g_sink = Touch(reinterpret_cast<const uint8_t*>(img.m_pPalette), 1024);
  // An image without pixels is acceptable as long as neither size is negative; the pitch and
  // format are not judged then.
  if (!img.m_pPixels)
    return Outcome::Read(img.m_nWidth >= 0 && img.m_nHeight >= 0 ? "" : "negative size");
  const int bpp = CMyImage::GetBytesPerPixel(img.m_nFormat);
  if (bpp == 0) return Outcome::Read("pixels of an unknown format");
  if (img.m_nWidth <= 0 || img.m_nHeight <= 0) return Outcome::Read("pixels without size");
  // The product is taken in 64 bits because a damaged width can be huge: 0x40000000 pixels of 4
  // bytes would come out as 0 in 32 bits and pass. With a positive bpp, passing also shows that
  // the pitch is positive, which the casts to size_t below depend on.
  if (int64_t{img.m_nPitch} < int64_t{img.m_nWidth} * bpp)
    return Outcome::Read("pitch shorter than a row");
  g_sink =
      Touch(img.m_pPixels, static_cast<size_t>(img.m_nPitch) * static_cast<size_t>(img.m_nHeight));
  return Outcome::Read("");
}
}  // namespace

Outcome ReadImage(const std::string& path) {
  CMyImage img;
  if (FAILED(img.Load(path.c_str(), false))) return Outcome::Refused();
  return CheckImage(img);
}

std::vector<std::string> WriteColourAndAlphaFixtures() {
  using fixtures::Bmp;
  using fixtures::Padded;
  auto grey = fixtures::BmpPalette([](int i) { return static_cast<uint32_t>(i * 0x010101); });
  const std::string rows = Padded("\1\2\3") + Padded("\4\5\6");
  // The colour and alpha parts start with the same contents, so either one can be damaged while
  // the other still matches it in size.
  Put("colour.bmp", Bmp{3, 2, 8, 0, 0, grey, rows}.File());
  Put("alpha.bmp", Bmp{3, 2, 8, 0, 0, grey, rows}.File());
  Put("colour24.bmp",
      Bmp{3, 2, 24, 0, 0, "", Padded(std::string(9, 'c')) + Padded(std::string(9, 'd'))}.File());
  return {"colour.bmp", "alpha.bmp", "colour24.bmp"};
}

Outcome ReadColourAndAlpha(const std::string& path) {
  // The damaged file is one part; the other part is a good file.
  const std::string colour = path == "alpha.bmp" ? "colour.bmp" : path;
  CMyImage img;
  if (FAILED(img.LoadBmp(colour.c_str(), "alpha.bmp", false))) return Outcome::Refused();
  return CheckImage(img);
}

// Three rectangles follow for each cell, row by row. Row 1, column 2 has x = 64 and y = 24 and
// gives (64, 24, 96, 48), (68, 26, 92, 44) and (32, 24, 56, 42); the second and third are both 24
// by 18.
std::string ShrinkDataBytes(uint32_t rows, uint32_t cols) {
  ByteBuilder b;
  b.I32(1).U32(rows).U32(cols);
  for (uint32_t r = 0; r < rows; ++r) {
    for (uint32_t c = 0; c < cols; ++c) {
      const int x = static_cast<int>(c) * 32, y = static_cast<int>(r) * 24;
      b.Rect(x, y, x + 32, y + 24)
          .Rect(x + 4, y + 2, x + 28, y + 20)
          .Rect(x / 2, y, x / 2 + 24, y + 18);
    }
  }
  return b.Str();
}

Outcome ReadShrinkData(const std::string& path) {
  CImageShrinkData data;
  CFileStream fs;
  if (!fs.Open(path.c_str(), "rb")) return Outcome::Fault("cannot open");
  // A failed Read has to leave zero rows and columns; otherwise later code could take a half-read
  // table for a loaded one.
  if (!data.Read(fs))
    return data.m_nRows == 0 && data.m_nCols == 0 ? Outcome::Refused()
                                                  : Outcome::Fault("refused but changed");
  // The row and column counts are what the drawing loop below indexes by, so the three tables must
  // match them before any cell is asked for.
  for (const auto* table : {&data.m_aaCellRects, &data.m_aaContentRects, &data.m_aaPackedRects}) {
    if (table->size() != data.m_nRows) return Outcome::Read("a table of another row count");
    for (const auto& row : *table)
      if (row.size() != data.m_nCols) return Outcome::Read("a row of another column count");
  }
  // Every cell drawn the ways the renderer draws it.
  for (uint32_t r = 0; r < data.m_nRows; ++r) {
    for (uint32_t c = 0; c < data.m_nCols; ++c) {
      CRect2i out;
      int x = 100, y = -50;
      data.GetTrimmedCell(out, x, y, r, c);
      for (bool mirrored : {false, true}) {
        // The first clip rectangle is empty and the second cuts into the cell, so the clipping
        // code runs both ways, plain and mirrored.
        for (const CRect2i& clip : {CRect2i(0, 0, 0, 0), CRect2i(2, 2, 20, 16)}) {
          // Source and destination are made anew for each call, so a call that trims them cannot
          // affect the next one. Here both are 32 by 24; the second pair scales to 64 by 48 and
          // starts left of the origin.
          CRect2i src(0, 0, 32, 24), dest(10, 10, 42, 34);
          data.GetTrimmedCellScaled(src, dest, clip, mirrored, r, c);
          CRect2i src2(0, 0, 32, 24), dest2(-40, 300, 24, 348);
          data.GetTrimmedCellScaled(src2, dest2, clip, mirrored, r, c);
        }
      }
    }
  }
  return Outcome::Read("");
}

std::string AltitudeBytes() {
  return Written([](CFileStream& fs) {
    CAltitudeMap map;
    map.m_bLoaded = true;
    map.Write(&fs);
  });
}

// ---- sound and cursors -----------------------------------------------------------------------

std::vector<std::string> WriteWaveFixtures() {
  sampledata::ToneSpec stereo8;
  stereo8.bitsPerSample = 8;
  stereo8.channels = 2;
  stereo8.milliseconds = 20;
  sampledata::ToneSpec mono16;
  mono16.milliseconds = 10;
  mono16.sampleRate = 8000;
  for (const auto& [path, tone] :
       {std::pair{"stereo8.wav", stereo8}, std::pair{"mono16.wav", mono16}}) {
    const std::vector<uint8_t> bytes = sampledata::MakeToneWave(tone);
    Put(path, std::string(bytes.begin(), bytes.end()));
  }
  return {"stereo8.wav", "mono16.wav"};
}

Outcome ReadWave(const std::string& path) {
  CWaveReader reader;
  // After a refusal the reader must report a size of zero, since a caller might go by GetSize
  // alone.
  if (FAILED(reader.Open(path.c_str())))
    return reader.GetSize() == 0 ? Outcome::Refused() : Outcome::Fault("refused but holds data");
  if (!reader.GetFormat()) return Outcome::Read("no format");
  std::vector<BYTE> buffer(4096);
  uint64_t total = 0;
  // The loop normally ends on a failed or empty read. The limit stops a reader that never reaches
  // its end, after at most 100000 * 4096 = 409600000 bytes.
  for (int i = 0; i < 100000; ++i) {
    DWORD got = 0;
    if (FAILED(reader.Read(buffer.data(), static_cast<DWORD>(buffer.size()), &got)) || got == 0)
      break;
    if (got > buffer.size()) return Outcome::Read("read more than asked");
    total += got;
  }
  // Getting less than the stated size is fine, because a damaged file may be cut short; getting
  // more means the reader ran past its chunk.
  return Outcome::Read(total <= reader.GetSize() ? "" : "read past the data chunk");
}

std::vector<std::string> WriteCursorFixtures() {
  sampledata::CursorFrame frame;
  frame.width = 16;
  frame.height = 16;
  frame.hotX = 3;
  frame.hotY = 5;
  // The 256 steps fill the 16 by 16 frame. Every third pixel is fully transparent, and the others
  // stay opaque because adding at most 255 to 0xFF102030 never reaches the alpha byte.
  for (int i = 0; i < 256; ++i)
    frame.argb.push_back(i % 3 ? 0xFF102030u + static_cast<uint32_t>(i) : 0u);
  const std::string cur = sampledata::BuildCurBytes(frame);
  Put("arrow.cur", cur);
  std::string ico = cur;
  ico[2] = 1;  // the icon type; hot spot fields then hold planes and bits
  Put("arrow.ico", ico);
  // Rates whose sum needs more than 32 bits of milliseconds.
  Put("slow.ani",
      sampledata::BuildAniBytes({frame, frame}, 10, {0xFFFFFFFFu, 0xFFFFFFFFu}, {1, 0}));
  return {"arrow.cur", "arrow.ico", "slow.ani"};
}

Outcome ReadCursor(const std::string& path) {
  const std::string bytes = Slurp(path);
  plat::CursorAnimation anim;
  std::string error;
  // The bytes come from Slurp, so a file that is not there arrives as empty input and counts as a
  // refusal if the parser turns it down. The error text is not looked at.
  if (!plat::ParseCursorFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &anim,
                             &error))
    return Outcome::Refused();
  if (anim.frames.empty()) return Outcome::Read("no frames");
  for (const plat::CursorImage& f : anim.frames) {
    if (f.width <= 0 || f.height <= 0) return Outcome::Read("a frame without size");
    if (f.pixels.size() != static_cast<size_t>(f.width) * static_cast<size_t>(f.height))
      return Outcome::Read("a frame whose pixels do not match its size");
  }
  // A step needs both a frame and a duration, so the two lists must run side by side.
  if (anim.stepFrames.size() != anim.stepJiffies.size())
    return Outcome::Read("steps and rates differ");
  for (uint32_t f : anim.stepFrames)
    if (f >= anim.frames.size()) return Outcome::Read("a step shows a missing frame");
  for (uint32_t ms : {0u, 1234u, 0xFFFFFFFFu}) {
    // An animation without steps may only answer step 0, which is why the limit is never below 1.
    if (anim.StepAt(ms) >= std::max<size_t>(anim.stepFrames.size(), 1))
      return Outcome::Read("step out of range");
    g_sink = anim.MillisecondsToNextStep(ms);
  }
  // A jiffy lasts 1000 / 60 milliseconds, so the period in milliseconds cannot be less than the
  // count of jiffies unless something wrapped. The two rates of 4294967295 in slow.ani add up to
  // 8589934590 jiffies, or 143165576500 ms.
  return Outcome::Read(anim.TotalJiffies() * 1000 / 60 >= anim.TotalJiffies() ? ""
                                                                              : "period wrapped");
}

// ---- text ------------------------------------------------------------------------------------

Outcome ReadFont(const std::string& imagePath, const std::string& lookUpPath) {
  CGameFont font;
  // The result of Load is not looked at and this function never reports a refusal: the text calls
  // below must cope with whatever a damaged image or look-up file leaves in the font.
  font.Load(0, imagePath.c_str(), lookUpPath.c_str());
  const char16_t* text = u"Hello, W\u00F6rld!\nSecond line \u2026";
  g_sink = static_cast<uint32_t>(font.GetTextSize(text, TEXTSIZE_WIDEST).m_nCX);
  char16_t wrapped[128];
  // The limit passed is 127, one less than the buffer holds, and the narrow width of 40 is there
  // to force line breaks.
  font.WrapText(text, wrapped, 127, 40);
  for (char16_t ch : std::u16string(u"AZaz09 "))
    g_sink = static_cast<uint32_t>(font.GetGlyphRect(ch).m_nRight);
  return Outcome::Read(font.GetNumGlyphs() >= 0 ? "" : "negative glyph count");
}

Outcome ReadLocalText(const std::string& path) {
  // The capacity of 64 is also the upper bound checked below, so the two numbers must change
  // together.
  CLocalTextManager manager(64);
  manager.m_FontNameMap.SetAt(u"Default", 0);
  // The global points at the local manager only while the file is read. It is put back before this
  // function returns, since it would otherwise point at a destroyed object.
  CLocalTextManager* previous = g_pLocalTextManager;
  g_pLocalTextManager = &manager;
  manager.Read(path.c_str(), 0);
  g_pLocalTextManager = previous;
  if (manager.GetNumTextBlocks() < 0 || manager.GetNumTextBlocks() > 64)
    return Outcome::Read("block count beyond the capacity");
  for (int i = 0; i < manager.GetNumTextBlocks(); ++i)
    if (!manager.GetTextBlock(i)) return Outcome::Read("a counted block is missing");
  return Outcome::Read("");
}

// ---- records ---------------------------------------------------------------------------------

std::string IntListBytes() {
  return Written([](CFileStream& fs) {
    CIntList list;
    // The values include a negative one, a zero and one that does not fit in 16 bits, so a field
    // stored too narrow would show.
    for (int v : {3, -1, 70000, 0}) list.AddTail(v);
    list.Write(fs);
  });
}

std::string StrToIntMapBytes() {
  return Written([](CFileStream& fs) {
    CStrToIntMap map;
    // An empty key is a valid entry and has to survive writing and reading like the others.
    map.m_mapValues = {{"Brask", 1}, {"Irda", -2}, {"", 3}};
    map.Write(fs);
  });
}

std::string IntToStrMapBytes() {
  return Written([](CFileStream& fs) {
    CIntToStrMap map;
    map.m_mapValues = {{1, "one"}, {-5, "minus five"}, {9, ""}};
    map.Write(fs);
  });
}

std::string UIntMapBytes() {
  return Written([](CFileStream& fs) {
    CUIntMap map;
    map.SetAt(1, 2);
    // The largest 32-bit key shows whether keys are treated as unsigned throughout.
    map.SetAt(0xFFFFFFFFu, 7);
    map.Write(fs);
  });
}

std::string StringListBytes() {
  return Written([](CFileStream& fs) {
    CStringList list;
    for (const char* s : {"first", "", "third line"}) list.AddTail(s);
    list.Write(fs);
  });
}

std::string Pt2iListBytes() {
  return Written([](CFileStream& fs) {
    CPt2iList list;
    for (const CPoint2i& p :
         {CPoint2i(0, 0), CPoint2i(300, 400), CPoint2i(-2000000000, 2000000000)})
      list.AddTail(p);
    list.Write(fs);
  });
}

std::string Rect2iListBytes() {
  return Written([](CFileStream& fs) {
    CRect2iList list;
    list.AddTail(CRect2i(0, 0, 10, 10));
    list.AddTail(CRect2i(-5, 3, 7, 9));
    list.Write(fs);
  });
}

std::string DateBytes() {
  return Written([](CFileStream& fs) {
    CDate date(1212, 4, 17, 9, 2);
    date.Write(fs);
  });
}

std::string ColourTableBytes() {
  // An entry holds a count, then its zero-terminated names, then two numbers per pair: the first
  // entry counts 2 and has four numbers, the second counts 1 and has two. The string lengths are
  // spelled out so that the terminating zero is kept, "Purple" taking 7 bytes.
  ByteBuilder b;
  b.I32(1).I32(2);
  b.I32(1)
      .I32(2)
      .Bytes(std::string("Purple\0", 7))
      .Bytes(std::string("blue\0", 5))
      .I32(0x800080)
      .I32(0xFF0000)
      .I32(1)
      .I32(2);
  b.I32(1)
      .I32(1)
      .Bytes(std::string("Red\0", 4))
      .Bytes(std::string("green\0", 6))
      .I32(0x0000FF)
      .I32(0x00FF00);
  return b.Str();
}

std::string CheckColourTable(CColorConversionDB& db) {
  if (db.m_nCount != static_cast<int32_t>(db.m_aConversions.size()))
    return "count and entries differ";
  for (const CColorConversion& c : db.m_aConversions) {
    if (c.m_nCount < 0 || c.m_aFrom.size() != static_cast<size_t>(c.m_nCount) ||
        c.m_aTo.size() != c.m_aFrom.size())
      return "pairs and count differ";
    g_sink = static_cast<uint32_t>(c.GetName().GetLength());
  }
  // Whether the name is found is not judged, because damage can change the names; the search only
  // has to run over them without trouble.
  g_sink = static_cast<uint32_t>(db.FindByName("Purple to blue"));
  return "";
}

// ---- paths -----------------------------------------------------------------------------------

std::string PathMapBytes(int version) {
  ByteBuilder b;
  b.I32(version).I32(36).U8(0).U8(0).Size(10, 5).Size(3, 2).Rect(0, 0, 2, 1);
  if (version >= 3) b.U8(1);
  // Codes run column by column, x being the outer loop: 2, 2, 252, 3, 4, 4. One cell thus differs
  // sharply from its neighbours.
  for (int x = 0; x < 3; ++x)
    for (int y = 0; y < 2; ++y) b.U8(static_cast<uint8_t>(x == 1 && y == 0 ? 252 : 2 + x));
  if (version == 5) {
    b.U8(1);
    for (int i = 0; i < 6; ++i) b.I16(static_cast<int16_t>(i)).I16(static_cast<int16_t>(-i));
    b.U8(0);
  }
  // These fields have the same layout as the table in NearbyVertexBytes: two numbers with a flag
  // between them, then six 16-bit entries, here 0, 0xFFFF, 2, 0xFFFF, 4, 0xFFFF.
  b.I32(2).U8(1).I32(6);
  for (int i = 0; i < 6; ++i) b.U16(static_cast<uint16_t>(i % 2 ? 0xFFFF : i));
  if (version >= 3) b.U8(1);
  for (int x = 0; x < 3; ++x) {
    for (int y = 0; y < 2; ++y) {
      if (version >= 3) b.U8(1);
      // A cell has two lists, of one and of two values, each after its own count. The cell at x =
      // 2, y = 1 stores 1, 210 and then 2, 210, 211.
      for (int k = 0; k < 2; ++k) {
        b.I16(static_cast<int16_t>(k + 1));
        for (int v = 0; v <= k; ++v) b.I16(static_cast<int16_t>(x * 100 + y * 10 + v));
      }
    }
  }
  if (version >= 4) b.I32(1).I32(1).Rect(0, 0, 1, 1);
  return b.Str();
}

Outcome ReadPathMap(const std::string& path) {
  CPathMapInformation map;
  CFileStream fs;
  if (!fs.Open(path.c_str(), "rb")) return Outcome::Fault("cannot open");
  // A refused map must not keep a grid, since HasGrid is what the checks below, and other callers
  // like them, go by.
  if (!map.Read(fs))
    return map.HasGrid() ? Outcome::Fault("refused but holds a grid") : Outcome::Refused();
  const int cols = map.GetColumns(), rows = map.GetRows();
  if (map.HasGrid() &&
      map.m_ppCodes.size() != static_cast<size_t>(cols) * static_cast<size_t>(rows))
    return Outcome::Read("codes and grid size differ");
  // What movers ask of a map, inside, on and far outside the grid.
  const CPoint2i cells[] = {CPoint2i(0, 0), CPoint2i(cols - 1, rows - 1), CPoint2i(cols + 3, -2),
                            CPoint2i(INT32_MAX, INT32_MIN), CPoint2i(INT32_MIN, INT32_MAX)};
  for (const CPoint2i& c : cells) {
    const CPoint2i centre = map.CellCentre(c);
    g_sink = map.GetCellCode(c) + map.IsCellPassable(c) + map.IsRoadCell(c);
    g_sink = static_cast<uint32_t>(map.PointToCell(centre).m_nX);
    std::vector<int16_t> values;
    map.m_pppRowLists.GetList(c.m_nX, c.m_nY, 1, values);
    CPoint2i last;
    // Only this query gets its cell pulled to within five cells of the grid, so INT32_MAX becomes
    // cols + 5 and INT32_MIN becomes -5. The queries above get the extreme values as they are.
    g_sink = static_cast<uint32_t>(map.CountBlockedNeighbours(
        std::clamp(c.m_nX, -5, cols + 5), std::clamp(c.m_nY, -5, rows + 5), last));
  }
  // A search runs only on grids that fit the finder's 4096 nodes. The product is taken in 64 bits
  // because damaged sizes such as 70000 by 70000 exceed 32 bits.
  if (map.HasGrid() && cols > 0 && rows > 0 && static_cast<int64_t>(cols) * rows <= 4096) {
    g_sink = map.IsLineFree(CPoint2i(0, 0), CPoint2i(cols - 1, rows - 1));
    CPathFinder finder(4096);
    CPt2iList route;
    int used = 0;
    if (finder.FindPath(map.CellCentre(CPoint2i(0, 0)),
                        map.CellCentre(CPoint2i(cols - 1, rows - 1)), false, &route, &map, 4096,
                        &used))
      g_length = map.GetPathCost(route) + route.GetPathLength();
    // A search that stays on the grid takes up no more nodes than there are cells, with one to
    // spare: at most 7 for the 3 by 2 sample.
    if (used > static_cast<int>(cols * rows) + 1) return Outcome::Read("the search left the grid");
  }
  return Outcome::Read("");
}

std::string PathDBBytes() {
  // A path is a count byte and five pairs of coordinate bytes, 11 bytes in all, so the file is 8 +
  // 3 * 11 = 41 bytes long. The third path stays on (7, 9) for two steps, so a repeated point is
  // covered as well.
  ByteBuilder b;
  b.I32(2).U32(3);
  const int paths[3][5][2] = {{{1, 1}, {2, 2}, {3, 3}, {4, 3}, {5, 3}},
                              {{0, 0}, {0, 1}, {0, 2}, {1, 3}, {2, 4}},
                              {{9, 9}, {8, 9}, {7, 9}, {7, 9}, {6, 8}}};
  for (const auto& p : paths) {
    b.U8(5);
    for (const auto& c : p) b.U8(static_cast<uint8_t>(c[0])).U8(static_cast<uint8_t>(c[1]));
  }
  return b.Str();
}

Outcome ReadPathDB(const std::string& path) {
  CPathDB db("", CSize2i(200, 200));
  CFileStream fs;
  if (!fs.Open(path.c_str(), "rb")) return Outcome::Fault("cannot open");
  if (!db.Read(fs)) return Outcome::Refused();
  // The first query joins the two ends of a stored path, the second asks for another stored path
  // backwards, and the third starts outside the 200 by 200 area. What comes back is not judged, as
  // damage may have changed the paths.
  for (const auto& [a, b] :
       {std::pair{CPoint2i(1, 1), CPoint2i(5, 3)}, std::pair{CPoint2i(2, 4), CPoint2i(0, 0)},
        std::pair{CPoint2i(-1, 500), CPoint2i(199, 199)}}) {
    CPt2iList out;
    int flags = 0;
    db.GetPath(a, b, &out, &flags);
    g_sink = static_cast<uint32_t>(out.GetCount());
  }
  return Outcome::Read("");
}

std::string GraphBytes() {
  return Written([](CFileStream& fs) {
    CGraph g;
    g.AddVertex(1, CPoint2i(0, 0));
    g.AddVertex(2, CPoint2i(10, 0));
    g.AddVertex(3, CPoint2i(10, 10));
    // The jump from 3 to 7 keeps vertex ids different from positions in a list, so code that mixes
    // them up does not pass by luck.
    g.AddVertex(7, CPoint2i(-3, 4));
    g.AddEdge(1, 2, 10.0, 0.0, true);
    g.AddEdge(2, 3, 10.0, 0.5, true);
    g.AddEdge(7, 1, 2.5, 0.25, false);
    // The table is filled by hand for a single pair. It is indexed by position, 0 and 1, while the
    // stored path lists vertex ids 1 and 2; the distance of 10 matches the edge between them.
    g.m_PreComputedPath.Allocate(2);
    g.m_PreComputedPath.m_ppDistances[0][1] = 10.0;
    g.m_PreComputedPath.m_ppPaths[0][1].AddTail(1);
    g.m_PreComputedPath.m_ppPaths[0][1].AddTail(2);
    g.Write(fs);
  });
}

// The result is always empty: a bad graph shows itself only by a crash or a sanitizer report
// during the searches.
std::string CheckGraph(CGraph& graph) {
  std::vector<int32_t> ids;
  for (const auto& [id, pos] : graph.m_mapPositions) {
    // Four vertices are enough and bound the work, however many a damaged file claims: 4 * 4 pairs
    // in 3 modes make 48 rounds of two searches, with start and goal the same in some.
    if (ids.size() < 4) ids.push_back(id);
  }
  for (int32_t a : ids) {
    for (int32_t b : ids) {
      for (int mode : {GRAPH_PATH_FIFO, GRAPH_PATH_DIJKSTRA, GRAPH_PATH_BESTFIRST}) {
        CIntList path;
        if (graph.GetPath(a, b, path, mode)) g_length = graph.GetPathLength(path);
        CPt2iList points;
        graph.GetPath(a, b, points, mode);
      }
    }
  }
  return "";
}

std::string NearbyVertexBytes() {
  ByteBuilder b;
  b.I32(2).U8(1).I32(6);
  for (int i = 0; i < 6; ++i) b.U16(static_cast<uint16_t>(100 + i));
  return b.Str();
}

Outcome ReadNearbyVertices(const std::string& path) {
  CFileStream fs;
  if (!fs.Open(path.c_str(), "rb")) return Outcome::Fault("cannot open");
  CNearbyVertexTable table;
  if (!table.Read(fs))
    return table.GetCount() == 0 ? Outcome::Refused() : Outcome::Fault("refused but holds entries");
  // The index runs from one before the first entry to one past the last, so GetAt has to handle
  // both ends being out of range.
  for (int i = -1; i <= table.GetCount(); ++i) g_sink = table.GetAt(i);
  return Outcome::Read("");
}

// ---- meshes ----------------------------------------------------------------------------------

std::vector<std::string> WriteMeshFixtures() {
  CMesh pyramid;
  sampledata::BuildPyramid(pyramid, sampledata::Pyramid());
  sampledata::WriteMeshMmf("pyramid.mmf", pyramid);
  sampledata::WriteMeshObj("pyramid.obj", pyramid, true);
  sampledata::WriteMeshObj("plain.obj", pyramid, false);
  // A line longer than the reader's 255-character pieces and a face of four corners (of which
  // the first three are taken).
  Put("long.obj", "# " + std::string(600, 'x') +
                      "\nv 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\n"
                      "f 1/1 2/1 3/1 4/1\nf 4/1 3/1 2/1\n");
  return {"pyramid.mmf", "pyramid.obj", "plain.obj", "long.obj"};
}

Outcome ReadMesh(const std::string& path) {
  CMesh mesh;
  // An OBJ file gets its single frame set up before loading into frame 0; for other files the
  // count is left to the loader. The length test comes first because size() - 4 would wrap round
  // for a shorter path and make compare throw.
  if (path.size() > 4 && path.compare(path.size() - 4, 4, ".obj") == 0) mesh.SetFrameCount(1);
  if (!mesh.LoadFrame(path.c_str(), 0, 0)) return Outcome::Refused();
  return Outcome::Read(mesh.AreFacesValid() ? "" : "faces point outside the frames");
}

std::string MeshListBytes() {
  CMesh pyramid;
  sampledata::BuildPyramid(pyramid, sampledata::Pyramid());
  // The mesh writer wants a path, so the mesh goes through a scratch file, which is removed once
  // its bytes are in memory.
  sampledata::WriteMeshMmf("list_part.mmf", pyramid);
  const std::string mesh = Slurp("list_part.mmf");
  std::remove("list_part.mmf");
  ByteBuilder b;
  // The count of 2 must match the number of meshes that follow; the same mesh serves twice, which
  // also shows that reading the first stops exactly at its end.
  b.I32(20001).I32(2).Bytes(mesh).Bytes(mesh);
  return b.Str();
}

std::string CheckMeshList(CMeshList& list) {
  std::string fault;
  // The fault is remembered instead of returned at once, so that the list is cleared in both
  // cases. A null entry counts as a fault too.
  for (CMesh* mesh : list.m_lstMeshes)
    if (!mesh || !mesh->AreFacesValid()) fault = "a mesh whose faces point outside its frames";
  list.Clear(true);
  return fault;
}

// ---- battle records ----------------------------------------------------------------------------

namespace {

bool InOneTurn(const COrientation& o) {
  // The upper end is excluded: 0 and 359.5 pass, while 360 must have been brought back to 0 by the
  // reader.
  const float h = o.GetHeading();
  return h >= 0.0f && h < 360.0f;  // false for a NaN too
}

// What is wrong with the headings of every formation in the list, empty when nothing is.
template <class TFormation, class F>
std::string CheckHeadings(const CFormationList& list, F headingsOf) {
  for (CFormation* p : list.m_lstFormations) {
    // The list stores base pointers, so the cast finds both a record of the wrong kind and a null
    // entry; it gives null for either.
    auto* f = dynamic_cast<TFormation*>(p);
    if (!f) return "a formation of another kind in the list";
    for (const COrientation& o : headingsOf(*f))
      if (!InOneTurn(o)) return "a slot heading outside one turn";
  }
  return "";
}

// The array length is deduced from the field, so all slots are covered even if the number of slots
// in a formation changes.
template <size_t N>
std::vector<COrientation> Headings(const COrientation (&a)[N]) {
  return std::vector<COrientation>(std::begin(a), std::end(a));
}

// The sample battlefield descriptions, open field and castle, in memory.
std::vector<std::unique_ptr<CBattlefieldInfo>> SampleBattlefields() {
  std::vector<std::unique_ptr<CBattlefieldInfo>> fields;
  for (bool (*build)(CBattlefieldInfo&, bool) :
       {&sampledata::BuildOpenField, &sampledata::BuildCastleField}) {
    auto info = std::make_unique<CBattlefieldInfo>();
    // A field that fails to build is left out without notice, so callers may get fewer than two
    // and must not rely on positions in the result.
    if (build(*info, false)) fields.push_back(std::move(info));
  }
  return fields;
}

}  // namespace

std::vector<std::string> BattleSetupBytes() {
  std::vector<std::string> out;
  for (void (*build)(CBattleInfo&) : {&sampledata::BuildSampleBattleSetup,
                                      &sampledata::BuildSampleFourArmySetup,
                                      &sampledata::BuildSampleCastleSetup}) {
    // A new object for each builder keeps one setup's armies out of the next one's bytes.
    CBattleInfo info;
    build(info);
    out.push_back(Written([&](CFileStream& fs) { info.Write(fs); }));
  }
  return out;
}

std::string FormationSetBytes() {
  // The first few formations of each list: every kind of record, in a file small enough to fuzz.
  CFormationSet set;
  sampledata::BuildSampleFormationSet(set);
  // The casts give the four addresses one common type, which a braced list in a range loop needs.
  for (CFormationList* list : {static_cast<CFormationList*>(&set.m_ArmyFormations),
                               static_cast<CFormationList*>(&set.m_DivFormations),
                               static_cast<CFormationList*>(&set.m_BattFormations),
                               static_cast<CFormationList*>(&set.m_ExtraArmyFormations)}) {
    while (list->m_lstFormations.size() > 3) {
      // The list holds raw pointers, so the formation is deleted before its entry is dropped.
      // Cutting from the back keeps the first three; a shorter list stays as it is.
      delete list->m_lstFormations.back();
      list->m_lstFormations.pop_back();
    }
  }
  return Written([&](CFileStream& fs) { set.Write(fs); });
}

// nPart picks one section of the description, and any value other than 1, 2 or 3 gives the whole.
// The bytes carry no mark of that choice, so ReadBattlefield has to be called with the same
// number.
std::vector<std::string> BattlefieldBytes(int nPart) {
  std::vector<std::string> out;
  for (auto& info : SampleBattlefields()) {
    out.push_back(Written([&](CFileStream& fs) {
      switch (nPart) {
        case 1:
          info->m_TerrainObjRecords.Write(fs);
          break;
        case 2:
          info->m_WaterBoxes.Write(fs);
          break;
        case 3:
          info->m_PathController[0].Write(fs);
          break;
        default:
          // The background mesh is most of a description's bytes, and the mesh list has readers
          // and damaged copies of its own.
          info->m_listBkgndMeshes.Clear(true);
          info->Write(fs);
          break;
      }
    }));
  }
  return out;
}

Outcome ReadBattleSetup(const std::string& path) {
  auto info = std::make_unique<CBattleInfo>();
  CFileStream fs;
  if (!fs.Open(path.c_str(), "rb")) return Outcome::Fault("cannot open");
  if (!info->Read(fs)) return Outcome::Refused();
  for (const CArmyInfo& a : info->m_aArmyInfo) {
    // An entry with version 0 is passed over, so an army slot that was not filled cannot fail the
    // checks on heading and position.
    if (a.m_nVersion == 0) continue;
    if (!InOneTurn(a.m_Orientation)) return Outcome::Read("an army heading outside one turn");
    for (int32_t v : {a.m_ptStartPosition.m_nX, a.m_ptStartPosition.m_nY})
      if (v < -ARMY_MAX_START_COORDINATE || v > ARMY_MAX_START_COORDINATE)
        return Outcome::Read("a start position far off any field");
  }
  return Outcome::Read("");
}

Outcome ReadFormationSet(const std::string& path) {
  CFormationSet set;
  CFileStream fs;
  if (!fs.Open(path.c_str(), "rb")) return Outcome::Fault("cannot open");
  if (!set.Read(fs)) {
    // All four lists have to be empty after a refusal, including those that were read before the
    // damaged place was reached.
    const bool empty = set.m_ArmyFormations.GetCount() == 0 &&
                       set.m_DivFormations.GetCount() == 0 &&
                       set.m_BattFormations.GetCount() == 0 &&
                       set.m_ExtraArmyFormations.GetCount() == 0;
    return empty ? Outcome::Refused() : Outcome::Fault("refused but holds formations");
  }
  // The recorded orientation is added to the slot orientations, so CheckHeadings tests it by the
  // same rule.
  const auto army = [](const CArmyFormation& f) {
    std::vector<COrientation> v = Headings(f.m_aSlotOrientation);
    v.push_back(f.m_RecordedOrientation);
    return v;
  };
  for (const CFormationList* list : {&set.m_ArmyFormations, &set.m_ExtraArmyFormations}) {
    std::string fault = CheckHeadings<CArmyFormation>(*list, army);
    if (!fault.empty()) return Outcome::Read(fault);
  }
  std::string fault = CheckHeadings<CDivFormation>(
      set.m_DivFormations, [](const CDivFormation& f) { return Headings(f.m_aSlotHeadings); });
  // Only the first fault is reported, so the last list is looked at only when the one before it
  // passed.
  if (fault.empty())
    fault = CheckHeadings<CBattFormation>(
        set.m_BattFormations, [](const CBattFormation& f) { return Headings(f.m_aSlotHeadings); });
  return Outcome::Read(fault);
}

Outcome ReadBattlefield(const std::string& path, int nPart) {
  auto info = std::make_unique<CBattlefieldInfo>();
  CFileStream fs;
  if (!fs.Open(path.c_str(), "rb")) return Outcome::Fault("cannot open");
  bool read = false;
  switch (nPart) {
    case 1:
      read = info->m_TerrainObjRecords.Read(fs);
      break;
    case 2:
      read = info->m_WaterBoxes.Read(fs);
      break;
    case 3:
      read = info->m_PathController[0].Read(fs);
      break;
    default:
      read = info->Read(fs);
      break;
  }
  // For parts 1 and 2 this map is never read and keeps its constructed state, which lets the same
  // checks below serve all parts.
  const CPathMapInformation& map = info->m_PathController[0].m_PathMap;
  if (!read) {
    // Only a refused whole description is required to have dropped its path map. A section refused
    // on its own counts as a plain refusal, whatever it holds.
    if (nPart == 0 && (map.GetColumns() != 0 || map.GetRows() != 0 || !map.m_ppCodes.empty()))
      return Outcome::Fault("refused but keeps a path map");
    return Outcome::Refused();
  }
  // A map may be stored without its codes, but codes must cover the grid.
  if (!map.m_ppCodes.empty() &&
      map.m_ppCodes.size() !=
          static_cast<size_t>(map.GetColumns()) * static_cast<size_t>(map.GetRows()))
    return Outcome::Read("path map codes and grid size differ");
  for (const CTerrainObjRecord* r : info->m_TerrainObjRecords.m_lstRecords) {
    if (!InOneTurn(r->m_Orientation) || !InOneTurn(r->m_SecondFacing))
      return Outcome::Read("a terrain object heading outside one turn");
    // Waves hang two levels below a terrain object, lists within a record and waves within a list,
    // and their headings follow the same rule as the object's own two.
    for (const CWaterWaveList& waves : r->m_lstWaves)
      for (const CWaterWave* w : waves.m_lstWaves)
        if (!InOneTurn(w->m_Orientation)) return Outcome::Read("a wave heading outside one turn");
  }
  for (const CBattlefieldCameraView& v : info->m_aCameraViews)
    if (!InOneTurn(v.m_Heading)) return Outcome::Read("a camera heading outside one turn");
  return Outcome::Read("");
}

std::string TacticsRecordBytes() {
  CTctcInfo record;
  sampledata::BuildSampleTctcInfo(record);
  return Written([&](CFileStream& fs) { record.Write(fs); });
}

Outcome ReadTacticsRecord(const std::string& path) {
  CTctcInfo record;
  // The bytes of an untouched record are taken before reading. After a refusal the record is
  // written again and compared with them, which finds a change in any field that gets written.
  const std::string fresh = Written([&](CFileStream& fs) { record.Write(fs); });
  bool read = false;
  {
    CFileStream fs;
    if (!fs.Open(path.c_str(), "rb")) return Outcome::Fault("cannot open");
    read = record.Read(fs);
  }
  // The unique_ptr takes over a campaign that reading may have created, so it is freed on every
  // way out of this function. It has to stay alive as long as the record is written below.
  std::unique_ptr<CCampaignData> campaign(record.m_pCampaignData);
  if (!read) {
    if (campaign) return Outcome::Fault("refused but took a campaign");
    return Written([&](CFileStream& fs) { record.Write(fs); }) == fresh
               ? Outcome::Refused()
               : Outcome::Fault("refused but changed");
  }
  for (int i = 0; i < 4; ++i) {
    if (record.m_nMorales[i] < 0 || record.m_nMorales[i] > 100)
      return Outcome::Read("a morale outside 0 to 100");
    if (record.m_nStartDirections[i] < -1 || record.m_nStartDirections[i] > 7)
      return Outcome::Read("a start direction outside -1 to 7");
  }
  if (record.m_bBattleSwitch > 1) return Outcome::Read("a battle switch other than 0 and 1");
  // Written and read again, the record gives the same bytes.
  const std::string once = Written([&](CFileStream& fs) { record.Write(fs); });
  // The comparison is between two outputs and not with the input file, so a reader may correct odd
  // values while loading, provided that the corrected record then stays the same.
  CTctcInfo again;
  {
    Put("again.tci", once);
    CFileStream fs;
    if (!fs.Open("again.tci", "rb") || !again.Read(fs))
      return Outcome::Read("its own bytes are refused");
  }
  // The second record can bring a campaign of its own, which needs the same care as the first.
  std::unique_ptr<CCampaignData> campaignAgain(again.m_pCampaignData);
  if (Written([&](CFileStream& fs) { again.Write(fs); }) != once)
    return Outcome::Read("read again it writes other bytes");
  return Outcome::Read("");
}

// Returns a new player with a new peer record attached. Both are allocated here and nothing here
// frees them, so releasing them is up to whoever takes the pointer. All players made this way have
// the name "Peer" and can be told apart only by id, slot and flags.
CMultiPlayerInfo* NewLobbyPlayer(int32_t id, int32_t slot, uint32_t flags) {
  auto* r = new CMultiPlayerInfo;
  r->m_dwPlayerID = id;
  r->m_nSlot = slot;
  r->m_pPeerInfo = new plat::DPN_PLAYER_INFO;
  r->m_pPeerInfo->dwPlayerFlags = flags;
  r->m_pPeerInfo->pwszName = u"Peer";
  return r;
}

}  // namespace robustness
