// The page operations every after-battle screen shares: statistics rows, showing and hiding side
// pages and panels, the reward medals' count, the persons credited once, the result music and the
// special items that change hands.
#include <cstdio>
#include <string>

#include "afterbattle/DDModeAfbt.h"
#include "afterbattle/records/AfbtInfo.h"
#include "campaign/CampaignData.h"
#include "dialogs/DialogParts.h"
#include "engine2d/scene/DDCmdBtn.h"
#include "engine2d/scene/DDStaticScene.h"
#include "engine2d/scene/TextBlock.h"
#include "persons/Person.h"
#include "persons/SpecialItem.h"
#include "shell/FileDefs.h"
#include "shell/SoundX.h"

namespace {

// The pictures of the statistic lines.
constexpr int32_t kVerticalLineSet = 527;
constexpr int32_t kHorizontalLineSet = 528;
// The music of a won and of a lost battle.
constexpr int kVictoryMusic = 47;
constexpr int kDefeatMusic = 48;
// The statistics rows' template and font.
constexpr int32_t kRowTemplate = 7174;
constexpr int32_t kNumberFont = 28;
constexpr int32_t kMedalCaption = 644;
constexpr int32_t kItemCaption = 1850;
// A medal per this many points of the army's score.
constexpr int kScorePerMedal = 1000;
}  // namespace

// A negative template id, or one for which the lookup gives null, falls back to a plain empty
// block at the same point. The result is null without a static scene or when the scene makes no
// block, so callers that go on to use the block must test it.
CTextBlock* CDDModeAfbt::NewTextFromTemplate(int32_t nID, int32_t nTemplate, const CPoint2i& pt,
                                             const char16_t* pszText) {
  if (!m_pStaticScene) return nullptr;
  CTextBlock* pBlock = nullptr;
  if (const CTextBlock* pTemplate = nTemplate >= 0 ? DLG_GetTextBlock(nTemplate) : nullptr)
    pBlock = m_pStaticScene->NewTextBlockLike(nID, pTemplate, pt);
  else
    pBlock = m_pStaticScene->NewTextBlock(nID, 0, u"", pt);
  // With a null text the block stays as the scene made it; NewNumberText relies on this and fills
  // in its digits afterwards.
  if (pBlock && pszText) pBlock->SetText(pszText);
  return pBlock;
}

// Pads the value to five characters, so that short numbers keep a common right edge in a font of
// even digit widths: 42 becomes three spaces and "42". Longer numbers are not cut to five; the
// buffer holds any 32-bit value with its sign.
CTextBlock* CDDModeAfbt::NewNumberText(int32_t nID, int32_t nTemplate, const CPoint2i& pt,
                                       int nValue) {
  char text[16];
  std::snprintf(text, sizeof text, "%5d", nValue);
  CTextBlock* pBlock = NewTextFromTemplate(nID, nTemplate, pt, nullptr);
  if (pBlock) {
    pBlock->SetTextFromNarrow(text);
    // Set after the block is made, so it replaces whatever font the template brought along.
    pBlock->m_nFontID = kNumberFont;
  }
  return pBlock;
}

// Changes the hidden bit alone and leaves the other flags as they are. An id without a block is
// passed over, so callers may name texts that this battle did not need.
void CDDModeAfbt::SetTextHidden(int32_t nID, bool bHidden) {
  CTextBlock* pBlock = m_pScene ? m_pScene->GetTextBlock(nID) : nullptr;
  if (!pBlock) return;
  if (bHidden)
    pBlock->m_dwFlags |= RF_HIDDEN;
  else
    pBlock->m_dwFlags &= ~RF_HIDDEN;
}

// Gives -1 for a sprite without an entry. For portraits the value is a person's id, which
// ShowGeneralPanel and AddPortraitSprites use to get from a sprite back to its general.
int32_t CDDModeAfbt::GetSpriteValue(int32_t nSpriteID) const {
  const auto it = m_mapSpriteValues.find(nSpriteID);
  return it == m_mapSpriteValues.end() ? -1 : it->second;
}

