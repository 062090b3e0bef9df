// What the messenger page opens: the notices for targets of the player's own, the option lists
// of a person dropped on a nation, castle or army, the confirmations of covert missions, the
// treaty negotiation, the three requests that ask a nation to act against a third one, and the
// pop-up with a mission's result. Each dialog carries its request id in m_nID and its context
// words in m_anOwnerData; the answers are in DDDlgPalaceDiplomacyAnswers.cpp.
#include <algorithm>
#include <string>
#include <vector>

#include "campaign/CampaignData.h"
#include "campaign/Castle.h"
#include "campaigndlg/DDDlgTreaties.h"
#include "dialogs/DDDlgClickableImage.h"
#include "dialogs/DDDlgConfirmWithPortrait.h"
#include "dialogs/DDDlgMessageWithOptions.h"
#include "dialogs/DialogParts.h"
#include "engine2d/text/LocalTextManager.h"
#include "nations/Job.h"
#include "nations/Nation.h"
#include "nations/NationList.h"
#include "nations/WorldArmy.h"
#include "palace/DDDlgPalace.h"
#include "palace/DDDlgPalaceDiplomacy.h"
#include "palace/DDDlgPalaceText.h"
#include "persons/Person.h"
#include "shell/FileDefs.h"
#include "shell/NameLookup.h"

using namespace palace_diplomacy;

namespace {

// A person dropped on the page is resolved from the dragged portrait, the drop point is tested
// against flags, list rows and map markers, and the hit ends in a notice or in an option list
// whose wording depends on the player's relation to the target. The confirmations, the treaty
// dialog and the third-nation requests take a nation, castle or army already found, and store ids,
// not pointers, in the dialog for the later answer. Dialogs built here are handed over through
// SetChildDialog. Mission results go the other way: a finished CJob is translated into a speech or
// text, shown, and the page's lists and selections are then refreshed.
constexpr int32_t kNoticeFile = 3724;
// Shared position of the dialogs constructed here, except the treaty dialog, which is given (-1,
// -1).
const CPoint2i kDialogAt(213, 171);
// The messenger's words in a confirmation: an id the dialog's own blocks do not use.
constexpr int32_t kSpeechBlock = 9006;

// Turns a text key into the number the confirmations use as their request id. It gives -1 when
// there is no text manager or no key.
int32_t KeyIndex(const char* pszKey) {
  return g_pLocalTextManager && pszKey ? g_pLocalTextManager->FindByTag(pszKey) : -1;
}

// The standard option list of the messenger's drops.
CDDDlgMessageWithOptions* NewOptionList(const char* pszKey, const CIntList& options) {
  const std::string strBackground = FILE_AddVariantFolder("images\\wrld\\wrld_dlg_bkgnd_treatyOffer.BMP");
  return new CDDDlgMessageWithOptions(kDialogAt, pszKey, options, strBackground.c_str(), CPoint2i(275, 120), 10,
                                      nullptr, 10, CPoint2i(333, 298), CPoint2i(433, 298), true, true, 195,
                                      CPoint2i(65, 27), 2, 0x1800);
}

// Nations sorted strongest first.
void SortByStrength(std::vector<CNation*>& nations) {
  // The comparison dereferences both pointers, so callers must filter out null nations first. The
  // stable sort keeps nations of equal strength in the order of the campaign's nation list, so the
  // same state gives the same order of options.
  std::stable_sort(nations.begin(), nations.end(),
                   [](const CNation* a, const CNation* b) { return a->GetStrength() > b->GetStrength(); });
}

}  // namespace

// Needs no dialog object, so the free helper OptionTexts can call it too. The nation's own name is
// tried first, and the ruler's full name is the fallback. The result is -1 when neither route is
// available, and callers must expect that.
int32_t CDDDlgPalace::NationNameTextID(const CNation* pNation) {
  if (!pNation) return -1;
  const int32_t nText = GAME_GetNameTextId(pNation->GetName().m_strText.c_str());
  // Zero, negative values and NAME_TEXT_NOT_FOUND all count as no name and lead on to the ruler.
  if (nText > 0 && nText != NAME_TEXT_NOT_FOUND) return nText;
  const CPerson* pRuler = pNation->GetRuler(false);
  if (!pRuler || !g_pLocalTextManager) return -1;
  return g_pLocalTextManager->FindPersonByTag(pRuler->GetFullNameTextKey());
}

