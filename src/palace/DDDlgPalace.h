// The palace of the player's nation: one large blocking dialog over the campaign map whose pages
// (main information, messengers, governors, special items, marriage, court titles, foreign
// nations, and in some variants treaties, covert missions, the imperial visit and the technology
// tree) share one object. Every sprite is built when the palace opens; a page switch only shows
// and hides. The active page is the tab button that shows its pressed cell.
//
// The class is split by concern: DDDlgPalace.cpp the frame (building, frame step, first-visit
// help), DDDlgPalaceInput.cpp keys, clicks, drags and the tab rings, DDDlgPalacePages.cpp the
// shared page machinery and the page switchers, DDDlgPalaceMap.cpp the small campaign map and
// its overlays, DDDlgPalaceSelection.cpp what a press selects, DDDlgPalacePortraits.cpp the
// portraits and row icons, DDDlgPalaceResults.cpp the answers of nested dialogs.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "campaign/CastleList.h"
#include "dialogs/DDDialogList.h"
#include "engine2d/scene/DDDialog.h"
#include "foundation/containers/IntList.h"
#include "foundation/geometry/Point2i.h"
#include "foundation/geometry/Rect2i.h"
#include "persons/PersonList.h"
#include "persons/SpecialItemList.h"

class CCampaignData;
class CCastle;
class CDDDlgPersonnelInfo;
class CDDDlgUlvoGeneralInfo;
class CJob;
class CMyImage;
class CNation;
class CPerson;
class CSpecialItem;
class CWorldArmy;
class CWorldModeInterface;

constexpr int32_t DIALOG_TYPE_PALACE = 22;

// Tab ids (also the page ids). Pages 7808603, 7808606, 7808607 and 7808610 have no button.
constexpr int32_t PALACE_TAB_MAIN = 7808600;
constexpr int32_t PALACE_TAB_MARRIAGE = 7808602;
constexpr int32_t PALACE_TAB_COVERT = 7808603;
constexpr int32_t PALACE_TAB_GOVERNOR = 7808604;
constexpr int32_t PALACE_TAB_ITEMS = 7808605;
constexpr int32_t PALACE_TAB_TREATY = 7808606;
constexpr int32_t PALACE_TAB_VISIT = 7808607;
constexpr int32_t PALACE_TAB_MESSENGER = 7808608;
constexpr int32_t PALACE_TAB_RANKING = 7808609;
constexpr int32_t PALACE_TAB_TECH = 7808610;
constexpr int32_t PALACE_TAB_FOREIGN = 7808611;

// Frame sprites and image sets.
constexpr int32_t PALACE_SET_TAB_CELLS = 203144;
constexpr int32_t PALACE_SET_RETURN = 14;
constexpr int32_t PALACE_SPRITE_RETURN = 15;
constexpr int32_t PALACE_SET_ADVISOR = 256799;
constexpr int32_t PALACE_SPRITE_ADVISOR = 10228079;
constexpr int32_t PALACE_SPRITE_ACTION_PANEL = 9816861;
// The texts of the lists on the action panel (tab and header captions, row texts, counts): above
// their tabs, headers and rows (rows lie at 1205, their icons a few layers higher), below the
// pop-ups.
constexpr int32_t PALACE_LIST_TEXT_LAYER = 1212;
constexpr int32_t PALACE_SPRITE_INFO_POPUP = 9816822;
constexpr int32_t PALACE_SPRITE_BIG_FLAG = 10228078;
// Overlays: image sets and sprites.
constexpr int32_t PALACE_SET_TRADE_MASK = 26;
constexpr int32_t PALACE_SET_INFLUENCE_MASK = 27;
constexpr int32_t PALACE_SET_TREATY_MASK = 28;
constexpr int32_t PALACE_SPRITE_TRADE_MASK = 31;
constexpr int32_t PALACE_SPRITE_INFLUENCE_MASK = 32;
constexpr int32_t PALACE_SPRITE_TREATY_MASK = 33;
// Map view buttons.
constexpr int32_t PALACE_BTN_VIEW_NATION = 22;
constexpr int32_t PALACE_BTN_VIEW_CITY = 23;
constexpr int32_t PALACE_BTN_VIEW_GOVERNOR = 24;
constexpr int32_t PALACE_BTN_VIEW_ARMIES = 25;
constexpr int32_t PALACE_BTN_TRADE = 26;
constexpr int32_t PALACE_BTN_TREATY = 27;
constexpr int32_t PALACE_BTN_INFLUENCE = 28;
constexpr int32_t PALACE_BTN_FRIENDLINESS = 29;
// List arrows: the person list's and the city list's.
constexpr int32_t PALACE_SPRITE_PERSON_UP = 254053;
constexpr int32_t PALACE_SPRITE_PERSON_DOWN = 254054;
constexpr int32_t PALACE_SPRITE_CITY_UP = 4046;
constexpr int32_t PALACE_SPRITE_CITY_DOWN = 4047;
// The court titles page's slots, one a title (+ title 0 .. 28): a free title's slot is left
// empty for the person dropped on it.
constexpr int32_t PALACE_TITLE_SLOT = 10178028;
// Per-object sprite families: base + object id.
constexpr int32_t PALACE_BASE_CASTLE_FLAG = 305060;
constexpr int32_t PALACE_BASE_CASTLE_HIGHLIGHT = 305561;
constexpr int32_t PALACE_BASE_GOVERNOR_TINY = 718580;
constexpr int32_t PALACE_BASE_CITY_FLAG = 1220094;
constexpr int32_t PALACE_BASE_ARMY = 1572198;
constexpr int32_t PALACE_BASE_ARMY_HIGHLIGHT = 1582199;
constexpr int32_t PALACE_BASE_PERSON_ROW = 4048;  // column set 1; the sets step by 50001
constexpr int32_t PALACE_BASE_ROW_PORTRAIT = 1220644;
constexpr int32_t PALACE_BASE_MINI_PORTRAIT = 306563;
constexpr int32_t PALACE_BASE_NATION_FLAG = 9816873;
// The marriage page: its panel, info box, both sides' portraits, arrows, button and headers;
// the candidate rows are base + person id.
constexpr int32_t PALACE_MARRIAGE_PANEL = 9816866;
constexpr int32_t PALACE_MARRIAGE_INFO_BOX = 10178021;
constexpr int32_t PALACE_MARRIAGE_OWN_PORTRAIT = 10178022;
constexpr int32_t PALACE_MARRIAGE_CANDIDATE_PORTRAIT = 10178023;
constexpr int32_t PALACE_MARRIAGE_BUTTON = 10178024;
constexpr int32_t PALACE_MARRIAGE_UP = 9016787;
constexpr int32_t PALACE_MARRIAGE_DOWN = 9016788;
constexpr int32_t PALACE_MARRIAGE_HEADER_NAME = 9828006;
constexpr int32_t PALACE_BASE_MARRIAGE_ROW = 9828014;
// Ulvo and Irda: the family list's frame, its name and spouse headers, the couple panel's anchor,
// and per person his family row and (on his spouse's row) his tiny portrait.
constexpr int32_t PALACE_FAMILY_FRAME = 9016783;
constexpr int32_t PALACE_COUPLE_ANCHOR = 9016784;
constexpr int32_t PALACE_FAMILY_HEADER_NAME = 9016785;
constexpr int32_t PALACE_FAMILY_HEADER_SPOUSE = 9016786;
constexpr int32_t PALACE_BASE_FAMILY_ROW = 9016789;
constexpr int32_t PALACE_BASE_FAMILY_SPOUSE = 1521167;
// The technology tree's first ability button; ability k is this + k.
constexpr int32_t PALACE_TECH_BUTTON = 9827984;
constexpr int32_t PALACE_TECH_ABILITIES = 18;
// The special items page's list: its anchor, arrows, rows (base + item id) and their picture,
// and the items panel's picture.
constexpr int32_t PALACE_ITEMS_LIST_ANCHOR = 9013261;
constexpr int32_t PALACE_ITEMS_LIST_UP = 9013263;
constexpr int32_t PALACE_ITEMS_LIST_DOWN = 9013264;
constexpr int32_t PALACE_ITEMS_ROW_BASE = 9013774;
constexpr int32_t PALACE_ITEMS_ROW_SET = 204213;
constexpr int32_t PALACE_ITEMS_PANEL_SET = 205752;
// The court titles page's visit button.
constexpr int32_t PALACE_SPRITE_VISIT = 10228082;
// Portrait image sets: person id + these.
constexpr int32_t PALACE_PORTRAIT_TINY = 39;
constexpr int32_t PALACE_PORTRAIT_MINI = 50040;
constexpr int32_t PALACE_PORTRAIT_SMALL = 100041;
constexpr int32_t PALACE_PORTRAIT_FULL = 150042;

