// A castle record followed by a small block of its own: eight values and two texts that the
// campaign stores and reads with its state list and nothing else uses.
#pragma once

#include <cstdint>

#include "campaign/Castle.h"
#include "foundation/strings/MyString.h"

class CFileStream;
class CRecordDigest;

// The version of the state's own block.
constexpr int32_t STATE_BLOCK_VERSION = 1;

class CState : public CCastle {
 public:
  CState() = default;
  ~CState() override = default;

  // The castle record, then the block (version 1).
  bool Write(CFileStream& fs);
  // The castle record, then the block. False, logged, when the castle record fails, for a block
  // of another version (nothing past its version read) and for a block cut short.
  bool Read(CFileStream& fs);
  // Each stored item, the castle's and the state's own, as a line of the digest.
  void Describe(CRecordDigest& io);

  int32_t m_nStateVersion = -1;  // 1 after a write or a read of version 1
  CMyString m_strStateTextA;
  CMyString m_strStateTextB;
  int32_t m_nStateValue1 = 0;
  int32_t m_nStateValue2 = 0;
  int32_t m_nStateValue3 = 0;
  int32_t m_nStateValue4 = 0;
  int32_t m_nStateValue5 = 0;
  int32_t m_nStateValue6 = 0;
  int32_t m_nStateValue7 = 0;
  int32_t m_nStateValue8 = 0;

 private:
  template <class Io>
  void TransferBlock(Io& io);
};
