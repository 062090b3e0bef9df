// The one list type for nations. The campaign's list of all nations is the world map's turn
// order; every other list is a temporary one built for a decision or a page. A list never owns
// its nations: the campaign deletes the nations of its own list.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <set>

class CCastle;
class CFileStream;
class CRecordDigest;
class CPoint2i;
class CIntList;
class CNation;
class CWorldArmy;

class CNationList {
 public:
  CNationList() = default;
  CNationList(const CNationList& other) = default;
  virtual ~CNationList() = default;

  void Add(CNation* pNation) { m_lstNations.push_back(pNation); }
  // Appends the nation unless the list holds it already.
  void AddUnique(CNation* pNation);
  // This list becomes a copy of the other.
  CNationList& Assign(const CNationList& other);
  void AddList(const CNationList& other);
  // The first nation with the id, or null.
  CNation* GetNationByID(int32_t nID) const;
  // The first nation whose name equals the text exactly (case-sensitive), or null.
  CNation* FindByName(const char* pszName) const;
  // The nation after the one with the id (after the last, the first); null when no nation has
  // the id. The world map's turn order.
  CNation* GetNextNation(int32_t nID) const;
  // The largest id (of the nations with the filtered id; -1 for all) that is not 61, starting
  // from 0; a result of 60 is reported as 62, so that new nations never get 61 or 62.
  int32_t GetMaxID(int32_t nFilterID) const;
  // Takes the army out of every nation's own and intelligence army lists.
  void RemoveWorldArmy(const CWorldArmy* pArmy);
  void RemoveSpecialNations();
  void RemoveNationsByID(const CIntList& ids);
  int GetCount() const { return static_cast<int>(m_lstNations.size()); }
  bool IsEmpty() const { return m_lstNations.empty(); }
  // Takes the last nation out of the list and returns it; null for an empty list.
  CNation* RemoveTail();
  // Takes the nations out of the list and deletes them (the campaign's own list).
  void DeleteAll();

  // ---- Rankings, filters, sorts and colours (NationListRanking.cpp) ----
  // Over the non-special nations other than the one with the id: the strongest and weakest by
  // military figure (the first wins a tie; null for none) and the largest figure (0 for none).
  CNation* GetStrongestOtherNation(int32_t nSkipID) const;
  CNation* GetWeakestOtherNation(int32_t nSkipID) const;
  int32_t GetMaxOtherMilitaryStrength(int32_t nSkipID) const;
  int64_t GetTotalMilitaryStrength() const;
  // The capital nearest to the point (squared distance, the first wins a tie), or null.
  CCastle* FindNearestCapital(const CPoint2i& pt, int32_t nSkipID) const;
  // The N strongest by military figure into the output, highest first.
  void GetStrongestNations(int nCount, CNationList& listOut) const;
  // The non-special nations whose relationship flag towards G has a bit of the mask (emptied
  // first), has none (emptied first), or whose level is the level (appended).
  void GetNationsByRelationship(CNationList& listOut, const CNation* pG, int nMask) const;
  void GetNationsNotInRelationship(CNationList& listOut, const CNation* pG, int nMask) const;
  void GetNationsByRelationshipLevel(CNationList& listOut, const CNation* pG, int nLevel) const;
  // The nations N of this list towards which G's relationship flag has a bit of the mask and
  // that G is more than three times stronger than (much weaker N), or less than half as strong
  // as (much stronger N), with their castles nearer than the move-cost limit (appended).
  void GetMuchWeakerNationsWithin(CNationList& listOut, const CNation* pG, int nMask,
                                  int nLimit) const;
  void GetMuchStrongerNationsWithin(CNationList& listOut, const CNation* pG, int nMask,
                                    int nLimit) const;
  // Re-sorted in place, highest key first.
  void SortByStrength();
  void SortByFriendship(const CNation* pG);
  void SortByMilitaryStrength();
  void SortByCombinedStrength();
  void SortByIDDescending();
  // By the population of each nation's castles; the special nations are dropped. With the switch
  // the nations with a colour of their own come first.
  void SortByPopulation(bool bColourFirst);
  // Ranking map: nation id -> ranking value (a missing nation ranks 0).
  using RankingMap = std::map<int32_t, int64_t>;
  void InsertByColorAndRank(CNation* pNation, const RankingMap& ranking, bool bColourFirst);
  void InsertByFlagAndRank(CNation* pNation, const RankingMap& ranking);
  // Gives every non-special nation a distinct colour of the free colours (White when none is
  // left), the player's nation kept among the coloured.
  void AssignNationColors(const RankingMap& ranking, bool bColourFirst,
                          const std::set<int32_t>& setFree);
  // The nation's flag, else its fallback, else a random free one of the variant's range (62 when
  // none is free).
  static int32_t PickNationFlag(const CNation* pNation, const std::set<int32_t>& setTaken);
  // Gives every non-special nation a distinct flag number, the highest ranked first.
  void AssignNationFlags(const RankingMap& ranking);

  // Appends the nations of the list record, each built and read. A list of another version, a
  // count beyond the bytes left or a damaged nation answers false, appends nothing and deletes
  // the nations the read made.
  virtual bool Read(CFileStream& fs);
  // Each record of the list as lines of the digest, under its id.
  void Describe(CRecordDigest& io);
  // Version 1, count, the full nation records; true.
  virtual bool Write(CFileStream& fs);

  std::list<CNation*> m_lstNations;  // not owned; null entries allowed

 private:
  template <class Io>
  void Transfer(Io& io);
};