// Picks the person who stands for a castle: the nation's ruler in a capital, the governor
// elsewhere. The result can be null, for a capital without a nation as well as for a castle
// without a governor.
CPerson* CDDDlgPalace::CastleTargetPerson(const CCastle* pCastle) const {
  if (!pCastle) return nullptr;
  if (pCastle->IsCapital()) return pCastle->m_pNation ? pCastle->m_pNation->GetRuler(false) : nullptr;
  return pCastle->m_pGovernor;
}

// Only the heading and the request id depend on the relation; the four options are the same for
// allies, enemies and neutrals. nWord1 becomes the first context word, and both callers in
// OnPersonDropped pass a nation id there.
void CDDDlgPalace::OpenNationActions(CNation* pNation, CPerson* pPerson, int32_t nWord1) {
  if (!pNation || !pPerson || !m_pPlayerNation) return;
  int32_t nRequest = 6828;
  const char* pszKey = "LOCALTEXT_PALACE_DIPLOMACYMODE_NATION_ACTION_MAIN_MSG_NEUTRAL";
  // The treaty is tested before war, so a nation for which both tests hold is treated as an ally.
  // If neither holds, the neutral defaults set above remain.
  if (m_pPlayerNation->HasMilitaryTreatyWith(pNation)) {
    nRequest = 6827;
    pszKey = "LOCALTEXT_PALACE_DIPLOMACYMODE_NATION_ACTION_MAIN_MSG_ALLY";
  } else if (m_pPlayerNation->IsAtWarWith(pNation)) {
    nRequest = 6826;
    pszKey = "LOCALTEXT_PALACE_DIPLOMACYMODE_NATION_ACTION_MAIN_MSG";
  }
  CIntList options;
  for (int32_t n : {7349, 6747, 6748, 6749}) options.AddTail(n);
  auto* pDialog = NewOptionList(pszKey, options);
  pDialog->m_nID = nRequest;
  pDialog->m_anOwnerData[0] = nWord1;
  pDialog->m_anOwnerData[1] = pPerson->m_nID;
  SetChildDialog(pDialog);
}

// Here the relation changes the options as well as the heading: an ally's castle offers only 6741,
// other castles offer four options and sometimes a fifth. A castle without a nation is handled as
// neutral, which is why pNation is tested before each use.
void CDDDlgPalace::OpenCastleActions(CCastle* pCastle, CPerson* pPerson) {
  if (!pCastle || !pPerson || !m_pPlayerNation) return;
  const CNation* pNation = pCastle->m_pNation;
  CIntList options;
  int32_t nRequest = 6729;
  const char* pszKey = "LOCALTEXT_PALACE_DIPLOMACYMODE_CASTLE_ACTION_MAIN_MSG_NEUTRAL";
  if (pNation && m_pPlayerNation->HasMilitaryTreatyWith(pNation)) {
    nRequest = 6728;
    pszKey = "LOCALTEXT_PALACE_DIPLOMACYMODE_CASTLE_ACTION_MAIN_MSG_ALLY";
    options.AddTail(6741);
  } else {
    if (pNation && m_pPlayerNation->IsAtWarWith(pNation)) {
      nRequest = 6727;
      pszKey = "LOCALTEXT_PALACE_DIPLOMACYMODE_CASTLE_ACTION_MAIN_MSG";
    }
    for (int32_t n : {6738, 6739, 6741, 6742}) options.AddTail(n);
    // The fifth option needs a female person without a spouse; a spouse id of -1 means unmarried.
    if (!pPerson->m_bMale && pPerson->m_nSpouseID == -1) options.AddTail(6743);
  }
  auto* pDialog = NewOptionList(pszKey, options);
  pDialog->m_nID = nRequest;
  pDialog->m_anOwnerData[0] = pCastle->m_nID;
  pDialog->m_anOwnerData[1] = pPerson->m_nID;
  SetChildDialog(pDialog);
}

