/*
 * Builds picture and message dialogs from a background, an optional person, picture and text, and
 * decides which input closes them. Each constructor first stores what its layout will read, then
 * makes one call to Init or to a layout function, which creates the sprites and text blocks
 * through the shared helpers. The picture sprite is the state that links these helpers: AddPicture
 * records it and SizeMainText fits the text to it, so the picture has to come first. Once the
 * dialog is open, the message handler only raises the close request and leaves the rest to the
 * base class.
 */
#include "dialogs/DDDlgClickableImage.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dialogs/DialogParts.h"
#include "engine2d/text/TextFitting.h"
#include "foundation/containers/IntList.h"
#include "foundation/strings/StringList.h"
#include "persons/Person.h"
#include "persons/PersonIcons.h"
#include "platform/Messages.h"
#include "shell/FileDefs.h"

namespace {

constexpr int32_t kPictureID = 8;
constexpr int32_t kPortraitFont = 30;
constexpr const char* kWarriorMonkTag =
    "LOCALTEXT_Irda_EVENTS_GENERAL_ARMY_ATTACKED_BY_WARRIOR_MONK";
constexpr const char* kWarriorMonkLabelTag =
    "LOCALTEXT_Irda_EVENTS_GENERAL_ARMY_ATTACKED_BY_WARRIOR_MONK_UNITS_LOST_LABEL";

// An index of -1 becomes a null entry instead of being dropped, so positions in the result match
// positions in the list; AddParagraphs uses them as block IDs.
std::vector<const CTextBlock*> TemplatesOf(const CIntList& list) {
  std::vector<const CTextBlock*> out;
  for (int32_t n : list.m_lstValues) out.push_back(n == -1 ? nullptr : DLG_GetTextBlock(n));
  return out;
}

std::vector<const CTextBlock*> TemplatesOf(const CStringList& list) {
  std::vector<const CTextBlock*> out;
  for (const std::string& s : list.m_lstStrings) {
    // The tag is copied into a fixed buffer, so anything past 255 characters is cut off. An empty
    // tag keeps its place as a null entry.
    char szTag[256] = {};
    std::snprintf(szTag, sizeof szTag, "%s", s.c_str());
    out.push_back(szTag[0] ? DLG_GetTextBlockByTag(szTag) : nullptr);
  }
  return out;
}

}  // namespace

// ---- constructors ----

CDDDlgClickableImage::CDDDlgClickableImage(int32_t nFileID, CPoint2i ptPosition, bool bStamp)
    : CDDDialog(FILE_GetFileName(nFileID).c_str(), ptPosition, 0, DIALOG_TYPE_CLICKABLE_IMAGE, false),
      m_bStamp(bStamp) {
  // The class name pins this class's version; during construction an override in a derived class
  // could not run in any case.
  CDDDlgClickableImage::Init();
}

CDDDlgClickableImage::CDDDlgClickableImage(const char* pszBackground, CPoint2i ptPosition,
                                           bool bStamp)
    : CDDDialog(pszBackground, ptPosition, 0, DIALOG_TYPE_CLICKABLE_IMAGE, false),
      m_bStamp(bStamp) {
  CDDDlgClickableImage::Init();
}

CDDDlgClickableImage::CDDDlgClickableImage(CPoint2i ptPosition, const char* pszTag,
                                           const char* pszBackground, CPoint2i ptText,
                                           bool bFullScreen)
    : CDDDialog(ptPosition, DIALOG_TYPE_CLICKABLE_IMAGE, bFullScreen) {
  // This base constructor is given no image, so the layout creates the background itself.
  CDDDlgClickableImage::LayoutTagText(pszTag, pszBackground, ptText);
}

