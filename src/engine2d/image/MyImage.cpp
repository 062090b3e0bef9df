#include "engine2d/image/MyImage.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>

// jpeglib.h expects size_t and FILE to be declared before it.
#include <jpeglib.h>

#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine2d/image/DecodedPictureMemo.h"
#include "foundation/containers/UIntMap.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/math/MathLib.h"
#include "platform/ByteOrder.h"
#include "platform/FileSystem.h"

namespace {

constexpr uint32_t kBmpFileHeaderSize = 14;
constexpr uint32_t kBmpInfoHeaderSize = 40;
constexpr uint32_t kBmpHeadersSize = kBmpFileHeaderSize + kBmpInfoHeaderSize;
constexpr uint32_t kBmpPaletteBytes = 4 * IMAGE_PALETTE_ENTRIES;

bool EndsWithNoCase(const char* pszPath, const char* pszEnd) {
  size_t n = std::strlen(pszPath);
  if (n < 3) return false;
  for (int i = 0; i < 3; ++i) {
    char a = pszPath[n - 3 + i];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (a != pszEnd[i]) return false;
  }
  return true;
}

// The two headers of a bitmap file, as far as the loaders use them.
struct BmpHeaders {
  uint32_t nOffBits = 0;
  int32_t nWidth = 0;
  int32_t nHeight = 0;
  uint16_t nBitCount = 0;
  uint32_t nCompression = 0;
  uint32_t nClrUsed = 0;
  uint32_t nSizeField = 0;  // bfSize: what the header claims the file holds
  uint32_t nFileSize = 0;   // the file's real length
};

enum class BmpCheck { Ok, NotBitmap, CutShort };

// Reads the 14- and 40-byte headers from the start of the file.
BmpCheck ReadBmpHeaders(CFileStream& fs, BmpHeaders& h) {
  h.nFileSize = fs.GetSize();
  uint8_t buf[kBmpHeadersSize] = {};
  if (h.nFileSize < 2 || !fs.Read(buf, 2) || buf[0] != 'B' || buf[1] != 'M')
    return BmpCheck::NotBitmap;
  if (h.nFileSize < kBmpHeadersSize || !fs.Read(buf + 2, kBmpHeadersSize - 2))
    return BmpCheck::CutShort;
  h.nSizeField = plat::ReadLE32(buf + 2);
  h.nOffBits = plat::ReadLE32(buf + 10);
  h.nWidth = static_cast<int32_t>(plat::ReadLE32(buf + 18));
  h.nHeight = static_cast<int32_t>(plat::ReadLE32(buf + 22));
  h.nBitCount = plat::ReadLE16(buf + 28);
  h.nCompression = plat::ReadLE32(buf + 30);
  h.nClrUsed = plat::ReadLE32(buf + 46);
  return BmpCheck::Ok;
}

bool IsSupportedCompression(uint32_t n) { return n == 0 || n == 3; }

using BytePtr = std::unique_ptr<uint8_t[]>;
using PalettePtr = std::unique_ptr<uint32_t[]>;

PalettePtr NewPalette() { return PalettePtr(new (std::nothrow) uint32_t[IMAGE_PALETTE_ENTRIES]()); }

// The 1024 palette bytes that follow the info header (as many as the file holds; the rest stay
// zero), turned from blue, green, red, reserved into colour values.
PalettePtr ReadBmpPalette(CFileStream& fs, uint32_t nFileSize) {
  PalettePtr pPalette = NewPalette();
  if (!pPalette) return nullptr;
  uint8_t raw[kBmpPaletteBytes] = {};
  fs.Seek(kBmpHeadersSize);
  // A short read leaves the entries it did not reach zero.
  (void)fs.Read(raw, std::min(kBmpPaletteBytes, nFileSize - kBmpHeadersSize));
  for (int i = 0; i < IMAGE_PALETTE_ENTRIES; ++i)
    pPalette[i] = MakeColorValue(raw[4 * i + 2], raw[4 * i + 1], raw[4 * i]);
  return pPalette;
}

// How many pixel bytes a file may lack beyond the bytes it holds (the missing rows read as zero).
constexpr int64_t kMaxMissingPixelBytes = 64 * 1024;

// Bytes of one stored bitmap row: bytes per pixel x width, rounded up to a multiple of 4.
int64_t BmpStride(int nBitCount, int64_t nWidth) {
  return ((nBitCount / 8) * nWidth + 3) & ~int64_t{3};
}

// Why a bitmap with sane type and depth still cannot be read, or null when it can: its size
// fields must give a buffer the image can take, and its pixel offset must lie in the file. Pixel
// rows that the file does not hold whole are not refused unless most of them are missing.
const char* CheckBmpGeometry(const BmpHeaders& h, int64_t* pnStride) {
  if (h.nWidth <= 0) return "width is not positive";
  if (h.nHeight == 0 || h.nHeight == INT32_MIN) return "height is zero or out of range";
  int64_t stride = BmpStride(h.nBitCount, h.nWidth);
  int64_t rows = h.nHeight < 0 ? -int64_t{h.nHeight} : h.nHeight;
  // Divided, not multiplied: a stride and a row count from the file may overflow 64 bits.
  if (rows > IMAGE_MAX_PIXEL_BYTES / stride) return "picture too large";
  if (h.nOffBits < kBmpHeadersSize) return "pixel offset inside the headers";
  if (h.nBitCount == 8) {
    // The palette (biClrUsed entries, all 256 when 0) lies between the headers and the pixels.
    if (h.nClrUsed > IMAGE_PALETTE_ENTRIES) return "palette larger than 256 entries";
    const uint32_t entries = h.nClrUsed ? h.nClrUsed : IMAGE_PALETTE_ENTRIES;
    if (h.nOffBits < kBmpHeadersSize + 4 * entries) return "palette cut short";
  }
  if (h.nOffBits > h.nFileSize) return "pixel offset past the end of the file";
  // A file may end early (the missing rows stay zero), but it must hold about half of its rows
  // before their buffer is made: a few damaged header bytes must not make a small file ask for
  // gigabytes.
  const int64_t held = int64_t{h.nFileSize} - h.nOffBits;
  if (stride * rows - held > held + kMaxMissingPixelBytes)
    return "pixel rows past the end of the file";
  *pnStride = stride;
  return nullptr;
}

// A buffer every byte of which is written before it is read: a large picture's decoder fills
// each row, and zeroing a quarter of a gigabyte first only costs time.
BytePtr NewBytes(int64_t n) {
  if (n < 0 || n > IMAGE_MAX_PIXEL_BYTES) return nullptr;
  return BytePtr(new (std::nothrow) uint8_t[static_cast<size_t>(n)]);
}

BytePtr NewZeroedBytes(int64_t n) {
  BytePtr p = NewBytes(n);
  // One memset: the checked builds would otherwise zero a picture byte by byte.
  if (p) std::memset(p.get(), 0, static_cast<size_t>(n));
  return p;
}

// Reads up to nBytes pixel bytes from nOffBits into a zeroed buffer: no more than the buffer
// holds, and what the file does not hold stays zero.
void ReadBmpPixels(CFileStream& fs, uint32_t nOffBits, int64_t nBytes, uint8_t* pBuffer,
                   int64_t nBufferSize) {
  const int64_t n = std::min(std::max<int64_t>(0, nBytes), nBufferSize);
  if (n == 0 || fs.Seek(nOffBits) != nOffBits) return;
  (void)fs.Read(pBuffer, static_cast<size_t>(n));  // a short file leaves the rest zero
}

// ---- JPEG decoding through libjpeg 62.
static_assert(JPEG_LIB_VERSION == 62, "the game decodes with the library's version 62 interface");
#ifndef JCS_EXTENSIONS
#error "the JPEG library must offer the blue, green, red output order"
#endif

// The library's standard error manager ends the process on a damaged file; this one jumps back
// to the decoder with the library's message instead.
struct JpegErrors {
  jpeg_error_mgr mgr;  // first member: the library hands back a pointer to it
  std::jmp_buf jump;
  char szMessage[JMSG_LENGTH_MAX];
};

[[noreturn]] void JpegFail(j_common_ptr pInfo) {
  JpegErrors* pErrors = reinterpret_cast<JpegErrors*>(pInfo->err);
  (*pInfo->err->format_message)(pInfo, pErrors->szMessage);
  std::longjmp(pErrors->jump, 1);
}

// Warnings report damaged data (a file cut short, bad entropy codes): refused like errors.
void JpegMessage(j_common_ptr pInfo, int nLevel) {
  if (nLevel < 0) JpegFail(pInfo);
}

void JpegOutput(j_common_ptr) {}

// Everything the decoder changes lives here, outside the frame that calls setjmp.
struct JpegJob {
  jpeg_decompress_struct info;
  JpegErrors errors;
  bool bCreated = false;
  BytePtr pPixels;
  int64_t nPitch = 0;
  const char* pszWhy = nullptr;
  bool bOutOfMemory = false;
};

// The file's bytes from where it stands to its end; false when a read fails.
bool ReadRest(FILE* pFile, std::string* pOut) {
  char buf[1 << 16];
  size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, pFile)) > 0) pOut->append(buf, n);
  return !std::ferror(pFile);
}

