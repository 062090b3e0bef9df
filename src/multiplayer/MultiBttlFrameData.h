// The orders one peer gives for one frame of a network battle, with the numbers that keep the
// peers in step (its random draws, its own frame, its frame time), and the list in which the
// battle keeps such records by frame. The host merges the peers' records of a frame into one.
#pragma once

#include <cstdint>
#include <memory>

#include "command/OrderInfoList.h"
#include "foundation/containers/OwnedPtrList.h"

class CFileStream;

class CMultiBttlFrameData {
 public:
  CMultiBttlFrameData() = default;
  CMultiBttlFrameData(const CMultiBttlFrameData&) = delete;
  CMultiBttlFrameData& operator=(const CMultiBttlFrameData&) = delete;

  // Version 1; sets the version word.
  bool Write(CFileStream& fs);
  // Version 1. Another version: version word 0, false, nothing more read. A record cut short or
  // whose orders cannot be read is refused whole (logged): false, the record unchanged.
  bool Read(CFileStream& fs);

  // The byte form through a temporary file of this process.
  int GetSerializedSize();
  void SaveToBuffer(void* pBuffer, int nBytes);
  bool LoadFromBuffer(const void* pBuffer, int nBytes);

  int32_t m_nFrame = -1;
  int32_t m_nRandomDrawCount = 0;  // draws of random stream 0 when the record was built
  int32_t m_nSenderFrame = 0;
  COrderInfoList m_Orders;  // owned
  // Set by the host on a merged record: the largest frame time among the merged records (ms).
  int32_t m_nTargetTicksBetweenFrames = 0;
  int32_t m_nFrameProcessingTime = 0;  // the sender's last frame (ms)
  int32_t m_nHostValue1 = 0;
  int32_t m_nHostValue2 = -1;
  int32_t m_nVersion = 0;

 private:
  // Every item after the version word, in file order.
  template <class Io>
  void Transfer(Io& io);
};

// Records in ascending frame order, at most one per frame; the list owns them.
class CMultiBttlFrameDataList {
 public:
  CMultiBttlFrameDataList() = default;
  CMultiBttlFrameDataList(const CMultiBttlFrameDataList&) = delete;
  CMultiBttlFrameDataList& operator=(const CMultiBttlFrameDataList&) = delete;
  virtual ~CMultiBttlFrameDataList() = default;

  // Deletes every record.
  void Clear() { m_lstRecords.clear(); }
  // The first record of the frame, or null.
  CMultiBttlFrameData* FindByFrame(int32_t nFrame) const;
  // In frame order: the list takes the record and pRecord is left null. A record whose frame is
  // present already is not taken: false, and pRecord still holds it.
  bool Insert(std::unique_ptr<CMultiBttlFrameData>& pRecord);
  // The lowest-frame record, taken out of the list and handed to the caller; null when empty.
  std::unique_ptr<CMultiBttlFrameData> PopFront() { return m_lstRecords.PopFront(); }
  // Deletes the records of the frame.
  void EraseFrame(int32_t nFrame);
  int GetCount() const { return static_cast<int>(m_lstRecords.size()); }

  COwnedPtrList<CMultiBttlFrameData> m_lstRecords;
};
