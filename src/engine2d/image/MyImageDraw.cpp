// Drawing an image into raw pixel memory, and tinting an image: the inner loops of every frame.
// Each combination of style, source format and destination format that is supported has a loop
// of its own, made from one pixel operation: no decision is taken per pixel beyond the colour key.
#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#endif

#include "engine2d/image/MyImage.h"
#include "foundation/geometry/Rect2i.h"
#include "foundation/io/Log.h"
#include "platform/ByteOrder.h"

uint8_t g_abyPaletteBlendTable[PALETTE_BLEND_TABLE_SIZE];

namespace {

// ---- The palette blend table

// The palette the table was last filled from.
uint32_t g_aBlendTablePalette[IMAGE_PALETTE_ENTRIES];
bool g_bBlendTableFilled = false;

// Fills the table unless it already holds the blends of this palette.
void EnsurePaletteBlendTable(const uint32_t* pPalette) {
  if (g_bBlendTableFilled &&
      std::memcmp(g_aBlendTablePalette, pPalette, sizeof g_aBlendTablePalette) == 0)
    return;
  BuildPaletteBlendTable(pPalette);
}

// ---- Pixel reading and writing

constexpr int BytesOf(int nFormat) {
  return nFormat == IMGFMT_PAL8     ? 1
         : nFormat == IMGFMT_BGR24  ? 3
         : nFormat == IMGFMT_BGRA32 ? 4
                                    : 2;
}
constexpr bool IsPaletted(int nFormat) {
  return nFormat == IMGFMT_PAL8 || nFormat == IMGFMT_PAL8A8;
}

struct Rgb {
  uint32_t r, g, b;
};

template <int S>
inline Rgb SourceColor(const uint8_t* s, const uint32_t* pPalette) {
  if constexpr (IsPaletted(S)) {
    const uint32_t c = pPalette[s[0]];
    return {c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF};
  } else {
    return {s[2], s[1], s[0]};
  }
}

template <int S>
inline uint32_t SourceAlpha(const uint8_t* s) {
  if constexpr (S == IMGFMT_PAL8A8) return s[1];
  if constexpr (S == IMGFMT_BGRA32) return s[3];
  return 255;
}

// Conversion of a colour into a destination pixel (32-bit destinations get alpha 255).
template <int D>
inline void StoreColor(uint8_t* d, const Rgb& c) {
  if constexpr (D == IMGFMT_RGB565) {
    plat::WriteLE16(d, static_cast<uint16_t>(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3)));
  } else if constexpr (D == IMGFMT_RGB555) {
    plat::WriteLE16(d, static_cast<uint16_t>(((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3)));
  } else {
    d[0] = static_cast<uint8_t>(c.b);
    d[1] = static_cast<uint8_t>(c.g);
    d[2] = static_cast<uint8_t>(c.r);
    if constexpr (D == IMGFMT_BGRA32) d[3] = 255;
  }
}

// Field layout of the 16-bit formats: shift and width of red, green, blue.
template <int D>
struct Fields16 {
  static constexpr int kRedShift = D == IMGFMT_RGB565 ? 11 : 10;
  static constexpr int kRedBits = 5;
  static constexpr int kGreenBits = D == IMGFMT_RGB565 ? 6 : 5;
};

// One 16-bit channel blended: Draw's formula scales the destination field down by its own
// width, Draw2's widens the field to 8 bits first.
template <bool kDraw2>
inline uint32_t BlendField(uint32_t s, uint32_t dn, int n, uint32_t a) {
  uint32_t c;
  if constexpr (kDraw2)
    c = (s * a + (dn << (8 - n)) * (255 - a)) >> 8;
  else
    c = ((s * a) >> 8) + ((dn * (255 - a)) >> n);
  return (c >> (8 - n)) & ((1u << n) - 1);
}

template <int D, bool kDraw2>
inline void Blend16(uint8_t* d, const Rgb& s, uint32_t a) {
  using F = Fields16<D>;
  const uint32_t px = plat::ReadLE16(d);
  const uint32_t dr = (px >> F::kRedShift) & 31, dg = (px >> 5) & ((1u << F::kGreenBits) - 1),
                 db = px & 31;
  const uint32_t r = BlendField<kDraw2>(s.r, dr, F::kRedBits, a);
  const uint32_t g = BlendField<kDraw2>(s.g, dg, F::kGreenBits, a);
  const uint32_t b = BlendField<kDraw2>(s.b, db, 5, a);
  plat::WriteLE16(d, static_cast<uint16_t>((r << F::kRedShift) | (g << 5) | b));
}

}  // namespace

// ---- A draw in progress (named, not anonymous: a draw's set-up keeps one)

namespace image_draw {

struct DrawJob {
  const uint8_t* pSrc =
      nullptr;  // block: the block's top-left pixel; scaled: the image's first byte
  int64_t nSrcPitch = 0;
  uint8_t* pDst = nullptr;  // the destination pixel of the block's (or rectangle's) top-left
  int64_t nDstPitch = 0;
  int nWidth = 0;   // destination pixels per row
  int nHeight = 0;  // destination rows
  const uint32_t* pPalette = nullptr;
  uint32_t dwKey = 0;
  uint32_t nAlpha = 255;       // the translucent styles' weight
  const int* pCols = nullptr;  // scaled: image column of each destination column
  const int* pRows = nullptr;  // scaled: image row of each destination row
  // Kept runs of the image (blocks only): pRowStarts[y] .. pRowStarts[y + 1] index the runs of
  // the block's row y in pRuns; nRunX0 is the image column of the block's first pixel.
  const uint32_t* pRuns = nullptr;
  const uint32_t* pRowStarts = nullptr;
  int nRunX0 = 0;
  int nRunRowWidth = 0;  // the image's width
  // Blocks of whole rows of a 24-bit image with kept runs: pSpanStarts[y] .. pSpanStarts[y + 1]
  // index the (first byte, byte count) pairs of the drawn runs of the block's row y in pSpans.
  const uint32_t* pSpans = nullptr;
  const uint32_t* pSpanStarts = nullptr;
  // The drawn bytes of those spans packed, and where row y's begin in them.
  const uint8_t* pSpanBytes = nullptr;
  const uint64_t* pSpanByteStarts = nullptr;
  // The same for 32-bit images blended by their alpha: the row plans for four-pixel (index 0)
  // and eight-pixel (index 1) groups.
  const uint32_t* pPlans[2] = {nullptr, nullptr};
  const uint32_t* pPlanStarts[2] = {nullptr, nullptr};
  // 16-bit destinations: the plan's opaque runs already in the destination's format.
  const uint16_t* pOpaque16 = nullptr;
  const uint32_t* pOpaque16Starts = nullptr;
  // The image's tables kept whatever its runs (24-bit destinations), at the block's top-left
  // pixel: the drawn-byte mask of a 24-bit image; a 32-bit image's colours and alphas in 24-bit
  // order. Rows of either are nTablePitch bytes apart.
  const uint8_t* pDrawnMask = nullptr;
  const uint8_t* pColour24 = nullptr;
  const uint8_t* pAlpha24 = nullptr;
  int64_t nTablePitch = 0;
};

}  // namespace image_draw

namespace {

using image_draw::DrawJob;

// Kinds of kept runs: 24-bit images key and drawn, 32-bit images clear, opaque and mixed alpha.
constexpr uint32_t RUN_KEY = 0, RUN_DRAWN = 1;
constexpr uint32_t RUN_CLEAR = 0, RUN_OPAQUE = 1, RUN_MIXED = 2;

// Calls f(kind, from, to) for the part of each run inside the block's n pixels of a row that
// starts at image column x0. Each run is (first column << 2) | kind, in column order; a run
// ends where the next starts, the last at the row's width.
template <class F>
inline void ForEachRun(const uint32_t* p, const uint32_t* pEnd, int x0, int n, int nRowWidth,
                       F&& f) {
  if (p == pEnd) return;
  if (x0 > 0) p = std::upper_bound(p, pEnd, (static_cast<uint32_t>(x0) << 2) | 3) - 1;
  const int64_t stop = int64_t{x0} + n;
  for (; p != pEnd; ++p) {
    const int64_t start = *p >> 2;
    if (start >= stop) return;
    const int64_t end = p + 1 != pEnd ? int64_t{p[1] >> 2} : nRowWidth;
    const int64_t from = std::max<int64_t>(start, x0) - x0, to = std::min(end, stop) - x0;
    if (from < to) f(*p & 3, static_cast<int>(from), static_cast<int>(to));
  }
}

// What a blend by pixel alpha does with a whole row of n pixels, worked out once from the row's
// runs, nGroup pixels at a time: clear and opaque runs in whole groups, mixed pixels and the
// ends of the other runs blended (whole groups, reaching into the next run where a group passes
// a run's end: the formula holds for any alpha). Appends (kind, first pixel, count) triples,
// kind RUN_CLEAR, RUN_OPAQUE or RUN_MIXED (blended); neighbouring blends are joined.
void AppendAlphaPlan(const uint32_t* r, const uint32_t* rEnd, int n, int nGroup,
                     std::vector<uint32_t>& out) {
  int done = 0;
  auto emit = [&](uint32_t kind, int from, int len) {
    if (len <= 0) return;
    const size_t size = out.size();
    if (kind == RUN_MIXED && size >= 3 && out[size - 3] == RUN_MIXED &&
        static_cast<int>(out[size - 2] + out[size - 1]) == from) {
      out[size - 1] += static_cast<uint32_t>(len);
      return;
    }
    out.push_back(kind);
    out.push_back(static_cast<uint32_t>(from));
    out.push_back(static_cast<uint32_t>(len));
  };
  ForEachRun(r, rEnd, 0, n, n, [&](uint32_t kind, int from, int to) {
    from = std::max(from, done);
    if (from >= to) return;
    if (kind == RUN_MIXED) {
      const int grouped = (to - from + nGroup - 1) / nGroup * nGroup;
      const int len = from + grouped <= n ? grouped : to - from;
      emit(RUN_MIXED, from, len);
      done = from + len;
    } else {
      const int whole = from + (to - from) / nGroup * nGroup;
      emit(kind, from, whole - from);
      const int len = whole == to ? 0 : whole + nGroup <= n ? nGroup : to - whole;
      emit(RUN_MIXED, whole, len);
      done = whole + len;
    }
  });
}

// ---- Pixel operations. Each takes the destination pixel and the source pixel.

template <int S, int D>
struct CopyOp {
  static constexpr int kSrcBytes = BytesOf(S), kDstBytes = BytesOf(D);
  explicit CopyOp(const DrawJob& j) : pPalette(j.pPalette) {}
  void operator()(uint8_t* d, const uint8_t* s) const {
    if constexpr (D == IMGFMT_PAL8) {
      d[0] = s[0];  // the destination is taken to use the image's palette
    } else if constexpr (S == D) {
      std::memcpy(d, s, kDstBytes);
    } else if constexpr (S == IMGFMT_BGRA32 && D == IMGFMT_BGR24) {
      d[0] = s[0];
      d[1] = s[1];
      d[2] = s[2];
    } else {
      StoreColor<D>(d, SourceColor<S>(s, pPalette));
    }
  }
  // 32-bit rows into 24-bit ones: each pixel but the last stored as a whole word whose alpha
  // byte the next pixel overwrites.
  static constexpr bool kHasPackRow = S == IMGFMT_BGRA32 && D == IMGFMT_BGR24;
  static void PackRow(uint8_t* d, const uint8_t* s, int n) {
    if (n <= 0) return;
    for (int x = 1; x < n; ++x, s += 4, d += 3) std::memcpy(d, s, 4);
    d[0] = s[0];
    d[1] = s[1];
    d[2] = s[2];
  }
  const uint32_t* pPalette;
};

// The colour key of 8-bit sources is the low byte of the key, of 24-bit sources its three low
// bytes; other sources are never keyed.
template <int S>
struct KeyTest {
  explicit KeyTest(uint32_t dwKey)
      : k0(static_cast<uint8_t>(dwKey)),
        k1(static_cast<uint8_t>(dwKey >> 8)),
        k2(static_cast<uint8_t>(dwKey >> 16)) {}
  bool operator()(const uint8_t* s) const {
    if constexpr (S == IMGFMT_PAL8) return s[0] == k0;
    if constexpr (S == IMGFMT_BGR24) return s[0] == k0 && s[1] == k1 && s[2] == k2;
    return false;
  }
  uint8_t k0, k1, k2;
};

#if defined(__SSE2__)
// Byte i is 0xFF when bit i of the 16 bits is set.
inline __m128i ByteMask16(uint32_t bits) {
  __m128i v = _mm_cvtsi32_si128(static_cast<int>(bits));
  v = _mm_unpacklo_epi8(v, v);
  v = _mm_unpacklo_epi16(v, v);
  v = _mm_unpacklo_epi32(v, v);
  const __m128i select = _mm_set_epi8(-128, 64, 32, 16, 8, 4, 2, 1, -128, 64, 32, 16, 8, 4, 2, 1);
  return _mm_cmpeq_epi8(_mm_and_si128(v, select), select);
}
#endif

// Bytes of a drawn run: short runs (most runs of sprites) without a call.
inline void CopyBytes(uint8_t* d, const uint8_t* s, size_t n) {
#if defined(__SSE2__)
  if (n >= 16 && n <= 256) {
    size_t i = 0;
    for (; i + 16 < n; i += 16)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                       _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 16),
                     _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 16)));
    return;
  }
#endif
  if (n >= 8 && n <= 16) {  // glyph rows: two overlapping words
    std::memcpy(d, s, 8);
    std::memcpy(d + n - 8, s + n - 8, 8);
  } else if (n >= 3 && n < 8) {
    std::memcpy(d, s, 2);
    std::memcpy(d + n - 2, s + n - 2, 2);
    if (n > 4) std::memcpy(d + 2, s + 2, 2);
  } else {
    std::memcpy(d, s, n);
  }
}

