// Names drawn from the name lists of a culture, the short name, portraits picked from the
// portrait folders, religious and alternative names, and a general's banner texture.
#include "persons/PersonNames.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <string>

#include "campaign/CampaignData.h"
#include "campaign/CampaignIds.h"
#include "campaign/Castle.h"
#include "foundation/io/FileStream.h"
#include "foundation/io/TextReader.h"
#include "foundation/math/RandStream.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "platform/FileSystem.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace {

// FindPortraitFiles tests for this value and replaces it with kHeirTitle when the person has a
// father and a nation.
constexpr int kNoTitle = 47;
constexpr int kHeirTitle = 42;
// The limit includes the closing period, so a cut name keeps six characters of its own.
constexpr size_t kShortNameChars = 7;

// The table is indexed by culture minus one, so the rows must stay in culture order. GenerateName
// uses it when the list is chosen by culture, while RegionToNameList names its files itself.
struct SCultureList {
  const char* pszFile;
  int nCode;
};
// The list of cultures 1..9.
const SCultureList kCultureLists[9] = {
    {"name list roman.txt", 1},    {"name list carthage.txt", 2}, {"name list persian.txt", 3},
    {"name list egyptian.txt", 4}, {"name list indian.txt", 5},   {"name list chinese.txt", 6},
    {"name list huns.txt", 7},     {"name list celtic.txt", 8},   {"name list japanese.txt", 9},
};

const char* const kPortraitCultures[10] = {"varo",  "varo",  "carthage", "persia", "egypt",
                                           "india", "china", "mongolia", "gaul",   "japan"};

// Religious names a person may take.
const char* const kReligiousNames[8] = {"Brother Aldric", "Brother Oswen", "Brother Callum",
                                        "Brother Tesmar", "Brother Ilvan", "Brother Moraunt",
                                        "Brother Hesk",   "Brother Dunmar"};

// Copies as much of the text as the field holds, always ending it.
void CopyName(char* pszField, size_t nField, const char* pszText) {
  // The text is passed as an argument and not as the format, so a percent sign in a name stays an
  // ordinary character. The source must not overlap the field.
  std::snprintf(pszField, nField, "%s", pszText);
}

// The parts joined into the field; a longer composition is cut, the field always ended.
void ComposeName(char* pszField, size_t nField, std::initializer_list<const char*> parts) {
  // The parts are gathered in a separate string first, so the target field may itself be one of
  // the parts.
  std::string s;
  for (const char* psz : parts) s += psz;
  CopyName(pszField, nField, s.c_str());
}

// One line of a name list: at most the field's characters are kept, the rest of a longer line
// is passed over; the line break is not kept. False at the end of the file.
bool ReadListLine(CTextReader& reader, char (&szLine)[PERSON_NAME_FIELD]) {
  if (!reader.ReadLine(szLine, sizeof szLine)) return false;
  // A line that does not end in a break was either cut at the field size or is the last one of the
  // file. In both cases the loop reads on to the break or the end, so the next call starts on a
  // fresh line. An empty text fails the n > 0 test, which keeps the index from going below 0.
  size_t n = std::strlen(szLine);
  if (n > 0 && szLine[n - 1] == '\n') {
    szLine[n - 1] = 0;
  } else {
    for (int c = reader.Get(); c != CTextReader::kEnd && c != '\n'; c = reader.Get()) {
    }
  }
  return true;
}

// After Missing, GenerateName goes on without that name and leaves the field as it was. After Stop
// it returns at once with the fields filled so far, before any full name is composed.
enum class EDraw { Found, Missing, Stop };

// One draw in the next section with the title: the name, or the section missing, or a count of
// 0, which ends the whole generation.
EDraw DrawFromSection(CTextReader& reader, const char* pszTitle,
                      char (&szName)[PERSON_NAME_FIELD]) {
  // The reader moves forward and is never rewound, so the sections must be asked for in the order
  // they have in the file. A section is a title line, one line that is dropped, a count line and
  // then the names.
  char szLine[PERSON_NAME_FIELD];
  // The title may stand anywhere in the line, and case counts. "Personal Name Male" does not match
  // a line with "Personal Name Female", so the two sexes cannot be confused.
  do {
    if (!ReadListLine(reader, szLine)) return EDraw::Missing;
  } while (!std::strstr(szLine, pszTitle));
  if (!ReadListLine(reader, szLine)) return EDraw::Missing;
  int32_t n = 0;
  if (!reader.ReadNumberLine(n)) return EDraw::Missing;
  if (n == 0) return EDraw::Stop;
  if (n < 0) return EDraw::Missing;
  // The draw is the 1-based number of the name. With n = 20 and r = 3, the loop reads three lines
  // and the third stays in szLine. The names after it are left unread; the next search for a title
  // passes over them.
  const int r = RandomInt(1, n, 0, __FILE__, __LINE__);
  for (int i = 0; i < r; ++i)
    if (!ReadListLine(reader, szLine)) return EDraw::Missing;
  CopyName(szName, sizeof szName, szLine);
  return EDraw::Found;
}

