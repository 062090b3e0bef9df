// Shared set-up of the dialog tests: one sample folder per suite (the dialog pictures, the
// localised texts and the fonts written by the sample-data tool, then read as the game reads
// them), the Brask build's flags with a way to run the other variants, a stepped clock, the log
// read as it grows, and window messages sent as a person would cause them.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine2d/image/MyImage.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/scene/DDDialog.h"
#include "engine2d/text/FontManager.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/containers/StrToIntMap.h"
#include "foundation/geometry/Rect2i.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/WinMessages.h"
#include "sampledata/DialogFiles.h"
#include "sampledata/FontFiles.h"
#include "sampledata/LocalTextFiles.h"
#include "shell/FileDefs.h"
#include "shell/FontTables.h"
#include "shell/GameFlags.h"
#include "shell/NameLookup.h"
#include "shell/ScreenModes.h"
#include "support/SampleSet.h"
#include "support/StubRenderer.h"
#include "support/TempWorkDir.h"
#include "support/Variants.h"

// A renderer that composes into its own image buffer of the screen's size, so that a test can
// read back what a dialog draws.
class BufferRenderer : public CStubRenderer {
 public:
  BufferRenderer(int w, int h) {
    m_pImageBuffer = new CMyImage;
    EXPECT_TRUE(m_pImageBuffer->Create(h, w, w * 3, IMGFMT_BGR24));
    m_bOwnsImageBuffer = true;
    m_nWidth = w;
    m_nHeight = h;
    SetScreenRect();
  }
  HRESULT DrawImageBuffer() override { return S_OK; }
  // The pixels of the rectangle (screen coordinates, clipped to the buffer), row by row.
  std::vector<uint32_t> Pixels(const CRect2i& rc) const {
    std::vector<uint32_t> out;
    for (int y = std::max(0, rc.m_nTop); y < std::min(m_nHeight, rc.m_nBottom); ++y)
      for (int x = std::max(0, rc.m_nLeft); x < std::min(m_nWidth, rc.m_nRight); ++x)
        out.push_back(m_pImageBuffer->GetPixelColor(x, y));
    return out;
  }
  // Composes the dialog alone over a black screen.
  void Compose(CDDDialog& d) {
    for (int y = 0; y < m_nHeight; ++y)
      for (int x = 0; x < m_nWidth; ++x) m_pImageBuffer->SetPixel(x, y, 0);
    RenderDialog(&d);
  }
  // The pixels where the sprite's picture is opaque that the text block changes: 0 when the
  // sprite hides the text, or the text does not reach it.
  int TextPixelsOverSprite(CDDDialog& d, int32_t nTextID, int32_t nSpriteID) {
    CTextBlock* pText = d.GetTextBlock(nTextID);
    const CDDSprite* pSprite = d.GetSprite(nSpriteID);
    if (!pText || !pSprite) return 0;
    const CRect2i rc(pSprite->m_nX, pSprite->m_nY, pSprite->m_nX + pSprite->m_nWidth,
                     pSprite->m_nY + pSprite->m_nHeight);
    Compose(d);
    const std::vector<uint32_t> with = Pixels(rc);
    pText->m_dwFlags |= RF_HIDDEN;
    Compose(d);
    pText->m_dwFlags &= ~RF_HIDDEN;
    const std::vector<uint32_t> without = Pixels(rc);
    int n = 0;
    size_t i = 0;
    for (int y = rc.m_nTop; y < rc.m_nBottom; ++y)
      for (int x = rc.m_nLeft; x < rc.m_nRight; ++x, ++i)
        if (i < with.size() && !pSprite->PtIsTransparent(x - rc.m_nLeft, y - rc.m_nTop) &&
            with[i] != without[i])
          ++n;
    return n;
  }
};