// ---- Wide moves: processors with 32-byte vector registers move the bytes of drawn runs 32 at a
// time, which halves the stores of a sprite's rows. The loops below are compiled for them and
// chosen at run time; every byte lands as the 16-byte loops put it.

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define DRAVOLEN_WIDE_MOVES 1
// Marks a function compiled for the wide registers. An attribute on each function rather than a
// target pragma over a region, because g++ and clang both honour the attribute and clang ignores
// the pragma.
#define WIDE_MOVES_CODE __attribute__((target("avx2")))
#endif

bool g_bWideMovesAllowed = true;

#if defined(DRAVOLEN_WIDE_MOVES)
bool HasWideMoves() {
  static const bool bWide = __builtin_cpu_supports("avx2");
  return bWide && g_bWideMovesAllowed;
}

// n bytes from s to d, the areas apart: 32 at a time, the last 32 overlapping the ones before.
// Longer ones store the middle at whole 32-byte lines of the destination: a 24-bit span starts
// anywhere, and stores split across two cache lines cost twice.
WIDE_MOVES_CODE inline void CopyBytesWide(uint8_t* d, const uint8_t* s, size_t n) {
  if (n > 64) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s)));
    size_t i = 32 - (reinterpret_cast<uintptr_t>(d) & 31);
    for (; i + 32 < n; i += 32)
      _mm256_store_si256(reinterpret_cast<__m256i*>(d + i),
                         _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + n - 32),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + n - 32)));
  } else if (n >= 32) {
    size_t i = 0;
    for (; i + 32 < n; i += 32)
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                          _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i)));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + n - 32),
                        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + n - 32)));
  } else if (n >= 16) {
    const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i last = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + n - 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), first);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + n - 16), last);
  } else {
    CopyBytes(d, s, n);
  }
}
#endif

#if defined(DRAVOLEN_WIDE_MOVES)
// How far ahead the loops that read the destination ask for its rows: a sprite's rows are short
// and a frame's pitch apart, in a frame too large for the nearer caches.
constexpr int kRowsAhead = 3;

// Asks for the cache lines of the destination row of `bytes` bytes at p. Forced inline: g++
// takes a function that only prefetches for one without effect and drops its calls.
WIDE_MOVES_CODE __attribute__((always_inline)) inline void PrefetchRow(const uint8_t* p,
                                                                       int64_t bytes) {
  for (int64_t i = 0; i < bytes; i += 64)
    _mm_prefetch(reinterpret_cast<const char*>(p + i), _MM_HINT_T0);
  _mm_prefetch(reinterpret_cast<const char*>(p + bytes - 1), _MM_HINT_T0);
}

// The same for the row kRowsAhead rows below row y of j's block, while the block has it.
WIDE_MOVES_CODE __attribute__((always_inline)) inline void PrefetchAhead(const DrawJob& j,
                                                                         const uint8_t* pDstRow,
                                                                         int y, int64_t bytes) {
  if (y + kRowsAhead < j.nHeight) PrefetchRow(pDstRow + kRowsAhead * j.nDstPitch, bytes);
}
#endif

// Runs of key and of drawn pixels in a row of 24-bit pixels, found sixteen pixels (48 bytes) at
// a time.
struct KeyRuns24 {
  explicit KeyRuns24(uint32_t dwKey) : keyed(dwKey) {
#if defined(__SSE2__)
    // The key's three bytes sixteen times over (every draw makes this: no per-byte loop).
    alignas(16) uint8_t bytes[48 + 4];
    for (int i = 0; i < 48; i += 3) std::memcpy(bytes + i, &dwKey, 4);
    for (int k = 0; k < 3; ++k)
      pattern[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(bytes + 16 * k));
#endif
  }
#if defined(__SSE2__)
  // Bit 3i set when pixel i of the sixteen at s is the key.
  uint64_t KeyMask16(const uint8_t* s) const {
    uint64_t m = 0;
    for (int k = 0; k < 3; ++k) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16 * k));
      m |= static_cast<uint64_t>(static_cast<uint32_t>(
               _mm_movemask_epi8(_mm_cmpeq_epi8(v, pattern[k]))))
           << (16 * k);
    }
    return m & (m >> 1) & (m >> 2) & kPixelStarts;
  }
  static constexpr uint64_t kPixelStarts = 0x249249249249ull;
#endif
  // The first pixel from x on that is (kWantKey) or is not the key; n when none.
  template <bool kWantKey>
  int Next(const uint8_t* s, int x, int n) const {
#if defined(__SSE2__)
    for (; x + 16 <= n; x += 16) {
      uint64_t m = KeyMask16(s + 3 * x);
      if constexpr (!kWantKey) m = ~m & kPixelStarts;
      if (m != 0) return x + __builtin_ctzll(m) / 3;
    }
#endif
    for (; x < n; ++x)
      if (keyed(s + 3 * x) == kWantKey) return x;
    return n;
  }
  KeyTest<IMGFMT_BGR24> keyed;
#if defined(__SSE2__)
  __m128i pattern[3];
#endif
};

template <int S, int D>
struct KeyOp {
  static constexpr int kSrcBytes = BytesOf(S), kDstBytes = BytesOf(D);
  static constexpr bool kHasRow = S == IMGFMT_BGR24;
  explicit KeyOp(const DrawJob& j) : copy(j), keyed(j.dwKey), runs(j.dwKey) {}
  void operator()(uint8_t* d, const uint8_t* s) const {
    if (!keyed(s)) copy(d, s);
  }
  // A row of n pixels: the drawn runs between the key runs, same-format runs as blocks.
  template <bool kMirror>
  void Row(uint8_t* d, const uint8_t* s, int n) const {
#if defined(__SSE2__)
    if constexpr (S == IMGFMT_BGR24 && D == IMGFMT_BGR24 && !kMirror) {
      // Sixteen pixels at a time: drawn whole, skipped whole, or merged by a byte mask.
      int x = 0;
      for (; x + 16 <= n; x += 16) {
        const uint64_t m = runs.KeyMask16(s + 3 * x);
        if (m == KeyRuns24::kPixelStarts) continue;
        const uint64_t keyBytes = m | (m << 1) | (m << 2);
        for (int k = 0; k < 3; ++k) {
          const uint32_t bits = static_cast<uint32_t>(keyBytes >> (16 * k)) & 0xFFFF;
          if (bits == 0xFFFF) continue;
          __m128i* pd = reinterpret_cast<__m128i*>(d + 3 * x + 16 * k);
          const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 3 * x + 16 * k));
          if (bits == 0) {
            _mm_storeu_si128(pd, v);
          } else {
            const __m128i keep = ByteMask16(bits);
            _mm_storeu_si128(pd, _mm_or_si128(_mm_and_si128(keep, _mm_loadu_si128(pd)),
                                              _mm_andnot_si128(keep, v)));
          }
        }
      }
      for (; x < n; ++x)
        if (!keyed(s + 3 * x)) copy(d + 3 * x, s + 3 * x);
      return;
    }
#endif
    for (int x = runs.template Next<false>(s, 0, n); x < n;) {
      const int end = runs.template Next<true>(s, x, n);
      if constexpr (S == D && !kMirror) {
        std::memmove(d + x * kDstBytes, s + x * kSrcBytes, static_cast<size_t>(end - x) * kSrcBytes);
      } else {
        for (int i = x; i < end; ++i)
          copy(d + (kMirror ? n - 1 - i : i) * kDstBytes, s + i * kSrcBytes);
      }
      x = end < n ? runs.template Next<false>(s, end + 1, n) : n;
    }
  }
  // A whole row from its drawn spans: byte blocks, nothing to clip.
  static constexpr bool kHasSpans = S == IMGFMT_BGR24 && D == IMGFMT_BGR24;
  static void SpanRow(uint8_t* d, const uint8_t* s, const uint32_t* p, const uint32_t* pEnd) {
    for (; p != pEnd; p += 2) CopyBytes(d + p[0], s + p[0], p[1]);
  }
  // The same from the kept runs: no pixel is tested.
  template <bool kMirror>
  void RunRow(uint8_t* d, const uint8_t* s, int n, const uint32_t* r, const uint32_t* rEnd,
              int x0, int nRowWidth) const {
    ForEachRun(r, rEnd, x0, n, nRowWidth, [&](uint32_t kind, int from, int to) {
      if (kind != RUN_DRAWN) return;
      if constexpr (S == D && !kMirror) {
        CopyBytes(d + from * kDstBytes, s + from * kSrcBytes,
                  static_cast<size_t>(to - from) * kSrcBytes);
      } else {
        for (int i = from; i < to; ++i)
          copy(d + (kMirror ? n - 1 - i : i) * kDstBytes, s + i * kSrcBytes);
      }
    });
  }
#if defined(__SSE2__)
  // A row of n pixels by the image's drawn-byte mask: sixteen bytes at a time stored or merged
  // with the destination by the mask. The last sixteen overlap the ones before: they are merged
  // with the destination as it was (the same bytes where they overlap) and stored last, so that
  // no load waits for the store before it. Rows shorter than sixteen bytes go in two halves of
  // eight the same way.
  static constexpr bool kHasDrawnMask = S == IMGFMT_BGR24 && D == IMGFMT_BGR24;
  static void DrawnMaskRow(uint8_t* d, const uint8_t* s, const uint8_t* mask, int n) {
    const int64_t bytes = int64_t{3} * n;
    auto load = [](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    auto load8 = [](const uint8_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); };
    auto merged = [](__m128i v, __m128i dv, __m128i take) {
      return _mm_or_si128(_mm_and_si128(take, v), _mm_andnot_si128(take, dv));
    };
    if (bytes >= 16) {
      const int64_t tail = bytes - 16;
      const __m128i last = merged(load(s + tail), load(d + tail), load(mask + tail));
      for (int64_t i = 0; i < tail; i += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i),
                         merged(load(s + i), load(d + i), load(mask + i)));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d + tail), last);
    } else if (bytes >= 8) {
      const int64_t tail = bytes - 8;
      const __m128i first = merged(load8(s), load8(d), load8(mask));
      const __m128i last = merged(load8(s + tail), load8(d + tail), load8(mask + tail));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(d), first);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(d + tail), last);
    } else {
      for (int x = 0; x < n; ++x)
        if (mask[3 * x]) std::memcpy(d + 3 * x, s + 3 * x, 3);
    }
  }
#endif
  CopyOp<S, D> copy;
  KeyTest<S> keyed;
  KeyRuns24 runs;
};

// Blends by the pixel's alpha (kPixelAlpha), by the constant weight (kConstAlpha), or by both
// ((pixel alpha x weight) >> 8). kKeepAlpha leaves a 32-bit destination's alpha byte alone.
#if defined(__SSE2__)
// Eight 16-bit lanes: ((s x a) >> 8) + ((dn x (255 - a)) >> N), then the field's top N bits.
template <int N>
inline __m128i BlendField8(__m128i s, __m128i dn, __m128i a, __m128i ia) {
  const __m128i c = _mm_add_epi16(_mm_srli_epi16(_mm_mullo_epi16(s, a), 8),
                                  _mm_srli_epi16(_mm_mullo_epi16(dn, ia), N));
  return _mm_and_si128(_mm_srli_epi16(c, 8 - N), _mm_set1_epi16((1 << N) - 1));
}

// Four 32-bit pixels blended by their alpha over the four at pd, alpha byte 255. Every
// product and sum stays below 65536, so 16-bit lanes give the per-channel formula exactly.
template <class LoadDest>
inline __m128i BlendPixels32From(__m128i sv, LoadDest&& loadDest) {
  const __m128i zero = _mm_setzero_si128(), c255 = _mm_set1_epi16(255);
  const __m128i alphaByte = _mm_set1_epi32(static_cast<int>(0xFF000000u));
  // Alpha 255 everywhere gives (c x 255) >> 8 = c - 1 (0 stays 0), alpha 0 the same of the
  // destination: the formula's own results, without the products.
  const int alphas = _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(sv, alphaByte), alphaByte));
  if (alphas == 0x8888)
    return _mm_or_si128(_mm_subs_epu8(sv, _mm_set1_epi8(1)), alphaByte);
  const __m128i dv = loadDest();
  if (_mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(sv, alphaByte), zero)) == 0xFFFF)
    return _mm_or_si128(_mm_subs_epu8(dv, _mm_set1_epi8(1)), alphaByte);
  auto half = [&](__m128i s, __m128i d) {
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, 0xFF), 0xFF);
    return _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, _mm_sub_epi16(c255, a))), 8);
  };
  const __m128i lo = half(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero));
  const __m128i hi = half(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero));
  return _mm_or_si128(_mm_packus_epi16(lo, hi), _mm_set1_epi32(static_cast<int>(0xFF000000u)));
}
inline __m128i BlendPixels32(__m128i sv, const uint8_t* pd) {
  return BlendPixels32From(sv, [pd] { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(pd)); });
}

// Four 24-bit pixels at pd blended by the alpha of the four 32-bit ones in sv. Each is read and
// written as four bytes, so the byte after them (the next pixel's first) must exist; it is
// written back as it was.
inline void BlendPixels24(__m128i sv, uint8_t* pd) {
  uint32_t w[4];
  for (int i = 0; i < 4; ++i) std::memcpy(&w[i], pd + 3 * i, 4);
  const __m128i dv = _mm_set_epi32(static_cast<int>(w[3]), static_cast<int>(w[2]),
                                   static_cast<int>(w[1]), static_cast<int>(w[0]));
  const __m128i low3 = _mm_set1_epi32(0x00FFFFFF);
  const __m128i out = _mm_or_si128(_mm_and_si128(BlendPixels32From(sv, [dv] { return dv; }), low3),
                                   _mm_andnot_si128(low3, dv));
  const uint32_t o0 = static_cast<uint32_t>(_mm_cvtsi128_si32(out));
  const uint32_t o1 = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(out, 4)));
  const uint32_t o2 = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(out, 8)));
  const uint32_t o3 = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(out, 12)));
  std::memcpy(pd, &o0, 4);
  std::memcpy(pd + 3, &o1, 4);
  std::memcpy(pd + 6, &o2, 4);
  std::memcpy(pd + 9, &o3, 4);
}