// The same, passing over the placeholder "Lieutenant" to the next section with the title.
EDraw DrawSkippingPlaceholder(CTextReader& reader, const char* pszTitle,
                              char (&szName)[PERSON_NAME_FIELD]) {
  // Every pass consumes a section, so the loop ends at a real name, a count of 0 or the end of the
  // file. If the file ends after a placeholder, szName still holds "Lieutenant", so callers may
  // use the name only on Found.
  for (;;) {
    const EDraw e = DrawFromSection(reader, pszTitle, szName);
    if (e != EDraw::Found || std::strcmp(szName, "Lieutenant") != 0) return e;
  }
}

// The tags are searched in a lower-case copy and match anywhere, even inside a longer word:
// "Face_Small_03.bmp" is a variant. Names with "bttl" are left out for FindPortraitFiles, which
// passes true, and kept for PickGuestPortrait, which passes false.
bool IsSizeVariant(const std::string& strName, bool bWithBattle) {
  std::string s = strName;
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* pszTag : {"small", "medium", "tiny", "mini"})
    if (s.find(pszTag) != std::string::npos) return true;
  return bWithBattle && s.find("bttl") != std::string::npos;
}

// The portraits of a folder pattern, size variants left out.
std::vector<std::string> ListPortraits(const std::string& strPattern, bool bWithBattle) {
  std::vector<std::string> names;
  for (const plat::FindData& f : plat::FindFiles(strPattern.c_str()))
    if (!f.isDirectory && !IsSizeVariant(f.name, bWithBattle)) names.push_back(f.name);
  return names;
}

// The pattern "<root>\images\cmn\portraits\<sub>\*.bmp" (the variant folder without a root).
std::string PortraitPattern(const char* pszRoot, const std::string& strSub) {
  // A root is joined with a backslash of its own, while the variant folder is joined directly and
  // so must already end in a separator.
  if (pszRoot) return std::string(pszRoot) + "\\images\\cmn\\portraits\\" + strSub + "\\*.bmp";
  return std::string(FILE_GetVariantFolder()) + "images\\cmn\\portraits\\" + strSub + "\\*.bmp";
}

}  // namespace

// The outcome is a file name, the Roman flag and the code, all set on every path. Only regions 16,
// 21, 24..26 and 28..34 use up a random number, so moving a region into or out of these groups
// shifts the later draws of that stream.
const char* RegionToNameList(int nRegion, bool& bRoman, int& nCode) {
  bRoman = false;
  // Yields 0.01 to 1.00 in steps of 0.01. As the comparisons are strict, "< 0.35" holds for the
  // draws 1..34, a chance of 34 in 100, and "< 0.5" for 1..49.
  auto draw = [] { return RandomInt(1, 100, 0, __FILE__, __LINE__) / 100.0; };
  if (nRegion == 0 || nRegion == 1 || nRegion == 2 || nRegion == 4) {
    nCode = -1;
    return "name list celtic.txt";
  }
  if (nRegion == 3) {
    nCode = -1;
    return "name list germanic.txt";
  }
  if (nRegion == 5) {
    bRoman = true;
    nCode = 1;
    return "name list roman.txt";
  }
  // Region 27 belongs here although its neighbours 24..26 and 28..34 are split between two lists.
  if ((nRegion >= 6 && nRegion <= 12) || (nRegion >= 17 && nRegion <= 20) || nRegion == 22 ||
      nRegion == 27) {
    nCode = -1;
    return "name list greek.txt";
  }
  if (nRegion >= 13 && nRegion <= 15) {
    nCode = 2;
    return "name list carthage.txt";
  }
  if (nRegion == 16 || nRegion == 21) {
    const bool bEgypt = draw() < 0.35;
    nCode = bEgypt ? 4 : -1;
    return bEgypt ? "name list egyptian.txt" : "name list greek.txt";
  }
  if (nRegion == 23) {
    nCode = -1;
    return "name list hebrew.txt";
  }
  if ((nRegion >= 24 && nRegion <= 26) || (nRegion >= 28 && nRegion <= 34)) {
    const bool bPersia = draw() < 0.5;
    nCode = bPersia ? 3 : -1;
    return bPersia ? "name list persian.txt" : "name list greek.txt";
  }
  if (nRegion == 35 || nRegion == 36 || (nRegion >= 40 && nRegion <= 42)) {
    nCode = 5;
    return "name list indian.txt";
  }
  if (nRegion >= 37 && nRegion <= 39) {
    nCode = 7;
    return "name list huns.txt";
  }
  if (nRegion >= 43 && nRegion <= 52) {
    nCode = 6;
    return "name list chinese.txt";
  }
  if (nRegion == 53) {
    nCode = 9;
    return "name list japanese.txt";
  }
  // The empty name is the signal for no list. GenerateName then tries the person's own culture and
  // gives up if that has none either.
  nCode = 0;
  return "";
}