bool RunJpegDecoder(JpegJob* pJob, FILE* pFile) {
  if (setjmp(pJob->errors.jump)) return false;
  jpeg_decompress_struct* pInfo = &pJob->info;
  jpeg_CreateDecompress(pInfo, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));
  pJob->bCreated = true;
  jpeg_stdio_src(pInfo, pFile);
  jpeg_read_header(pInfo, TRUE);
  // Grey and colour pictures are decoded straight to the blue, green, red order the images keep;
  // the decoder cannot turn CMYK into three components, and four would not fit the rows.
  switch (pInfo->jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
      pInfo->out_color_space = JCS_EXT_BGR;
      break;
    default:
      pJob->pszWhy = "unsupported colour space";
      return false;
  }
  if (int64_t{3} * pInfo->image_width * pInfo->image_height > IMAGE_MAX_PIXEL_BYTES) {
    pJob->pszWhy = "picture too large";
    return false;
  }
  jpeg_start_decompress(pInfo);
  if (pInfo->output_components != 3) {
    pJob->pszWhy = "not three colour components";
    return false;
  }
  pJob->nPitch = int64_t{3} * pInfo->output_width;
  // Every row is filled below; a decode that stops early drops the buffer.
  pJob->pPixels = NewBytes(pJob->nPitch * pInfo->output_height);
  if (!pJob->pPixels) {
    pJob->bOutOfMemory = true;
    pJob->pszWhy = "no memory for the pixels";
    return false;
  }
  while (pInfo->output_scanline < pInfo->output_height) {
    uint8_t* pRow = pJob->pPixels.get() + pJob->nPitch * pInfo->output_scanline;
    JSAMPROW row = pRow;
    if (jpeg_read_scanlines(pInfo, &row, 1) != 1) {
      pJob->pszWhy = "scan line not delivered";
      return false;
    }
  }
  jpeg_finish_decompress(pInfo);
  return true;
}

}  // namespace

CMyImage::~CMyImage() { Reset(); }

// ---------------------------------------------------------------------------------------------
// Loading

