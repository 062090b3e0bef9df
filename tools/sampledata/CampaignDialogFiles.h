// Sample files of the campaign dialogs that the battle, deployment and after-battle screens open:
// the help pages of every help context (one or two full-screen JPEG pages each) and the viewer's
// page buttons, the battle pop-ups' backgrounds, the generic captain's portrait, the division
// orders' pictures, the division pop-up's morale-and-strength, health and fatigue bars, and the
// heads-cut table's panel, headers, rows, buttons and tiny portraits.
#pragma once

#include <string>
#include <vector>

#include "sampledata/DialogFiles.h"

namespace sampledata {

// Pages the sample set has of the help context (the help viewer counts the files).
int HelpPagesOfContext(int nContext);

// The pictures but the help pages, behind the running variant's folder where the game looks
// there.
std::vector<DialogPicture> CampaignDialogPictures();

// Writes the help pages of every context for the running variant under `dir`.
bool WriteHelpPages(const std::string& dir, std::string* error);
// The same for the pages of one help context only.
bool WriteHelpPagesOfContext(const std::string& dir, int nContext, std::string* error);
// Writes the pictures for the running variant under `dir` (tests of the other variants' layouts).
bool WriteCampaignDialogPictures(const std::string& dir, std::string* error);
// Writes the pages and the pictures for the Brask build under `dir`.
bool WriteCampaignDialogFiles(const std::string& dir, std::string* error);

}  // namespace sampledata
