#include "engine2d/image/TiledPicture.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
// clang-format off
#include <jpeglib.h>
// clang-format on

#include "engine2d/image/DecodedPictureMemo.h"
#include "engine2d/image/JpegBlockStore.h"
#include "engine2d/image/MyImage.h"
#include "foundation/geometry/Rect2i.h"
#include "platform/FileSystem.h"

namespace {

// Errors of the library jump back to the call that set the jump; warnings (damaged data) are
// refused like errors, as the whole-picture decoder refuses them.
struct TileJpegErrors {
  jpeg_error_mgr mgr;  // first member: the library hands back a pointer to it
  std::jmp_buf* pJump = nullptr;
};

[[noreturn]] void TileJpegFail(j_common_ptr pInfo) {
  std::longjmp(*reinterpret_cast<TileJpegErrors*>(pInfo->err)->pJump, 1);
}

void TileJpegMessage(j_common_ptr pInfo, int nLevel) {
  if (nLevel < 0) TileJpegFail(pInfo);
}

void TileJpegOutput(j_common_ptr) {}

void UseTileJpegErrors(TileJpegErrors* pErrors, std::jmp_buf* pJump) {
  jpeg_std_error(&pErrors->mgr);
  pErrors->mgr.error_exit = TileJpegFail;
  pErrors->mgr.emit_message = TileJpegMessage;
  pErrors->mgr.output_message = TileJpegOutput;
  pErrors->pJump = pJump;
}

int32_t TileDivUp(int32_t a, int32_t b) { return (a + b - 1) / b; }
int32_t TileRoundUp(int32_t a, int32_t b) { return TileDivUp(a, b) * b; }

// Everything the cutting changes lives here, outside the frame that calls setjmp.
struct CutJob {
  std::jmp_buf jump;
  // The source's coefficients, all rows but the ones being read kept deflated: held whole they
  // would be the largest thing the campaign map ever has in memory.
  CJpegBlockStore srcStore;
  jpeg_decompress_struct src;
  jpeg_compress_struct dst;
  TileJpegErrors srcErrors, dstErrors;
  bool bSrc = false, bDst = false;
  unsigned char* pOut = nullptr;  // the tile being written (the library's malloc)
  unsigned long nOut = 0;
  // The source rows of one row of tiles, margins included, for each component: every tile of
  // the row is copied from here, so that each source row is inflated once for the row of tiles.
  std::vector<JCOEF> band[MAX_COMPONENTS];
  CTiledPicture::Coded coded;
};

// The picture's coded blocks copied tile by tile, each tile with one block group of margin on
// every side the picture has there, into JPEGs of their own: no pixel is decoded or coded again.
bool CutTiles(CutJob* j, const std::string& bytes) {
  if (setjmp(j->jump)) return false;
  constexpr int32_t T = CTiledPicture::kTileSize;
  jpeg_decompress_struct* s = &j->src;
  UseTileJpegErrors(&j->srcErrors, &j->jump);
  s->err = &j->srcErrors.mgr;
  jpeg_create_decompress(s);
  j->bSrc = true;
  j->srcStore.Install(reinterpret_cast<j_common_ptr>(s));
  jpeg_mem_src(s, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(s, TRUE) != JPEG_HEADER_OK) return false;
  switch (s->jpeg_color_space) {
    case JCS_GRAYSCALE:
    case JCS_YCbCr:
    case JCS_RGB:
      break;
    default:
      return false;  // the whole-picture decoder says why
  }
  const int32_t W = static_cast<int32_t>(s->image_width), H = static_cast<int32_t>(s->image_height);
  if (W <= 0 || H <= 0 || int64_t{3} * W * H > IMAGE_MAX_PIXEL_BYTES) return false;
  jvirt_barray_ptr* pSrcBlocks = jpeg_read_coefficients(s);
  const int32_t mcuW = s->max_h_samp_factor * DCTSIZE, mcuH = s->max_v_samp_factor * DCTSIZE;
  if (T % mcuW != 0 || T % mcuH != 0) return false;
  jpeg_compress_struct* d = &j->dst;
  UseTileJpegErrors(&j->dstErrors, &j->jump);
  d->err = &j->dstErrors.mgr;
  jpeg_create_compress(d);
  j->bDst = true;
  CTiledPicture::Coded& c = j->coded;
  c.nWidth = W;
  c.nHeight = H;
  c.nColumns = TileDivUp(W, T);
  c.nRows = TileDivUp(H, T);
  c.tiles.reserve(static_cast<size_t>(c.nColumns) * static_cast<size_t>(c.nRows));
  int32_t bandWidth[MAX_COMPONENTS] = {};  // blocks in a row of the source's arrays
  for (int ci = 0; ci < s->num_components; ++ci) {
    // The library rounds its arrays up to whole block groups; the rows read stop at their end.
    bandWidth[ci] = TileRoundUp(static_cast<int32_t>(s->comp_info[ci].width_in_blocks),
                                s->comp_info[ci].h_samp_factor);
    if (CJpegBlockStore::GetBlocksPerRow(pSrcBlocks[ci]) < static_cast<JDIMENSION>(bandWidth[ci]))
      return false;
  }
  for (int32_t ty = 0; ty < c.nRows; ++ty) {
    const int32_t y0 = ty * T, y1 = std::min(H, y0 + T);
    const int32_t cy0 = std::max(0, y0 - mcuH), cy1 = std::min(H, y1 + mcuH);
    for (int ci = 0; ci < s->num_components; ++ci) {
      const jpeg_component_info& comp = s->comp_info[ci];
      const int32_t by0 = cy0 / mcuH * comp.v_samp_factor;
      const int32_t rows =
          TileRoundUp(TileDivUp((cy1 - cy0) * comp.v_samp_factor, mcuH), comp.v_samp_factor);
      const size_t nRowCoefs = size_t{DCTSIZE2} * static_cast<size_t>(bandWidth[ci]);
      j->band[ci].resize(nRowCoefs * static_cast<size_t>(rows));
      for (int32_t row = 0; row < rows; row += comp.v_samp_factor) {
        JBLOCKARRAY from = (*s->mem->access_virt_barray)(
            reinterpret_cast<j_common_ptr>(s), pSrcBlocks[ci], static_cast<JDIMENSION>(by0 + row),
            static_cast<JDIMENSION>(comp.v_samp_factor), FALSE);
        for (int k = 0; k < comp.v_samp_factor; ++k)
          std::memcpy(j->band[ci].data() + nRowCoefs * static_cast<size_t>(row + k), from[k],
                      sizeof(JCOEF) * nRowCoefs);
      }
    }
    for (int32_t tx = 0; tx < c.nColumns; ++tx) {
      const int32_t x0 = tx * T, x1 = std::min(W, x0 + T);
      const int32_t cx0 = std::max(0, x0 - mcuW), cx1 = std::min(W, x1 + mcuW);
      jpeg_copy_critical_parameters(s, d);
      d->image_width = static_cast<JDIMENSION>(cx1 - cx0);
      d->image_height = static_cast<JDIMENSION>(cy1 - cy0);
      jvirt_barray_ptr dstBlocks[MAX_COMPONENTS] = {};
      int32_t wb[MAX_COMPONENTS] = {}, hb[MAX_COMPONENTS] = {};
      for (int ci = 0; ci < s->num_components; ++ci) {
        const jpeg_component_info& comp = s->comp_info[ci];
        wb[ci] = TileRoundUp(TileDivUp((cx1 - cx0) * comp.h_samp_factor, mcuW), comp.h_samp_factor);
        hb[ci] = TileRoundUp(TileDivUp((cy1 - cy0) * comp.v_samp_factor, mcuH), comp.v_samp_factor);
        dstBlocks[ci] = (*d->mem->request_virt_barray)(
            reinterpret_cast<j_common_ptr>(d), JPOOL_IMAGE, TRUE, static_cast<JDIMENSION>(wb[ci]),
            static_cast<JDIMENSION>(hb[ci]), static_cast<JDIMENSION>(comp.v_samp_factor));
      }
      (*d->mem->realize_virt_arrays)(reinterpret_cast<j_common_ptr>(d));
      for (int ci = 0; ci < s->num_components; ++ci) {
        const jpeg_component_info& comp = s->comp_info[ci];
        const int32_t bx0 = cx0 / mcuW * comp.h_samp_factor;
        const size_t nRowCoefs = size_t{DCTSIZE2} * static_cast<size_t>(bandWidth[ci]);
        for (int32_t row = 0; row < hb[ci]; row += comp.v_samp_factor) {
          JBLOCKARRAY to = (*d->mem->access_virt_barray)(
              reinterpret_cast<j_common_ptr>(d), dstBlocks[ci], static_cast<JDIMENSION>(row),
              static_cast<JDIMENSION>(comp.v_samp_factor), TRUE);
          for (int k = 0; k < comp.v_samp_factor; ++k)
            std::memcpy(to[k],
                        j->band[ci].data() + nRowCoefs * static_cast<size_t>(row + k) +
                            size_t{DCTSIZE2} * static_cast<size_t>(bx0),
                        sizeof(JBLOCK) * static_cast<size_t>(wb[ci]));
        }
      }
      j->pOut = nullptr;
      j->nOut = 0;
      jpeg_mem_dest(d, &j->pOut, &j->nOut);
      jpeg_write_coefficients(d, dstBlocks);
      jpeg_finish_compress(d);
      CTiledPicture::CodedTile& t = c.tiles.emplace_back();
      t.coded.assign(j->pOut, j->pOut + j->nOut);
      std::free(j->pOut);
      j->pOut = nullptr;
      t.nX = x0;
      t.nY = y0;
      t.nWidth = x1 - x0;
      t.nHeight = y1 - y0;
      t.nMarginLeft = x0 - cx0;
      t.nMarginTop = y0 - cy0;
    }
  }
  jpeg_finish_decompress(s);
  return true;
}

struct DecodeJob {
  std::jmp_buf jump;
  jpeg_decompress_struct info;
  TileJpegErrors errors;
  bool bCreated = false;
  std::vector<uint8_t> row;
};

// The tile's pixels, blue, green, red, row after row without gaps: its JPEG is decoded down to
// the tile's last row, and the margins are dropped.
bool DecodeTile(DecodeJob* j, const std::vector<uint8_t>& coded, int32_t nMarginLeft,
                int32_t nMarginTop, int32_t w, int32_t h, uint8_t* pOut) {
  if (setjmp(j->jump)) return false;
  UseTileJpegErrors(&j->errors, &j->jump);
  j->info.err = &j->errors.mgr;
  jpeg_create_decompress(&j->info);
  j->bCreated = true;
  jpeg_mem_src(&j->info, coded.data(), static_cast<unsigned long>(coded.size()));
  if (jpeg_read_header(&j->info, TRUE) != JPEG_HEADER_OK) return false;
  j->info.out_color_space = JCS_EXT_BGR;
  jpeg_start_decompress(&j->info);
  if (j->info.output_components != 3 ||
      static_cast<int64_t>(j->info.output_width) < int64_t{nMarginLeft} + w ||
      static_cast<int64_t>(j->info.output_height) < int64_t{nMarginTop} + h)
    return false;
  j->row.resize(size_t{3} * j->info.output_width);
  const size_t nRowBytes = size_t{3} * static_cast<size_t>(w);
  while (static_cast<int32_t>(j->info.output_scanline) < nMarginTop + h) {
    const int32_t y = static_cast<int32_t>(j->info.output_scanline);
    JSAMPROW pRow = j->row.data();
    if (jpeg_read_scanlines(&j->info, &pRow, 1) != 1) return false;
    if (y >= nMarginTop)
      std::memcpy(pOut + nRowBytes * static_cast<size_t>(y - nMarginTop),
                  j->row.data() + size_t{3} * static_cast<size_t>(nMarginLeft), nRowBytes);
  }
  jpeg_abort_decompress(&j->info);
  return true;
}

bool TileEndsWithJpg(const std::string& path) {
  if (path.size() < 3) return false;
  std::string end = path.substr(path.size() - 3);
  for (char& c : end) c = static_cast<char>(c | 0x20);
  return end == "jpg";
}

}  // namespace

