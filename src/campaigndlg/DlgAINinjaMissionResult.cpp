/*
 * Turns the bit fields of a finished job into lines of text on a clickable notice. The constructor
 * stores the job and campaign, and BuildTexts then adds the target, the result, the agent's death
 * and the defenders' deaths, in that order. Text ids 0 to 4 and their places are fixed, except
 * that the defenders' line moves down when the agent's line is present. Each text is found by a
 * key whose prefix and ending depend on the running build.
 */
#include "campaigndlg/DlgAINinjaMissionResult.h"

#include <string>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "dialogs/DialogParts.h"
#include "engine2d/text/TextFitting.h"
#include "nations/Job.h"
#include "nations/WorldArmy.h"
#include "persons/Person.h"
#include "persons/PersonDisplayName.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"
#include "shell/NameLookup.h"

namespace {

// The two masks don't overlap: bits 0x1 to 0x10 are missions against a castle, 0x20 to 0x200
// against an army. They decide which campaign list the target id is looked up in.
constexpr uint32_t kNinjaCastleMissions = 0x1f;
constexpr uint32_t kNinjaArmyMissions = 0x3e0;
// Success is any of the bits 0x2, 0x4 and 0x8, failure either of 0x10 and 0x20. Bit 0x2 also
// selects the governor's line for an assassination.
constexpr uint32_t kNinjaSuccess = 0xe;
constexpr uint32_t kNinjaFailure = 0x30;

// Takes two endings because the builds may word a key differently: the agent's death ends in
// KILLED_ONE_ENEMY_NINJA in Irda and in KILLED_ONE_ENEMY_MESSENGER elsewhere.
std::string NinjaKey(const char* pszStd, const char* pszIrda) {
  return GAME_IsIrda() ? std::string("LOCALTEXT_Irda_NINJA_MISSION_RESULT_AI_") + pszIrda
                       : std::string("LOCALTEXT_STD_MESSENGER_MISSION_RESULT_AI_") + pszStd;
}

// The key of the result line; "" for none.
std::string NinjaResultKey(const CJob& job, bool bTargetCastleExists) {
  const uint32_t t = job.m_dwMissionType;
  const uint32_t d = job.m_dwDamageDone;
  // Mission bits are tested from the lowest up and the first match decides, so a job yields at
  // most one result line.
  if (job.m_dwResultType & kNinjaSuccess) {
    if (t & 0x1) return NinjaKey("CASTLE_SPY_SUCCESS", "CASTLE_SPY_SUCCESS");
    if (t & 0x2) {
      // The mask covers the seven bits 0x40 to 0x1000. Only the first kind of damage found is
      // reported: 0x2040 gives the building line and leaves the supplies unmentioned.
      if (d & 0x1fc0) return NinjaKey("CASTLE_DAMAGE_SUCCESS_BUILDING", "CASTLE_DAMAGE_SUCCESS_BUILDING");
      if (d & 0x2000)
        return NinjaKey("CASTLE_DAMAGE_SUCCESS_INVENTORY_SUPPLIES", "CASTLE_DAMAGE_SUCCESS_INVENTORY_SUPPLIES");
      if (d & 0x4000)
        return NinjaKey("CASTLE_DAMAGE_SUCCESS_INVENTORY_HINF_WEAPON", "CASTLE_DAMAGE_SUCCESS_INVENTORY_KSAM");
      if (d & 0x8000)
        return NinjaKey("CASTLE_DAMAGE_SUCCESS_INVENTORY_LINF_WEAPON", "CASTLE_DAMAGE_SUCCESS_INVENTORY_ASHI");
      if (d & 0x10000)
        return NinjaKey("CASTLE_DAMAGE_SUCCESS_INVENTORY_ARCHER_WEAPON", "CASTLE_DAMAGE_SUCCESS_INVENTORY_YUMI");
      if (d & 0x20000)
        return NinjaKey("CASTLE_DAMAGE_SUCCESS_INVENTORY_CAVALRY_WEAPON", "CASTLE_DAMAGE_SUCCESS_INVENTORY_KISHI");
      if (d & 0x40000)
        return NinjaKey("CASTLE_DAMAGE_SUCCESS_INVENTORY_RIFLEMEN_WEAPON", "CASTLE_DAMAGE_SUCCESS_INVENTORY_TEPPO");
      // Damage with none of the tested bits ends here with no line, without trying the mission
      // bits below.
      return "";
    }
    if (t & 0x8) return NinjaKey("CASTLE_RUMOUR_SUCCESS", "CASTLE_RUMOUR_SUCCESS");
    if (t & 0x10) {
      if (!(job.m_dwResultType & 0x2))
        return NinjaKey("CASTLE_ASSASSINATION_SUCCESS_GENERAL", "CASTLE_ASSASSINATION_SUCCESS_GENERAL");
      // The governor's line needs the target castle still to be in the campaign; otherwise no line
      // is shown.
      return bTargetCastleExists
                 ? NinjaKey("CASTLE_ASSASSINATION_SUCCESS_GOVERNOR", "CASTLE_ASSASSINATION_SUCCESS_GOVERNOR")
                 : "";
    }
    if (t & 0x20) return NinjaKey("ARMY_DELAY_ARMY_SUCCESS", "ARMY_DELAY_ARMY_SUCCESS");
    if (t & 0x40) return NinjaKey("ARMY_RUMOUR_SUCCESS", "ARMY_RUMOUR_SUCCESS");
    if (t & 0x100) return NinjaKey("ARMY_BURN_SUPPLIES_SUCCESS", "ARMY_BURN_SUPPLIES_SUCCESS");
    if (t & 0x200) return NinjaKey("ARMY_ASSASSINATION_SUCCESS", "ARMY_ASSASSINATION_SUCCESS");
    // A success for mission bits 0x4 or 0x80 alone arrives here and gets no line.
    return "";
  }
  // Reached when no success bit is set; the line then depends only on whether the target was a
  // castle or an army.
  if (t & kNinjaCastleMissions) return NinjaKey("CASTLE_FAILURE", "CASTLE_FAILURE");
  if (t & kNinjaArmyMissions) return NinjaKey("ARMY_FAILURE", "ARMY_FAILURE");
  return "";
}

}  // namespace

