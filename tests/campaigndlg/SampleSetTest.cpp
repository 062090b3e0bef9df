// Every campaign dialog the battle, deployment and after-battle screens open comes up from the
// written sample set without a picture that fails to load or a text it asks for missing.
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "CampaignDlgTestSupport.h"
#include "campaigndlg/CampaignDlgTypes.h"
#include "campaigndlg/DlgBttlArmyPopupMsg.h"
#include "campaigndlg/DlgBttlDivisionInfo.h"
#include "campaigndlg/DlgHeadsCut.h"
#include "campaigndlg/DDDlgPersonsList.h"
#include "campaigndlg/DlgHelp.h"
#include "campaigndlg/DDDlgMultisetupAvailableGenerals.h"
#include "campaigndlg/DDDlgPersonnelInfo.h"
#include "campaigndlg/DDDlgRecruitment.h"
#include "campaigndlg/DDDlgSpecialItemsList.h"
#include "campaigndlg/DlgNonVendorVisitor.h"
#include "campaigndlg/DlgSpecialItem.h"
#include "campaigndlg/DlgSpecialItemInfo.h"
#include "persons/SpecialItem.h"
#include "persons/Person.h"
#include "support/BattleForces.h"

// Collects one factory per dialog and runs them all in the loop at the end, under the same checks.
// The lambdas capture by reference and run only there, so they see the final state of the locals,
// not the state at the point where they were added.
TEST_F(CampaignDlgTest, EveryDialogOpensFromTheSampleSet) {
  g_nLogThreshold = 25;  // everything the dialogs and the engine say
  NewLog();
  CPerson general;
  general.m_nID = 4;
  Name(general);
  BattleForces forces;
  CDivision* pDiv = forces.AddDivision(0, 0, &general);
  CBattalion* pBatt = forces.AddBattalion(pDiv, 0, 0, 12);
  CUnit* pUnit = BattleForces::Units(pBatt).front();
  // The division pop-up is given only the unit, so the unit's link to its division is set by hand
  // here.
  pUnit->m_pDivision = pDiv;
  // This dialog exists to make the OK button that the general's pop-up takes. It is a local of the
  // test, so the button's maker is still there when that factory runs.
  CDDDialog ui(CPoint2i(0, 0), 0, false);
  const std::string ok = FILE_AddVariantFolder("images\\cmn\\cmn_btn_ok.bmp");
  CDDCmdBtn* pButton = ui.NewCmb3(ok.c_str(), 1, 1, 40, 600, 10, false);
  const std::string mini = DLG_PortraitOfSize(general.GetPortraitFileName(), "%sMini.bmp");
  const std::string medium = DLG_PortraitOfSize(general.GetPortraitFileName(), "%sMedium.bmp");
  const std::string bubble =
      FILE_AddVariantFolder("Images\\bttl\\interface\\bttl_dlg_popup_talk_bubble.bmp");

  // Stores functions rather than finished dialogs, so that each one is built, logged and destroyed
  // on its own and a failure can be tied to its name.
  std::vector<std::pair<std::string, std::function<CDDDialog*()>>> dialogs;
  // The counter is captured by value, because it is gone by the time the factory runs.
  for (int c = 0; c < HELP_CONTEXT_COUNT; ++c)
    dialogs.push_back({"help " + std::to_string(c), [c] { return new CDlgHelp(c, true); }});
  dialogs.push_back({"army pop-up", [&] {
                       auto* p = new CDlgBttlArmyPopupMsg;
                       p->SetPortrait(mini.c_str());
                       return p;
                     }});
  dialogs.push_back({"general's pop-up", [&] {
                       return new CDlgBttlArmyPopupMsg(&general, pButton, medium.c_str(),
                                                       bubble.c_str(), {300, 300}, {420, 320},
                                                       true, true);
                     }});
  dialogs.push_back({"talking general", [&] {
                       return new CDlgBttlArmyPopupMsg(medium.c_str(), bubble.c_str(), {300, 300},
                                                       {420, 320});
                     }});
  dialogs.push_back({"division pop-up", [&] {
                       return new CDlgBttlDivisionInfo(
                           pUnit, CDlgBttlDivisionInfo::GetBackground().c_str(),
                           CDlgBttlDivisionInfo::GetPosition(1024, 768));
                     }});
  // Filled after some factories were added but before any runs. The three records differ in id,
  // ranking value and flag number and share one portrait.
  CHistoryList heads;
  for (int i = 0; i < 3; ++i) {
    auto* p = new CHistoryRecord;
    p->m_nID = i;
    p->m_wstrShortName = u"Lieutenant";
    p->m_nRankingValue = 40 + i;
    p->m_nFlagNumber = i;
    p->m_strPortrait = general.GetPortraitFileName();
    heads.AddTail(p);
  }
  dialogs.push_back({"heads-cut table", [&] {
                       // The clicks happen inside the factory, before the loop reads the log, so
                       // whatever the chosen row and the child dialog fail to load is caught by
                       // the same checks.
                       auto* p = new CDlgHeadsCut(heads);
                       // A row chosen: its portrait and description, the whole description.
                       Click(*p, Centre(*p, 1 + HEADSCUT_ROW_BACKGROUND));
                       Click(*p, Centre(*p, HEADSCUT_MORE));
                       // Without this check a click that opened nothing would pass, as it would
                       // log no error.
                       EXPECT_NE(p->GetChildDialog(), nullptr);
                       return p;
                     }});
  CPersonList strip;
  // The same person is added seven times. The strip shows a repeated id once, so this opens with a
  // single portrait; the empty string passed below stands in the place of the upper layer's file.
  for (int i = 0; i < 7; ++i) strip.AddTail(&general);
  dialogs.push_back({"persons strip", [&] {
                       const std::string bkgnd =
                           FILE_AddVariantFolder("Images\\wrld\\dlg_bkgnd_default.bmp");
                       return new CDDDlgPersonsList({72, 211}, strip, bkgnd.c_str(), "",
                                                    "LOCALTEXT_Ulvo_DIALOG_PERSON_LIST_LABEL_RECRUIT",
                                                    {246, 242});
                     }});
  // Gives the personnel dialogs a reward level and three heads taken to show. Because the
  // factories run later, the dialogs added above also meet the general in this state.
  general.m_reward.m_nRewardLevel = 3;
  for (int i = 0; i < 3; ++i) {
    auto* p = new CHistoryRecord;
    p->m_nID = i;
    general.m_listHeadsTaken.AddTail(p);
  }
  // Captured by reference: the recruitment variant below receives its address, so it has to
  // outlive the loop.
  int32_t gold = 500;
  dialogs.push_back({"personnel information", [&] {
                       auto* p = new CDDDlgPersonnelInfo(
                           "images\\cmn\\dlgPersonalInfo_bkgnd.bmp", {213, 171}, &general,
                           nullptr, nullptr, false, false, false, nullptr, 1, false, false, false,
                           true);
                       Click(*p, Centre(*p, PERSONNEL_MORE));
                       EXPECT_NE(p->GetChildDialog(), nullptr);
                       return p;
                     }});
  dialogs.push_back({"personnel information with recruitment", [&] {
                       auto* p = new CDDDlgPersonnelInfo(
                           "Images\\multi\\dlgPersonalInfo_bkgnd.bmp", {213, 171}, &general,
                           nullptr, nullptr, true, true, false, &gold, 9, false, true, true, true);
                       // Action is called here to open the child dialog and again by the loop, so
                       // this dialog must bear a second call without asking to close.
                       p->Action();
                       EXPECT_NE(p->GetChildDialog(), nullptr);
                       return p;
                     }});
  // Owns the items; itemList holds plain pointers to them in the same order.
  std::vector<std::unique_ptr<CSpecialItem>> items;
  std::list<CSpecialItem*> itemList;
  for (int i = 0; i < 7; ++i) {
    items.push_back(std::make_unique<CSpecialItem>());
    // The ids run from 1 to 7 without repeats, so all seven items are kept. That is more than the
    // five places, which makes the strip load its arrows as well.
    items.back()->m_nID = i + 1;
    items.back()->m_strName = "Sword of Varn";
    items.back()->m_strDescriptionKey = "LOCALTEXT_Irda_PERSON_FICTIONAL_DESC";
    itemList.push_back(items.back().get());
  }
  dialogs.push_back({"special-items strip", [&] {
                       const std::string bkgnd =
                           FILE_AddVariantFolder("Images\\wrld\\dlg_bkgnd_default.bmp");
                       const std::string upper = FILE_AddVariantFolder(
                           "Images\\cmn\\dlg_special_items_upper_layer_big.bmp");
                       return new CDDDlgSpecialItemsList(
                           {72, 211}, itemList, bkgnd.c_str(), upper.c_str(),
                           "LOCALTEXT_Ulvo_DIALOG_SPECIALITEMS_LIST_LABEL_FROM_ENEMY", {246, 242});
                     }});
  dialogs.push_back({"special item", [&] { return new CDlgSpecialItem(10023, items[0].get()); }});
  dialogs.push_back({"special item with a person", [&] {
                       return new CDlgSpecialItem(
                           10024, items[0].get(), &general, 0,
                           "LOCALTEXT_STD_EVENTS_GENERAL_INFO_SPECIAL_ITEM_DAUGHTER");
                     }});
  dialogs.push_back({"special item information",
                     [&] { return new CDlgSpecialItemInfo(items[0].get()); }});
  dialogs.push_back({"visitor", [&] {
                       // Set when this factory runs, not when it is added, so only the visitor and
                       // the dialog after it see the flag. With an amount of 300 it asks for the
                       // fee line as well.
                       general.m_dwStatusFlags = 8192;
                       return new CDlgNonVendorVisitor(&general, 300, true, 0);
                     }});
  // Holds a pointer to the local general, who is not the list's to delete.
  CPersonList pool;
  pool.AddTail(&general);
  dialogs.push_back({"available generals", [&] {
                       return new CDDDlgMultisetupAvailableGenerals(&pool, nullptr, nullptr, 1000);
                     }});
  for (auto& [name, make] : dialogs) {
    // The pointer frees each dialog at the end of its turn, before the next one is built.
    std::unique_ptr<CDDDialog> d(make());
    d->Action();
    // Read after both construction and Action, and kept in a string because two checks and their
    // failure messages use the same text.
    const std::string log = NewLog();
    EXPECT_FALSE(HasLoadError(log)) << name << "\n" << log;
    EXPECT_FALSE(HasMissingText(log)) << name << "\n" << log;
    EXPECT_FALSE(d->IsCloseRequested()) << name << ": every help context has pages";
    // A dialog that built nothing would also log nothing, so the checks above mean something only
    // if there are sprites.
    EXPECT_GT(d->m_mapSprites.GetCount(), 0) << name;
  }
  // The two lists take different flags because their contents differ: the head records were made
  // with new, while the pool's general lives on the stack.
  heads.Clear(true);
  pool.Clear(false);
}
