// The one file abstraction: unbuffered reads and writes of exactly the requested bytes, in the
// little-endian versioned-record form that every persistent class uses.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

#include "platform/FileSystem.h"
#include "platform/WinTypes.h"

class CFileStream {
 public:
  CFileStream() = default;
  virtual ~CFileStream();
  CFileStream(const CFileStream&) = delete;
  CFileStream& operator=(const CFileStream&) = delete;

  // Modes "rb", "wb", "trb", "twb" (whole strings only). True when a file is attached.
  [[nodiscard]] bool Open(const char* pszPath, const char* pszMode);
  void Close();
  bool IsOpen() const { return m_hFile != nullptr && m_hFile != plat::InvalidFile(); }

  [[nodiscard]] bool Read(void* pBuffer, size_t n);
  bool Write(const void* pBuffer, size_t n);
  // Puts what was written on the disk; false (and the error set) when it cannot.
  bool Flush();

  // Reads a narrow string and its terminator into a buffer of `nCapacity` bytes. The position
  // always ends just past the terminator (or at the end of the file). True only when the whole
  // string fitted and was terminated in the file; an over-long string is cut and terminated.
  [[nodiscard]] bool ReadString(char* pBuffer, size_t nCapacity);
  [[nodiscard]] bool ReadString(std::string& strOut);
  // Same with UTF-16 units; the capacity counts units.
  [[nodiscard]] bool ReadWideString(char16_t* pBuffer, size_t nCapacity);
  [[nodiscard]] bool ReadWideString(std::u16string& strOut);

  // Writes the text and its terminator exactly as stored.
  bool WriteString(const char* psz);
  bool WriteWideString(const char16_t* psz);

  // printf into a 1024-byte buffer, then the text and its 0 byte.
  bool WriteFormatted(const char* pszFormat, ...) __attribute__((format(printf, 2, 3)));
  // Wide printf into 256 units, then the text and its 2-byte 0.
  bool WriteFormattedW(const char16_t* pszFormat, ...);

  // Absolute and relative seeks; the new position's low 32 bits, all bits set on failure.
  uint32_t Seek(uint32_t nOffset);
  uint32_t SeekRelative(int32_t nOffset);
  uint32_t GetPosition();
  uint32_t GetSize();
  bool GetFileTime(FILETIME* pCreation, FILETIME* pAccess, FILETIME* pWrite);

  // Set by any short read or write, and by a close that could not write the last bytes; a save
  // can ask it after writing a whole record (the bytes written so far are then handed on).
  bool HasError() const;
  void ClearError() { m_bError = false; }

  // Little-endian values (the machine's own order on x86-64).
  template <class T>
  [[nodiscard]] bool ReadValue(T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    return Read(&value, sizeof(T));
  }
  template <class T>
  bool WriteValue(const T& value) {
    static_assert(std::is_trivially_copyable_v<T>);
    return Write(&value, sizeof(T));
  }
  [[nodiscard]] bool ReadInt(int32_t& v) { return ReadValue(v); }
  bool WriteInt(int32_t v) { return WriteValue(v); }

  // Bytes left between the position and the end of the file: readers bound counts by it.
  uint32_t GetRemaining();

  plat::HFILE m_hFile = nullptr;

 private:
  template <class CharT>
  [[nodiscard]] bool ReadTerminated(std::basic_string<CharT>& out, size_t nLimit, bool* pbCut);

  mutable bool m_bError = false;
};
