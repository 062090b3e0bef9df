/*
 * Answers questions about one person and prepares the strings that stand for him: name keys,
 * display names, portrait path, job rank, kinship, skill tests and the roll for death. The key
 * getters pick a text ID and a kind, and FormatNameKey joins them with the campaign's ID. The
 * display getters pass such a key, or the stored name, to GAME_GetPersonDisplayName and keep the
 * result in the person, so the returned pointer belongs to him. The game variant and the global
 * flags decide which source is used. Nation and castle are looked up by ID through m_pCampaignData
 * and are null without it.
 */
#include "persons/Person.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "campaign/CampaignData.h"
#include "foundation/math/RandStream.h"
#include "persons/PersonDisplayName.h"
#include "platform/WinTypes.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace {
// The two-character kinds of the name text keys are stored once and shared.
const char kNameKind[] = "01";
const char kCommonNameKind[] = "04";
const char kShortNameKind[] = "05";
const char kOtherNameKind[] = "03";
const char kFullNameKind[] = "06";

// Characters of a display name buffer and of a short display name.
constexpr int kDisplayBuffer = 772;
constexpr size_t kShortNameLength = 7;

// Joins the parts with no separator: text ID 123, kind 01 and campaign 4 give 123014. Without a
// campaign the ending is -1, and with the flag set it is 0 whatever the campaign.
void FormatNameKey(char* pszKey, size_t nSize, int32_t nTextID, const char* pszKind,
                   const CCampaignData* pCampaign) {
  if (g_dwGameFlags2 & GAMEFLAG2_NAME_KEY_CAMPAIGN_0) {
    std::snprintf(pszKey, nSize, "%d%s0", nTextID, pszKind);
  } else {
    const int32_t nCampaignID = pCampaign ? pCampaign->m_nCampaignID : -1;
    std::snprintf(pszKey, nSize, "%d%s%d", nTextID, pszKind, nCampaignID);
  }
}

// A case-sensitive search anywhere in the name; GetShortDisplayName uses it to reject a result and
// try another source.
bool HoldsUnknown(const std::u16string& str) {
  return str.find(u"Unknown") != std::u16string::npos;
}

}  // namespace

CPerson::CPerson() { m_memory.m_pPerson = this; }

CPerson::~CPerson() {
  // The heads a person took are his records; his reigns belong to the campaign.
  m_listHeadsTaken.Clear(true);
  m_listHistoryIDs.Clear(false);
}

// Out-of-range values are pulled to the nearest limit, so 0 becomes 1 and 150 becomes 99. The
// stored value is returned, which may differ from the one passed in.
int CPerson::SetCombatSkill(int nValue) {
  m_nCombatSkill = std::clamp(nValue, 1, 99);
  return m_nCombatSkill;
}

int CPerson::SetIntelligence(int nValue) {
  m_nIntelligence = std::clamp(nValue, 1, 99);
  return m_nIntelligence;
}

// Passing 0 asks about the person's own job. The value is matched whole, not bit by bit, so a
// combination of job flags ranks 0.
int CPerson::GetJobRank(uint32_t dwJobFlag) const {
  switch (dwJobFlag == 0 ? m_dwJobFlag : dwJobFlag) {
    case PERSON_JOB_GENERAL:
      return 400;
    case PERSON_JOB_NINJA:
      return 300;
    case PERSON_JOB_RULER:
      return 1000;
    case PERSON_JOB_GOVERNOR:
      return 500;
    case PERSON_JOB_PRIME_MINISTER:
      return 900;
    case PERSON_JOB_ECONOMIC_MINISTER:
      return 702;
    case PERSON_JOB_MILITARY_MINISTER:
      return 703;
    case PERSON_JOB_CULTURE_MINISTER:
      return 701;
    case PERSON_JOB_HIGH_OFFICER:
      return 700;
    default:
      return 0;
  }
}

