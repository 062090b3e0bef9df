/*
 * Checks how CMyImage reads, writes and edits pictures, by comparing exact bytes, sizes and result
 * codes. The file tests build a picture's bytes in memory, store them in the work directory, load
 * them by relative name and compare rows with values worked out by hand. Where a log message is
 * expected, g_nLogThreshold is set first, and loops over damaged files remove result.txt so that
 * one case's message cannot satisfy the next. The pixel tests further down use images made with
 * Create and touch no files. Colour values hold red in the low byte while 24 and 32-bit pixels
 * start with blue, so expected numbers often look reversed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine2d/image/DecodedPictureMemo.h"
#include "engine2d/image/MyImage.h"
#include "foundation/containers/UIntMap.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/math/MathLib.h"
#include "support/ImageFixtures.h"
#include "support/ScopedGlobals.h"
#include "support/TempWorkDir.h"

using namespace fixtures;

namespace {

class ImageFilesTest : public LogFileTest {
 protected:
  // The image's pixel bytes row by row, without padding.
  static std::string Rows(const CMyImage& img) {
    // Each row is found through m_nPitch but only width times bytes per pixel is copied. Images
    // with different pitches can therefore be compared directly, for instance a JPEG of pitch 15
    // with its bitmap copy of pitch 16. An image with a positive height must have pixels here,
    // since the pointer is not checked.
    std::string s;
    const int bytes = CMyImage::GetBytesPerPixel(img.m_nFormat);
    for (int y = 0; y < img.m_nHeight; ++y)
      s.append(reinterpret_cast<const char*>(img.m_pPixels) + y * img.m_nPitch,
               static_cast<size_t>(img.m_nWidth * bytes));
    return s;
  }
};

// A 3 x 2 24-bit picture: top row pixels (1,2,3) (4,5,6) (7,8,9), bottom row 10..18, in the
// file's blue-green-red byte order.
const std::string kTopRow = Bytes({1, 2, 3, 4, 5, 6, 7, 8, 9});
const std::string kBottomRow = Bytes({10, 11, 12, 13, 14, 15, 16, 17, 18});

// Builds the same picture in either file order. A negative height marks the rows as stored top
// first, a positive one as stored bottom first, so the sign and the order of the rows have to
// change together.
Bmp Picture3x2(bool topDown) {
  Bmp b;
  b.width = 3;
  b.height = topDown ? -2 : 2;
  b.bits = 24;
  // Each 9-byte row is padded to 12 bytes, so the pixel data takes 24 bytes and the file 54 + 24 =
  // 78. The cuts and patched sizes in later tests are worked out from these numbers.
  b.rows = topDown ? Padded(kTopRow) + Padded(kBottomRow) : Padded(kBottomRow) + Padded(kTopRow);
  return b;
}

}  // namespace

TEST_F(ImageFilesTest, BitmapRowsEndUpTopFirstWhateverTheFileOrder) {
  // Both files hold the same picture, so one set of expectations serves for the two orders.
  for (bool topDown : {false, true}) {
    SCOPED_TRACE(topDown ? "top-down file" : "bottom-up file");
    m_dir.WriteAll("p.bmp", Picture3x2(topDown).File());
    CMyImage img;
    ASSERT_EQ(img.Load("p.bmp", false), S_OK);
    EXPECT_EQ(img.m_nFormat, IMGFMT_BGR24);
    EXPECT_EQ(img.m_nWidth, 3);
    EXPECT_EQ(img.m_nHeight, 2);
    EXPECT_EQ(img.m_nPitch, 12) << "rows rounded up to four bytes";
    EXPECT_EQ(Rows(img), kTopRow + kBottomRow);
    // GetPixel joins the stored bytes with the first one lowest: 1, 2, 3 gives 0x030201.
    // GetPixelColor turns the same pixel into a colour value with red lowest, and as red is the
    // third stored byte the result is 0x010203.
    EXPECT_EQ(img.GetPixel(0, 0), 1u + 2u * 256 + 3u * 65536);
    EXPECT_EQ(img.GetPixelColor(0, 0), 3u + 2u * 256 + 1u * 65536);

    CMyImage flipped;
    ASSERT_EQ(flipped.Load("p.bmp", true), S_OK);
    // With true, the expected rows are the file's stored rows in reverse, whatever the sign of the
    // height. The bottom-up file, stored bottom then top, gives top then bottom; the top-down file
    // gives bottom then top.
    EXPECT_EQ(Rows(flipped), topDown ? kBottomRow + kTopRow : kTopRow + kBottomRow)
        << "bForceFlip turns either kind once more than usual";
  }
}

TEST_F(ImageFilesTest, BitmapDepthsAndPalettes) {
  // 8-bit: the palette is read as 1024 bytes from offset 54 even when biClrUsed says 16.
  Bmp b8;
  b8.width = 2;
  b8.height = 1;
  b8.bits = 8;
  b8.clrUsed = 16;
  // Each of the 256 entries gets a colour that depends on its index, so a shifted palette or one
  // with red and blue exchanged would show up in the checks below.
  b8.extra = BmpPalette([](int i) { return MakeColorValue(i, 255 - i, i / 2); });
  b8.rows = Padded(Bytes({7, 200}));
  m_dir.WriteAll("p8.bmp", b8.File());
  CMyImage img8;
  ASSERT_EQ(img8.Load("p8.bmp", false), S_OK);
  EXPECT_EQ(img8.m_nFormat, IMGFMT_PAL8);
  EXPECT_EQ(img8.m_nPitch, 4);
  ASSERT_NE(img8.m_pPalette, nullptr);
  EXPECT_TRUE(img8.m_bOwnsPalette);
  EXPECT_EQ(img8.m_pPalette[200], MakeColorValue(200, 55, 100)) << "entries past biClrUsed too";
  // For a palette image GetPixel returns the index itself, here the second pixel byte, 200.
  // GetPixelColor looks the index up: byte 7 leads to entry 7, which is red 7, green 255 - 7 = 248
  // and blue 7 / 2 = 3.
  EXPECT_EQ(img8.GetPixel(1, 0), 200u);
  EXPECT_EQ(img8.GetPixelColor(0, 0), MakeColorValue(7, 248, 3));

  // 16-bit bit fields with 5-5-5 masks are still taken as 5-6-5.
  Bmp b16;
  b16.width = 1;
  b16.height = 1;
  b16.bits = 16;
  // Compression 3 is the bit-field form, in which three 4-byte masks follow the headers and come
  // before the pixel rows. It must be accepted, unlike the compression value 1 that a later test
  // expects to be refused.
  b16.compression = 3;
  b16.extra = Le32({0x7C00, 0x03E0, 0x001F});
  b16.rows = Padded(Le16(0x1234));
  m_dir.WriteAll("p16.bmp", b16.File());
  CMyImage img16;
  ASSERT_EQ(img16.Load("p16.bmp", false), S_OK);
  EXPECT_EQ(img16.m_nFormat, IMGFMT_RGB565);
  EXPECT_EQ(img16.GetPixel(0, 0), 0x1234u);
  EXPECT_EQ(img16.m_pPalette, nullptr);

  // 32-bit: blue, green, red, alpha bytes kept as they are.
  Bmp b32;
  b32.width = 2;
  b32.height = -1;
  b32.bits = 32;
  b32.rows = Bytes({1, 2, 3, 4, 5, 6, 7, 8});
  m_dir.WriteAll("p32.bmp", b32.File());
  CMyImage img32;
  ASSERT_EQ(img32.Load("p32.bmp", false), S_OK);
  EXPECT_EQ(img32.m_nFormat, IMGFMT_BGRA32);
  EXPECT_EQ(img32.m_nPitch, 8);
  // The second pixel's bytes 5, 6, 7, 8 are read as one little-endian number, so the alpha byte 8
  // ends up on top.
  EXPECT_EQ(img32.GetPixel(1, 0), 0x08070605u);
}

TEST_F(ImageFilesTest, PathEndingPicksTheReaderAndAMissingBitmapFallsBack) {
  // The endings differ only in upper and lower case, and both must still lead to the bitmap
  // reader.
  m_dir.WriteAll("a.BMP", Picture3x2(false).File());
  m_dir.WriteAll("b.Bmp", Picture3x2(false).File());
  CMyImage a, b;
  EXPECT_EQ(a.Load("a.BMP", false), S_OK);
  EXPECT_EQ(b.Load("b.Bmp", false), S_OK);

  g_nLogThreshold = 99;
  // An ending without a reader of its own goes to the bitmap reader. The refusal is logged with
  // the path and comes back as E_NOTIMPL, unlike the E_FAIL for a bitmap that is damaged.
  m_dir.WriteAll("c.png", "\x89PNG\r\n\x1a\n....");
  CMyImage c;
  EXPECT_EQ(c.Load("c.png", false), E_NOTIMPL);
  EXPECT_NE(Log().find("CMyImage::Load(c.png) failed: File was not a bitmap.\n"),
            std::string::npos);

  // x.bmp missing: x.mif is preferred to x.jpg, then x.jpg, then nothing (and no log line).
  CMyImage mif;
  ASSERT_TRUE(mif.Create(1, 1, 4, IMGFMT_BGRA32));
  // The colour value 0x11223344 means red 0x44, green 0x33, blue 0x22 and 0x11 in the alpha byte.
  // Stored with blue lowest, the pixel reads back as 0x11443322, which is what the loaded copy
  // must show.
  mif.SetPixel(0, 0, 0x11223344);
  ASSERT_EQ(mif.Save("x.mif"), S_OK);
  // The JPEG differs from the .mif image in both size and format, so the checks after each load
  // tell which of the two files was really used.
  ASSERT_TRUE(WriteJpeg("x.jpg", 2, 2, 3, [](int, int) { return 0x00FF00u; }));
  CMyImage fromMif;
  ASSERT_EQ(fromMif.Load("x.bmp", false), S_OK);
  EXPECT_EQ(fromMif.m_nFormat, IMGFMT_BGRA32);
  EXPECT_EQ(fromMif.GetPixel(0, 0), 0x11443322u);
  // With x.mif gone, the same request for x.bmp has to move on to x.jpg.
  std::remove("x.mif");
  CMyImage fromJpg;
  ASSERT_EQ(fromJpg.Load("x.bmp", false), S_OK);
  EXPECT_EQ(fromJpg.m_nFormat, IMGFMT_BGR24);
  EXPECT_EQ(fromJpg.m_nWidth, 2);
  std::remove("x.jpg");
  // The refused c.png left its message in the log. Removing the file makes the empty-log check
  // below speak for the last load alone.
  std::remove("result.txt");
  CMyImage none;
  EXPECT_EQ(none.Load("x.bmp", false), E_FAIL);
  EXPECT_EQ(Log(), "");
}

TEST_F(ImageFilesTest, DamagedBitmapsAreRefusedAndLogged) {
  const std::string good = Picture3x2(false).File();
  // Takes the picture by value, so each case changes its own copy and damages one thing while the
  // other fields stay valid.
  auto with = [](Bmp b, auto change) {
    change(b);
    return b.File();
  };
  // One damaged file with the result code it must give and a piece of text that must appear in the
  // log.
  struct Case {
    const char* name;
    std::string bytes;
    HRESULT hr;
    const char* log;
  };
  // Several sizes are chosen for their arithmetic. Height 0x40000000 times 12 bytes a row is 3 *
  // 2^32, which is 0 when kept in 32 bits; INT32_MIN has no positive 32-bit counterpart; width
  // 0x7FFFFFFF times 3 does not fit in 32 bits. Height 100000 overflows nothing but asks for
  // 1,200,000 bytes of rows from a file of 78 bytes, and that is refused, although the next test
  // shows small shortfalls being accepted.
  const Case cases[] = {
      {"empty file", "", E_NOTIMPL, "File was not a bitmap"},
      {"headers cut short", good.substr(0, 30), E_FAIL, "damaged"},
      {"zero width", with(Picture3x2(false), [](Bmp& b) { b.width = 0; }), E_FAIL, "damaged"},
      {"negative width", with(Picture3x2(false), [](Bmp& b) { b.width = -3; }), E_FAIL, "damaged"},
      {"zero height", with(Picture3x2(false), [](Bmp& b) { b.height = 0; }), E_FAIL, "damaged"},
      {"lowest height", with(Picture3x2(false), [](Bmp& b) { b.height = INT32_MIN; }), E_FAIL,
       "damaged"},
      {"huge width", with(Picture3x2(false), [](Bmp& b) { b.width = 0x7FFFFFFF; }), E_FAIL,
       "damaged"},
      {"huge height", with(Picture3x2(false), [](Bmp& b) { b.height = 0x40000000; }), E_FAIL,
       "damaged"},
      {"rows past the end of the file", with(Picture3x2(false), [](Bmp& b) { b.height = 100000; }),
       E_FAIL, "pixel rows past the end of the file"},
      {"offset past the end", with(Picture3x2(false), [](Bmp& b) { b.offBits = 0xFFFFFFF0; }),
       E_FAIL, "damaged"},
      {"offset inside the headers", with(Picture3x2(false), [](Bmp& b) { b.offBits = 10; }), E_FAIL,
       "damaged"},
      {"compressed", with(Picture3x2(false), [](Bmp& b) { b.compression = 1; }), E_NOTIMPL,
       "bitmap compression is unsupported, but bitmap was compressed"},
      {"4 bpp", with(Picture3x2(false), [](Bmp& b) { b.bits = 4; }), E_NOTIMPL,
       "Bitmap of unsupported color depth (4 bpp)"},
      {"8 bpp with its palette cut",
       with(Picture3x2(false),
            [](Bmp& b) {
              // The extra bytes are left empty, so only the 8 pixel bytes (two rows of 3 padded to
              // 4) follow the headers, far fewer than the 1024 bytes a palette takes.
              b.bits = 8;
              b.rows = std::string(8, '\1');
            }),
       E_FAIL, "palette cut short"},
      {"8 bpp with 300 colours",
       with(Picture3x2(false),
            [](Bmp& b) {
              b.bits = 8;
              // The palette bytes are really there, 300 * 4 = 1200 of them, so the refusal is due
              // to the count and not to a short file.
              b.clrUsed = 300;
              b.extra = std::string(1200, '\0');
              b.rows = std::string(8, '\1');
            }),
       E_FAIL, "palette larger than 256 entries"},
  };
  g_nLogThreshold = 99;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_dir.WriteAll("bad.bmp", c.bytes);
    CMyImage img;
    EXPECT_EQ(img.Load("bad.bmp", false), c.hr);
    // A refused file must leave the image as it was made: no pixel buffer and format 0.
    EXPECT_EQ(img.m_pPixels, nullptr);
    EXPECT_EQ(img.m_nFormat, 0);
    const std::string log = Log();
    EXPECT_NE(log.find(c.log), std::string::npos) << log;
    // Without this, a message from an earlier case could satisfy the search of a later one.
    std::remove("result.txt");
  }
}

// A bitmap whose pixel rows end early loads: the bytes the file does not hold stay zero. Only
// bfSize - bfOffBits bytes are read, never more than the picture's buffer.
TEST_F(ImageFilesTest, BitmapsCutShortLoadWithTheMissingBytesZero) {
  const std::string good = Picture3x2(false).File();  // bottom row first in the file
  struct Case {
    const char* name;
    std::string bytes;
    std::string rows;  // the image's rows, top first, without padding
  };
  // Only the low byte of bfSize changes, from 78 to 66. Subtracting the offset 54 leaves 12 bytes,
  // exactly the bottom row, which is stored first; the top row is in the file but must not be
  // read.
  std::string claimsLess = good;
  claimsLess[2] = static_cast<char>(54 + 12);  // bfSize: only the first stored row
  // The file stores the top row last, so cuts at the end hurt the top of the picture. Dropping 4
  // bytes takes the 3 padding bytes and the final pixel byte, 9, which then reads as zero.
  // Dropping 12 takes the whole top row. The 40 bytes added at the end lie beyond what bfSize
  // covers and must have no effect.
  const Case cases[] = {
      {"last pixel byte missing", good.substr(0, good.size() - 4),
       kTopRow.substr(0, 8) + '\0' + kBottomRow},
      {"top row missing", good.substr(0, good.size() - 12), std::string(9, '\0') + kBottomRow},
      {"no pixel bytes at all", good.substr(0, 54), std::string(18, '\0')},
      {"bfSize claims one row", claimsLess, std::string(9, '\0') + kBottomRow},
      {"file longer than the picture", good + std::string(40, '\7'), kTopRow + kBottomRow},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    m_dir.WriteAll("short.bmp", c.bytes);
    CMyImage img;
    ASSERT_EQ(img.Load("short.bmp", false), S_OK);
    EXPECT_EQ(img.m_nFormat, IMGFMT_BGR24);
    EXPECT_EQ(img.m_nHeight, 2);
    EXPECT_EQ(Rows(img), c.rows);
  }

  // A pair whose colour picture ends early: the missing colour bytes are zero, alpha intact.
  Bmp alpha;
  alpha.width = 2;
  alpha.height = 2;
  alpha.bits = 8;
  alpha.extra = BmpPalette([](int i) { return MakeColorValue(i, i, i); });
  alpha.rows = Padded(Bytes({30, 40})) + Padded(Bytes({10, 20}));
  m_dir.WriteAll("a.bmp", alpha.File());
  Bmp colour;
  colour.width = 2;
  colour.height = 2;
  colour.rows = Padded(Bytes({7, 8, 9, 10, 11, 12})) + Padded(Bytes({1, 2, 3, 4, 5, 6}));
  const std::string colourFile = colour.File();
  // The top row is stored last as 1 to 6 and 2 padding bytes. Cutting 5 bytes removes the padding
  // and 4, 5, 6, so the second pixel of the top row turns black but keeps its alpha of 20.
  m_dir.WriteAll("c.bmp", colourFile.substr(0, colourFile.size() - 5));
  CMyImage pair;
  ASSERT_EQ(pair.LoadBmp("c.bmp", "a.bmp", false), S_OK);
  EXPECT_EQ(Rows(pair), Bytes({1, 2, 3, 10, 0, 0, 0, 20, 7, 8, 9, 30, 10, 11, 12, 40}));
}

TEST_F(ImageFilesTest, ColourAndAlphaPairs) {
  Bmp alpha;
  alpha.width = 2;
  alpha.height = 2;
  alpha.bits = 8;
  alpha.extra = BmpPalette([](int i) { return MakeColorValue(i, i, i); });
  // The alpha picture's palette is a grey ramp in which entry i is the grey level i, so index and
  // alpha value are the same number.
  alpha.rows = Padded(Bytes({30, 40})) + Padded(Bytes({10, 20}));  // bottom-up: top row 10, 20
  m_dir.WriteAll("a.bmp", alpha.File());

  Bmp colour24;
  colour24.width = 2;
  colour24.height = 2;
  colour24.rows = Padded(Bytes({7, 8, 9, 10, 11, 12})) + Padded(Bytes({1, 2, 3, 4, 5, 6}));
  m_dir.WriteAll("c24.bmp", colour24.File());
  CMyImage img;
  ASSERT_EQ(img.LoadBmp("c24.bmp", "a.bmp", false), S_OK);
  EXPECT_EQ(img.m_nFormat, IMGFMT_BGRA32);
  EXPECT_EQ(img.m_nPitch, 8);
  // Each pixel is its three colour bytes followed by the alpha byte from the same position in the
  // other file: 1, 2, 3 with 10, then 4, 5, 6 with 20.
  EXPECT_EQ(Rows(img), Bytes({1, 2, 3, 10, 4, 5, 6, 20, 7, 8, 9, 30, 10, 11, 12, 40}));

  // An alpha picture stored the other way up still meets the right colour rows.
  Bmp alphaTopDown = alpha;
  alphaTopDown.height = -2;
  // The rows change places along with the sign of the height, so this is the same alpha picture as
  // before. Copying it in file order would give the top colour row the alpha values 30 and 40.
  alphaTopDown.rows = Padded(Bytes({10, 20})) + Padded(Bytes({30, 40}));
  m_dir.WriteAll("atd.bmp", alphaTopDown.File());
  CMyImage mixed;
  ASSERT_EQ(mixed.LoadBmp("c24.bmp", "atd.bmp", false), S_OK);
  EXPECT_EQ(Rows(mixed), Rows(img));

  Bmp colour8;
  colour8.width = 2;
  colour8.height = 2;
  colour8.bits = 8;
  colour8.extra = BmpPalette([](int i) { return MakeColorValue(0, i, 0); });
  colour8.rows = Padded(Bytes({3, 4})) + Padded(Bytes({1, 2}));
  m_dir.WriteAll("c8.bmp", colour8.File());
  CMyImage pal;
  ASSERT_EQ(pal.LoadBmp("c8.bmp", "a.bmp", false), S_OK);
  EXPECT_EQ(pal.m_nFormat, IMGFMT_PAL8A8);
  EXPECT_EQ(pal.m_nPitch, 4);
  // An 8-bit colour picture keeps its indices, so a pixel takes two bytes, index then alpha, and
  // two pixels fill the pitch of 4. The palette comes along: the pixel at (1, 1) has index 4,
  // which is green 4.
  EXPECT_EQ(Rows(pal), Bytes({1, 10, 2, 20, 3, 30, 4, 40}));
  EXPECT_EQ(pal.GetPixelColor(1, 1), MakeColorValue(0, 4, 0));
}

TEST_F(ImageFilesTest, PairsThatCannotBeCombinedAreRefused) {
  Bmp alpha;
  alpha.width = 2;
  alpha.height = 2;
  alpha.bits = 8;
  alpha.extra = BmpPalette([](int i) { return MakeColorValue(i, i, i); });
  alpha.rows = Padded(Bytes({1, 2})) + Padded(Bytes({3, 4}));
  m_dir.WriteAll("a.bmp", alpha.File());
  // Copying the alpha picture keeps its depth and palette, so the size is what makes this one
  // unfit as a partner.
  Bmp small = alpha;
  small.width = 1;
  small.height = 1;
  small.rows = Padded(Bytes({1}));
  m_dir.WriteAll("small.bmp", small.File());
  Bmp wide;  // wider and shorter than the alpha picture: the same byte count, another shape
  wide.width = 4;
  wide.height = 1;
  wide.rows = std::string(12, '\5');
  m_dir.WriteAll("wide.bmp", wide.File());
  Bmp c24 = wide;
  c24.width = 2;
  c24.height = 2;
  // Two rows of 2 * 3 = 6 bytes, padded to 8 each. The 16-bit copy below needs 2 * 2 = 4 bytes a
  // row, hence 8 in all.
  c24.rows = std::string(16, '\6');
  m_dir.WriteAll("c24.bmp", c24.File());
  Bmp c16 = c24;
  c16.bits = 16;
  c16.rows = std::string(8, '\7');
  m_dir.WriteAll("c16.bmp", c16.File());
  // The text is 63 characters long, more than the 54 bytes of headers, so the refusal comes from
  // its content and not from its length.
  m_dir.WriteAll("text.bmp", "hello, world, this is not a bitmap at all, not even close......");

  struct Case {
    const char* colour;
    const char* alpha;
    HRESULT hr;
    const char* log;
  };
  // Each pair breaks one rule: both files must open, both must be bitmaps, the second must be
  // 8-bit, the colour depth must be one that can be combined, and width and height must both
  // agree. The 4 x 1 picture has as many pixels as the 2 x 2 one, so comparing pixel counts would
  // not catch it.
  const Case cases[] = {
      {"c24.bmp", "missing.bmp", E_INVALIDARG,
       "CMyImage::Load(c24.bmp, missing.bmp) failed: Could not open file(s).\n"},
      {"text.bmp", "a.bmp", E_NOTIMPL, "At least one of the specified files was not a bitmap"},
      {"c24.bmp", "c24.bmp", E_NOTIMPL,
       "CMyImage::Load(c24.bmp) failed: Alpha image must be 8 bit greyscale.\n"},
      {"c16.bmp", "a.bmp", E_NOTIMPL, "Bitmap of unsupported color depth combo (16 and 8 bpp)"},
      {"wide.bmp", "a.bmp", E_FAIL, "differ in size"},
      {"c24.bmp", "small.bmp", E_FAIL, "differ in size"},
  };
  g_nLogThreshold = 99;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.colour) + " + " + c.alpha);
    CMyImage img;
    EXPECT_EQ(img.LoadBmp(c.colour, c.alpha, false), c.hr);
    EXPECT_EQ(img.m_pPixels, nullptr);
    const std::string log = Log();
    EXPECT_NE(log.find(c.log), std::string::npos) << log;
    std::remove("result.txt");
  }
}

TEST_F(ImageFilesTest, JpegDecodesToBlueGreenRedRowsOfExactWidth) {
  // Four colour bands across a 5 x 3 picture; the last row is black.
  auto colour = [](int x, int y) -> uint32_t {
    if (y == 2) return 0x000000;
    // Columns 0 and 1 are red, 2 and 3 green, and 4 blue, so exchanged channels or a shifted
    // column would be noticed.
    return x < 2 ? 0xFF0000 : x < 4 ? 0x00FF00 : 0x0000FF;
  };
  ASSERT_TRUE(WriteJpeg("p.jpg", 5, 3, 3, colour));
  CMyImage img;
  // The colour key is set before loading so that the check further down can tell a real reset from
  // a field that was never touched.
  img.m_dwColorKey = 77;
  img.m_bUsesColorKey = true;
  ASSERT_EQ(img.Load("p.jpg", false), S_OK);
  EXPECT_EQ(img.m_nFormat, IMGFMT_BGR24);
  EXPECT_EQ(img.m_nWidth, 5);
  EXPECT_EQ(img.m_nHeight, 3);
  EXPECT_EQ(img.m_nPitch, 15) << "no rounding";
  EXPECT_FALSE(img.m_bUsesColorKey) << "the JPEG loader resets the image first";
  // JPEG is lossy, so channels may be off by up to 40. They are compared one by one because a
  // difference between whole pixel numbers would let an error in red outweigh the others. Both
  // sides become int before subtracting, so a negative difference does not wrap.
  auto near = [](uint32_t got, uint32_t want) {
    for (int s = 0; s < 24; s += 8) {
      int d = static_cast<int>((got >> s) & 0xFF) - static_cast<int>((want >> s) & 0xFF);
      if (d < -40 || d > 40) return false;
    }
    return true;
  };
  // Raw pixels are blue + green * 256 + red * 65536: the 0x00RRGGBB of the writer.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x)
      EXPECT_TRUE(near(img.GetPixel(x, y), colour(x, y)))
          << x << "," << y << ": " << std::hex << img.GetPixel(x, y);
  EXPECT_GT(img.m_pPixels[2], 200) << "first pixel's third byte is red";

  // Grey levels rise by 0x40 for each column. The last column is 3 * 0x40 = 0xC0 and starts at
  // byte 3 * 3 = 9 of the row, which is the pixel checked below.
  ASSERT_TRUE(WriteJpeg("grey.jpg", 4, 2, 1, [](int x, int) { return x * 0x404040u; }));
  CMyImage grey;
  ASSERT_EQ(grey.Load("grey.jpg", false), S_OK);
  EXPECT_EQ(grey.m_nPitch, 12) << "grey pictures come out as three channels";
  const uint8_t* p = grey.m_pPixels + 3 * 3;
  EXPECT_EQ(p[0], p[1]);
  EXPECT_EQ(p[1], p[2]);
  EXPECT_NEAR(p[0], 0xC0, 4);
}

// Test processes remember decoded pictures by their file's bytes: a file written again with other
// pixels (of the same size, at once) is decoded again, never taken from what was remembered.
TEST_F(ImageFilesTest, ARememberedJpegIsDecodedAgainWhenItsFileChanges) {
  ASSERT_TRUE(CDecodedPictureMemo::IsEnabled()) << "the test processes switch the memo on";
  // Red comes back in the third round under the same name and size, after blue, so an answer kept
  // by path, or the most recent one, would give the wrong colour.
  const uint32_t colours[] = {0xFF0000u, 0x0000FFu, 0xFF0000u};
  for (uint32_t c : colours) {
    ASSERT_TRUE(WriteJpeg("m.jpg", 8, 8, 3, [c](int, int) { return c; }));
    // The second load finds the file unchanged and may be answered from memory; it must give the
    // same picture as the first.
    for (int i = 0; i < 2; ++i) {
      CMyImage img;
      ASSERT_EQ(img.Load("m.jpg", false), S_OK);
      ASSERT_EQ(img.m_nWidth, 8);
      ASSERT_EQ(img.m_nHeight, 8);
      // Red and blue each sit at 0 or 255 in these colours, so a tolerance of 8 allows for JPEG
      // loss yet cannot confuse the two pictures.
      EXPECT_NEAR(static_cast<int>(img.GetPixel(7, 7) >> 16), static_cast<int>(c >> 16), 8)
          << std::hex << c << " load " << i;
      EXPECT_NEAR(static_cast<int>(img.GetPixel(7, 7) & 0xFF), static_cast<int>(c & 0xFF), 8)
          << std::hex << c << " load " << i;
    }
  }
}

TEST_F(ImageFilesTest, DamagedJpegsFailWithoutEndingTheProgram) {
  ASSERT_TRUE(WriteJpeg(
      "good.jpg", 64, 48, 3, [](int x, int y) { return x * 3u + (y << 12); }, 90));
  const std::string good = m_dir.ReadAll("good.jpg");
  ASSERT_GT(good.size(), 200u);
  // Half of the file still holds the complete frame header, so the false size is believed at first
  // and the failure has to be handled while or after making room for it.
  std::string hugeHeader = good.substr(0, good.size() / 2);
  // Claim 65000 x 65000 in the start-of-frame segment (FF C0, length, precision, height, width).
  const size_t sof = hugeHeader.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  // 65000 is 0xFDE8, stored high byte first. Counting from the marker, two bytes of marker, two of
  // length and one of precision come before the height at offset 5 and the width at offset 7.
  hugeHeader[sof + 5] = hugeHeader[sof + 7] = static_cast<char>(0xFD);
  hugeHeader[sof + 6] = hugeHeader[sof + 8] = static_cast<char>(0xE8);
  std::string garbled = good;
  // In JPEG scan data the byte 0xFF introduces a marker, so a run of them in the middle breaks the
  // compressed stream.
  for (size_t i = good.size() / 2; i < good.size() / 2 + 40; ++i) garbled[i] = '\xFF';
  // The cases go from no data at all to a file that lacks only its last two bytes, the end marker.
  // Even that last one must fail: unlike a bitmap, a JPEG cut short is not loaded with the rest
  // left blank.
  const std::pair<const char*, std::string> cases[] = {
      {"empty", ""},
      {"not a JPEG", "this is only text, not a picture"},
      {"header only", good.substr(0, 20)},
      {"cut in the middle of the scan", good.substr(0, good.size() / 2)},
      {"cut before the end marker", good.substr(0, good.size() - 2)},
      {"scan data overwritten", garbled},
      {"huge size, cut short", hugeHeader},
  };
  g_nLogThreshold = 99;
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    m_dir.WriteAll("bad.jpg", bytes);
    CMyImage img;
    EXPECT_EQ(img.Load("bad.jpg", false), E_FAIL);
    EXPECT_EQ(img.m_pPixels, nullptr);
    EXPECT_NE(Log().find("CMyImage::LoadJpeg(bad.jpg) failed: "), std::string::npos);
    std::remove("result.txt");
  }
  CMyImage missing;
  // Calls the JPEG reader directly. The loop has removed result.txt after its last case, so the
  // log is empty unless this call writes to it.
  EXPECT_EQ(missing.LoadJpeg("none.jpg"), E_FAIL);
  EXPECT_EQ(Log(), "") << "a missing JPEG is not logged";
}

TEST_F(ImageFilesTest, MifRecordLayoutAndRoundTrip) {
  // 2 x 2 24-bit with pitch 8 and no palette: 4 + 1 + 20 + 1 + 4 + 4 + 16 = 50 bytes.
  CMyImage img;
  ASSERT_TRUE(img.Create(2, 2, 8, IMGFMT_BGR24));
  // Pixel (1, 1) lies at byte 8 + 3 = 11, one pitch down and one pixel in. Red 9, green 8, blue 7
  // are stored as 7, 8, 9.
  img.SetPixel(1, 1, MakeColorValue(9, 8, 7));
  img.m_dwColorKey = 0x00ABCDEF;
  img.m_bUsesColorKey = true;
  ASSERT_EQ(img.Save("a.mif"), S_OK);
  const std::string bytes = m_dir.ReadAll("a.mif");
  std::string pixels(16, '\0');
  pixels[8 + 3] = 7;
  pixels[8 + 4] = 8;
  pixels[8 + 5] = 9;
  // The order of the record is version, one byte, then width, height, format, colour key and
  // pitch, the flag for the key, the number of palette entries, the number of pixel bytes and the
  // pixels. The pixel bytes include the padding: 2 rows of 8, not 2 rows of 6.
  EXPECT_EQ(bytes, Le32({1}) + Bytes({0}) + Le32({2, 2, IMGFMT_BGR24, 0x00ABCDEF, 8}) + Bytes({1}) +
                       Le32({0, 16}) + pixels);

  // A palette image round-trips with its palette, key and padding bytes.
  CMyImage pal;
  ASSERT_TRUE(pal.Create(3, 3, 4, IMGFMT_PAL8));
  for (int i = 0; i < 12; ++i) pal.m_pPixels[i] = static_cast<uint8_t>(i * 7);
  uint32_t palette[256];
  for (int i = 0; i < 256; ++i) palette[i] = MakeColorValue(i, 2 * i, 3 * i);
  pal.m_pPalette = palette;  // attached by the caller, not owned
  pal.m_dwColorKey = 14;
  ASSERT_EQ(pal.Save("p.MIF"), S_OK);
  // The array belongs to this test, so the image lets go of it once the record is written.
  pal.m_pPalette = nullptr;
  // 30 bytes lead up to and include the palette count, followed by 256 * 4 = 1024 of palette, 4
  // for the pixel count and 3 rows of 4 pixel bytes, 1070 in all.
  EXPECT_EQ(m_dir.ReadAll("p.MIF").size(), 30u + 1024 + 4 + 12);
  CMyImage back;
  ASSERT_EQ(back.Load("p.MIF", false), S_OK);
  EXPECT_EQ(back.m_nFormat, IMGFMT_PAL8);
  EXPECT_EQ(back.m_nWidth, 3);
  EXPECT_EQ(back.m_nPitch, 4);
  EXPECT_EQ(back.m_dwColorKey, 14u);
  // The key value and its flag are stored separately, so a key of 14 survives although the image
  // does not use it.
  EXPECT_FALSE(back.m_bUsesColorKey);
  ASSERT_NE(back.m_pPalette, nullptr);
  EXPECT_TRUE(back.m_bOwnsPalette) << "the reader owns the palette it allocated";
  EXPECT_EQ(std::memcmp(back.m_pPalette, palette, sizeof palette), 0);
  EXPECT_EQ(std::memcmp(back.m_pPixels, pal.m_pPixels, 12), 0);

  // An image without pixels writes m = 0.
  CMyImage empty;
  ASSERT_EQ(empty.Save("e.mif"), S_OK);
  EXPECT_EQ(m_dir.ReadAll("e.mif"),
            Le32({1}) + Bytes({0}) + Le32({0, 0, 0, 0, 0}) + Bytes({0}) + Le32({0, 0}));
  CMyImage emptyBack;
  EXPECT_EQ(emptyBack.Load("e.mif", false), S_OK);
  EXPECT_EQ(emptyBack.m_pPixels, nullptr);
}

TEST_F(ImageFilesTest, DamagedMifRecordsAreRefusedWithTheImageUnchanged) {
  const std::string head = Le32({1}) + Bytes({0});
  // The counts written into the record and the number of bytes that really follow are separate
  // arguments, so a case can make the record contradict itself. The palette and pixel fillers are
  // not zero, which keeps them distinct from bytes that were never read.
  auto record = [&](int w, int h, int fmt, int pitch, int n, int m, size_t pixelBytes) {
    return head + Le32({w, h, fmt, 0, pitch}) + Bytes({0}) + Le32({n}) +
           std::string(static_cast<size_t>(n) * 4, '\1') + Le32({m}) +
           std::string(pixelBytes, '\2');
  };
  const std::string good = record(2, 2, IMGFMT_BGR24, 8, 0, 16, 16);
  struct Case {
    const char* name;
    std::string bytes;
    bool logged;
  };
  // A valid 2 x 2 24-bit record has rows of 6 bytes, so pitch 4 is too small, and with pitch 8 the
  // pixel count must be 16, not 12. A wrong or incomplete version word is refused without a log
  // line, the other contradictions with one, which is what the last field says.
  std::vector<Case> cases = {
      {"version 2", Le32({2}) + good.substr(4), false},
      {"palette of 16 entries", record(2, 2, IMGFMT_PAL8, 4, 16, 8, 8), true},
      {"pixel count not pitch x height", record(2, 2, IMGFMT_BGR24, 8, 0, 12, 12), true},
      {"pitch smaller than a row", record(2, 2, IMGFMT_BGR24, 4, 0, 8, 8), true},
      {"unknown format with pixels", record(2, 2, 7, 8, 0, 16, 16), true},
      {"negative width", record(-2, 2, IMGFMT_BGR24, 8, 0, 0, 0), true},
      {"cut inside the version word", good.substr(0, 3), false},
  };

  g_nLogThreshold = 99;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " (" + std::to_string(c.bytes.size()) + " bytes)");
    m_dir.WriteAll("bad.mif", c.bytes);
    CMyImage img;
    // The image already holds a pixel, so the checks after the failed load show that nothing was
    // replaced, not merely that nothing was loaded.
    ASSERT_TRUE(img.Create(1, 1, 4, IMGFMT_BGRA32));
    img.SetPixel(0, 0, 0x01020304);
    EXPECT_EQ(img.Load("bad.mif", false), E_FAIL);
    EXPECT_EQ(img.m_nWidth, 1);
    EXPECT_EQ(img.m_nFormat, IMGFMT_BGRA32);
    EXPECT_EQ(img.GetPixel(0, 0), 0x01040302u);
    // Compares both ways: the message must be there for the logged cases and absent for the
    // others.
    EXPECT_EQ(Log().find("image record is damaged") != std::string::npos, c.logged);
    std::remove("result.txt");
  }
}

// A record that merely ends early reads as far as it goes; what it does not hold stays zero.
TEST_F(ImageFilesTest, MifRecordsCutShortReadAsFarAsTheyGo) {
  CMyImage src;
  ASSERT_TRUE(src.Create(2, 2, 8, IMGFMT_BGR24));
  for (int i = 0; i < 16; ++i) src.m_pPixels[i] = static_cast<uint8_t>(i + 1);
  ASSERT_EQ(src.Save("a.mif"), S_OK);
  const std::string good = m_dir.ReadAll("a.mif");
  ASSERT_EQ(good.size(), 50u);
  uint32_t palette[256];
  for (int i = 0; i < 256; ++i) palette[i] = MakeColorValue(i, 1, 2);
  CMyImage pal;
  ASSERT_TRUE(pal.Create(1, 1, 4, IMGFMT_PAL8));
  pal.m_pPalette = palette;  // not owned
  ASSERT_EQ(pal.Save("p.mif"), S_OK);
  pal.m_pPalette = nullptr;
  const std::string withPalette = m_dir.ReadAll("p.mif");

  // Every cut of the pixel rows: the bytes before the cut, then zeros.
  for (size_t n = 34; n < good.size(); ++n) {
    SCOPED_TRACE(n);
    m_dir.WriteAll("cut.mif", good.substr(0, n));
    CMyImage img;
    ASSERT_EQ(img.Load("cut.mif", false), S_OK);
    ASSERT_NE(img.m_pPixels, nullptr);
    EXPECT_EQ(img.m_nPitch, 8);
    // The pixels start at byte 34 and were filled with 1 to 16. A file cut to 36 bytes keeps two
    // of them, so the buffer must read 1, 2 and then fourteen zeros.
    for (size_t i = 0; i < 16; ++i) EXPECT_EQ(img.m_pPixels[i], i < n - 34 ? i + 1 : 0u) << i;
  }
  // Cut inside the header or the pixel count: fields not held are zero, so no pixels.
  for (size_t n : {5u, 12u, 29u, 30u}) {
    SCOPED_TRACE(n);
    m_dir.WriteAll("cut.mif", good.substr(0, n));
    CMyImage img;
    // Here the old pixel must disappear: a short record counts as a successful load and replaces
    // the image with one that has no pixels.
    ASSERT_TRUE(img.Create(1, 1, 4, IMGFMT_BGRA32));
    ASSERT_EQ(img.Load("cut.mif", false), S_OK);
    EXPECT_EQ(img.m_pPixels, nullptr);
    EXPECT_EQ(img.GetPixel(0, 0), 0u);
  }
  // Palette cut after two entries: those two are read, the rest zero; no pixel count, no pixels.
  m_dir.WriteAll("cut.mif", withPalette.substr(0, 30 + 8));
  CMyImage img;
  ASSERT_EQ(img.Load("cut.mif", false), S_OK);
  ASSERT_NE(img.m_pPalette, nullptr);
  EXPECT_EQ(img.m_pPalette[1], palette[1]);
  EXPECT_EQ(img.m_pPalette[2], 0u);
  EXPECT_EQ(img.m_pPixels, nullptr);
}

TEST_F(ImageFilesTest, SavedBitmapsHaveTheExpectedHeadersAndReadBack) {
  CMyImage img;
  // Create takes the height before the width: this is 2 rows of 3 pixels, with the 9 bytes of a
  // row rounded up to a pitch of 12.
  ASSERT_TRUE(img.Create(2, 3, 12, IMGFMT_BGR24));
  img.SetPixel(0, 0, MakeColorValue(1, 2, 3));
  img.SetPixel(2, 1, MakeColorValue(4, 5, 6));
  ASSERT_EQ(img.Save("s.bmp"), S_OK);
  std::string file = m_dir.ReadAll("s.bmp");
  EXPECT_EQ(file.substr(0, 2), "BM");
  EXPECT_EQ(ReadLe32(file, 10), 54u) << "bfOffBits";
  EXPECT_EQ(ReadLe32(file, 2), 54u + 24) << "bfSize";
  EXPECT_EQ(static_cast<int32_t>(ReadLe32(file, 22)), 2) << "positive height: bottom-up";
  EXPECT_EQ(file.size(), 54u + 24);
  EXPECT_EQ(file.substr(54, 3), Bytes({0, 0, 0})) << "the bottom row comes first";
  // The top row is stored second, at 54 + 12 = 66, and its first pixel of red 1, green 2, blue 3
  // appears as 3, 2, 1.
  EXPECT_EQ(file.substr(66, 3), Bytes({3, 2, 1}));
  CMyImage back;
  ASSERT_EQ(back.Load("s.bmp", false), S_OK);
  EXPECT_EQ(Rows(back), Rows(img));

  // 8-bit with palette: offset 1078 and the palette in blue, green, red order.
  CMyImage pal;
  ASSERT_TRUE(pal.Create(1, 1, 4, IMGFMT_PAL8));
  uint32_t palette[256] = {};
  palette[5] = MakeColorValue(10, 20, 30);
  pal.m_pPalette = palette;
  pal.m_pPixels[0] = 5;
  ASSERT_EQ(pal.Save("p.bmp"), S_OK);
  file = m_dir.ReadAll("p.bmp");
  EXPECT_EQ(ReadLe32(file, 10), 1078u);
  // Entry 5 lies 5 * 4 = 20 bytes into the palette. The file wants blue first whereas the image's
  // entries have red lowest, so the bytes are exchanged on the way out without altering the
  // caller's array.
  EXPECT_EQ(file.substr(54 + 20, 4), Bytes({30, 20, 10, 0}));
  EXPECT_EQ(palette[5], MakeColorValue(10, 20, 30)) << "the image's palette is left alone";
  CMyImage palBack;
  ASSERT_EQ(palBack.Load("p.bmp", false), S_OK);
  EXPECT_EQ(palBack.GetPixelColor(0, 0), MakeColorValue(10, 20, 30));

  // A 24-bit image that merely carries a palette: offset 1078 and a zero gap.
  img.m_pPalette = palette;
  ASSERT_EQ(img.Save("g.bmp"), S_OK);
  img.m_pPalette = nullptr;
  file = m_dir.ReadAll("g.bmp");
  EXPECT_EQ(ReadLe32(file, 10), 1078u);
  EXPECT_EQ(file.substr(54, 1024), std::string(1024, '\0'));
  pal.m_pPalette = nullptr;

  // An 8-bit image without a palette has no bitmap form.
  g_nLogThreshold = 99;
  CMyImage bare;
  ASSERT_TRUE(bare.Create(1, 1, 4, IMGFMT_PAL8));
  EXPECT_EQ(bare.Save("bare.bmp"), E_FAIL);
}

TEST_F(ImageFilesTest, BitmapOfAnImageWithOddPitchReadsBackUnchanged) {
  // A JPEG of width 5 has pitch 15; the bitmap rows need 16.
  ASSERT_TRUE(WriteJpeg("p.jpg", 5, 4, 3, [](int x, int y) { return x * 0x330000u + y * 0x40u; }));
  CMyImage jpg;
  ASSERT_EQ(jpg.Load("p.jpg", false), S_OK);
  // If the rows were written as one block of 15-byte rows, each would start one byte further off
  // in a file that expects 16. Saving has to place every row by itself.
  ASSERT_EQ(jpg.m_nPitch, 15);
  ASSERT_EQ(jpg.Save("p.bmp"), S_OK);
  CMyImage back;
  ASSERT_EQ(back.Load("p.bmp", false), S_OK);
  EXPECT_EQ(back.m_nPitch, 16);
  EXPECT_EQ(Rows(back), Rows(jpg));

  // 16-bit formats are saved as 16-bit bitmaps and come back as 5-6-5.
  CMyImage w555;
  ASSERT_TRUE(w555.Create(1, 3, 6, IMGFMT_RGB555));
  // With five bits a channel, 0x40 becomes 8, 0x80 becomes 16 and 0xFF becomes 31, and 8 * 1024 +
  // 16 * 32 + 31 is 0x221F. The same word comes back under the 5-6-5 format, so its bits are kept
  // but not converted.
  w555.SetPixel(2, 0, MakeColorValue(0x40, 0x80, 0xFF));
  ASSERT_EQ(w555.Save("w.bmp"), S_OK);
  CMyImage w565;
  ASSERT_EQ(w565.Load("w.bmp", false), S_OK);
  EXPECT_EQ(w565.m_nFormat, IMGFMT_RGB565);
  EXPECT_EQ(w565.GetPixel(2, 0), 0x221Fu);
}

TEST(ImagePixelsTest, PixelAccessPerFormat) {
  CMyImage img;
  ASSERT_TRUE(img.Create(2, 2, 6, IMGFMT_BGR24));
  img.m_pPixels[0] = 1;
  img.m_pPixels[1] = 2;
  img.m_pPixels[2] = 3;
  EXPECT_EQ(img.GetPixel(0, 0), 1u + 2 * 256 + 3 * 65536);
  EXPECT_EQ(img.GetPixelColor(0, 0), 3u + 2 * 256 + 1 * 65536);
  // Column 2 is just past the last column of a picture 2 pixels wide, and row 2 just past the last
  // row. Reading outside gives 0 and writing outside is ignored, which the line drawing below
  // depends on.
  EXPECT_EQ(img.GetPixel(2, 0), 0u);
  EXPECT_EQ(img.GetPixel(0, 2), 0u);
  EXPECT_EQ(img.GetPixel(-1, 0), 0u);
  EXPECT_EQ(img.SetPixel(5, 5, 0xFFFFFF), S_OK) << "outside: nothing, S_OK";

  const uint32_t colour = MakeColorValue(0x40, 0x80, 0xFF);
  CMyImage w565, w555, w32, p8;
  ASSERT_TRUE(w565.Create(1, 1, 2, IMGFMT_RGB565));
  ASSERT_TRUE(w555.Create(1, 1, 2, IMGFMT_RGB555));
  ASSERT_TRUE(w32.Create(1, 1, 4, IMGFMT_BGRA32));
  ASSERT_TRUE(p8.Create(1, 1, 4, IMGFMT_PAL8));
  EXPECT_EQ(w565.SetPixel(0, 0, colour), S_OK);
  // 5-6-5 keeps six bits of green: red 8 * 2048, green 32 * 32 and blue 31 add up to 0x441F. The
  // 5-5-5 image below gives 0x221F for the same colour.
  EXPECT_EQ(w565.GetPixel(0, 0), 0x441Fu);
  EXPECT_EQ(w555.SetPixel(0, 0, colour), S_OK);
  EXPECT_EQ(w555.GetPixel(0, 0), 0x221Fu);
  EXPECT_EQ(w32.SetPixel(0, 0, colour | 0x7F000000), S_OK);
  EXPECT_EQ(w32.GetPixel(0, 0), 0x7F4080FFu) << "alpha from the top byte";
  // The colour 0xFF010203 has red 3, green 2 and blue 1. Its top byte is ignored, so the 0x7F
  // written by SetPixel just before stays in place.
  EXPECT_EQ(w32.SetPixelColor32(0, 0, 0xFF010203), S_OK);
  EXPECT_EQ(w32.GetPixel(0, 0), 0x7F030201u) << "SetPixelColor32 keeps the alpha byte";
  EXPECT_EQ(img.SetPixelColor32(0, 0, 0), E_FAIL);
  // A palette image cannot take a colour, only an index, which is what SetPixelByte is for.
  EXPECT_EQ(p8.SetPixel(0, 0, colour), E_FAIL);
  EXPECT_EQ(p8.SetPixelByte(0, 0, 9), S_OK);
  // Column 3 lies within the pitch of 4 but outside the width of 1. It counts as outside and still
  // returns S_OK.
  EXPECT_EQ(p8.SetPixelByte(3, 0, 9), S_OK);
  EXPECT_EQ(p8.GetPixel(0, 0), 9u);
  EXPECT_EQ(p8.GetPixelColor(0, 0), 0u) << "no palette: black";

  CMyImage empty;
  EXPECT_EQ(empty.GetPixel(0, 0), 0u);
  EXPECT_EQ(empty.GetPixelColor(0, 0), 0u);
  EXPECT_EQ(empty.SetPixel(0, 0, 1), S_OK);
}

TEST(ImagePixelsTest, FormatTablesAndColourHelpers) {
  const std::pair<int, int> bpp[] = {{5, 8}, {10, 16}, {15, 16}, {20, 16}, {25, 24}, {30, 32}};
  for (auto [fmt, bits] : bpp) EXPECT_EQ(CMyImage::GetBPPForImageFormat(fmt), bits);
  EXPECT_EQ(CMyImage::GetBPPForImageFormat(7), 0);

  // Both layouts have 16 bits a pixel, so the masks must decide between them. A depth of 15 is not
  // recognised even with the 5-5-5 masks.
  EXPECT_EQ(GetImageFormatForPixelFormat(16, 0x7C00, 0x03E0, 0x001F), IMGFMT_RGB555);
  EXPECT_EQ(GetImageFormatForPixelFormat(16, 0xF800, 0x07E0, 0x001F), IMGFMT_RGB565);
  EXPECT_EQ(GetImageFormatForPixelFormat(15, 0x7C00, 0x03E0, 0x001F), 0);
  EXPECT_EQ(GetImageFormatForPixelFormat(8, 0, 0, 0), IMGFMT_PAL8);
  EXPECT_EQ(GetImageFormatForPixelFormat(24, 0, 0, 0), IMGFMT_BGR24);
  EXPECT_EQ(GetImageFormatForPixelFormat(32, 0, 0, 0), IMGFMT_BGRA32);

  EXPECT_EQ(LerpColor(0, 255, 0.5), 128u) << "127.5 rounds up";
  // Each channel is blended by itself: a quarter of the way from 0 to 100 is 25, from 100 to 200
  // is 125, and from 200 down to 0 is 150.
  EXPECT_EQ(LerpColor(MakeColorValue(0, 100, 200), MakeColorValue(100, 200, 0), 0.25),
            MakeColorValue(25, 125, 150));
  EXPECT_EQ(LerpColor(0xFF000000u, 0xFF000000u, 0.5), 0u) << "top byte 0";
  // The differences are 3, 2 and 0, giving 9 + 4; the 0xFF above the colour does not count.
  EXPECT_EQ(GetColorDistanceSquared(MakeColorValue(1, 2, 3), MakeColorValue(4, 0, 3) | 0xFF000000),
            9 + 4);
}

TEST(ImagePixelsTest, LinesPlotTheBresenhamPoints) {
  CMyImage img;
  ASSERT_TRUE(img.Create(4, 6, 6, IMGFMT_PAL8));
  EXPECT_EQ(img.DrawLine(0, 0, 4, 2, 7, false), S_OK);
  std::string got;
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) got += img.GetPixel(x, y) ? '#' : '.';
  // The error term walk: e starts at 2|dy| - |dx| = 0, so the minor axis steps right after the
  // first point and again two points later; the line ends on its end point.
  EXPECT_EQ(got,
            "#....."
            ".##..."
            "...##."
            "......");
  // The same walk as the engine's grid lines.
  const int ends[][4] = {{0, 0, 5, 3}, {5, 0, 0, 3}, {1, 3, 4, 0}, {0, 3, 2, 0}};
  for (const auto& e : ends) {
    CMyImage line;
    ASSERT_TRUE(line.Create(4, 6, 6, IMGFMT_PAL8));
    line.DrawLine(e[0], e[1], e[2], e[3], 1, false);
    CPoint2i points[16];
    const int n = GetLinePoints(e[0], e[1], e[2], e[3], points, 16);
    std::string want(24, '.'), drawn(24, '.');
    for (int i = 0; i < n; ++i)
      want[static_cast<size_t>(points[i].m_nY * 6 + points[i].m_nX)] = '#';
    // The index into the pixels equals y * 6 + x only because the pitch was made equal to the
    // width.
    for (int i = 0; i < 24; ++i) drawn[static_cast<size_t>(i)] = line.m_pPixels[i] ? '#' : '.';
    EXPECT_EQ(drawn, want) << e[0] << "," << e[1] << " -> " << e[2] << "," << e[3];
  }
  CMyImage dot;
  ASSERT_TRUE(dot.Create(5, 5, 20, IMGFMT_BGRA32));
  dot.DrawLine(2, 2, 2, 2, MakeColorValue(1, 2, 3), true);
  int plotted = 0;
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) plotted += dot.GetPixel(x, y) != 0;
  EXPECT_EQ(plotted, 1);
  EXPECT_EQ(dot.GetPixel(2, 2), 0x00010203u) << "b32 leaves alpha alone";
  // Starts and ends outside the 5-pixel picture, so it also shows that the visible part is drawn
  // when neither end point is.
  dot.DrawLine(-10, 4, 10, 4, MakeColorValue(9, 9, 9) | 0xFF000000, false);
  EXPECT_EQ(dot.GetPixel(0, 4), 0xFF090909u) << "SetPixel writes alpha, points outside skipped";
  dot.DrawLine(-100000, 0, 100000, 0, MakeColorValue(5, 5, 5), false);
  EXPECT_EQ(dot.GetPixel(4, 0), 0x00050505u) << "far ends are skipped, the inside drawn";
}

TEST(ImagePixelsTest, ReplaceColorsRecolourPalettesAndPixels) {
  CMyImage pal;
  ASSERT_TRUE(pal.Create(1, 1, 4, IMGFMT_PAL8));
  uint32_t palette[256] = {};
  // Two entries share the colour, because a replacement has to change every match and not stop at
  // the first.
  palette[3] = MakeColorValue(200, 0, 200);
  palette[4] = MakeColorValue(200, 0, 200);
  pal.m_pPalette = palette;
  pal.ReplaceColor(MakeColorValue(200, 0, 200), MakeColorValue(0, 0, 255));
  EXPECT_EQ(palette[3], MakeColorValue(0, 0, 255));
  EXPECT_EQ(palette[4], MakeColorValue(0, 0, 255));
  pal.m_pPalette = nullptr;

  CMyImage img;
  ASSERT_TRUE(img.Create(1, 3, 12, IMGFMT_BGRA32));
  img.SetPixel(0, 0, MakeColorValue(1, 1, 1) | 0x11000000);
  img.SetPixel(1, 0, MakeColorValue(2, 2, 2) | 0x22000000);
  img.SetPixel(2, 0, MakeColorValue(3, 3, 3));
  // Ascending order of the colour replaced: 1 -> 2 happens before 2 -> 3.
  CUIntMap map;
  map.SetAt(MakeColorValue(2, 2, 2), MakeColorValue(3, 3, 3));
  map.SetAt(MakeColorValue(1, 1, 1), MakeColorValue(2, 2, 2));
  img.ReplaceColors(map);
  EXPECT_EQ(img.GetPixel(0, 0), 0x11030303u) << "alpha untouched";
  EXPECT_EQ(img.GetPixel(1, 0), 0x22030303u);
  EXPECT_EQ(img.GetPixel(2, 0), 0x00030303u);
}

// The whole map at once gives what its entries give one after another: on pictures of three
// and four bytes a pixel, colours of unequal red, green and blue, entries that chain (a colour
// replaced by one replaced again), and keys that differ only in the byte above the colour.
TEST(ImagePixelsTest, ReplaceColorsGivesWhatEachEntryInTurnGives) {
  const uint32_t colours[] = {MakeColorValue(200, 0, 200), MakeColorValue(10, 20, 30),
                              MakeColorValue(30, 20, 10), MakeColorValue(0, 0, 255),
                              MakeColorValue(255, 0, 0),   MakeColorValue(20, 10, 30),
                              MakeColorValue(7, 7, 7),     MakeColorValue(0, 200, 200)};
  // A fixed seed makes the pictures and maps the same on each run, so a failure can be repeated.
  unsigned seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
  for (const int format : {IMGFMT_BGR24, IMGFMT_BGRA32}) {
    SCOPED_TRACE(format);
    const int bytes = CMyImage::GetBytesPerPixel(format);
    CMyImage whole, each;
    // The 3 extra bytes give pitches of 114 and 151, so a loop that treats the pixels as one
    // unbroken run would drift from the second row on.
    ASSERT_TRUE(whole.Create(37, 23, 37 * bytes + 3, format));
    ASSERT_TRUE(each.Create(37, 23, 37 * bytes + 3, format));
    for (int y = 0; y < 23; ++y)
      for (int x = 0; x < 37; ++x) {
        // About two pixels in three take one of the listed colours, so that the map has something
        // to replace; the rest are arbitrary and mostly match nothing.
        const uint32_t c = next() % 3 ? colours[next() % 8] : MakeColorValue(next(), next(), next());
        whole.SetPixel(x, y, c | (next() & 0xFF) << 24);
      }
    // The second image copies the first instead of drawing its own numbers, so both start out
    // identical.
    std::memcpy(each.m_pPixels, whole.m_pPixels, static_cast<size_t>(whole.m_nPitch) * 23);
    CUIntMap map;
    for (int i = 0; i < 6; ++i) map.SetAt(colours[next() % 8] | (i % 3 == 0 ? 0x01000000u : 0u),
                                          colours[next() % 8]);
    map.SetAt(colours[1], colours[2]);
    map.SetAt(colours[2], colours[5]);  // 1 -> 2 -> 5
    whole.ReplaceColors(map);
    // The reference result: one replacement at a time, in the order in which the map itself runs
    // through its entries.
    for (const auto& [from, to] : map.m_mapValues) each.ReplaceColor(from, to);
    // Rows are compared without their 3 padding bytes, which are not part of the picture.
    for (int y = 0; y < 23; ++y)
      ASSERT_EQ(std::memcmp(whole.m_pPixels + y * whole.m_nPitch, each.m_pPixels + y * each.m_nPitch,
                            static_cast<size_t>(37 * bytes)),
                0)
          << "row " << y;
  }
}

TEST(ImagePixelsTest, CreateResetFlipAndClear) {
  CMyImage img;
  // Four pixels of 3 bytes need 12 bytes a row, and 7 is less than that.
  EXPECT_FALSE(img.Create(2, 4, 7, IMGFMT_BGR24)) << "pitch smaller than a row";
  EXPECT_FALSE(img.Create(-1, 4, 12, IMGFMT_BGR24));
  EXPECT_FALSE(img.Create(2, 4, 12, 0));
  ASSERT_TRUE(img.Create(3, 1, 4, IMGFMT_BGRA32));
  for (int y = 0; y < 3; ++y) img.SetPixel(0, y, static_cast<uint32_t>(y + 1));
  EXPECT_EQ(img.FlipRows(), S_OK);
  // The rows held red 1, 2 and 3 from the top. After the flip the 3 is on top, and red is the
  // third byte, hence 0x00030000.
  EXPECT_EQ(img.GetPixel(0, 0), 0x00030000u);
  EXPECT_EQ(img.GetPixel(0, 2), 0x00010000u);
  img.ClearPixels();
  EXPECT_EQ(img.GetPixel(0, 0), 0u);

  uint32_t palette[256] = {};
  // The array lives on the stack and is only lent to the image. Reset has to drop the pointer
  // without freeing it and also clear the format, the key and its flag.
  img.m_pPalette = palette;
  img.m_dwColorKey = 5;
  img.m_bUsesColorKey = true;
  img.Reset();  // must not free the caller's palette
  EXPECT_EQ(img.m_pPixels, nullptr);
  EXPECT_EQ(img.m_pPalette, nullptr);
  EXPECT_EQ(img.m_nFormat, 0);
  EXPECT_EQ(img.m_dwColorKey, 0u);
  EXPECT_FALSE(img.m_bUsesColorKey);
}
