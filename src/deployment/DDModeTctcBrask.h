// The deployment screen of the Brask, Pemra and Ozul builds: the general list with portraits,
// the army formation with its behaviour icons on the battlefield preview, the detachment slots
// around it, the attack time with its weather report, the cast-fog button, the queue of
// pop-ups shown one after another when the screen opens, and the battle-end conditions of each
// army carried into the battle.
#pragma once

#include <deque>
#include <string>

#include "deployment/DDModeTctc.h"
#include "units/records/BattleEndConditions.h"

class CDate;

// Sprite and text ids of the screen that the input and the tests address.
constexpr int32_t TCTC_SPRITE_PREVIEW = 28;
constexpr int32_t TCTC_SPRITE_OK = 16;
constexpr int32_t TCTC_SPRITE_REPLAY = 0;
constexpr int32_t TCTC_SPRITE_AUTODEPLOY = 18;
constexpr int32_t TCTC_SPRITE_NEXT_FORMATION = 5;
constexpr int32_t TCTC_SPRITE_PREV_FORMATION = 6;
constexpr int32_t TCTC_SPRITE_DIV_MARKER = 107;      // + division slot 0-11
constexpr int32_t TCTC_SPRITE_DETACH_MARKER = 119;   // + detachment 0-7 (slots 12-19)
constexpr int32_t TCTC_SPRITE_DETACH_FRAME = 19;     // + detachment 0-7
constexpr int32_t TCTC_SPRITE_DRAG = 81;             // + general entry
constexpr int32_t TCTC_SPRITE_PORTRAIT = 4137;       // + general entry
constexpr int32_t TCTC_SPRITE_UNIT_DOT = 156;        // + dot 0-959
constexpr int32_t TCTC_SPRITE_CAST_FOG = 755404;
constexpr int32_t TCTC_SPRITE_BEHAVIOUR = 755507;
constexpr int32_t TCTC_SPRITE_ATTACK_TIME = 755508;
constexpr int32_t TCTC_SPRITE_HELP = 755509;
constexpr int32_t TCTC_SPRITE_SORT = 755510;
constexpr int32_t TCTC_SPRITE_ABILITY = 755511;
constexpr int32_t TCTC_SPRITE_NEXT_PAGE = 455384;
constexpr int32_t TCTC_SPRITE_PREV_PAGE = 455385;
// The help set of the screen and its flag in the options record.
constexpr int32_t TCTC_HELP_SET = 3;

class CDDModeTctcBrask : public CDDModeTctc {
 public:
  explicit CDDModeTctcBrask(CDDInterModeDataObj* pData);
  ~CDDModeTctcBrask() override;