std::string CMyImage::PictureFile(const char* pszPath) {
  if (!pszPath) return {};
  std::string path(pszPath);
  if (!EndsWithNoCase(pszPath, "bmp")) return path;
  CFileStream fs;
  // A missing bitmap may have been replaced by an image record or a JPEG of the same name.
  for (const char* ending : {"bmp", "mif", "jpg"}) {
    path.replace(path.size() - 3, 3, ending);
    if (fs.Open(path.c_str(), "rb")) {
      fs.Close();
      if (ending[0] == 'b') return pszPath;
      return path;
    }
  }
  return {};
}

HRESULT CMyImage::Load(const char* pszPath, bool bForceFlip) {
  if (!pszPath) return E_INVALIDARG;
  LogMessage(LOG_TRACE, "Entering CMyImage::LoadBmp(%s)\n", pszPath);
  const std::string file = PictureFile(pszPath);
  if (file.empty()) return E_FAIL;
  if (EndsWithNoCase(file.c_str(), "jpg")) return LoadJpeg(file.c_str());
  if (EndsWithNoCase(file.c_str(), "mif")) {
    CFileStream fs;
    if (!fs.Open(file.c_str(), "rb")) return E_FAIL;
    return ReadMif(fs) ? S_OK : E_FAIL;
  }
  return ReadBitmap(file.c_str(), bForceFlip);
}

HRESULT CMyImage::ReadBitmap(const char* pszPath, bool bForceFlip) {
  CFileStream fs;
  if (!fs.Open(pszPath, "rb")) {
    LogMessage(LOG_ERROR, "CMyImage::Load(%s) failed: Could not open file.\n", pszPath);
    return E_INVALIDARG;
  }
  BmpHeaders h;
  switch (ReadBmpHeaders(fs, h)) {
    case BmpCheck::NotBitmap:
      LogMessage(LOG_ERROR, "CMyImage::Load(%s) failed: File was not a bitmap.\n", pszPath);
      return E_NOTIMPL;
    case BmpCheck::CutShort:
      LogMessage(LOG_ERROR, "CMyImage::Load(%s) failed: bitmap is damaged (%s).\n", pszPath,
                 "headers cut short");
      return E_FAIL;
    case BmpCheck::Ok:
      break;
  }
  if (!IsSupportedCompression(h.nCompression)) {
    LogMessage(LOG_ERROR,
               "CMyImage::Load(%s) failed: bitmap compression is unsupported, but bitmap was "
               "compressed.\n",
               pszPath);
    return E_NOTIMPL;
  }
  if (h.nBitCount != 8 && h.nBitCount != 16 && h.nBitCount != 24 && h.nBitCount != 32) {
    LogMessage(LOG_ERROR, "CMyImage::LoadBmp(%s): Bitmap of unsupported color depth (%d bpp)\n",
               pszPath, h.nBitCount);
    return E_NOTIMPL;
  }
  int64_t stride = 0;
  if (const char* why = CheckBmpGeometry(h, &stride)) {
    LogMessage(LOG_ERROR, "CMyImage::Load(%s) failed: bitmap is damaged (%s).\n", pszPath, why);
    return E_FAIL;
  }
  const int32_t rows = h.nHeight < 0 ? -h.nHeight : h.nHeight;
  PalettePtr pPalette;
  if (h.nBitCount == 8) {
    pPalette = ReadBmpPalette(fs, h.nFileSize);
    if (!pPalette) {
      LogMessage(LOG_ERROR, "CMyImage::LoadBmp(%s): Error Allocating memory for image\n", pszPath);
      return E_OUTOFMEMORY;
    }
  }
  BytePtr pPixels = NewZeroedBytes(stride * rows);
  if (!pPixels) {
    LogMessage(LOG_ERROR, "CMyImage::LoadBmp(%s): Error Allocating memory for image\n", pszPath);
    return E_OUTOFMEMORY;
  }
  ReadBmpPixels(fs, h.nOffBits, int64_t{h.nSizeField} - h.nOffBits, pPixels.get(), stride * rows);
  // 16-bit files are taken as 5-6-5 and 32-bit ones as blue, green, red, alpha whatever their
  // bit-field masks say.
  const int32_t format = h.nBitCount == 8    ? IMGFMT_PAL8
                         : h.nBitCount == 16 ? IMGFMT_RGB565
                         : h.nBitCount == 24 ? IMGFMT_BGR24
                                             : IMGFMT_BGRA32;
  TakePixels(std::move(pPixels), h.nWidth, rows, static_cast<int32_t>(stride), format);
  if (pPalette) TakePalette(std::move(pPalette));
  // Bottom-up files (positive height) are turned top row first; bForceFlip turns either kind.
  if (bForceFlip || h.nHeight > 0) FlipRows();
  return S_OK;
}

