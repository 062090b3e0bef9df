// dravolen-campaign: runs a campaign without a window and prints digests of its state.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

#include "campaign/CampaignData.h"
#include "campaign/CampaignDataList.h"
#include "campaign/CampaignEntry.h"
#include "campaign/CampaignSave.h"
#include "campaignsim/CampaignDigest.h"
#include "campaignsim/DiplomacyChanges.h"
#include "campaignsim/HeadlessCampaignHost.h"
#include "campaignturn/CampaignTurn.h"
#include "campaignturn/WrldMapLoader.h"
#include "foundation/io/Log.h"
#include "foundation/math/RandStream.h"
#include "sampledata/SampleCampaignIds.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace {
const char kUsage[] =
    "Usage: dravolen-campaign [options]\n"
    "\n"
    "Loads a campaign and runs campaign cycles (one calendar month each) without a window, every\n"
    "nation under the computer. The player's nation is asked the questions of its events, offers\n"
    "and visitors as in the game; they are answered after the cycle that asked them, in the order\n"
    "asked, by the --answer policy, and each is printed as a line\n"
    "  turn=<n> question=<text key> answer=<yes|no|option number>\n"
    "After the load and after every cycle it prints a digest of the\n"
    "whole campaign, one line per value:\n"
    "  turn=<n> <field>=<value>\n"
    "(the date, random streams 0 and 2, every nation, castle, person, world army, territory,\n"
    "special item and treaty; floating-point values exactly, in hexadecimal). Two runs of the\n"
    "same campaign must print the same lines; the first differing line names the turn and field.\n"
    "Between the digests, lines \"turn=<n> event=<text>\" tell what happened in the cycle:\n"
    "engagements, castles changing hands, nations ending or joining others, wars begun and\n"
    "ended, treaties signed and ended.\n"
    "\n"
    "Options:\n"
    "  --data DIR      the game's data folder (what dravolen-sampledata writes); default: .\n"
    "  --load FILE     a campaign list file; its only (or first) campaign is played;\n"
    "                  default: campaign 0 of the data folder's start master list, begun\n"
    "                  as a new campaign\n"
    "  --turns N       campaign cycles to run; default 24\n"
    "  --seed S        seed of the random streams and of the campaign's own draws; default:\n"
    "                  the campaign's own seed word\n"
    "  --random0 S     the state of random stream 0 after the seeding, for going on from a\n"
    "                  saved campaign as the run that saved it would have (the stream is not\n"
    "                  part of the saved campaign)\n"
    "  --save FILE     write the campaign after the last cycle as a campaign list file\n"
    "  --save-after N  write it after cycle N instead, then go on with the cycles\n"
    "  --answer A      how the player answers: yes, no, or an option number 1..4, which a\n"
    "                  yes/no question takes as yes; a multiple choice takes the option named,\n"
    "                  else its first; default yes\n"
    "  --help          this text\n";

bool ParseInt(const char* s, long long lo, long long hi, long long* out) {
  char* end = nullptr;
  const long long v = std::strtoll(s, &end, 10);
  if (!s[0] || *end || v < lo || v > hi) return false;
  *out = v;
  return true;
}

// A path given on the command line, made absolute before the program enters the data folder.
std::string Absolute(const char* path) {
  std::error_code ec;
  const std::filesystem::path p = std::filesystem::absolute(path, ec);
  return ec ? std::string(path) : p.string();
}
}  // namespace

