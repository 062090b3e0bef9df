// The campaign-end screen (mode 15): the ending film, a report on the player's ruler and nation,
// and then either leaving the campaign (main menu or tournament) or continuing it on the campaign
// map with a successor.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "foundation/containers/UIntMap.h"
#include "persons/PersonList.h"
#include "shell/DDMode.h"

class CCampaignData;
class CDDDialog;
class CDDSprite;
class CDDStaticScene;
class CHistoryRecord;
class CPerson;

// Film ids of the two endings.
constexpr int32_t CMPGNEND_FILM_VICTORY = 0;
constexpr int32_t CMPGNEND_FILM_DEFEAT = 1;
// The recorded cause of death of a ruler whose nation was taken over.
constexpr int32_t CMPGNEND_CAUSE_NATION_TAKEN_OVER = 11;
// At most this many successors are offered.
constexpr int CMPGNEND_MAX_CANDIDATES = 3;

// Scene ids of the report.
enum : int32_t {
  CMPGNEND_RETURN = 4,
  CMPGNEND_NEXT = 5,
  CMPGNEND_PREVIOUS = 6,
  CMPGNEND_TOGGLE_SCORE = 1010,
  CMPGNEND_RULER_PORTRAIT = 8,
  CMPGNEND_FIRST_PORTRAIT = 9,
  CMPGNEND_LAST_PORTRAIT = 508,
  CMPGNEND_FIRST_SCORE_TEXT = 1021,
  CMPGNEND_LAST_SCORE_TEXT = 1089,
  CMPGNEND_FIRST_NAME_TEXT = 17,  // the successors' names
  CMPGNEND_PORTRAITS_PER_PAGE = 30,
};

class CDDModeCmpgnEnd : public CDDMode {
 public:
  ~CDDModeCmpgnEnd() override;

  LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                LPARAM lParam) override;
  void Release() override;

  virtual void ShowReport() = 0;
  virtual void AskHowToContinue() = 0;
  // Leaves for the mode; mode 6 continues the campaign with the successor as the new ruler.
  virtual void LeaveScreen(int nNextMode, CPerson* pSuccessor);

  // The kept dead ruler of the player, else the ruler of the player's nation; null: nobody.
  CPerson* GetEndRuler() const;
  // Ends the end ruler's reign record of the player's nation at the campaign's date, with the
  // nation's figures at its end.
  void CloseReignRecord();
  // The key of the text that sums up the end ruler by his bravery, honour and achievement, each
  // LOW, MED or HI; empty without an end ruler.
  std::string GetRulerDescriptionKey(const char* pszPrefix = "LOCALTEXT_STD_CMPGNEND_RULER_DESC_") const;
  // The band of a rating in the description key: LOW up to 32, MED up to 67, else HI.
  static const char* RatingBand(int nRating);
  // The ruler's latest reign record of the player's nation, or null.
  CHistoryRecord* FindReign(const CPerson& ruler) const;

  CUIntMap m_mapChildren;  // candidate id -> living children of his nation
  CUIntMap m_mapMarried;   // candidate id -> 1 with a spouse
  CCampaignData* m_pCampaignData = nullptr;  // owned until handed to the campaign map
  bool m_bVictory = false;
  bool m_bReportBuilt = false;
  bool m_bReportOpened = false;
  bool m_bRulerRetired = false;
  bool m_bHasHeirs = false;  // the ruler has a family member who could succeed him
  int32_t m_nOrigin = 0;
  CPersonList m_listCandidates;  // referencing

 protected:
  explicit CDDModeCmpgnEnd(CDDInterModeDataObj* pData);
  void DeleteScene();
  // The steps of a continuation up to the new ruler; the previous ruler, or null. False when
  // there is no nation or successor to continue with.
  bool InstallSuccessor(CPerson& successor, CPerson** ppPrevious);
  // The campaign goes to the campaign map in a continuation record.
  void HandCampaignToMap();

  // Where a variant's report puts its two tables: the prefix of the title keys and the scene ids.
  struct SReportLayout {
    const char* pszKeyPrefix;  // the keys' common start, up to "SCORE", "PERSONALINFO_..."
    int32_t nDescriptionID;
    CPoint2i ptDescription;
    int32_t nDescriptionWidth;  // 0: the text block's own
    int32_t nScoreID;
    int32_t nTotalTitleID, nTotalValueID;  // -1: no total score
    int32_t nPersonalID, nFirstPersonalTitleID, nFirstPersonalValueID;
    int32_t nMilitaryID, nFirstMilitaryTitleID, nFirstMilitaryValueID;
  };
  // The ruler's description, the score heading with the ruler's total score, the ruler's
  // personal column (the ruler's parts are left out without an end ruler) and the nation's
  // military column with the figures of the reign.
  void ShowReportTables(const SReportLayout& layout);
  // No successors offered, no heirs known.
  void ClearCandidates();
  // The candidates become the successors offered: the most popular nMax of them, with their
  // living children and marriages for the choice's maps.
  void SetCandidates(CPersonList& list, int nMax);
  // The successor choice over m_listCandidates; their names are hidden text blocks from nFirstNameID.
  void OpenSuccessorChoice(const char* pszKey, int32_t nFirstNameID, bool bShortNames, int32_t nStyle);
  // Where a variant's exit question puts its buttons and its message, and its style.
  struct SExitLayout {
    CPoint2i ptOK, ptCancel, ptMessage;
    int32_t nStyle;
  };
  // The exit question without a successor (message index 0), its text by how the reign ended;
  // the dialog made, or null.
  CDDDialog* AskToLeave(const char* pszKeyPrefix, bool bTakenOver, const SExitLayout& layout);
  // The candidate behind a choice's option (from 1), or null when the option has none.
  CPerson* CandidateAt(int nOption) const;

  CDDStaticScene* m_pStaticScene = nullptr;  // owned; also m_pScene
};

