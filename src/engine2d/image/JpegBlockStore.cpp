/*
 * Takes over the JPEG library's virtual block arrays and keeps their rows deflated by zlib, with
 * only a window of rows of each array unpacked. Install puts the store's functions into the
 * library's memory manager and finds the store again through client_data, which must stay
 * untouched from then on. Request records an array, Realize gives it memory, and Access moves the
 * window, storing changed rows before it loads others. Rows from nFirstUndefined on have never
 * been opened for writing, and the storing, loading and zeroing all go by that mark. Failures
 * leave through the library's error exit, so whatever is allocated is hung on the store first,
 * where ReleaseArrays finds it.
 */
#include "engine2d/image/JpegBlockStore.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
// clang-format off
#include <jerror.h>
// clang-format on
#include <zlib.h>

// Nothing here may throw or own anything with a destructor while the library's error exit can
// run: it leaves by a long jump over these frames. Memory is the C heap's, released by the
// store.

CJpegBlockStore::~CJpegBlockStore() {
  ReleaseArrays();
  std::free(m_pScratch);
}

// The memory manager must exist already and no block array may have been requested yet. Install
// once for each library object: a second call would save Realize and FreePool as the library's own
// functions, and they would call themselves without end.
void CJpegBlockStore::Install(j_common_ptr pInfo) {
  pInfo->client_data = this;
  jpeg_memory_mgr* pMem = pInfo->mem;
  m_pLibraryRealize = pMem->realize_virt_arrays;
  m_pLibraryFreePool = pMem->free_pool;
  pMem->request_virt_barray = Request;
  pMem->realize_virt_arrays = Realize;
  pMem->access_virt_barray = Access;
  pMem->free_pool = FreePool;
}

// The handle must come from Request, which passes its own Array under the library's opaque type.
JDIMENSION CJpegBlockStore::GetBlocksPerRow(jvirt_barray_ptr pArray) {
  return reinterpret_cast<const Array*>(pArray)->nBlocksPerRow;
}

CJpegBlockStore& CJpegBlockStore::Of(j_common_ptr pInfo) {
  return *static_cast<CJpegBlockStore*>(pInfo->client_data);
}

jvirt_barray_ptr CJpegBlockStore::Request(j_common_ptr pInfo, int nPool, boolean bPreZero,
                                          JDIMENSION nBlocksPerRow, JDIMENSION nRows,
                                          JDIMENSION nMaxAccess) {
  // As in the library: an array lives as long as the image.
  if (nPool != JPOOL_IMAGE) ERREXIT1(pInfo, JERR_BAD_POOL_ID, nPool);
  Array* p = new (std::nothrow) Array;
  if (!p) ERREXIT1(pInfo, JERR_OUT_OF_MEMORY, 0);
  CJpegBlockStore& store = Of(pInfo);
  p->nBlocksPerRow = nBlocksPerRow;
  p->nRows = nRows;
  p->nMaxAccess = nMaxAccess;
  p->bPreZero = bPreZero != FALSE;
  p->pNext = store.m_pArrays;
  store.m_pArrays = p;
  return reinterpret_cast<jvirt_barray_ptr>(p);
}

void CJpegBlockStore::Realize(j_common_ptr pInfo) {
  CJpegBlockStore& store = Of(pInfo);
  for (Array* p = store.m_pArrays; p; p = p->pNext) {
    // The window pointer doubles as the mark of a realized array, so a later call serves only the
    // arrays requested since.
    if (p->pWindow) continue;  // realized before
    p->nWindowRows = p->nMaxAccess < p->nRows ? p->nMaxAccess : p->nRows;
    const size_t nRowBytes = sizeof(JBLOCK) * size_t{p->nBlocksPerRow};
    const size_t nWindowRows = p->nWindowRows > 0 ? p->nWindowRows : 1;
    // Dividing tests the product without overflowing it. The extra byte below keeps the request
    // above zero for a row without blocks, because malloc may answer null for zero bytes and that
    // would pass for a failure.
    if (nRowBytes > SIZE_MAX / nWindowRows) ERREXIT1(pInfo, JERR_OUT_OF_MEMORY, 1);
    p->pWindow = static_cast<JBLOCKARRAY>(std::malloc(sizeof(JBLOCKROW) * nWindowRows));
    p->pWindowBlocks = static_cast<JBLOCK*>(std::malloc(nRowBytes * nWindowRows + 1));
    // Zeroed entries mean that no row has a deflated copy yet; StoreWindow and ReleaseArrays rely
    // on those null pointers.
    p->pRows = static_cast<Row*>(std::calloc(size_t{p->nRows} + 1, sizeof(Row)));
    if (!p->pWindow || !p->pWindowBlocks || !p->pRows) ERREXIT1(pInfo, JERR_OUT_OF_MEMORY, 2);
    for (size_t r = 0; r < nWindowRows; ++r)
      p->pWindow[r] = p->pWindowBlocks + size_t{p->nBlocksPerRow} * r;
  }
  // Sample arrays are still requested from the library itself, so its own realize step has to run
  // too.
  store.m_pLibraryRealize(pInfo);
}