namespace {
// Total (A + B + C), A, B and the score of an army's result.
void StatisticsOf(const CBattleResultsArmy& r, int out[4]) {
  // The total is summed here, not stored: 120 dead, 30 lost and 450 remaining give 600. The order
  // of the four slots must match the id arrays of the callers and the line offsets in
  // NewStatisticsColumn.
  out[0] = r.m_nDead + r.m_nLost + r.m_nRemaining;
  out[1] = r.m_nDead;
  out[2] = r.m_nLost;
  out[3] = r.m_nScore;
}
}  // namespace

// The ids, values and line offsets run in parallel, one index per row. The panel offset is added
// here, so pt must come without it: an x of 116 puts the numbers at the offset plus 306.
void CDDModeAfbt::NewStatisticsColumn(const int32_t ids[4], const CPoint2i& pt, const int v[4],
                                      bool bFiveLines) {
  // Each number stands on its label's line: the total, A and B on the first three, the score on
  // the last (the fifth of a panel with a line for C, which has no number of its own).
  const int32_t x = GetPanelOffset().m_nX + pt.m_nX + 190;
  // With a pt.m_nY of 89 the score stands at 134 in a panel of four lines; in one of five lines it
  // stands 15 pixels lower.
  const int32_t lines[4] = {0, 15, 30, bFiveLines ? 60 : 45};
  for (int i = 0; i < 4; ++i) NewNumberText(ids[i], kRowTemplate, CPoint2i(x, pt.m_nY + lines[i]), v[i]);
}

void CDDModeAfbt::ShowOwnStatistics(const CPoint2i& pt) {
  int v[4];
  StatisticsOf(m_pAfbtInfo->m_playerResults, v);
  // Id 10 is left out because the row for C is missing from this panel; the ally's ids below skip
  // 20 in the same way.
  const int32_t ids[4] = {7, 8, 9, 11};
  NewStatisticsColumn(ids, pt, v, false);
}

void CDDModeAfbt::ShowAllyStatistics(const CPoint2i& pt) {
  int v[4];
  StatisticsOf(m_pAfbtInfo->m_aAllyResults[0], v);
  const int32_t ids[4] = {17, 18, 19, 21};
  // The ally's panel hangs 95 pixels below the player's, so the caller passes the same point for
  // both: 89 becomes 184 here.
  NewStatisticsColumn(ids, CPoint2i(pt.m_nX, pt.m_nY + 95), v, true);
}

// Enemy 0 uses the upper panel and enemy 1 the one 95 pixels below it, which has five lines. The
// step of 5 keeps their ids apart: 32 to 35 for the first, 37 to 40 for the second. Other indices
// draw nothing.
void CDDModeAfbt::ShowEnemyStatistics(int nEnemy, const CPoint2i& pt) {
  if (nEnemy < 0 || nEnemy > 1) return;
  int v[4];
  StatisticsOf(m_pAfbtInfo->m_aEnemyResults[nEnemy], v);
  // The ids of the score follow those of B directly.
  const int32_t ids[4] = {32 + 5 * nEnemy, 33 + 5 * nEnemy, 34 + 5 * nEnemy, 35 + 5 * nEnemy};
  NewStatisticsColumn(ids, CPoint2i(pt.m_nX, pt.m_nY + (nEnemy == 1 ? 95 : 0)), v, nEnemy == 1);
}

