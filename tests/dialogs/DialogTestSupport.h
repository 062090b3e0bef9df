// Shared set-up of the dialog tests: one sample folder per suite (the dialog pictures, the
// localised texts and the fonts written by the sample-data tool, then read as the game reads
// them), the Brask build's flags with a way to run the other variants, a stepped clock, the log
// read as it grows, and window messages sent as a person would cause them.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <memory>
#include <string>

#include "engine2d/scene/DDDialog.h"
#include "engine2d/text/FontManager.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/containers/StrToIntMap.h"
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
#include "support/SampleSet.h"
#include "support/TempWorkDir.h"
#include "support/Variants.h"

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
    s_pManager->Read(FILE_GetFileName(10009), 0);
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
