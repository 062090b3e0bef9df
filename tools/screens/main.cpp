// dravolen-screens: opens every landed 2D screen and dialog of every variant without a window,
// lets it come to rest and checks what a person would see. See kUsage.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "app/GameMain.h"
#include "engine2d/text/FontManager.h"
#include "engine2d/text/LocalTextManager.h"
#include "foundation/io/Log.h"
#include "platform/Clock.h"
#include "sampledata/DialogFiles.h"
#include "sampledata/MenuFiles.h"
#include "sampledata/StartScreenFiles.h"
#include "screens/ScreenCheck.h"
#include "screens/ScreenList.h"
#include "screens/ShotRenderer.h"
#include "shell/FileDefs.h"
#include "shell/FontTables.h"
#include "shell/GameFlags.h"
#include "shell/OptionsInfo.h"

namespace fs = std::filesystem;

namespace {

const char kUsage[] =
    "usage: dravolen-screens [--data DIR] [--shots DIR] [--variant NAME] [--screen TEXT]\n"
    "                        [--skip NAME]...\n"
    "\n"
    "Opens each landed screen and dialog of the game (intro, credits, exit, small menu, dual\n"
    "screen, main menu, options, load dialog and its delete question, number prompt, replay\n"
    "picker, formation-save prompt, loading screen) in every variant without a window, steps\n"
    "the clock until nothing moves, composes the frame at\n"
    "1024 x 768 and reports one line per finding:\n"
    "  - a picture or a text that falls outside the screen;\n"
    "  - two texts whose letters overlap;\n"
    "  - a visible picture drawn over a text that it does not carry.\n"
    "A text on its own plate, a marker over its panel and a dialog over the screen behind it are\n"
    "stacked on purpose and are no finding.\n"
    "\n"
    "  --data DIR     the game's data folder (default: the working folder); it is only read\n"
    "  --shots DIR    also writes each composed frame to DIR as VARIANT-SCREEN.bmp\n"
    "  --variant NAME only this variant (Irda, Ulvo, Brask, Pemra or Ozul)\n"
    "  --screen TEXT  only the screens whose name (\"Brask load\") contains TEXT\n"
    "  --skip NAME    leaves out the screen of that whole name (\"Irda load\"); may be repeated\n"
    "  --help         this text\n"
    "\n"
    "The data folder holds the pictures of the variant the game is built for; the pictures of\n"
    "the other variants, when it lacks them, are drawn by the sample data tool into a scratch\n"
    "folder. Exit code: 0 without findings, 1 with findings, 2 for a usage or set-up error.\n";

// A scratch folder that shows the data folder's entries through links and takes what this run
// writes, so the data folder itself is never changed.
class CScratchFolder {
 public:
  bool Make(const fs::path& data, std::string* error) {
    char name[] = "/tmp/dravolen-screens-XXXXXX";
    if (!mkdtemp(name)) {
      *error = "cannot make a scratch folder";
      return false;
    }
    m_path = name;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(data, ec)) {
      fs::create_symlink(fs::absolute(entry.path()), m_path / entry.path().filename(), ec);
      if (ec) break;
    }
    if (ec) *error = "cannot link the data folder: " + ec.message();
    return !ec;
  }
  ~CScratchFolder() {
    std::error_code ec;
    if (!m_path.empty()) fs::remove_all(m_path, ec);  // links are removed, not followed
  }
  const fs::path& Path() const { return m_path; }

 private:
  fs::path m_path;
};

// The variant's own pictures of the checked screens, unless the data folder has them: in a
// folder of the variant's own, or (Irda) in the top folders.
bool ProvideVariantPictures(EGameVariant v, const fs::path& data, std::string* error) {
  std::string top = FILE_AddVariantFolder("images");
  top = top.substr(0, top.find_first_of("\\/"));
  const std::vector<std::string> folders =
      v == EGameVariant::Irda ? std::vector<std::string>{"images", "Images", "data", "sound", "Sound"}
                              : std::vector<std::string>{top};
  for (const std::string& name : folders)
    if (fs::exists(data / name)) return true;
  return sampledata::WriteMenuPictures(".", error) &&
         sampledata::WriteDialogPictures(".", error) &&
         sampledata::WriteSampleSavedSlots(".", error) &&
         sampledata::WriteStartScreenPictures(".", error);
}

}  // namespace

