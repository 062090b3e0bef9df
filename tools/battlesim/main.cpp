// dravolen-battle: runs a battle without a window and prints digests of its state.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "battlesim/HeadlessBattle.h"
#include "battlesim/PlanRun.h"
#include "battlesim/ResolvedSeeds.h"
#include "battlesim/SeedTable.h"
#include "sampledata/BattleSetupFile.h"
#include "foundation/io/Log.h"
#include "shell/GameFlags.h"

namespace {
// Turns the command line into exactly one mode of work and maps its result to an exit code. The
// parse helpers check each value's whole text and range, and the argument loop in main only
// records choices, so most options can come in any order. After the loop the game flags are set,
// because the battles run under them, and then the modes are tried in a fixed order: battle plans,
// resolved seeds, fought seeds, and last a single battle that prints digests. Results go to stdout
// and complaints to stderr, so the output of two runs can be compared line by line.
const char kUsage[] =
    "Usage: dravolen-battle [options]\n"
    "\n"
    "Builds a battle from a battle set-up record on one of the sample battlefields, with its\n"
    "armies' formations from the default formation file and their unit types from the\n"
    "unit-type data file, and runs it without a window for a number of simulation frames.\n"
    "Every K frames it prints a digest of the whole simulation state, one line per value:\n"
    "  frame=<n> <field>=<value>\n"
    "(random streams, frame counter, battle clock, every army and every unit; floating-point\n"
    "values exactly, in hexadecimal), and at the end the outcome and the battle results. The\n"
    "battle ends early when an army is defeated or one side has no division left to fight.\n"
    "Two runs of the same\n"
    "battle must print the same lines; the first differing line names the frame and the field.\n"
    "\n"
    "Options:\n"
    "  --data DIR      the game's data folder (what dravolen-sampledata writes); default: .\n"
    "  --setup FILE    battle set-up record, relative to the data folder;\n"
    "                  default: Brask/data/bttl/bttl_data_SampleBattleSetup.bsr\n"
    "  --castle        the castle battle: Brask/data/bttl/bttl_data_SampleCastleSetup.bsr, one\n"
    "                  army holding the sample castle, the other coming against it\n"
    "  --field NAME    battlefield to fight on instead of the record's\n"
    "  --tctc FILE     a deployment hand-over record (\".tci\", relative to the data folder)\n"
    "                  instead of the set-up record: every army, the player's too, deployed\n"
    "                  as the deployment screen deploys a computer army, then the battle\n"
    "  --computer      every army of the set-up or hand-over record fought by the computer,\n"
    "                  the player's too (otherwise a player's army gets no orders here)\n"
    "  --halve A       army A of the set-up record (0..3) fights with half its divisions: every\n"
    "                  other filled general slot after the lord's is left empty, the first of\n"
    "                  them included (on the castle field army 0 comes against the castle and\n"
    "                  army 1 holds it)\n"
    "  --replay FILE   a battle replay (\".rpd\", relative to the data folder) instead: the\n"
    "                  recorded battle's set-up, seed, formation sets and orders on their frames\n"
    "  --frames N      simulation frames to run; default 2000\n"
    "  --every K       print a digest every K frames (and after frame 0); default 100\n"
    "  --seed S        seed of the random streams instead of the record's\n"
    "  --weather KIND  clear, fog, snow, rain, overcast or rolled (or 0..5) instead of the\n"
    "                  record's weather\n"
    "  --date Y-M-D-H  fight the battle as a campaign's battle on that day (months 1..12),\n"
    "                  from that hour (a campaign record without nations or persons of its\n"
    "                  own): the battle's clock, light and the season's weather chances\n"
    "                  follow the date, where a battle outside a campaign starts at 1 o'clock\n"
    "                  at night on a winter day\n"
    "  --variant NAME  fight under the rules of another variant than the build's: ulvo, brask,\n"
    "                  pemra, ozul or irda (the battle's files must be in the data folder): on\n"
    "                  the castle field, for example, the attackers carry ladders in ulvo\n"
    "                  and pemra\n"
    "  --plan NAME     run one battle plan instead (see below); prints the digests and the\n"
    "                  plan's line\n"
    "  --all-plans     run every battle plan in turn, each in a process of its own, and print\n"
    "                  one line per plan; exits with 1 when any plan failed\n"
    "  --jobs N        with --all-plans: run up to N plans at the same time (the lines still\n"
    "                  come in the plans' order); default 1\n"
    "  --seeds A-B     fight the battle once per seed A..B, each to its end (up to --frames\n"
    "                  frames, 10000 by default here), and print one line per seed instead of\n"
    "                  digests, then a summary line; exits with 1 when a battle stalled:\n"
    "    seed=<s> over=<0|1> frames=<n> winners=<ids|none> losses=<per army> units=<per army>\n"
    "    shotsBeforeContact=<per army> contact=<frame|none> stall=<none|army@frame>\n"
    "    outside=<none|army@frame> shots=<per army> hits=<per army> objectHits=<per army>\n"
    "    [manned=<n>/<posts> walls=<frame|none> ladders=<n> onWall=<n> placing=<n>\n"
    "    climbing=<n> hpLost=<gates>/<walls>/<towers> crossings=<gate>/<elsewhere>\n"
    "    inIntactGate=<n>]\n"
    "                  (per army: the values of the armies by id, joined by /; shots before the\n"
    "                  first frame any unit was in melee contact; shots of the whole battle, and\n"
    "                  those that struck a unit (the unit's hit roll still decides the damage),\n"
    "                  fired by the army's units and apart by its towers; a stall: an army took no order,\n"
    "                  fired no shot and none of its units moved for 1000 frames while the\n"
    "                  battle went on and\n"
    "                  it still had divisions to fight with; outside: a unit of the army stood or\n"
    "                  walked outside the field for more than 100 frames from that frame on while\n"
    "                  it was not leaving it; on a castle field, manned: the posts\n"
    "                  that had a defender at them in the last frame before the first contact,\n"
    "                  and walls: the first frame a unit of an army that does not hold the castle\n"
    "                  stood on the walls or inside the box around the castle's walls and gates;\n"
    "                  ladders: the ladders that stood against a wall; onWall, placing,\n"
    "                  climbing: the attackers seen on the wall top, placing a ladder (unit\n"
    "                  behaviour 18), climbing one (19); hpLost: hit points the gates, wall\n"
    "                  pieces and towers lost; crossings: attackers' entries into that box\n"
    "                  through a gate's span and elsewhere; inIntactGate: attacker-frames\n"
    "                  spent on the ground inside the blocked rectangle of an intact gate as\n"
    "                  it stands: a gate swung open, or one that has begun to swing, blocks\n"
    "                  nothing, nor does a roof over the gateway)\n"
    "    seeds=<n> ended=<n> stalls=<n> outside=<n> errors=<n> wins=<army>:<n>,... meanFrames=<n>\n"
    "    meanLosses=<per army> meanShots=<per army> meanHits=<per army>\n"
    "    castles=<n> walls=<n> onWallBattles=<n> placingBattles=<n> climbingBattles=<n>\n"
    "    ladders=<n> onWall=<n> hpLost=<g>/<w>/<t> crossings=<g>/<e> inIntactGate=<n>\n"
    "                  (castle fields only: battles, battles the walls were reached in, battles\n"
    "                  with attackers on the wall top, placing and climbing ladders, and the\n"
    "                  sums of the values above)\n"
    "  --resolve       with --seeds: resolve the battle once per seed as the campaign resolves an\n"
    "                  engagement it does not fight (each general with the troops he leads into\n"
    "                  the battle, the army's morale and lord; armies 0 and 2 attack, 1 and 3\n"
    "                  defend, on a castle field with the castle factor of a castle of default\n"
    "                  shares) instead of fighting it, one line per seed and a summary:\n"
    "    seed=<s> winners=<ids> losses=<per army> soldiers=<per army>\n"
    "    strength=<attackers>/<defenders> quality=<attackers>/<defenders>\n"
    "    seeds=<n> errors=<n> wins=<army>:<n>,... meanLosses=<per army>\n"
    "  --help          this text\n"
    "\n"
    "Plans: a scripted plan id, -801 .. -826 (its scripted set-up record, the army that starts\n"
    "in it), or a variant plan by formation type on the sample set-up with army 0: irda-3,\n"
    "irda-7, irda-10, irda-other (the ids without a plan of their own), ulvo-1, ulvo-4, ulvo-5,\n"
    "ulvo-10, ulvo-11, ulvo-12, ulvo-32, pemra-10. The two armies start 2400 apart; on every\n"
    "plan step of the army (every fourth AI tick) the plan is run on it. The battle runs\n"
    "--frames frames (480 by default here), --every sets the digest interval. The plan's line:\n"
    "  plan=<name> army=<a> setup=<record> steps=<plan steps> bodyPasses=<n> orders=<n>\n"
    "  outcome frame=<f> over=<0|1> winners=<ids|none> stuck=<none|army@frame>\n"
    "  digest=<hash of every digest> result=<ok|failed:...>\n"
    "(one line). A plan fails when its body never ran (a scripted plan's shared body never, a\n"
    "variant plan gave no order) or an army was stuck: no order to any of its divisions and no\n"
    "unit of it moving for 240 frames while it could still fight and the battle was not over.\n";

// A variant's game-flag bit by its name (irda has none).
bool ParseVariant(const char* s, uint32_t* pBits) {
  // The names match exactly, in lower case. The entry with 0 bits is still a valid choice, so
  // success is told by the return value and never by the bits being non-zero.
  static constexpr struct {
    const char* name;
    uint32_t bits;
  } kVariants[] = {{"ulvo", GAMEFLAG_ULVO},
                   {"brask", GAMEFLAG_BRASK},
                   {"pemra", GAMEFLAG_PEMRA},
                   {"ozul", GAMEFLAG_OZUL},
                   {"irda", 0}};
  for (const auto& v : kVariants)
    if (!std::strcmp(s, v.name)) {
      *pBits = v.bits;
      return true;
    }
  // An unknown name leaves *pBits as it was. The caller's option test then fails and the argument
  // is reported as bad.
  return false;
}

// A weather kind by its name or its number.
bool ParseWeather(const char* s, int* pKind) {
  // The position in this list is the weather's number, so the order must stay in step with the
  // numbers the usage text offers and with the meaning of options.nWeather.
  static const char* const kNames[] = {"clear", "fog", "snow", "rain", "overcast", "rolled"};
  // A digit counts only when it is the whole string: "3" matches at i = 3 and gives rain, while
  // "33" and "03" match nothing. An empty string fails on its first character, so s[1] is not read
  // past the end.
  for (int i = 0; i < 6; ++i)
    if (!std::strcmp(s, kNames[i]) || (s[0] == '0' + i && !s[1])) {
      *pKind = i;
      return true;
    }
  return false;
}

// Accepts a decimal number that fills the whole string and lies in lo..hi, both ends included.
// *out is written only on success, so a rejected value leaves the caller's variable alone.
bool ParseInt(const char* s, long long lo, long long hi, long long* out) {
  char* end = nullptr;
  const long long v = std::strtoll(s, &end, 10);
  // The empty string needs its own test: strtoll gives 0 with end at the terminator, which would
  // pass wherever lo is 0. *end catches trailing text such as "12x". A number too large for long
  // long comes back clamped to the type's limit, which the range test refuses for the bounds used
  // in this file.
  if (!s[0] || *end || v < lo || v > hi) return false;
  *out = v;
  return true;
}

// "Y-M-D-H": a date of the years 1..9999 with its hour 0..23.
bool ParseDate(const char* s, int (&date)[4]) {
  static const long long kLo[4] = {1, 1, 1, 0}, kHi[4] = {9999, 12, 31, 23};
  // Holds what is still to be parsed, losing one part per turn. "1200-3-5-14" gives 1200 and
  // leaves "3-5-14", then 3, then 5, and the last turn takes "14" whole.
  std::string rest(s);
  for (int i = 0; i < 4; ++i) {
    // Only the first three parts end at a dash. The last one uses npos so that substr takes
    // everything left, and a fifth part is refused: in "1-2-3-4-5" the last part is "4-5", which
    // ParseInt rejects at the dash.
    const size_t dash = i < 3 ? rest.find('-') : std::string::npos;
    if (i < 3 && dash == std::string::npos) return false;
    const std::string part = rest.substr(0, dash);
    long long v = 0;
    if (!ParseInt(part.c_str(), kLo[i], kHi[i], &v)) return false;
    // Parts are stored as they pass, so a failure further on leaves the earlier ones already
    // written. That does no harm here, since main stops on a failed parse.
    date[i] = static_cast<int>(v);
    // A dash at the very end is fine for substr, which then yields an empty string. The next turn
    // refuses it, either for its missing dash or as an empty number.
    rest = i < 3 ? rest.substr(dash + 1) : std::string();
  }
  return true;
}

// "A-B" with 0 <= A <= B < 2^32.
bool ParseSeedRange(const char* s, long long* pFirst, long long* pLast) {
  // The split is at the first dash, so a leading minus makes the first number empty and fails. A
  // single seed has to be written as a range, such as "7-7".
  const char* dash = std::strchr(s, '-');
  if (!dash) return false;
  const std::string first(s, dash);
  // The order matters: the first number must be stored before the second is parsed, because it
  // serves as the second's lower bound. So "9-3" is refused, as 3 is below 9.
  return ParseInt(first.c_str(), 0, 0xFFFFFFFFLL, pFirst) &&
         ParseInt(dash + 1, *pFirst, 0xFFFFFFFFLL, pLast);
}
}  // namespace

