// Reading of RIFF files (wave files above all) from disk or from a block of memory: chunk by
// chunk, the way the game's wave reader walks them. Every chunk's size is checked against the
// chunk that holds it and against the file, so a truncated or lying file is refused instead of
// read past its end. Chunks of odd size are followed by one pad byte, which is skipped.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/FileSystem.h"

namespace plat {

constexpr uint32_t MakeFourCC(char a, char b, char c, char d) {
  return static_cast<uint32_t>(static_cast<uint8_t>(a)) |
         (static_cast<uint32_t>(static_cast<uint8_t>(b)) << 8) |
         (static_cast<uint32_t>(static_cast<uint8_t>(c)) << 16) |
         (static_cast<uint32_t>(static_cast<uint8_t>(d)) << 24);
}

constexpr uint32_t FOURCC_RIFF = MakeFourCC('R', 'I', 'F', 'F');
constexpr uint32_t FOURCC_LIST = MakeFourCC('L', 'I', 'S', 'T');

struct RiffChunk {
  uint32_t ckid = 0;
  uint32_t cksize = 0;        // bytes of data, without the header and the pad byte
  uint32_t fccType = 0;       // form type of a "RIFF" or "LIST" chunk, else 0
  uint32_t dwDataOffset = 0;  // offset of the data (for "RIFF"/"LIST": of the form type)
};

class RiffReader {
 public:
  RiffReader() = default;
  ~RiffReader();
  RiffReader(const RiffReader&) = delete;
  RiffReader& operator=(const RiffReader&) = delete;

  // Opens a file (a game path: '\' and any letter case) for reading. False when it cannot.
  [[nodiscard]] bool OpenFile(const char* path);
  // Reads from the reader's own copy of the bytes, freed again by Close.
  [[nodiscard]] bool OpenMemory(const void* data, size_t size);
  void Close();
  bool IsOpen() const { return m_bOpen; }
  uint32_t GetSize() const { return m_nSize; }

  // Reads up to n bytes at the position and advances; the count read (0 at the end or on error).
  [[nodiscard]] size_t Read(void* buffer, size_t n);
  // Moves to an absolute offset not beyond the end; false otherwise (the position stays).
  bool Seek(uint32_t offset);
  uint32_t Tell() const { return m_nPos; }

  enum class Find {
    Next,   // the chunk at the position, whatever its id
    Chunk,  // the first chunk with id `id`
    Riff,   // the first "RIFF" chunk with form type `id`
    List,   // the first "LIST" chunk with form type `id`
  };
  // Reads chunk headers from the position on, skipping chunks that do not match, and stops
  // inside the matching chunk (just past its header, and past the form type of "RIFF"/"LIST").
  // With a parent the search stays within the parent's data, else within the file. False when
  // nothing matches or a header claims more bytes than its parent or the file holds; the
  // position is then unspecified.
  bool Descend(RiffChunk& ck, const RiffChunk* parent, Find how, uint32_t id = 0);
  // Moves just past a chunk entered by Descend and its pad byte (a pad byte missing at the very
  // end of the file is forgiven).
  bool Ascend(const RiffChunk& ck);

 private:
  [[nodiscard]] bool ReadExact(void* buffer, size_t n) { return Read(buffer, n) == n; }

  bool m_bOpen = false;
  HFILE m_hFile = nullptr;         // file backing, or
  std::vector<uint8_t> m_aMemory;  // memory backing
  uint32_t m_nSize = 0;
  uint32_t m_nPos = 0;
};

}  // namespace plat