// The limits are exclusive: 76 counts as high and 34 as low, while 35 to 75 sets neither flag.
void CPerson::UpdatePersonalityFromAmbition() {
  m_fBoldnessFactor = static_cast<float>(m_nBoldness) / 100.0f;
  if (m_nAmbition > 75)
    m_dwPersonality |= PERSON_PERSONALITY_HIGH_AMBITION;
  else if (m_nAmbition < 35)
    m_dwPersonality |= PERSON_PERSONALITY_LOW_AMBITION;
}

// A text ID of -1 means the person has none of his own and his ID is used. The buffer is static
// and shared by all persons, so the next call overwrites the key; copy it if two are needed at
// once.
const char* CPerson::GetNameTextKey() const {
  static char s_szKey[MAX_PATH];
  FormatNameKey(s_szKey, sizeof s_szKey, m_nTextID == -1 ? m_nID : m_nTextID, kNameKind,
                m_pCampaignData);
  return s_szKey;
}

const char* CPerson::GetCommonNameTextKey() const {
  static char s_szKey[MAX_PATH];
  FormatNameKey(s_szKey, sizeof s_szKey, m_nTextID == -1 ? m_nID : m_nTextID, kCommonNameKind,
                m_pCampaignData);
  return s_szKey;
}

const char* CPerson::GetShortNameTextKey() const {
  static char s_szKey[MAX_PATH];
  FormatNameKey(s_szKey, sizeof s_szKey, m_nTextID == -1 ? m_nID : m_nTextID, kShortNameKind,
                m_pCampaignData);
  return s_szKey;
}

const char* CPerson::GetOtherNameTextKey() const {
  static char s_szKey[MAX_PATH];
  FormatNameKey(s_szKey, sizeof s_szKey, m_nTextID == -1 ? m_nID : m_nTextID, kOtherNameKind,
                m_pCampaignData);
  return s_szKey;
}

// Unlike the other key getters, this one falls back on the person's ID for a text ID of 0 as well
// as for negative ones.
const char* CPerson::GetFullNameTextKey() const {
  static char s_szKey[MAX_PATH];
  FormatNameKey(s_szKey, sizeof s_szKey, m_nTextID <= 0 ? m_nID : m_nTextID, kFullNameKind,
                m_pCampaignData);
  return s_szKey;
}

// Returns at most seven characters. A cached name is reused unless character wrap is on or it
// holds "Unknown"; otherwise a stored short name that fits is tried first, then the common name.
const char16_t* CPerson::GetShortDisplayName() {
  const bool bCharWrap = (g_dwGameFlags & GAMEFLAG_CHAR_WRAP) != 0;
  std::u16string strCache = m_wstrDisplayName.GetString();
  if (!strCache.empty() && !bCharWrap && !HoldsUnknown(strCache))
    return m_wstrDisplayName.GetString();

  const EGameVariant variant = GAME_GetVariant();
  char16_t szBuffer[kDisplayBuffer] = {};
  bool bTried = false;
  if (!bCharWrap && static_cast<size_t>(m_strShortName.GetLength()) <= kShortNameLength) {
    const bool bKey = m_bHistorical && variant != EGameVariant::Irda;
    GAME_GetPersonDisplayName(bKey ? GetShortNameTextKey() : m_strShortName.GetString(), this,
                              szBuffer, kDisplayBuffer);
    bTried = true;
  }
  std::u16string strName = szBuffer;
  if (!bTried || HoldsUnknown(strName)) {
    // Cleared so that nothing of the rejected first attempt can remain in the buffer.
    std::memset(szBuffer, 0, sizeof szBuffer);
    // Ulvo looks up the common name by key for everyone; Brask, Pemra and Ozul do so for
    // historical persons, and the remaining cases pass the stored common name.
    const bool bKey =
        variant == EGameVariant::Ulvo ||
        (m_bHistorical && (variant == EGameVariant::Brask || variant == EGameVariant::Pemra ||
                           variant == EGameVariant::Ozul));
    GAME_GetPersonDisplayName(bKey ? GetCommonNameTextKey() : m_szCommonName, this, szBuffer,
                              kDisplayBuffer);
    strName = szBuffer;
    if (bCharWrap) {
      // The last blank among the first eight characters goes.
      for (size_t i = std::min<size_t>(strName.size(), 8); i-- > 0;)
        if (strName[i] == u' ') {
          // In "Abc Def Ghij" the blanks among the first eight are at 3 and 7; the one at 7 goes,
          // leaving "Abc DefGhij".
          strName.erase(i, 1);
          break;
        }
    }
    // A name whose sixth character is a blank is cut there, so "Maria Lopez" becomes "Maria".
    // Otherwise the seventh character turns into a dot, and the cut below makes "Alexander" into
    // "Alexan.".
    if (strName.size() > kShortNameLength) {
      if (strName[5] == u' ')
        strName.resize(5);
      else
        strName[6] = u'.';
    }
  }
  if (strName.size() > kShortNameLength) strName.resize(kShortNameLength);
  m_wstrDisplayName.Assign(strName.c_str());
  return m_wstrDisplayName.GetString();
}

