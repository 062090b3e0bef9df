/*
 * Keeps the slots of a nation's posts in step with the titles of the persons who hold them. A slot
 * carries a person id above 0 or one of two negative markers, while the person's m_nTitle carries
 * the post number, so an appointment or a vacated post has to change both sides. Some changes
 * reach further, into the government of the mirror nation, of the person's nation or of the
 * holder's nation. After Read the nation pointer is null until ConvertLinkIDsToRealPointers has
 * run, and until then the appointment methods act as for a government without a nation.
 */
#include "nations/Government.h"

#include <algorithm>

#include "campaign/CampaignData.h"
#include "foundation/containers/IntList.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/Log.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/io/RecordReader.h"
#include "foundation/io/RecordWriter.h"
#include "nations/Nation.h"
#include "persons/Person.h"

// Every slot starts at -1, which is GOVERNMENT_POST_CLOSED: a new government has no free post
// until something opens one.
CGovernment::CGovernment() { std::fill(std::begin(m_anPosts), std::end(m_anPosts), -1); }

void CGovernment::SetNation(CNation* pNation) {
  if (!pNation) return;
  m_pNation = pNation;
  m_nNationID = pNation->m_nID;
}

// One body serves the writer, the reader and the digest, so the order of the calls is the record
// layout and must not change within a version.
template <class Io>
void CGovernment::Transfer(Io& io) {
  io.Value(m_nNationID, "nation");
  // A linked government stores the id of its pointer. One that was read but not linked yet stores
  // the id it read, so saving before the link pass does not lose the link.
  int32_t nLinkID = m_pNation ? m_pNation->m_nID : m_nNationLinkID;
  io.Value(nLinkID, "linked nation");
  // The posts are taken only when all of them were read.
  int32_t anPosts[GOVERNMENT_POST_COUNT];
  std::copy(std::begin(m_anPosts), std::end(m_anPosts), anPosts);
  io.Values(anPosts, GOVERNMENT_POST_COUNT, "posts");
  if constexpr (!Io::kWriting) {
    if (!io.Ok()) return;
    m_nNationLinkID = nLinkID;
    // The pointer from before the read no longer belongs to this record; the link pass sets it
    // again from m_nNationLinkID.
    m_pNation = nullptr;
    std::copy(std::begin(anPosts), std::end(anPosts), m_anPosts);
  }
}

bool CGovernment::Write(CFileStream& fs) {
  m_nVersion = GOVERNMENT_RECORD_VERSION;
  fs.WriteInt(m_nVersion);
  CRecordWriter io(fs);
  Transfer(io);
  return true;
}

bool CGovernment::Read(CFileStream& fs) {
  int32_t version = 0;
  if (!fs.ReadInt(version)) return false;
  m_nVersion = version;
  if (version != GOVERNMENT_RECORD_VERSION) {
    LogMessage(LOG_ERROR, "CGovernment::Read - unknown version (%d)\n", version);
    return false;
  }
  CRecordReader io(fs);
  Transfer(io);
  return io.Ok();
}

void CGovernment::Describe(CRecordDigest& io) { Transfer(io); }

void CGovernment::ConvertLinkIDsToRealPointers(const CNationIDMap& map) {
  auto it = map.find(m_nNationLinkID);
  CNation* pNation = it == map.end() ? nullptr : it->second;
  // Both stored ids must agree. With an owning id of 5 and a link id that leads to nation 7, the
  // pointer becomes null.
  m_pNation = pNation && pNation->m_nID == m_nNationID ? pNation : nullptr;
  m_nNationLinkID = -1;
}

// ---- Appointments ----

namespace {

bool IsGivablePost(int nPost) { return nPost >= 0 && nPost < GOVERNMENT_GIVABLE_POSTS; }

// Answers true when the post is refused, so callers return false on true.
bool RefuseOutsidePost(const char* pszOperation, int nPost) {
  if (IsGivablePost(nPost)) return false;
  LogMessage(LOG_ERROR, "CGovernment::%s - post %d cannot be given\n", pszOperation, nPost);
  return true;
}

CNation* FindNation(const CNation* pNation, int32_t nID) {
  // A negative id stands for no nation; callers pass -1 when they have no nation to ask for its
  // mirror.
  if (!pNation || !pNation->m_pCampaignData || nID < 0) return nullptr;
  return pNation->m_pCampaignData->m_nationList.GetNationByID(nID);
}

// The two slot changes of an appointment in a government: the post takes the person, his old
// post (a givable one) opens.
void MoveHolder(CGovernment& gov, int nPost, int nOldPost, int32_t nPersonID) {
  gov.m_anPosts[nPost] = nPersonID;
  // An old post outside 0..28, such as GOVERNMENT_NO_POST (29), has no slot to open.
  if (IsGivablePost(nOldPost)) gov.m_anPosts[nOldPost] = GOVERNMENT_POST_OPEN;
}

}  // namespace