// The screen of the lettered variants: the report with the nation's counters, pages of the
// nation's persons and the score table.
class CDDModeCmpgnEndUlvo : public CDDModeCmpgnEnd {
 public:
  explicit CDDModeCmpgnEndUlvo(CDDInterModeDataObj* pData);

  HRESULT Init() override;
  LRESULT SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                LPARAM lParam) override;
  int HandleDialogClosing(CDDDialog* pDialog) override;
  void OnVideoFinished() override;
  void ShowReport() override;
  void AskHowToContinue() override;
  void LeaveScreen(int nNextMode, CPerson* pSuccessor) override;

  void ShowPage(int nPage, bool bShow);
  void ShowScoreTexts(bool bShow);
  void ShowPortraits(bool bShow);
  void ShowNationCounters();
  void ShowPortraitPages();
  void AddPortraitBadges(CDDSprite* pPortrait, int32_t nIndex, CPerson& person);
  void ShowScoreTable();
  // The persons the report shows besides the ruler: the capital's, after the field army's in
  // Ulvo, or in every variant when asked.
  void CollectReportPersons(CPersonList& list, bool bArmyInEveryVariant = false) const;
  // The persons a right click on a portrait may show: the report's with the field army, the
  // nation's ruler and the kept dead ruler.
  void CollectBrowsePersons(CPersonList& list) const;
  // Opens the general information of the person whose portrait (or one of its badges) is at the
  // point; false when there is none.
  bool ShowPortraitPerson(const CPoint2i& pt);

  CDDSprite* m_pNextButton = nullptr;
  CDDSprite* m_pPrevButton = nullptr;
  int m_nCurrentPage = 1;
  int m_nPageCount = 1;
  bool m_bScoreShown = false;
  std::map<int32_t, int32_t> m_mapPortraitPersons;  // portrait sprite id -> person id
};