// A father decides the list by his culture; without father and castle nCulture does; with a castle
// alone the region does. False means that no list was chosen or its file could not be opened, and
// no field has changed by then. A section missing from the file still gives true.
bool CPerson::GenerateName(const CCastle* pCastle, const char* pszRoot, const CPerson* pFather,
                           int nCulture) {
  const char* pszList = "";
  bool bRoman = false;
  int nCode = m_nNameList;
  // With a father given, nCulture is ignored, so a child draws from the father's list even if its
  // own culture differs.
  const int nByCulture = pFather ? pFather->m_nCulture : nCulture;
  if (pFather || !pCastle) {
    if (nByCulture >= 1 && nByCulture <= 9) {
      pszList = kCultureLists[nByCulture - 1].pszFile;
      nCode = kCultureLists[nByCulture - 1].nCode;
      bRoman = nByCulture == 1;
    }
  } else {
    pszList = RegionToNameList(m_nRegion, bRoman, nCode);
    // Castles carry no region: a person made for one without a region of his own takes the list
    // of his culture (the castle's).
    if (!*pszList && m_nCulture >= 1 && m_nCulture <= 9) {
      pszList = kCultureLists[m_nCulture - 1].pszFile;
      nCode = kCultureLists[m_nCulture - 1].nCode;
      bRoman = m_nCulture == 1;
    }
  }
  if (!*pszList) return false;

  const std::string strRoot = pszRoot ? pszRoot : "";
  CFileStream fs;
  // The list is looked for directly under the root first and then in its data folder, so a copy in
  // the root takes precedence.
  if (!fs.Open((strRoot + "\\" + pszList).c_str(), "rb") &&
      !fs.Open((strRoot + "\\data\\" + pszList).c_str(), "rb"))
    return false;
  // The code is stored once the file is open, so a failed call leaves the earlier one in place.
  m_nNameList = nCode;
  CTextReader reader(fs);
  const bool bMale = m_bMale != 0;
  char szDraw[PERSON_NAME_FIELD] = {};

  // Roman names are read in the order personal, family, other. Each search starts where the last
  // one ended, so these calls cannot be exchanged.
  if (bRoman) {
    EDraw e =
        DrawFromSection(reader, bMale ? "Personal Name Male" : "Personal Name Female", szDraw);
    if (e == EDraw::Stop) return true;
    if (e == EDraw::Found) {
      CopyName(m_szPersonalName, sizeof m_szPersonalName, szDraw);
      // A woman is known by her personal name, so the common and short names are set here. A man
      // gets them further down, from his other name.
      if (!bMale) {
        CopyName(m_szCommonName, sizeof m_szCommonName, szDraw);
        UpdateShortName();
      }
    }
    // The family section is not read for a child; the search for the next title simply runs past
    // it, and no random number is spent on it.
    if (pFather) {
      CopyName(m_szFamilyName, sizeof m_szFamilyName, pFather->m_szFamilyName);
    } else {
      e = DrawFromSection(reader, bMale ? "Family Name Male" : "Family Name Female", szDraw);
      if (e == EDraw::Stop) return true;
      if (e == EDraw::Found) CopyName(m_szFamilyName, sizeof m_szFamilyName, szDraw);
    }
    if (bMale) {
      e = DrawFromSection(reader, "Other Name Male", szDraw);
      if (e == EDraw::Stop) return true;
      if (e == EDraw::Found) {
        CopyName(m_szCommonName, sizeof m_szCommonName, szDraw);
        CopyName(m_szOtherName, sizeof m_szOtherName, szDraw);
        UpdateShortName();
      }
      // Personal "Marcus", family "Tullius" and other "Cicero" give "Marcus Tullius Cicero", with
      // "Cicero" as common name. A part whose section was missing keeps the text its field had
      // before.
      ComposeName(m_szFullName, sizeof m_szFullName,
                  {m_szPersonalName, " ", m_szFamilyName, " ", m_szOtherName});
    } else {
      ComposeName(m_szFullName, sizeof m_szFullName, {m_szFamilyName, " ", m_szOtherName});
    }
    return true;
  }

  EDraw e = DrawSkippingPlaceholder(reader, bMale ? "Personal Name Male" : "Personal Name Female",
                                    szDraw);
  if (e == EDraw::Stop) return true;
  if (e == EDraw::Found) {
    CopyName(m_szPersonalName, sizeof m_szPersonalName, szDraw);
    CopyName(m_szCommonName, sizeof m_szCommonName, szDraw);
    UpdateShortName();
  }
  // Whether a family name is drawn, and how the full name is built below, depends on m_nCulture
  // and not on the list chosen above. The caller must therefore have set the person's culture
  // before this call.
  if (pFather) {
    CopyName(m_szFamilyName, sizeof m_szFamilyName, pFather->m_szFamilyName);
  } else if (m_nCulture == 5 || m_nCulture == 6 || m_nCulture == 9) {
    e = DrawSkippingPlaceholder(reader, bMale ? "Family Name Male" : "Family Name Female", szDraw);
    if (e == EDraw::Stop) return true;
    if (e == EDraw::Found) CopyName(m_szFamilyName, sizeof m_szFamilyName, szDraw);
  }
  // Culture 5 puts the personal name first, cultures 6 and 9 the family name. The latter two also
  // replace the common name by the full one. The short name was made before that from the personal
  // name and is not renewed, so it stays a form of the personal name.
  switch (m_nCulture) {
    case 5:
      ComposeName(m_szFullName, sizeof m_szFullName, {m_szPersonalName, " ", m_szFamilyName});
      break;
    case 6:
      ComposeName(m_szFullName, sizeof m_szFullName, {m_szFamilyName, " ", m_szPersonalName});
      CopyName(m_szCommonName, sizeof m_szCommonName, m_szFullName);
      break;
    case 9:
      // With one of the two names empty the other stands alone, so no stray space appears.
      if (m_szFamilyName[0] && m_szPersonalName[0])
        ComposeName(m_szFullName, sizeof m_szFullName, {m_szFamilyName, " ", m_szPersonalName});
      else if (m_szFamilyName[0] || m_szPersonalName[0])
        CopyName(m_szFullName, sizeof m_szFullName,
                 m_szFamilyName[0] ? m_szFamilyName : m_szPersonalName);
      else
        CopyName(m_szFullName, sizeof m_szFullName, "Unknown");
      CopyName(m_szCommonName, sizeof m_szCommonName, m_szFullName);
      break;
    default:
      // Without a named castle the full name is left as it was before the call.
      if (pCastle && pCastle->m_strName.GetLength() > 0)
        ComposeName(m_szFullName, sizeof m_szFullName,
                    {m_szCommonName, " of ", pCastle->m_strName.GetString()});
      break;
  }
  return true;
}