HRESULT CMyImage::LoadBmp(const char* pszPath, const char* pszAlphaPath, bool bForceFlip) {
  if (!pszPath || !pszAlphaPath) return E_INVALIDARG;
  CFileStream fsColor, fsAlpha;
  bool okColor = fsColor.Open(pszPath, "rb");
  bool okAlpha = fsAlpha.Open(pszAlphaPath, "rb");
  if (!okColor || !okAlpha) {
    LogMessage(LOG_ERROR, "CMyImage::Load(%s, %s) failed: Could not open file(s).\n", pszPath,
               pszAlphaPath);
    return E_INVALIDARG;
  }
  BmpHeaders hc, ha;
  BmpCheck cc = ReadBmpHeaders(fsColor, hc);
  BmpCheck ca = ReadBmpHeaders(fsAlpha, ha);
  if (cc == BmpCheck::NotBitmap || ca == BmpCheck::NotBitmap) {
    LogMessage(LOG_ERROR,
               "CMyImage::Load(%s) failed: At least one of the specified files was not a "
               "bitmap.\n",
               pszPath);
    return E_NOTIMPL;
  }
  if (cc != BmpCheck::Ok || ca != BmpCheck::Ok) {
    LogMessage(LOG_ERROR, "CMyImage::LoadBmp(%s, %s) failed: bitmap is damaged (%s).\n", pszPath,
               pszAlphaPath, "headers cut short");
    return E_FAIL;
  }
  if (ha.nBitCount != 8) {
    LogMessage(LOG_ERROR, "CMyImage::Load(%s) failed: Alpha image must be 8 bit greyscale.\n",
               pszAlphaPath);
    return E_NOTIMPL;
  }
  if (!IsSupportedCompression(hc.nCompression) || !IsSupportedCompression(ha.nCompression)) {
    LogMessage(LOG_ERROR,
               "CMyImage::Load(%s) failed: bitmap compression is unsupported, but bitmap was "
               "compressed.\n",
               IsSupportedCompression(hc.nCompression) ? pszAlphaPath : pszPath);
    return E_NOTIMPL;
  }
  if (hc.nBitCount != 8 && hc.nBitCount != 24) {
    LogMessage(LOG_ERROR,
               "CMyImage::LoadBmp(%s, %s): Bitmap of unsupported color depth combo (%d and %d "
               "bpp)\n",
               pszPath, pszAlphaPath, hc.nBitCount, ha.nBitCount);
    return E_NOTIMPL;
  }
  int64_t strideColor = 0, strideAlpha = 0;
  const char* why = CheckBmpGeometry(hc, &strideColor);
  if (!why) why = CheckBmpGeometry(ha, &strideAlpha);
  if (why) {
    LogMessage(LOG_ERROR, "CMyImage::LoadBmp(%s, %s) failed: bitmap is damaged (%s).\n", pszPath,
               pszAlphaPath, why);
    return E_FAIL;
  }
  const int32_t rows = hc.nHeight < 0 ? -hc.nHeight : hc.nHeight;
  const int32_t alphaRows = ha.nHeight < 0 ? -ha.nHeight : ha.nHeight;
  // One alpha byte per colour pixel: a picture of another size would be read past its end.
  if (ha.nWidth != hc.nWidth || alphaRows != rows) {
    LogMessage(LOG_ERROR,
               "CMyImage::LoadBmp(%s, %s) failed: colour and alpha pictures differ in size (%d x "
               "%d and %d x %d).\n",
               pszPath, pszAlphaPath, hc.nWidth, rows, ha.nWidth, alphaRows);
    return E_FAIL;
  }
  const bool paletted = hc.nBitCount == 8;
  const int32_t width = hc.nWidth;
  const int64_t pitch = int64_t{paletted ? 2 : 4} * width;
  if (pitch * rows > IMAGE_MAX_PIXEL_BYTES) {
    LogMessage(LOG_ERROR, "CMyImage::LoadBmp(%s, %s) failed: bitmap is damaged (%s).\n", pszPath,
               pszAlphaPath, "picture too large");
    return E_FAIL;
  }
  PalettePtr pPalette;
  if (paletted && !(pPalette = ReadBmpPalette(fsColor, hc.nFileSize))) {
    LogMessage(LOG_ERROR, "CMyImage::LoadBmp(%s, %s): Error Allocating memory for image\n", pszPath,
               pszAlphaPath);
    return E_OUTOFMEMORY;
  }
  BytePtr pPixels = NewZeroedBytes(pitch * rows);
  BytePtr pColor = NewZeroedBytes(strideColor * rows);
  BytePtr pAlpha = NewZeroedBytes(strideAlpha * rows);
  if (!pPixels || !pColor || !pAlpha) {
    LogMessage(LOG_ERROR, "CMyImage::LoadBmp(%s, %s): Error Allocating memory for image\n", pszPath,
               pszAlphaPath);
    return E_OUTOFMEMORY;
  }
  // Both pictures are read whole as far as their files hold them; the rest stays zero.
  ReadBmpPixels(fsColor, hc.nOffBits, strideColor * rows, pColor.get(), strideColor * rows);
  ReadBmpPixels(fsAlpha, ha.nOffBits, strideAlpha * rows, pAlpha.get(), strideAlpha * rows);
  // Rows are combined in the colour file's order; an alpha picture stored the other way up is
  // read from its other end so that each colour row meets its own alpha row.
  const bool alphaReversed = (hc.nHeight > 0) != (ha.nHeight > 0);
  for (int32_t r = 0; r < rows; ++r) {
    const uint8_t* c = pColor.get() + strideColor * r;
    const uint8_t* a = pAlpha.get() + strideAlpha * (alphaReversed ? rows - 1 - r : r);
    uint8_t* d = pPixels.get() + pitch * r;
    for (int32_t x = 0; x < width; ++x) {
      if (paletted) {
        d[0] = c[x];
        d[1] = a[x];
        d += 2;
      } else {
        d[0] = c[3 * x];
        d[1] = c[3 * x + 1];
        d[2] = c[3 * x + 2];
        d[3] = a[x];
        d += 4;
      }
    }
  }
  TakePixels(std::move(pPixels), width, rows, static_cast<int32_t>(pitch),
             paletted ? IMGFMT_PAL8A8 : IMGFMT_BGRA32);
  if (pPalette) TakePalette(std::move(pPalette));
  if (bForceFlip || hc.nHeight > 0) FlipRows();
  return S_OK;
}