// Sixteen bytes of d weighed against sixteen of s by the constant weight:
// (s x a + d x (255 - a)) >> 8 per byte, exact in 16-bit lanes.
inline __m128i MixBytes(__m128i sv, __m128i dv, __m128i a, __m128i ia) {
  const __m128i zero = _mm_setzero_si128();
  auto half = [&](__m128i s, __m128i d) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(s, a), _mm_mullo_epi16(d, ia)), 8);
  };
  return _mm_packus_epi16(half(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero)),
                          half(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero)));
}
#endif

template <int S, int D, bool kDraw2, bool kPixelAlpha, bool kConstAlpha, bool kKeepAlpha,
          bool kUseKey>
struct BlendOp {
  static constexpr int kSrcBytes = BytesOf(S), kDstBytes = BytesOf(D);
  // Draw's blends of 32-bit pixels by their own alpha into 32- and 16-bit pixels run several
  // pixels at once.
  static constexpr bool kAlphaRow = S == IMGFMT_BGRA32 && kPixelAlpha && !kConstAlpha &&
                                    !kUseKey && !kDraw2 &&
                                    (D == IMGFMT_BGRA32 || D == IMGFMT_RGB565 ||
                                     D == IMGFMT_RGB555 || D == IMGFMT_BGR24);
  // 24-bit pixels weighed by the constant weight into 24-bit ones, byte by byte.
  static constexpr bool kMixRow =
      S == IMGFMT_BGR24 && D == IMGFMT_BGR24 && kConstAlpha && !kPixelAlpha && !kDraw2;
  static constexpr bool kHasRow = kAlphaRow || kMixRow;
  // Wide moves mix such rows 32 bytes at a time: every byte without a key, with one the bytes
  // of the image's drawn-byte mask (only where the image keeps it).
  static constexpr bool kHasWideMix = kMixRow;
  static constexpr bool kMixKeyed = kUseKey;
  explicit BlendOp(const DrawJob& j)
      : pPalette(j.pPalette), nAlpha(j.nAlpha), keyed(j.dwKey), keyRuns(j.dwKey) {}
  template <bool kMirror>
  void Row(uint8_t* d, const uint8_t* s, int n) const {
    int x = 0;
#if defined(__SSE2__)
    auto load = [](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    if constexpr (kMixRow) {
      if constexpr (!kMirror) {
        const __m128i a = _mm_set1_epi16(static_cast<int16_t>(nAlpha)),
                      ia = _mm_set1_epi16(static_cast<int16_t>(255 - nAlpha));
        for (; x + 16 <= n; x += 16) {
          uint64_t keyBytes = 0;
          if constexpr (kUseKey) {
            const uint64_t m = keyRuns.KeyMask16(s + 3 * x);
            if (m == KeyRuns24::kPixelStarts) continue;
            keyBytes = m | (m << 1) | (m << 2);
          }
          for (int k = 0; k < 3; ++k) {
            __m128i* pd = reinterpret_cast<__m128i*>(d + 3 * x + 16 * k);
            const __m128i dv = _mm_loadu_si128(pd);
            __m128i out = MixBytes(load(s + 3 * x + 16 * k), dv, a, ia);
            if constexpr (kUseKey) {
              const uint32_t bits = static_cast<uint32_t>(keyBytes >> (16 * k)) & 0xFFFF;
              if (bits == 0xFFFF) continue;
              if (bits != 0) {
                const __m128i keep = ByteMask16(bits);
                out = _mm_or_si128(_mm_and_si128(keep, dv), _mm_andnot_si128(keep, out));
              }
            }
            _mm_storeu_si128(pd, out);
          }
        }
      }
    } else if constexpr (D == IMGFMT_BGR24) {
      for (; x + 5 <= n; x += 4) {
        __m128i sv = load(s + (kMirror ? n - 4 - x : x) * 4);
        if constexpr (kMirror) sv = _mm_shuffle_epi32(sv, 0x1B);
        BlendPixels24(sv, d + x * 3);
      }
    } else if constexpr (D == IMGFMT_BGRA32) {
      for (; x + 4 <= n; x += 4) {
        __m128i sv = load(s + (kMirror ? n - 4 - x : x) * 4);
        if constexpr (kMirror) sv = _mm_shuffle_epi32(sv, 0x1B);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x * 4), BlendPixels32(sv, d + x * 4));
      }
    } else {
      using F = Fields16<D>;
      const __m128i ff = _mm_set1_epi32(0xFF), c255 = _mm_set1_epi16(255);
      for (; x + 8 <= n; x += 8) {
        const uint8_t* sp = s + (kMirror ? n - 8 - x : x) * 4;
        __m128i v0 = load(sp), v1 = load(sp + 16);
        if constexpr (kMirror) {
          const __m128i t = _mm_shuffle_epi32(v1, 0x1B);
          v1 = _mm_shuffle_epi32(v0, 0x1B);
          v0 = t;
        }
        auto channel = [&](int shift) {
          const __m128i c = _mm_cvtsi32_si128(shift);
          return _mm_packs_epi32(_mm_and_si128(_mm_srl_epi32(v0, c), ff),
                                 _mm_and_si128(_mm_srl_epi32(v1, c), ff));
        };
        const __m128i sb = channel(0), sg = channel(8), sr = channel(16), a = channel(24);
        const __m128i ia = _mm_sub_epi16(c255, a);
        const __m128i px = load(d + x * 2);
        const __m128i dr = _mm_and_si128(_mm_srli_epi16(px, F::kRedShift), _mm_set1_epi16(31));
        const __m128i dg = _mm_and_si128(_mm_srli_epi16(px, 5),
                                         _mm_set1_epi16((1 << F::kGreenBits) - 1));
        const __m128i db = _mm_and_si128(px, _mm_set1_epi16(31));
        const __m128i r = BlendField8<F::kRedBits>(sr, dr, a, ia);
        const __m128i g = BlendField8<F::kGreenBits>(sg, dg, a, ia);
        const __m128i b = BlendField8<5>(sb, db, a, ia);
        const __m128i out = _mm_or_si128(
            _mm_or_si128(_mm_slli_epi16(r, F::kRedShift), _mm_slli_epi16(g, 5)), b);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x * 2), out);
      }
    }
#endif
    for (; x < n; ++x) (*this)(d + x * kDstBytes, s + (kMirror ? n - 1 - x : x) * kSrcBytes);
  }
  // The same from the kept runs. Alpha 0 gives (d x 255) >> 8 (d - 1, 0 stays 0) of every
  // destination channel or field and alpha 255 the same of the source's, with the alpha byte
  // 255: runs of those take it without the products.
  // A whole row by its plan (AppendAlphaPlan), with kPlan's group size.
  static constexpr bool kHasPlan = kAlphaRow && D != IMGFMT_BGR24;
  static constexpr int kPlan = D == IMGFMT_BGRA32 ? 0 : 1;
  template <bool kWide = false>
  void PlanRow(uint8_t* d, const uint8_t* s, const uint32_t* p, const uint32_t* pEnd,
               const uint16_t* pOpaque) const {
    for (; p != pEnd; p += 3) {
      const int from = static_cast<int>(p[1]), to = from + static_cast<int>(p[2]);
      if (p[0] == RUN_CLEAR) {
        ClearSpan(d, s, from, to);
      } else if (p[0] == RUN_OPAQUE) {
        if (pOpaque) {
          const size_t bytes = static_cast<size_t>(to - from) * 2;
#if defined(DRAVOLEN_WIDE_MOVES)
          if constexpr (kWide)
            CopyBytesWide(d + from * kDstBytes, reinterpret_cast<const uint8_t*>(pOpaque), bytes);
          else
#endif
            CopyBytes(d + from * kDstBytes, reinterpret_cast<const uint8_t*>(pOpaque), bytes);
          pOpaque += to - from;
        } else {
          OpaqueSpan(d, s, from, to);
        }
      } else
        Row<false>(d + from * kDstBytes, s + from * kSrcBytes, to - from);
    }
  }
  template <bool kMirror>
  void RunRow(uint8_t* d, const uint8_t* s, int n, const uint32_t* r, const uint32_t* rEnd,
              int x0, int nRowWidth) const {
    if constexpr (kMirror || D == IMGFMT_BGR24 || kMixRow) {
      (void)r, (void)rEnd, (void)x0, (void)nRowWidth;
      Row<kMirror>(d, s, n);
    } else {
      // A mixed run is blended whole groups at a time, into the next run when the group
      // reaches past its end (the formula holds for any alpha); the next run starts after it.
      constexpr int kGroup = D == IMGFMT_BGRA32 ? 4 : 8;
      int done = 0;
      ForEachRun(r, rEnd, x0, n, nRowWidth, [&](uint32_t kind, int from, int to) {
        from = std::max(from, done);
        if (from >= to) return;
        if (kind == RUN_MIXED) {
          const int grouped = (to - from + kGroup - 1) / kGroup * kGroup;
          const int len = from + grouped <= n ? grouped : to - from;
          Row<false>(d + from * kDstBytes, s + from * kSrcBytes, len);
          done = from + len;
        } else {
          // The whole groups of the run, then its last few pixels as one blended group.
          const int whole = from + (to - from) / kGroup * kGroup;
          if (kind == RUN_CLEAR)
            ClearSpan(d, s, from, whole);
          else
            OpaqueSpan(d, s, from, whole);
          const int len = whole == to ? 0 : whole + kGroup <= n ? kGroup : to - whole;
          if (len > 0) Row<false>(d + whole * kDstBytes, s + whole * kSrcBytes, len);
          done = whole + len;
        }
      });
    }
  }
  void ClearSpan(uint8_t* d, const uint8_t* s, int x, int to) const {
#if defined(__SSE2__)
    if constexpr (D == IMGFMT_BGRA32) {
      const __m128i one = _mm_set1_epi8(1), alphaByte = _mm_set1_epi32(static_cast<int>(0xFF000000u));
      for (; x + 4 <= to; x += 4) {
        __m128i* p = reinterpret_cast<__m128i*>(d + x * 4);
        _mm_storeu_si128(p, _mm_or_si128(_mm_subs_epu8(_mm_loadu_si128(p), one), alphaByte));
      }
    } else {
      using F = Fields16<D>;
      const __m128i one = _mm_set1_epi16(1), m5 = _mm_set1_epi16(31),
                    mg = _mm_set1_epi16((1 << F::kGreenBits) - 1);
      for (; x + 8 <= to; x += 8) {
        __m128i* p = reinterpret_cast<__m128i*>(d + x * 2);
        const __m128i px = _mm_loadu_si128(p);
        const __m128i rr = _mm_subs_epu16(_mm_and_si128(_mm_srli_epi16(px, F::kRedShift), m5), one);
        const __m128i gg = _mm_subs_epu16(_mm_and_si128(_mm_srli_epi16(px, 5), mg), one);
        const __m128i bb = _mm_subs_epu16(_mm_and_si128(px, m5), one);
        _mm_storeu_si128(p, _mm_or_si128(_mm_or_si128(_mm_slli_epi16(rr, F::kRedShift),
                                                      _mm_slli_epi16(gg, 5)), bb));
      }
    }
#endif
    for (; x < to; ++x) (*this)(d + x * kDstBytes, s + x * kSrcBytes);
  }
  void OpaqueSpan(uint8_t* d, const uint8_t* s, int x, int to) const {
#if defined(__SSE2__)
    const __m128i one = _mm_set1_epi8(1);
    if constexpr (D == IMGFMT_BGRA32) {
      const __m128i alphaByte = _mm_set1_epi32(static_cast<int>(0xFF000000u));
      for (; x + 4 <= to; x += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x * 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x * 4),
                         _mm_or_si128(_mm_subs_epu8(sv, one), alphaByte));
      }
    } else {
      using F = Fields16<D>;
      // Per 32-bit lane: the field value of each channel of (s x 255) >> 8.
      auto fields = [](__m128i v) {
        const __m128i b = _mm_srli_epi32(_mm_and_si128(v, _mm_set1_epi32(0xFF)), 3);
        const __m128i g = _mm_slli_epi32(
            _mm_srli_epi32(_mm_and_si128(v, _mm_set1_epi32(0xFF00)), 16 - F::kGreenBits), 5);
        const __m128i r = _mm_slli_epi32(
            _mm_srli_epi32(_mm_and_si128(v, _mm_set1_epi32(0xFF0000)), 19), F::kRedShift);
        const __m128i w = _mm_or_si128(_mm_or_si128(r, g), b);
        return _mm_srai_epi32(_mm_slli_epi32(w, 16), 16);  // packs takes it back whole
      };
      for (; x + 8 <= to; x += 8) {
        const __m128i v0 = _mm_subs_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x * 4)), one);
        const __m128i v1 =
            _mm_subs_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + x * 4 + 16)), one);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + x * 2),
                         _mm_packs_epi32(fields(v0), fields(v1)));
      }
    }
#endif
    for (; x < to; ++x) (*this)(d + x * kDstBytes, s + x * kSrcBytes);
  }
  void operator()(uint8_t* d, const uint8_t* s) const {
    if constexpr (kUseKey) {
      if (keyed(s)) return;
    }
    uint32_t a;
    if constexpr (kPixelAlpha && kConstAlpha)
      a = (SourceAlpha<S>(s) * nAlpha) >> 8;
    else if constexpr (kPixelAlpha)
      a = SourceAlpha<S>(s);
    else
      a = nAlpha;
    if constexpr (D == IMGFMT_PAL8) {
      d[0] = GetBlendedPaletteIndex(s[0], d[0], static_cast<uint8_t>(a));
    } else {
      const Rgb c = SourceColor<S>(s, pPalette);
      if constexpr (D == IMGFMT_RGB565 || D == IMGFMT_RGB555) {
        Blend16<D, kDraw2>(d, c, a);
      } else {
        d[0] = static_cast<uint8_t>((c.b * a + d[0] * (255 - a)) >> 8);
        d[1] = static_cast<uint8_t>((c.g * a + d[1] * (255 - a)) >> 8);
        d[2] = static_cast<uint8_t>((c.r * a + d[2] * (255 - a)) >> 8);
        if constexpr (D == IMGFMT_BGRA32 && !kKeepAlpha) d[3] = 255;
      }
    }
  }
