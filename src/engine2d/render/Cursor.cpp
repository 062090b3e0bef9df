/*
 * Copies cursor records, the name as a bare pointer, and keeps a front-first list of cursors that
 * can be emptied with or without deleting them.
 */
#include "engine2d/render/Cursor.h"

CCursor& CCursor::operator=(const CCursor& other) {
  if (this != &other) {
    m_nFlags = other.m_nFlags;
    m_hCursor = other.m_hCursor;
    m_pszName = other.m_pszName;
  }
  return *this;
}

void CCursorStack::Push(CCursor* pCursor) {
  if (pCursor) m_lstCursors.push_front(pCursor);
}

void CCursorStack::RemoveAll(bool bDelete) {
  if (bDelete)
    for (CCursor* pCursor : m_lstCursors) delete pCursor;
  m_lstCursors.clear();
}
