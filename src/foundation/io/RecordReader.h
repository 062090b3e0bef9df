// Reads one stored record item by item and remembers the first item the stream could not give.
// Records that are read and written by one walk over their items pair it with CRecordWriter: the
// walk is a template over the two, so the order of the items is written down once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "foundation/io/FileStream.h"

class CMyString;
class CMyWideString;

class CRecordReader {
 public:
  explicit CRecordReader(CFileStream& fs) : m_fs(fs) {}
  static constexpr bool kWriting = false;

  // A plain value; it keeps its value when the stream ends first.
  template <class T>
  void Value(T& v, const char* pszWhat) {
    if (m_pszFailed) return;
    T read{};
    if (m_fs.ReadValue(read))
      v = read;
    else
      m_pszFailed = pszWhat;
  }
  // Each of n values in turn.
  template <class T>
  void Values(T* p, size_t n, const char* pszWhat) {
    for (size_t i = 0; i < n; ++i) Value(p[i], pszWhat);
  }
  // The count of the elements that follow, each at least nMinBytes long: a negative count or one
  // for more elements than the bytes left can hold fails the record (so a lying count never makes
  // the reader allocate or read past the buffer); the count then reads as 0.
  void Count(int32_t& n, uint32_t nMinBytes, const char* pszWhat);
  // A flag stored in one byte (any value but 0 is set).
  void Flag(bool& b, const char* pszWhat);
  // Bytes read and thrown away.
  void Skip(size_t n, const char* pszWhat);
  // A text and its 0 byte.
  void String(CMyString& str, const char* pszWhat);
  // A text of UTF-16 units and its 0 unit.
  void WideString(CMyWideString& str, const char* pszWhat);
  // A text and its 0 byte into a fixed field of nCapacity bytes; a text that does not fit fails
  // the record.
  void Text(char* psz, size_t nCapacity, const char* pszWhat);
  // An embedded record read by its own Read.
  template <class R>
  void Record(R& r, const char* pszWhat) {
    if (m_pszFailed) return;
    if (!r.Read(m_fs)) m_pszFailed = pszWhat;
  }
  // An embedded record whose reader takes one more argument.
  template <class R, class A>
  void Record(R& r, A arg, const char* pszWhat) {
    if (m_pszFailed) return;
    if (!r.Read(m_fs, arg)) m_pszFailed = pszWhat;
  }
  // The steps below serve records whose items the plain ones above cannot give.

  // n values stored back to back, read as one block into v (which then holds n); a block longer
  // than the bytes left fails the record before anything is allocated.
  template <class T>
  void ValueBlock(std::vector<T>& v, size_t n, const char* pszWhat) {
    static_assert(std::is_trivially_copyable_v<T>);
    if (m_pszFailed) return;
    if (n > m_fs.GetRemaining() / sizeof(T)) {
      m_pszFailed = pszWhat;
      return;
    }
    v.resize(n);
    if (!m_fs.Read(v.data(), n * sizeof(T))) m_pszFailed = pszWhat;
  }
  // A field of n bytes taken as they stand.
  void Bytes(void* p, size_t n, const char* pszWhat);
  // A text and its 0 byte that must fit nCapacity bytes, the 0 byte included; a longer one fails
  // the record.
  void BoundedString(CMyString& str, size_t nCapacity, const char* pszWhat);
  // An embedded record read by fnRead(stream, r) instead of its own Read (a reader that refuses
  // more than the record's own), and written by its own Write.
  template <class R, class F>
  void RecordReadBy(R& r, F&& fnRead, const char* pszWhat) {
    if (m_pszFailed) return;
    if (!fnRead(m_fs, r)) m_pszFailed = pszWhat;
  }

  // A step written and read by hand, for a shape the items cannot give (a value stored from one
  // member and read into another): read(stream) answers whether it could read.
  template <class W, class Rd>
  void Step(const char* pszWhat, W, Rd read) {
    if (m_pszFailed) return;
    if (!read(m_fs)) m_pszFailed = pszWhat;
  }
  // Marks the record failed from outside (a value out of its range).
  void Fail(const char* pszWhat) {
    if (!m_pszFailed) m_pszFailed = pszWhat;
  }

  bool Ok() const { return m_pszFailed == nullptr; }
  // The first item that could not be read, or null.
  const char* Failed() const { return m_pszFailed; }
  CFileStream& Stream() { return m_fs; }

 private:
  CFileStream& m_fs;
  const char* m_pszFailed = nullptr;
};