void CDDModeAfbt::CreateStatIcons(int nSide) {
  if (nSide < 0 || nSide >= AFBT_SIDES || !m_pStaticScene) return;
  CDDStaticScene* pScene = m_pStaticScene;
  // The four sides share both image sets, so they are loaded only when the scene does not have
  // them yet.
  if (!pScene->GetImageSet(kVerticalLineSet)) pScene->NewImageSet(FILE_GetFileName(135).c_str(), kVerticalLineSet, 1, 1, nullptr, true);
  if (!pScene->GetImageSet(kHorizontalLineSet))
    pScene->NewImageSet(FILE_GetFileName(136).c_str(), kHorizontalLineSet, 1, 1, nullptr, true);
  struct Line {
    int32_t nOffset, nSet, x, y;
  };
  // Vertical pieces down the battalion rows 2..4 and the horizontal ones that reach each row.
  static const Line kLines[AFBT_STAT_ICONS] = {
      {0, kVerticalLineSet, 265, 461},   {1, kVerticalLineSet, 265, 484},   {2, kVerticalLineSet, 265, 490},
      {3, kVerticalLineSet, 265, 507},   {4, kVerticalLineSet, 265, 530},   {5, kVerticalLineSet, 265, 553},
      {6, kVerticalLineSet, 265, 576},   {7, kVerticalLineSet, 265, 584},   {8, kVerticalLineSet, 265, 599},
      {9, kVerticalLineSet, 265, 622},   {10, kVerticalLineSet, 265, 645},  {11, kVerticalLineSet, 265, 668},
      {12, kVerticalLineSet, 265, 678},  {31, kHorizontalLineSet, 272, 422}, {32, kHorizontalLineSet, 265, 513},
      {33, kHorizontalLineSet, 265, 607}, {34, kHorizontalLineSet, 265, 701}};
  // The bases lie 114 apart and the largest offset is 34, so the id ranges of the sides cannot
  // meet. Side 1 with offset 31, for example, gets 25244.
  const int32_t kBases[AFBT_SIDES] = {25099, 25213, 25327, 25441};
  for (int k = 0; k < AFBT_STAT_ICONS; ++k) {
    const Line& l = kLines[k];
    CDDSprite* p = pScene->NewSprite1(l.nSet, kBases[nSide] + l.nOffset, l.x, l.y, 100);
    // The lines start hidden and wait for their side to be shown. A slot can hold null when the
    // scene made no sprite, so readers of m_aaStatIcons have to test it.
    if (p) p->SetVisible(false);
    m_aaStatIcons[nSide][k] = p;
  }
}

void CDDModeAfbt::ShowSide(int nSide, bool bShow) {
  if (nSide < 0 || nSide >= AFBT_SIDES) return;
  for (CDDSprite* p : m_aSideSprites[nSide].m_lstSprites) p->SetVisible(bShow);
}

// Sprites and texts of a panel are kept in separate lists and have to be switched together. The
// icons on the portraits are added when a panel opens, and only for the player's own side outside
// multiplayer.
void CDDModeAfbt::ShowGeneralPanel(int nSide, bool bShow, int nIndex) {
  if (nSide < 0 || nSide >= AFBT_SIDES || nIndex < 0 || nIndex >= AFBT_PANELS) return;
  for (CDDSprite* p : m_aaGeneralPanelSprites[nSide][nIndex].m_lstSprites) p->SetVisible(bShow);
  for (int32_t id : m_aaGeneralPanelTexts[nSide][nIndex]) SetTextHidden(id, !bShow);
  // Hiding records -1 whichever panel was open, so when changing panels the old one must be hidden
  // before the new one is shown; the other order would lose the new index.
  m_anShownGeneralPanel[nSide] = bShow ? nIndex : -1;
  if (nSide != 0 || !bShow || m_pAfbtInfo->IsMultiplayer()) return;
  for (CDDSprite* p : m_aaGeneralPanelSprites[nSide][nIndex].m_lstSprites) {
    // Only ids 114 to 514 are taken as portraits here. The icons get an id 7 below the portrait's,
    // so portrait 121 passes 114.
    if (p->m_nID < 114 || p->m_nID > 514) continue;
    if (CPerson* pPerson = m_pAfbtInfo->m_playerPersons.FindById(GetSpriteValue(p->m_nID)))
      AddPortraitIcons(p, p->m_nID - 7, pPerson, true, true);
  }
}

void CDDModeAfbt::ShowMedalPanel(bool bShow) {
  for (CDDSprite* p : m_listMedalSprites.m_lstSprites) p->SetVisible(bShow);
  SetTextHidden(kMedalCaption, !bShow);
}

