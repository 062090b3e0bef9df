// The campaign's ports, in id order; the campaign record owns the list and its ports.
#pragma once

#include <cstdint>
#include <list>

class CWrldPort;

class CWrldPortList {
 public:
  CWrldPortList() = default;
  CWrldPortList(const CWrldPortList&) = delete;
  CWrldPortList& operator=(const CWrldPortList&) = delete;
  ~CWrldPortList() { Clear(true); }

  void Add(CWrldPort* pPort) {
    if (pPort) m_lstPorts.push_back(pPort);
  }
  CWrldPort* FindByID(int32_t nID) const;
  // Deletes the ports when asked, then empties the list.
  void Clear(bool bDelete);
  int GetCount() const { return static_cast<int>(m_lstPorts.size()); }

  std::list<CWrldPort*> m_lstPorts;
};
