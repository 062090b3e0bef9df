// The queue of dialogs waiting to be shown. A mode or dialog that makes several pop-ups at once
// appends them here and opens the first whenever it has no dialog of its own open, so they appear
// one after another in the order they were queued. The list owns no dialog.
#pragma once

#include <list>

class CDDDialog;

class CDDDialogList {
 public:
  CDDDialogList() = default;
  CDDDialogList(const CDDDialogList&) = delete;
  CDDDialogList& operator=(const CDDDialogList&) = delete;
  // Frees the nodes only: queued dialogs belong to the owner, which deletes them first.
  virtual ~CDDDialogList() = default;

  bool AddTail(CDDDialog* pDialog) {
    m_lstDialogs.push_back(pDialog);
    return true;
  }
  // The first dialog, or null.
  CDDDialog* GetFirst() const { return m_lstDialogs.empty() ? nullptr : m_lstDialogs.front(); }
  // Takes the first dialog out of the queue; null when it is empty.
  CDDDialog* PopFront();
  int GetCount() const { return static_cast<int>(m_lstDialogs.size()); }

  std::list<CDDDialog*> m_lstDialogs;
};
