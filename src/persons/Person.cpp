#include "persons/Person.h"

#include <cstdio>

#include "campaign/CampaignData.h"
#include "platform/WinTypes.h"
#include "shell/GameFlags.h"

namespace {
// The two-character kinds of the name text keys are stored once and shared.
const char kNameKind[] = "01";
}  // namespace

const char* CPerson::GetNameTextKey() const {
  static char s_szKey[MAX_PATH];
  const int32_t nTextID = m_nTextID == -1 ? m_nID : m_nTextID;
  if (g_dwGameFlags2 & GAMEFLAG2_NAME_KEY_CAMPAIGN_0) {
    std::snprintf(s_szKey, sizeof s_szKey, "%d%s0", nTextID, kNameKind);
  } else {
    const int32_t nCampaignID = m_pCampaignData ? m_pCampaignData->m_nCampaignID : -1;
    std::snprintf(s_szKey, sizeof s_szKey, "%d%s%d", nTextID, kNameKind, nCampaignID);
  }
  return s_szKey;
}