class DialogTest : public ::testing::Test {
 public:
  static void SetUpTestSuite() {
    s_pDir = std::make_unique<TempWorkDir>();
    g_dwGameFlags = 0;
    g_dwGameFlags2 = 0;
    GAME_SetBuildGameFlags();
    std::string error;
    if (s_bWholeSet) {
      CopySampleSet(s_pDir->Path());
    } else {
      ASSERT_TRUE(sampledata::WriteDialogFiles(s_pDir->Path(), &error)) << error;
      ASSERT_TRUE(sampledata::WriteLocalTextFiles(s_pDir->Path(), &error)) << error;
      ASSERT_TRUE(sampledata::WriteFontFiles(s_pDir->Path(), &error)) << error;
    }
    s_pManager = std::make_unique<CLocalTextManager>(sampledata::kLocalTextBlocks);
    g_pLocalTextManager = s_pManager.get();
    GAME_ReadTextDefs(&s_defs);
    GAME_BuildCityNameMap(&s_city);
    GAME_BuildNationNameMap(&s_nation);
    GAME_BuildPersonNameMap(&s_person);
    GAME_BuildSpecialItemNameMap(&s_item);
    s_pManager->SetTextDefsMap(&s_defs);
    s_pManager->SetCityNameMap(&s_city);
    s_pManager->SetNationNameMap(&s_nation);
    s_pManager->SetPersonNameMap(&s_person);
    s_pManager->SetSpecialItemNameMap(&s_item);
    GAME_RegisterFontNames();
    s_pManager->Read(FILE_GetFileName(10009).c_str(), 0);
    GAME_LoadFonts();  // the paths of the Brask build, kept for every variant
  }
  static void TearDownTestSuite() {
    g_FontManager.RemoveAllFonts(true);
    g_FontManager.RemoveAllFontFiles();
    g_pLocalTextManager = nullptr;
    s_pManager.reset();
    for (CStrToIntMap* p : {&s_defs, &s_city, &s_nation, &s_person, &s_item}) p->RemoveAll();
    s_pDir.reset();
    g_dwGameFlags = 0;
    g_dwGameFlags2 = 0;
  }

 protected:
  void SetUp() override {
    g_dwGameFlags = 0;
    g_dwGameFlags2 = 0;
    GAME_SetBuildGameFlags();
    g_nLogThreshold = 75;
    EXPECT_EQ(OpenLogFile("result.txt"), S_OK);
    NewLog();
    plat::SetTestClock(1000);
    SeedRandomStream(0, 12345);
  }
  void TearDown() override {
    plat::ReleaseTestClock();
    CloseLogFile();
    g_nLogThreshold = 101;
    g_dwGameFlags = 0;
    g_dwGameFlags2 = 0;
  }

  static void SetVariant(EGameVariant v) { SetVariantFlag(v); }
  // Writes the dialog pictures behind the running variant's folder too.
  static void WriteVariantPictures() {
    std::string error;
    ASSERT_TRUE(sampledata::WriteDialogPictures(s_pDir->Path(), &error)) << error;
  }

  // The stamp picture drawn at the size (the sample's when 0): a large one reaches under the
  // dialogs' texts.
  static void WriteStamp(int nSize) {
    for (sampledata::DialogPicture pic : sampledata::DialogPictures()) {
      if (pic.path.find("cmn_icon_stamp") == std::string::npos) continue;
      if (nSize > 0) pic.cellWidth = pic.cellHeight = nSize;
      std::string error;
      ASSERT_TRUE(sampledata::WritePicture(s_pDir->Path(), pic, &error)) << error;
    }
  }

  // What the log received since the last call.
  std::string NewLog() {
    std::ifstream in(s_pDir->Path() + "/result.txt", std::ios::binary);
    in.seekg(0, std::ios::end);
    std::streamoff size = in.tellg();
    if (size < m_nLogSeen) m_nLogSeen = 0;
    std::string fresh(static_cast<size_t>(size > m_nLogSeen ? size - m_nLogSeen : 0), '\0');
    in.seekg(m_nLogSeen);
    in.read(fresh.data(), static_cast<std::streamsize>(fresh.size()));
    m_nLogSeen = size > 0 ? size : 0;
    return fresh;
  }

