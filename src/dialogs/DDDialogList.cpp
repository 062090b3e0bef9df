/*
 * Unlinks the front dialog without deleting it; the caller takes the pointer.
 */
#include "dialogs/DDDialogList.h"

CDDDialog* CDDDialogList::PopFront() {
  if (m_lstDialogs.empty()) return nullptr;
  CDDDialog* pDialog = m_lstDialogs.front();
  m_lstDialogs.pop_front();
  return pDialog;
}