CDlgAINinjaMissionResult::CDlgAINinjaMissionResult(CJob* pJob, CCampaignData* pCampaign,
                                                   const char* pszBackground)
    : CDDDlgClickableImage(pszBackground, CPoint2i(213, 171), true) {
  m_bCloseOnRightClick = true;
  // Leaves both members null and adds no texts. The methods that add texts use the two pointers
  // unchecked, so BuildTexts may run only after this test.
  if (!pJob || !pCampaign) return;
  m_pJob = pJob;
  m_pCampaign = pCampaign;
  BuildTexts();
}

// Static, so the path can be worked out from the job before the notice, which needs it in its
// constructor, exists.
std::string CDlgAINinjaMissionResult::GetBackground(const CJob& job) {
  const bool bFailure = (job.m_dwResultType & kNinjaFailure) != 0;
  if (GAME_IsIrda())
    return FILE_AddVariantFolder(bFailure ? "images\\wrld\\dlgEventWithOptions_bkgndNinjaDual.BMP"
                                          : "images\\wrld\\dlgEventWithOptions_bkgndFearTactic.bmp");
  return FILE_AddVariantFolder(bFailure ? "images\\wrld\\dlgAINinjaResults_bkgnd_failure.bmp"
                                        : "images\\wrld\\dlgAINinjaResults_bkgnd_success.bmp");
}

void CDlgAINinjaMissionResult::BuildTexts() {
  AddTargetTexts();
  AddResultText();
  // The agent's line is added first, as the argument, and its result tells the defenders' line
  // whether the place at y 230 is taken.
  AddDefendersDiedText(AddAgentKilledText());
}

