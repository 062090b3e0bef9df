#include "screens/ScreenSession.h"

#include <cstdlib>
#include <system_error>

#include "app/GameMain.h"
#include "campaigndlg/CampaignDlgTypes.h"
#include "engine2d/render/Renderer.h"
#include "engine2d/text/FontManager.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/containers/StrToIntMap.h"
#include "platform/Clock.h"
#include "sampledata/AfterBattleFiles.h"
#include "sampledata/CampaignDialogFiles.h"
#include "sampledata/CampaignRoadFiles.h"
#include "sampledata/DialogFiles.h"
#include "sampledata/MenuFiles.h"
#include "sampledata/MultiplayerFiles.h"
#include "sampledata/SampleData.h"
#include "sampledata/StartScreenFiles.h"
#include "screens/ScreenCheck.h"
#include "screens/ShotRenderer.h"
#include "shell/FileDefs.h"
#include "shell/FontTables.h"
#include "shell/OptionsInfo.h"

namespace fs = std::filesystem;

namespace screens {

CScreenSession::CScreenSession() = default;

CScreenSession::~CScreenSession() { Stop(); }

bool CScreenSession::Start(const std::string& data, const std::string& shots, std::string* error) {
  std::error_code ec;
  m_data = fs::absolute(data, ec);
  if (ec || !fs::is_directory(m_data)) {
    *error = data + " is no folder";
    return false;
  }
  fs::path shotsPath;
  if (!shots.empty()) {
    shotsPath = fs::absolute(shots, ec);
    fs::create_directories(shotsPath, ec);
    if (ec) {
      *error = "cannot make " + shots;
      return false;
    }
  }
  char name[] = "/tmp/dravolen-screens-XXXXXX";
  if (!mkdtemp(name)) {
    *error = "cannot make a scratch folder";
    return false;
  }
  m_scratch = name;
  // The pictures a variant lacks are drawn into the scratch copy, never into the data folder.
  if (!sampledata::MirrorDataSet(m_data.string(), m_scratch.string(), nullptr, error)) {
    *error = "cannot link the data folder: " + *error;
    return false;
  }
  m_oldWorkingFolder = fs::current_path(ec);
  fs::current_path(m_scratch, ec);
  if (ec) {
    *error = "cannot enter the scratch folder";
    return false;
  }

  m_bStarted = true;
  m_dwOldFlags = g_dwGameFlags;
  g_dwGameFlags = 0;
  GAME_SetBuildGameFlags();
  m_dwBuildFlags = g_dwGameFlags;
  GAME_ReadLocalTexts();
  GAME_LoadFonts();
  g_pOptions = new COptionsInfo;
  m_pRenderer = std::make_unique<CShotRenderer>(1024, 768);
  g_pRenderer = m_pRenderer.get();
  plat::SetTestClock(1000);
  m_pCheck = std::make_unique<CScreenCheck>(1024, 768);
  m_pRun = std::make_unique<CScreenRun>(*m_pRenderer, *m_pCheck, shotsPath.string());
  return true;
}

bool CScreenSession::RunVariant(EGameVariant v, const std::string& filter,
                                const std::vector<std::string>& skipped,
                                std::vector<SScreenResult>* results, std::string* error) {
  if (!m_bStarted) {
    *error = "the session has not started";
    return false;
  }
  g_dwGameFlags = m_dwBuildFlags;
  SetVariantFlag(v);
  if (!ProvideVariantPictures(v, error)) {
    *error = std::string("cannot draw the ") + VariantName(v) + " pictures: " + *error;
    return false;
  }
  *results = m_pRun->RunVariant(v, filter, skipped);
  return true;
}

bool CScreenSession::ProvideVariantPictures(EGameVariant v, std::string* error) {
  // A variant keeps its files in a folder of its own, or (Irda) in the top folders. Neither the
  // top "data" and "images" folders tell (they hold files every variant reads: the event tables,
  // the common dialog pictures), nor the top "sound" folder (the campaign screen's sounds), nor a
  // variant's own folder (a set may hold only the campaign's pictures of a variant there), nor
  // its menu's pictures alone (a set may hold only what one road of a variant reads, such as the
  // tournament's); the menu's and the multiplayer screens' pictures together do.
  std::string top = FILE_AddVariantFolder("images");
  top = top.substr(0, top.find_first_of("\\/"));
  const std::string prefix = v == EGameVariant::Irda ? "" : top + "/";
  auto has = [&](const char* lower, const char* upper) {
    return fs::exists(m_data / (prefix + lower)) || fs::exists(m_data / (prefix + upper));
  };
  if (has("images/menu", "Images/menu") && has("images/multi", "Images/multi")) return true;
  // The after-battle pictures first: the dialogs' question buttons are its OK and Cancel
  // buttons too, and the dialogs' own drawing of them (keyed by a dark colour the question
  // dialogs need) is the one that stays.
  return sampledata::WriteAfterBattlePictures(".", error) &&
         sampledata::WriteMenuPictures(".", error) &&
         sampledata::WriteDialogPictures(".", error) &&
         sampledata::WriteCampaignDialogPictures(".", error) &&
         // The help viewer is opened on the campaign map's pages only (drawing all is most of
         // what a variant's pictures cost).
         sampledata::WriteHelpPagesOfContext(".", HELP_CONTEXT_WORLD_MAP, error) &&
         sampledata::WriteSampleSavedSlots(".", error) &&
         // The slot on the eve of a battle: the engagement's dialogs are reached from it.
         sampledata::WriteSampleEngagementSlot(".", error) &&
         sampledata::WriteStartScreenPictures(".", error) &&
         sampledata::WriteCampaignRoadPictures(".", error) &&
         (v != EGameVariant::Ulvo || sampledata::WriteMissionCampaignPictures(".", error)) &&
         sampledata::WriteMultiplayerPictures(".", error);
}

void CScreenSession::Stop() {
  m_pRun.reset();
  m_pCheck.reset();
  if (m_bStarted) {
    plat::ReleaseTestClock();
    g_pRenderer = nullptr;
    m_pRenderer.reset();
    g_FontManager.RemoveAllFonts(true);
    g_FontManager.RemoveAllFontFiles();
    delete g_pOptions;
    g_pOptions = nullptr;
    delete g_pLocalTextManager;
    g_pLocalTextManager = nullptr;
    delete g_pTextDefsMap;
    g_pTextDefsMap = nullptr;
    g_dwGameFlags = m_dwOldFlags;
    m_bStarted = false;
  }
  std::error_code ec;
  if (!m_oldWorkingFolder.empty()) fs::current_path(m_oldWorkingFolder, ec);
  if (!m_scratch.empty()) fs::remove_all(m_scratch, ec);  // links are removed, not followed
  m_scratch.clear();
}

}  // namespace screens