// The army knows its nation only by id, so the nation is looked up and may come back null. Unlike
// the castle list, the default here is not the neutral heading: an army that is neither friendly
// nor found to be neutral keeps request 6730. A friendly army gets the single option 6733, the
// others get four.
void CDDDlgPalace::OpenArmyActions(CWorldArmy* pArmy, CPerson* pPerson) {
  CCampaignData* pCampaign = Campaign();
  if (!pArmy || !pPerson || !m_pPlayerNation || !pCampaign) return;
  const CNation* pNation = pCampaign->m_nationList.GetNationByID(pArmy->GetNationID());
  CIntList options;
  int32_t nRequest = 6730;
  const char* pszKey = "LOCALTEXT_PALACE_DIPLOMACYMODE_ARMY_ACTION_MAIN_MSG";
  if (m_pPlayerNation->IsFriendlyWithID(pArmy->GetNationID())) {
    nRequest = 6731;
    pszKey = "LOCALTEXT_PALACE_DIPLOMACYMODE_ARMY_ACTION_MAIN_MSG_ALLY";
    options.AddTail(6733);
  } else {
    if (pNation && m_pPlayerNation->IsNeutralTowards(pNation)) {
      nRequest = 6732;
      pszKey = "LOCALTEXT_PALACE_DIPLOMACYMODE_ARMY_ACTION_MAIN_MSG_NEUTRAL";
    }
    for (int32_t n : {6733, 6734, 6735, 6736}) options.AddTail(n);
  }
  auto* pDialog = NewOptionList(pszKey, options);
  pDialog->m_nID = nRequest;
  pDialog->m_anOwnerData[0] = pArmy->m_nID;
  pDialog->m_anOwnerData[1] = pPerson->m_nID;
  SetChildDialog(pDialog);
}

