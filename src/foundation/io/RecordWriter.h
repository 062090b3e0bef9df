// Writes one record item by item: the writing side of the walks CRecordReader reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "foundation/io/FileStream.h"

class CMyString;
class CMyWideString;

class CRecordWriter {
 public:
  explicit CRecordWriter(CFileStream& fs) : m_fs(fs) {}
  static constexpr bool kWriting = true;

  template <class T>
  void Value(T& v, const char*) {
    m_fs.WriteValue(v);
  }
  template <class T>
  void Values(T* p, size_t n, const char* pszWhat) {
    for (size_t i = 0; i < n; ++i) Value(p[i], pszWhat);
  }
  void Count(int32_t& n, uint32_t, const char*) { m_fs.WriteInt(n); }
  void Flag(bool& b, const char*) { m_fs.WriteValue(static_cast<uint8_t>(b ? 1 : 0)); }
  // n zero bytes where readers skip.
  void Skip(size_t n, const char*);
  void String(CMyString& str, const char*);
  void WideString(CMyWideString& str, const char*);
  // The text of a fixed field (up to its first 0 byte) and one 0 byte.
  void Text(char* psz, size_t nCapacity, const char*) {
    m_fs.Write(psz, strnlen(psz, nCapacity - 1));
    m_fs.WriteValue(static_cast<char>(0));
  }
  template <class R>
  void Record(R& r, const char*) {
    r.Write(m_fs);
  }
  template <class R, class A>
  void Record(R& r, A arg, const char*) {
    r.Write(m_fs, arg);
  }
  // The writing side of the reader's ValueBlock, Bytes, BoundedString and RecordReadBy.
  template <class T>
  void ValueBlock(const std::vector<T>& v, size_t n, const char*) {
    m_fs.Write(v.data(), (n < v.size() ? n : v.size()) * sizeof(T));
  }
  void Bytes(const void* p, size_t n, const char*) { m_fs.Write(p, n); }
  void BoundedString(CMyString& str, size_t, const char* pszWhat) { String(str, pszWhat); }
  template <class R, class F>
  void RecordReadBy(R& r, F&&, const char*) {
    r.Write(m_fs);
  }
  template <class W, class Rd>
  void Step(const char*, W write, Rd) {
    write(m_fs);
  }
  void Fail(const char*) {}
  bool Ok() const { return true; }
  const char* Failed() const { return nullptr; }
  CFileStream& Stream() { return m_fs; }

 private:
  CFileStream& m_fs;
};
