// The animated decorations that drift over the campaign map, saved with the campaign; the
// campaign screen makes their sprites.
#pragma once

#include <cstdint>
#include <list>

#include "foundation/strings/MyString.h"

class CFileStream;
class CRecordDigest;
class CSprite;

constexpr int32_t WRLD_ANIMATED_OBJ_VERSION = 2;
constexpr int32_t WRLD_ANIMATED_OBJ_OLDEST_VERSION = 1;
// Version 2 stores the image's name where the oldest kept a value no longer used.
constexpr int32_t WRLD_ANIMATED_OBJ_V2_IMAGE_NAME = 2;
static_assert(WRLD_ANIMATED_OBJ_OLDEST_VERSION < WRLD_ANIMATED_OBJ_V2_IMAGE_NAME);

class CWrldAnimatedObj {
 public:
  CWrldAnimatedObj() = default;
  CWrldAnimatedObj(const CWrldAnimatedObj&) = delete;
  CWrldAnimatedObj& operator=(const CWrldAnimatedObj&) = delete;

  // Version 2: x, y, the image name, the flag, the alpha.
  bool Write(CFileStream& fs);
  // Versions 1 (no name) and 2; another version, or a record cut short, answers false.
  [[nodiscard]] bool Read(CFileStream& fs);
  // Each stored item as a line of the digest.
  void Describe(CRecordDigest& io);
  template <class Io>
  void Transfer(Io& io, int32_t nVersion);

  float m_fX = 0.0f;
  float m_fY = 0.0f;
  CSprite* m_pSprite = nullptr;  // not owned, not stored
  CMyString m_strImageName;
  float m_fAlpha = 1.0f;
  bool m_bFlag = false;
};

// The campaign's list owns its objects.
class CWrldAnimatedObjList {
 public:
  CWrldAnimatedObjList() = default;
  CWrldAnimatedObjList(const CWrldAnimatedObjList&) = delete;
  CWrldAnimatedObjList& operator=(const CWrldAnimatedObjList&) = delete;
  ~CWrldAnimatedObjList() { Clear(true); }

  void AddTail(CWrldAnimatedObj* pObj) { m_lstObjects.push_back(pObj); }
  // Takes the object out of the list, deleting it when asked.
  void Remove(CWrldAnimatedObj* pObj, bool bDelete);
  void Clear(bool bDelete);
  int GetCount() const { return static_cast<int>(m_lstObjects.size()); }

  // Version 1, count, the objects; true.
  bool Write(CFileStream& fs);
  // Appends the objects of the list record. A list of another version, a count beyond the bytes
  // left or a damaged object answers false and appends nothing.
  [[nodiscard]] bool Read(CFileStream& fs);
  // Each object as lines of the digest, under its place in the list.
  void Describe(CRecordDigest& io);

  std::list<CWrldAnimatedObj*> m_lstObjects;  // owned

 private:
  template <class Io>
  void Transfer(Io& io);
};