// Exits with 2 when the command line cannot be used, with 1 when a battle could not be loaded or a
// plan or seed run reports failure, and with 0 otherwise.
int main(int argc, char** argv) {
  battlesim::SOptions options;
  std::string strPlan;
  bool bAllPlans = false;
  // Remembers that the frame count came from the user. The plan, seed and single-battle modes have
  // different defaults, and the value in options alone cannot tell a default from a given number.
  bool bFramesGiven = false;
  bool bVariantGiven = false;
  uint32_t dwVariant = 0;
  int nJobs = 1;
  // -1 means no --seeds was given. ParseSeedRange accepts nothing below 0, so a negative first
  // seed cannot come from the user.
  long long nFirstSeed = -1, nLastSeed = -1;
  bool bCastle = false, bResolve = false;
  for (int i = 1; i < argc; ++i) {
    const char* a = argv[i];
    if (!std::strcmp(a, "--help") || !std::strcmp(a, "-h")) {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // An option that lacks its value fails its own test and falls through to the final else, where
    // it is reported as a bad argument.
    const bool hasValue = i + 1 < argc;
    long long v = 0;
    if (!std::strcmp(a, "--data") && hasValue) {
      options.strDataDir = argv[++i];
    } else if (!std::strcmp(a, "--setup") && hasValue) {
      options.strSetupFile = argv[++i];
    } else if (!std::strcmp(a, "--tctc") && hasValue) {
      options.strTctcFile = argv[++i];
    } else if (!std::strcmp(a, "--replay") && hasValue) {
      options.strReplayFile = argv[++i];
    } else if (!std::strcmp(a, "--computer")) {
      options.bAllComputer = true;
    } else if (!std::strcmp(a, "--halve") && hasValue && ParseInt(argv[i + 1], 0, 3, &v)) {
      options.nHalvedArmy = static_cast<int>(v);
      // The value is skipped only after it has parsed. With "--halve 7" the test fails while i
      // still points at the option, so the message names --halve and not 7.
      ++i;
    } else if (!std::strcmp(a, "--castle")) {
      // Writes the same field as --setup, so whichever of the two comes later decides the record.
      options.strSetupFile = sampledata::kSampleCastleSetupFile;
      bCastle = true;
    } else if (!std::strcmp(a, "--resolve")) {
      bResolve = true;
    } else if (!std::strcmp(a, "--field") && hasValue) {
      options.strBattlefield = argv[++i];
    } else if (!std::strcmp(a, "--frames") && hasValue && ParseInt(argv[i + 1], 0, 10000000, &v)) {
      // The upper limit of 10000000 fits an int, so the cast loses nothing. 0 is allowed and gives
      // a single battle that prints its starting digest and runs no frame.
      options.nFrames = static_cast<int>(v);
      bFramesGiven = true;
      ++i;
    } else if (!std::strcmp(a, "--every") && hasValue && ParseInt(argv[i + 1], 1, 10000000, &v)) {
      // The lower limit of 1 matters: the main loop takes the frame number modulo this value, and
      // 0 would divide by zero.
      options.nEvery = static_cast<int>(v);
      ++i;
    } else if (!std::strcmp(a, "--seed") && hasValue && ParseInt(argv[i + 1], 0, 0xFFFFFFFFLL, &v)) {
      // Kept in a wider type than int because seeds use the full 32 bits without sign.
      options.nSeed = v;
      ++i;
    } else if (!std::strcmp(a, "--date") && hasValue && ParseDate(argv[i + 1], options.anDate)) {
      ++i;
    } else if (!std::strcmp(a, "--weather") && hasValue && ParseWeather(argv[i + 1], &options.nWeather)) {
      ++i;
    } else if (!std::strcmp(a, "--variant") && hasValue && ParseVariant(argv[i + 1], &dwVariant)) {
      // A separate flag is needed because irda's bits are 0, which would look the same as no
      // --variant at all.
      bVariantGiven = true;
      ++i;
    } else if (!std::strcmp(a, "--plan") && hasValue && battlesim::CPlanRun::FindPlan(argv[i + 1], nullptr)) {
      strPlan = argv[++i];
    } else if (!std::strcmp(a, "--jobs") && hasValue && ParseInt(argv[i + 1], 1, 1024, &v)) {
      nJobs = static_cast<int>(v);
      ++i;
    } else if (!std::strcmp(a, "--seeds") && hasValue &&
               ParseSeedRange(argv[i + 1], &nFirstSeed, &nLastSeed)) {
      ++i;
    } else if (!std::strcmp(a, "--all-plans")) {
      bAllPlans = true;
    } else {
      std::fprintf(stderr, "dravolen-battle: bad argument '%s'\n\n%s", a, kUsage);
      return 2;
    }
  }
  GAME_SetBuildGameFlags();
  // Replaces the build's variant and keeps the other flags. The old variant bits are cleared
  // first, so choosing irda, which adds none, still takes effect. This comes after the build's
  // flags are set and before any mode starts, so it applies wherever the option stood on the
  // command line.
  if (bVariantGiven) g_dwGameFlags = (g_dwGameFlags & ~GAMEFLAG_ANY_VARIANT) | dwVariant;
  // Plans come first, so --resolve and --seeds have no effect beside them, and --all-plans wins
  // over --plan.
  if (bAllPlans || !strPlan.empty()) {
    // Only the data folder, frames, digest interval and seed are handed on. Options such as
    // --field, --weather or --computer are not copied into a plan run.
    battlesim::SPlanRunOptions planOptions;
    planOptions.strDataDir = options.strDataDir;
    // Copied only when given, so that the plan options keep their own default instead of the
    // longer one of a single battle.
    if (bFramesGiven) planOptions.nFrames = options.nFrames;
    planOptions.nEvery = options.nEvery;
    planOptions.nSeed = options.nSeed;
    bool bPassed = false;
    if (bAllPlans) {
      bPassed = battlesim::CPlanRun::RunAll(planOptions, stdout, nJobs);
    } else {
      battlesim::SPlan plan;
      (void)battlesim::CPlanRun::FindPlan(strPlan, &plan);  // checked with the arguments
      const battlesim::SPlanRunResult r = battlesim::CPlanRun::Run(plan, planOptions, stdout);
      std::fputs(r.GetLine().c_str(), stdout);
      bPassed = r.Passed();
    }
    CloseLogFile();
    return bPassed ? 0 : 1;
  }
  // Has to be tested before the plain seed mode: both have a seed range set, and in the other
  // order the battles would be fought instead of resolved.
  if (bResolve) {
    // Checked here and not in the argument loop, because --seeds may follow --resolve on the
    // command line.
    if (nFirstSeed < 0) {
      std::fprintf(stderr, "dravolen-battle: --resolve needs --seeds\n\n%s", kUsage);
      return 2;
    }
    const bool bPassed = battlesim::RunResolvedSeeds(options, bCastle, nFirstSeed, nLastSeed, stdout);
    CloseLogFile();
    return bPassed ? 0 : 1;
  }
  if (nFirstSeed >= 0) {
    // Seed battles are meant to reach their end, so they get a higher limit than a single battle,
    // but a count the user gave is kept even if it is lower.
    if (!bFramesGiven) options.nFrames = 10000;
    const bool bPassed = battlesim::RunSeeds(options, nFirstSeed, nLastSeed, stdout);
    CloseLogFile();
    return bPassed ? 0 : 1;
  }
  battlesim::CHeadlessBattle battle;
  std::string error;
  if (!battle.Load(options, &error)) {
    std::fprintf(stderr, "dravolen-battle: %s\n", error.c_str());
    CloseLogFile();
    return 1;
  }
  // Frame 0, the state before any step. If two runs already differ here, the difference lies in
  // how the battle was built and not in the simulation.
  std::fputs(battle.GetDigest().c_str(), stdout);
  for (int f = 1; f <= options.nFrames; ++f) {
    battle.RunFrame();
    const bool bOver = battle.IsOver();
    // The deciding frame is printed even off the interval: with an interval of 100 and an end at
    // frame 250, digests come at 0, 100, 200 and 250. If the frame limit stops the battle instead,
    // the frames after the last multiple get no digest.
    if (f % options.nEvery == 0 || bOver) std::fputs(battle.GetDigest().c_str(), stdout);
    if (bOver) break;
  }
  // The outcome is taken from the battle as the loop left it, while the results are read only
  // after FinishBattle, so these three steps must keep their order.
  std::fputs(battle.GetOutcome().c_str(), stdout);
  battle.FinishBattle();
  std::fputs(battle.GetResults().c_str(), stdout);
  CloseLogFile();
  // Reaching this point counts as success whoever won, and also when the frame limit came before
  // the battle's end.
  return 0;
}