// The return value tells only whether the post number was valid; a refusal also answers true. The
// outcome is in *pResult, which several paths leave untouched, so callers should set it
// beforehand. bForce counts only while the ruler holds post 0; in the other branch a holder found
// in the nation is displaced without it.
bool CGovernment::AppointPerson(int nPost, CPerson* pPerson, int* pResult, int* pDisplacedID,
                                bool bForce) {
  if (RefuseOutsidePost("AppointPerson", nPost)) return false;
  if (!pPerson || !pPerson->IsLivingAdult() || pPerson->m_nTitle == nPost) return true;
  // Title and slot are copied first because appoint() overwrites both, and the results below still
  // compare the old values.
  const int nOld = pPerson->m_nTitle;
  const int32_t nHolder = m_anPosts[nPost];
  CNation* pMirror = FindNation(m_pNation, m_pNation ? m_pNation->m_nMirrorNationID : -1);
  auto setResult = [&](int nResult) {
    if (pResult) *pResult = nResult;
  };
  auto appoint = [&] {
    MoveHolder(*this, nPost, nOld, pPerson->m_nID);
    pPerson->m_nTitle = nPost;
  };
  auto mirror = [&] {
    if (pMirror) MoveHolder(pMirror->m_government, nPost, nOld, pPerson->m_nID);
  };
  auto rankResult = [&](int nResult) {
    // A smaller number is a higher rank. Moving from post 3 to post 10 reports
    // GOVERNMENT_APPOINTED_LOWER with the person's own id; moving from 29 to 10 reports the result
    // passed in.
    if (nPost > nOld) {
      setResult(GOVERNMENT_APPOINTED_LOWER);
      if (pDisplacedID) *pDisplacedID = pPerson->m_nID;
    } else {
      setResult(nResult);
    }
  };
  auto displace = [&](CPerson* pHolder) {
    pHolder->m_nTitle = GOVERNMENT_NO_POST;
    appoint();
  };
  const CPerson* pRuler = m_pNation ? m_pNation->GetRuler(false) : nullptr;
  // A nation without a ruler follows the branch of a court whose ruler left post 0.
  if (pRuler && pRuler->m_nTitle == 0) {
    if (nHolder > 0) {
      CPersonList list;
      m_pNation->CollectPersons(list, 0, 0, -1, 1, false, 0);
      if (CPerson* pHolder = list.FindById(nHolder)) {
        if (!bForce) return setResult(GOVERNMENT_REFUSED), true;
        displace(pHolder);
        rankResult(GOVERNMENT_APPOINTED_DISPLACING);
        // When the person moved to a larger number, rankResult has already put his own id here,
        // and that one stays.
        if (nPost <= nOld && pDisplacedID) *pDisplacedID = nHolder;
        return true;
      }
      // The holder is not in the list collected from this nation, so he is looked for among all
      // persons of the campaign.
      CPerson* pHolder = m_pNation->m_pCampaignData
                             ? m_pNation->m_pCampaignData->m_personList.FindById(nHolder)
                             : nullptr;
      // An id that no person carries ends the call with no change and no result.
      if (!pHolder) return true;
      if (!bForce) return setResult(GOVERNMENT_REFUSED), true;
      CNation* pHolderNation = pHolder->GetNation();
      CNation* pPersonNation = pPerson->GetNation();
      // A holder from a third nation leaves a slot behind there, which is closed. If he shares the
      // person's nation, MoveHolder below overwrites that slot instead.
      if (pHolderNation && pPersonNation && pHolderNation != m_pNation &&
          pHolderNation != pPersonNation)
        pHolderNation->m_government.m_anPosts[nPost] = GOVERNMENT_POST_CLOSED;
      appoint();
      if (pPersonNation && &pPersonNation->m_government != this)
        MoveHolder(pPersonNation->m_government, nPost, nOld, pPerson->m_nID);
      pHolder->m_nTitle = GOVERNMENT_NO_POST;
      setResult(GOVERNMENT_APPOINTED);
      return true;
    }
    if (nHolder == GOVERNMENT_POST_CLOSED) return setResult(GOVERNMENT_REFUSED), true;
    CNation* pPersonNation = pPerson->GetNation();
    // A person without a nation is not appointed here, and no result is written.
    if (!pPersonNation) return true;
    appoint();
    if (pPersonNation == m_pNation) {
      rankResult(GOVERNMENT_APPOINTED);
    } else {
      // For a person of another nation, his own government records the same move as this one.
      MoveHolder(pPersonNation->m_government, nPost, nOld, pPerson->m_nID);
      setResult(GOVERNMENT_APPOINTED);
    }
    return true;
  }
  if (nHolder > 0) {
    CPersonList list;
    if (m_pNation) m_pNation->CollectPersons(list, 0, 0, -1, 1, false, 0);
    CPerson* pHolder = list.FindById(nHolder);
    // Without a nation the list is empty, so a held post is refused here.
    if (!pHolder) return setResult(GOVERNMENT_REFUSED), true;
    displace(pHolder);
    mirror();
    rankResult(GOVERNMENT_APPOINTED_DISPLACING);
    if (nPost <= nOld && pDisplacedID) *pDisplacedID = nHolder;
    return true;
  }
  if (nHolder == GOVERNMENT_POST_CLOSED) return setResult(GOVERNMENT_REFUSED), true;
  appoint();
  mirror();
  rankResult(GOVERNMENT_APPOINTED);
  return true;
}