// Targets are tested in a fixed order: nation flag, castle row, army row, then the map markers of
// the current view mode. The first kind that is hit ends the search, even if the person may not
// act on it and nothing opens. Nation targets require CanServeAsEnvoy, castles and armies require
// IsGuestCharacter, and the player's own targets give a notice instead of options.
void CDDDlgPalace::OnPersonDropped(const CPoint2i& pt) {
  CCampaignData* pCampaign = Campaign();
  CPerson* pPerson = nullptr;
  if (pCampaign && m_pSelectedPortrait) {
    int32_t nID = GetSpriteTag(m_pSelectedPortrait->m_nID);
    // Without a sprite tag the person id is recovered from the sprite id, which counts from 317567
    // in blocks of 50001. Sprite 417606, for example, gives 100039, and the remainder after two
    // blocks is person 37. Sprites below that base keep -1.
    if (nID == -1 && m_pSelectedPortrait->m_nID >= 317567) nID = (m_pSelectedPortrait->m_nID - 317567) % 50001;
    pPerson = pCampaign->m_personList.FindById(nID);
  }
  // With no player nation this is -1. The Open functions check for the player nation again, so no
  // option list opens in that case.
  const int32_t nPlayerID = m_pPlayerNation ? m_pPlayerNation->m_nID : -1;
  if (pPerson && pCampaign) {
    if (CDDSprite* pFlag = HitNationFlag(pt)) {
      CNation* pNation = pCampaign->m_nationList.GetNationByID(pFlag->m_nID - PALACE_BASE_NATION_FLAG);
      if (pNation && CanServeAsEnvoy(pPerson)) {
        if (pNation->m_nID == nPlayerID) ShowNotice(7648, CPoint2i(65, 27), false, false);
        else OpenNationActions(pNation, pPerson, pNation->m_nID);
      }
    } else if (CDDSprite* pCastleRow = HitCastleRow(pt)) {
      CCastle* pCastle = pCampaign->m_castleList.FindByID(pCastleRow->m_nID - kCastleRowBase);
      if (pCastle && pPerson->IsGuestCharacter()) {
        if (pCastle->GetNationID() == nPlayerID) ShowNotice(6745, CPoint2i(65, 27), false, false);
        else OpenCastleActions(pCastle, pPerson);
      }
    } else if (CDDSprite* pArmyRow = HitArmyRow(pt)) {
      CWorldArmy* pArmy = pCampaign->m_worldArmyList.FindByID(pArmyRow->m_nID - kArmyRowBase);
      if (pArmy && pPerson->IsGuestCharacter()) {
        if (pArmy->GetNationID() == nPlayerID) ShowNotice(6746, CPoint2i(65, 27), false, false);
        else OpenArmyActions(pArmy, pPerson);
      }
    } else if (m_eMapViewMode == 0 || m_eMapViewMode == 1) {
      // The same castle is tested through a different marker in each mode: mode 0 asks about its
      // nation, mode 1 about the castle itself. The base must match the mode, since the castle id
      // is added to it to find the sprite.
      const int32_t nBase = m_eMapViewMode == 0 ? PALACE_BASE_CASTLE_FLAG : PALACE_BASE_GOVERNOR_TINY;
      for (CCastle* pCastle : pCampaign->m_castleList.m_lstCastles) {
        if (!pCastle || pCastle->IsSpecialCastle() || !HitSprite(nBase + pCastle->m_nID, pt)) continue;
        // The hit castle becomes the selected one before ownership or the person's role is
        // checked, so a drop that opens no option list still moves the selection.
        m_nSelectedCastleID = pCastle->m_nID;
        PaintTradeMask();
        const bool bOwn = pCastle->GetNationID() == nPlayerID;
        if (m_eMapViewMode == 0 && CanServeAsEnvoy(pPerson)) {
          // The option list names the castle's nation: its answers read a nation id.
          if (bOwn) ShowNotice(7648, CPoint2i(65, 27), false, false);
          else OpenNationActions(pCastle->m_pNation, pPerson, pCastle->GetNationID());
        } else if (m_eMapViewMode == 1 && pPerson->IsGuestCharacter()) {
          if (bOwn) ShowNotice(6745, CPoint2i(65, 27), false, false);
          else OpenCastleActions(pCastle, pPerson);
        }
        // Only the first marker under the point counts; overlapping markers must not open a second
        // dialog.
        break;
      }
    } else if (m_eMapViewMode == 3) {
      for (CWorldArmy* pArmy : pCampaign->m_worldArmyList.m_lstArmies) {
        if (!pArmy || !HitSprite(PALACE_BASE_ARMY + pArmy->m_nID, pt)) continue;
        if (pArmy->GetNationID() == nPlayerID) {
          ShowNotice(6746, CPoint2i(65, 27), false, false);
        } else {
          // A foreign army replaces the whole army selection, and its base castle gets the focus,
          // or -1 if it has none. This happens even when the person is no guest character. A drop
          // on an own army leaves both untouched.
          m_lstSelectedArmyIDs.RemoveAll();
          m_lstSelectedArmyIDs.AddTail(pArmy->m_nID);
          m_nFocusCastleID = pArmy->m_pBaseCastle ? pArmy->m_pBaseCastle->m_nID : -1;
          if (pPerson->IsGuestCharacter()) OpenArmyActions(pArmy, pPerson);
        }
        break;
      }
    }
  }
  // The drag ends whatever the drop did.
  for (int32_t nID : m_lstHighlightedSprites.m_lstValues)
    if (CDDSprite* p = GetSprite(nID)) {
      p->SetVisible(false);
      // Highlighted sprites return to the layer remembered for the dragged portrait, or to 12 when
      // none is remembered. This is done before DropSelectedPortrait is called.
      p->SetZOrder(m_nSelectedPortraitLayer != -1 ? m_nSelectedPortraitLayer : 12);
    }
  m_lstHighlightedSprites.RemoveAll();
  DropSelectedPortrait();
}

// pTarget is optional: it is passed to the dialog and its id is kept for the answer, with -1
// standing for nobody. Without a messenger or a castle nothing opens.
void CDDDlgPalace::ConfirmCastleMission(CPerson* pMessenger, CCastle* pCastle, const char* pszMainKey,
                                        const char* pszSpeechKey, CPerson* pTarget) {
  if (!pMessenger || !pCastle) return;
  auto* pConfirm = new CDDDlgConfirmWithPortrait(
      pMessenger, kDialogAt, CPoint2i(36, 65), CPoint2i(0, 0), nullptr,
      FILE_AddVariantFolder("Images\\wrld\\dlgEngageArmy_bkgnd.bmp").c_str(), CPoint2i(245, 60), CPoint2i(333, 298),
      CPoint2i(433, 298), pszMainKey, nullptr, 1, 1539, true, true, false, pTarget, CPoint2i(504, 162));
  pConfirm->NewTextBlockLike(kSpeechBlock, DLG_GetTextBlockByTag(pszSpeechKey), CPoint2i(245, 120));
  // The request id comes from the main text key, not from a fixed number. Whoever handles the
  // answer must derive it from the same key, and two missions sharing a main key would share an
  // id.
  pConfirm->m_nID = KeyIndex(pszMainKey);
  pConfirm->m_anOwnerData[0] = pCastle->m_nID;
  pConfirm->m_anOwnerData[1] = pMessenger->m_nID;
  pConfirm->m_anOwnerData[2] = pTarget ? pTarget->m_nID : -1;
  SetChildDialog(pConfirm);
}