HRESULT CMyImage::LoadJpeg(const char* pszPath) {
  Reset();
  if (!pszPath) return E_FAIL;
  const std::string path = plat::ResolvePath(pszPath);
  FILE* pFile = std::fopen(path.c_str(), "rb");
  if (!pFile) return E_FAIL;
  std::string fileBytes;
  const bool bRemembering = CDecodedPictureMemo::IsEnabled() && ReadRest(pFile, &fileBytes);
  if (bRemembering) {
    if (CDecodedPictureMemo::Picture kept = CDecodedPictureMemo::Find(path, fileBytes);
        kept.pPixels) {
      std::fclose(pFile);
      TakePixels(std::move(kept.pPixels), kept.nWidth, kept.nHeight, kept.nPitch, IMGFMT_BGR24);
      return S_OK;
    }
    std::rewind(pFile);
  }
  JpegJob job;
  job.info.err = jpeg_std_error(&job.errors.mgr);
  job.errors.mgr.error_exit = JpegFail;
  job.errors.mgr.emit_message = JpegMessage;
  job.errors.mgr.output_message = JpegOutput;
  job.errors.szMessage[0] = 0;
  const bool ok = RunJpegDecoder(&job, pFile);
  const int32_t width = ok ? static_cast<int32_t>(job.info.output_width) : 0;
  const int32_t height = ok ? static_cast<int32_t>(job.info.output_height) : 0;
  if (job.bCreated) jpeg_destroy_decompress(&job.info);
  std::fclose(pFile);
  if (!ok) {
    LogMessage(LOG_ERROR, "CMyImage::LoadJpeg(%s) failed: %s\n", pszPath,
               job.pszWhy ? job.pszWhy : job.errors.szMessage);
    return job.bOutOfMemory ? E_OUTOFMEMORY : E_FAIL;
  }
  if (bRemembering)
    CDecodedPictureMemo::Remember(path, std::move(fileBytes), job.pPixels.get(), width, height,
                                  static_cast<int32_t>(job.nPitch));
  TakePixels(std::move(job.pPixels), width, height, static_cast<int32_t>(job.nPitch), IMGFMT_BGR24);
  return S_OK;
}

// ---------------------------------------------------------------------------------------------
// The ".mif" record

bool CMyImage::WriteMif(CFileStream& fs) const {
  fs.WriteInt(1);
  fs.WriteValue<uint8_t>(m_bOwnsPalette ? 1 : 0);
  fs.WriteInt(m_nWidth);
  fs.WriteInt(m_nHeight);
  fs.WriteInt(m_nFormat);
  fs.WriteValue<uint32_t>(m_dwColorKey);
  fs.WriteInt(m_nPitch);
  fs.WriteValue<uint8_t>(m_bUsesColorKey ? 1 : 0);
  fs.WriteInt(m_pPalette ? IMAGE_PALETTE_ENTRIES : 0);
  if (m_pPalette) fs.Write(m_pPalette, kBmpPaletteBytes);
  const int64_t m = m_pPixels ? int64_t{m_nPitch} * m_nHeight : 0;
  fs.WriteInt(static_cast<int32_t>(m));
  if (m > 0) fs.Write(m_pPixels, static_cast<size_t>(m));
  return !fs.HasError();
}

bool CMyImage::ReadMif(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version) || version != 1) return false;
  // A record that merely ends early is read as far as it goes: fields and bytes it does not hold
  // stay zero, but like a bitmap it must hold about half of its pixel bytes before their buffer
  // is made. Counts and sizes that disagree with each other are refused, so that nothing is read
  // or drawn outside the buffers, and so is a pitch beyond a row rounded up to 4 bytes (the most
  // any image is given, a bitmap's rows): it would only make a small record ask for gigabytes.
  uint8_t owns = 0, usesKey = 0;
  int32_t width = 0, height = 0, format = 0, pitch = 0, nEntries = 0, nBytes = 0;
  uint32_t key = 0;
  (void)(fs.ReadValue(owns) && fs.ReadInt(width) && fs.ReadInt(height) && fs.ReadInt(format) &&
         fs.ReadValue(key) && fs.ReadInt(pitch) && fs.ReadValue(usesKey) && fs.ReadInt(nEntries));
  const char* why = nullptr;
  PalettePtr pPalette;
  BytePtr pPixels;
  const int bytesPerPixel = CMyImage::GetBytesPerPixel(format);
  if (width < 0 || height < 0 || pitch < 0) {
    why = "negative size";
  } else if (bytesPerPixel != 0 && pitch > BmpStride(8 * bytesPerPixel, width)) {
    why = "pitch longer than a row rounded to 4 bytes";
  } else if (nEntries != 0 && nEntries != IMAGE_PALETTE_ENTRIES) {
    why = "palette count";
  } else if (nEntries && !(pPalette = NewPalette())) {
    why = "no memory for the palette";
  } else {
    if (nEntries) (void)fs.Read(pPalette.get(), kBmpPaletteBytes);  // short: the rest stays 0
    (void)fs.ReadInt(nBytes);
    if (nBytes != 0) {
      if (bytesPerPixel == 0)
        why = "pixel format";
      else if (width == 0 || height == 0 || int64_t{pitch} < int64_t{width} * bytesPerPixel)
        why = "pitch smaller than a row";
      else if (int64_t{pitch} * height != nBytes)
        why = "pixel count does not match pitch x height";
      else if (const int64_t held = fs.GetRemaining(); nBytes - held > held + kMaxMissingPixelBytes)
        why = "pixel bytes past the end of the record";
      else if (!(pPixels = NewZeroedBytes(nBytes)))
        why = "no memory for the pixels";
      else
        (void)fs.Read(pPixels.get(), static_cast<size_t>(nBytes));  // short: the rest stays 0
    }
  }
  if (why) {
    LogMessage(LOG_ERROR, "CMyImage::ReadMif failed: image record is damaged (%s).\n", why);
    return false;
  }
  // The image takes over what was read: a palette read here is owned whatever the record's flag
  // says; without palette entries the image keeps the palette (and ownership) it had.
  TakePixels(std::move(pPixels), width, height, pitch, format);
  if (pPalette) TakePalette(std::move(pPalette));
  m_dwColorKey = key;
  m_bUsesColorKey = usesKey != 0;
  return true;
}

// ---------------------------------------------------------------------------------------------
// Saving

