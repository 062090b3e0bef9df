// Shared set-up of the campaign dialog tests: the whole written sample set in a folder of the
// suite's own (help pages, pop-up pictures, texts and fonts as the tool writes them), the
// variants' own pictures on demand, a sound system without output (the help viewer's arrival
// sound), and the screen-mode list of a battle run at another resolution.
#pragma once

#include <cstdio>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "dialogs/DialogParts.h"
#include "dialogs/DialogTestSupport.h"
#include "engine2d/text/TextFitting.h"
#include "persons/Person.h"
#include "platform/SoundDevice.h"
#include "sampledata/CampaignDialogFiles.h"
#include "shell/DDMode.h"
#include "shell/ModeIds.h"
#include "shell/ScreenModes.h"
#include "shell/SoundX.h"

class CampaignDlgTest : public DialogTest {
 public:
  static void SetUpTestSuite() {
    s_bWholeSet = true;
    s_written = {EGameVariant::Brask};
    DialogTest::SetUpTestSuite();
  }
  static void TearDownTestSuite() {
    DialogTest::TearDownTestSuite();
    s_bWholeSet = false;
  }

 protected:
  void SetUp() override {
    DialogTest::SetUp();
    plat::SoundDevice::SetAutomaticOutput(false);
    m_pSound = std::make_unique<CSoundX>();
    ASSERT_EQ(m_pSound->Init(&m_nWindow, true), S_OK);
    g_pSoundX = m_pSound.get();
  }
  void TearDown() override {
    g_pSoundX = nullptr;
    m_pSound->FreeAllSounds();
    m_pSound.reset();
    plat::SoundDevice::SetAutomaticOutput(true);
    SetScreenModes({}, 0);
    g_nCurrentModeId = 0;
    g_pRenderer = nullptr;
    DialogTest::TearDown();
  }

  // The variant's flags and its pictures in the suite's folder (written once a suite).
  static void UseVariant(EGameVariant v) {
    SetVariant(v);
    if (!s_written.insert(v).second) return;
    WriteVariantPictures();
    std::string error;
    ASSERT_TRUE(sampledata::WriteCampaignDialogPictures(Folder(), &error)) << error;
  }

  // A person whose names the sample texts hold.
  static void Name(CPerson& person) {
    std::snprintf(person.m_szFullName, sizeof person.m_szFullName, "Lieutenant");
    std::snprintf(person.m_szCommonName, sizeof person.m_szCommonName, "Lieutenant");
    std::snprintf(person.m_szOtherName, sizeof person.m_szOtherName, "Lieutenant");
    person.m_strShortName = "Lieutenant";
  }

  // One frame of the dialog after the clock moved on by ms.
  static void Frame(CDDDialog& d, uint32_t ms) {
    plat::StepTestClock(ms);
    d.Action();
  }

  static inline std::set<EGameVariant> s_written;  // variants whose pictures the folder holds
  std::unique_ptr<CSoundX> m_pSound;
  int m_nWindow = 0;  // stands for the main window
};
