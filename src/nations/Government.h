// The court ranks of one nation: 48 numbered posts, of which 0..28 can be given to persons.
#pragma once

#include <cstdint>

#include "nations/RecordIO.h"

class CFileStream;
class CNation;

constexpr int GOVERNMENT_POST_COUNT = 48;
constexpr int GOVERNMENT_GIVABLE_POSTS = 29;
// Slot values besides a holder's person id.
constexpr int32_t GOVERNMENT_POST_OPEN = -2;
constexpr int32_t GOVERNMENT_POST_CLOSED = -1;

class CGovernment {
 public:
  CGovernment();
  virtual ~CGovernment() = default;

  // Stores the nation and its id; null changes nothing.
  void SetNation(CNation* pNation);
  // Version 1, the owning nation id, the id of the nation pointer (-1 for none), the 48 slots.
  bool Write(CFileStream& fs);
  // Version 1; another version, or a record cut short, answers false. The nation pointer's id
  // waits for the link pass.
  [[nodiscard]] bool Read(CFileStream& fs);
  // The nation pointer becomes the nation of the stored id when that nation's id is the owning
  // nation id, else null.
  void ConvertLinkIDsToRealPointers(const CNationIDMap& map);

  int32_t m_anPosts[GOVERNMENT_POST_COUNT];  // person id, open or closed
  CNation* m_pNation = nullptr;
  int32_t m_nNationID = -1;
  int32_t m_nVersion = -1;
  int32_t m_nNationLinkID = -1;  // the stored nation id until the link pass
};
