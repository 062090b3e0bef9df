// One run of the screen check: a scratch folder that shows the data folder's entries through
// links and takes every write (the data folder is only read), the game's start-up without a
// window or sound (the build's texts and fonts, the options, a renderer that composes into its
// own buffer, the stepped clock), and for a variant the folder lacks, its pictures drawn by the
// sample data code. The end of the session puts the working folder and the game's globals back.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "screens/ScreenList.h"
#include "shell/GameFlags.h"

namespace screens {

class CScreenCheck;
class CShotRenderer;

class CScreenSession {
 public:
  CScreenSession();
  ~CScreenSession();
  CScreenSession(const CScreenSession&) = delete;
  CScreenSession& operator=(const CScreenSession&) = delete;

  // Pictures of the composed frames go to the shots folder when it is not empty. False, with the
  // reason, when the data folder is no folder or the scratch folder cannot be made.
  bool Start(const std::string& data, const std::string& shots, std::string* error);
  // The screens of the variant (see CScreenRun::RunVariant); false, with the reason, when the
  // variant's pictures cannot be drawn.
  bool RunVariant(EGameVariant v, const std::string& filter,
                  const std::vector<std::string>& skipped, std::vector<SScreenResult>* results,
                  std::string* error);

 private:
  // The variant's own pictures of the checked screens, unless the data folder has them.
  bool ProvideVariantPictures(EGameVariant v, std::string* error);
  void Stop();

  std::filesystem::path m_data;
  std::filesystem::path m_scratch;
  std::filesystem::path m_oldWorkingFolder;
  uint32_t m_dwBuildFlags = 0;
  uint32_t m_dwOldFlags = 0;
  bool m_bStarted = false;
  std::unique_ptr<CShotRenderer> m_pRenderer;
  std::unique_ptr<CScreenCheck> m_pCheck;
  std::unique_ptr<CScreenRun> m_pRun;
};

}  // namespace screens