#if defined(__SSE2__)
  // 32-bit pixels into 24-bit ones from the image's colours and alphas in 24-bit order: every
  // byte blended the same way, sixteen at a time, with no reordering of bytes. The last sixteen
  // overlap the ones before, so they are worked out from the destination as it was and stored
  // last; rows shorter than sixteen bytes in two halves of eight the same way.
  static constexpr bool kHasTable24 =
      S == IMGFMT_BGRA32 && D == IMGFMT_BGR24 && kPixelAlpha && !kUseKey && !kDraw2;
  static constexpr bool kTable24Weighed = kConstAlpha;  // the alphas weighed by nAlpha
  static void Table24Row(uint8_t* d, const uint8_t* c, const uint8_t* a, int n, uint32_t nAlpha) {
    const int64_t bytes = int64_t{3} * n;
    const __m128i zero = _mm_setzero_si128(), c255 = _mm_set1_epi16(255),
                  weight = _mm_set1_epi16(static_cast<int16_t>(nAlpha));
    auto half = [&](__m128i cv, __m128i av, __m128i dv) {
      if constexpr (kConstAlpha) av = _mm_srli_epi16(_mm_mullo_epi16(av, weight), 8);
      return _mm_srli_epi16(
          _mm_add_epi16(_mm_mullo_epi16(cv, av), _mm_mullo_epi16(dv, _mm_sub_epi16(c255, av))), 8);
    };
    auto load = [](const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    auto load8 = [](const uint8_t* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); };
    auto blend16 = [&](int64_t i) {
      const __m128i cv = load(c + i), av = load(a + i), dv = load(d + i);
      return _mm_packus_epi16(
          half(_mm_unpacklo_epi8(cv, zero), _mm_unpacklo_epi8(av, zero), _mm_unpacklo_epi8(dv, zero)),
          half(_mm_unpackhi_epi8(cv, zero), _mm_unpackhi_epi8(av, zero), _mm_unpackhi_epi8(dv, zero)));
    };
    auto blend8 = [&](int64_t i) {
      const __m128i v = half(_mm_unpacklo_epi8(load8(c + i), zero),
                             _mm_unpacklo_epi8(load8(a + i), zero),
                             _mm_unpacklo_epi8(load8(d + i), zero));
      return _mm_packus_epi16(v, v);
    };
    if (bytes >= 16) {
      const bool overlap = bytes % 16 != 0;
      const __m128i last = overlap ? blend16(bytes - 16) : zero;
      for (int64_t i = 0; i + 16 <= bytes; i += 16)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), blend16(i));
      if (overlap) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + bytes - 16), last);
    } else if (bytes >= 8) {
      const __m128i first = blend8(0), last = blend8(bytes - 8);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(d), first);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(d + bytes - 8), last);
    } else {
      for (int64_t i = 0; i < bytes; ++i) {
        uint32_t w = a[i];
        if constexpr (kConstAlpha) w = (w * nAlpha) >> 8;
        d[i] = static_cast<uint8_t>((c[i] * w + d[i] * (255 - w)) >> 8);
      }
    }
  }
#endif
  const uint32_t* pPalette;
  uint32_t nAlpha;
  KeyTest<S> keyed;
  KeyRuns24 keyRuns;  // 24-bit keyed sources, sixteen pixels at a time
};

// The opaque runs of the eight-pixel plan of rows of 32-bit pixels, each as OpaqueSpan writes
// it into a 16-bit destination of format D (it reads no destination pixel), appended row after
// row; starts gets a row's first index, and one past the last row's end.
template <int D>
void AppendOpaque16(const uint8_t* pPixels, int64_t nPitch, int nHeight, const uint32_t* pPlan,
                    const uint32_t* pStarts, std::vector<uint16_t>& out,
                    std::vector<uint32_t>& starts) {
  const DrawJob job;
  const BlendOp<IMGFMT_BGRA32, D, false, true, false, false, false> op(job);
  for (int y = 0; y < nHeight; ++y) {
    starts.push_back(static_cast<uint32_t>(out.size()));
    const uint8_t* pRow = pPixels + nPitch * y;
    for (const uint32_t* p = pPlan + 3 * pStarts[y]; p != pPlan + 3 * pStarts[y + 1]; p += 3) {
      if (p[0] != RUN_OPAQUE) continue;
      const size_t at = out.size();
      out.resize(at + p[2]);
      op.OpaqueSpan(reinterpret_cast<uint8_t*>(out.data() + at), pRow + int64_t{4} * p[1], 0,
                    static_cast<int>(p[2]));
    }
  }
  starts.push_back(static_cast<uint32_t>(out.size()));
}

// ---- Loops compiled for wide moves, chosen at run time (see CopyBytesWide).

#if defined(DRAVOLEN_WIDE_MOVES)
// rowBytes of every row of the block, the areas apart (DrawBlock's same-format copy, wide).
WIDE_MOVES_CODE void CopyRowsWide(const DrawJob& j, size_t rowBytes) {
  const uint8_t* pSrcRow = j.pSrc;
  uint8_t* pDstRow = j.pDst;
  for (int y = 0; y < j.nHeight; ++y, pSrcRow += j.nSrcPitch, pDstRow += j.nDstPitch)
    CopyBytesWide(pDstRow, pSrcRow, rowBytes);
}

// n bytes from s to d, the areas apart, 64 KB at a time. The library's copy moves such pieces
// with a string instruction that some processors run at a fraction of their speed when the two
// areas are not aligned alike (a picture's rows into the frame).
WIDE_MOVES_CODE void CopyAreaWide(uint8_t* d, const uint8_t* s, size_t n) {
  constexpr size_t kPiece = 64 * 1024;
  for (size_t at = 0; at < n; at += kPiece) CopyBytesWide(d + at, s + at, std::min(kPiece, n - at));
}

// The drawn spans of every row of a block of whole rows (KeyOp's SpanRow, wide).
WIDE_MOVES_CODE void SpanRowsWide(const DrawJob& j) {
  const uint8_t* pSrcRow = j.pSrc;
  uint8_t* pDstRow = j.pDst;
  if (j.pSpanBytes) {
    const uint8_t* s = j.pSpanBytes + j.pSpanByteStarts[0];
    for (int y = 0; y < j.nHeight; ++y, pDstRow += j.nDstPitch) {
      const uint32_t* pEnd = j.pSpans + 2 * j.pSpanStarts[y + 1];
      for (const uint32_t* p = j.pSpans + 2 * j.pSpanStarts[y]; p != pEnd; s += p[1], p += 2)
        CopyBytesWide(pDstRow + p[0], s, p[1]);
    }
    return;
  }
  for (int y = 0; y < j.nHeight; ++y, pSrcRow += j.nSrcPitch, pDstRow += j.nDstPitch) {
    const uint32_t* pEnd = j.pSpans + 2 * j.pSpanStarts[y + 1];
    for (const uint32_t* p = j.pSpans + 2 * j.pSpanStarts[y]; p != pEnd; p += 2)
      CopyBytesWide(pDstRow + p[0], pSrcRow + p[0], p[1]);
  }
}

// 32-bit rows packed into 24-bit ones (CopyOp's PackRow, wide): eight pixels at a time, each
// lane's four pixels gathered into its low twelve bytes and the two lanes' twelve joined. Exactly
// the row's bytes are read and written: the rest of a row goes through PackRow.
WIDE_MOVES_CODE void PackRowsWide(const DrawJob& j) {
  const __m256i gather = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1,
                                          0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
  const __m256i join = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 3, 7);
  const uint8_t* pSrcRow = j.pSrc;
  uint8_t* pDstRow = j.pDst;
  for (int y = 0; y < j.nHeight; ++y, pSrcRow += j.nSrcPitch, pDstRow += j.nDstPitch) {
    const uint8_t* s = pSrcRow;
    uint8_t* d = pDstRow;
    int x = 0;
    for (; x + 8 <= j.nWidth; x += 8, s += 32, d += 24) {
      const __m256i v = _mm256_permutevar8x32_epi32(
          _mm256_shuffle_epi8(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(s)), gather),
          join);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm256_castsi256_si128(v));
      _mm_storel_epi64(reinterpret_cast<__m128i*>(d + 16), _mm256_extracti128_si256(v, 1));
    }
    CopyOp<IMGFMT_BGRA32, IMGFMT_BGR24>::PackRow(d, s, j.nWidth - x);
  }
}

// Weights for 32 bytes as the byte pairs (w, 255 - w) BlendBytesWide multiplies by: lo for the
// bytes 0-7 and 16-23 of the 32, hi for 8-15 and 24-31 (the unpacks' halves of each lane).
struct WeightPairs {
  __m256i lo, hi;
};

// One weight for every byte.
WIDE_MOVES_CODE inline WeightPairs ConstantPairs(uint32_t w) {
  const __m256i p = _mm256_set1_epi16(static_cast<int16_t>(w | ((255 - w) << 8)));
  return {p, p};
}

// Each byte's own weight.
WIDE_MOVES_CODE inline WeightPairs PairsOf(__m256i w) {
  const __m256i iw = _mm256_xor_si256(w, _mm256_set1_epi8(-1));  // 255 - w
  return {_mm256_unpacklo_epi8(w, iw), _mm256_unpackhi_epi8(w, iw)};
}

// Each byte's alpha weighed by the constant weight first: (a x weight) >> 8.
WIDE_MOVES_CODE inline WeightPairs WeighedPairsOf(__m256i a, __m256i weight) {
  const __m256i zero = _mm256_setzero_si256(), ff = _mm256_set1_epi16(0xFF);
  const __m256i lo =
      _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(a, zero), weight), 8);
  const __m256i hi =
      _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(a, zero), weight), 8);
  return {_mm256_or_si256(lo, _mm256_slli_epi16(_mm256_xor_si256(lo, ff), 8)),
          _mm256_or_si256(hi, _mm256_slli_epi16(_mm256_xor_si256(hi, ff), 8))};
}

// 32 bytes of colour c over 32 of the destination d: (c x w + d x (255 - w)) >> 8 per byte, the
// formula of the 16-byte loops exactly. The multiply-add takes unsigned bytes times signed ones,
// so c and d enter less 128: c x w + d x (255 - w) = (c - 128) x w + (d - 128) x (255 - w) +
// 128 x 255, whose two products sum to -32640 .. 32385 (never saturated), and 128 x 255 added
// back gives the exact 0 .. 65025 in an unsigned 16-bit lane. The pack puts each lane's halves
// back in order.
WIDE_MOVES_CODE inline __m256i BlendBytesWide(__m256i c, __m256i d, const WeightPairs& w) {
  const __m256i bias = _mm256_set1_epi8(-128), back = _mm256_set1_epi16(128 * 255);
  const __m256i cs = _mm256_xor_si256(c, bias), ds = _mm256_xor_si256(d, bias);
  const __m256i lo = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_maddubs_epi16(w.lo, _mm256_unpacklo_epi8(cs, ds)), back), 8);
  const __m256i hi = _mm256_srli_epi16(
      _mm256_add_epi16(_mm256_maddubs_epi16(w.hi, _mm256_unpackhi_epi8(cs, ds)), back), 8);
  return _mm256_packus_epi16(lo, hi);
}

WIDE_MOVES_CODE inline __m256i Load32(const uint8_t* p) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// A row of `bytes` (32 or more) worked out 32 bytes at a time by step(i), each output byte from
// the bytes at its own place: the last 32 overlap the ones before, so they are worked out from
// the destination before any byte of the row is stored, and stored last.
template <class Step>
WIDE_MOVES_CODE inline void Row32Wide(uint8_t* d, int64_t bytes, const Step& step) {
  const bool overlap = bytes % 32 != 0;
  const __m256i last = overlap ? step(bytes - 32) : _mm256_setzero_si256();
  for (int64_t i = 0; i + 32 <= bytes; i += 32)
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), step(i));
  if (overlap) _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + bytes - 32), last);
}

// The rows of j's block, each row's destination asked for a few rows ahead: rows of 32 bytes or
// more by Row32Wide with rows.Step(y, pDstRow), shorter ones by rows.Narrow(y, pDstRow).
template <class Rows>
WIDE_MOVES_CODE void BlockRowsWide(const DrawJob& j, const Rows& rows) {
  const int64_t bytes = int64_t{3} * j.nWidth;
  uint8_t* pDstRow = j.pDst;
  for (int y = 0; y < j.nHeight; ++y, pDstRow += j.nDstPitch) {
    PrefetchAhead(j, pDstRow, y, bytes);
    if (bytes < 32)
      rows.Narrow(y, pDstRow);
    else
      Row32Wide(pDstRow, bytes, rows.Step(y, pDstRow));
  }
}

// Steps of Row32Wide for a row, and the rows they make: colours c and alphas a of the tables
// (weighed by the constant weight when kWeighed), source bytes s weighed by the constant weight,
// and either of the latter two kept only where the drawn-byte mask is set.
template <bool kWeighed>
struct TableStep {
  const uint8_t *c, *a, *d;
  __m256i weight;
  WIDE_MOVES_CODE __m256i operator()(int64_t i) const {
    const __m256i av = Load32(a + i);
    return BlendBytesWide(Load32(c + i), Load32(d + i),
                          kWeighed ? WeighedPairsOf(av, weight) : PairsOf(av));
  }
};
struct MixStep {
  const uint8_t *s, *d;
  WeightPairs w;
  WIDE_MOVES_CODE __m256i operator()(int64_t i) const {
    return BlendBytesWide(Load32(s + i), Load32(d + i), w);
  }
};
struct MaskedMixStep {
  const uint8_t *s, *d, *mask;
  WeightPairs w;
  WIDE_MOVES_CODE __m256i operator()(int64_t i) const {
    const __m256i dv = Load32(d + i);
    return _mm256_blendv_epi8(dv, BlendBytesWide(Load32(s + i), dv, w), Load32(mask + i));
  }
};
struct MaskedCopyStep {
  const uint8_t *s, *d, *mask;
  WIDE_MOVES_CODE __m256i operator()(int64_t i) const {
    return _mm256_blendv_epi8(Load32(d + i), Load32(s + i), Load32(mask + i));
  }
};