// Works like ConfirmCastleMission, but the first context word is an army id. The commander is only
// handed to the dialog; his id is not stored, so the answer has to find him through the army.
void CDDDlgPalace::ConfirmArmyMission(CPerson* pMessenger, CWorldArmy* pArmy, const char* pszMainKey,
                                      const char* pszSpeechKey, CPerson* pCommander) {
  if (!pMessenger || !pArmy) return;
  auto* pConfirm = new CDDDlgConfirmWithPortrait(
      pMessenger, kDialogAt, CPoint2i(36, 65), CPoint2i(0, 0), nullptr,
      FILE_AddVariantFolder("Images\\wrld\\dlgEngageArmy_bkgnd.bmp").c_str(), CPoint2i(245, 60), CPoint2i(333, 298),
      CPoint2i(433, 298), pszMainKey, nullptr, 1, 1539, true, true, false, pCommander, CPoint2i(504, 162));
  pConfirm->NewTextBlockLike(kSpeechBlock, DLG_GetTextBlockByTag(pszSpeechKey), CPoint2i(245, 120));
  pConfirm->m_nID = KeyIndex(pszMainKey);
  pConfirm->m_anOwnerData[0] = pArmy->m_nID;
  pConfirm->m_anOwnerData[1] = pMessenger->m_nID;
  SetChildDialog(pConfirm);
}

// The messenger is optional here and is stored as -1 when absent. The third word keeps the
// target's capital, so the answer has a castle id at hand. No request id is assigned in this
// function.
void CDDDlgPalace::OpenTreatiesDialog(CNation* pTarget, CPerson* pMessenger) {
  if (!pTarget || !m_pPlayerNation) return;
  auto* pTreaties =
      new CDDDlgTreaties(m_pPlayerNation, pTarget, pMessenger, m_pWorldMode, nullptr, true, true, CPoint2i(-1, -1));
  pTreaties->m_anOwnerData[0] = pTarget->m_nID;
  pTreaties->m_anOwnerData[1] = pMessenger ? pMessenger->m_nID : -1;
  pTreaties->m_anOwnerData[2] = pTarget->m_nCapitalID;
  SetChildDialog(pTreaties);
}

namespace {

// The candidates of a request as option texts, in the list's order.
CIntList OptionTexts(const std::vector<CNation*>& nations) {
  // A nation without a usable name still adds -1 instead of being skipped. That keeps option
  // number n in step with nation number n in the list built by ToList.
  CIntList options;
  for (const CNation* p : nations) options.AddTail(CDDDlgPalace::NationNameTextID(p));
  return options;
}

CNationList ToList(const std::vector<CNation*>& nations) {
  CNationList list;
  for (CNation* p : nations) list.Add(p);
  return list;
}

// A request's list of third nations as the nested dialog; the drag ends and the person list is
// rebuilt behind it.
struct TargetList {
  // The parameters that differ between the three requests. The background is held as a std::string
  // because callers fill it from temporaries; the key and the nations are plain pointers and must
  // outlive the call.
  const char* pszKey;
  std::string strBackground;
  CPoint2i ptOptions;
  int32_t nLayout;
  CNation* pFirst;
  CNation* pSecond;
  int32_t nLabelStyle;
  int32_t nRequest;
};
// Both pNation and pMessenger are dereferenced unchecked, so callers test them first. The nations
// and their option texts come from the same vector, which keeps the two lists parallel. An empty
// vector still opens the dialog.
void OpenTargetList(CDDDlgPalace& d, const TargetList& t, const std::vector<CNation*>& candidates, CNation* pNation,
                    CPerson* pMessenger) {
  auto* pDialog = new CDDDlgMessageWithOptions(
      ToList(candidates), kDialogAt, t.pszKey, OptionTexts(candidates), t.strBackground.c_str(), t.ptOptions, 10,
      nullptr, 10, CPoint2i(333, 298), CPoint2i(433, 298), true, true, 195, CPoint2i(65, 27), t.nLayout, t.pFirst,
      t.pSecond, -1, 2, t.nLabelStyle);
  pDialog->m_nID = t.nRequest;
  pDialog->m_anOwnerData[0] = pNation->m_nID;
  pDialog->m_anOwnerData[1] = pMessenger->m_nID;
  d.SetChildDialog(pDialog);
  d.DropSelectedPortrait();
  d.BuildPersonList(d.m_nPersonSortKey);
  d.ShowPersonList(true);
}

}  // namespace