std::unique_ptr<CTiledPicture> CTiledPicture::Open(const char* pszPath) {
  const std::string file = CMyImage::PictureFile(pszPath);
  if (!TileEndsWithJpg(file)) return nullptr;
  FILE* pFile = std::fopen(plat::ResolvePath(file.c_str()).c_str(), "rb");
  if (!pFile) return nullptr;
  std::string bytes;
  char buf[1 << 16];
  size_t n = 0;
  while ((n = std::fread(buf, 1, sizeof buf, pFile)) > 0) bytes.append(buf, n);
  const bool bFailed = std::ferror(pFile) != 0;
  std::fclose(pFile);
  if (bFailed) return nullptr;
  return FromBytes(bytes);
}

std::unique_ptr<CTiledPicture> CTiledPicture::FromBytes(const std::string& fileBytes) {
  // The tiles cut last, with the bytes they were cut from, while the memo is on.
  static std::mutex mutex;
  static std::string rememberedBytes;
  static std::shared_ptr<const Coded> pRemembered;
  std::shared_ptr<const Coded> pCoded;
  const bool bRemembering = CDecodedPictureMemo::IsEnabled();
  {
    const std::lock_guard<std::mutex> lock(mutex);
    if (!bRemembering) {
      rememberedBytes.clear();
      pRemembered.reset();
    } else if (pRemembered && rememberedBytes == fileBytes) {
      pCoded = pRemembered;
    }
  }
  if (!pCoded) {
    auto pJob = std::make_unique<CutJob>();
    const bool ok = CutTiles(pJob.get(), fileBytes);
    std::free(pJob->pOut);
    if (pJob->bDst) jpeg_destroy_compress(&pJob->dst);
    if (pJob->bSrc) jpeg_destroy_decompress(&pJob->src);
    if (!ok) return nullptr;
    pCoded = std::make_shared<const Coded>(std::move(pJob->coded));
    if (bRemembering) {
      const std::lock_guard<std::mutex> lock(mutex);
      rememberedBytes = fileBytes;
      pRemembered = pCoded;
    }
  }
  std::unique_ptr<CTiledPicture> p(new CTiledPicture);
  p->m_pCoded = pCoded;
  p->m_nWidth = pCoded->nWidth;
  p->m_nHeight = pCoded->nHeight;
  p->m_nColumns = pCoded->nColumns;
  p->m_nRows = pCoded->nRows;
  p->m_tiles.resize(pCoded->tiles.size());
  for (size_t i = 0; i < pCoded->tiles.size(); ++i) {
    const CodedTile& c = pCoded->tiles[i];
    Tile& t = p->m_tiles[i];
    t.pCoded = &c;
    t.nX = c.nX;
    t.nY = c.nY;
    t.nWidth = c.nWidth;
    t.nHeight = c.nHeight;
  }
  return p;
}