// Row y's source row and table row (colours, alphas or mask) of j's block.
inline const uint8_t* SourceRow(const DrawJob& j, int y) { return j.pSrc + y * j.nSrcPitch; }
inline const uint8_t* TableRow(const DrawJob& j, const uint8_t* pTable, int y) {
  return pTable + y * j.nTablePitch;
}

// 32-bit pixels blended into 24-bit ones from the colour and alpha tables (BlendOp's Table24Row).
template <class Op>
struct TableRows {
  const DrawJob& j;
  __m256i weight;
  void Narrow(int y, uint8_t* d) const {
    Op::Table24Row(d, TableRow(j, j.pColour24, y), TableRow(j, j.pAlpha24, y), j.nWidth, j.nAlpha);
  }
  WIDE_MOVES_CODE TableStep<Op::kTable24Weighed> Step(int y, uint8_t* d) const {
    return {TableRow(j, j.pColour24, y), TableRow(j, j.pAlpha24, y), d, weight};
  }
};

// 24-bit pixels weighed into 24-bit ones by the constant weight (BlendOp's Row): without a key
// every byte, with one only the bytes the image's drawn-byte mask sets.
template <class Op>
struct MixRows {
  const DrawJob& j;
  const Op& op;
  WeightPairs w;
  void Narrow(int y, uint8_t* d) const { op.template Row<false>(d, SourceRow(j, y), j.nWidth); }
  WIDE_MOVES_CODE MixStep Step(int y, uint8_t* d) const { return {SourceRow(j, y), d, w}; }
};
template <class Op>
struct MaskedMixRows : MixRows<Op> {
  WIDE_MOVES_CODE MaskedMixStep Step(int y, uint8_t* d) const {
    return {SourceRow(this->j, y), d, TableRow(this->j, this->j.pDrawnMask, y), this->w};
  }
};

// Keyed 24-bit pixels into 24-bit ones by the image's drawn-byte mask (KeyOp's DrawnMaskRow).
template <class Op>
struct DrawnMaskRows {
  const DrawJob& j;
  void Narrow(int y, uint8_t* d) const {
    Op::DrawnMaskRow(d, SourceRow(j, y), TableRow(j, j.pDrawnMask, y), j.nWidth);
  }
  WIDE_MOVES_CODE MaskedCopyStep Step(int y, uint8_t* d) const {
    return {SourceRow(j, y), d, TableRow(j, j.pDrawnMask, y)};
  }
};

template <class Op>
WIDE_MOVES_CODE void Table24RowsWide(const DrawJob& j) {
  BlockRowsWide(j, TableRows<Op>{j, _mm256_set1_epi16(static_cast<int16_t>(j.nAlpha))});
}

// Keyed rows take the mask where the image keeps it (BlockLoop sends them here only then).
template <class Op>
WIDE_MOVES_CODE void MixRowsWide(const DrawJob& j) {
  const Op op(j);
  const MixRows<Op> rows{j, op, ConstantPairs(j.nAlpha)};
  if (Op::kMixKeyed && j.pDrawnMask)
    BlockRowsWide(j, MaskedMixRows<Op>{rows});
  else
    BlockRowsWide(j, rows);
}

template <class Op>
WIDE_MOVES_CODE void DrawnMaskRowsWide(const DrawJob& j) {
  BlockRowsWide(j, DrawnMaskRows<Op>{j});
}

// A block of whole rows blended by their plans (BlendOp's PlanRow), everything it calls
// compiled into it.
template <class Op>
WIDE_MOVES_CODE __attribute__((flatten)) void PlanRowsWide(const DrawJob& j) {
  const Op op(j);
  const uint8_t* pSrcRow = j.pSrc;
  uint8_t* pDstRow = j.pDst;
  const uint32_t* pPlan = j.pPlans[Op::kPlan];
  const uint32_t* pStarts = j.pPlanStarts[Op::kPlan];
  for (int y = 0; y < j.nHeight; ++y, pSrcRow += j.nSrcPitch, pDstRow += j.nDstPitch)
    op.template PlanRow<true>(pDstRow, pSrcRow, pPlan + 3 * pStarts[y], pPlan + 3 * pStarts[y + 1],
                              j.pOpaque16 ? j.pOpaque16 + j.pOpaque16Starts[y] : nullptr);
}
#endif

// ---- Loops

template <class Op>
constexpr bool HasRow() {
  if constexpr (requires { Op::kHasRow; })
    return Op::kHasRow;
  else
    return false;
}

template <class Op>
constexpr bool HasSpans() {
  if constexpr (requires { Op::kHasSpans; })
    return Op::kHasSpans;
  else
    return false;
}

template <class Op>
constexpr bool HasPlan() {
  if constexpr (requires { Op::kHasPlan; })
    return Op::kHasPlan;
  else
    return false;
}

template <class Op>
constexpr bool HasDrawnMask() {
  if constexpr (requires { Op::kHasDrawnMask; })
    return Op::kHasDrawnMask;
  else
    return false;
}

template <class Op>
constexpr bool HasPackRow() {
  if constexpr (requires { Op::kHasPackRow; })
    return Op::kHasPackRow;
  else
    return false;
}

template <class Op>
constexpr bool HasWideMix() {
  if constexpr (requires { Op::kHasWideMix; })
    return Op::kHasWideMix;
  else
    return false;
}

template <class Op>
constexpr bool HasTable24() {
  if constexpr (requires { Op::kHasTable24; })
    return Op::kHasTable24;
  else
    return false;
}

template <class Op, bool kMirror>
void BlockLoop(const DrawJob& j) {
  if constexpr (HasSpans<Op>() && !kMirror) {
    if (j.pSpanStarts) {
#if defined(DRAVOLEN_WIDE_MOVES)
      if (HasWideMoves()) return SpanRowsWide(j);
#endif
      const uint8_t* pSrcRow = j.pSrc;
      uint8_t* pDstRow = j.pDst;
      for (int y = 0; y < j.nHeight; ++y, pSrcRow += j.nSrcPitch, pDstRow += j.nDstPitch)
        Op::SpanRow(pDstRow, pSrcRow, j.pSpans + 2 * j.pSpanStarts[y],
                    j.pSpans + 2 * j.pSpanStarts[y + 1]);
      return;
    }
  }
#if defined(__SSE2__)
  if constexpr (HasDrawnMask<Op>() && !kMirror) {
    if (j.pDrawnMask) {
#if defined(DRAVOLEN_WIDE_MOVES)
      if (HasWideMoves()) return DrawnMaskRowsWide<Op>(j);
#endif
      const uint8_t* pSrcRow = j.pSrc;
      const uint8_t* pMask = j.pDrawnMask;
      uint8_t* pDstRow = j.pDst;
      for (int y = 0; y < j.nHeight;
           ++y, pSrcRow += j.nSrcPitch, pDstRow += j.nDstPitch, pMask += j.nTablePitch)
        Op::DrawnMaskRow(pDstRow, pSrcRow, pMask, j.nWidth);
      return;
    }
  }
#endif
#if defined(__SSE2__)
  if constexpr (HasTable24<Op>() && !kMirror) {
    if (j.pColour24) {
#if defined(DRAVOLEN_WIDE_MOVES)
      if (HasWideMoves()) return Table24RowsWide<Op>(j);
#endif
      const uint8_t* pColour = j.pColour24;
      const uint8_t* pAlpha = j.pAlpha24;
      uint8_t* pDstRow = j.pDst;
      for (int y = 0; y < j.nHeight; ++y, pDstRow += j.nDstPitch, pColour += j.nTablePitch,
               pAlpha += j.nTablePitch)
        Op::Table24Row(pDstRow, pColour, pAlpha, j.nWidth, j.nAlpha);
      return;
    }
  }
#endif
#if defined(DRAVOLEN_WIDE_MOVES)
  if constexpr (HasPackRow<Op>() && !kMirror) {
    if (HasWideMoves()) return PackRowsWide(j);
  }
  if constexpr (HasWideMix<Op>() && !kMirror) {
    if (HasWideMoves() && (!Op::kMixKeyed || j.pDrawnMask)) return MixRowsWide<Op>(j);
  }
#endif
  const Op op(j);
  const uint8_t* pSrcRow = j.pSrc;
  uint8_t* pDstRow = j.pDst;
  if constexpr (HasPlan<Op>() && !kMirror) {
    if (const uint32_t* pStarts = j.pPlanStarts[Op::kPlan]) {
#if defined(DRAVOLEN_WIDE_MOVES)
      if constexpr (Op::kPlan == 1) {
        if (HasWideMoves()) return PlanRowsWide<Op>(j);
      }
#endif
      const uint32_t* pPlan = j.pPlans[Op::kPlan];
      for (int y = 0; y < j.nHeight; ++y, pSrcRow += j.nSrcPitch, pDstRow += j.nDstPitch)
        op.PlanRow(pDstRow, pSrcRow, pPlan + 3 * pStarts[y], pPlan + 3 * pStarts[y + 1],
                   j.pOpaque16 ? j.pOpaque16 + j.pOpaque16Starts[y] : nullptr);
      return;
    }
  }
  for (int y = 0; y < j.nHeight; ++y, pSrcRow += j.nSrcPitch, pDstRow += j.nDstPitch) {
    if constexpr (HasRow<Op>()) {
      if (j.pRowStarts)
        op.template RunRow<kMirror>(pDstRow, pSrcRow, j.nWidth, j.pRuns + j.pRowStarts[y],
                                    j.pRuns + j.pRowStarts[y + 1], j.nRunX0, j.nRunRowWidth);
      else
        op.template Row<kMirror>(pDstRow, pSrcRow, j.nWidth);
      continue;
    }
    if constexpr (HasPackRow<Op>() && !kMirror) {
      Op::PackRow(pDstRow, pSrcRow, j.nWidth);
      continue;
    }
    uint8_t* d = pDstRow;
    for (int x = 0; x < j.nWidth; ++x, d += Op::kDstBytes) {
      const int col = kMirror ? j.nWidth - 1 - x : x;
      op(d, pSrcRow + static_cast<int64_t>(col) * Op::kSrcBytes);
    }
  }
}

template <class Op>
void ScaledLoop(const DrawJob& j) {
  const Op op(j);
  uint8_t* pDstRow = j.pDst;
  for (int y = 0; y < j.nHeight; ++y, pDstRow += j.nDstPitch) {
    const uint8_t* pSrcRow = j.pSrc + j.pRows[y] * j.nSrcPitch;
    uint8_t* d = pDstRow;
    for (int x = 0; x < j.nWidth; ++x, d += Op::kDstBytes)
      op(d, pSrcRow + static_cast<int64_t>(j.pCols[x]) * Op::kSrcBytes);
  }
}

using LoopFn = void (*)(const DrawJob&);
struct Loops {
  LoopFn block;
  LoopFn mirrored;
  LoopFn scaled;
};

template <class Op>
constexpr Loops kLoops = {&BlockLoop<Op, false>, &BlockLoop<Op, true>, &ScaledLoop<Op>};

// ---- The members: which (style, source, destination) combinations exist

constexpr unsigned Bit(int nFormat) { return 1u << (nFormat / 5); }
constexpr unsigned k8 = Bit(IMGFMT_PAL8);
constexpr unsigned k16 = Bit(IMGFMT_RGB565) | Bit(IMGFMT_RGB555);
constexpr unsigned k24 = Bit(IMGFMT_BGR24);
constexpr unsigned k32 = Bit(IMGFMT_BGRA32);

template <int S>
struct CopyFamily {
  template <int D>
  using At = CopyOp<S, D>;
};
template <int S>
struct KeyFamily {
  template <int D>
  using At = KeyOp<S, D>;
};
template <int S, bool kDraw2>
struct AlphaFamily {
  template <int D>
  using At = BlendOp<S, D, kDraw2, true, false, false, false>;
};
template <int S, bool kUseKey>
struct TranslucentFamily {
  static constexpr bool kIs32 = S == IMGFMT_BGRA32;
  template <int D>
  using At = BlendOp<S, D, false, kIs32, true, kIs32, kUseKey>;
};

// The loops of Family for the destination format when kMask allows it, else null.
template <class Family, unsigned kMask>
const Loops* ForDest(int nDest) {
  switch (nDest) {
    case IMGFMT_PAL8:
      if constexpr ((kMask & Bit(IMGFMT_PAL8)) != 0)
        return &kLoops<typename Family::template At<IMGFMT_PAL8>>;
      break;
    case IMGFMT_RGB565:
      if constexpr ((kMask & Bit(IMGFMT_RGB565)) != 0)
        return &kLoops<typename Family::template At<IMGFMT_RGB565>>;
      break;
    case IMGFMT_RGB555:
      if constexpr ((kMask & Bit(IMGFMT_RGB555)) != 0)
        return &kLoops<typename Family::template At<IMGFMT_RGB555>>;
      break;
    case IMGFMT_BGR24:
      if constexpr ((kMask & Bit(IMGFMT_BGR24)) != 0)
        return &kLoops<typename Family::template At<IMGFMT_BGR24>>;
      break;
    case IMGFMT_BGRA32:
      if constexpr ((kMask & Bit(IMGFMT_BGRA32)) != 0)
        return &kLoops<typename Family::template At<IMGFMT_BGRA32>>;
      break;
    default:
      break;
  }
  return nullptr;
}