// Offers the nations that pNation could be asked to join with: not the player, not pNation itself,
// no special nation, and none towards which pNation's relationship is already 4. The relation is
// read from pNation's side, not from the player's.
void CDDDlgPalace::RequestAlliance(CNation* pNation, CPerson* pMessenger) {
  CCampaignData* pCampaign = Campaign();
  if (!pNation || !pMessenger || !pCampaign || !m_pPlayerNation) return;
  std::vector<CNation*> candidates;
  for (CNation* p : pCampaign->m_nationList.m_lstNations)
    if (p && p != m_pPlayerNation && p != pNation && !p->IsSpecialNation() && pNation->GetRelationship(p) != 4)
      candidates.push_back(p);
  SortByStrength(candidates);
  OpenTargetList(*this,
                 {"LOCALTEXT_STD_TREATY_OPTION_REQUEST_ALLY", FILE_AddVariantFolder("Images\\wrld\\dlgEngageArmy_bkgnd.bmp").c_str(),
                  CPoint2i(273, 261), MSGOPT_LAYOUT_ALLIANCE_TARGET, pNation, nullptr, 0x1800, 7354},
                 candidates, pNation, pMessenger);
}

// Same course as RequestAlliance with a different filter: nations that pNation is already at war
// with are left out, since asking for that war would change nothing.
void CDDDlgPalace::RequestDeclarationOfWar(CNation* pNation, CPerson* pMessenger) {
  CCampaignData* pCampaign = Campaign();
  if (!pNation || !pMessenger || !pCampaign || !m_pPlayerNation) return;
  std::vector<CNation*> candidates;
  for (CNation* p : pCampaign->m_nationList.m_lstNations)
    if (p && p != m_pPlayerNation && p != pNation && !p->IsSpecialNation() && !pNation->IsAtWarWith(p))
      candidates.push_back(p);
  SortByStrength(candidates);
  OpenTargetList(*this,
                 {"LOCALTEXT_STD_TREATY_OPTION_REQUEST_DECLARE_WAR",
                  FILE_AddVariantFolder("Images\\wrld\\dlgEngageArmy_bkgnd.bmp").c_str(), CPoint2i(273, 261),
                  MSGOPT_LAYOUT_DECLARE_WAR_TARGET, pNation, nullptr, 0x1800, 7538},
                 candidates, pNation, pMessenger);
}