// The small campaign map in dialog coordinates; right and bottom lie outside.
constexpr int32_t PALACE_MAP_LEFT = 172;
constexpr int32_t PALACE_MAP_TOP = 21;
constexpr int32_t PALACE_MAP_RIGHT = 852;
constexpr int32_t PALACE_MAP_BOTTOM = 330;

// Rows the person list shows; the city list shows 10.
constexpr int32_t PALACE_PERSON_ROWS = 12;
constexpr int32_t PALACE_CITY_ROWS = 10;
// Pixels a sliding strip moves a frame.
constexpr int32_t PALACE_STRIP_STEP = 25;
// The palace's own help page set, and the options record's shown flags of the palace pages.
constexpr int32_t PALACE_HELP_CONTEXT = 1;
constexpr int32_t PALACE_HELP_SHOWN_INDEX = 3;

class CDDDlgPalace : public CDDDialog {
 public:
  // Built whole at (0, 0) over the map; the map's interface gives the campaign.
  explicit CDDDlgPalace(CWorldModeInterface* pWorldMode);
  ~CDDDlgPalace() override;

  int Init() override;
  int HandleDialogClosing(CDDDialog* pChild) override;
  int SpecificAction() override;
  int SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam, LPARAM lParam,
                            bool* pbPass) override;

  // ---- The frame (DDDlgPalace.cpp) ----
  void InitImagesAndSprites();
  // The whole options record into the options file; a failure is logged, the flags stay set.
  static void WriteOptions();
  // The palace help (page set 1) as the nested dialog, its flag set and written.
  void OpenPalaceHelp();
  // One frame of a sliding strip: the sprites move by up to 25 pixels and show while they meet
  // the clip rectangle; true when the slide ended in this frame.
  static bool StepStrip(std::vector<CDDSprite*>& sprites, bool& bScrolling, bool bBack,
                        int32_t& nPixels, int32_t& nFirstIndex, int32_t& nTargetIndex,
                        const CRect2i& rcClip);
  // Starts a slide of the nation strip by the pixels (negative: back).
  void StartStripSlide(int32_t nPixels, int32_t nTargetIndex);

  // ---- Navigation and input (DDDlgPalaceInput.cpp) ----
  // The tab showing its pressed cell among 7808600, 02, 04, 05, 08, 09, 10, 11; -1 when none.
  int32_t GetActiveModeTab() const;
  // The page the mouse and the keys act on: the active tab, else a shown page without a button.
  int32_t GetDispatchPage() const;
  // The tab after (before) the active one in the variant's ring; -1 when none.
  static int32_t NextTabInRing(int32_t nTab, bool bForward);
  // Tab (forward) and Shift+Tab: the current page hides and the next one of the ring shows.
  void SelectTab(bool bForward);
  // Presses the tab and runs its page's switcher (false from every switcher).
  bool EnterPage(int32_t nTab);
  // The active page's list moves n rows up or down (Page Up and Down, the arrow keys).
  void ScrollList(int32_t n, bool bDown);
  void NextColumnSet(int32_t nStep);
  void OnLButtonDown(WPARAM wParam, const CPoint2i& pt);
  void OnLButtonUp(const CPoint2i& pt);
  void OnMouseMove(const CPoint2i& pt);
  void OnRButtonDown(const CPoint2i& pt);
  // The advisor's advice on the active page, in a picture pop-up (no advisor: nothing).
  void ShowAdvisorAdvice();
  // The drag of selected person rows (bMessenger: the single portrait translucent, no map hiding).
  void DragPersonRows(const CPoint2i& pt, bool bMessenger);
  // Sets the close request; the changed-persons list is emptied as the map's closing does.
  void RequestClose();

  // ---- Page machinery (DDDlgPalacePages.cpp) ----
  void RefreshPage(bool bShow, bool bRepaintMasks);
  bool ClampListRows();
  void BuildPersonList(int32_t nSortKey);
  // Whether the person's row is dimmed on the tab.
  bool IsPersonRowDimmed(const CPerson* pPerson, int32_t nTab) const;
  void FillPersonListRows(bool bShow);
  void ShowPersonList(bool bShow);
  void BuildCityList(int32_t nSortKey);
  void FillCityListRows(bool bShow);
  void ShowCityList(bool bShow);
  void UpdateNationSummary();
  void ShowOnlyNationOnMap(int32_t nNationID);
  void ClearRowSelection();
  void HideCurrentPage(bool bFlag, bool bReleaseTab);
  void RefreshActivePage();
  // The page switchers. Each shows its page's lists and the map; the page's own panels come
  // with the page.
  bool ShowPage(int32_t nTab);
  // What every page does first: the wait cursor, no selected flag, army, castle or person row,
  // the map view, the own nation selected when asked, the summary and the person list rebuilt.
  void BeginPageOpening(int32_t nMapViewMode, bool bSelectOwnNation);
  // The row sprite of the person for the column set (1 .. 5).
  static int32_t PersonRowID(int32_t nPersonID, int32_t nColumnSet);

  // ---- The map view and overlays (DDDlgPalaceMap.cpp) ----
  void InitMapImagesAndSprites();
  CPoint2i MapPointFromFieldPoint(const CPoint2i& ptField) const;
  void PaintTreatyMask(int32_t nNationID, bool bFriendship);
  void PaintInfluenceMask();
  void PaintTradeMask();
  // A highway route between two trading castles: its cells and its trade level 0 .. 4.
  struct TradeRoute {
    std::vector<int32_t> cells;
    int32_t nLevel;
  };
  // Draws the routes' segments into the mask (scaled from the territory map's cells), each once
  // in the colour of the highest level using it.
  static void PaintTradeRoutes(CMyImage& image, int nColumns, int nRows,
                               const std::vector<TradeRoute>& routes);
  // The treaty overlay's colour of a friendship of 0 .. 100.
  static uint32_t FriendshipColour(int32_t nFriendship);
  // Makes the mask sprite and its image set when missing; null when the picture cannot be had.
  CDDSprite* EnsureMask(int32_t nSetID, int32_t nSpriteID);
  void ShowNationCastleHighlights(int32_t nNationID, bool bShow);
  void ShowCastleHighlight(const CCastle* pCastle, bool bShow, bool bAroundPortrait);
  void ShowArmyHighlight(const CWorldArmy* pArmy, bool bShow);
  void ShowSelectionHighlights(bool bShow);
  // The nation's flag number: 62 for a negative one.
  static int32_t FlagNumber(const CNation* pNation);

  // ---- Selection (DDDlgPalaceSelection.cpp) ----
  int OnSelectLButtonDown(uint32_t dwKeyFlags, const CPoint2i& pt, bool* pbHandled,
                          bool bAllowDeselect);
  void SetMapViewNation() { SetMapView(0); }
  void SetMapViewCity() { SetMapView(1); }
  void SetMapViewArmies() { SetMapView(3); }
  void SetMapView(int32_t nMode);
  void OnWorldArmyRemoved(CWorldArmy* pArmy);
  // A person leaves the campaign: no list, selection, row or drag of the palace keeps him, and
  // the active page is rebuilt without him.
  void OnPersonDied(CPerson* pPerson);

  // ---- Portraits and row icons (DDDlgPalacePortraits.cpp) ----
  int32_t LoadTinyPortrait(CPerson* pPerson);
  int32_t LoadMiniPortrait(CPerson* pPerson);
  int32_t LoadSmallPortrait(CPerson* pPerson);
  int32_t LoadPortrait(CPerson* pPerson);
  void DecorateRowPortrait(CDDSprite* pPortrait, int32_t nRow, CPerson* pPerson, bool bFrame);
  void DecorateMiniPortrait(CDDSprite* pPortrait, int32_t nRow, CPerson* pPerson, bool bFrame);
  // Records which person a sprite shows (portraits, rows); -1 when untagged.
  void TagSprite(int32_t nSpriteID, int32_t nPersonID) { m_mapSpritePerson[nSpriteID] = nPersonID; }
  int32_t GetSpriteTag(int32_t nSpriteID) const;

  // ---- Nested dialog results (DDDlgPalaceResults.cpp) ----
  void DropSelectedPortrait();
  void EndPendingAction();
  void CancelPendingAction();
  void RemovePersonSprites(int32_t nPersonID);
  // A person's information dialog closed: a person who left is taken off the pages.
  void OnPersonnelInfoClosed(const CDDDlgPersonnelInfo& info);
  // The general information closed: a person dismissed, executed, fled or rebelling leaves the
  // lists and his notice is queued; a retiring ruler leaves the governor candidates.
  void OnGeneralInfoClosed(const CDDDlgUlvoGeneralInfo& info);
  // Removes the sprite (and forgets it) when the dialog has it.
  void DeleteSprite(int32_t nSpriteID);

  // ---- Hover pop-up and selection panels (DDDlgPalaceHover.cpp) ----
  void OnMapMouseMove(uint32_t dwKeyFlags, const CPoint2i& pt);
  void UpdateHoverInfo(const CPoint2i& pt);
  void ShowCastleInfoPopup(CCastle* pCastle, const CPoint2i& ptOrigin);
  void ShowCastlePanel(bool bShow);
  void ShowGovernorPanel(bool bShow);
  void ShowArmyPanel(bool bShow);
  // The opinion of the owner nation towards the other: its memory entries of the kind mask.
  static int32_t SumOpinionReason(const CNation* pOwner, int32_t nOtherID, uint32_t dwMask);

  // ---- Person rows and the person list panel (DDDlgPalacePeopleRows.cpp) ----
  void InitPersonnelImagesAndSprites();
  void InitPersonListHeaders();
  // The person's row of the current column set, created with all sets' rows on first need; null
  // in the variants without rows (Pemra, Ulvo, Irda) and for a null person.
  CDDSprite* CreatePersonRow(CPerson* pPerson);
  // The elements of one column set of the person's row, hidden (the set's headers must exist).
  void CreateColumnSet1Sprites(CPerson* pPerson) { CreateColumnSetSprites(pPerson, 1); }
  void CreateColumnSet2Sprites(CPerson* pPerson) { CreateColumnSetSprites(pPerson, 2); }
  void CreateColumnSet3Sprites(CPerson* pPerson) { CreateColumnSetSprites(pPerson, 3); }
  void CreateColumnSet4Sprites(CPerson* pPerson) { CreateColumnSetSprites(pPerson, 4); }
  void CreateColumnSet5Sprites(CPerson* pPerson) { CreateColumnSetSprites(pPerson, 5); }
  // Shows or hides the person's row of one column set at the screen y, its columns written.
  void FillColumnSet1(bool bShow, CPerson* pPerson, int32_t y) { FillColumnSet(1, bShow, pPerson, y); }
  void FillColumnSet2(bool bShow, CPerson* pPerson, int32_t y) { FillColumnSet(2, bShow, pPerson, y); }
  void FillColumnSet3(bool bShow, CPerson* pPerson, int32_t y) { FillColumnSet(3, bShow, pPerson, y); }
  void FillColumnSet4(bool bShow, CPerson* pPerson, int32_t y) { FillColumnSet(4, bShow, pPerson, y); }
  void FillColumnSet5(bool bShow, CPerson* pPerson, int32_t y) { FillColumnSet(5, bShow, pPerson, y); }
  // The five sets share one recipe, told apart by their number.
  void CreateColumnSetSprites(CPerson* pPerson, int32_t nSet);
  void FillColumnSet(int32_t nSet, bool bShow, CPerson* pPerson, int32_t y);
  // The covert page's compact row of the person (created with its elements on first need).
  CDDSprite* CreateCompactPersonRow(CPerson* pPerson);
  void CreateCompactRowSprites(CPerson* pPerson, int32_t x, int32_t y);
  // The text of column k (0-based after the name) of the set for the person.
  std::u16string ColumnText(int32_t nSet, int32_t nColumn, CPerson* pPerson);
  void OnPersonListLButtonUp(const CPoint2i& pt);
  // Where a list shows the person: arriving (on his way, adult), in a world army, or in his city.
  enum class EPersonLocation { Arriving, InArmy, InCity };
  EPersonLocation LocationOfPerson(const CPerson* pPerson);
  // Sorts m_lstPersons by the key in the direction its member holds; returns the key kept (keys
  // outside 1 .. 53 and 49 sort by name and keep 0).
  int32_t SortPersonList(int32_t nKey);
  // A released person-list header that shows pressed: toggles its direction and sorts by it.
  void SortPersonListByHeader(const CPoint2i& pt);
  // The header of the current column set under the point, or null.
  CDDSprite* PersonHeaderAt(const CPoint2i& pt);
  // The panel around the rows: set tabs, the current set's headers, the count.
  void ShowPersonListPanel(bool bShow);

  // ---- City list panel (DDDlgPalaceCityPanel.cpp) ----
  void InitTransferImagesAndSprites();
  void OnCityListHeaderClick(const CPoint2i& pt);
  void ScrollCityListUp(int32_t n);
  void ScrollCityListDown(int32_t n);
  void OnCityPanelLButtonUp(const CPoint2i& pt);
  // The OK button shows while a city and a person are selected on the main and governor pages.
  void ShowCityOkButton(bool bShow);
  // The panel around the city rows: set and sub-set tabs, the shown group's headers, the count.
  void ShowCityListPanel(bool bShow);
  // The castle a city-list row of any set names; -1 for another sprite.
  static int32_t CastleOfCityRow(int32_t nSpriteID);
  // The sprite a press on the lists' panels means: the top sprite, or where that is a background
  // (the action panel over the whole lower half, the lists' own panels), the tab, header, arrow
  // or OK button there.
  CDDSprite* ListPanelSpriteAt(const CPoint2i& pt);
  // The base of the city rows the current set and sub-set show.
  int32_t CityRowBase() const;
  // The castle's column texts of the current set and sub-set, at the row's y, made on first use;
  // the other groups' texts of the castle hide.
  void FillCityColumns(CCastle* pCastle, bool bShow, int32_t y);
  // What a column of the set and sub-set shows for the castle (0 the city's name, then the
  // group's headers left to right); "?" in the value columns of another nation's castle.
  std::u16string CityColumnText(CCastle* pCastle, int32_t nSet, int32_t nSubSet, int32_t nColumn);

  // ---- Main page and transfers (DDDlgPalaceMainPage.cpp) ----
  void InitPlayersInfoImagesAndSprites();
  bool ShowMainPage();
  void OnMainPageLButtonDown(uint32_t dwKeyFlags, const CPoint2i& pt);
  void OnCityListLButtonDown(const CPoint2i& pt);
  void OnMainPageLButtonUp(const CPoint2i& pt);
  void DropPersonsOnCity(const CPoint2i& pt);
  void TransferSelectedPersonsByOk(CCastle* pCastle);
  void OpenTransferConfirmation(CCastle* pCastle);
  bool TransferPersonToCastle(CCastle* pCastle, CPerson* pPerson);
  void RefreshPersonDragSprites(CPerson* pPerson);
  // A picture notice of the text index as the nested dialog (request id = the index).
  void ShowNotice(int32_t nTextIndex, const CPoint2i& ptText, bool bQueueFront, bool bQueueBack);
  // The same notice with the text block's text, under the request id.
  void ShowNoticeText(const CTextBlock* pText, int32_t nRequest, const CPoint2i& ptText, bool bQueueFront,
                      bool bQueueBack);
  // The person founds a nation of his own and rules it.
  void MakeRebelNation(CPerson* pPerson);
  // The answers of the transfer and governor questions.
  void OnPeopleQuestionAnswered(CDDDialog* pChild, bool bYes);

  // ---- Governor page and appointments (DDDlgPalaceGovernor.cpp) ----
  bool ShowGovernorPage();
  void ShowGovernorPanels(bool bShow);
  void BuildGovernorCandidateList();
  void SortGovernorCandidates(int32_t nKey);
  void LayoutGovernorCandidateRows();
  // Irda, Ulvo and Ozul: the candidate panel (upper box with arrows, headers and rows; lower
  // box with the selected candidate's details), built once with the palace.
  void InitGovernorImagesAndSprites();
  void BuildGovernorCandidateRows();
  // The rows' city cells, location icons and translucency; the rows of the window shown.
  void UpdateGovernorCandidateRows();
  void UpdateCandidateLocationIcon(CPerson* pPerson);
  // The candidate's detail box; its figures are those of the moment it was first shown.
  void ShowGovernorCandidateDetails(CPerson* pPerson, bool bShow);
  // Irda and Ulvo: the pressed candidate's drag image taken up past 4 pixels, then following.
  void DragGovernorCandidate(const CPoint2i& pt);
  void OnGovernorPageLButtonDown(uint32_t dwKeyFlags, const CPoint2i& pt);
  void OnGovernorPageLButtonUp(const CPoint2i& pt);
  void DropPersonOnGovernorCity(const CPoint2i& pt);
  // The notice or confirmation of an appointment; bAfterDrop chooses the notice text position.
  void DecideGovernorAppointment(CPerson* pPerson, CCastle* pCastle, bool bAfterDrop);
  int32_t GetGovernorMoveCost(CPerson* pPerson, CCastle* pFrom, CCastle* pTo) const;
  // 100 gold a unit of (turns x 5 + population x 0.3) / 100, half as much again for the ruler.
  static int32_t GovernorMoveCostOf(int32_t nTurns, int32_t nPopulation, bool bRuler);
  // The displaced governor takes the new governor's former post (dwPost).
  void GiveFormerPost(CPerson* pFormer, uint32_t dwPost, CCastle* pFormerCastle, CCastle* pCastle);
  // The castle's flag, colour and governor portrait of the castle and governor panels, hidden.
  void AddCastlePanelSprites(const CCastle& castle);
  void AppointGovernor(CCastle* pCastle, CPerson* pPerson, bool bCheckNew, bool bCheckFormer,
                       uint32_t dwFormerJob, CCastle* pFormerCastle, int32_t nCost);
  // The warning key for the person's predicted refusal of a post change.
  static const char* GovernorWarningKey(bool bRefuses, bool bDemotion, bool bMorePopulous,
                                        bool bGovernorsPost);

  CPersonList m_lstGovernorCandidates;  // referencing
  int32_t m_nCandidateFirstRow = 0;
  bool m_abCandidateSortDirection[3] = {true, true, true};
  int32_t m_nCandidateSortKey = 0;
  int32_t m_nPendingGovernorID = -1;
  int32_t m_nPendingGovernorCastleID = -1;
  int32_t m_nPendingGovernorCost = -1;
  int32_t m_nPickedCastleID = -1;
  CIntList m_lstSelectedCityRows;
  int32_t m_nCityAnchorRow = -1;

  // ---- Marriage page, the ruler's family and the marriage answer (DDDlgPalaceMarriage.cpp) ----
  void InitMarriageImagesAndSprites();
  bool ShowMarriagePage();
  void ShowMarriagePanel(bool bShow);
  // The marriageable persons of the picked nation (the player's own when none is picked), sorted
  // by key 2 name, 3 job, 4 age, 6 popularity, 7 duty or 8 sex. Brask and Ozul only.
  void BuildMarriageCandidateList(int32_t nSortKey);
  void LayoutMarriageCandidateRows();
  void UpdateMarriageCandidateVisibility();
  void FillMarriageCandidateRows(bool bShow);
  CDDSprite* CreateMarriageRow(CPerson* pPerson);
  void ShowMarriagePanelSide(CPerson* pPerson, bool bCandidate, bool bKeepEmpty);
  void ShowMarriagePanelPerson();
  void ShowMarriagePanelCandidate();
  void OnMarriageHeaderClick(const CPoint2i& pt);
  void OnMarriagePageMouseDown(uint32_t dwKeyFlags, const CPoint2i& pt);
  void OnMarriagePageClick(const CPoint2i& pt);
  // The texts of the obstacle list (7360 first, then one a bit); empty when none stands.
  static std::vector<int32_t> MarriageObstacleTexts(int nObstacles);
  // The obstacle list, a notice, or the marriage offer as the nested dialog. With bTiesRule an
  // offer to nation 4 needs fewer than 6 marriage ties with it (else notice 5840).
  void CheckAndOfferMarriage(CPerson* pOwn, CPerson* pCandidate, bool bTiesRule);
  static bool IsMarriageOffer(const CDDDialog* pChild);
  // The ruler and his close adult relatives of the nation, oldest first; none without a capital.
  void BuildRulersFamilyList(CNation* pNation);
  // The spouse cells of both persons' set-5 rows filled, or emptied with bRemove.
  void UpdateMarriageSlots(int32_t nIDA, int32_t nIDB, bool bRemove);
  // The marriage offer answered: the candidate's nation accepts or refuses, the pages follow.
  void OnMarriageAnswered(bool bYes);
  // The accepted marriage: the couple wed, the nations' treaty step, the notice, the lists.
  void ApplyMarriage(CPerson* pOwn, CPerson* pCandidate);
  // A person who leaves the campaign is no candidate, family member or shown figure any more.
  void ForgetMarriagePerson(const CPerson* pPerson);
  bool IsVisibleSprite(int32_t nID) const;
  bool IsDownSprite(int32_t nID) const;
  // A row made translucent and faded: it cannot be picked or dropped on.
  static bool IsFaded(const CDDSprite* p);
  CPersonList m_lstMarriageCandidates;  // referencing
  CPersonList m_lstRulersFamily;        // referencing
  CIntList m_lstCandidateSelection;
  int32_t m_nMarriageListTop = 0;
  int32_t m_nMarriageSortKey = 2;
  int32_t m_nCandidateIndex = -1;
  int32_t m_nPreviousCandidateIndex = -1;
  bool m_abMarriageSortDirection[6] = {true, true, true, true, true, true};

  // ---- Ulvo and Irda: the family list, the couple panel and the marriage drag
  // (DDDlgPalaceMarriageList.cpp) ----
  // The family list's frame, name and spouse headers and arrows, and the couple panel's anchor,
  // built hidden.
  void InitFamilyListSprites();
  // The ruler's family of the nation into the list: the ruler first, then his living adult close
  // relatives of the nation (not his spouse), oldest first; the unborn and generic characters
  // left out.
  void CollectRulersFamily(CNation* pNation, CPersonList& listOut);
  // The person list of the marriage tab: the selected nation's ruler, his spouse, children and
  // siblings; for the player's own nation also his generals with a skill above 90.
  void BuildMarriagePersonList();
  // The person's row on the family list at the position, whose y then moves one row down.
  void AddMarriagePersonRow(CPerson* pPerson, CPoint2i& ptRow);
  // Rows for the listed family members that have none.
  void CreateFamilyRows();
  void ShowFamilyList(bool bShow);
  // The first 20 listed family members' rows placed one under the other from 37 pixels below the
  // frame's top, and shown exactly those while the frame shows.
  void LayoutFamilyRows();
  void UpdateFamilyRowVisibility();
  // Key 0 by name, 1 by spouse name, each in its own direction; -1 keeps the order by age.
  void SortRulersFamily(int32_t nKey);
  void ShowCouplePanel(CPerson* pPerson, bool bShow);
  // The person's drag picture (his mini portrait) made when missing, hidden.
  void HidePersonMiniPortrait(CPerson* pPerson);
  void SetBottomBarTooltip(CDDSprite* pSprite, const CTextBlock* pText);
  // The family list's or the couple panel's sprite: presses there stay off the map.
  bool IsFamilyListSprite(const CDDSprite* pSprite) const;
  void OnFamilyListLButtonDown(const CPoint2i& pt, CDDSprite* pPressed);
  // The pressed family row is taken up once the mouse moves more than 4 pixels.
  void DragFamilyMember(const CPoint2i& pt);
  void OnFamilyListLButtonUp(const CPoint2i& pt);
  // The dragged family member dropped on a person: the marriage checks, or notice 7360 for a
  // faded target; the drag ends in every case.
  void OnMarriageDrop(const CPoint2i& pt);
  // The person a sprite stands for on the person list (row or portrait of the current column
  // set), the couple panel or the candidate rows; null for any other sprite.
  CPerson* PersonOfDropTarget(const CDDSprite* pHit) const;
  int32_t m_nFamilySortKey = -1;
  bool m_abFamilySortDescending[2] = {false, false};
  int32_t m_nCouplePersonID = -1;
  int32_t m_nFamilyPressedID = -1;

  // ---- Special items page and item assignment (DDDlgPalaceItems.cpp) ----
  // Brask and Ozul: the items panel (the strip of stored items, the selected person's five
  // slots, portrait, attributes and the moved item's description), built hidden.
  void InitSpecialItemsImagesAndSprites();
  bool ShowSpecialItemsPage();
  void ShowItemsPanel(bool bShow);
  // The person's carried items in their slots, then his attributes.
  void ShowPersonItems(CPerson* pPerson);
  // The person's portrait, name and ten attributes, each with what his items add.
  void ShowPersonItemStats(CPerson* pPerson);
  void ShowItemDescription(CSpecialItem* pItem);
  // The image set ids of the item's mini and tiny pictures, loaded once.
  int32_t LoadItemMiniImage(CSpecialItem* pItem);
  int32_t LoadItemTinyImage(CSpecialItem* pItem);
  void CreateItemStrip();
  // The strip again from the nation's stored items, the first six shown.
  void RebuildItemStrip();
  void LayoutItemStrip(int32_t nPosition);
  void ClipItemStrip();
  // Starts a slide of one icon per step (negative: back); ignored at either end.
  void ScrollItemStrip(int32_t nDelta);
  // The strip's step between two icons: the first icon's width + 23 (74 when empty).
  int32_t ItemStripStep() const;
  void ScrollItemList();
  void LayoutItemList();
  // Key 0 by item name, 1 by the holder's name, each in its own direction.
  void SortItemList(int32_t nKey);
  void OnItemListHeader(const CPoint2i& pt);
  void OnSpecialItemsLButtonDown(uint32_t dwKeyFlags, const CPoint2i& pt, bool bAllowDeselect);
  void OnSpecialItemsLButtonUp(const CPoint2i& pt);
  void DragItem(const CPoint2i& pt);
  void DropSpecialItem(const CPoint2i& pt);
  // The slot sprite an item of the person goes to; -1 when his items of its class are at their
  // limit or no slot of its range is empty.
  int32_t FindItemSlot(CPerson* pPerson, CSpecialItem* pItem);
  // A picture notice of the key's text (no request id of its own).
  void ShowItemNotice(const char* pszKey);
  // The item of the list whose image set the sprite shows (set id - base), or null.
  CSpecialItem* ItemOfImage(const CDDSprite* pSprite, int32_t nSetBase) const;
  // DDDlgPalaceItemList.cpp: Ulvo and Irda's item list, item picture and icons, the drag of a
  // listed item onto a person's row and the answer of its question.
  static int32_t ItemListConfirmRequest();
  // The item rows' picture (two cells), loaded once.
  CDDImageSet* ItemRowImageSet();
  int32_t LoadItemImage(CSpecialItem* pItem);
  // The rows of the nation's items not made yet, their drag images and holders' portraits.
  void CreateItemListRows();
  // The item's row faded under its holder's tiny portrait.
  void ShowItemOwner(CSpecialItem* pItem, CPerson* pOwner);
  void ShowItemList(bool bShow);
  void ShowItemPicture(CSpecialItem* pItem, bool bShow);
  void ShowPersonItemIcons(CPerson* pPerson, bool bShow);
  // The list, its picture and icons lie where the other variants have their map: a press on them
  // is not a press on the map.
  static bool IsItemListSprite(int32_t nID);
  // A press on the page in every variant but Brask: an item icon or row is selected.
  void OnItemListLButtonDown(const CPoint2i& pt, int32_t nPressed);
  // The drag of the pressed row's item once the mouse is more than 4 pixels away.
  void StartItemListDrag(const CPoint2i& pt);
  void DropItemOnPerson(const CPoint2i& pt);
  void OnItemGiftAnswered(bool bYes);
  // The item information pop-up of the selected item.
  void ShowSpecialItemInfo();
  // The item-information button (the item picture shown) pressed; released over itself it opens
  // the pop-up. True when the button took the press or the release.
  bool PressItemInfoButton(const CPoint2i& pt);
  bool ReleaseItemInfoButton(const CPoint2i& pt);
  CDDSprite* m_pItemInfoButton = nullptr;
  bool m_bItemInfoPressed = false;
  CSpecialItemList m_lstNationItems;  // referencing
  int32_t m_nFirstItemRow = 0;
  bool m_bItemNameSortDescending = false;
  bool m_bItemHolderSortDescending = false;
  int32_t m_nItemSortKey = 0;
  CDDSprite* m_pDraggedItemSprite = nullptr;
  int32_t m_nDragSourceID = -1;  // the strip icon or slot the dragged item was taken from
  int32_t m_nDraggedItemLayer = -1;

  // ---- Court titles and the imperial visit (DDDlgPalaceRanking.cpp) ----
  void InitRankingImagesAndSprites();
  bool ShowRankingPage();
  void ShowRankingPanels(bool bShow);
  void ShowCourtTitles(bool bShow);
  void ShowEmperorPanel(bool bShow);
  void DropPersonOnTitle(const CPoint2i& pt);
  void OnRankingLButtonUp(const CPoint2i& pt);
  // The notice text of title t (1 .. 46) and the request id of its entitlement question.
  static int32_t TitleTextIndex(int32_t nTitle);
  static int32_t TitleRequestID(int32_t nTitle);
  static bool IsCourtTitleRequest(int32_t nRequest);
  void OnCourtTitleAnswered(CDDDialog* pChild, bool bYes);
  // The visit question after the gold and this turn's visit are checked.
  void AskImperialVisit();
  static bool IsImperialVisitRequest(int32_t nRequest);
  bool ShowImperialVisitPage();
  // The gift paid (never below 0) and the visit made; notice 5726 or 5725.
  void DoImperialVisit();
  // A palace notice of the text index (request 5722: nothing follows its closing).
  void ShowPalaceNotice(int32_t nTextIndex, bool bQueue);

  // ---- The technology tree (DDDlgPalaceTechTree.cpp) ----
  // Pemra (its Tab ring reaches the page) and Ozul build the page.
  static bool TechTreeBuilt();
  // The nation's earned technology points less those its abilities cost, never below 0.
  static int32_t AvailableTechPoints(const CNation& nation);
  void InitTechTreeImagesAndSprites();
  bool ShowTechTreePage();
  void ShowTechTree(bool bShow);
  void UpdateTechPoints();
  // The buttons' look from the technology word: bought pressed, branches not chosen dimmed.
  void UpdateTechTreeButtons(uint32_t dwWord);
  // The buttons of the two branches other than the chosen one (0 .. 2) made translucent.
  void DimTechBranches(int32_t nChosenBranch, float fAlpha);
  void OnTechTreeLButtonDown(const CPoint2i& pt);
  void OnTechTreeLButtonUp(const CPoint2i& pt);
  void OnTechTreeMouseMove(const CPoint2i& pt);
  static bool IsTechRequest(int32_t nRequest);
  // An ability's question answered: yes buys it when the points suffice.
  void OnTechQuestionAnswered(const CDDDialog* pChild, bool bYes);

  // ---- Diplomacy: the foreign nation lists, the messenger page, its missions and requests, the
  // foreign-nation page, the treaty and covert pages, and their answers ----
  // DDDlgPalaceForeignLists.cpp: the nation flag strip and the castle and army rows.
  void InitNationStrip();
  void ShowNationStrip(bool bShow);
  void UpdateNationStripVisibility();
  void LayoutNationStrip(int32_t nFirst);
  // The strip's step between two flags: the first flag's width + 23 (74 when empty).
  int32_t NationStripStep() const;
  void StartNationStripScroll(int32_t n);
  void ShowCastleRows(bool bShow);
  CDDSprite* CreateCastleRow(CCastle* pCastle);
  void UpdateCastleRowVisibility();
  void ShowArmyRows(bool bShow);
  CDDSprite* CreateArmyRow(CWorldArmy* pArmy);
  void OnCastleListClick(const CPoint2i& pt);
  void OnArmyListClick(const CPoint2i& pt);
  // The visible sprite of the id that the point hits, or null.
  CDDSprite* HitSprite(int32_t nID, const CPoint2i& pt) const;
  // The first visible sprite among ids [nFirst, nLast] that the point hits, or null.
  CDDSprite* HitSpriteIn(int32_t nFirst, int32_t nLast, const CPoint2i& pt) const;
  // The flag of the strip, castle row or army row under the point, or null.
  CDDSprite* HitNationFlag(const CPoint2i& pt) const;
  CDDSprite* HitCastleRow(const CPoint2i& pt) const;
  CDDSprite* HitArmyRow(const CPoint2i& pt) const;
  // The first visible row is kept within the six rows the castle and army lists show.
  void ClampForeignListRows();
  CCastleList m_lstCastleRows;  // referencing
  int32_t m_nCastleListTop = 0;
  bool m_bCastleNamesDescending = true;
  std::vector<CWorldArmy*> m_lstArmyRows;  // referencing
  int32_t m_nArmyListTop = 0;

  // DDDlgPalaceMessenger.cpp: the messenger page (Pemra, Brask, Ozul).
  void InitMessengerImagesAndSprites();
  bool ShowMessengerPage();
  void ShowMessengerPanel(bool bShow, bool bWithMapButtons);
  void UpdateActionPanel(bool bShow);
  // Shows or hides action set 1 .. 9 (its ten ids).
  void ShowActionSet(int32_t nSet, bool bShow);
  // The set of the messenger's current target (0 none) and the castle's sets' hidden buttons.
  int32_t ActionSetOfTarget(CPerson* pMessenger) const;
  void OnMessengerPageMouseDown(uint32_t dwKeyFlags, const CPoint2i& pt);
  void OnMessengerPageClick(const CPoint2i& pt);
  // The messenger: the first selected person among the page's persons, or null.
  CPerson* SelectedMessenger() const;
  // The person may be sent as an envoy / may run a corruption mission.
  static bool CanServeAsEnvoy(const CPerson* pPerson);
  static bool HasCorruptionAbility(const CPerson* pPerson);

  // DDDlgPalaceMissions.cpp: what an action or a drop opens.
  void OnPersonDropped(const CPoint2i& pt);
  void OpenNationActions(CNation* pNation, CPerson* pPerson, int32_t nWord1);
  void OpenCastleActions(CCastle* pCastle, CPerson* pPerson);
  void OpenArmyActions(CWorldArmy* pArmy, CPerson* pPerson);
  void ConfirmCastleMission(CPerson* pMessenger, CCastle* pCastle, const char* pszMainKey,
                            const char* pszSpeechKey, CPerson* pTarget);
  void ConfirmArmyMission(CPerson* pMessenger, CWorldArmy* pArmy, const char* pszMainKey,
                          const char* pszSpeechKey, CPerson* pCommander);
  void OpenTreatiesDialog(CNation* pTarget, CPerson* pMessenger);
  void RequestAlliance(CNation* pNation, CPerson* pMessenger);
  void RequestDeclarationOfWar(CNation* pNation, CPerson* pMessenger);
  void RequestJointAttack(CNation* pNation, CPerson* pMessenger);
  void ShowMissionResult(CPerson* pMessenger, CJob* pMission);
  // The text shown for a nation: its name's text, else its ruler's full name; -1 none.
  static int32_t NationNameTextID(const CNation* pNation);
  // The castle's action target: its nation's ruler for a capital, else its governor.
  CPerson* CastleTargetPerson(const CCastle* pCastle) const;

  // DDDlgPalaceDiplomacyAnswers.cpp: the answers of the diplomacy and covert dialogs; true when
  // the closed dialog was one of theirs.
  bool OnDiplomacyDialogClosed(CDDDialog* pChild);
  void SendMessengerToCapital(CPerson* pMessenger, CCastle* pCapital);
  void RemovePersonFromCampaign(CPerson* pPerson, int32_t nCause, int32_t nArgument);
  CJob* RunMission(CPerson* pPerson, uint32_t dwKind, int32_t nTargetID);
  // The asked nation's chance in percent to grant a request (kind 0 war, 1 joint attack, 2
  // alliance) against the third nation, and why it would refuse (0 .. 3).
  static int32_t RequestAcceptChance(const CNation* pAsked, const CNation* pAsker,
                                     const CPerson* pMessenger, const CNation* pThird, int32_t nKind,
                                     int32_t* pnReason);
  // A pop-up with one text (none for a negative id) and a person's speech, as the nested dialog.
  void ShowSpeech(int32_t nTextID, const char* pszSpeechKey, CPerson* pSpeaker);
  // The lists after a messenger's errand: rebuilt, no selection, the action panel hidden.
  void ResetAfterErrand();

  // DDDlgPalaceForeignPage.cpp: the foreign-nation information page.
  // The palace help when it was never seen, else the page's help the first time.
  void OpenPageHelpOnce(int32_t nContext, int32_t nShownIndex);
  bool ShowForeignNationPage();
  void ShowForeignNationPanel(bool bShow, bool bWithMapButtons);
  void OnForeignNationPageLButtonDown(uint32_t dwKeyFlags, const CPoint2i& pt, bool bAllowDeselect);
  void OnForeignCastleListLButtonDown(const CPoint2i& pt);
  void OnForeignInfoPageClick(const CPoint2i& pt);

  // DDDlgPalaceTreatyPage.cpp: the treaty page (Ulvo, Irda).
  // The caption, count and frames of the page, its five sortable headers and the cards.
  void InitTreatyPageTexts();
  void InitTreatyTableHeaders();
  void InitTreatyPageNationCards();
  // The table row of the nation (its flag and texts made with it), created on first need.
  CDDSprite* CreateTreatyRow(CNation* pNation);
  void CreateTreatyRowSprites(CNation* pNation);
  bool ShowTreatyMapPage();
  void ShowTreatyPanel(bool bShow, bool bNoMapReset);
  void ShowTreatyNationCard(bool bShow);
  void FillTreatyRows(bool bShow);
  void FillTreatyCard(CNation* pNation);
  void OnTreatyPageLButtonDown(uint32_t dwKeyFlags, const CPoint2i& pt);
  void OnTreatyPageLButtonUp(const CPoint2i& pt);
  // The nation's strongest (up to three) military allies or enemies at war.
  void StrongestRelations(const CNation* pNation, bool bAllies, std::vector<CNation*>& out) const;
  std::vector<CNation*> m_lstTreatyNations;  // referencing; the table's order
  int32_t m_nTreatySortKey = -1;
  bool m_bTreatySortDescending = false;

  // DDDlgPalaceCovertPage.cpp: the covert-mission page (Ulvo, Irda).
  void InitCovertPage();
  bool ShowCovertPage();
  void ShowCovertPanel(bool bShow);
  void FillCovertAgentRows(bool bShow);
  // The text of a running mission's kind; null for none (and for corruption).
  static const CTextBlock* GetCurrentMissionText(uint32_t dwKind);
  void OnCovertPageLButtonDown(uint32_t dwKeyFlags, const CPoint2i& pt);
  void OnCovertPageLButtonUp(const CPoint2i& pt);
  int32_t m_nCovertAgentID = -1;
  // ---- end of the diplomacy block ----

  // A sort header over a list: the picture's three cells (normal, lit, pressed) with the key's text
  // as its caption; a child of the parent when one is given.
  CDDSprite* NewListHeader(CDDSprite* pParent, int32_t nID, int32_t nSet, const char* pszCells,
                           const char* pszCaptionKey, int32_t x, int32_t y, int32_t z);

  // ---- Accessors ----
  // Ulvo and Irda share most of their palace; Pemra, Brask and Ozul the rest.
  static bool IsUlvoOrIrda();
  // The localised text block of the index, or null.
  static CTextBlock* TextOfIndex(int32_t nIndex);
  CCampaignData* Campaign() const;
  bool IsPlayerRowPerson(const CPerson* pPerson) const;

  CWorldModeInterface* m_pWorldMode = nullptr;
  CNation* m_pPlayerNation = nullptr;
  CCastle* m_pCapitalCastle = nullptr;
  int32_t m_nSelectedNationID = -1;
  int32_t m_nSelectedCastleID = -1;
  int32_t m_nFocusCastleID = -1;
  int32_t m_nMaskNationID = -1;
  int32_t m_nHoverCastleID = -1;
  int32_t m_eMapViewMode = 0;
  int32_t m_nFirstRow = 0;
  int32_t m_nFirstCityRow = 0;
  int32_t m_nPersonSortKey = 0;
  int32_t m_nCitySortKey = 0;
  bool m_abPersonSortDirection[57];
  bool m_abCitySortDirection[18];
  int32_t m_nColumnSet = -1;
  int32_t m_nCitySet = -1;
  int32_t m_nCitySubSet = -1;
  CPersonList m_lstPersons;  // referencing
  CCastleList m_listCities;  // referencing
  CIntList m_lstSelectedRows;
  CIntList m_lstSelectedPersonIDs;
  CIntList m_lstSelectedCastleIDs;
  CIntList m_lstSelectedArmyIDs;
  int32_t m_nSelectedNationFlagID = -1;
  int32_t m_nPreviousNationFlagID = -1;
  int32_t m_nSelectedArmyRowID = -1;
  int32_t m_nSelectedCastleRowID = -1;
  int32_t m_nSelectedActionID = -1;
  int32_t m_nLastActionID = -1;
  int32_t m_nSelectedPersonID = -1;
  int32_t m_nSelectedSpecialItemID = -1;
  CDDSprite* m_pSelectedPortrait = nullptr;
  int32_t m_nSelectedPortraitLayer = -1;
  CIntList m_lstHighlightedSprites;
  CPoint2i m_ptLButtonDown{-1000, -1000};
  int32_t m_nFirstSelectedRow = -1;
  bool m_bAddToSelection = false;
  int32_t m_nHoverSprite = -1;
  int32_t m_nHoverFlagID = -1;
  int32_t m_nLastHoverFlagID = -1;
  CDDSprite* m_pRightClickedSprite = nullptr;
  bool m_bShiftDown = false;
  bool m_bShowInfoPopup = false;
  CDDDialogList m_qPendingDialogs;  // owned until shown
  // A page without a tab button that the Tab ring entered; -1 while a tab page is shown.
  int32_t m_nShownTablessPage = -1;
  // The nation strip and the item strip (their flags and items come with their pages).
  std::vector<CDDSprite*> m_lstNationFlags;
  bool m_bStripScrolling = false;
  bool m_bStripScrollBack = true;
  int32_t m_nStripScrollPixels = 0;
  int32_t m_nStripFirstIndex = 0;
  int32_t m_nStripTargetIndex = -1;
  std::vector<CDDSprite*> m_lstItemStrip;
  bool m_bItemStripScrolling = false;
  bool m_bItemStripScrollBack = true;
  int32_t m_nItemStripScrollPixels = 0;
  int32_t m_nItemStripFirstIndex = 0;
  int32_t m_nItemStripTargetIndex = -1;
  CRect2i m_rcNationStrip;
  CRect2i m_rcItemStrip;
  CRect2i m_rcItemSlots;
  CPersonList m_lstTransferPersons;  // referencing

 private:
  void InitFrameSprites();
  void InitListSprites();
  void InitOverlays();
  std::map<int32_t, int32_t> m_mapSpritePerson;  // sprite id -> person id
};
