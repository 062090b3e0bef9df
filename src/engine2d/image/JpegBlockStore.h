// Virtual block arrays for libjpeg's memory manager that keep at full size only the rows the
// library (or the caller) accesses at the moment. The library asks for an array of a whole
// picture's coefficient blocks when it reads a file's coefficients; its own arrays hold all of it
// in memory, a couple of hundred megabytes for the campaign map's background. Here each array
// hands out a window of as many block rows as were asked for at most at once, and every other
// written row is kept deflated: coefficients are mostly zeros and shrink many times. The window
// moves as libjpeg's own does, writing its rows back when they were accessed for writing, and
// the contract is the library's: the first writes go top to bottom, reading a row never written
// is refused unless the array was asked for pre-zeroed (then it reads zeros), and the arrays
// last until the object's image pool is freed. Failures (memory, deflate) go through the
// object's error exit like the library's own.
// One store serves one libjpeg object; not safe for use from two threads at once.
#pragma once

#include <cstddef>
// clang-format off
#include <cstdio>
#include <jpeglib.h>
// clang-format on

class CJpegBlockStore {
 public:
  CJpegBlockStore() = default;
  ~CJpegBlockStore();
  CJpegBlockStore(const CJpegBlockStore&) = delete;
  CJpegBlockStore& operator=(const CJpegBlockStore&) = delete;

  // Puts the store's block arrays in place of the library's into the object's memory manager:
  // to be called after jpeg_create_compress / jpeg_create_decompress and before the object asks
  // for any array. The object's client_data is taken to find the store again. The store stays
  // until the object is destroyed (jpeg_abort and jpeg_finish_* call on it); it may outlive it.
  void Install(j_common_ptr pInfo);
  // The blocks in a row of an array the store made: what the library asked for, so that a
  // reader of the rows it hands out knows where they end.
  static JDIMENSION GetBlocksPerRow(jvirt_barray_ptr pArray);

 private:
  struct Row {
    unsigned char* pDeflated = nullptr;  // the row's blocks deflated; null while never stored
    size_t nDeflated = 0;
  };
  struct Array {
    Array* pNext = nullptr;
    JDIMENSION nBlocksPerRow = 0, nRows = 0, nMaxAccess = 0;
    bool bPreZero = false;
    JBLOCKARRAY pWindow = nullptr;  // nWindowRows row pointers into pWindowBlocks
    JBLOCK* pWindowBlocks = nullptr;
    JDIMENSION nWindowRows = 0;      // rows the window holds (fewer at the array's end)
    JDIMENSION nFirst = 0;           // the array's row at the window's top
    JDIMENSION nFirstUndefined = 0;  // rows before it were written
    bool bDirty = false;             // the window was handed out for writing since it was loaded
    Row* pRows = nullptr;            // nRows
  };

  static CJpegBlockStore& Of(j_common_ptr pInfo);
  static jvirt_barray_ptr Request(j_common_ptr pInfo, int nPool, boolean bPreZero,
                                  JDIMENSION nBlocksPerRow, JDIMENSION nRows,
                                  JDIMENSION nMaxAccess);
  static void Realize(j_common_ptr pInfo);
  static JBLOCKARRAY Access(j_common_ptr pInfo, jvirt_barray_ptr pArray, JDIMENSION nStart,
                            JDIMENSION nCount, boolean bWritable);
  static void FreePool(j_common_ptr pInfo, int nPool);
  // The window's written rows deflated into their place, and the rows from nFirst on inflated
  // into the window.
  void StoreWindow(j_common_ptr pInfo, Array& a);
  void LoadWindow(j_common_ptr pInfo, Array& a);
  void ReleaseArrays();

  Array* m_pArrays = nullptr;
  // The library's own methods the store's call on: its realize for sample arrays, its pool
  // release for everything else in the pool.
  void (*m_pLibraryRealize)(j_common_ptr) = nullptr;
  void (*m_pLibraryFreePool)(j_common_ptr, int) = nullptr;
  unsigned char* m_pScratch = nullptr;  // a row deflated, before it is copied to its own size
  size_t m_nScratch = 0;
};