CDDDlgClickableImage::CDDDlgClickableImage(const char* pszBackground, CPoint2i ptPosition,
                                           CPoint2i ptPerson, CPerson* pPerson, int32_t nContext,
                                           const char* pszTag, CPoint2i ptText,
                                           bool bMediumPortrait, bool bContext)
    : CDDDialog(pszBackground, ptPosition, 0, DIALOG_TYPE_CLICKABLE_IMAGE, false),
      m_pPerson(pPerson),
      m_nContext(nContext),
      m_bContext(bContext) {
  // The person has to be in the initializer list, because the layout already reads m_pPerson to
  // draw the portrait or the icons.
  CDDDlgClickableImage::LayoutPersonTagText(ptPerson, pszTag, ptText, bMediumPortrait);
}

CDDDlgClickableImage::CDDDlgClickableImage(int32_t nFileID, CPoint2i ptPosition, CPoint2i ptPerson,
                                           CPerson* pPerson, int32_t nContext, const char* pszTag,
                                           CPoint2i ptText, bool bMediumPortrait, bool bContext)
    : CDDDialog(FILE_GetFileName(nFileID).c_str(), ptPosition, 0, DIALOG_TYPE_CLICKABLE_IMAGE, false),
      m_pPerson(pPerson),
      m_nContext(nContext),
      m_bContext(bContext) {
  CDDDlgClickableImage::LayoutPersonTagText(ptPerson, pszTag, ptText, bMediumPortrait);
}

CDDDlgClickableImage::CDDDlgClickableImage(int32_t nFileID, CPoint2i ptPosition, CPoint2i ptPerson,
                                           CPerson* pPerson, int32_t nContext, int32_t nTextIndex,
                                           CPoint2i ptText, bool bMediumPortrait, bool bContext)
    : CDDDialog(FILE_GetFileName(nFileID).c_str(), ptPosition, 0, DIALOG_TYPE_CLICKABLE_IMAGE, false),
      m_pPerson(pPerson),
      m_nContext(nContext),
      m_bContext(bContext) {
  CDDDlgClickableImage::LayoutPersonIndexText(ptPerson, nTextIndex, ptText, bMediumPortrait);
}

CDDDlgClickableImage::CDDDlgClickableImage(const char* pszFrame, const char* pszBackground,
                                           const char* pszPicture, const char* pszTag,
                                           CPoint2i ptPosition, CPoint2i ptFrame, CPoint2i ptText,
                                           CPoint2i ptPicture, int32_t nContext)
    : CDDDialog(pszBackground, ptPosition, 0, DIALOG_TYPE_CLICKABLE_IMAGE, false),
      m_nContext(nContext) {
  // The path must be stored before the layout runs, since AddPicture loads from m_szPicture and
  // takes no path of its own.
  SetPicturePath(pszPicture);
  CDDDlgClickableImage::LayoutFramedPicture(pszFrame, pszTag, ptFrame, ptText, ptPicture);
}

CDDDlgClickableImage::CDDDlgClickableImage(const char* pszBackground, const char* pszPicture,
                                           CPoint2i ptPosition, CPoint2i ptPicture,
                                           CPoint2i ptPerson, CPoint2i ptText, const char* pszTag,
                                           CPerson* pPerson, int32_t nContext, bool bMediumPortrait,
                                           bool bContext)
    : CDDDialog(pszBackground, ptPosition, 0, DIALOG_TYPE_CLICKABLE_IMAGE, false),
      m_pPerson(pPerson),
      m_nContext(nContext),
      m_bContext(bContext) {
  SetPicturePath(pszPicture);
  CDDDlgClickableImage::LayoutPicturePersonTagText(pszTag, ptPerson, ptPicture, ptText,
                                                   bMediumPortrait);
}

CDDDlgClickableImage::CDDDlgClickableImage(const char* pszBackground, CPoint2i ptPosition,
                                           const CIntList& listIndices, CPoint2i ptStart)
    : CDDDialog(pszBackground, ptPosition, 0, DIALOG_TYPE_CLICKABLE_IMAGE, false) {
  CDDDlgClickableImage::LayoutIndexList(listIndices, ptStart);
}

CDDDlgClickableImage::CDDDlgClickableImage(const char* pszBackground, CPoint2i ptPosition,
                                           const CStringList& listTags, CPoint2i ptStart)
    : CDDDialog(pszBackground, ptPosition, 0, DIALOG_TYPE_CLICKABLE_IMAGE, false) {
  CDDDlgClickableImage::LayoutTagList(listTags, ptStart);
}

