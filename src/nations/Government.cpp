#include "nations/Government.h"

#include <algorithm>

#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "nations/Nation.h"

CGovernment::CGovernment() { std::fill(std::begin(m_anPosts), std::end(m_anPosts), -1); }

void CGovernment::SetNation(CNation* pNation) {
  if (!pNation) return;
  m_pNation = pNation;
  m_nNationID = pNation->m_nID;
}

bool CGovernment::Write(CFileStream& fs) {
  m_nVersion = 1;
  fs.WriteInt(m_nVersion);
  fs.WriteInt(m_nNationID);
  fs.WriteInt(m_pNation ? m_pNation->m_nID : m_nNationLinkID);
  fs.Write(m_anPosts, sizeof m_anPosts);
  return true;
}

bool CGovernment::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) return false;
  m_nVersion = version;
  if (version != 1) {
    LogMessage(LOG_ERROR, "CGovernment::Read - unknown version (%d)\n", version);
    return false;
  }
  int32_t posts[GOVERNMENT_POST_COUNT];
  if (!fs.ReadInt(m_nNationID) || !fs.ReadInt(m_nNationLinkID) || !fs.Read(posts, sizeof posts))
    return false;
  m_pNation = nullptr;
  std::copy(std::begin(posts), std::end(posts), m_anPosts);
  return true;
}

void CGovernment::ConvertLinkIDsToRealPointers(const CNationIDMap& map) {
  auto it = map.find(m_nNationLinkID);
  CNation* pNation = it == map.end() ? nullptr : it->second;
  m_pNation = pNation && pNation->m_nID == m_nNationID ? pNation : nullptr;
  m_nNationLinkID = -1;
}
