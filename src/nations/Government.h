// The court ranks of one nation: 48 numbered posts, of which 0..28 can be given to persons.
#pragma once

#include <cstdint>

#include "nations/RecordIO.h"

class CFileStream;
class CRecordDigest;
class CIntList;
class CNation;
class CPerson;

constexpr int GOVERNMENT_POST_COUNT = 48;
// The government record has one version.
constexpr int32_t GOVERNMENT_RECORD_VERSION = 1;
constexpr int GOVERNMENT_GIVABLE_POSTS = 29;
// Slot values besides a holder's person id.
constexpr int32_t GOVERNMENT_POST_OPEN = -2;
constexpr int32_t GOVERNMENT_POST_CLOSED = -1;
// The post number a person holds when he holds none.
constexpr int32_t GOVERNMENT_NO_POST = 29;
// Results of the appointments.
constexpr int GOVERNMENT_APPOINTED = 1;
constexpr int GOVERNMENT_REFUSED = 2;
constexpr int GOVERNMENT_APPOINTED_DISPLACING = 4;
constexpr int GOVERNMENT_APPOINTED_LOWER = 8;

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
  // Each stored item as a line of the digest.
  void Describe(CRecordDigest& io);
  template <class Io>
  void Transfer(Io& io);
  // The nation pointer becomes the nation of the stored id when that nation's id is the owning
  // nation id, else null.
  void ConvertLinkIDsToRealPointers(const CNationIDMap& map);

  // Puts the living adult into the post (0..28); *pResult becomes one of the results above and,
  // for 4 and 8, *pDisplacedID the displaced holder's or the person's own id; some cases write
  // neither. A post outside 0..28 changes nothing and answers false (logged).
  bool AppointPerson(int nPost, CPerson* pPerson, int* pResult, int* pDisplacedID, bool bForce);
  // Opens the post (0..28): its holder of the nation holds no post any more; the mirror nation's
  // slot closes. A post outside 0..28 changes nothing and answers false (logged).
  bool DismissPerson(int nPost);
  // Frees or closes the post (1..28) while the ruler holds post 0; *pResult becomes 1 or 2. A
  // post outside 0..28 changes nothing and answers false (logged).
  bool VacatePost(int nPost, CNation* pOther, int* pResult, bool bOpen);
  // Appends the posts 0..28 that can be given: open, or held by a person of the nation.
  void GetAvailablePosts(CIntList& listOut) const;
  // Appends the posts 0..28 that nobody holds (open), in ascending order.
  void GetFreePosts(CIntList& listOut) const;
  // The largest number among the posts that can be given (GetAvailablePosts), -1 for none.
  int GetHighestAvailablePost() const;

  int32_t m_anPosts[GOVERNMENT_POST_COUNT];  // person id, open or closed
  CNation* m_pNation = nullptr;
  int32_t m_nNationID = -1;
  int32_t m_nVersion = -1;
  int32_t m_nNationLinkID = -1;  // the stored nation id until the link pass
};