CDDDlgClickableImage::CDDDlgClickableImage(const char* pszBackground, const char* pszPicture,
                                           CPoint2i ptPosition, const CIntList& listIndices,
                                           CPoint2i ptList, CPoint2i ptPicture, CPoint2i ptPerson,
                                           CPoint2i ptText, const char* pszTag, CPerson* pPerson,
                                           int32_t nContext, bool bMediumPortrait, bool bContext)
    : CDDDialog(pszBackground, ptPosition, 0, DIALOG_TYPE_CLICKABLE_IMAGE, false),
      m_pPerson(pPerson),
      m_nContext(nContext),
      m_bContext(bContext) {
  SetPicturePath(pszPicture);
  CDDDlgClickableImage::LayoutListPicturePersonTagText(listIndices, ptList, pszTag, ptPerson,
                                                       ptPicture, ptText, bMediumPortrait);
}

CDDDlgClickableImage::CDDDlgClickableImage(const char* pszBackground, const char* pszPicture,
                                           CPoint2i ptPosition, const CIntList& listIndices,
                                           CPoint2i ptList, CPoint2i ptPicture, CPoint2i ptPerson,
                                           CPoint2i ptText, int32_t nTextIndex, CPerson* pPerson,
                                           int32_t nContext, bool bMediumPortrait, bool bContext)
    : CDDDialog(pszBackground, ptPosition, 0, DIALOG_TYPE_CLICKABLE_IMAGE, false),
      m_pPerson(pPerson),
      m_nContext(nContext),
      m_bContext(bContext) {
  SetPicturePath(pszPicture);
  CDDDlgClickableImage::LayoutListPicturePersonIndexText(listIndices, ptList, nTextIndex, ptPerson,
                                                         ptPicture, ptText, bMediumPortrait);
}

// ---- building blocks ----

void CDDDlgClickableImage::SetPicturePath(const char* pszPicture) {
  // A null path is stored as an empty one, and a path longer than the buffer is cut but still
  // terminated.
  std::snprintf(m_szPicture, sizeof m_szPicture, "%s", pszPicture ? pszPicture : "");
}

CPoint2i CDDDlgClickableImage::TextPosition(CPoint2i pt) {
  // Only the exact pair (-1, -1) asks for the default place (5, 20); a point such as (-1, 30) is
  // used as given.
  return pt == CPoint2i(-1, -1) ? CPoint2i(5, 20) : pt;
}

void CDDDlgClickableImage::AddStamp() {
  // Adds nothing outside the stamp variant, so layouts can call it without a test of their own.
  if (DLG_IsStampVariant()) DLG_AddStampIcon(this, 6, 6);
}

CDDSprite* CDDDlgClickableImage::AddPicture(CPoint2i ptPicture, int32_t z) {
  // The sprite is kept in the member as well as returned, because SizeMainText later takes its
  // width and height from it.
  m_pPictureSprite = NewSprite3(m_szPicture, kPictureID, kPictureID, 1, 1, ptPicture.m_nX,
                                ptPicture.m_nY, z, true);
  return m_pPictureSprite;
}

void CDDDlgClickableImage::AddMediumPortrait(CPoint2i ptPerson) {
  // A missing person means no portrait, and the rest of the layout goes on.
  if (!m_pPerson) return;
  const std::string strPath = DLG_PortraitOfSize(m_pPerson->GetPortraitFileName(), "%sMedium.bmp");
  NewSprite3WithText(strPath.c_str(), m_pPerson->GetDisplayName(), 0, 0, kPortraitFont, 1, 1,
                     ptPerson.m_nX, ptPerson.m_nY, -1, false, CPoint2i(-1, -1), true);
}