// Must run after each change of m_szCommonName that the short name is to follow. "Cicero" with 6
// characters stays whole, while "Hannibal" with 8 becomes "Hannib.". The count is in bytes, and
// strnlen bounds the read even if the field lacks its terminator.
void CPerson::UpdateShortName() {
  std::string s(m_szCommonName, strnlen(m_szCommonName, PERSON_NAME_FIELD - 1));
  if (s.size() > kShortNameChars) {
    s.resize(kShortNameChars);
    s[kShortNameChars - 1] = '.';
  }
  m_strShortName.AssignText(s.c_str());
}

// The folder is built from culture, sex and mood, and one of its files is drawn at random. The
// search goes through pszRoot, but the stored path starts at the variant folder in every case.
void CPerson::FindPortraitFiles(const char* pszRoot, bool bAsRuler) {
  const char* pszCulture = kPortraitCultures[m_nCulture >= 1 && m_nCulture <= 9 ? m_nCulture : 0];
  const CNation* pNation = GetNation();
  // A lasting side effect besides the portrait: a person with a father and a nation loses kNoTitle
  // here. Any other title is kept.
  if (m_nFatherID != -1 && pNation && m_nTitle == kNoTitle) m_nTitle = kHeirTitle;
  const bool bMale = m_bMale != 0;
  const char* pszSex = bMale ? "male" : "female";
  const CPerson* pRuler = pNation ? pNation->GetRuler(false) : nullptr;
  // Only a son of the nation's present ruler counts. Daughters use the "rulerChild" folder just
  // when bAsRuler is set.
  const bool bRulerChild =
      bMale && m_nFatherID != -1 && pNation && pRuler && pRuler->m_nID == m_nFatherID;
  std::string strMood = bAsRuler || bRulerChild ? "rulerChild" : "happyFriendly";
  // strMood is captured by reference, so after the fallback below the same call gives the new
  // folder, both for the second search and for the stored path.
  auto folder = [&] { return std::string(pszCulture) + "\\" + pszSex + "\\" + strMood; };
  std::vector<std::string> names = ListPortraits(PortraitPattern(pszRoot, folder()), true);
  if (names.empty() && strMood != "happyFriendly") {
    strMood = "happyFriendly";
    names = ListPortraits(PortraitPattern(pszRoot, folder()), true);
  }
  // With no file in either folder the portrait with number 0 is set without a draw.
  if (names.empty()) {
    std::snprintf(m_szPortrait, sizeof m_szPortrait,
                  "%simages\\cmn\\portraits\\cmn_icon_Portrait%d.bmp", FILE_GetVariantFolder(), 0);
    return;
  }
  const int r = RandomInt(1, static_cast<int>(names.size()), 0, __FILE__, __LINE__);
  std::snprintf(m_szPortrait, sizeof m_szPortrait, "%simages\\cmn\\portraits\\%s\\%s",
                FILE_GetVariantFolder(), folder().c_str(),
                names[static_cast<size_t>(r - 1)].c_str());
}