JBLOCKARRAY CJpegBlockStore::Access(j_common_ptr pInfo, jvirt_barray_ptr pArray, JDIMENSION nStart,
                                    JDIMENSION nCount, boolean bWritable) {
  CJpegBlockStore& store = Of(pInfo);
  Array& a = *reinterpret_cast<Array*>(pArray);
  const JDIMENSION nEnd = nStart + nCount;
  // The first test catches a sum that wrapped around.
  if (nEnd < nStart || nEnd > a.nRows || nCount > a.nMaxAccess || !a.pWindow)
    ERREXIT(pInfo, JERR_BAD_VIRTUAL_ACCESS);
  if (nStart < a.nFirst || nEnd > a.nFirst + a.nWindowRows) {
    // Storing comes before nFirst changes, because StoreWindow uses it to tell which rows the
    // window holds.
    if (a.bDirty) {
      store.StoreWindow(pInfo, a);
      a.bDirty = false;
    }
    // Going down the window starts at the first row asked for, going up it ends at the last.
    a.nFirst = nStart > a.nFirst ? nStart : (nEnd > a.nWindowRows ? nEnd - a.nWindowRows : 0);
    store.LoadWindow(pInfo, a);
  }
  if (a.nFirstUndefined < nEnd) {
    JDIMENSION nUndefined = a.nFirstUndefined;
    if (a.nFirstUndefined < nStart) {
      // The first writes go top to bottom; a reader may look ahead of them.
      if (bWritable) ERREXIT(pInfo, JERR_BAD_VIRTUAL_ACCESS);
      nUndefined = nStart;
    }
    if (!a.bPreZero && !bWritable) ERREXIT(pInfo, JERR_BAD_VIRTUAL_ACCESS);
    // If rows below 6 are defined and rows 4 to 7 are asked for, only 6 and 7 are cleared. A read
    // leaves the mark where it is, so such rows are cleared again at the next access.
    if (a.bPreZero)
      std::memset(a.pWindow[nUndefined - a.nFirst], 0,
                  sizeof(JBLOCK) * size_t{a.nBlocksPerRow} * (nEnd - nUndefined));
    if (bWritable) a.nFirstUndefined = nEnd;
  }
  // The returned rows can be written after this call, so the window counts as changed from here
  // on. The pointers hold until an access moves this array's window.
  if (bWritable) a.bDirty = true;
  return a.pWindow + (nStart - a.nFirst);
}

void CJpegBlockStore::FreePool(j_common_ptr pInfo, int nPool) {
  CJpegBlockStore& store = Of(pInfo);
  if (nPool == JPOOL_IMAGE) store.ReleaseArrays();
  store.m_pLibraryFreePool(pInfo, nPool);
}

void CJpegBlockStore::StoreWindow(j_common_ptr pInfo, Array& a) {
  const size_t nRowBytes = sizeof(JBLOCK) * size_t{a.nBlocksPerRow};
  const size_t nBound = compressBound(static_cast<uLong>(nRowBytes));
  // The scratch buffer is shared by all arrays and only grows. The result goes to a local first,
  // so that the old buffer is still owned if realloc fails.
  if (nBound > m_nScratch) {
    unsigned char* p = static_cast<unsigned char*>(std::realloc(m_pScratch, nBound));
    if (!p) ERREXIT1(pInfo, JERR_OUT_OF_MEMORY, 3);
    m_pScratch = p;
    m_nScratch = nBound;
  }
  JDIMENSION nEnd = a.nFirst + a.nWindowRows;
  // The window may reach past the defined rows, or past the array's end, and this limit keeps both
  // out.
  if (nEnd > a.nFirstUndefined) nEnd = a.nFirstUndefined;
  for (JDIMENSION r = a.nFirst; r < nEnd; ++r) {
    // compress2 takes the capacity here and returns the length used, so the value is set anew for
    // each row.
    uLongf nDeflated = static_cast<uLongf>(m_nScratch);
    if (compress2(m_pScratch, &nDeflated, reinterpret_cast<const Bytef*>(a.pWindow[r - a.nFirst]),
                  static_cast<uLong>(nRowBytes), Z_BEST_SPEED) != Z_OK)
      ERREXIT(pInfo, JERR_TFILE_WRITE);
    Row& row = a.pRows[r];
    unsigned char* p = static_cast<unsigned char*>(std::realloc(row.pDeflated, nDeflated));
    if (!p) ERREXIT1(pInfo, JERR_OUT_OF_MEMORY, 4);
    std::memcpy(p, m_pScratch, nDeflated);
    row.pDeflated = p;
    row.nDeflated = nDeflated;
  }
}

void CJpegBlockStore::LoadWindow(j_common_ptr pInfo, Array& a) {
  const size_t nRowBytes = sizeof(JBLOCK) * size_t{a.nBlocksPerRow};
  JDIMENSION nEnd = a.nFirst + a.nWindowRows;
  if (nEnd > a.nFirstUndefined) nEnd = a.nFirstUndefined;  // rows after hold nothing yet
  for (JDIMENSION r = a.nFirst; r < nEnd; ++r) {
    const Row& row = a.pRows[r];
    Bytef* pTo = reinterpret_cast<Bytef*>(a.pWindow[r - a.nFirst]);
    if (!row.pDeflated) ERREXIT(pInfo, JERR_VIRTUAL_BUG);  // a written row is stored on leaving
    uLongf nInflated = static_cast<uLongf>(nRowBytes);
    // A row must unpack to exactly its full size; a shorter result would leave old blocks of
    // another row in the window.
    if (uncompress(pTo, &nInflated, row.pDeflated, static_cast<uLong>(row.nDeflated)) != Z_OK ||
        nInflated != nRowBytes)
      ERREXIT(pInfo, JERR_TFILE_READ);
  }
}

void CJpegBlockStore::ReleaseArrays() {
  while (Array* p = m_pArrays) {
    m_pArrays = p->pNext;
    // An array that was requested but not realized has no row table, and the frees below accept
    // null. Unlinking each array before freeing it leaves the list empty, so a second call does
    // nothing.
    if (p->pRows)
      for (JDIMENSION r = 0; r < p->nRows; ++r) std::free(p->pRows[r].pDeflated);
    std::free(p->pRows);
    std::free(p->pWindowBlocks);
    std::free(p->pWindow);
    delete p;
  }
}