// Draw and Draw2 share most members; Draw2 has no 32-bit -> 24-bit copy and no translucent
// 32-bit source, but mirrors 8-bit -> 8-bit copies.
const Loops* SelectMember(int nStyle, int nSrc, int nDest, bool bDraw2, bool bUsesKey) {
  switch (nStyle) {
    case DRAWSTYLE_COPY:
    case DRAWSTYLE_COPY_MIRRORED:
      if (nSrc == IMGFMT_PAL8) {
        if (nDest == IMGFMT_PAL8 && nStyle == DRAWSTYLE_COPY_MIRRORED && !bDraw2) return nullptr;
        return ForDest<CopyFamily<IMGFMT_PAL8>, k8 | k16 | k24 | k32>(nDest);
      }
      if (nSrc == IMGFMT_BGR24) return ForDest<CopyFamily<IMGFMT_BGR24>, k16 | k24 | k32>(nDest);
      if (nSrc == IMGFMT_BGRA32) {
        return bDraw2 ? ForDest<CopyFamily<IMGFMT_BGRA32>, k32>(nDest)
                      : ForDest<CopyFamily<IMGFMT_BGRA32>, k24 | k32>(nDest);
      }
      return nullptr;
    case DRAWSTYLE_COLORKEY:
    case DRAWSTYLE_COLORKEY_MIRRORED:
      if (nSrc == IMGFMT_PAL8) return ForDest<KeyFamily<IMGFMT_PAL8>, k8 | k16 | k24 | k32>(nDest);
      if (nSrc == IMGFMT_BGR24) return ForDest<KeyFamily<IMGFMT_BGR24>, k16 | k24 | k32>(nDest);
      return nullptr;
    case DRAWSTYLE_ALPHA:
    case DRAWSTYLE_ALPHA_MIRRORED:
      if (nSrc == IMGFMT_PAL8A8) {
        return bDraw2 ? ForDest<AlphaFamily<IMGFMT_PAL8A8, true>, k8 | k16 | k24 | k32>(nDest)
                      : ForDest<AlphaFamily<IMGFMT_PAL8A8, false>, k8 | k16 | k24 | k32>(nDest);
      }
      if (nSrc == IMGFMT_BGRA32) {
        return bDraw2 ? ForDest<AlphaFamily<IMGFMT_BGRA32, true>, k16 | k24 | k32>(nDest)
                      : ForDest<AlphaFamily<IMGFMT_BGRA32, false>, k16 | k24 | k32>(nDest);
      }
      return nullptr;
    case DRAWSTYLE_TRANSLUCENT:
    case DRAWSTYLE_TRANSLUCENT_MIRRORED:
      if (nSrc == IMGFMT_PAL8) {
        return bUsesKey ? ForDest<TranslucentFamily<IMGFMT_PAL8, true>, k8 | k24 | k32>(nDest)
                        : ForDest<TranslucentFamily<IMGFMT_PAL8, false>, k8 | k24 | k32>(nDest);
      }
      if (nSrc == IMGFMT_BGR24) {
        return bUsesKey ? ForDest<TranslucentFamily<IMGFMT_BGR24, true>, k24 | k32>(nDest)
                        : ForDest<TranslucentFamily<IMGFMT_BGR24, false>, k24 | k32>(nDest);
      }
      if (nSrc == IMGFMT_BGRA32 && !bDraw2)
        return ForDest<TranslucentFamily<IMGFMT_BGRA32, false>, k24 | k32>(nDest);
      return nullptr;
    default:
      return nullptr;
  }
}

bool IsTranslucent(int nStyle) {
  return nStyle == DRAWSTYLE_TRANSLUCENT || nStyle == DRAWSTYLE_TRANSLUCENT_MIRRORED;
}
bool IsBlending(int nStyle) {
  return nStyle >= DRAWSTYLE_ALPHA && nStyle <= DRAWSTYLE_TRANSLUCENT_MIRRORED;
}

// Whether the chosen member can run on this image and destination: a destination, the opacity of
// the translucent styles, pixels, and for palette sources their palette (also for the blend table
// of 8-bit destinations). S_OK, or the failure to answer.
HRESULT CheckInputs(const CMyImage& img, const uint8_t* pDest, int nDest, int nStyle,
                    const float* pfOpacity) {
  if (!pDest) return E_POINTER;
  if (IsTranslucent(nStyle) && !pfOpacity) return E_POINTER;
  if (!img.m_pPixels) return E_FAIL;
  const bool needsPalette =
      IsPaletted(img.m_nFormat) && (nDest != IMGFMT_PAL8 || IsBlending(nStyle));
  if (needsPalette && !img.m_pPalette) return E_FAIL;
  return S_OK;
}

}  // namespace

void SetImageWideMoves(bool bAllowed) { g_bWideMovesAllowed = bAllowed; }

uint8_t GetBlendedPaletteIndex(uint8_t bySrc, uint8_t byDest, uint8_t byAlpha) {
  return g_abyPaletteBlendTable[(uint32_t{bySrc} << 13) | (uint32_t{byDest} << 5) | (byAlpha >> 3)];
}

void BuildPaletteBlendTable(const uint32_t* pPalette) {
  if (!pPalette) return;
  // Nearest palette entry per cell of a 64 x 64 x 64 colour cube, found when first needed.
  std::vector<int16_t> cube(64 * 64 * 64, -1);
  auto nearest = [&](uint32_t r, uint32_t g, uint32_t b) -> uint8_t {
    const uint32_t cell = ((r >> 2) << 12) | ((g >> 2) << 6) | (b >> 2);
    if (cube[cell] < 0) {
      const uint32_t centre = MakeColorValue((r & ~3u) + 2, (g & ~3u) + 2, (b & ~3u) + 2);
      int best = 0, bestDistance = INT32_MAX;
      for (int i = 0; i < IMAGE_PALETTE_ENTRIES; ++i) {
        const int distance = GetColorDistanceSquared(pPalette[i], centre);
        if (distance < bestDistance) {
          best = i;
          bestDistance = distance;
        }
      }
      cube[cell] = static_cast<int16_t>(best);
    }
    return static_cast<uint8_t>(cube[cell]);
  };
  for (uint32_t s = 0; s < 256; ++s) {
    const uint32_t sc = pPalette[s];
    for (uint32_t d = 0; d < 256; ++d) {
      const uint32_t dc = pPalette[d];
      uint8_t* pEntry = g_abyPaletteBlendTable + ((s << 13) | (d << 5));
      pEntry[0] = static_cast<uint8_t>(d);
      pEntry[31] = static_cast<uint8_t>(s);
      for (uint32_t k = 1; k < 31; ++k) {
        const uint32_t a = 8 * k + 4;  // the middle of the weights that share the entry
        auto mix = [&](uint32_t x, uint32_t y) { return (x * a + y * (255 - a)) >> 8; };
        pEntry[k] = nearest(mix(ColorRed(sc), ColorRed(dc)), mix(ColorGreen(sc), ColorGreen(dc)),
                            mix(ColorBlue(sc), ColorBlue(dc)));
      }
    }
  }
  std::memcpy(g_aBlendTablePalette, pPalette, sizeof g_aBlendTablePalette);
  g_bBlendTableFilled = true;
}

uint8_t OpacityToAlpha(float fOpacity) {
  const double v = static_cast<double>(fOpacity) * 255.0;
  if (!(v > -2147483648.0 && v < 2147483648.0)) return 0;
  return static_cast<uint8_t>(static_cast<int32_t>(v));
}

void CMyImage::KeepRuns(int nMinMeanRun) {
  DropRuns();
  // Columns are kept in 30 bits.
  if (!m_pPixels || (m_nFormat != IMGFMT_BGR24 && m_nFormat != IMGFMT_BGRA32) ||
      m_nWidth >= (1 << 30))
    return;
  auto pRuns = std::make_unique<SRuns>();
  pRuns->pPixels = m_pPixels;
  pRuns->nWidth = m_nWidth;
  pRuns->nHeight = m_nHeight;
  pRuns->nPitch = m_nPitch;
  pRuns->nFormat = m_nFormat;
  pRuns->dwKey = m_dwColorKey;
  pRuns->aRowStarts.reserve(static_cast<size_t>(m_nHeight) + 1);
  const KeyTest<IMGFMT_BGR24> keyed(m_dwColorKey);
  const int bytes = GetBytesPerPixel(m_nFormat);
  // Byte offsets of a row's pixels fit 32 bits.
  const bool bSpans = int64_t{m_nWidth} * 3 <= UINT32_MAX;
  for (int32_t y = 0; y < m_nHeight; ++y) {
    pRuns->aRowStarts.push_back(static_cast<uint32_t>(pRuns->aRuns.size()));
    const uint8_t* p = m_pPixels + int64_t{m_nPitch} * y;
    auto kindAt = [&](int32_t x) -> uint32_t {
      const uint8_t* px = p + int64_t{bytes} * x;
      if (m_nFormat == IMGFMT_BGR24) return keyed(px) ? RUN_KEY : RUN_DRAWN;
      return px[3] == 0 ? RUN_CLEAR : px[3] == 255 ? RUN_OPAQUE : RUN_MIXED;
    };
    if (m_nFormat == IMGFMT_BGR24) pRuns->aSpanStarts.push_back(static_cast<uint32_t>(pRuns->aSpans.size() / 2));
    for (int32_t x = 0; x < m_nWidth;) {
      const uint32_t kind = kindAt(x);
      int32_t end = x + 1;
      while (end < m_nWidth && kindAt(end) == kind) ++end;
      pRuns->aRuns.push_back((static_cast<uint32_t>(x) << 2) | kind);
      if (m_nFormat == IMGFMT_BGR24 && kind == RUN_DRAWN && bSpans) {
        pRuns->aSpans.push_back(static_cast<uint32_t>(3 * x));
        pRuns->aSpans.push_back(static_cast<uint32_t>(3 * (end - x)));
      }
      x = end;
    }
  }
  pRuns->aRowStarts.push_back(static_cast<uint32_t>(pRuns->aRuns.size()));
  if (m_nFormat == IMGFMT_BGR24) pRuns->aSpanStarts.push_back(static_cast<uint32_t>(pRuns->aSpans.size() / 2));
  if (!bSpans) pRuns->aSpanStarts.clear();
  if (int64_t{nMinMeanRun} * static_cast<int64_t>(pRuns->aRuns.size()) >
      int64_t{m_nWidth} * m_nHeight) {
    // Too short to pay: only the tables are kept.
    for (auto* v : {&pRuns->aRuns, &pRuns->aRowStarts, &pRuns->aSpans, &pRuns->aSpanStarts}) {
      v->clear();
      v->shrink_to_fit();
    }
    m_pRuns = std::move(pRuns);
    return;
  }
  if (m_nFormat == IMGFMT_BGRA32) {
    for (int k = 0; k < 2; ++k) {
      for (int32_t y = 0; y < m_nHeight; ++y) {
        pRuns->aPlanStarts[k].push_back(static_cast<uint32_t>(pRuns->aPlans[k].size() / 3));
        AppendAlphaPlan(pRuns->aRuns.data() + pRuns->aRowStarts[y],
                        pRuns->aRuns.data() + pRuns->aRowStarts[y + 1], m_nWidth, k == 0 ? 4 : 8,
                        pRuns->aPlans[k]);
      }
      pRuns->aPlanStarts[k].push_back(static_cast<uint32_t>(pRuns->aPlans[k].size() / 3));
    }
  }
  m_pRuns = std::move(pRuns);
}

const CMyImage::SRuns* CMyImage::UsableRuns() const {
  const SRuns* r = m_pRuns.get();
  if (!r || r->pPixels != m_pPixels || r->nWidth != m_nWidth || r->nHeight != m_nHeight ||
      r->nPitch != m_nPitch || r->nFormat != m_nFormat ||
      (m_nFormat == IMGFMT_BGR24 && r->dwKey != m_dwColorKey))
    return nullptr;
#ifndef NDEBUG
  // Checked builds compare the runs and tables with the pixels: a writer that forgot DropRuns
  // shows here.
  const KeyTest<IMGFMT_BGR24> keyed(m_dwColorKey);
  const int bytes = GetBytesPerPixel(m_nFormat);
  for (int32_t y = 0; y < m_nHeight; ++y) {
    const uint8_t* p = m_pPixels + int64_t{m_nPitch} * y;
    bool bMatch = true;
    auto kindAt = [&](int32_t x) {
      const uint8_t* px = p + int64_t{bytes} * x;
      return m_nFormat == IMGFMT_BGR24 ? (keyed(px) ? RUN_KEY : RUN_DRAWN)
             : px[3] == 0              ? RUN_CLEAR
             : px[3] == 255            ? RUN_OPAQUE
                                       : RUN_MIXED;
    };
    if (!r->aRowStarts.empty()) {
      int32_t x = 0;
      for (uint32_t i = r->aRowStarts[y]; i < r->aRowStarts[y + 1]; ++i) {
        const int32_t end = i + 1 < r->aRowStarts[y + 1]
                                ? static_cast<int32_t>(r->aRuns[i + 1] >> 2)
                                : m_nWidth;
        for (; x < end; ++x) bMatch = bMatch && kindAt(x) == (r->aRuns[i] & 3);
      }
    }
    if (!r->aDrawnMask.empty()) {
      const uint8_t* pMask = r->aDrawnMask.data() + int64_t{3} * m_nWidth * y;
      for (int64_t b = 0; b < int64_t{3} * m_nWidth; ++b)
        bMatch = bMatch && pMask[b] == (kindAt(static_cast<int32_t>(b / 3)) == RUN_DRAWN ? 0xFF : 0);
    }
    if (!r->aSpanByteStarts.empty()) {
      const uint8_t* pPacked = r->aSpanBytes.data() + r->aSpanByteStarts[y];
      for (uint32_t i = r->aSpanStarts[y]; i < r->aSpanStarts[y + 1]; ++i) {
        bMatch = bMatch && std::memcmp(pPacked, p + r->aSpans[2 * i], r->aSpans[2 * i + 1]) == 0;
        pPacked += r->aSpans[2 * i + 1];
      }
    }
    if (!r->aColour24.empty()) {
      const size_t at = static_cast<size_t>(y) * 3 * static_cast<size_t>(m_nWidth);
      for (int32_t x = 0; x < m_nWidth; ++x)
        for (int c = 0; c < 3; ++c)
          bMatch = bMatch && r->aColour24[at + 3 * x + c] == p[4 * x + c] &&
                   r->aAlpha24[at + 3 * x + c] == p[4 * x + 3];
    }
    if (!bMatch) {
      LogMessage(LOG_ERROR, "CMyImage: kept runs do not match the pixels (row %d)\n", y);
      return nullptr;
    }
  }
#endif
  return r;
}