bool CTiledPicture::KeepRows(size_t nTile, const std::vector<int32_t>& needed, bool bAllRows) const {
  Tile& t = m_tiles[nTile];
  if (t.pRows) {
    bool bHeld = t.slots.empty();
    if (!bHeld && !bAllRows) {
      bHeld = true;
      for (int32_t r : needed) bHeld = bHeld && t.slots[static_cast<size_t>(r)] >= 0;
    }
    if (bHeld) {
      m_lstUse.splice(m_lstUse.begin(), m_lstUse, t.itUse);
      return true;
    }
    m_nDecodedBytes -= t.nKeptBytes;
    m_lstUse.erase(t.itUse);
    t.pRows.reset();
    t.slots.clear();
    t.nKeptBytes = 0;
  }
  const size_t nRowBytes = size_t{3} * static_cast<size_t>(t.nWidth);
  const size_t nAll = nRowBytes * static_cast<size_t>(t.nHeight);
  const size_t nKept = bAllRows ? nAll : nRowBytes * needed.size();
  std::unique_ptr<uint8_t[]> pRows(new (std::nothrow) uint8_t[nKept]);
  if (!pRows) return false;
  if (!bAllRows) m_scratch.resize(nAll);
  uint8_t* pDecoded = bAllRows ? pRows.get() : m_scratch.data();
  auto pJob = std::make_unique<DecodeJob>();
  const bool ok = DecodeTile(pJob.get(), t.pCoded->coded, t.pCoded->nMarginLeft,
                             t.pCoded->nMarginTop, t.nWidth, t.nHeight, pDecoded);
  if (pJob->bCreated) jpeg_destroy_decompress(&pJob->info);
  if (!ok) return false;
  if (!bAllRows) {
    t.slots.assign(static_cast<size_t>(t.nHeight), -1);
    for (size_t i = 0; i < needed.size(); ++i) {
      t.slots[static_cast<size_t>(needed[i])] = static_cast<int16_t>(i);
      std::memcpy(pRows.get() + nRowBytes * i, pDecoded + nRowBytes * static_cast<size_t>(needed[i]),
                  nRowBytes);
    }
  }
  t.pRows = std::move(pRows);
  t.nKeptBytes = nKept;
  m_lstUse.push_front(nTile);
  t.itUse = m_lstUse.begin();
  m_nDecodedBytes += nKept;
  while (m_nDecodedBytes > kDecodedBytes && m_lstUse.size() > 1) {
    Tile& old = m_tiles[m_lstUse.back()];
    m_nDecodedBytes -= old.nKeptBytes;
    old.pRows.reset();
    old.slots.clear();
    old.nKeptBytes = 0;
    m_lstUse.pop_back();
  }
  return true;
}

