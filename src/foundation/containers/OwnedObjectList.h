// The two operations every owning list of object pointers shares (persons, nations, orders,
// sounds, pop-up messages, ...).
#pragma once

#include <list>

// With bDelete set, deletes each element's object through its virtual destructor (the slot is
// set to null first); then releases all nodes.
template <class T>
void ClearOwnedObjectList(std::list<T*>& lst, bool bDelete) {
  if (bDelete) {
    for (T*& p : lst) {
      T* obj = p;
      p = nullptr;
      delete obj;
    }
  }
  lst.clear();
}

// The first pointer, null when the list is empty.
template <class T>
T* GetFirstListElement(const std::list<T*>& lst) {
  return lst.empty() ? nullptr : lst.front();
}
