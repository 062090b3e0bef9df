#include <gtest/gtest.h>

#include <csetjmp>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine2d/image/JpegBlockStore.h"
#include "foundation/io/FileStream.h"
#include "support/ImageFixtures.h"
#include "support/TempWorkDir.h"
// clang-format off
#include <jerror.h>
// clang-format on

using namespace fixtures;

namespace {

// StoreTestBusy pixels, so that blocks have many coefficients and the refining scans of a
// progressive file change most of them.
uint32_t StoreTestBusy(int x, int y) {
  uint32_t h = static_cast<uint32_t>(x) * 2654435761u ^ static_cast<uint32_t>(y) * 2246822519u;
  h ^= h >> 15;
  return (h & 0x7F7F7F) + static_cast<uint32_t>(((x / 9 + y / 6) % 3) * 0x302010);
}

struct StoreTestDecode {
  std::jmp_buf jump;
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
};

// Every coefficient of the file, component after component, row after row, read through the
// object's arrays: the library's own, or the store's when one is given. The store's rows are
// read bottom to top, so that its window goes back over rows it stored. Nothing when the library
// or the store report an error.
bool StoreTestRead(StoreTestDecode* d, CJpegBlockStore* pStore, std::vector<JCOEF>* pAll) {
  if (setjmp(d->jump)) return false;
  jpeg_decompress_struct& info = d->info;
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) return false;
  jvirt_barray_ptr* pArrays = jpeg_read_coefficients(&info);
  for (int ci = 0; ci < info.num_components; ++ci) {
    const jpeg_component_info& comp = info.comp_info[ci];
    const int v = comp.v_samp_factor;
    const int rows = (static_cast<int>(comp.height_in_blocks) + v - 1) / v * v;
    const size_t perRow = size_t{DCTSIZE2} * comp.width_in_blocks;
    const size_t base = pAll->size();
    pAll->resize(base + perRow * static_cast<size_t>(rows));
    for (int i = 0; i < rows; i += v) {
      const int row = pStore ? rows - v - i : i;
      JBLOCKARRAY p = (*info.mem->access_virt_barray)(reinterpret_cast<j_common_ptr>(&info),
                                                      pArrays[ci], static_cast<JDIMENSION>(row),
                                                      static_cast<JDIMENSION>(v), FALSE);
      for (int k = 0; k < v; ++k)
        std::copy(p[k][0], p[k][0] + perRow,
                  pAll->begin() +
                      static_cast<std::ptrdiff_t>(base + perRow * static_cast<size_t>(row + k)));
    }
  }
  jpeg_finish_decompress(&info);
  return true;
}

std::vector<JCOEF> Coefficients(const std::string& bytes, CJpegBlockStore* pStore) {
  auto pDecode = std::make_unique<StoreTestDecode>();
  pDecode->info.err = jpeg_std_error(&pDecode->errors);
  pDecode->info.client_data = nullptr;
  pDecode->errors.error_exit = [](j_common_ptr p) {
    std::longjmp(reinterpret_cast<StoreTestDecode*>(reinterpret_cast<char*>(p) -
                                                    offsetof(StoreTestDecode, info))
                     ->jump,
                 1);
  };
  jpeg_create_decompress(&pDecode->info);
  if (pStore) pStore->Install(reinterpret_cast<j_common_ptr>(&pDecode->info));
  jpeg_mem_src(&pDecode->info, reinterpret_cast<const unsigned char*>(bytes.data()),
               static_cast<unsigned long>(bytes.size()));
  std::vector<JCOEF> all;
  if (!StoreTestRead(pDecode.get(), pStore, &all)) all.clear();
  jpeg_destroy_decompress(&pDecode->info);
  return all;
}

class JpegBlockStoreTest : public WorkDirTest {};

struct StoreFailure : std::runtime_error {
  int nCode;
  explicit StoreFailure(int n) : std::runtime_error("libjpeg error"), nCode(n) {}
};