// Unlike FindPortraitFiles, this stores the path under the root that was searched, and the culture
// plays no part.
void CPerson::PickGuestPortrait(const char* pszRoot) {
  const std::string strSub = std::string("!Guests\\") + (m_bMale ? "male" : "female");
  const std::vector<std::string> names = ListPortraits(PortraitPattern(pszRoot, strSub), false);
  const std::string strBase =
      pszRoot ? std::string(pszRoot) + "\\images\\cmn\\portraits\\"
              : std::string(FILE_GetVariantFolder()) + "images\\cmn\\portraits\\";
  if (names.empty()) {
    // An empty guest folder falls back to one of the numbered portraits 1..12, whose existence is
    // not checked.
    const int n = RandomInt(1, 12, 0, __FILE__, __LINE__);
    std::snprintf(m_szPortrait, sizeof m_szPortrait, "%scmn_icon_Portrait%d.bmp", strBase.c_str(),
                  n);
    return;
  }
  const int r = RandomInt(1, static_cast<int>(names.size()), 0, __FILE__, __LINE__);
  std::snprintf(m_szPortrait, sizeof m_szPortrait, "%s%s\\%s", strBase.c_str(), strSub.c_str(),
                names[static_cast<size_t>(r - 1)].c_str());
}

// A name from the caller wins; null and empty text both count as none. Then come the two fixed
// persons, and everyone else draws one of the eight names. Two persons may draw the same one.
void CPerson::PickBuddhistName(const char* pszName) {
  if (pszName && *pszName) {
    CopyName(m_szOtherName, sizeof m_szOtherName, pszName);
    return;
  }
  if (m_nID == CampaignIds::kVelmarRuler || m_nID == CampaignIds::kDorrimLord) {
    // These two take their alternative personal name as religious name.
    CopyName(m_szOtherName, sizeof m_szOtherName, m_szFullName);
    // The old full name has to be saved in m_szOtherName before this point, because the full name
    // is rebuilt from the new personal name next.
    CopyName(m_szPersonalName, sizeof m_szPersonalName, m_szAltPersonalName);
    ComposeName(m_szFullName, sizeof m_szFullName, {m_szFamilyName, " ", m_szPersonalName});
    CopyName(m_szCommonName, sizeof m_szCommonName, m_szFullName);
    return;
  }
  const int r = RandomInt(1, 8, 0, __FILE__, __LINE__);
  CopyName(m_szOtherName, sizeof m_szOtherName, kReligiousNames[r - 1]);
}