const uint8_t* CTiledPicture::Row(const Tile& t, int32_t nRow) {
  const size_t nSlot = t.slots.empty() ? static_cast<size_t>(nRow)
                                       : static_cast<size_t>(t.slots[static_cast<size_t>(nRow)]);
  return t.pRows.get() + size_t{3} * static_cast<size_t>(t.nWidth) * nSlot;
}

HRESULT CTiledPicture::DrawCopy(uint8_t* pDest, int32_t nDestPitch, const CRect2i& rs,
                                const CRect2i& rd) const {
  const int64_t sw = int64_t{rs.m_nRight} - rs.m_nLeft, sh = int64_t{rs.m_nBottom} - rs.m_nTop;
  const int64_t dw = int64_t{rd.m_nRight} - rd.m_nLeft, dh = int64_t{rd.m_nBottom} - rd.m_nTop;
  if (sw == 0 || sh == 0 || dw == 0 || dh == 0) return S_OK;
  if (sw < 0 || sh < 0 || dw < 0 || dh < 0 || dw > INT32_MAX || dh > INT32_MAX || rs.m_nLeft < 0 ||
      rs.m_nTop < 0 || rs.m_nRight > m_nWidth || rs.m_nBottom > m_nHeight)
    return E_INVALIDARG;
  const bool stretch = dw >= sw && dh >= sh;
  const bool shrink = dw <= sw && dh <= sh;
  if (!stretch && !shrink) return E_NOTIMPL;
  if (!pDest) return E_POINTER;
  std::vector<int> cols, rows;
  CMyImage::SampleTable(static_cast<int>(sw), static_cast<int>(dw), stretch, cols);
  CMyImage::SampleTable(static_cast<int>(sh), static_cast<int>(dh), stretch, rows);
  for (int& c : cols) c += rs.m_nLeft;
  for (int& r : rows) r += rs.m_nTop;
  // Each destination column's byte offset inside the row of its tile.
  std::vector<int32_t> offsets(cols.size());
  for (size_t x = 0; x < cols.size(); ++x) offsets[x] = 3 * (cols[x] % kTileSize);
  // The destination columns in runs that sample one tile column each (the tables only grow).
  struct Run {
    int32_t nTileColumn, nBegin, nEnd;
  };
  std::vector<Run> runs;
  for (int32_t x = 0; x < static_cast<int32_t>(dw); ++x) {
    const int32_t tc = cols[static_cast<size_t>(x)] / kTileSize;
    if (runs.empty() || runs.back().nTileColumn != tc)
      runs.push_back({tc, x, x + 1});
    else
      runs.back().nEnd = x + 1;
  }
  // Whole tiles stay decoded while those of the view fit what is kept; a view shrunk further
  // keeps only the rows it samples, which a scroll across the map samples again.
  const size_t nTileRows = static_cast<size_t>(rows.back() / kTileSize - rows.front() / kTileSize + 1);
  const bool bAllRows = sh == dh || nTileRows * runs.size() * size_t{3} * kTileSize * kTileSize <= kDecodedBytes;
  HRESULT hr = S_OK;
  std::vector<int32_t> needed;
  for (int32_t y0 = 0; y0 < static_cast<int32_t>(dh);) {
    const int32_t tr = rows[static_cast<size_t>(y0)] / kTileSize;
    int32_t y1 = y0 + 1;
    while (y1 < static_cast<int32_t>(dh) && rows[static_cast<size_t>(y1)] / kTileSize == tr) ++y1;
    needed.clear();
    for (int32_t y = y0; y < y1; ++y) {
      const int32_t r = rows[static_cast<size_t>(y)] - tr * kTileSize;
      if (needed.empty() || needed.back() != r) needed.push_back(r);
    }
    for (const Run& run : runs) {
      const size_t nTile = static_cast<size_t>(tr) * static_cast<size_t>(m_nColumns) +
                           static_cast<size_t>(run.nTileColumn);
      if (!KeepRows(nTile, needed, bAllRows)) {
        hr = E_FAIL;
        continue;
      }
      const Tile& t = m_tiles[nTile];
      const int32_t first = cols[static_cast<size_t>(run.nBegin)];
      const bool bContiguous = cols[static_cast<size_t>(run.nEnd - 1)] - first == run.nEnd - 1 - run.nBegin;
      for (int32_t y = y0; y < y1; ++y) {
        const uint8_t* pSrcRow = Row(t, rows[static_cast<size_t>(y)] - t.nY);
        uint8_t* pDst = pDest + int64_t{nDestPitch} * (int64_t{rd.m_nTop} + y) +
                        3 * (int64_t{rd.m_nLeft} + run.nBegin);
        if (bContiguous) {
          std::memcpy(pDst, pSrcRow + size_t{3} * static_cast<size_t>(first - t.nX),
                      size_t{3} * static_cast<size_t>(run.nEnd - run.nBegin));
          continue;
        }
        const int32_t* pOffset = offsets.data() + run.nBegin;
        for (int32_t x = run.nBegin; x < run.nEnd; ++x, pDst += 3, ++pOffset) {
          const uint8_t* p = pSrcRow + *pOffset;
          pDst[0] = p[0];
          pDst[1] = p[1];
          pDst[2] = p[2];
        }
      }
    }
    y0 = y1;
  }
  return hr;
}

uint32_t CTiledPicture::GetPixelColor(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= m_nWidth || y >= m_nHeight) return 0;
  const size_t nTile = static_cast<size_t>(y / kTileSize) * static_cast<size_t>(m_nColumns) +
                       static_cast<size_t>(x / kTileSize);
  const Tile& t = m_tiles[nTile];
  if (!KeepRows(nTile, {}, true)) return 0;
  const uint8_t* p = Row(t, y - t.nY) + size_t{3} * static_cast<size_t>(x - t.nX);
  return MakeColorValue(p[2], p[1], p[0]);
}

size_t CTiledPicture::GetHeldBytes() const {
  size_t n = m_nDecodedBytes;
  for (const CodedTile& t : m_pCoded->tiles) n += t.coded.size();
  return n;
}
