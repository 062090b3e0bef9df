#include "campaignsim/CampaignDigest.h"

#include <cstdarg>
#include <cstdio>
#include <string>
#include <utility>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "foundation/io/RecordDigest.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "persons/Person.h"

namespace campaignsim {

namespace {

// Collects the lines of one digest; the turn is fixed at construction, so each line carries the
// same number, as in "turn=3 nation.2.treasury=1500".
class CDigest {
 public:
  explicit CDigest(int nTurn) : m_nTurn(nTurn) {}
  // One line: the turn, the field name, '=', the formatted value.
  void Line(const std::string& field, const char* pszFormat, ...) {
    // vsnprintf writes at most 511 characters and the terminator here, so a longer value is cut at
    // that length.
    char szValue[512];
    va_list args;
    va_start(args, pszFormat);
    std::vsnprintf(szValue, sizeof szValue, pszFormat, args);
    va_end(args);
    m_text += "turn=" + std::to_string(m_nTurn) + " " + field + "=" + szValue + "\n";
  }
  // An unsigned 32-bit word keeps its value in long long: 0x80000000 prints as 2147483648, not as
  // a negative number.
  void Int(const std::string& field, long long n) { Line(field, "%lld", n); }
  // With %a, 0.5 typically prints as 0x1p-1, and two values that a rounded decimal would show
  // alike still give different text.
  void Real(const std::string& field, double d) { Line(field, "%a", d); }
  std::string m_text;

 private:
  int m_nTurn;
};

// Adds an item to a comma-separated list.
void AppendListed(std::string& s, const std::string& item) {
  // An empty string means that nothing has been added yet, so the items themselves must not be
  // empty.
  if (!s.empty()) s += ',';
  s += item;
}

// Keeps the list's order and shows a null entry as -1: persons 4, null and 9 give "4,-1,9". An
// empty list gives "none", so the value is never blank.
std::string Ids(const CPersonList& list) {
  std::string s;
  for (const CPerson* p : list.m_lstPersons) AppendListed(s, std::to_string(p ? p->m_nID : -1));
  return s.empty() ? "none" : s;
}

// The live order of a nation's castles, which the computer's choices of attacking castles follow,
// and whether the computer plays the nation: neither is one of the nation's stored items.
void DigestNationLiveState(CDigest& d, const CNation& n) {
  const std::string k = "nation." + std::to_string(n.m_nID) + ".";
  d.Int(k + "ai", n.m_bAIControlled ? 1 : 0);
  d.Int(k + "castles", static_cast<long long>(n.m_castleList.m_lstCastles.size()));
  std::string castles;
  for (const CCastle* c : n.m_castleList.m_lstCastles)
    AppendListed(castles, std::to_string(c ? c->m_nID : -1));
  d.Line(k + "castleIds", "%s", castles.empty() ? "none" : castles.c_str());
}

}  // namespace

std::string DigestCampaign(CCampaignData& c, int nTurn) {
  // A cycle's digest runs to megabytes: room for about the last one's size saves growing it.
  static size_t s_nLastSize = 0;
  CDigest d(nTurn);
  d.m_text.reserve(s_nLastSize + s_nLastSize / 8);
  CRecordDigest record(d.m_text, "turn=" + std::to_string(nTurn) + " ");
  c.Describe(record);
  d.Int("random0", GetRandomStream(0).GetState());
  d.Int("random0.draws", GetRandomDrawCount());
  d.Int("random2", GetRandomStream(2).GetState());
  d.Int("persons", static_cast<long long>(c.m_personList.m_lstPersons.size()));
  d.Int("deadPersons", static_cast<long long>(c.m_deadPersonList.m_lstPersons.size()));
  for (const CNation* p : c.m_nationList.m_lstNations)
    if (p) DigestNationLiveState(d, *p);
  // A castle's persons are in the order of the live list, not stored with the castle.
  for (const CCastle* p : c.m_castleList.m_lstCastles)
    if (p) d.Line("castle." + std::to_string(p->m_nID) + ".persons", "%s", Ids(p->m_personList).c_str());
  s_nLastSize = d.m_text.size();
  return std::move(d.m_text);
}

}  // namespace campaignsim