// What every block of one Draw or DrawCells call shares.
struct CMyImage::SDrawSetUp {
  const void* pLoops = nullptr;
  const SRuns* pRuns = nullptr;    // runs kept for this style
  const SRuns* pTables = nullptr;  // tables kept for this style and destination
  uint32_t nAlpha = 255;
  // The job of every block: what the blocks share is set once, the rest by each block.
  image_draw::DrawJob job;
};

HRESULT CMyImage::PrepareDraw(const uint8_t* pDest, int nDestFormat, int nDrawStyle,
                              const float* pfOpacity, bool bWholeRows, SDrawSetUp& setUp) {
  if (IsTranslucent(nDrawStyle) && m_nFormat != IMGFMT_PAL8 && m_nFormat != IMGFMT_BGR24 &&
      m_nFormat != IMGFMT_BGRA32)
    return E_FAIL;
  const Loops* pLoops = SelectMember(nDrawStyle, m_nFormat, nDestFormat, false, m_bUsesColorKey);
  if (!pLoops) return E_NOTIMPL;
  if (HRESULT hr = CheckInputs(*this, pDest, nDestFormat, nDrawStyle, pfOpacity); FAILED(hr))
    return hr;
  setUp.pLoops = pLoops;
  setUp.nAlpha = IsTranslucent(nDrawStyle) ? OpacityToAlpha(*pfOpacity) : 255;
  if (nDestFormat == IMGFMT_PAL8 && IsBlending(nDrawStyle)) EnsurePaletteBlendTable(m_pPalette);
  const bool keyRuns = (nDrawStyle == DRAWSTYLE_COLORKEY ||
                        nDrawStyle == DRAWSTYLE_COLORKEY_MIRRORED) && m_nFormat == IMGFMT_BGR24;
  const bool alphaRuns = (nDrawStyle == DRAWSTYLE_ALPHA || nDrawStyle == DRAWSTYLE_ALPHA_MIRRORED) &&
                         m_nFormat == IMGFMT_BGRA32;
  const SRuns* pKept = UsableRuns();
  setUp.pRuns = (keyRuns || alphaRuns) && pKept && !pKept->aRowStarts.empty() ? pKept : nullptr;
  // Tables: key bits of 24-bit images into 24-bit destinations, keyed or translucent with the
  // key; 32-bit images blended into 24-bit destinations by their alpha, with or without the
  // translucent weight (made here the first time).
  const bool keyTable = nDestFormat == IMGFMT_BGR24 && m_nFormat == IMGFMT_BGR24 &&
                        (keyRuns || (nDrawStyle == DRAWSTYLE_TRANSLUCENT && m_bUsesColorKey));
  const bool alphaTable = m_nFormat == IMGFMT_BGRA32 && nDestFormat == IMGFMT_BGR24 &&
                          IsBlending(nDrawStyle) && (nDrawStyle & 1) == 0;
  if (pKept && alphaTable && m_pRuns->aColour24.empty()) {
    SRuns& r = *m_pRuns;
    const size_t n = static_cast<size_t>(m_nWidth) * 3 * static_cast<size_t>(m_nHeight);
    r.aColour24.resize(n);
    r.aAlpha24.resize(n);
    size_t at = 0;
    for (int32_t y = 0; y < m_nHeight; ++y) {
      const uint8_t* p = m_pPixels + int64_t{m_nPitch} * y;
      for (int32_t x = 0; x < m_nWidth; ++x, p += 4, at += 3) {
        std::memcpy(&r.aColour24[at], p, 3);
        std::memset(&r.aAlpha24[at], p[3], 3);
      }
    }
  }
  // The drawn-byte mask, made the first time a draw needs it: blocks that are not whole rows
  // and translucent draws read it, whole rows copy the kept spans instead.
  const bool spanned = setUp.pRuns && !pKept->aSpanStarts.empty();
  if (pKept && keyTable && m_pRuns->aDrawnMask.empty() &&
      (!spanned || !bWholeRows || nDrawStyle == DRAWSTYLE_TRANSLUCENT)) {
    const KeyTest<IMGFMT_BGR24> keyed(m_dwColorKey);
    SRuns& r = *m_pRuns;
    r.aDrawnMask.resize(static_cast<size_t>(m_nWidth) * 3 * static_cast<size_t>(m_nHeight));
    uint8_t* pMask = r.aDrawnMask.data();
    for (int32_t y = 0; y < m_nHeight; ++y) {
      const uint8_t* p = m_pPixels + int64_t{m_nPitch} * y;
      for (int32_t x = 0; x < m_nWidth; ++x, p += 3, pMask += 3)
        std::memset(pMask, keyed(p) ? 0 : 0xFF, 3);
    }
  }
  if (pKept && ((keyTable && !pKept->aDrawnMask.empty()) ||
                (alphaTable && !pKept->aColour24.empty())))
    setUp.pTables = pKept;
  DrawJob& j = setUp.job;
  j.nSrcPitch = m_nPitch;
  j.pPalette = m_pPalette;
  j.dwKey = m_dwColorKey;
  j.nAlpha = setUp.nAlpha;
  if (const SRuns* r = setUp.pRuns) {
    j.pRuns = r->aRuns.data();
    j.nRunRowWidth = m_nWidth;
    j.pSpans = r->aSpans.data();
    for (int k = 0; k < 2; ++k) j.pPlans[k] = r->aPlans[k].data();
  }
  if (setUp.pTables) j.nTablePitch = int64_t{3} * m_nWidth;
  // Keyed draws of whole rows into 24-bit destinations copy the drawn runs from a packed copy of
  // their bytes, made at the first such draw: read in place, each run also brings in the parts of
  // the lines at its ends that hold key pixels, a third more lines for runs of some 64 pixels.
  // Mirrored draws and cut blocks do not read it, so a picture drawn only so makes none.
  if (nDrawStyle == DRAWSTYLE_COLORKEY && bWholeRows && setUp.pRuns &&
      nDestFormat == IMGFMT_BGR24 && !m_pRuns->aSpanStarts.empty() &&
      m_pRuns->aSpanByteStarts.empty()) {
    SRuns& r = *m_pRuns;
    r.aSpanByteStarts.reserve(static_cast<size_t>(m_nHeight) + 1);
    for (int32_t y = 0; y < m_nHeight; ++y) {
      r.aSpanByteStarts.push_back(r.aSpanBytes.size());
      const uint8_t* pRow = m_pPixels + int64_t{m_nPitch} * y;
      for (uint32_t i = r.aSpanStarts[y]; i < r.aSpanStarts[y + 1]; ++i)
        r.aSpanBytes.insert(r.aSpanBytes.end(), pRow + r.aSpans[2 * i],
                            pRow + r.aSpans[2 * i] + r.aSpans[2 * i + 1]);
    }
    r.aSpanByteStarts.push_back(r.aSpanBytes.size());
  }
  // 16-bit destinations take the opaque runs converted once (only images drawn into one pay).
  const int k16 = nDestFormat == IMGFMT_RGB565 ? 0 : nDestFormat == IMGFMT_RGB555 ? 1 : -1;
  if (alphaRuns && setUp.pRuns && k16 >= 0 && !m_pRuns->aPlanStarts[1].empty() &&
      m_pRuns->aOpaque16Starts[k16].empty()) {
    SRuns& r = *m_pRuns;
    if (k16 == 0)
      AppendOpaque16<IMGFMT_RGB565>(m_pPixels, m_nPitch, m_nHeight, r.aPlans[1].data(),
                                    r.aPlanStarts[1].data(), r.aOpaque16[0], r.aOpaque16Starts[0]);
    else
      AppendOpaque16<IMGFMT_RGB555>(m_pPixels, m_nPitch, m_nHeight, r.aPlans[1].data(),
                                    r.aPlanStarts[1].data(), r.aOpaque16[1], r.aOpaque16Starts[1]);
  }
  return S_OK;
}

bool CMyImage::IsWholeRows(int nSrcX, int nWidth) const {
  // As DrawBlock clips the block to the image.
  return nSrcX <= 0 && int64_t{nSrcX} + nWidth >= m_nWidth;
}

void CMyImage::DrawBlock(SDrawSetUp& setUp, uint8_t* pDest, int nDestFormat, int nDestPitch,
                         int nSrcX, int nSrcY, int nWidth, int nHeight, int nDrawStyle) const {
  // The block is clipped to the image: only pixels of the image are read, and each lands where
  // it would have landed in the whole block (mirrored blocks fill from the right).
  const bool mirrored = (nDrawStyle & 1) != 0;
  const int64_t x0 = std::max<int64_t>(nSrcX, 0), y0 = std::max<int64_t>(nSrcY, 0);
  const int64_t x1 = std::min<int64_t>(int64_t{nSrcX} + nWidth, m_nWidth);
  const int64_t y1 = std::min<int64_t>(int64_t{nSrcY} + nHeight, m_nHeight);
  if (x1 <= x0 || y1 <= y0) return;
  const int srcBytes = GetBytesPerPixel(m_nFormat), dstBytes = GetBytesPerPixel(nDestFormat);
  const int64_t dstColumn = mirrored ? int64_t{nSrcX} + nWidth - x1 : x0 - nSrcX;

  // The job's shared fields were set by PrepareDraw; each field that depends on the block is
  // set here, null where this block does not take it.
  DrawJob& j = setUp.job;
  j.pSrc = m_pPixels + y0 * m_nPitch + x0 * srcBytes;
  j.pDst = pDest + (y0 - nSrcY) * nDestPitch + dstColumn * dstBytes;
  j.nDstPitch = nDestPitch;
  j.nWidth = static_cast<int>(x1 - x0);
  j.nHeight = static_cast<int>(y1 - y0);
  if (const SRuns* r = setUp.pRuns) {
    const bool wholeRows = IsWholeRows(nSrcX, nWidth);
    j.pRowStarts = r->aRowStarts.data() + y0;
    j.nRunX0 = static_cast<int>(x0);
    const bool spans = wholeRows && !r->aSpanStarts.empty();
    j.pSpanStarts = spans ? r->aSpanStarts.data() + y0 : nullptr;
    const bool packed = spans && !r->aSpanByteStarts.empty();
    j.pSpanBytes = packed ? r->aSpanBytes.data() : nullptr;
    j.pSpanByteStarts = packed ? r->aSpanByteStarts.data() + y0 : nullptr;
    for (int k = 0; k < 2; ++k) {
      const bool plan = wholeRows && !r->aPlanStarts[k].empty();
      j.pPlanStarts[k] = plan ? r->aPlanStarts[k].data() + y0 : nullptr;
    }
    const int k16 = nDestFormat == IMGFMT_RGB565 ? 0 : nDestFormat == IMGFMT_RGB555 ? 1 : -1;
    const bool opaque16 = j.pPlanStarts[1] && k16 >= 0 && !r->aOpaque16Starts[k16].empty();
    j.pOpaque16 = opaque16 ? r->aOpaque16[k16].data() : nullptr;
    j.pOpaque16Starts = opaque16 ? r->aOpaque16Starts[k16].data() + y0 : nullptr;
  }
  if (const SRuns* t = setUp.pTables) {
    const int64_t at = y0 * j.nTablePitch + 3 * x0;
    if (!t->aDrawnMask.empty()) j.pDrawnMask = t->aDrawnMask.data() + at;
    if (!t->aColour24.empty()) {
      j.pColour24 = t->aColour24.data() + at;
      j.pAlpha24 = t->aAlpha24.data() + at;
    }
  }

  // Identical bytes on both sides move as blocks: rows, or the whole area when the rows of both
  // sides follow each other without padding.
  if (nDrawStyle == DRAWSTYLE_COPY && nDestFormat == m_nFormat) {
    const size_t rowBytes = static_cast<size_t>(j.nWidth) * srcBytes;
    if (j.nSrcPitch == j.nDstPitch && j.nSrcPitch == static_cast<int64_t>(rowBytes)) {
      // In pieces that stay in the caches: one call for a whole frame streams past them (the
      // library's way for large copies), and what is drawn next over the frame would have to
      // fetch it back from memory. Overlapping areas move in one call.
      const size_t total = rowBytes * j.nHeight;
      const uintptr_t d = reinterpret_cast<uintptr_t>(j.pDst), s = reinterpret_cast<uintptr_t>(j.pSrc);
      if (d + total <= s || s + total <= d) {
#if defined(DRAVOLEN_WIDE_MOVES)
        if (HasWideMoves()) return CopyAreaWide(j.pDst, j.pSrc, total);
#endif
        constexpr size_t kPiece = 64 * 1024;
        for (size_t at = 0; at < total; at += kPiece)
          std::memcpy(j.pDst + at, j.pSrc + at, std::min(kPiece, total - at));
      } else {
        std::memmove(j.pDst, j.pSrc, total);
      }
    } else {
#if defined(DRAVOLEN_WIDE_MOVES)
      // Blocks whose areas lie apart (a sprite into the frame) move row by row without a call.
      const uintptr_t d = reinterpret_cast<uintptr_t>(j.pDst), s = reinterpret_cast<uintptr_t>(j.pSrc);
      const uint64_t dstSpan = static_cast<uint64_t>(j.nHeight - 1) * static_cast<uint64_t>(j.nDstPitch) + rowBytes;
      const uint64_t srcSpan = static_cast<uint64_t>(j.nHeight - 1) * static_cast<uint64_t>(j.nSrcPitch) + rowBytes;
      if (j.nDstPitch >= 0 && j.nSrcPitch >= 0 && (d + dstSpan <= s || s + srcSpan <= d) && HasWideMoves())
        return CopyRowsWide(j, rowBytes);
#endif
      for (int y = 0; y < j.nHeight; ++y)
        std::memmove(j.pDst + y * j.nDstPitch, j.pSrc + y * j.nSrcPitch, rowBytes);
    }
    return;
  }
  const Loops* pLoops = static_cast<const Loops*>(setUp.pLoops);
  (mirrored ? pLoops->mirrored : pLoops->block)(j);
}