int main(int argc, char** argv) {
  std::string data = ".", shots, variantName, filter;
  std::vector<std::string> skipped;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    const bool hasValue = i + 1 < argc;
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--data" && hasValue) {
      data = argv[++i];
    } else if (arg == "--shots" && hasValue) {
      shots = argv[++i];
    } else if (arg == "--variant" && hasValue) {
      variantName = argv[++i];
    } else if (arg == "--screen" && hasValue) {
      filter = argv[++i];
    } else if (arg == "--skip" && hasValue) {
      skipped.push_back(argv[++i]);
    } else {
      std::fprintf(stderr, "dravolen-screens: unknown argument %s\n\n%s", arg.c_str(), kUsage);
      return 2;
    }
  }
  std::vector<EGameVariant> variants = {EGameVariant::Irda, EGameVariant::Ulvo,
                                        EGameVariant::Brask, EGameVariant::Pemra,
                                        EGameVariant::Ozul};
  if (!variantName.empty()) {
    EGameVariant v;
    if (!screens::VariantOfName(variantName, &v)) {
      std::fprintf(stderr, "dravolen-screens: no variant %s\n", variantName.c_str());
      return 2;
    }
    variants = {v};
  }
  std::error_code ec;
  const fs::path dataPath = fs::absolute(data, ec);
  if (ec || !fs::is_directory(dataPath)) {
    std::fprintf(stderr, "dravolen-screens: %s is no folder\n", data.c_str());
    return 2;
  }
  fs::path shotsPath;
  if (!shots.empty()) {
    shotsPath = fs::absolute(shots, ec);
    fs::create_directories(shotsPath, ec);
    if (ec) {
      std::fprintf(stderr, "dravolen-screens: cannot make %s\n", shots.c_str());
      return 2;
    }
  }
  CScratchFolder scratch;
  std::string error;
  if (!scratch.Make(dataPath, &error)) {
    std::fprintf(stderr, "dravolen-screens: %s\n", error.c_str());
    return 2;
  }
  fs::current_path(scratch.Path(), ec);
  if (ec) {
    std::fprintf(stderr, "dravolen-screens: cannot enter the scratch folder\n");
    return 2;
  }

  // The game's start-up, without a window or sound: the texts and fonts of the build, the
  // options, a renderer that composes into its own buffer, and a clock that the run steps.
  GAME_SetBuildGameFlags();
  (void)OpenLogFile("result.txt");
  GAME_ReadLocalTexts();
  GAME_LoadFonts();
  g_pOptions = new COptionsInfo;
  screens::CShotRenderer renderer(1024, 768);
  g_pRenderer = &renderer;
  plat::SetTestClock(1000);
  screens::CScreenCheck check(1024, 768);
  screens::CScreenRun run(renderer, check, shotsPath.string());

  int findings = 0, shown = 0;
  const uint32_t buildFlags = g_dwGameFlags;
  for (EGameVariant v : variants) {
    g_dwGameFlags = buildFlags;
    screens::SetVariantFlag(v);
    if (!ProvideVariantPictures(v, dataPath, &error)) {
      std::fprintf(stderr, "dravolen-screens: cannot draw the %s pictures: %s\n",
                   screens::VariantName(v), error.c_str());
      return 2;
    }
    for (const screens::SScreenResult& r : run.RunVariant(v, filter, skipped)) {
      if (!r.shown) {
        std::printf("%s: not shown: %s\n", r.name.c_str(), r.why.c_str());
        continue;
      }
      ++shown;
      for (const std::string& line : r.findings) std::printf("%s\n", line.c_str());
      findings += static_cast<int>(r.findings.size());
    }
  }
  std::printf("%d screens checked, %d findings\n", shown, findings);

  plat::ReleaseTestClock();
  g_pRenderer = nullptr;
  g_FontManager.RemoveAllFonts(true);
  g_FontManager.RemoveAllFontFiles();
  delete g_pOptions;
  g_pOptions = nullptr;
  delete g_pLocalTextManager;
  g_pLocalTextManager = nullptr;
  CloseLogFile();
  return findings ? 1 : 0;
}
