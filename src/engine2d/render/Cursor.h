// A mouse cursor handle with the resource it came from, and the stack of cursors that were
// replaced for a while (a wait cursor during a load, the pointer while a dialog is open) so that
// they can be brought back. The renderer owns the current cursor and the cursor objects on its
// stack; the stack itself only keeps the order.
#pragma once

#include <cstdint>
#include <list>

#include "platform/WinMessages.h"

class CCursor {
 public:
  // Flags 0, the handle, no resource name. The handle is not destroyed with the object.
  explicit CCursor(plat::HCURSOR hCursor) : m_hCursor(hCursor) {}
  CCursor(const CCursor& other) = default;
  virtual ~CCursor() = default;
  // Copies flags, handle and name (nothing happens for itself).
  CCursor& operator=(const CCursor& other);

  plat::HCURSOR GetHandle() const { return m_hCursor; }
  int32_t GetFlags() const { return m_nFlags; }
  void SetFlags(int32_t nFlags) { m_nFlags = nFlags; }
  // The resource name: "" for a cursor made from a handle, a text kept by pointer (not copied),
  // or a resource number carried in the pointer (plat::MAKEINTRESOURCEA).
  const char* GetName() const { return m_pszName; }
  void SetName(const char* pszName) { m_pszName = pszName; }
  bool HasName() const { return m_pszName && (plat::IS_INTRESOURCE(m_pszName) || *m_pszName); }

  int32_t m_nFlags = 0;
  plat::HCURSOR m_hCursor = nullptr;
  const char* m_pszName = "";
};

// Most recently pushed first. Destroying the stack frees its entries, not the cursors.
class CCursorStack {
 public:
  CCursorStack() = default;
  CCursorStack(const CCursorStack&) = delete;
  CCursorStack& operator=(const CCursorStack&) = delete;
  virtual ~CCursorStack() = default;

  // Puts the cursor at the front; null is ignored.
  void Push(CCursor* pCursor);
  bool IsEmpty() const { return m_lstCursors.empty(); }
  // Empties the stack; with bDelete each cursor is deleted first, front to back.
  void RemoveAll(bool bDelete);

  std::list<CCursor*> m_lstCursors;
};
