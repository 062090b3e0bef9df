// dravolen-screens: opens every landed 2D screen and dialog of every variant without a window,
// lets it come to rest and checks what a person would see. See kUsage.
#include <cstdio>
#include <string>
#include <vector>

#include "foundation/io/Log.h"
#include "screens/ScreenList.h"
#include "screens/ScreenSession.h"
#include "shell/GameFlags.h"

namespace {

// Adjacent literals join into one string, so each line carries its own \n. main writes the text
// through fputs or as a %s argument, never as the format itself, so a percent sign added here
// would print as it stands. The options and exit codes it promises are carried out by hand in main
// and have to be changed together with it.
const char kUsage[] =
    "usage: dravolen-screens [--data DIR] [--shots DIR] [--variant NAME] [--screen TEXT]\n"
    "                        [--skip NAME]...\n"
    "\n"
    "Opens each landed screen and dialog of the game (intro, credits, exit, small menu, dual\n"
    "screen, main menu, options, load dialog and its delete question, number prompt, replay\n"
    "picker, formation-save prompt, loading screen, help viewer, the battle's general and\n"
    "division pop-ups, persons strip, heads-cut table, pause menu, save dialog; the screens the\n"
    "menus lead to: deployment with its pause menu and options (Ozul's for a battle of its\n"
    "campaign map), the deployment of a campaign battle of twelve generals a side, after-battle\n"
    "with twelve generals a side, campaign load screen (Irda's: only its file table names the\n"
    "screen's pictures), debriefing (also of a mission without a name picture), campaign selection, mission,\n"
    "connect, create game, the lobby of a host alone in his game; the campaign map of the first\n"
    "saved slot with its pause menu, save and options dialogs, the army information panel of the\n"
    "player's army clicked on the field, city panel (also raised by C), palace pages and its\n"
    "army panel's persons list (also raised by A over the city panel), and after two turns ended\n"
    "by Enter (the turn's dialogs answered by their last button) with the civil rewards met on the\n"
    "way (also of a fund for ten rewards, raised before the turns), of a loaded save (after the two turns saved by the pause menu's save dialog into a\n"
    "scratch copy of the data folder and loaded back by the main menu's load dialog) and after a\n"
    "battle (the first army meets another nation's, its first general placed at the headquarters,\n"
    "the battle fought to its end by the battle screen without a window, the after-battle screen's\n"
    "OK back to the map) (Ulvo has no campaign map); the campaign end's score page; the engagement\n"
    "of the slot on the eve of a battle: the prompt whether to command it (\"engagement dialog\")\n"
    "and, answered No, its report (\"engagement result\"); the news of the rifle met in the first\n"
    "turns (\"rifle notice\")) in\n"
    "every variant without a window, steps the clock until nothing moves\n"
    "(marks that blink count as rest), composes the frame at 1024 x 768 and reports one line per\n"
    "finding:\n"
    "  - a picture or a text that falls outside the screen;\n"
    "  - a button, picture or text of a dialog standing past the dialog's frame (its background\n"
    "    picture), as a button hanging below a question;\n"
    "  - two texts whose letters overlap;\n"
    "  - a visible picture drawn over a text that it does not carry (a marker of the campaign\n"
    "    map's field drawn over the panels fixed above it too);\n"
    "  - a text the data set lacks: one that begins with \"#\" (\"#5627\", \"#0\") or names a\n"
    "    text key (\"LOCALTEXT_STD_...\");\n"
    "  - magenta (255, 0, 255) pixels left in the frame: a colour key shown, not applied;\n"
    "  - a text that shares a pixel with a list's scroll arrow on the campaign map's screens\n"
    "    (the army panel's persons list, the palace's lists), above it or beneath;\n"
    "  - a blank plate on the campaign map's screens: a button picture of several state cells,\n"
    "    each plain inside its border (no word or icon on it, only grain or shading), with no\n"
    "    caption and no text or icon laid on it;\n"
    "  - on the campaign map's engagement dialog, engagement result and rifle notice: a button,\n"
    "    portrait or text on the window's frame (the lines along the border of its background\n"
    "    picture), or a button or text on the lines of an inner frame across it;\n"
    "  - a portrait over a label: a commander's portrait in those dialogs or on the army\n"
    "    information panel (with its cover), or a general's in the panel's strip, sharing a\n"
    "    pixel with a text, drawn over it or beneath it;\n"
    "  - a castle panel figure (generals, armies, the six stores) that differs from the\n"
    "    selected castle's record;\n"
    "  - a loaded save whose castle panel or campaign figures (date, treasury, castles, armies)\n"
    "    differ from those of the campaign saved, or a save that cannot be read back (the line\n"
    "    names its file);\n"
    "  - a palace list that counts no persons or no cities while the nation has them, or whose\n"
    "    rows name nobody; a technology-tree button on or past its page's frame;\n"
    "  - a deployment screen of Brask, Pemra or Ozul that its road does not reach or that turns\n"
    "    its battle down.\n"
    "A text on its own plate, a marker over its panel and a dialog over the screen behind it are\n"
    "stacked on purpose and are no finding, nor is a plate hidden whole with its label under a\n"
    "panel risen over it (the castle panel's figures under the army's panel), a lowered panel\n"
    "whose top strip shows above the bottom edge, a picture past the edge only where it is\n"
    "clear, or a text drawn fully transparent. A screen that never comes to rest is a finding.\n"
    "\n"
    "The screens a variant does not have are reported as not shown, with their reason, and are\n"
    "no finding:\n"
    "  - the small menu and the dual screen outside Irda: only the Irda file table names their\n"
    "    pictures;\n"
    "  - the campaign load screen outside Irda: only the Irda file table names its pictures;\n"
    "  - the debriefings in Irda and Ozul, which have none;\n"
    "  - the heads-cut table outside Irda and Ulvo: no other variant's screen opens it;\n"
    "  - the number prompt in Irda, whose menu has none;\n"
    "  - the deployment of twelve generals a side in Ulvo, whose battles start from its\n"
    "    missions, not from armies meeting on a campaign map;\n"
    "  - in Ulvo, whose campaign goes from mission to mission, the campaign map and what opens\n"
    "    on it: army information panel, city panel, persons lists, its pause menu, save and\n"
    "    options, the palace pages;\n"
    "  - in Irda, whose sample map serves the saved slots only: the mission screen (the set's\n"
    "    start list begins no Irda campaign) and the deployment (also of twelve generals a side)\n"
    "    with its pause menu and options (the set holds none of Irda's battlefields);\n"
    "  - the civil rewards where the two turns played meet none;\n"
    "  - the map after a battle where the set holds none of the variant's battlefields (Irda) or\n"
    "    battle files (Pemra, Ozul);\n"
    "  - the engagement dialog and result where the engagement slot's turn asks nothing, and the\n"
    "    rifle notice outside Brask and Irda, whose general events bring no such news;\n"
    "  - the palace pages a variant's palace does not have: covert and treaty pages outside Irda,\n"
    "    the technology page in Irda, Brask and Ozul, the visit page in Brask, Pemra and Ozul.\n"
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

}  // namespace