void CDlgAINinjaMissionResult::AddTargetTexts() {
  const uint32_t t = m_pJob->m_dwMissionType;
  if (t & kNinjaCastleMissions) {
    const CCastle* pCastle = m_pCampaign->m_castleList.FindByID(m_pJob->m_nTargetID);
    // A castle no longer in the list gets neither label nor name.
    if (!pCastle) return;
    NewTextBlockLike(0, DLG_GetTextBlockByTag(NinjaKey("TARGET_CASTLE_LABEL", "TARGET_CASTLE_LABEL").c_str()),
                     CPoint2i(50, 170));
    NewTextBlockLike(1, DLG_GetTextBlock(GAME_GetCityDisplayName(pCastle->GetName())), CPoint2i(250, 170));
    return;
  }
  // Without a castle mission bit the target id is taken as an army's.
  CWorldArmy* pArmy = m_pCampaign->m_worldArmyList.FindByID(m_pJob->m_nTargetID);
  if (!pArmy) return;
  std::u16string strName;
  // The army is shown by its commander's name. If he is not among its persons the name stays
  // empty, yet the label is still added.
  for (CPerson* p : pArmy->m_listPersons.m_lstPersons) {
    if (!p || p->m_nID != pArmy->m_nCommanderID) continue;
    if (GAME_IsIrda()) {
      // The buffer is zeroed, so it reads as an empty string if no name is written into it.
      char16_t sz[128] = {};
      GAME_GetPersonDisplayName(p->GetFullNameTextKey(), p, sz, 128);
      strName = sz;
    } else {
      strName = p->GetDisplayName();
    }
    break;
  }
  NewTextBlockLike(0, DLG_GetTextBlockByTag(NinjaKey("TARGET_ARMY_LABEL", "TARGET_ARMY_LABEL").c_str()),
                   CPoint2i(50, 170));
  if (CTextBlock* p = NewTextBlock(1, 0, strName.c_str(), CPoint2i(250, 170))) GAME_FitTextToWidth(p, 90, 1, 3);
}

void CDlgAINinjaMissionResult::AddResultText() {
  // The lookup is made for army missions too, where its result has no effect: only the castle
  // assassination branch reads it.
  const bool bCastle = m_pCampaign->m_castleList.FindByID(m_pJob->m_nTargetID) != nullptr;
  const std::string key = NinjaResultKey(*m_pJob, bCastle);
  if (!key.empty()) NewTextBlockLike(2, DLG_GetTextBlockByTag(key.c_str()), CPoint2i(50, 190));
}

bool CDlgAINinjaMissionResult::AddAgentKilledText() {
  if (!m_pJob->m_bAttackingNinjaKilled) return false;
  NewTextBlockLike(3,
                   DLG_GetTextBlockByTag(NinjaKey("KILLED_ONE_ENEMY_MESSENGER", "KILLED_ONE_ENEMY_NINJA").c_str()),
                   CPoint2i(50, 230));
  return true;
}

void CDlgAINinjaMissionResult::AddDefendersDiedText(bool bBelowAgentLine) {
  // Zero or less shows nothing and exactly 1 takes the singular text. The line stands at y 230, or
  // at 270 below the agent's line.
  const int32_t n = m_pJob->m_nDefendersKilled;
  if (n <= 0) return;
  const std::string key = n == 1 ? NinjaKey("ONE_DEFENDING_MESSENGER_DIED", "ONE_DEFENDING_NINJA_DIED")
                                 : NinjaKey("MULTIPLE_DEFENDING_MESSENGERS_DIED", "MULTIPLE_DEFENDING_NINJA_DIED");
  NewTextBlockLike(4, DLG_GetTextBlockByTag(key.c_str()), CPoint2i(50, bBelowAgentLine ? 270 : 230));
}