int main(int argc, char** argv) {
  std::string strData = ".", strLoad, strSave;
  int nTurns = 24, nSaveTurn = -1;
  long long nSeed = -1, nRandom0 = -1;
  // The policy's answer: yes or no, and the option a multiple choice takes (0: its first).
  bool bAnswerYes = true;
  long long nAnswerOption = 0;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    const bool hasValue = i + 1 < argc;
    long long v = 0;
    if (!std::strcmp(a, "--data") && hasValue) {
      strData = argv[++i];
    } else if (!std::strcmp(a, "--load") && hasValue) {
      strLoad = Absolute(argv[++i]);
    } else if (!std::strcmp(a, "--save") && hasValue) {
      strSave = Absolute(argv[++i]);
    } else if (!std::strcmp(a, "--save-after") && hasValue && ParseInt(argv[i + 1], 0, 100000, &v)) {
      nSaveTurn = static_cast<int>(v);
      ++i;
    } else if (!std::strcmp(a, "--answer") && hasValue &&
               (!std::strcmp(argv[i + 1], "yes") || !std::strcmp(argv[i + 1], "no") ||
                ParseInt(argv[i + 1], 1, 4, &nAnswerOption))) {
      bAnswerYes = std::strcmp(argv[i + 1], "no") != 0;
      ++i;
    } else if (!std::strcmp(a, "--turns") && hasValue && ParseInt(argv[i + 1], 0, 100000, &v)) {
      nTurns = static_cast<int>(v);
      ++i;
    } else if (!std::strcmp(a, "--seed") && hasValue && ParseInt(argv[i + 1], 0, 0xFFFFFFFFLL, &v)) {
      nSeed = v;
      ++i;
    } else if (!std::strcmp(a, "--random0") && hasValue &&
               ParseInt(argv[i + 1], 0, 0xFFFFFFFFLL, &v)) {
      nRandom0 = v;
      ++i;
    } else {
      std::fprintf(stderr, "dravolen-campaign: bad argument '%s'\n\n%s", a, kUsage);
      return 2;
    }
  }
  GAME_SetBuildGameFlags();
  std::error_code ec;
  std::filesystem::current_path(strData, ec);
  if (ec) {
    std::fprintf(stderr, "dravolen-campaign: cannot enter the data folder %s\n", strData.c_str());
    return 1;
  }

  // A new campaign is the master list's campaign 0 (whose castles the start moves from the start
  // layout onto the map), a loaded one the given file's only campaign: read, taken up and begun
  // as the map screen does.
  CCampaignData* pCampaign = nullptr;
  if (strLoad.empty())
    pCampaign = CCampaignDataList::ReadOne(FILE_GetFileName(sampledata::kCampaignMasterListFileId).c_str(),
                                           sampledata::kSampleCampaignID);
  else
    (void)CAMPAIGN_ReadCampaignFile(strLoad.c_str(), -1, &pCampaign);
  if (!pCampaign) {
    std::fprintf(stderr, "dravolen-campaign: no campaign could be loaded from %s\n",
                 strLoad.empty() ? "the start master list" : strLoad.c_str());
    CloseLogFile();
    return 1;
  }
  // The program runs a turn of its own on the campaign: taken up and begun as the map screen
  // does, the campaign calls this program back, and the turn is shown through its hooks.
  CCampaignData& campaign = *pCampaign;
  CCampaignTurn turn(pCampaign);
  campaignsim::CHeadlessCampaignHost host(turn);
  CAMPAIGN_TakeUp(campaign, &host);
  if (strLoad.empty()) campaign.BeginNewCampaign();
  turn.SetHooks(&host);
  // The map the armies march on: path maps, highways, move costs and ports, as the screen loads
  // them when it opens a campaign.
  CWrldMapLoader loader(&campaign);
  loader.LoadMapData();
  // Every nation plays under the computer, the player's nation flagged so from the start and
  // after a load alike: a campaign loaded from a save then goes on as the run that saved it.
  turn.SetAllNationsByComputer(true);
  turn.m_bAutoPlay = true;
  // The player's own questions are still asked, and answered here by the policy.
  turn.m_bPlayerAnswers = true;
  const uint32_t dwSeed = static_cast<uint32_t>(nSeed >= 0 ? nSeed : campaign.m_nRandomSeed);
  campaign.m_nRandomSeed = static_cast<int32_t>(dwSeed);
  for (int nStream = 0; nStream < RANDOM_STREAM_COUNT; ++nStream) SeedRandomStream(nStream, dwSeed);
  if (nRandom0 >= 0) GetRandomStream(0).m_dwState = static_cast<uint32_t>(nRandom0);

  if (nSaveTurn < 0 || nSaveTurn > nTurns) nSaveTurn = nTurns;
  int nResult = 0;
  const auto save = [&] {
    if (!strSave.empty() && !CAMPAIGN_WriteCampaignFile(campaign, strSave)) {
      std::fprintf(stderr, "dravolen-campaign: cannot save the campaign to %s\n", strSave.c_str());
      nResult = 1;
    }
  };
  std::fputs(campaignsim::DigestCampaign(campaign, 0).c_str(), stdout);
  if (nSaveTurn == 0) save();
  size_t nNoticesShown = 0;
  campaignsim::DiplomacySnapshot diplomacy = campaignsim::TakeDiplomacySnapshot(campaign);
  for (int nTurn = 1; nTurn <= nTurns; ++nTurn) {
    turn.RunCampaignCycle();
    // The player answers what the cycle asked him before his next turn ends, in the order asked;
    // an answer may ask nothing more of him.
    for (size_t k = 0; k < host.m_questions.size(); ++k) {
      const SCampaignQuestion q = host.m_questions[k];
      SCampaignAnswer answer;
      std::string strChoice;
      if (q.nOptions > 2 || q.eKind == ECampaignQuestion::SpecialPlace || q.eKind == ECampaignQuestion::SpecialBrask) {
        answer.bYes = true;
        answer.nOption = nAnswerOption >= 1 && nAnswerOption <= q.nOptions ? static_cast<int32_t>(nAnswerOption) : 1;
        strChoice = std::to_string(answer.nOption);
      } else {
        answer.bYes = bAnswerYes;
        strChoice = bAnswerYes ? "yes" : "no";
      }
      std::printf("turn=%d question=%s answer=%s\n", nTurn, q.strKey.c_str(), strChoice.c_str());
      turn.AnswerQuestion(q, answer);
    }
    host.m_questions.clear();
    // What the map would have told the player: engagements, castles changing hands, nations
    // ending and joining others.
    for (; nNoticesShown < turn.m_notices.size(); ++nNoticesShown)
      std::printf("turn=%d event=%s\n", nTurn, turn.m_notices[nNoticesShown].c_str());
    // And what the nations' diplomacy changed.
    campaignsim::DiplomacySnapshot now = campaignsim::TakeDiplomacySnapshot(campaign);
    for (const std::string& s : campaignsim::DescribeDiplomacyChanges(diplomacy, now))
      std::printf("turn=%d event=%s\n", nTurn, s.c_str());
    diplomacy = std::move(now);
    std::fputs(campaignsim::DigestCampaign(campaign, nTurn).c_str(), stdout);
    if (nTurn == nSaveTurn) save();
  }
  std::printf("engagements=%d clan_changes=%d annexations=%d armies_raised=%d promotions=%d "
              "facilities_built=%d\n",
              turn.m_nEngagementCount, turn.m_nClanChangeCount, turn.m_nAnnexationCount,
              turn.m_nArmiesRaised, turn.m_nPromotionCount, turn.m_nFacilitiesBuilt);
  CAMPAIGN_LetGo(campaign, &host);
  delete pCampaign;
  CloseLogFile();
  return nResult;
}