void CDDDlgClickableImage::AddPerson(CPoint2i ptPerson, bool bMediumPortrait) {
  if (bMediumPortrait)
    AddMediumPortrait(ptPerson);
  else
    GAME_AddPersonStatusIcons(this, m_pPerson, ptPerson, 0, nullptr, 510, 617);
}

// Fits a text block to the picture: a picture 400 wide gives a text width of 345. Without a block
// or a recorded picture nothing changes, and the text keeps the size it was created with.
void CDDDlgClickableImage::SizeMainText(CTextBlock* pBlock, bool bHeight) {
  if (!pBlock || !m_pPictureSprite) return;
  pBlock->m_nWidth = m_pPictureSprite->m_nWidth - 55;
  // When bHeight is false the block keeps its own height and only the width follows the picture.
  if (bHeight) pBlock->m_nHeight = m_pPictureSprite->m_nHeight;
  pBlock->m_nZ = DLG_TOP_Z;
  // Has to come after the new width is set, so that the lines are broken for that width and not
  // for the template's.
  WrapTextBlock(pBlock, true);
}

// Stacks the paragraphs downwards, each placed by the measured height of those before it. From y
// 20 with gap 10, heights of 30 and 45 put the first three blocks at 20, 60 and 115.
void CDDDlgClickableImage::AddParagraphs(const std::vector<const CTextBlock*>& templates,
                                         CPoint2i ptStart, int nGap, int32_t z) {
  int y = ptStart.m_nY;
  for (size_t p = 0; p < templates.size(); ++p) {
    // A null entry takes up no height and no gap, but its number is used up: with entries 0 and 2
    // present, the blocks get IDs 0 and 2.
    if (!templates[p]) continue;
    CTextBlock* pBlock = NewTextBlockLike(static_cast<int32_t>(p), templates[p], {ptStart.m_nX, y});
    // A negative z leaves the depth that the new block already has.
    if (z >= 0) pBlock->m_nZ = z;
    y += GAME_GetTextSize(pBlock, -1, true).m_nCY + nGap;
  }
}

// ---- layouts ----

int CDDDlgClickableImage::Init() {
  // The stamp needs two conditions here: the caller's flag, and the variant test inside AddStamp.
  // The tag, list and person layouts call AddStamp without looking at m_bStamp.
  if (m_bStamp) AddStamp();
  return 0;
}

int CDDDlgClickableImage::LayoutTagText(const char* pszTag, const char* pszBackground,
                                        CPoint2i ptText) {
  NewBackground(pszBackground);
  AddStamp();
  // An unknown tag is not an error: the dialog opens with its background and no text.
  if (const CTextBlock* pTemplate = DLG_GetTextBlockByTag(pszTag))
    NewTextBlockLike(0, pTemplate, TextPosition(ptText));
  return 0;
}

int CDDDlgClickableImage::LayoutTagList(const CStringList& listTags, CPoint2i ptStart) {
  AddStamp();
  AddParagraphs(TemplatesOf(listTags), ptStart, 10, -1);
  return 0;
}

int CDDDlgClickableImage::LayoutIndexList(const CIntList& listIndices, CPoint2i ptStart) {
  AddStamp();
  AddParagraphs(TemplatesOf(listIndices), ptStart, 20, -1);
  return 0;
}

int CDDDlgClickableImage::LayoutFramedPicture(const char* pszFrame, const char* pszTag,
                                              CPoint2i ptFrame, CPoint2i ptText,
                                              CPoint2i ptPicture) {
  // The picture comes before the text because SizeMainText does nothing until the picture sprite
  // is recorded. This layout adds no stamp.
  AddPicture(ptPicture, 100);
  NewSprite3(pszFrame, 0, 0, 1, 1, ptFrame.m_nX, ptFrame.m_nY, -1, false);
  if (const CTextBlock* pTemplate = DLG_GetTextBlockByTag(pszTag))
    SizeMainText(NewTextBlockLike(0, pTemplate, TextPosition(ptText)), true);
  return 0;
}