void CDDModeAfbt::ShowItemPanel(bool bShow) {
  for (CDDSprite* p : m_listItemSprites.m_lstSprites) p->SetVisible(bShow);
  SetTextHidden(kItemCaption, !bShow);
}

// An ally or second enemy who took no part yields null, as does an unknown page number, so callers
// must test the result. The two flags have to be set before this is asked.
CDDCmdBtn* CDDModeAfbt::GetSideButton(int nNumber) const {
  switch (nNumber) {
    case AFBT_PAGE_PLAYER: return m_apSideButtons[0];
    case AFBT_PAGE_ALLY: return m_bHasAlly ? m_apSideButtons[1] : nullptr;
    case AFBT_PAGE_ENEMY: return m_apSideButtons[2];
    case AFBT_PAGE_SECOND_ENEMY: return m_bHasSecondEnemy ? m_apSideButtons[3] : nullptr;
    default: return nullptr;
  }
}

void CDDModeAfbt::CountRewardMedals() {
  // Whole thousands count and the rest is dropped: a score of 3700 gives 3 medals, 999 gives none.
  // The next line caps the number at AFBT_MAX_MEDALS.
  const int n = m_pAfbtInfo->m_playerResults.m_nScore / kScorePerMedal;
  m_nRewardMedals = n > AFBT_MAX_MEDALS ? AFBT_MAX_MEDALS : n;
}

void CDDModeAfbt::ApplyResultsToPersons() {
  CAfbtInfo& info = *m_pAfbtInfo;
  // Each record credits its persons once, however often this runs.
  if (!info.m_playerResults.IsApplied()) info.m_playerResults.ApplyToPersons(-1);
  for (int k = 0; k < AFBT_SIDE_ARMIES; ++k) {
    if (!info.m_aAllyResults[k].IsApplied()) info.m_aAllyResults[k].ApplyToPersons(-1);
    if (!info.m_aEnemyResults[k].IsApplied()) info.m_aEnemyResults[k].ApplyToPersons(-1);
  }
}

// Adds one battle to the won or lost count of each person on both sides. Unlike
// ApplyResultsToPersons it leaves no mark behind, so a second call would count the same battle
// again.
void CDDModeAfbt::TallyBattleForPersons() {
  CAfbtInfo& info = *m_pAfbtInfo;
  auto tally = [](CPersonList& list, bool bWon) {
    for (CPerson* p : list.m_lstPersons) {
      if (!p) continue;
      if (bWon)
        ++p->m_reward.m_nBattlesWon;
      else
        ++p->m_reward.m_nBattlesLost;
    }
  };
  const bool bWon = info.m_bPlayerWon != 0;
  tally(info.m_playerPersons, bWon);
  for (int k = 0; k < AFBT_SIDE_ARMIES; ++k) {
    // Allies share the player's outcome, while enemies get the opposite one in the next line.
    tally(info.m_aAllyPersons[k], bWon);
    tally(info.m_aEnemyPersons[k], !bWon);
  }
}

void CDDModeAfbt::PlayResultMusic() {
  if (!g_pSoundX) return;
  // Clears out the sounds loaded so far, so anything this screen is to play must be loaded after
  // this call.
  g_pSoundX->FreeAllSounds();
  const bool bWon = m_pAfbtInfo->m_bPlayerWon != 0;
  const int nSound = bWon ? kVictoryMusic : kDefeatMusic;
  g_pSoundX->NewSound(FILE_AddVariantFolder(bWon ? "sound\\bttl\\music\\bttl_bkgnd_trackAfbtVictory.wav"
                                                 : "sound\\bttl\\music\\bttl_bkgnd_trackAfbtLost.wav").c_str(),
                      nSound);
  // The track loops, so it goes on until something else stops or frees it.
  g_pSoundX->Play(nSound, plat::DSBPLAY_LOOPING, SOUNDX_CURRENT_VOLUME, SOUNDX_CENTRE_PAN, CPoint2i());
}