// Walks down the family through the father ids. A child in another nation is passed over together
// with its descendants. The test against this stops a person listed as his own father from calling
// himself; longer rings in the father links are not caught and must not exist.
void CPerson::AdoptAlternativeShortName(bool bRecursive) {
  m_strShortName.AssignFrom(m_strAltShortName);
  if (!bRecursive || !m_pCampaignData) return;
  for (CPerson* p : m_pCampaignData->m_personList.m_lstPersons)
    if (p && p != this && p->m_nFatherID == m_nID && p->m_nNationID == m_nNationID)
      p->AdoptAlternativeShortName(true);
}

void CPerson::AdoptAlternativeFamilyName(bool bRecursive) {
  // The old full name is kept as other name, so this must come before the rebuild. A second call
  // would store the already changed name here and lose the first one.
  CopyName(m_szOtherName, sizeof m_szOtherName, m_szFullName);
  CopyName(m_szFamilyName, sizeof m_szFamilyName, m_szAltFamilyName);
  ComposeName(m_szFullName, sizeof m_szFullName, {m_szFamilyName, " ", m_szPersonalName});
  // With bRecursive this already renews the short names of the whole family below. The loop
  // further down repeats it for each child, which assigns the same text again.
  AdoptAlternativeShortName(bRecursive);
  CopyName(m_szCommonName, sizeof m_szCommonName, m_szFullName);
  if (!bRecursive || !m_pCampaignData) return;
  for (CPerson* p : m_pCampaignData->m_personList.m_lstPersons)
    if (p && p != this && p->m_nFatherID == m_nID && p->m_nNationID == m_nNationID)
      p->AdoptAlternativeFamilyName(true);
}

namespace {
// The banner keys of the Pemra variant's historical generals: a person id and its key.
struct SBannerKey {
  int32_t nPersonID;
  const char* pszKey;
};
// The bound must match the number of rows: with fewer rows the remainder would be filled with id 0
// and a null key. Several ids may share a key, and an id missing here falls back to the family
// name.
const SBannerKey kPemraBannerKeys[47] = {
    {10004, "Varen"},   {10005, "Varen"},   {10008, "Oskal"},   {10011, "Oskal"},
    {10015, "Tirrow"},  {10019, "Tirrow"},  {10022, "Maelin"},  {10027, "Durst"},
    {10031, "Durst"},   {10036, "Kelvane"}, {10040, "Kelvane"}, {10045, "Aubrel"},
    {10049, "Strand"},  {10052, "Strand"},  {10058, "Corvin"},  {10063, "Halden"},
    {10067, "Halden"},  {10071, "Ebrin"},   {10076, "Lothar"},  {10080, "Lothar"},
    {10085, "Pellam"},  {10090, "Rusk"},    {10094, "Rusk"},    {10101, "Ysolde"},
    {10107, "Garrow"},  {10112, "Garrow"},  {10118, "Menhir"},  {10125, "Quillon"},
    {10131, "Quillon"}, {10138, "Brenna"},  {10144, "Tavish"},  {10150, "Tavish"},
    {10157, "Orrin"},   {10163, "Selk"},    {10170, "Selk"},    {10176, "Wendal"},
    {10183, "Fenmoor"}, {10190, "Fenmoor"}, {10197, "Varen"},   {10204, "Oskal"},
    {10211, "Maelin"},  {10218, "Aubrel"},  {10225, "Corvin"},  {10232, "Ebrin"},
    {10240, "Pellam"},  {10249, "Ysolde"},  {10259, "Brenna"}};

// The result may be pszFamily itself, so it is valid no longer than the caller's string.
const char* PemraBannerKey(int32_t nPersonID, const char* pszFamily) {
  for (const SBannerKey& k : kPemraBannerKeys)
    if (k.nPersonID == nPersonID) return k.pszKey;
  return pszFamily;
}

bool TerrainFileExists(const std::string& strName) {
  const std::string strPath = std::string(FILE_GetVariantFolder()) + "Terrain\\" + strName;
  return !plat::FindFiles(strPath.c_str()).empty();
}

// The ending is ".bmp" in every variant, whatever ending the other banner names take.
std::string ColourBannerName(bool bCaptain, const std::string& strColour) {
  return std::string(bCaptain ? "MeshTex_flagCaptain_" : "MeshTex_flagGeneral_") + "Color_" +
         strColour + ".bmp";
}
}  // namespace

