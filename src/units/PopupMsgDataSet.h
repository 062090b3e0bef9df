// The battle's talk-bubble messages: each queued message is one record, kept in an owning list by
// every army and by the battle mode, which moves the armies' messages into its own list and shows
// them by message id.
#pragma once

#include <cstdint>

#include "foundation/containers/OwnedPtrList.h"
#include "foundation/geometry/Point2i.h"

// The message about a person, whose value is shown with it.
constexpr int32_t POPUP_MSG_PERSON = 46;

class CPopupMsgDataSet {
 public:
  CPopupMsgDataSet(int nMsgID, void* pData, int nState, int nParam1, int nParam2, int nValue,
                   const CPoint2i& ptPos1 = CPoint2i(), const CPoint2i& ptPos2 = CPoint2i());
  virtual ~CPopupMsgDataSet() = default;

  void* m_pData;      // the object the message is about (message 46: a person); not owned
  int32_t m_nMsgID;   // which pop-up the battle mode shows
  int32_t m_nParam1;  // -1 when not given
  int32_t m_nState;   // 0 when created; the battle mode's while it shows the message
  int32_t m_nParam2;  // -1 when not given
  int32_t m_nValue;   // shown with the message; -1 when not given
  CPoint2i m_ptPos1;  // unset when created
  CPoint2i m_ptPos2;
};

// An owning list of message records, oldest first; clearing or destroying it deletes them.
class CPopupMsgList {
 public:
  CPopupMsgList() = default;
  CPopupMsgList(const CPopupMsgList&) = delete;
  CPopupMsgList& operator=(const CPopupMsgList&) = delete;

  // Appends the record; the list takes it over.
  void Add(CPopupMsgDataSet* pMsg) { m_lstMsgs.push_back(pMsg); }
  // Moves every record of the other list, in order, behind this list's records; the other list
  // is left empty, so each record has one owner.
  void AddAll(CPopupMsgList& other);
  // Deletes every record.
  void Clear() { m_lstMsgs.clear(); }
  int GetCount() const { return static_cast<int>(m_lstMsgs.size()); }
  bool IsEmpty() const { return m_lstMsgs.empty(); }
  CPopupMsgDataSet* GetFirst() const { return m_lstMsgs.empty() ? nullptr : m_lstMsgs.front(); }

  COwnedPtrList<CPopupMsgDataSet> m_lstMsgs;
};
