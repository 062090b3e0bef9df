/*
 * Empties the queue or takes its front entry off, after which the caller must delete that entry.
 */
#include "nations/EventQueue.h"

void CEventQueue::Clear(bool bDelete) {
  if (bDelete)
    for (CEventQueueEntry* p : m_lstEntries) delete p;
  m_lstEntries.clear();
}

CEventQueueEntry* CEventQueue::PopFront() {
  if (m_lstEntries.empty()) return nullptr;
  CEventQueueEntry* p = m_lstEntries.front();
  m_lstEntries.pop_front();
  return p;
}