  // The screen-mode list of the display ({width, height} pairs) and the current entry.
  static void SetScreenModes(const std::vector<std::pair<int, int>>& modes, int current) {
    for (int i = 0; i < g_nScreenModeCount; ++i) delete[] g_ppScreenModes[i];
    delete[] g_ppScreenModes;
    g_ppScreenModes = nullptr;
    g_nScreenModeCount = static_cast<int>(modes.size());
    if (!modes.empty()) {
      g_ppScreenModes = new int32_t*[modes.size()];
      for (size_t i = 0; i < modes.size(); ++i)
        g_ppScreenModes[i] = new int32_t[2]{modes[i].first, modes[i].second};
    }
    g_nCurrentScreenMode = current;
  }

  static LPARAM At(CPoint2i pt) {
    return plat::MAKELPARAM(static_cast<WORD>(pt.m_nX), static_cast<WORD>(pt.m_nY));
  }
  static int Send(CDDDialog& d, UINT msg, WPARAM wp, LPARAM lp) {
    bool pass = false;
    return d.HandleMessage(nullptr, msg, wp, lp, &pass);
  }
  static bool Passes(CDDDialog& d, UINT msg, CPoint2i pt) {
    bool pass = false;
    d.HandleMessage(nullptr, msg, 0, At(pt), &pass);
    return pass;
  }
  static void Down(CDDDialog& d, CPoint2i pt) { Send(d, plat::WM_LBUTTONDOWN, 0, At(pt)); }
  static void Up(CDDDialog& d, CPoint2i pt) { Send(d, plat::WM_LBUTTONUP, 0, At(pt)); }
  static void Click(CDDDialog& d, CPoint2i pt) {
    Send(d, plat::WM_MOUSEMOVE, 0, At(pt));
    Down(d, pt);
    Up(d, pt);
  }
  static void Type(CDDDialog& d, const std::string& text) {
    for (char c : text) Send(d, plat::WM_CHAR, static_cast<unsigned char>(c), 0);
  }
  // The middle of a sprite on the screen.
  static CPoint2i Centre(const CDDSprite* p) {
    return p ? CPoint2i(p->m_nX + p->m_nWidth / 2, p->m_nY + p->m_nHeight / 2) : CPoint2i(-1, -1);
  }
  static CPoint2i Centre(const CDDDialog& d, int32_t nSpriteID) {
    return Centre(d.GetSprite(nSpriteID));
  }
  // The caption a button shows now.
  static std::u16string CaptionOf(const CDDDialog& d, int32_t nID) {
    const CDDSprite* p = d.GetSprite(nID);
    return p && p->m_pCaption ? std::u16string(p->m_pCaption->GetText()) : u"<none>";
  }
  // Picture load faults the log holds.
  static bool HasLoadError(const std::string& log) {
    return log.find("Failed to create background") != std::string::npos ||
           log.find("loading image") != std::string::npos;
  }
  // Text blocks asked for by a tag the sample texts do not hold.
  static bool HasMissingText(const std::string& log) {
    return log.find("Text Block with tag") != std::string::npos;
  }
  static const std::string& Folder() { return s_pDir->Path(); }

  std::streamoff m_nLogSeen = 0;

  static inline bool s_bWholeSet = false;  // the suite copies the whole sample set
  static inline std::unique_ptr<TempWorkDir> s_pDir;
  static inline std::unique_ptr<CLocalTextManager> s_pManager;
  static inline CStrToIntMap s_defs, s_city, s_nation, s_person, s_item;
};

// A suite on the whole sample set: every picture, text and font a screen reads.
class WholeSampleSetTest : public DialogTest {
 public:
  static void SetUpTestSuite() {
    s_bWholeSet = true;
    DialogTest::SetUpTestSuite();
  }
  static void TearDownTestSuite() {
    DialogTest::TearDownTestSuite();
    s_bWholeSet = false;
  }
};
