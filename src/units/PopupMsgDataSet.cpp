/*
 * Fills message records and moves them between owning lists.
 */
#include "units/PopupMsgDataSet.h"

CPopupMsgDataSet::CPopupMsgDataSet(int nMsgID, void* pData, int nState, int nParam1, int nParam2,
                                   int nValue, const CPoint2i& ptPos1, const CPoint2i& ptPos2)
    : m_pData(pData),
      m_nMsgID(nMsgID),
      m_nParam1(nParam1),
      m_nState(nState),
      m_nParam2(nParam2),
      m_nValue(nValue),
      m_ptPos1(ptPos1),
      m_ptPos2(ptPos2) {}

void CPopupMsgList::AddAll(CPopupMsgList& other) {
  // A list added to itself would release its first record and append it again, and never become
  // empty.
  if (&other == this) return;
  while (!other.m_lstMsgs.empty()) Add(other.m_lstMsgs.Release(other.m_lstMsgs.begin()));
}