HRESULT CMyImage::Save(const char* pszPath) {
  if (!pszPath) return E_INVALIDARG;
  if (EndsWithNoCase(pszPath, "mif")) {
    CFileStream fs;
    if (!fs.Open(pszPath, "wb")) return E_FAIL;
    return WriteMif(fs) ? S_OK : E_FAIL;
  }
  const int bits = m_pPixels ? GetBPPForImageFormat(m_nFormat) : 0;
  if (bits == 0 || m_nWidth <= 0 || m_nHeight <= 0 || (bits == 8 && !m_pPalette)) {
    // An 8-bit bitmap needs its palette; an image without pixels has nothing to write.
    LogMessage(LOG_ERROR, "CMyImage::Save(%s) failed: nothing to write as a bitmap.\n", pszPath);
    return E_FAIL;
  }
  // The bitmap replaces whatever stands at the path rather than writing through a link there, so
  // a picture linked into a folder from a shared data set never changes that set.
  (void)plat::DeleteFile(pszPath);
  CFileStream fs;
  if (!fs.Open(pszPath, "wb")) {
    LogMessage(LOG_ERROR, "CMyImage::Save(%s) failed: Could not open file.\n", pszPath);
    return E_INVALIDARG;
  }
  // Rows are written at the bitmap's own stride (bytes per pixel x width rounded up to 4), so
  // that an image whose pitch differs from it (a JPEG of odd width) reads back unchanged.
  const int64_t stride = BmpStride(bits, m_nWidth);
  const uint32_t offBits = kBmpHeadersSize + (m_pPalette ? kBmpPaletteBytes : 0);
  uint8_t head[kBmpHeadersSize] = {};
  head[0] = 'B';
  head[1] = 'M';
  plat::WriteLE32(head + 2, static_cast<uint32_t>(offBits + stride * m_nHeight));
  plat::WriteLE32(head + 10, offBits);
  plat::WriteLE32(head + 14, kBmpInfoHeaderSize);
  plat::WriteLE32(head + 18, static_cast<uint32_t>(m_nWidth));
  plat::WriteLE32(head + 22, static_cast<uint32_t>(m_nHeight));
  plat::WriteLE16(head + 26, 1);
  plat::WriteLE16(head + 28, static_cast<uint16_t>(bits));
  fs.Write(head, sizeof head);
  uint8_t palette[kBmpPaletteBytes] = {};
  if (bits == 8) {
    for (int i = 0; i < IMAGE_PALETTE_ENTRIES; ++i) {
      palette[4 * i] = static_cast<uint8_t>(ColorBlue(m_pPalette[i]));
      palette[4 * i + 1] = static_cast<uint8_t>(ColorGreen(m_pPalette[i]));
      palette[4 * i + 2] = static_cast<uint8_t>(ColorRed(m_pPalette[i]));
    }
  }
  // A non-8-bit image that merely carries a palette keeps the gap, zero-filled.
  if (m_pPalette) fs.Write(palette, sizeof palette);
  BytePtr pRow = NewZeroedBytes(stride);
  if (!pRow) return E_OUTOFMEMORY;
  const size_t used = static_cast<size_t>(std::min<int64_t>(stride, m_nPitch));
  for (int32_t y = m_nHeight - 1; y >= 0; --y) {
    std::memcpy(pRow.get(), m_pPixels + int64_t{m_nPitch} * y, used);
    fs.Write(pRow.get(), static_cast<size_t>(stride));
  }
  if (fs.HasError()) {
    LogMessage(LOG_ERROR, "CMyImage::Save(%s) failed: the file could not be written whole.\n",
               pszPath);
    return E_FAIL;
  }
  return S_OK;
}

// ---------------------------------------------------------------------------------------------
// Life cycle and rows

void CMyImage::TakePixels(std::unique_ptr<uint8_t[]> pPixels, int32_t nWidth, int32_t nHeight,
                          int32_t nPitch, int32_t nFormat) {
  DropRuns();
  delete[] m_pPixels;
  m_pPixels = pPixels.release();
  m_nWidth = nWidth;
  m_nHeight = nHeight;
  m_nPitch = nPitch;
  m_nFormat = nFormat;
}

void CMyImage::TakePalette(std::unique_ptr<uint32_t[]> pPalette) {
  if (m_bOwnsPalette) delete[] m_pPalette;
  m_pPalette = pPalette.release();
  m_bOwnsPalette = true;
}

bool CMyImage::Create(int32_t nHeight, int32_t nWidth, int32_t nPitch, int32_t nFormat) {
  const int bytesPerPixel = CMyImage::GetBytesPerPixel(nFormat);
  if (nHeight < 0 || nWidth < 0 || bytesPerPixel == 0 ||
      int64_t{nPitch} < int64_t{nWidth} * bytesPerPixel)
    return false;
  BytePtr pPixels = NewZeroedBytes(int64_t{nPitch} * nHeight);
  if (!pPixels) return false;
  TakePixels(std::move(pPixels), nWidth, nHeight, nPitch, nFormat);
  return true;
}

void CMyImage::Reset() {
  DropRuns();
  delete[] m_pPixels;
  m_pPixels = nullptr;
  if (m_bOwnsPalette) delete[] m_pPalette;
  m_pPalette = nullptr;
  m_bOwnsPalette = false;
  m_nFormat = 0;
  m_dwColorKey = 0;
  m_bUsesColorKey = false;
}

void CMyImage::ClearPixels() {
  DropRuns();
  if (m_pPixels) std::memset(m_pPixels, 0, static_cast<size_t>(int64_t{m_nPitch} * m_nHeight));
}

