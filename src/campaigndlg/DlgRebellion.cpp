/*
 * Builds the notice of a city that changed nation and speaks one line for it. The constructor
 * keeps the governor and the message key, then InitContent places the texts, the portrait and,
 * through AddBanner, the two banners. The nation records and the city name are used only during
 * construction. SpecificAction later picks the wave with GetSpokenLineFile from the stored key,
 * plays it once and passes on to the base class's step.
 */
#include "campaigndlg/DlgRebellion.h"

#include <cstdio>

#include "campaigndlg/NationTexts.h"
#include "dialogs/DialogParts.h"
#include "engine2d/text/LocalTextManager.h"
#include "persons/Person.h"
#include "shell/FileDefs.h"
#include "shell/NameLookup.h"
#include "shell/SoundX.h"

namespace {

// The texts of the box lie under the top layer, above the banners.
constexpr int32_t kRebelBoxTextZ = 32717;
// The flag goes one layer higher, at 32667, which is still below the texts.
constexpr int32_t kRebelBannerZ = 32666;

// The message names with their spoken lines; any other message speaks the plain line.
const struct {
  const char* pszName;
  const char* pszWave;
} kRebelSpokenLines[] = {
    {"WRLD_REBELLIONDLG_MSG_JOIN_US", "sound\\dlg\\sfx_irda_wrld_rebelliondlg_msg_join_us.wav"},
    {"WRLD_REBELLIONDLG_MSG_DEFECT_TO_ENEMY",
     "sound\\dlg\\sfx_irda_wrld_rebelliondlg_msg_defect_to_enemy.wav"},
    {"WRLD_REBELLIONDLG_MSG_JOIN", "sound\\dlg\\sfx_irda_wrld_rebelliondlg_msg_join.wav"},
    {"WRLD_REBELLIONDLG_MSG_DEFECT_TO_NEW_NATION",
     "sound\\dlg\\sfx_irda_wrld_rebelliondlg_msg_defect_to_new_nation.wav"},
};
constexpr const char* kRebelPlainSpokenLine = "sound\\dlg\\sfx_irda_wrld_rebelliondlg_msg.wav";

// Takes the bare message name and builds the text key from it, the same way as the spoken line
// lookup does.
const CTextBlock* RebellionLabel(const char* pszName) {
  return DLG_GetTextBlockByTag(GAME_GetLocalTextKey(pszName, false));
}

}  // namespace

CDlgRebellion::CDlgRebellion(CPerson* pGovernor, const SRebellionNation& former,
                             const std::string& strCityName, const SRebellionNation& now,
                             bool bJoined, const std::string& strBackground,
                             const std::string& strMessageKey)
    : CDDDlgClickableImage(strBackground.c_str(), CPoint2i(213, 171), false),
      m_pGovernor(pGovernor),
      m_strMessageKey(strMessageKey) {
  m_nType = DIALOG_TYPE_REBELLION;
  m_bCloseOnRightClick = true;
  // The message key must be stored by now, as InitContent reads its text from the member.
  InitContent(former, strCityName, now, bJoined);
}

const char* CDlgRebellion::GetSpokenLineFile(const std::string& strMessageKey) {
  // The table holds bare names while the argument is a finished text key, so each name is turned
  // into its key before the two are compared.
  for (const auto& line : kRebelSpokenLines)
    if (strMessageKey == GAME_GetLocalTextKey(line.pszName, false)) return line.pszWave;
  return kRebelPlainSpokenLine;
}

int CDlgRebellion::SpecificAction() {
  if (!m_bSpokenLinePlayed) {
    // A missing wave leaves the notice silent; it still works and never tries again.
    if (g_pSoundX &&
        g_pSoundX->NewSound(FILE_AddVariantFolder(GetSpokenLineFile(m_strMessageKey)).c_str(),
                            REBELLION_SPOKEN_LINE_SOUND))
      g_pSoundX->Play(REBELLION_SPOKEN_LINE_SOUND, 0, SOUNDX_CURRENT_VOLUME, SOUNDX_CENTRE_PAN,
                      CPoint2i());
    // Set outside the sound test, so a null g_pSoundX uses up the single attempt as well.
    m_bSpokenLinePlayed = true;
  }
  return CDDDlgClickableImage::SpecificAction();
}