// Candidates are tried in turn: the person's own texture, a name built from his family, the
// ruler's or the plain colour banner, and a default. The result points into one static string
// shared by all persons, so the next call overwrites it; a caller that keeps it must copy it.
const char* CPerson::GetBannerTextureName(bool bCaptain, int nColour) const {
  static std::string s_strName;
  const CNation* pNation = GetNation();
  const bool bColourGiven = nColour != -1;
  // A colour of -1 means the nation's. Without a nation, or if the nation has -1 as well, colour 0
  // is used.
  if (nColour == -1) nColour = pNation ? pNation->m_nColourID : 0;
  if (nColour == -1) nColour = 0;
  const std::string C = CNation::GetColorName(nColour);
  const EGameVariant variant = GAME_GetVariant();
  const bool bPemraOrUlvo = variant == EGameVariant::Pemra || variant == EGameVariant::Ulvo;
  const std::string E =
      variant == EGameVariant::Ulvo || variant == EGameVariant::Irda ? ".bmp" : ".jpg";
  const std::string F = m_szFamilyName;
  const std::string P = m_szPersonalName;
  const std::string strKind = bCaptain ? "MeshTex_flagCaptain_" : "MeshTex_flagGeneral_";

  if (bPemraOrUlvo && m_szBannerTexture[0]) {
    std::string strOverride = m_szBannerTexture;
    // Cuts 8 characters from the front and 4 from the end. "MeshTex_Falcon.bmp" has 18, so
    // substr(8, 6) leaves "Falcon", to which colour and ending are added. A text of 12 characters
    // or fewer leaves nothing. This name is returned without a look at the disk.
    strOverride = strOverride.size() > 12 ? strOverride.substr(8, strOverride.size() - 12) : "";
    s_strName = strOverride + "_" + C + E;
    return s_strName.c_str();
  }
  if (variant == EGameVariant::Brask)
    s_strName = strKind + F + "_" + P + ".bmp";
  else if (bPemraOrUlvo)
    s_strName =
        "MeshTex_FlagBig1_" + C + "_" +
        (variant == EGameVariant::Ulvo ? F : std::string(PemraBannerKey(m_nID, F.c_str()))) + "1" +
        E;
  else
    s_strName = strKind + F + "_" + P + E;
  if (TerrainFileExists(s_strName)) return s_strName.c_str();
  // A person of no nation has no colour of his own: a colour the caller names (his army's) still
  // gives him its banner, rather than the plain default flag.
  if (!pNation && !bColourGiven) return s_strName.c_str();

  const CPerson* pRuler = pNation ? pNation->GetRuler(false) : nullptr;
  if (variant == EGameVariant::Ulvo && pRuler) {
    s_strName = "MeshTex_FlagBig1_" + C + "_" + pRuler->m_szFamilyName + "1" + E;
  } else if ((variant == EGameVariant::Pemra || variant == EGameVariant::Ozul) && pRuler &&
             pRuler != this) {
    // The ruler is asked for his general's banner in his own colour, whatever the caller passed.
    // The call returns a pointer into s_strName itself, so the text is copied before that string
    // is assigned. The condition pRuler != this keeps a ruler from asking himself without end.
    const std::string strRuler = pRuler->GetBannerTextureName(false, -1);
    s_strName = strRuler;
  } else {
    s_strName = ColourBannerName(bCaptain, C);
  }
  if (TerrainFileExists(s_strName)) return s_strName.c_str();
  // Last resort, returned without a further check that the file exists. In the other variants the
  // colour banner from above stands.
  if (variant == EGameVariant::Ulvo)
    s_strName = "MeshTex_FlagBig1_" + C + "_default.bmp";
  else if (variant == EGameVariant::Pemra || variant == EGameVariant::Ozul)
    s_strName = "MeshTex_FlagBig1_" + C + "_Default" + E;
  return s_strName.c_str();
}

// Replaces the full name alone; common and short names stay. Null empties the field.
void CPerson::SetOriginName(const char* pszText) {
  CopyName(m_szFullName, sizeof m_szFullName, pszText ? pszText : "");
}