HRESULT CMyImage::FlipRows() {
  DropRuns();
  if (!m_pPixels || m_nHeight < 2) return S_OK;
  BytePtr pRow = NewZeroedBytes(m_nPitch);
  if (!pRow) return E_OUTOFMEMORY;
  for (int32_t top = 0, bottom = m_nHeight - 1; top < bottom; ++top, --bottom) {
    uint8_t* a = m_pPixels + int64_t{m_nPitch} * top;
    uint8_t* b = m_pPixels + int64_t{m_nPitch} * bottom;
    std::memcpy(pRow.get(), a, static_cast<size_t>(m_nPitch));
    std::memcpy(a, b, static_cast<size_t>(m_nPitch));
    std::memcpy(b, pRow.get(), static_cast<size_t>(m_nPitch));
  }
  return S_OK;
}

int CMyImage::GetBytesPerPixel(int nFormat) {
  switch (nFormat) {
    case IMGFMT_PAL8:
      return 1;
    case IMGFMT_PAL8A8:
    case IMGFMT_RGB565:
    case IMGFMT_RGB555:
      return 2;
    case IMGFMT_BGR24:
      return 3;
    case IMGFMT_BGRA32:
      return 4;
    default:
      return 0;
  }
}

int CMyImage::GetBPPForImageFormat(int nFormat) {
  int bytes = CMyImage::GetBytesPerPixel(nFormat);
  if (bytes == 0)
    LogMessage(LOG_ERROR, "CMyImage::GetBPPForImageFormat - Invalid format specified.\n");
  return 8 * bytes;
}

// ---------------------------------------------------------------------------------------------
// Pixels