// Has two cases. With no joint attack active the player picks a target from the strongest nations;
// with one active the target is already fixed and is the only candidate. Which nation pNation is
// at war or allied with plays no part in the filter.
void CDDDlgPalace::RequestJointAttack(CNation* pNation, CPerson* pMessenger) {
  CCampaignData* pCampaign = Campaign();
  if (!pNation || !pMessenger || !pCampaign || !m_pPlayerNation) return;
  const CJointAttackInfo& info = m_pPlayerNation->m_JointAttackInfo;
  std::vector<CNation*> candidates;
  const std::string strEngage = FILE_AddVariantFolder("Images\\wrld\\dlgEngageArmy_bkgnd.bmp");
  std::string strBackground = strEngage;
  const char* pszKey = "LOCALTEXT_STD_TREATY_OPTION_JOINT_MILITARY_ATTACK";
  CPoint2i ptOptions(470, 215);
  int32_t nLabelStyle = 0x1800;
  if (!info.IsActive()) {
    for (CNation* p : pCampaign->m_nationList.m_lstNations)
      if (p && p != m_pPlayerNation && p != pNation && !p->IsSpecialNation()) candidates.push_back(p);
    SortByStrength(candidates);
    // Cutting after the sort drops the weakest: of 30 candidates the last 4 go. The order of these
    // two steps matters.
    if (candidates.size() > 26) candidates.resize(26);
  } else if (info.m_nTargetNationID == pNation->m_nID) {
    return;  // already aimed at this nation: nothing to ask
  } else {
    // A target id that no longer resolves leaves the list empty, and the dialog opens without a
    // candidate.
    if (CNation* pTarget = pCampaign->m_nationList.GetNationByID(info.m_nTargetNationID)) candidates.push_back(pTarget);
    ptOptions = CPoint2i(525, 253);
    // From three members on, the text and background change to those for a full alliance of
    // attackers and the label style becomes 0. The request id stays 7350, so the answer cannot
    // tell the two cases apart by it.
    if (info.m_listMemberNationIDs.GetCount() >= 3) {
      strBackground = FILE_AddVariantFolder("images\\wrld\\dlgEventWithOptions_bkgnd.bmp");
      pszKey = "LOCALTEXT_STD_TREATY_OPTION_JOINT_MILITARY_ATTACK_MAX_JOINED_NATIONS";
      nLabelStyle = 0;
    }
  }
  OpenTargetList(*this,
                 {pszKey, strBackground, ptOptions, MSGOPT_LAYOUT_JOINT_ATTACK, m_pPlayerNation, pNation,
                  nLabelStyle, 7350},
                 candidates, pNation, pMessenger);
}

namespace {

// One row per mission type. The speech key serves a result told by a messenger, the text id a
// result without one; -1 means there is no text.
struct MissionTexts {
  uint32_t dwKind;
  const char* pszSuccessKey;
  int32_t nSuccessText;
  const char* pszFailureKey;
  int32_t nFailureText;
};
// Type 16 has no row because its success text depends on who was hit; ResultTexts handles it
// separately. A new mission type without a row yields neither speech nor text.
constexpr MissionTexts kMissionTexts[] = {
    {1, "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_RESULT_CASTLE_ACTION_SPY_SUCC_MESSENGER_SPEECH", -1,
     "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_RESULT_CASTLE_ACTION_SPY_FAIL_MESSENGER_SPEECH", 7806},
    {2, "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_RESULT_CASTLE_ACTION_DAMAGE_SUCC_MESSENGER_SPEECH", 7807,
     "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_RESULT_CASTLE_ACTION_DAMAGE_FAIL_MESSENGER_SPEECH", 7808},
    {8, "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_RESULT_CASTLE_ACTION_RUMOUR_SUCC_MESSENGER_SPEECH", 7809,
     "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_RESULT_CASTLE_ACTION_RUMOUR_FAIL_MESSENGER_SPEECH", 7810},
    {32, "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_RESULT_ARMY_ACTION_DELAY_SUCC_MESSENGER_SPEECH", 7813,
     "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_RESULT_ARMY_ACTION_DELAY_FAIL_MESSENGER_SPEECH", 7814},
    {64, "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_RESULT_ARMY_ACTION_FALSE_NEWS_SUCC_MESSENGER_SPEECH", 7815,
     "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_RESULT_ARMY_ACTION_FALSE_NEWS_FAIL_MESSENGER_SPEECH", 7816},
    {256, "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_RESULT_ARMY_ACTION_BURN_SUPPLIES_SUCC_MESSENGER_SPEECH", 7817,
     "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_RESULT_ARMY_ACTION_BURN_SUPPLIES_FAIL_MESSENGER_SPEECH", 7818},
    {512, "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_RESULT_ARMY_ACTION_ASSASSINATION_SUCC_MESSENGER_SPEECH", 7819,
     "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_RESULT_ARMY_ACTION_ASSASSINATION_FAIL_MESSENGER_SPEECH", 7820},
    {4096, "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_RESULT_CASTLE_ACTION_CORRUPTION_SUCC_MESSENGER_SPEECH", 7811,
     "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_RESULT_CASTLE_ACTION_CORRUPTION_FAIL_MESSENGER_SPEECH", 7812},
};

// The result's speech key and text id (-1 none) of a mission record.
void ResultTexts(const CJob& job, const char** ppszKey, int32_t* pnText) {
  *ppszKey = nullptr;
  *pnText = -1;
  // Any of the bits 0x02, 0x04 and 0x08 counts as success, 0x10 or 0x20 as failure. Success is
  // tested first below and wins if both are set. With neither, the outputs stay null and -1.
  const bool bSuccess = (job.m_dwResultType & 0x0E) != 0;
  const bool bFailure = (job.m_dwResultType & 0x30) != 0;
  if (job.m_dwMissionType == 16) {
    if (bSuccess) {
      // The ruler bit is tested before the governor bit. A result of 0x200004, for instance, is a
      // success against the governor and gives 7822. A success with neither bit set gives no text.
      if (job.m_dwResultType & 0x100000) {
        *ppszKey = "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_RESULT_CASTLE_ACTION_ASSASSINATION_SUCC_RULER_MESSENGER_SPEECH";
        *pnText = 7821;
      } else if (job.m_dwResultType & 0x200000) {
        *ppszKey = "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_RESULT_CASTLE_ACTION_ASSASSINATION_SUCC_GOV_MESSENGER_SPEECH";
        *pnText = 7822;
      }
    } else if (bFailure) {
      *ppszKey = "LOCALTEXT_Pemra_PALACE_DIPLOMACYMODE_MESSENGER_RESULT_CASTLE_ACTION_ASSASSINATION_FAIL_MESSENGER_SPEECH";
      *pnText = 7824;
    }
    return;
  }
  for (const MissionTexts& t : kMissionTexts) {
    // The type is compared as a whole value, not as a mask, so a combination of types matches no
    // row. Type 2 with result 0x10 finds the second row and takes its failure text, 7808.
    if (t.dwKind != job.m_dwMissionType) continue;
    if (bSuccess) {
      *ppszKey = t.pszSuccessKey;
      *pnText = t.nSuccessText;
    } else if (bFailure) {
      *ppszKey = t.pszFailureKey;
      *pnText = t.nFailureText;
    }
  }
}

}  // namespace

