// Helpers for record tests: little-endian byte strings and a read of a record from bytes.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>

#include "foundation/io/FileStream.h"
#include "platform/ByteOrder.h"
#include "support/TempWorkDir.h"

// The little-endian bytes of 32-bit ints.
inline std::string Ints(std::initializer_list<int32_t> values) {
  std::string s;
  for (int32_t v : values) plat::AppendLE32(s, static_cast<uint32_t>(v));
  return s;
}
// The little-endian bytes of 32-bit fields; values outside the int32 range are taken modulo 2^32,
// so unsigned ones fit too.
inline std::string Le32(std::initializer_list<int64_t> values) {
  std::string s;
  for (int64_t v : values) plat::AppendLE32(s, static_cast<uint32_t>(v));
  return s;
}
inline std::string Floats(std::initializer_list<float> values) {
  std::string s;
  for (float v : values) plat::AppendLE32(s, std::bit_cast<uint32_t>(v));
  return s;
}

// Writes the bytes to a file and lets `read` take the record from an open stream. Returns what
// read returned; `remaining` gets the bytes left unread.
template <class F>
auto ReadFromBytes(const TempWorkDir& dir, const std::string& bytes, F read,
                   uint32_t* remaining = nullptr) {
  dir.WriteAll("record.bin", bytes);
  CFileStream fs;
  EXPECT_TRUE(fs.Open("record.bin", "rb"));
  if constexpr (std::is_void_v<decltype(read(fs))>) {
    read(fs);
    if (remaining) *remaining = fs.GetRemaining();
  } else {
    auto result = read(fs);
    if (remaining) *remaining = fs.GetRemaining();
    return result;
  }
}

// The bytes a record writes.
template <class F>
std::string WrittenBytes(const TempWorkDir& dir, F write) {
  {
    CFileStream fs;
    EXPECT_TRUE(fs.Open("written.bin", "wb"));
    write(fs);
  }
  return dir.ReadAll("written.bin");
}
