// A list of sounds in insertion order. Deleting the list deletes its sounds; a list that only
// refers to sounds owned elsewhere is emptied with RemoveAll(false) first.
#pragma once

#include <list>

class CSound;

class CSoundList {
 public:
  CSoundList() = default;
  virtual ~CSoundList();
  CSoundList(const CSoundList&) = delete;
  CSoundList& operator=(const CSoundList&) = delete;

  void AddTail(CSound* pSound) { m_lstSounds.push_back(pSound); }
  // Takes a sound out of the list without deleting it; false when it was not there.
  bool Remove(CSound* pSound);
  // Empties the list, deleting the sounds when bDelete is set.
  void RemoveAll(bool bDelete);
  // The first sound with the id, or null.
  CSound* FindByID(int nSoundID) const;
  CSound* GetFirst() const { return m_lstSounds.empty() ? nullptr : m_lstSounds.front(); }
  int GetCount() const { return static_cast<int>(m_lstSounds.size()); }
  bool IsEmpty() const { return m_lstSounds.empty(); }

  std::list<CSound*> m_lstSounds;
};
