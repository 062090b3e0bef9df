// The campaign's states: an owning list, stored as version 1, the count and the full records.
#pragma once

#include <cstdint>
#include <list>

class CFileStream;
class CRecordDigest;
class CState;

class CStateList {
 public:
  CStateList() = default;
  CStateList(const CStateList&) = delete;
  CStateList& operator=(const CStateList&) = delete;
  // Deletes every state.
  virtual ~CStateList();

  // Appends the stored states. False, with nothing appended, for another version, a count beyond
  // the bytes left or a state that cannot be read; the reason is logged.
  virtual bool Read(CFileStream& fs);
  virtual bool Write(CFileStream& fs);
  // Each state as lines of the digest, under its id.
  void Describe(CRecordDigest& io);
  // Deletes every state and empties the list.
  void Clear();
  int GetCount() const { return static_cast<int>(m_lstStates.size()); }

  std::list<CState*> m_lstStates;  // owned

 private:
  template <class Io>
  void Transfer(Io& io);
};