  HRESULT Init() override;
  HRESULT SpecificAction() override;
  CDDInterModeData* SignalModeChange(int nNextMode) override;
  LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                LPARAM lParam) override;
  int HandleDialogClosing(CDDDialog* pDialog) override;
  void Release() override;

  void DeployArmy(int nArmy, CBattleInfo& info) override;
  void FillBattleInfoFormations(CBattleInfo& info) override;

  // ---- layout ----
  void GetDivSlotScreenPos(int nPlace, CPoint2i& pt, int& nRow) override;
  CPoint2i GetFormationSlotPos(int nSlot) override;
  CPoint2i UpdateFormationPreview(const CPoint2i& pt, bool& bInside) override;
  void UpdateDivSlotSprites(CDDSprite* pPortrait, int nEntry, CPerson* pPerson) override;
  std::u16string GetFormationDescription(int32_t nFormationID) override;
  void UpdateFormationSlots(int32_t nFormationID) override;
  void UpdateButtonRollover(const CPoint2i& pt) override;

  // The general list, the formation lists, the working formation and the custom formations:
  // what the screen shows, and all the battle set-up needs. Runs without a window.
  virtual void LoadArmyFormations();
  virtual void UpdateFormationLabel();
  virtual void InitImageSets();
  virtual void InitSprites();
  virtual void CreateSlotTooltips();
  // The image sets of the screen's numbered data files; the buttons' pictures have the columns.
  void LoadFileImageSets(int32_t nButtonCols);
  void SetSlotBehaviourIcons(int32_t nFormationID, int nMode);
  // The behaviour words of the division slots read from their icons into the working formation.
  virtual void ReadSlotBehaviours();
  virtual void SortGeneralList(int nKey);
  // The behaviour icon of a division slot for a behaviour word (0 for another word), the word an
  // icon stands for (-1: not a behaviour icon) and the detachment markers' icons.
  virtual int32_t SlotBehaviourIcon(int nSlot, int nWord) const;
  virtual int SlotIconBehaviour(int32_t nImageSet) const;
  virtual int32_t DetachmentMarkerIcon(bool bDelay) const { return bDelay ? 2148 : 2147; }
  // The top-left of the battlefield preview the dragged slots are measured from.
  virtual CPoint2i PreviewOrigin() const { return {33, 185}; }
  // Where the army may stand around its start point, in battlefield units, by the army's
  // direction (of 8): more room ahead of the army than behind it.
  virtual CRect2i GetDeploymentBox(int nDirection) const;

  // ---- weather and attack time ----
  void ShowWeatherReport();
  bool UpdateWeatherForecast(int nAttackTime, bool bRedraw);
  int ChooseEnemyAttackTime();
  void CreateCastFogButton();
  // The date the chances are read for: the campaign's, else a fixed date of the quick battle.
  CDate* GetForecastDate();

  // ---- commands ----
  void StepFormation(bool bNext);
  void StepInitBehaviour(bool bForward);
  void ClickAttackTime();
  void ClickCastFog();
  void ClickSort();
  void StartBattle();
  void ShowMessageBox(const char* pszKey);
  // The start, automatic-deployment, recording and cast-fog buttons show their rollover look
  // while the pointer is over them and not pressed.
  void ShowButtonRollovers(const CPoint2i& pt);
  // Over a formation-ability button the working formation's variant of that ability shows; away
  // from them, the formation the variants belong to.
  void PreviewAbilityVariant(const CPoint2i& pt);
  // The person of the general portrait at the point (the portrait or a sprite on it), or null.
  CPerson* FindPortraitPerson(const CPoint2i& pt);
  // The information dialog of a general of the list, paging through the list's generals.
  virtual void ShowPersonalInfo(CPerson* pPerson);
  // The personnel information of a general; a network battle's shows what it can without the
  // campaign record.
  void OpenPersonnelInfo(CPerson* pPerson);
  // The special items the engagement won, given to the lord's nation and queued for show in the
  // items list at the corner (title at ptTitle) on the background; ids the campaign lacks are
  // skipped, and without a lord of a nation nothing is given or shown.
  void QueueWonSpecialItems(CPoint2i ptCorner, CPoint2i ptTitle, const char* pszBackground);
  // The persons the engagement recruited, queued for show in the persons list.
  void ShowRecruitList();
  // The persons of the general entries, in entry order.
  CPersonList CollectEntryPersons() const;
  // The edited working formation kept as a custom formation in memory; then a pending formation
  // step or the pending start.
  void StoreCustomFormation();
  // The start asked for before the formation was kept: refused with a notice when the display
  // cannot draw the 3D battle.
  void StartAfterFormationKept();
  // A copy of the source with the new id, made from the second id (and based on it when asked).
  static CArmyFormation* MakeCustomFormation(int32_t nNewID, int32_t nFromID, const CArmyFormation& source,
                                             bool bSetBaseLink);
  // The recording name a player typed: a plain file name only.
  static bool IsPlainFileName(const char* pszName);

  std::deque<CDDDialog*> m_PendingDialogs;
  CBattleEndConditions m_aBattleEndConditions[4];
  bool m_bEnemyChoseAttackTime = false;
  int m_eWeatherSetting = 5;
  int m_eInitDivBehaviour = 0;
  int m_nGeneralSortKey = 3;
  bool m_bPendingNextFormation = false;
  bool m_bPendingPrevFormation = false;
  uint32_t m_dwLastVariantTick = 0;
  uint32_t m_dwVariantTickInterval = 400;
  // The key of the last message box shown (for the tests and the log).
  std::string m_strLastMessage;
  // The recording name as it is typed, taken once it is confirmed and a plain file name.
  char m_szReplayEdit[260] = {};
  // The initial-behaviour button, its first caption text id, and the help button.
  int32_t m_nBehaviourButtonID = TCTC_SPRITE_BEHAVIOUR;
  int32_t m_nBehaviourTextBase = 20;
  int32_t m_nHelpButtonID = TCTC_SPRITE_HELP;

 protected:
  // Drops the dragged general on the slot (-1: none) under the slot rules.
  virtual void DropDrag(int nSlot);
  // The refusal key of a drop on the slot, or null.
  const char* DropRefusal(int nSlot);

 private:
  CDate* m_pQuickBattleDate = nullptr;
  bool m_bBraskReleased = false;
};