namespace {
// The items of the campaign whose owner fell and served one of the nations.
void CollectItemsOfFallen(CCampaignData& campaign, const int32_t anNations[2],
                          CSpecialItemList& list) {
  // The list receives the campaign's own item pointers, not copies; a change made through it
  // changes the campaign.
  list.Clear(false);
  for (CSpecialItem* pItem : campaign.m_specialItemList.m_lstItems) {
    if (!pItem || pItem->m_nOwnerID == -1) continue;
    CPerson* pOwner = campaign.m_personList.FindById(pItem->m_nOwnerID);
    // A fallen owner may still stand in the list of persons or may already have moved to that of
    // the dead, so both are searched before the alive flag decides.
    if (!pOwner) pOwner = campaign.m_deadPersonList.FindById(pItem->m_nOwnerID);
    if (!pOwner || pOwner->m_bAlive) continue;
    if (pOwner->m_nNationID == anNations[0] || pOwner->m_nNationID == anNations[1])
      list.m_lstItems.push_back(pItem);
  }
}
}  // namespace

// The nations come from the lords of sides 2 and 3. If neither lord is found, both entries keep -2
// and the list stays empty. m_bHasSecondEnemy must be set beforehand, or the second lord's nation
// is left out.
void CDDModeAfbt::GetEnemyNationItems(CSpecialItemList& list) {
  list.Clear(false);
  CCampaignData* pCampaign = m_pAfbtInfo->m_pCampaignData;
  if (!pCampaign) return;
  // -2 matches no person's nation.
  int32_t nations[2] = {-2, -2};
  if (CPerson* p = m_pAfbtInfo->GetSidePersons(2).FindById(m_pAfbtInfo->GetSideLordID(2)))
    nations[0] = p->m_nNationID;
  if (m_bHasSecondEnemy)
    if (CPerson* p = m_pAfbtInfo->GetSidePersons(3).FindById(m_pAfbtInfo->GetSideLordID(3)))
      nations[1] = p->m_nNationID;
  CollectItemsOfFallen(*pCampaign, nations, list);
}

// The same search for the player's lord and, if there is one, the ally's lord.
void CDDModeAfbt::GetOwnNationItems(CSpecialItemList& list) {
  list.Clear(false);
  CCampaignData* pCampaign = m_pAfbtInfo->m_pCampaignData;
  if (!pCampaign) return;
  int32_t nations[2] = {-2, -2};
  if (CPerson* p = m_pAfbtInfo->GetSidePersons(0).FindById(m_pAfbtInfo->GetSideLordID(0)))
    nations[0] = p->m_nNationID;
  if (m_bHasAlly)
    if (CPerson* p = m_pAfbtInfo->GetSidePersons(1).FindById(m_pAfbtInfo->GetSideLordID(1)))
      nations[1] = p->m_nNationID;
  CollectItemsOfFallen(*pCampaign, nations, list);
}

// Puts a mark on each portrait that shows the person; one person can have several portraits in the
// id range, so the loop does not stop at the first match.
void CDDModeAfbt::AddPortraitSprites(CPerson* pPerson, int32_t nImageSetID, int32_t nFirstID,
                                     int32_t nLastID) {
  if (!pPerson || !m_pStaticScene) return;
  CDDImageSet* pSet = m_pStaticScene->GetImageSet(nImageSetID);
  for (int32_t i = AFBT_FIRST_PORTRAIT; i <= AFBT_LAST_PORTRAIT; ++i) {
    CDDSprite* pPortrait = m_pStaticScene->GetSprite(i);
    if (!pPortrait || GetSpriteValue(i) != pPerson->m_nID) continue;
    CDDSprite* pMark =
        m_pStaticScene->NewSprite2(pPortrait, pSet, nFirstID + nLastID - i, 1, 1, 300);
    if (!pMark) continue;
    // Picks the last column of the image set, whatever its width.
    if (pSet) pMark->SetColumn(pSet->m_nCols - 1);
    // Joining the list of side 2 lets ShowSide show and hide the marks together with the enemy's
    // portraits.
    m_aSideSprites[2].Add(pMark);
  }
}