// The arrays asked of a bare object, as libjpeg's own modules ask for them, with the store in
// place and an error exit that throws the message code (only the store's own code is between
// the exit and the test).
class StoreArrays : public ::testing::Test {
 protected:
  void SetUp() override {
    m_info.err = jpeg_std_error(&m_errors);
    m_errors.error_exit = [](j_common_ptr p) { throw StoreFailure(p->err->msg_code); };
    jpeg_create_decompress(&m_info);
    m_store.Install(Common());
  }
  void TearDown() override { jpeg_destroy_decompress(&m_info); }
  j_common_ptr Common() { return reinterpret_cast<j_common_ptr>(&m_info); }
  jvirt_barray_ptr Request(bool bPreZero, JDIMENSION nRows, JDIMENSION nMaxAccess) {
    return (*m_info.mem->request_virt_barray)(Common(), JPOOL_IMAGE, bPreZero ? TRUE : FALSE,
                                              kBlocks, nRows, nMaxAccess);
  }
  JBLOCKARRAY Access(jvirt_barray_ptr p, JDIMENSION nStart, JDIMENSION nCount, bool bWritable) {
    return (*m_info.mem->access_virt_barray)(Common(), p, nStart, nCount, bWritable ? TRUE : FALSE);
  }
  // The value written at a coefficient of a row in a pass.
  static JCOEF Value(int nPass, JDIMENSION row, int block, int k) {
    return static_cast<JCOEF>(nPass * 1000 + static_cast<int>(row) * 37 + block * 5 + k % 7 - 3);
  }
  void Write(jvirt_barray_ptr p, JDIMENSION nStart, JDIMENSION nCount, int nPass) {
    JBLOCKARRAY rows = Access(p, nStart, nCount, true);
    for (JDIMENSION r = 0; r < nCount; ++r)
      for (int b = 0; b < static_cast<int>(kBlocks); ++b)
        for (int k = 0; k < DCTSIZE2; ++k) rows[r][b][k] = Value(nPass, nStart + r, b, k);
  }
  // Whether the rows read hold a pass's values (-1: zeros).
  bool Holds(jvirt_barray_ptr p, JDIMENSION nStart, JDIMENSION nCount, int nPass) {
    JBLOCKARRAY rows = Access(p, nStart, nCount, false);
    for (JDIMENSION r = 0; r < nCount; ++r)
      for (int b = 0; b < static_cast<int>(kBlocks); ++b)
        for (int k = 0; k < DCTSIZE2; ++k)
          if (rows[r][b][k] != (nPass < 0 ? 0 : Value(nPass, nStart + r, b, k))) return false;
    return true;
  }
  int Code(const std::function<void()>& f) {
    try {
      f();
    } catch (const StoreFailure& e) {
      return e.nCode;
    }
    return 0;
  }

  static constexpr JDIMENSION kBlocks = 5;
  jpeg_decompress_struct m_info;
  jpeg_error_mgr m_errors;
  CJpegBlockStore m_store;
};

}  // namespace

// A file's coefficients read through the store are the library's own: for pictures many block
// rows taller than a window, in one scan and in progressive scans (which the library writes into
// pre-zeroed arrays and then refines row by row, scan after scan, reading back what it wrote).
TEST_F(JpegBlockStoreTest, ReadsTheCoefficientsTheLibraryReads) {
  const struct {
    const char* pszName;
    int nWidth, nHeight, nComponents, nLumaH, nLumaV;
    bool bProgressive;
  } codings[] = {
      {"4:2:0", 203, 517, 3, 2, 2, false},
      {"progressive 4:2:0", 190, 431, 3, 2, 2, true},
      {"progressive 4:2:2", 150, 300, 3, 2, 1, true},
      {"progressive grey", 170, 350, 1, 1, 1, true},
  };
  for (const auto& k : codings) {
    SCOPED_TRACE(k.pszName);
    ASSERT_TRUE(WriteJpeg("c.jpg", k.nWidth, k.nHeight, k.nComponents, StoreTestBusy, 85, k.nLumaH,
                          k.nLumaV, k.bProgressive));
    const std::string bytes = fixtures::FileBytes("c.jpg");
    const std::vector<JCOEF> library = Coefficients(bytes, nullptr);
    ASSERT_GT(library.size(), size_t{DCTSIZE2} * 500);
    CJpegBlockStore store;
    EXPECT_TRUE(Coefficients(bytes, &store) == library);
  }
}