// Shows a result in one of two forms: with a messenger, his portrait, the mission's dialogues and
// the speech key; without one, only the text id. The refresh at the end runs in either case, and
// only a missing mission skips it.
void CDDDlgPalace::ShowMissionResult(CPerson* pMessenger, CJob* pMission) {
  if (!pMission) return;
  const char* pszKey = nullptr;
  int32_t nText = -1;
  ResultTexts(*pMission, &pszKey, &nText);
  if (pMessenger) {
    // A dead messenger cannot report, so no pop-up opens for him, but the page is still refreshed.
    if (pMessenger->m_bAlive) {
      const std::string strBackground = palace_text::DataFileName(kNoticeFile);
      const std::string strSide = FILE_AddVariantFolder("images\\wrld\\dlgEventWithOptions_DialogRight.bmp");
      auto* pResult = new CDDDlgClickableImage(strBackground.c_str(), strSide.c_str(), kDialogAt,
                                               pMission->m_listDialogues, CPoint2i(245, 70), CPoint2i(281, 80),
                                               CPoint2i(36, 65), CPoint2i(245, 70), pszKey, pMessenger, 1, true, false);
      SetChildDialog(pResult);
    }
  } else {
    CIntList texts;
    // A result without a text, such as a successful mission of type 1, leaves the list empty and
    // the pop-up still opens.
    if (nText != -1) texts.AddTail(nText);
    const std::string strBackground = palace_text::DataFileName(kNoticeFile);
    SetChildDialog(new CDDDlgClickableImage(strBackground.c_str(), kDialogAt, texts, CPoint2i(65, 27)));
  }
  ShowPersonList(true);
  UpdateNationSummary();
  // The selections are emptied before the action panel is updated, so that it does not work from
  // rows chosen before the result came in.
  m_lstSelectedRows.RemoveAll();
  m_lstSelectedPersonIDs.RemoveAll();
  UpdateActionPanel(false);
}