// Reads the arguments, starts one session, runs the chosen variants through it one after another
// and turns their results into printed lines and an exit code. Usage errors return before the
// session exists, so they leave no scratch folder behind. From then on each return runs the
// session's destructor, which restores the working folder and the globals and removes the scratch
// folder. Findings and the summary go to stdout, errors to stderr.
int main(int argc, char** argv) {
  std::string data = ".", shots, variantName, filter;
  std::vector<std::string> skipped;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // False for the last argument, so an option that needs a value but stands at the end, such as
    // a closing "--data", matches no branch below and is reported as unknown with exit code 2.
    const bool hasValue = i + 1 < argc;
    // Acts as soon as the loop meets it: options before it have no effect, those after it are not
    // looked at. An unknown argument ahead of it still ends the run with 2.
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--data" && hasValue) {
      // The ++i takes the value out of the loop's sight, so it is never read as an option itself:
      // "--screen --help" filters by the text "--help". When an option with a single value is
      // repeated, the last one wins.
      data = argv[++i];
    } else if (arg == "--shots" && hasValue) {
      shots = argv[++i];
    } else if (arg == "--variant" && hasValue) {
      variantName = argv[++i];
    } else if (arg == "--screen" && hasValue) {
      filter = argv[++i];
    } else if (arg == "--skip" && hasValue) {
      // Gathers instead of replacing, so each --skip adds one more name to the list.
      skipped.push_back(argv[++i]);
    } else {
      std::fprintf(stderr, "dravolen-screens: unknown argument %s\n\n%s", arg.c_str(), kUsage);
      return 2;
    }
  }
  // The default when no variant is named. The order here is the order in which the variants run
  // and their lines are printed.
  std::vector<EGameVariant> variants = {EGameVariant::Irda, EGameVariant::Ulvo,
                                        EGameVariant::Brask, EGameVariant::Pemra,
                                        EGameVariant::Ozul};
  // An empty name means that no choice was made, so --variant "" also runs all five.
  if (!variantName.empty()) {
    // Has no value until VariantOfName fills it in, and is read only after that call has returned
    // true.
    EGameVariant v;
    if (!screens::VariantOfName(variantName, &v)) {
      std::fprintf(stderr, "dravolen-screens: no variant %s\n", variantName.c_str());
      return 2;
    }
    variants = {v};
  }
  // One session serves all the variants, so the data folder is mirrored and the fonts and texts
  // are loaded once.
  screens::CScreenSession session;
  std::string error;
  // Start resolves both folders to absolute paths and then makes the scratch folder the working
  // folder. Relative arguments therefore still count from where the tool was called, while a
  // relative file name opened after this call lands in the scratch folder. When Start fails
  // halfway, the destructor still clears away what had been made.
  if (!session.Start(data, shots, &error)) {
    std::fprintf(stderr, "dravolen-screens: %s\n", error.c_str());
    return 2;
  }
  // The game's log goes to the scratch folder with the rest of what the run writes.
  (void)OpenLogFile("result.txt");
  // Totals over all variants: shown counts the screens that opened, findings counts lines from
  // opened and unopened screens alike.
  int findings = 0, shown = 0;
  // No variant flag carries over from one round to the next, because RunVariant first puts the
  // build's flags back and then sets the variant's own.
  for (EGameVariant v : variants) {
    std::vector<screens::SScreenResult> results;
    // A variant whose pictures cannot be drawn ends the whole run with 2: the variants after it
    // are not run and no summary is printed, though the lines of earlier variants are already out.
    if (!session.RunVariant(v, filter, skipped, &results, &error)) {
      std::fprintf(stderr, "dravolen-screens: %s\n", error.c_str());
      CloseLogFile();
      return 2;
    }
    for (const screens::SScreenResult& r : results) {
      // A screen that did not open is no finding by itself. Its reason is printed only when it has
      // no findings; otherwise the finding lines stand in its place and count towards the exit
      // code. With two findings it prints two lines, adds 2 to findings and leaves shown as it
      // was.
      if (!r.shown) {
        if (r.findings.empty()) std::printf("%s: not shown: %s\n", r.name.c_str(), r.why.c_str());
        for (const std::string& line : r.findings) std::printf("%s\n", line.c_str());
        findings += static_cast<int>(r.findings.size());
        continue;
      }
      ++shown;
      for (const std::string& line : r.findings) std::printf("%s\n", line.c_str());
      findings += static_cast<int>(r.findings.size());
    }
  }
  // Three opened screens with one finding each and an unopened one with two give "3 screens
  // checked, 5 findings". If every result list is empty, both numbers are 0 and the exit code is
  // 0.
  std::printf("%d screens checked, %d findings\n", shown, findings);
  // Closed before the return, since the log lies in the scratch folder that the session's
  // destructor removes.
  CloseLogFile();
  // The count is not returned itself: an exit status keeps only its low 8 bits on POSIX systems,
  // so 256 findings would read as 0, and 2 findings would look like a set-up error.
  return findings ? 1 : 0;
}