int CDDDlgClickableImage::LayoutPersonIndexText(CPoint2i ptPerson, int32_t nTextIndex,
                                                CPoint2i ptText, bool bMediumPortrait) {
  AddStamp();
  AddPerson(ptPerson, bMediumPortrait);
  // An index of -1 means no text, and an index without a template has the same result; the person
  // is shown either way.
  if (nTextIndex != -1)
    if (const CTextBlock* pTemplate = DLG_GetTextBlock(nTextIndex))
      NewTextBlockLike(0, pTemplate, TextPosition(ptText));
  return 0;
}

// Draws the person and then the tagged text, with one special case: the warrior monk message gets
// a second block as a label, placed by the measured height of the first.
int CDDDlgClickableImage::LayoutPersonTagText(CPoint2i ptPerson, const char* pszTag,
                                              CPoint2i ptText, bool bMediumPortrait) {
  AddStamp();
  AddPerson(ptPerson, bMediumPortrait);
  // This test also protects the strcmp below, which must not be given a null tag.
  if (!pszTag) return 0;
  const CTextBlock* pTemplate = DLG_GetTextBlockByTag(pszTag);
  if (!pTemplate) return 0;
  CTextBlock* pText = NewTextBlockLike(0, pTemplate, TextPosition(ptText));
  if (std::strcmp(pszTag, kWarriorMonkTag) == 0) {
    // The height is measured on the finished block, so the label moves with the length of the
    // text: a height of 60 puts it at y 65. Its ID 1001 keeps it apart from the main text, which
    // has ID 0.
    const int nHeight = GAME_GetTextSize(pText, -1, true).m_nCY;
    if (const CTextBlock* pLabel = DLG_GetTextBlockByTag(kWarriorMonkLabelTag))
      NewTextBlockLike(1001, pLabel, CPoint2i(135, nHeight + 5));
  }
  return 0;
}

int CDDDlgClickableImage::LayoutPicturePersonTagText(const char* pszTag, CPoint2i ptPerson,
                                                     CPoint2i ptPicture, CPoint2i ptText,
                                                     bool bMediumPortrait) {
  AddStamp();
  AddPicture(ptPicture, 100);
  // The person is optional here, for both the portrait and the icons.
  if (m_pPerson) AddPerson(ptPerson, bMediumPortrait);
  if (const CTextBlock* pTemplate = DLG_GetTextBlockByTag(pszTag))
    SizeMainText(NewTextBlockLike(0, pTemplate, TextPosition(ptText)), true);
  return 0;
}

// Combines a column of paragraphs with a picture, a person and a main text. The medium portrait
// form and the status icon form differ in stamp, picture depth and text height, so a change to one
// branch does not carry over to the other.
int CDDDlgClickableImage::LayoutListPicturePersonIndexText(const CIntList& listIndices,
                                                           CPoint2i ptList, int32_t nTextIndex,
                                                           CPoint2i ptPerson, CPoint2i ptPicture,
                                                           CPoint2i ptText, bool bMediumPortrait) {
  AddParagraphs(TemplatesOf(listIndices), ptList, 20, -1);
  // The paragraphs use their list positions as IDs, so the count is the first free one: three
  // indices take 0 to 2 and the main text gets 3.
  const int32_t nMainID = listIndices.GetCount();
  const CTextBlock* pTemplate = nTextIndex == -1 ? nullptr : DLG_GetTextBlock(nTextIndex);
  if (bMediumPortrait) {
    // Calls the icon helper directly, so this stamp appears in every variant and at (9, 9), while
    // AddStamp tests the variant and uses (6, 6).
    DLG_AddStampIcon(this, 9, 9);
    AddPicture(ptPicture, 100);
    AddMediumPortrait(ptPerson);
    // Passes false, so the text keeps its own height; the other branch stretches it to the
    // picture's height.
    if (pTemplate) SizeMainText(NewTextBlockLike(nMainID, pTemplate, TextPosition(ptText)), false);
  } else {
    AddStamp();
    AddPicture(ptPicture, 1);
    GAME_AddPersonStatusIcons(this, m_pPerson, ptPerson, 0, nullptr, 510, 617);
    if (pTemplate) SizeMainText(NewTextBlockLike(nMainID, pTemplate, TextPosition(ptText)), true);
  }
  return 0;
}