uint32_t CMyImage::GetPixel(int x, int y) const {
  if (!m_pPixels || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return 0;
  const int bytes = CMyImage::GetBytesPerPixel(m_nFormat);
  const uint8_t* p = m_pPixels + int64_t{m_nPitch} * y + int64_t{bytes} * x;
  uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
  return v;
}

uint32_t CMyImage::GetPixelColor(int x, int y) const {
  // Callers pass points inside the image; one outside reads nothing and gives black.
  if (!m_pPixels || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return 0;
  const int bytes = CMyImage::GetBytesPerPixel(m_nFormat);
  const uint8_t* p = m_pPixels + int64_t{m_nPitch} * y + int64_t{bytes} * x;
  switch (m_nFormat) {
    case IMGFMT_PAL8:
    case IMGFMT_PAL8A8:
      return m_pPalette ? m_pPalette[p[0]] & 0x00FFFFFFu : 0;
    case IMGFMT_BGR24:
    case IMGFMT_BGRA32:
      return MakeColorValue(p[2], p[1], p[0]);
    default:
      return 0;
  }
}

HRESULT CMyImage::SetPixel(int x, int y, uint32_t dwColor) {
  if (!m_pPixels || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return S_OK;
  DropRuns();
  const int bytes = CMyImage::GetBytesPerPixel(m_nFormat);
  uint8_t* p = m_pPixels + int64_t{m_nPitch} * y + int64_t{bytes} * x;
  const uint32_t r = ColorRed(dwColor), g = ColorGreen(dwColor), b = ColorBlue(dwColor);
  switch (m_nFormat) {
    case IMGFMT_RGB565:
      plat::WriteLE16(p, static_cast<uint16_t>(((r >> 3) << 11) + ((g >> 2) << 5) + (b >> 3)));
      return S_OK;
    case IMGFMT_RGB555:
      plat::WriteLE16(p, static_cast<uint16_t>(((r >> 3) << 10) + ((g >> 3) << 5) + (b >> 3)));
      return S_OK;
    case IMGFMT_BGR24:
    case IMGFMT_BGRA32:
      p[0] = static_cast<uint8_t>(b);
      p[1] = static_cast<uint8_t>(g);
      p[2] = static_cast<uint8_t>(r);
      if (m_nFormat == IMGFMT_BGRA32) p[3] = static_cast<uint8_t>(dwColor >> 24);
      return S_OK;
    default:
      return E_FAIL;
  }
}

HRESULT CMyImage::SetPixelColor32(int x, int y, uint32_t dwColor) {
  if (!m_pPixels || x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return S_OK;
  if (m_nFormat != IMGFMT_BGRA32) return E_FAIL;
  DropRuns();
  uint8_t* p = m_pPixels + int64_t{m_nPitch} * y + int64_t{4} * x;
  p[0] = static_cast<uint8_t>(ColorBlue(dwColor));
  p[1] = static_cast<uint8_t>(ColorGreen(dwColor));
  p[2] = static_cast<uint8_t>(ColorRed(dwColor));
  return S_OK;
}

HRESULT CMyImage::SetPixelByte(int x, int y, uint8_t by) {
  DropRuns();
  if (m_pPixels && m_nFormat == IMGFMT_PAL8 && x >= 0 && y >= 0 && x < m_nWidth && y < m_nHeight)
    m_pPixels[int64_t{m_nPitch} * y + x] = by;
  return S_OK;
}

void CMyImage::ReplaceColor(uint32_t dwFrom, uint32_t dwTo) {
  DropRuns();
  const int bytes = CMyImage::GetBytesPerPixel(m_nFormat);
  if (bytes == 1) {
    if (!m_pPalette) return;
    for (int i = 0; i < IMAGE_PALETTE_ENTRIES; ++i) {
      if ((m_pPalette[i] & 0x00FFFFFFu) == (dwFrom & 0x00FFFFFFu))
        m_pPalette[i] = (m_pPalette[i] & 0xFF000000u) | (dwTo & 0x00FFFFFFu);
    }
    return;
  }
  if ((bytes != 3 && bytes != 4) || !m_pPixels) return;
  const uint8_t fb = static_cast<uint8_t>(ColorBlue(dwFrom)),
                fg = static_cast<uint8_t>(ColorGreen(dwFrom)),
                fr = static_cast<uint8_t>(ColorRed(dwFrom));
  const uint8_t tb = static_cast<uint8_t>(ColorBlue(dwTo)),
                tg = static_cast<uint8_t>(ColorGreen(dwTo)),
                tr = static_cast<uint8_t>(ColorRed(dwTo));
  for (int32_t y = 0; y < m_nHeight; ++y) {
    uint8_t* p = m_pPixels + int64_t{m_nPitch} * y;
    for (int32_t x = 0; x < m_nWidth; ++x, p += bytes) {
      if (p[0] == fb && p[1] == fg && p[2] == fr) {
        p[0] = tb;
        p[1] = tg;
        p[2] = tr;
      }
    }
  }
}

void CMyImage::ReplaceColors(const CUIntMap& mapColors) {
  const int bytes = CMyImage::GetBytesPerPixel(m_nFormat);
  if ((bytes != 3 && bytes != 4) || !m_pPixels || mapColors.m_mapValues.empty()) {
    for (const auto& [from, to] : mapColors.m_mapValues) ReplaceColor(from, to);
    return;
  }
  DropRuns();
  // One pass over the pixels instead of one for each entry. The entries, applied to a pixel in
  // their order, change only a pixel whose colour some entry replaces: for each such colour its
  // colour after all the entries, worked out once.
  // Colours as the pixels hold them: blue, green, red from the lowest byte.
  auto rgb = [](uint32_t c) { return ColorBlue(c) | ColorGreen(c) << 8 | ColorRed(c) << 16; };
  std::vector<std::pair<uint32_t, uint32_t>> result;  // (colour, colour after the entries)
  for (const auto& [from, to] : mapColors.m_mapValues) {
    const uint32_t start = rgb(from);
    if (std::any_of(result.begin(), result.end(), [&](const auto& r) { return r.first == start; }))
      continue;
    uint32_t c = start;
    for (const auto& [f, t] : mapColors.m_mapValues)
      if (c == rgb(f)) c = rgb(t);
    result.emplace_back(start, c);
  }
  // Most pixels keep their colour: a bit per blue and green pair passes them over quickly.
  std::vector<uint64_t> maybe(65536 / 64, 0);
  for (const auto& [c, after] : result) maybe[(c & 0xFFFFu) >> 6] |= uint64_t{1} << (c & 63u);
  for (int32_t y = 0; y < m_nHeight; ++y) {
    uint8_t* p = m_pPixels + int64_t{m_nPitch} * y;
    for (int32_t x = 0; x < m_nWidth; ++x, p += bytes) {
      const uint32_t low = p[0] | (uint32_t{p[1]} << 8);
      if (!(maybe[low >> 6] >> (low & 63u) & 1u)) continue;
      const uint32_t c = low | (uint32_t{p[2]} << 16);
      for (const auto& [from, after] : result)
        if (from == c) {
          p[0] = static_cast<uint8_t>(after);
          p[1] = static_cast<uint8_t>(after >> 8);
          p[2] = static_cast<uint8_t>(after >> 16);
          break;
        }
    }
  }
}

HRESULT CMyImage::DrawLine(int x0, int y0, int x1, int y1, uint32_t dwColor, bool b32) {
  auto plot = [&](int64_t x, int64_t y) {
    if (x < INT32_MIN || x > INT32_MAX || y < INT32_MIN || y > INT32_MAX) return;
    const int px = static_cast<int>(x), py = static_cast<int>(y);
    if (CMyImage::GetBytesPerPixel(m_nFormat) == 1)
      SetPixelByte(px, py, static_cast<uint8_t>(dwColor));
    else if (b32)
      SetPixelColor32(px, py, dwColor);
    else
      SetPixel(px, py, dwColor);
  };
  const int64_t dx = int64_t{x1} - x0, dy = int64_t{y1} - y0;
  const int64_t sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  const int64_t ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
  int64_t x = x0, y = y0;
  if (ax > ay) {
    int64_t e = 2 * ay - ax;
    for (int64_t i = 0; i <= ax; ++i) {
      plot(x, y);
      if (e >= 0) {
        e -= 2 * ax;
        y += sy;
      }
      e += 2 * ay;
      x += sx;
    }
  } else {
    int64_t e = 2 * ax - ay;
    for (int64_t i = 0; i <= ay; ++i) {
      plot(x, y);
      if (e >= 0) {
        e -= 2 * ay;
        x += sx;
      }
      e += 2 * ax;
      y += sy;
    }
  }
  return S_OK;
}

// ---------------------------------------------------------------------------------------------
// Free helpers

int GetImageFormatForPixelFormat(int nBitCount, uint32_t dwRedMask, uint32_t dwGreenMask,
                                 uint32_t dwBlueMask) {
  switch (nBitCount) {
    case 8:
      return IMGFMT_PAL8;
    case 16: {
      int shift = 0, wr = 0, wg = 0, wb = 0;
      GetMaskShiftAndWidth(dwRedMask, &shift, &wr);
      GetMaskShiftAndWidth(dwGreenMask, &shift, &wg);
      GetMaskShiftAndWidth(dwBlueMask, &shift, &wb);
      return wr == 5 && wg == 5 && wb == 5 ? IMGFMT_RGB555 : IMGFMT_RGB565;
    }
    case 24:
      return IMGFMT_BGR24;
    case 32:
      return IMGFMT_BGRA32;
    default:
      return 0;
  }
}

int GetColorDistanceSquared(uint32_t a, uint32_t b) {
  int sum = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
    sum += d * d;
  }
  return sum;
}

uint32_t LerpColor(uint32_t a, uint32_t b, double t) {
  uint32_t out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    double v = std::floor((1.0 - t) * ((a >> shift) & 0xFF) + t * ((b >> shift) & 0xFF) + 0.5);
    // Truncated to a byte: the low eight bits of the integer value.
    int64_t i = (v > -1e15 && v < 1e15) ? static_cast<int64_t>(v) : 0;
    out |= (static_cast<uint32_t>(i) & 0xFF) << shift;
  }
  return out;
}