// The slot opens even when no holder is found; only the title change depends on finding him.
bool CGovernment::DismissPerson(int nPost) {
  if (RefuseOutsidePost("DismissPerson", nPost)) return false;
  if (m_pNation) {
    CPersonList list;
    m_pNation->CollectPersons(list, 1, 0, -1, 1, false, 0);
    if (CPerson* pHolder = list.FindById(m_anPosts[nPost])) pHolder->m_nTitle = -1;
  }
  m_anPosts[nPost] = GOVERNMENT_POST_OPEN;
  if (CNation* pMirror = FindNation(m_pNation, m_pNation ? m_pNation->m_nMirrorNationID : -1))
    pMirror->m_government.m_anPosts[nPost] = GOVERNMENT_POST_CLOSED;
  return true;
}

// Does nothing and answers true unless the ruler holds post 0, and likewise for post 0 itself. In
// those cases *pResult is not written.
bool CGovernment::VacatePost(int nPost, CNation* pOther, int* pResult, bool bOpen) {
  if (RefuseOutsidePost("VacatePost", nPost)) return false;
  const CPerson* pRuler = m_pNation ? m_pNation->GetRuler(false) : nullptr;
  if (!pRuler || pRuler->m_nTitle != 0 || nPost < 1) return true;
  const int32_t nHolder = m_anPosts[nPost];
  if (nHolder > 0) {
    // A held post can be opened, which removes its holder, but it cannot be closed.
    if (!bOpen) {
      if (pResult) *pResult = GOVERNMENT_REFUSED;
      return true;
    }
    CPerson* pHolder = m_pNation->m_pCampaignData
                           ? m_pNation->m_pCampaignData->m_personList.FindById(nHolder)
                           : nullptr;
    if (pHolder) {
      pHolder->m_nTitle = GOVERNMENT_NO_POST;
      CNation* pHolderNation = pHolder->GetNation();
      if (pHolderNation && pHolderNation != m_pNation)
        pHolderNation->m_government.m_anPosts[nPost] = GOVERNMENT_POST_CLOSED;
    }
  } else if (nHolder != GOVERNMENT_POST_OPEN) {
    // Only an open slot goes on from here; a closed one is refused whatever bOpen says.
    if (pResult) *pResult = GOVERNMENT_REFUSED;
    return true;
  }
  m_anPosts[nPost] = bOpen ? GOVERNMENT_POST_OPEN : GOVERNMENT_POST_CLOSED;
  // This follows the closing of the holder's slot above, so pOther's slot ends open even when
  // pOther is the holder's nation.
  if (pOther) pOther->m_government.m_anPosts[nPost] = GOVERNMENT_POST_OPEN;
  if (pResult) *pResult = GOVERNMENT_APPOINTED;
  return true;
}

void CGovernment::GetAvailablePosts(CIntList& listOut) const {
  CPersonList list;
  if (m_pNation) m_pNation->CollectPersons(list, 1, 0, -1, 1, false, 0);
  for (int nPost = 0; nPost < GOVERNMENT_GIVABLE_POSTS; ++nPost) {
    const int32_t nSlot = m_anPosts[nPost];
    // A post whose holder is not in the nation's list is left out, and without a nation only the
    // open posts remain.
    if (nSlot == GOVERNMENT_POST_OPEN || (nSlot > 0 && list.FindById(nSlot)))
      listOut.AddTail(nPost);
  }
}

void CGovernment::GetFreePosts(CIntList& listOut) const {
  for (int nPost = 0; nPost < GOVERNMENT_GIVABLE_POSTS; ++nPost)
    if (m_anPosts[nPost] == GOVERNMENT_POST_OPEN) listOut.AddTail(nPost);
}

int CGovernment::GetHighestAvailablePost() const {
  // The largest number among the posts that can be given, open or held by one of the nation's
  // own persons: the lowest rank that the court can still give.
  CIntList list;
  GetAvailablePosts(list);
  int nHighest = -1;
  for (int32_t nPost : list.m_lstValues) nHighest = std::max(nHighest, static_cast<int>(nPost));
  return nHighest;
}