HRESULT CMyImage::Draw(uint8_t* pDest, int nDestFormat, int nDestPitch, int nSrcX, int nSrcY,
                       int nWidth, int nHeight, int nDrawStyle, const float* pfOpacity) {
  // Checked here: every sprite of a frame passes, and the trace is off but when debugging.
  if (LOG_TRACE >= g_nLogThreshold)
    LogMessage(LOG_TRACE, "Entering CMyImage::Draw, nDestFormat:%u, nSrcFormat:%u, nDrawStyle:%d\n",
               static_cast<unsigned>(nDestFormat), static_cast<unsigned>(m_nFormat), nDrawStyle);
  if (nWidth > m_nWidth || nHeight > m_nHeight) return E_INVALIDARG;
  SDrawSetUp setUp;
  if (HRESULT hr = PrepareDraw(pDest, nDestFormat, nDrawStyle, pfOpacity,
                               IsWholeRows(nSrcX, nWidth), setUp);
      FAILED(hr))
    return hr;
  DrawBlock(setUp, pDest, nDestFormat, nDestPitch, nSrcX, nSrcY, nWidth, nHeight, nDrawStyle);
  return S_OK;
}

HRESULT CMyImage::DrawCells(uint8_t* pDest, int nDestFormat, int nDestPitch,
                            const CImageCell* pCells, int nCount, int nDrawStyle,
                            const float* pfOpacity) {
  if (nCount <= 0) return S_OK;
  if (!pCells) return E_POINTER;
  bool bWholeRows = true;
  for (int i = 0; i < nCount; ++i)
    bWholeRows = bWholeRows && IsWholeRows(pCells[i].m_nSrcX, pCells[i].m_nWidth);
  SDrawSetUp setUp;
  if (HRESULT hr = PrepareDraw(pDest, nDestFormat, nDrawStyle, pfOpacity, bWholeRows, setUp);
      FAILED(hr))
    return hr;
  const int dstBytes = GetBytesPerPixel(nDestFormat);
  HRESULT result = S_OK;
  for (int i = 0; i < nCount; ++i) {
    const CImageCell& c = pCells[i];
    if (c.m_nWidth > m_nWidth || c.m_nHeight > m_nHeight) {
      result = E_INVALIDARG;
      continue;
    }
    DrawBlock(setUp, pDest + int64_t{c.m_nDestY} * nDestPitch + int64_t{c.m_nDestX} * dstBytes,
              nDestFormat, nDestPitch, c.m_nSrcX, c.m_nSrcY, c.m_nWidth, c.m_nHeight, nDrawStyle);
  }
  return result;
}

void CMyImage::SampleTable(int src, int dst, bool stretch, std::vector<int>& out) {
  out.assign(static_cast<size_t>(std::max(dst, 0)), 0);
  if (src <= 0 || dst <= 0) return;
  if (stretch) {
    // Source index i fills destinations T(i) .. T(i + 1) - 1; the last one fills to the end.
    const float ratio = static_cast<float>(dst) / static_cast<float>(src);
    auto T = [ratio](int k) { return static_cast<int>(ratio * static_cast<float>(k)); };
    for (int i = 0; i < src; ++i) {
      const int from = std::clamp(T(i), 0, dst);
      const int to = i == src - 1 ? dst : std::clamp(T(i + 1), 0, dst);
      for (int c = from; c < to; ++c) out[static_cast<size_t>(c)] = i;
    }
  } else {
    const float ratio = static_cast<float>(src) / static_cast<float>(dst);
    for (int c = 1; c < dst; ++c) {
      const int at = static_cast<int>(ratio * static_cast<float>(c)) - 1;
      out[static_cast<size_t>(c)] =
          std::min(std::max(at, out[static_cast<size_t>(c) - 1] + 1), src - 1);
    }
  }
}

HRESULT CMyImage::Draw2(uint8_t* pDest, int nDestFormat, int nDestPitch, const CRect2i* prcSrc,
                        const CRect2i* prcDest, int nDrawStyle, const float* pfOpacity) {
  if (!prcSrc || !prcDest) return E_POINTER;
  const CRect2i& rs = *prcSrc;
  const CRect2i& rd = *prcDest;
  LogMessage(LOG_TRACE, "Draw 2 called, prcDest=(%d,%d,%d,%d)W=%d,H=%d\n", rd.m_nLeft, rd.m_nTop,
             rd.m_nRight, rd.m_nBottom, rd.m_nRight - rd.m_nLeft, rd.m_nBottom - rd.m_nTop);
  LogMessage(LOG_TRACE, "               prcSrc=(%d,%d,%d,%d)W=%d,H=%d\n", rs.m_nLeft, rs.m_nTop,
             rs.m_nRight, rs.m_nBottom, rs.m_nRight - rs.m_nLeft, rs.m_nBottom - rs.m_nTop);
  LogMessage(LOG_TRACE, "               nDestFormat:%u, nSrcFormat:%u, nDrawStyle:%d\n",
             static_cast<unsigned>(nDestFormat), static_cast<unsigned>(m_nFormat), nDrawStyle);
  const int64_t sw = int64_t{rs.m_nRight} - rs.m_nLeft, sh = int64_t{rs.m_nBottom} - rs.m_nTop;
  const int64_t dw = int64_t{rd.m_nRight} - rd.m_nLeft, dh = int64_t{rd.m_nBottom} - rd.m_nTop;
  if (sw == 0 || sh == 0 || dw == 0 || dh == 0) return S_OK;
  // Inverted rectangles and source rectangles reaching outside the image would read pixels the
  // image does not have.
  if (sw < 0 || sh < 0 || dw < 0 || dh < 0 || dw > INT32_MAX || dh > INT32_MAX || rs.m_nLeft < 0 ||
      rs.m_nTop < 0 || rs.m_nRight > m_nWidth || rs.m_nBottom > m_nHeight) {
    LogMessage(LOG_WARNING,
               "Error in CMyImage::Draw2:  rectangle inverted or outside the image.\n");
    return E_INVALIDARG;
  }
  const int dstBytes = GetBytesPerPixel(nDestFormat);
  uint8_t* pMoved =
      pDest ? pDest + int64_t{rd.m_nLeft} * dstBytes + int64_t{rd.m_nTop} * nDestPitch : nullptr;
  if (sw == dw && sh == dh) {
    LogMessage(LOG_TRACE, "Dispatching Draw2 call to Draw1\n");
    return Draw(pMoved, nDestFormat, nDestPitch, rs.m_nLeft, rs.m_nTop, static_cast<int>(sw),
                static_cast<int>(sh), nDrawStyle, pfOpacity);
  }
  const bool stretch = dw >= sw && dh >= sh;
  const bool shrink = dw <= sw && dh <= sh;
  if (!stretch && !shrink) {
    LogMessage(LOG_WARNING,
               "Error in CMyImage::Draw2:  Cannot shrink along one axis while stretching along "
               "another.\n");
    return E_NOTIMPL;
  }
  const bool copyStyle = nDrawStyle == DRAWSTYLE_COPY || nDrawStyle == DRAWSTYLE_COPY_MIRRORED;
  if (shrink && copyStyle && m_nFormat == IMGFMT_BGRA32) return E_NOTIMPL;
  std::vector<int> cols, rows;
  Draw2Sampling(rs, rd, nDrawStyle, cols, rows);
  return DrawSampled(pDest, nDestFormat, nDestPitch, rd, cols.data(), rows.data(), nDrawStyle,
                     pfOpacity);
}

void CMyImage::Draw2Sampling(const CRect2i& rs, const CRect2i& rd, int nDrawStyle,
                             std::vector<int>& cols, std::vector<int>& rows) {
  const int64_t sw = int64_t{rs.m_nRight} - rs.m_nLeft, sh = int64_t{rs.m_nBottom} - rs.m_nTop;
  const int64_t dw = int64_t{rd.m_nRight} - rd.m_nLeft, dh = int64_t{rd.m_nBottom} - rd.m_nTop;
  const bool stretch = dw >= sw && dh >= sh;
  const bool mirrored = (nDrawStyle & 1) != 0;
  SampleTable(static_cast<int>(sw), static_cast<int>(dw), stretch, cols);
  SampleTable(static_cast<int>(sh), static_cast<int>(dh), stretch, rows);
  if (mirrored && !cols.empty()) {
    // Stretching mirrors the source index; shrinking mirrors within the sampled columns.
    const int top = stretch ? static_cast<int>(sw) - 1 : cols.back();
    for (int& c : cols) c = top - c;
  }
  for (int& c : cols) c += rs.m_nLeft;
  for (int& r : rows) r += rs.m_nTop;
}

HRESULT CMyImage::DrawSampled(uint8_t* pDest, int nDestFormat, int nDestPitch,
                              const CRect2i& rcDest, const int* pCols, const int* pRows,
                              int nDrawStyle, const float* pfOpacity) const {
  const int64_t dw = int64_t{rcDest.m_nRight} - rcDest.m_nLeft;
  const int64_t dh = int64_t{rcDest.m_nBottom} - rcDest.m_nTop;
  if (dw <= 0 || dh <= 0 || dw > INT32_MAX || dh > INT32_MAX) return S_OK;
  if (!pCols || !pRows) return E_POINTER;
  const Loops* pLoops = SelectMember(nDrawStyle, m_nFormat, nDestFormat, true, m_bUsesColorKey);
  if (!pLoops) return E_NOTIMPL;
  if (HRESULT hr = CheckInputs(*this, pDest, nDestFormat, nDrawStyle, pfOpacity); FAILED(hr))
    return hr;
  const int dstBytes = GetBytesPerPixel(nDestFormat);
  DrawJob j;
  j.pSrc = m_pPixels;
  j.nSrcPitch = m_nPitch;
  j.pDst = pDest + int64_t{rcDest.m_nLeft} * dstBytes + int64_t{rcDest.m_nTop} * nDestPitch;
  j.nDstPitch = nDestPitch;
  j.nWidth = static_cast<int>(dw);
  j.nHeight = static_cast<int>(dh);
  j.pPalette = m_pPalette;
  j.dwKey = m_dwColorKey;
  j.nAlpha = IsTranslucent(nDrawStyle) ? OpacityToAlpha(*pfOpacity) : 255;
  j.pCols = pCols;
  j.pRows = pRows;
  if (nDestFormat == IMGFMT_PAL8 && IsBlending(nDrawStyle)) EnsurePaletteBlendTable(m_pPalette);
  pLoops->scaled(j);
  return S_OK;
}

HRESULT CMyImage::Blend(uint32_t dwColor, float fOpacity, const CRect2i& rc) {
  LogMessage(LOG_TRACE, "Entering CMyImage::Blend\n");
  return BlendRect(dwColor, fOpacity, rc);
}

HRESULT CMyImage::BlendBlack(float fOpacity, const CRect2i& rc) {
  LogMessage(LOG_TRACE, "Entering CMyImage::BlendBlack(%f, (%d,%d,%d,%d)\n",
             static_cast<double>(fOpacity), rc.m_nLeft, rc.m_nTop, rc.m_nRight, rc.m_nBottom);
  return BlendRect(0, fOpacity, rc);
}

HRESULT CMyImage::BlendRect(uint32_t dwColor, float fOpacity, const CRect2i& rc) {
  if (int64_t{rc.m_nRight} - rc.m_nLeft <= 0 || int64_t{rc.m_nBottom} - rc.m_nTop <= 0)
    return E_INVALIDARG;
  DropRuns();
  const uint32_t a = OpacityToAlpha(fOpacity);
  const int bytes = GetBytesPerPixel(m_nFormat);
  if (!m_pPixels || bytes == 0 || m_nFormat == IMGFMT_PAL8 || m_nFormat == IMGFMT_PAL8A8)
    return S_OK;
  // Tinted pixels stay within the image whatever rectangle is given.
  const int x0 = std::max(rc.m_nLeft, 0), y0 = std::max(rc.m_nTop, 0);
  const int x1 = std::min(rc.m_nRight, m_nWidth), y1 = std::min(rc.m_nBottom, m_nHeight);
  const uint32_t kr = ColorRed(dwColor), kg = ColorGreen(dwColor), kb = ColorBlue(dwColor);
  const uint32_t ka[3] = {(kb * a) >> 8, (kg * a) >> 8, (kr * a) >> 8};  // blue, green, red
  for (int y = y0; y < y1; ++y) {
    uint8_t* p = m_pPixels + int64_t{m_nPitch} * y + int64_t{bytes} * x0;
    for (int x = x0; x < x1; ++x, p += bytes) {
      if (bytes >= 3) {
        for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(((p[c] * (255 - a)) >> 8) + ka[c]);
      } else {
        const bool is565 = m_nFormat == IMGFMT_RGB565;
        const int redShift = is565 ? 11 : 10, greenBits = is565 ? 6 : 5;
        const uint32_t px = plat::ReadLE16(p);
        auto field = [a](uint32_t dn, int n, uint32_t k) {
          const uint32_t c = ((dn * (255 - a)) >> n) + ((k * a) >> 8);
          return (c >> (8 - n)) & ((1u << n) - 1);
        };
        const uint32_t r = field((px >> redShift) & 31, 5, kr);
        const uint32_t g = field((px >> 5) & ((1u << greenBits) - 1), greenBits, kg);
        const uint32_t b = field(px & 31, 5, kb);
        plat::WriteLE16(p, static_cast<uint16_t>((r << redShift) | (g << 5) | b));
      }
    }
  }
  return S_OK;
}
