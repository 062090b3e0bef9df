// Copies a persistent record into a memory buffer and back through a numbered temporary file in
// the working folder: the buffer holds exactly the record's file form. Network messages carry
// such buffers, so the numbering is shared by all threads and never hands one file to two callers.
#pragma once

#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/io/FileStream.h"

// Takes the next number of the program-wide counter (the first file of a run gets 1).
int TempFile_NextNumber();
// The temporary-file name in the working folder for a class prefix and a number.
std::string TempFile_Name(const char* pszPrefix, int nNumber);

// Size of the record's file form; 0 when the temporary file cannot be used.
template <class T>
int TempFile_GetSize(T& record, const char* pszPrefix) {
  std::string name = TempFile_Name(pszPrefix, TempFile_NextNumber());
  int size = 0;
  CFileStream fs;
  if (fs.Open(name.c_str(), "twb")) {
    record.Write(fs);
    fs.Close();
    if (fs.Open(name.c_str(), "trb")) {
      size = static_cast<int>(fs.GetSize());
      fs.Close();
    }
  }
  plat::DeleteFile(name.c_str());
  return size;
}

// Writes the record's file form into the buffer (at most n bytes; any rest is zeroed).
template <class T>
void TempFile_SaveToBuffer(T& record, const char* pszPrefix, void* pBuffer, int n) {
  if (!pBuffer || n <= 0) return;
  std::memset(pBuffer, 0, static_cast<size_t>(n));
  std::string name = TempFile_Name(pszPrefix, TempFile_NextNumber());
  CFileStream fs;
  if (fs.Open(name.c_str(), "twb")) {
    record.Write(fs);
    fs.Close();
    if (fs.Open(name.c_str(), "trb")) {
      uint32_t size = fs.GetSize();
      size_t take = size < static_cast<uint32_t>(n) ? size : static_cast<size_t>(n);
      (void)fs.Read(pBuffer, take);  // a short copy leaves the rest of the buffer zero
      fs.Close();
    }
  }
  plat::DeleteFile(name.c_str());
}

// Reads the record from the n bytes of the buffer with its own Read; false when the temporary
// file cannot be used or the record's Read fails.
template <class T>
bool TempFile_LoadFromBuffer(T& record, const char* pszPrefix, const void* pBuffer, int n) {
  if (!pBuffer || n < 0) return false;
  std::string name = TempFile_Name(pszPrefix, TempFile_NextNumber());
  bool ok = false;
  CFileStream fs;
  if (fs.Open(name.c_str(), "twb")) {
    bool written = fs.Write(pBuffer, static_cast<size_t>(n));
    fs.Close();
    if (written && fs.Open(name.c_str(), "trb")) {
      if constexpr (std::is_void_v<decltype(record.Read(fs))>) {
        record.Read(fs);
        ok = true;
      } else {
        ok = static_cast<bool>(record.Read(fs));
      }
      fs.Close();
    }
  }
  plat::DeleteFile(name.c_str());
  return ok;
}

// Makes `to` a copy of `from` by writing the record's file form and reading it back with its own
// Read; false when the temporary file cannot be used, the write fails or the Read fails.
template <class T>
bool TempFile_CopyRecord(T& from, T& to, const char* pszPrefix) {
  std::string name = TempFile_Name(pszPrefix, TempFile_NextNumber());
  bool ok = false;
  CFileStream fs;
  if (fs.Open(name.c_str(), "twb")) {
    const bool written = static_cast<bool>(from.Write(fs));
    fs.Close();
    if (written && fs.Open(name.c_str(), "trb")) {
      ok = static_cast<bool>(to.Read(fs));
      fs.Close();
    }
  }
  plat::DeleteFile(name.c_str());
  return ok;
}