int CDDDlgClickableImage::LayoutListPicturePersonTagText(const CIntList& listIndices,
                                                         CPoint2i ptList, const char* pszTag,
                                                         CPoint2i ptPerson, CPoint2i ptPicture,
                                                         CPoint2i ptText, bool bMediumPortrait) {
  // The paragraphs are set closer together than in the index text layout, with a gap of 3 instead
  // of 20, and get an explicit depth of 100.
  AddParagraphs(TemplatesOf(listIndices), ptList, 3, 100);
  const int32_t nMainID = listIndices.GetCount();
  const CTextBlock* pTemplate = DLG_GetTextBlockByTag(pszTag);
  if (bMediumPortrait) {
    DLG_AddStampIcon(this, 9, 9);
    AddPicture(ptPicture, 100);
    if (m_pPerson) AddMediumPortrait(ptPerson);
  } else {
    AddStamp();
    AddPicture(ptPicture, 1);
    GAME_AddPersonStatusIcons(this, m_pPerson, ptPerson, 0, nullptr, 510, 617);
  }
  // Shared by both branches, so here the main text takes the picture's height with either kind of
  // portrait. It must stay after them, because each one records the picture.
  if (pTemplate) SizeMainText(NewTextBlockLike(nMainID, pTemplate, TextPosition(ptText)), true);
  return 0;
}

// ---- messages ----

int CDDDlgClickableImage::SpecificHandleMessage(plat::HWND hwnd, UINT nMessage, WPARAM wParam,
                                                LPARAM lParam, bool* pbPass) {
  // The flag is optional, so every write to it is guarded. It starts as false, meaning the message
  // stays with this dialog, and passOn turns it to true.
  if (pbPass) *pbPass = false;
  // Gives the message to the default window procedure and returns its result, so neither the
  // closing rules nor the base class sees it.
  auto passOn = [&]() {
    if (pbPass) *pbPass = true;
    return static_cast<int>(plat::DefWindowProc(hwnd, nMessage, wParam, lParam));
  };
  const bool bClick = nMessage == plat::WM_LBUTTONDOWN || nMessage == plat::WM_RBUTTONDOWN;
  if (m_bPassMessagesOn) return passOn();
  // A dialog that takes only inside clicks lets keys through as well, so Escape does not close it.
  if (m_bClicksInsideOnly && !bClick) return passOn();
  // For a key message lParam carries key data and not a position, so messages other than clicks
  // get a point far off the screen in place of a decoded one.
  const CPoint2i pt = bClick ? DLG_MousePoint(lParam) : CPoint2i(-1000, -1000);
  // All four edges count as inside: with left 100 and right 300, both x 100 and x 300 are hits.
  const bool bInside = pt.m_nX >= m_rect.m_nLeft && pt.m_nX <= m_rect.m_nRight &&
                       pt.m_nY >= m_rect.m_nTop && pt.m_nY <= m_rect.m_nBottom;
  if (m_bClicksInsideOnly && !bInside) return passOn();
  // Key code 27 is Escape, which closes the dialog even without m_bCloseOnAnyKey. With
  // m_bCloseOnClick a left click anywhere closes it, while m_bCloseOnClickInside needs the point
  // within the rectangle. The right button has its own flag and no position test here.
  if ((nMessage == plat::WM_KEYDOWN && (m_bCloseOnAnyKey || (wParam & 0xFF) == 27)) ||
      (nMessage == plat::WM_LBUTTONDOWN &&
       (m_bCloseOnClick || (m_bCloseOnClickInside && bInside))) ||
      (nMessage == plat::WM_RBUTTONDOWN && m_bCloseOnRightClick))
    m_bCloseRequested = true;
  // Closing is only requested above; the base class still handles the same message, and its result
  // is the one returned.
  return CDDDialog::SpecificHandleMessage(hwnd, nMessage, wParam, lParam, pbPass);
}