// Built again on each call, so the pointer from an earlier call for the same person should not be
// kept.
const char16_t* CPerson::GetDisplayName() {
  char16_t szBuffer[kDisplayBuffer] = {};
  const bool bKey = m_bHistorical && !GAME_IsIrda();
  GAME_GetPersonDisplayName(bKey ? GetNameTextKey() : m_szFullName, this, szBuffer, kDisplayBuffer);
  m_wstrFullDisplayName.Assign(szBuffer);
  return m_wstrFullDisplayName.GetString();
}

// Rewrites m_szPortrait in place and returns it. An empty path becomes the default portrait, and
// outside Irda the variant folder is added unless the path already begins with it, so repeated
// calls do not stack folders.
const char* CPerson::GetPortraitFileName() {
  if (!m_szPortrait[0]) {
    std::snprintf(m_szPortrait, sizeof m_szPortrait, "%s",
                  FILE_AddVariantFolder("images\\cmn\\portraits\\cmn_icon_Portrait0.bmp").c_str());
  } else if (!GAME_IsIrda()) {
    const char* pszFolder = FILE_GetVariantFolder();
    if (strncasecmp(m_szPortrait, pszFolder, std::strlen(pszFolder)) != 0) {
      const std::string strStored = m_szPortrait;
      std::snprintf(m_szPortrait, sizeof m_szPortrait, "%s",
                    FILE_AddVariantFolder(strStored.c_str()).c_str());
    }
  }
  std::string strLower(m_szPortrait, strnlen(m_szPortrait, PERSON_PORTRAIT_FIELD - 1));
  for (char& c : strLower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Turns the path of a small portrait into that of the full one: "Portrait12Tiny.bmp" becomes
  // "Portrait12.bmp". The search runs over the whole path in lower case, while the cut is made in
  // the original text at the same position.
  for (const char* pszTag : {"tiny", "mini", "bttl"}) {
    const size_t nAt = strLower.find(pszTag);
    if (nAt == std::string::npos) continue;
    std::snprintf(m_szPortrait + nAt, sizeof m_szPortrait - nAt, ".bmp");
    break;
  }
  return m_szPortrait;
}

namespace {
constexpr uint32_t kSkillNeverDies = 8;
}  // namespace

int CPerson::GetEffectiveSurvivalRating() const {
  return (m_dwSpecialSkills & kSkillNeverDies) ? 100 : GetSurvivalRating(true);
}

// True means the person dies. Outside Ulvo and Brask the draw runs from -200 to 100, so with a
// rating of 60 only results above 60 kill, roughly 40 in 300.
bool CPerson::RollDeath(int nRisk) const {
  if (m_nSurvivalRating >= 100) return false;
  const EGameVariant v = GAME_GetVariant();
  const bool bWide = v == EGameVariant::Ulvo || v == EGameVariant::Brask;
  // The risk only widens the draw; it is kept small enough that the bound cannot overflow.
  const int nLow = bWide ? -300 * std::clamp(nRisk, -1000000, 1000000) : -200;
  const int d = RandomInt(nLow, 100, 0, __FILE__, __LINE__);
  // Tested after the draw, so a person with this skill still uses up a random number; moving the
  // test up would change the sequence for later rolls.
  if (m_dwSpecialSkills & kSkillNeverDies) return false;
  return d > GetSurvivalRating(true);
}

CNation* CPerson::GetNation() const {
  return m_pCampaignData ? m_pCampaignData->m_nationList.GetNationByID(m_nNationID) : nullptr;
}

CCastle* CPerson::GetBaseCastle() const {
  return m_pCampaignData ? m_pCampaignData->m_castleList.FindByID(m_nBaseCastleID) : nullptr;
}

// Parent IDs of 0 or below mean unknown and never match, even if the ID passed in is the same.
bool CPerson::IsChildOf(int32_t nPersonID) const {
  return (m_nFatherID > 0 && m_nFatherID == nPersonID) ||
         (m_nMotherID > 0 && m_nMotherID == nPersonID);
}

// One shared known parent is enough, so half-siblings count. A person with a known parent is also
// his own sibling here.
bool CPerson::IsSiblingOf(const CPerson& other) const {
  for (int32_t a : {other.m_nFatherID, other.m_nMotherID})
    for (int32_t b : {m_nFatherID, m_nMotherID})
      if (a > 0 && a == b) return true;
  return false;
}

bool CPerson::IsCloseRelativeOf(const CPerson& other) const {
  // The spouse test reads this person's m_nSpouseID alone, so the answer is the same both ways
  // only if both records name each other.
  return other.IsChildOf(m_nID) || IsSiblingOf(other) || IsChildOf(other.m_nID) ||
         other.m_nID == m_nSpouseID;
}

bool CPerson::IsGuestCharacter() const {
  if (!(m_dwStatusFlags & PERSON_STATUS_GUEST)) return false;
  return m_dwJobFlag == PERSON_JOB_NINJA ||
         ((g_dwGameFlags & GAMEFLAG_GUEST_RULES) && m_dwJobFlag == PERSON_JOB_FREE);
}

// The command rating must exceed 200; exactly 200 is not enough. Guests qualify only under the
// guest rules.
bool CPerson::HasOwnTroops() const {
  if (m_nTroopType == -1 || m_nCommandRating <= 200) return false;
  return (g_dwGameFlags & GAMEFLAG_GUEST_RULES) || !(m_dwStatusFlags & PERSON_STATUS_GUEST);
}

bool CPerson::HasAnyStatAbove(int nThreshold) const {
  // A nation's ruler is the person who holds the ruler's job.
  if (m_bHistorical || m_dwJobFlag == PERSON_JOB_RULER) return true;
  if (m_nPoliticalSkill > nThreshold || m_nCombatSkill > nThreshold ||
      m_nIntelligence > nThreshold || m_nLeadership > nThreshold)
    return true;
  // Popularity is measured on a scale five times as wide: a threshold of 70 needs more than 350.
  // The 64-bit product cannot overflow.
  if (static_cast<int64_t>(m_nPopularity) > 5 * static_cast<int64_t>(nThreshold)) return true;
  for (int nType = 0; nType <= 4; ++nType)
    if (GetUnitSkill(nType) > nThreshold) return true;
  return false;
}

// Types do not match the field numbers: type 3 reads m_nUnitSkill6 and type 4 reads m_nUnitSkill3.
// An unknown type gives -1.
int CPerson::GetUnitSkill(int nType) const {
  switch (nType) {
    case 0:
      return m_tableSkills.m_nUnitSkill0;
    case 1:
      return m_tableSkills.m_nUnitSkill1;
    case 2:
      return m_tableSkills.m_nUnitSkill2;
    case 3:
      return m_tableSkills.m_nUnitSkill6;
    case 4:
      return m_tableSkills.m_nUnitSkill3;
    default:
      return -1;
  }
}

// Boldness and ambition raise it, charisma lowers it: 80, 60 and 50 give (80 + 60 - 50 + 100) /
// 300, about 0.63. With inputs from 0 to 100 the result lies between 0 and 1.
float CPerson::GetAggressionFactor() const {
  const long double v =
      (static_cast<long double>(m_nBoldness) + m_nAmbition - m_nCharisma + 100) / 300.0L;
  return static_cast<float>(v);
}
