/*
 * Keeps plain pointers to sounds; the bDelete argument of RemoveAll decides whether they are
 * destroyed too.
 */
#include "sound/SoundList.h"

#include "sound/Sound.h"

CSoundList::~CSoundList() { RemoveAll(true); }

bool CSoundList::Remove(CSound* pSound) {
  for (auto it = m_lstSounds.begin(); it != m_lstSounds.end(); ++it) {
    if (*it == pSound) {
      m_lstSounds.erase(it);
      return true;
    }
  }
  return false;
}

void CSoundList::RemoveAll(bool bDelete) {
  if (bDelete) {
    for (CSound*& p : m_lstSounds) {
      CSound* pSound = p;
      // Cleared before the delete, so a FindByID call made during the destruction skips this
      // entry.
      p = nullptr;
      delete pSound;
    }
  }
  m_lstSounds.clear();
}

CSound* CSoundList::FindByID(int nSoundID) const {
  for (CSound* p : m_lstSounds)
    if (p && p->GetSoundID() == nSoundID) return p;
  return nullptr;
}