// Rows written then read back in any order, written again in a second pass, the zeros of a
// pre-zeroed array's rows never written, and the accesses the library's own arrays refuse.
TEST_F(StoreArrays, KeepsWhatWasWrittenAndRefusesWhatTheLibraryRefuses) {
  constexpr JDIMENSION kRows = 11;
  jvirt_barray_ptr plain = Request(false, kRows, 2);
  jvirt_barray_ptr zeroed = Request(true, kRows, 3);
  jvirt_barray_ptr tall = Request(false, kRows, 2);
  (*m_info.mem->realize_virt_arrays)(Common());
  // Rows ahead of those written read as zeros in the pre-zeroed array, and are refused in the
  // other.
  EXPECT_TRUE(Holds(zeroed, 7, 3, -1));
  EXPECT_EQ(Code([&] { (void)Holds(plain, 0, 1, -1); }), JERR_BAD_VIRTUAL_ACCESS);
  // The first pass down, two arrays at once, each in steps of its own.
  for (JDIMENSION r = 0; r < kRows; r += 2) Write(plain, r, r + 2 <= kRows ? 2 : 1, 1);
  for (JDIMENSION r = 0; r < 6; r += 3) Write(zeroed, r, 3, 1);
  EXPECT_TRUE(Holds(zeroed, 6, 3, -1));  // still never written
  // Read back bottom to top, then from the middle, then the last row alone.
  for (JDIMENSION r = kRows; r-- > 0;) EXPECT_TRUE(Holds(plain, r, 1, 1)) << r;
  EXPECT_TRUE(Holds(plain, 5, 2, 1));
  EXPECT_TRUE(Holds(plain, 10, 1, 1));
  EXPECT_TRUE(Holds(zeroed, 0, 3, 1));
  EXPECT_TRUE(Holds(zeroed, 3, 3, 1));
  // A second pass over some rows, out of order, replaces them; the rest keep the first pass.
  Write(plain, 8, 2, 2);
  Write(plain, 1, 2, 2);
  Write(plain, 4, 1, 2);
  for (JDIMENSION r = 0; r < kRows; ++r) {
    const bool bSecond = r == 1 || r == 2 || r == 4 || r == 8 || r == 9;
    EXPECT_TRUE(Holds(plain, r, 1, bSecond ? 2 : 1)) << r;
  }
  // A row handed out for writing and changed in place, as the library refines coefficients.
  Access(zeroed, 3, 3, true)[1][2][9] = 4321;
  EXPECT_TRUE(Holds(zeroed, 0, 3, 1));
  EXPECT_EQ(Access(zeroed, 3, 3, false)[1][2][9], 4321);
  // Refused: a first write that skips rows, more rows than asked for at once, rows past the end.
  EXPECT_EQ(Code([&] { Write(tall, 2, 1, 1); }), JERR_BAD_VIRTUAL_ACCESS);
  EXPECT_EQ(Code([&] { (void)Access(plain, 0, 3, false); }), JERR_BAD_VIRTUAL_ACCESS);
  EXPECT_EQ(Code([&] { (void)Access(plain, 10, 2, false); }), JERR_BAD_VIRTUAL_ACCESS);
  EXPECT_EQ(Code([&] {
              (void)(*m_info.mem->request_virt_barray)(Common(), JPOOL_PERMANENT, TRUE, 1, 1, 1);
            }),
            JERR_BAD_POOL_ID);
}

// The image pool's release lets go of the arrays, and the object asks for new ones afterwards.
TEST_F(StoreArrays, ServesTheNextImageAfterThePoolIsFreed) {
  jvirt_barray_ptr first = Request(false, 6, 2);
  (*m_info.mem->realize_virt_arrays)(Common());
  for (JDIMENSION r = 0; r < 6; r += 2) Write(first, r, 2, 1);
  jpeg_abort(Common());
  jvirt_barray_ptr next = Request(true, 4, 1);
  (*m_info.mem->realize_virt_arrays)(Common());
  EXPECT_TRUE(Holds(next, 3, 1, -1));
  Write(next, 0, 1, 3);
  EXPECT_TRUE(Holds(next, 3, 1, -1));
  EXPECT_TRUE(Holds(next, 0, 1, 3));
}
