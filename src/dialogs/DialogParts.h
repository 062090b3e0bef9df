// Pieces that the common dialogs build the same way: the standard button labels of the variant,
// the stamp icon, button captions copied from localised text blocks, text blocks found by tag,
// portrait file names of the other sizes, and the mouse point of a message.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/geometry/Point2i.h"
#include "platform/WinMessages.h"

class CDDCmdBtn;
class CDDDialog;
class CDDSprite;
class CTextBlock;

// Dialog type numbers of the common dialogs.
constexpr int32_t DIALOG_TYPE_OPTIONS = 0;
constexpr int32_t DIALOG_TYPE_SAVE_TACTIC_FORM = 1;
constexpr int32_t DIALOG_TYPE_CONFIRM = 2;
constexpr int32_t DIALOG_TYPE_CLICKABLE_IMAGE = 3;
constexpr int32_t DIALOG_TYPE_USER_INPUT = 10;
constexpr int32_t DIALOG_TYPE_MESSAGE_WITH_OPTIONS = 13;
constexpr int32_t DIALOG_TYPE_LOADING = 24;
constexpr int32_t DIALOG_TYPE_FILE_SELECTION = 25;
constexpr int32_t DIALOG_TYPE_CONFIRM_WITH_PORTRAIT = 46;
constexpr int32_t DIALOG_TYPE_CAPTURED_CITY_PERSONNEL = 53;
constexpr int32_t DIALOG_TYPE_CONTINUED_TEXT = 75;

// The depth that puts a dialog's sprite above everything else of the screen.
constexpr int32_t DLG_TOP_Z = 32767;

// The decimal digits of the number as wide text.
std::u16string DLG_Decimal(int32_t n);

// The standard button labels.
enum class EButtonLabel { Yes, Ok, No, Cancel };
// The tag of the label: the Ulvo key in the Ulvo variant (unless bStdOnly), the STD key otherwise.
const char* DLG_GetButtonLabelTag(EButtonLabel label, bool bStdOnly = false);

// The localised text block of the tag, or null without a tag (null or empty) or a text manager.
CTextBlock* DLG_GetTextBlockByTag(const char* pszTag);
// The localised text block of the index, or null.
CTextBlock* DLG_GetTextBlock(int32_t nIndex);

// A new caption block: a copy of the template (an empty block without one) with the id.
CTextBlock* DLG_CopyTextBlock(const CTextBlock* pTemplate, int32_t nID);
// Gives the button its pressed and normal caption (either may be null, both may be one block),
// the caption offset, and the captions the depth one above the button. The button shows its
// normal caption.
void DLG_SetButtonCaptions(CDDCmdBtn* pButton, CTextBlock* pPressed, CTextBlock* pNormal,
                           const CPoint2i& ptOffset);
// The standard label copied as the button's one caption (id nCaptionID, offset ptOffset).
void DLG_SetButtonLabel(CDDCmdBtn* pButton, const char* pszTag, int32_t nCaptionID,
                        const CPoint2i& ptOffset);

// Pemra, Brask or Ozul: the variants whose dialogs carry the stamp icon.
bool DLG_IsStampVariant();
// "images\cmn\cmn_icon_stamp.bmp" behind the variant folder as image set nSetID (one cell,
// colour key) and sprite nSpriteID at (30, 25), depth 1; the texts the dialog has so far are
// drawn above it.
CDDSprite* DLG_AddStampIcon(CDDDialog* pDialog, int32_t nSetID, int32_t nSpriteID);

// The portrait path less its last four characters (the ".bmp" ending) formatted with the size
// pattern ("%sMedium.bmp", "%sSmall.bmp", "%sMini.bmp").
std::string DLG_PortraitOfSize(const char* pszPortrait, const char* pszPattern);

// The point of a mouse message: low word x, high word y.
CPoint2i DLG_MousePoint(LPARAM lParam);
