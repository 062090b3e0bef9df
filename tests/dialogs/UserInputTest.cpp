/*
 * Drives the name prompt by key and mouse messages and checks the opener's buffer, which the
 * dialog edits in place, next to what it shows. Text block 0 is the question, 1 the typed text and
 * 2 the caret; sprites 0 and 1 are OK and Cancel, 2 is the field and 3 the stamp. Enter or OK
 * closes with m_bOK set, while Cancel closes without it and empties the buffer. Since the dialog
 * works on the caller's memory, each test declares its buffer before the dialog, so that it
 * outlives it.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "DialogTestSupport.h"
#include "dialogs/DDDlgUserInput.h"
#include "engine2d/text/GameFont.h"
#include "engine2d/text/TextFitting.h"

namespace {

class UserInputTest : public DialogTest {
 protected:
  // The save dialog's name prompt over the opener's buffer.
  std::unique_ptr<CDDDlgUserInput> Prompt(char* pszBuffer, int32_t nSize) {
    // The points are, in order, the dialog's corner, OK, Cancel, the question and the field, the
    // last four relative to the corner. The field thus starts at x = 213 + 50 = 263.
    const std::string bkgnd = FILE_GetFileName(3457);
    const std::string bar = FILE_AddVariantFolder("images\\cmn\\dlgUserInput_EntryBar.bmp");
    return std::make_unique<CDDDlgUserInput>(
        CPoint2i(213, 171), CPoint2i(333, 298), CPoint2i(433, 298), CPoint2i(65, 27),
        CPoint2i(50, 80), pszBuffer, nSize, "LOCALTEXT_Brask_OPTIONS_SAVE_SLOT_NAME_PROMPT",
        bkgnd.c_str(), bar.c_str());
  }
  static std::u16string Shown(const CDDDialog& d) { return d.GetTextBlockState(1).strText; }
  // Measures with font 0. The caret and tail checks hold only while the dialog draws its text in
  // that same font.
  static int Width(const char16_t* psz) {
    return GAME_GetStringSize(psz, FindOrLoadFont(g_FontManager, 0), 0).m_nCX;
  }
};

}  // namespace

TEST_F(UserInputTest, TypingEditsTheOpenersBufferAndRefusesFileNameCharacters) {
  // The dialog is told of 9 bytes only; the 4 behind them are a guard that shows a write past the
  // end.
  char buffer[9 + 4] = {};
  std::memset(buffer + 9, 'Z', 4);  // what lies past the opener's 9 bytes
  auto d = Prompt(buffer, 9);
  EXPECT_FALSE(HasLoadError(NewLog()));
  EXPECT_EQ(d->m_nType, 10);
  EXPECT_EQ(d->GetTextBlockState(0).strText, u"Name of the saved game:");
  EXPECT_EQ(d->GetSpriteState(2).nColumn, 1) << "the field shows its second cell";
  EXPECT_EQ(CaptionOf(*d, 0), u"OK");
  EXPECT_EQ(CaptionOf(*d, 1), u"Cancel");
  EXPECT_EQ(d->GetSpriteState(3).bExists, true) << "the stamp of the Brask variant";

  // Ten letters are left once the refused characters are gone. The first eight fill the buffer up
  // to its terminator, and i and j find no room.
  Type(*d, "a\\b/c?d|e>f<g:h*i\"j");
  EXPECT_STREQ(buffer, "abcdefgh") << "8 characters fit a buffer of 9";
  Type(*d, "k");
  EXPECT_STREQ(buffer, "abcdefgh");
  EXPECT_EQ(std::string(buffer + 9, 4), "ZZZZ");
  EXPECT_EQ(Shown(*d), u"abcdefgh");
  const CTextBlockState input = d->GetTextBlockState(1);
  EXPECT_EQ(d->GetTextBlockState(2).nX, input.nX + Width(u"abcdefgh"))
      << "the caret after the text";
  // The text starts 5 to the right of the field's left edge, at x = 268.
  EXPECT_EQ(input.nX, 213 + 50 + 5);

  Send(*d, plat::WM_CHAR, 8, 0);
  Send(*d, plat::WM_CHAR, 8, 0);
  EXPECT_STREQ(buffer, "abcdef");
  EXPECT_EQ(d->GetTextBlockState(2).nX, input.nX + Width(u"abcdef"));
  Send(*d, plat::WM_CHAR, 0x7F, 0);  // outside 32..126
  Send(*d, plat::WM_CHAR, 9, 0);
  EXPECT_STREQ(buffer, "abcdef");
  EXPECT_FALSE(d->IsCloseRequested());
}

TEST_F(UserInputTest, EnterCloseOnlyWithTextAndTheCaretBlinks) {
  char buffer[26] = {};
  auto d = Prompt(buffer, 26);
  EXPECT_FALSE(d->GetTextBlockState(2).bHidden);
  Send(*d, plat::WM_CHAR, 13, 0);
  EXPECT_TRUE(d->GetTextBlockState(2).bHidden) << "Enter hides the caret";
  EXPECT_FALSE(d->IsCloseRequested()) << "nothing typed";
  Down(*d, CPoint2i(5, 5));
  EXPECT_FALSE(d->GetTextBlockState(2).bHidden) << "a click shows it again";

  // Blinking: every 500 ms of the frame steps.
  d->Action();
  // Taken after a first frame, so the 500 ms are counted from a known state: 499 must change
  // nothing and 1 more must flip the caret.
  const bool first = d->GetTextBlockState(2).bHidden;
  plat::StepTestClock(499);
  d->Action();
  EXPECT_EQ(d->GetTextBlockState(2).bHidden, first);
  plat::StepTestClock(1);
  d->Action();
  EXPECT_NE(d->GetTextBlockState(2).bHidden, first);

  Type(*d, "Autumn");
  // A line feed is taken as Enter just as the carriage return 13 above.
  Send(*d, plat::WM_CHAR, 10, 0);
  EXPECT_TRUE(d->IsCloseRequested());
  EXPECT_TRUE(d->m_bOK);
  EXPECT_STREQ(buffer, "Autumn");
  // Escape after the prompt has been answered. Nothing is checked afterwards; the call only has to
  // return.
  Send(*d, plat::WM_KEYDOWN, 27, 0);
}

TEST_F(UserInputTest, ButtonsOkAndCancel) {
  char buffer[26] = "Old save";
  auto d = Prompt(buffer, 26);
  EXPECT_EQ(Shown(*d), u"Old save");
  Type(*d, "x");
  // Pressing ok and releasing on cancel answers nothing.
  Down(*d, Centre(*d, 0));
  // A button answers only when press and release both fall on it.
  Up(*d, Centre(*d, 1));
  EXPECT_FALSE(d->IsCloseRequested());
  Down(*d, Centre(*d, 1));
  Up(*d, Centre(*d, 1));
  EXPECT_TRUE(d->IsCloseRequested());
  EXPECT_FALSE(d->m_bOK);
  EXPECT_STREQ(buffer, "") << "cancel empties the opener's text";

  char other[26] = "Spring";
  auto e = Prompt(other, 26);
  Down(*e, Centre(*e, 0));
  Up(*e, Centre(*e, 0));
  EXPECT_TRUE(e->IsCloseRequested());
  EXPECT_TRUE(e->m_bOK);
  EXPECT_STREQ(other, "Spring");
}

TEST_F(UserInputTest, ATextWiderThanTheFieldShowsItsTail) {
  // The field is 300 wide: its text ends 10 short of the right edge.
  std::string wide(60, 'w');
  // With 80 bytes there is room for more than 60 letters, so the refusal below comes from the
  // width and not from the buffer's size.
  char buffer[80] = {};
  std::memcpy(buffer, wide.c_str(), wide.size());
  auto d = Prompt(buffer, 80);
  const CDDSprite* pField = d->GetSprite(2);
  const int limit = pField->m_nX + pField->m_nWidth - 10;
  const int x = d->GetTextBlockState(1).nX;
  EXPECT_EQ(Shown(*d), std::u16string(60, u'w')) << "the whole initial text until it is edited";
  Type(*d, "w");
  EXPECT_EQ(std::string(buffer), wide) << "a character that would end beyond the field is refused";
  Send(*d, plat::WM_CHAR, 8, 0);
  // All letters are the same, so substr(1) equals the text with its last letter removed: 59 of
  // them.
  EXPECT_EQ(std::string(buffer), wide.substr(1));
  const std::u16string shown = Shown(*d);
  EXPECT_LT(shown.size(), wide.size() - 1) << "only the tail is shown";
  EXPECT_LT(x + Width(shown.c_str()), limit);
  // Together with the line above this pins the tail to the longest that fits: it ends before the
  // limit, and one more w would reach it.
  EXPECT_GE(x + Width((u"w" + shown).c_str()), limit);
}

TEST_F(UserInputTest, IrdaPlainButtonsWithoutCaptionsAndAnUnterminatedBuffer) {
  SetVariant(EGameVariant::Irda);
  // No terminator on purpose. The dialog has to put one into the last byte, which costs the h.
  char buffer[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
  auto d = Prompt(buffer, 8);
  EXPECT_EQ(std::string(buffer), "abcdefg") << "the text ends inside the buffer";
  EXPECT_EQ(CaptionOf(*d, 0), u"<none>");
  EXPECT_EQ(CaptionOf(*d, 1), u"<none>");
  ASSERT_NE(d->GetImageSet(0), nullptr);
  EXPECT_EQ(d->GetImageSet(0)->m_nCols, 2);
  EXPECT_FALSE(static_cast<CDDCmdBtn*>(d->GetSprite(0))->m_bRollover);
  EXPECT_FALSE(d->GetSpriteState(3).bExists) << "no stamp in Irda";
  // Seven letters and the terminator already fill the 8 bytes.
  Type(*d, "i");
  EXPECT_EQ(std::string(buffer), "abcdefg");
  // No buffer at all, although a size of 10 is given: typing and backspace must not write through
  // the null pointer.
  CDDDlgUserInput none({0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, nullptr, 10, nullptr, "", "");
  Type(none, "abc");
  Send(none, plat::WM_CHAR, 8, 0);
  EXPECT_FALSE(none.IsCloseRequested());
}

TEST_F(UserInputTest, ThePromptShowsOverTheStampWhereverTheyMeet) {
  // Written before the dialog is built, so that the dialog shows this stamp.
  WriteStamp(64);  // reaches under the prompt's first word
  char buffer[9] = {};
  BufferRenderer screen(1024, 768);
  // The main menu's number prompt: its text at (50, 50), the stamp at (30, 25).
  const std::string bkgnd = FILE_GetFileName(3457);
  const std::string bar = FILE_AddVariantFolder("images\\cmn\\dlgUserInput_EntryBar.bmp");
  CDDDlgUserInput d(CPoint2i(213, 171), CPoint2i(330, 105), CPoint2i(440, 105), CPoint2i(50, 50),
                    CPoint2i(50, 80), buffer, 9, "LOCALTEXT_Brask_OPTIONS_SAVE_SLOT_NAME_PROMPT",
                    bkgnd.c_str(), bar.c_str());
  ASSERT_TRUE(d.GetSpriteState(3).bVisible);
  // Needs both things at once: the question and the stamp must overlap, and the question's pixels
  // must be the ones seen there. The text starts 20 to the right of the stamp's corner and 25
  // below it.
  EXPECT_GT(screen.TextPixelsOverSprite(d, 0, 3), 20);
  WriteStamp(0);
}