// A banner is two sprites at the same point, the coloured background and the flag above it. Each
// set number is also the sprite id, so the pairs 12, 13 and 14, 15 must stay clear of the
// portrait's 0, the stamp's 16 and the box's 17.
void CDlgRebellion::AddBanner(const SRebellionNation& nation, int32_t nBackSet, int32_t nFlagSet,
                              CPoint2i pt) {
  const std::string strBack = CDLG_FlagBackgroundPath(nation.nColour);
  // A colour without a background path leaves the flag on its own.
  if (!strBack.empty())
    NewSprite3(strBack.c_str(), nBackSet, nBackSet, 1, 3, pt.m_nX, pt.m_nY, kRebelBannerZ, true);
  NewSprite3(CDLG_NationFlagPath(nation.nFlag).c_str(), nFlagSet, nFlagSet, 1, 3, pt.m_nX, pt.m_nY,
             kRebelBannerZ + 1, true);
}

void CDlgRebellion::InitContent(const SRebellionNation& former, const std::string& strCityName,
                                const SRebellionNation& now, bool bJoined) {
  DLG_AddStampIcon(this, 16, 16);
  NewTextBlockLike(1001, DLG_GetTextBlockByTag(m_strMessageKey.c_str()), CPoint2i(65, 27));
  // Serves as the governor's line and again as the fallback name of the new nation, so it has to
  // be valid without a governor too.
  const char16_t* pszGovernor = m_pGovernor ? m_pGovernor->GetDisplayName() : u"";
  if (m_pGovernor) {
    const std::string strMedium =
        DLG_PortraitOfSize(m_pGovernor->GetPortraitFileName(), "%sMedium.bmp");
    NewSprite3WithText(strMedium.c_str(), pszGovernor, 0, 0, 30, 1, 1, 36, 65, 1, false,
                       CPoint2i(-1, -1), true);
  }
  NewSprite3(FILE_AddVariantFolder("images\\cmn\\cmn_governor_rebel_box.BMP").c_str(), 17, 17, 1, 1, 275,
             148, 1, true);
  NewTextBlockLike(1002, RebellionLabel("WRLD_REBELLIONDLG_GOV_LABEL"), CPoint2i(285, 153));
  NewTextBlock(1003, 0, pszGovernor, CPoint2i(425, 153));
  // The label is kept because the city's name is a clone of it with the text replaced.
  const CTextBlock* pCityLabel = RebellionLabel("WRLD_REBELLIONDLG_REBELLING_CASTLE_LABEL");
  NewTextBlockLike(1008, pCityLabel, CPoint2i(285, 173));
  const CTextBlock* pCity = DLG_GetTextBlock(GAME_GetCityDisplayName(strCityName.c_str()));
  if (CTextBlock* p = NewTextBlockLike(1009, pCityLabel, CPoint2i(425, 173)))
    p->SetText(pCity && pCity->HasText() ? pCity->GetText() : u"");
  NewTextBlockLike(1004, RebellionLabel("WRLD_REBELLIONDLG_FORMER_CLAN_LABEL"), CPoint2i(285, 198));
  auto nationName = [this](int32_t nID, const std::string& strName, CPoint2i pt,
                           const char16_t* pszFallback) {
    // An id below 1 or NAME_TEXT_NOT_FOUND means that the name has no text, and the fallback is
    // then written in a plain block.
    const int32_t nText = GAME_GetNameTextId(strName.c_str());
    if (nText >= 1 && nText != NAME_TEXT_NOT_FOUND)
      NewTextBlockLike(nID, DLG_GetTextBlock(nText), pt);
    else
      NewTextBlock(nID, 0, pszFallback, pt);
  };
  // The former nation has no substitute name and its line stays empty.
  nationName(1005, former.strName, CPoint2i(425, 198), u"");
  NewTextBlockLike(1006,
                   RebellionLabel(bJoined ? "WRLD_REBELLIONDLG_NEW_CLAN_JOIN_LABEL"
                                   : "WRLD_REBELLIONDLG_NEW_CLAN_LABEL"),
                   CPoint2i(285, 263));
  // A new nation without a name text is named after its ruler, the governor.
  nationName(1007, now.strName, CPoint2i(425, 263), pszGovernor);
  // Message 1001 is left out and keeps its own layer. The loop has to follow the creation of the
  // box texts, since it changes existing blocks only.
  for (int32_t id = 1002; id <= 1009; ++id)
    if (CTextBlock* p = GetTextBlock(id)) p->m_nZ = kRebelBoxTextZ;
  AddBanner(former, 12, 13, CPoint2i(279, 220));
  AddBanner(now, 14, 15, CPoint2i(507, 224));
}
