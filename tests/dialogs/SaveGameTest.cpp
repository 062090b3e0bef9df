// The save-game dialogs, driven as a person would: a double click on a slot, the name typed and
// accepted, the overwrite question of a used slot, delete; what lands in the slot's two files and
// how the load dialog then reads them; a save that cannot be written; the automatic save.
#include <filesystem>
#include <memory>
#include <string>

#include "DialogTestSupport.h"
#include "campaign/CampaignData.h"
#include "campaign/CampaignDataList.h"
#include "campaign/CampaignSave.h"
#include "dialogs/DDDlgConfirm.h"
#include "dialogs/DDDlgLoadGame.h"
#include "dialogs/DDDlgSaveGame.h"
#include "dialogs/DDDlgUserInput.h"
#include "foundation/io/FileStream.h"
#include "menus/records/WorldInfo.h"
#include "nations/Nation.h"
#include "persons/Person.h"
#include "platform/FileSystem.h"
#include "sampledata/MenuFiles.h"
#include "support/ScopedGlobals.h"

namespace {

constexpr int32_t kCampaignID = 4711;
constexpr int32_t kNationID = 6;
constexpr int32_t kRulerID = 10007;

class SaveGameTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    for (int s = 0; s < SAVEDSLOT_COUNT; ++s) {
      std::error_code ec;
      // The paths come in one buffer: each is copied before the next is asked for.
      const std::string descriptor = SAVEDSLOT_GetDescriptorPath(s);
      const std::string campaign = SAVEDSLOT_GetCampaignPath(s);
      for (const std::string& p : {descriptor, campaign}) {
        const std::string path = plat::ResolvePath(p.c_str());
        std::filesystem::remove_all(path, ec);
      }
    }
    m_nation.m_pCampaignData = &m_campaign;
    m_nation.m_bAIControlled = false;
    m_nation.m_nColourID = 3;
    m_nation.m_nFlagID = 5;
    m_campaign.m_nationList.Add(&m_other);
    m_campaign.m_nationList.Add(&m_nation);
    m_ruler.m_pCampaignData = &m_campaign;
    m_ruler.m_nID = kRulerID;
    m_ruler.m_nNationID = kNationID;
    m_ruler.m_dwJobFlag = PERSON_JOB_RULER;
    m_campaign.m_personList.AddTail(&m_ruler);
    m_campaign.m_nPlayerNationID = kNationID;
    m_campaign.m_nMissionNumber = 7;
    m_campaign.m_date = CDate(-12, 2, 1, 0, 0);
  }
  void TearDown() override {
    m_campaign.m_personList.m_lstPersons.clear();
    m_campaign.m_nationList.m_lstNations.clear();
    DialogTest::TearDown();
  }

  std::unique_ptr<CDDDlgSaveGame> Open(EGameVariant v) {
    SetVariant(v);
    if (v == EGameVariant::Irda) return std::make_unique<CDDDlgSaveGameIrda>(&m_campaign);
    if (v == EGameVariant::Ulvo) return std::make_unique<CDDDlgSaveGameUlvo>(&m_campaign, true);
    return std::make_unique<CDDDlgSaveGameBrask>(&m_campaign, true);
  }
  // Frames of 34 ms until nothing moves any more.
  static void Settle(CDDDialog& d) {
    for (int frame = 0; frame < 150; ++frame) {
      plat::StepTestClock(34);
      d.Action();
    }
  }
  static CPoint2i PanelPoint(const CDDDialog& d, int nSlot) {
    const CDDSprite* p = d.GetSprite(LOADGAME_PANEL + nSlot);
    return p ? CPoint2i(p->m_nX + p->m_nWidth / 2, p->m_nY + 20) : CPoint2i(-1, -1);
  }
  static void DoubleClick(CDDDialog& d, CPoint2i pt) {
    Send(d, plat::WM_MOUSEMOVE, 0, At(pt));
    Send(d, plat::WM_LBUTTONDBLCLK, 0, At(pt));
  }
  // The child's answer by key, then the frame that closes it.
  static void Answer(CDDDialog& d, char key) {
    Send(d, plat::WM_CHAR, static_cast<unsigned char>(key), 0);
    plat::StepTestClock(34);
    d.Action();
  }
  // A double click on the slot, the name typed over what is offered, and Enter.
  static void SaveAs(CDDDialog& d, int nSlot, const std::string& name, bool bOverwrite = false) {
    DoubleClick(d, PanelPoint(d, nSlot));
    if (bOverwrite) Answer(d, 'y');
    auto* pPrompt = dynamic_cast<CDDDlgUserInput*>(d.m_pChildDialog);
    ASSERT_NE(pPrompt, nullptr) << "slot " << nSlot << ": no name prompt";
    for (int k = 0; k < 40; ++k) Send(d, plat::WM_CHAR, 8, 0);
    Type(d, name);
    Answer(d, 13);
  }
  static std::string Bytes(const char* pszGamePath) {
    return s_pDir->ReadAll(plat::ResolvePath(pszGamePath));
  }
  // The bytes a record writes into a file of its own.
  template <class TWrite>
  static std::string Written(TWrite write) {
    {
      CFileStream fs;
      EXPECT_TRUE(fs.Open("golden.bin", "wb"));
      EXPECT_TRUE(write(fs));
    }
    return Bytes("golden.bin");
  }
  // Equal bytes; else where they part (files are too long to print).
  static ::testing::AssertionResult SameBytes(const std::string& a, const std::string& b) {
    if (a == b) return ::testing::AssertionSuccess();
    size_t at = 0;
    while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
    return ::testing::AssertionFailure() << a.size() << " and " << b.size() << " bytes, first apart at " << at;
  }
  static bool Visible(const CDDDialog& d, int32_t nID) {
    const CDDSprite* p = d.GetSprite(nID);
    return p && p->IsVisible();
  }

  CCampaignData m_campaign{kCampaignID};
  CNation m_other{2};  // a nation the computer plays
  CNation m_nation{kNationID};
  CPerson m_ruler;
};

TEST_F(SaveGameTest, EachSlotSavedByTheDialogLoadsBackAndSavesAgainToTheSameBytes) {
  for (EGameVariant v : {EGameVariant::Brask, EGameVariant::Ulvo, EGameVariant::Irda}) {
    SetVariant(v);
    WriteVariantPictures();
    m_ruler.m_szPortrait[0] = '\0';  // a person of this build: its default portrait
    for (int s = 0; s < SAVEDSLOT_COUNT; ++s) {
      (void)plat::DeleteFile(std::string(SAVEDSLOT_GetDescriptorPath(s)).c_str());
      (void)plat::DeleteFile(std::string(SAVEDSLOT_GetCampaignPath(s)).c_str());
    }
    auto d = Open(v);
    EXPECT_EQ(d->m_nType, DIALOG_TYPE_SAVE_GAME);
    EXPECT_FALSE(d->IsAnySlotUsed());
    Settle(*d);
    for (int s = 0; s < SAVEDSLOT_COUNT; ++s) {
      const std::string name = "Campaign " + std::to_string(s + 1);
      SaveAs(*d, s, name);
      EXPECT_FALSE(d->m_abSlotEmpty[s]) << VariantName(v) << " slot " << s;
      EXPECT_EQ(d->m_pChildDialog, nullptr) << "the dialog stays, with no child";
      EXPECT_TRUE(Visible(*d, LOADGAME_SLOT_NAME + s));
      EXPECT_FALSE(Visible(*d, LOADGAME_EMPTY + s));
      // The newest save carries the marker, no other slot.
      for (int j = 0; j < SAVEDSLOT_COUNT; ++j)
        EXPECT_EQ(Visible(*d, LOADGAME_LATEST + j), j == s) << VariantName(v) << " " << s << j;
      CSavedGameSlotInfo info;
      bool bFound = false;
      ASSERT_TRUE(SAVEDSLOT_ReadSlot(s, &info, &bFound)) << VariantName(v) << " slot " << s;
      EXPECT_STREQ(info.m_strSlotName.GetString(), name.c_str());
      EXPECT_EQ(info.m_nNationID, kNationID);
      EXPECT_EQ(info.m_nNationColor, 3);
      EXPECT_EQ(info.m_nRulerID, kRulerID);
      // The Irda layout keeps no mission number and names the month.
      EXPECT_EQ(info.m_nMissionNumber, v == EGameVariant::Irda ? -1 : 7);
      EXPECT_EQ(std::u16string(info.m_wstrCampaignDate.GetString()),
                v == EGameVariant::Irda ? u"BC 12, March" : u"BC 12");
      EXPECT_NE(std::string(info.m_strNationFlagImage.GetString()).find("NationFlag005.bmp"),
                std::string::npos);
      EXPECT_NE(std::string(info.m_strRulerPortraitImage.GetString()).find("Mini.bmp"),
                std::string::npos);

      // The campaign list: one campaign behind its index, read as the campaign reads itself.
      const std::string first = Bytes(SAVEDSLOT_GetCampaignPath(s).c_str());
      {
        CFileStream fs;
        ASSERT_TRUE(fs.Open(std::string(SAVEDSLOT_GetCampaignPath(s)).c_str(), "rb"));
        int32_t format = 0, count = 0, id = 0, offset = 0;
        ASSERT_TRUE(fs.ReadInt(format) && fs.ReadInt(count) && fs.ReadInt(id) &&
                    fs.ReadInt(offset));
        EXPECT_EQ(format, 201);
        EXPECT_EQ(count, 1);
        EXPECT_EQ(id, kCampaignID);
        EXPECT_EQ(offset, 16);
        CCampaignData read(-1);
        EXPECT_TRUE(read.Read(fs));
        EXPECT_EQ(read.m_nCampaignID, kCampaignID);
      }
      // Saved again over the slot (the old name offered and kept): the same campaign bytes.
      DoubleClick(*d, PanelPoint(*d, s));
      Answer(*d, 'y');
      auto* pPrompt = dynamic_cast<CDDDlgUserInput*>(d->m_pChildDialog);
      ASSERT_NE(pPrompt, nullptr);
      EXPECT_STREQ(d->m_szSlotName, name.c_str()) << "the old name is offered";
      Answer(*d, 13);
      EXPECT_EQ(Bytes(SAVEDSLOT_GetCampaignPath(s).c_str()), first);
    }
    // The load dialog of the variant shows them all and hands the campaign map a slot's list.
    std::unique_ptr<CDDDlgLoadGame> load;
    if (v == EGameVariant::Irda)
      load = std::make_unique<CDDDlgLoadGameIrda>();
    else if (v == EGameVariant::Ulvo)
      load = std::make_unique<CDDDlgLoadGameUlvo>(true);
    else
      load = std::make_unique<CDDDlgLoadGameBrask>(true);
    for (int s = 0; s < SAVEDSLOT_COUNT; ++s) EXPECT_FALSE(load->m_abSlotEmpty[s]);
    Settle(*load);
    DoubleClick(*load, PanelPoint(*load, 2));
    ASSERT_TRUE(load->m_bSlotChosen) << VariantName(v);
    std::unique_ptr<CWorldInfo> world(load->GetWorldInfo());
    ASSERT_TRUE(world && world->m_pSavedGame) << VariantName(v);
    EXPECT_EQ(world->m_pSavedGame->m_nFileID, SAVEDSLOT_CAMPAIGN_FILE_ID + 2);
    const std::string log = NewLog();
    EXPECT_FALSE(HasLoadError(log)) << VariantName(v) << log.substr(0, 2000);
  }
}

TEST_F(SaveGameTest, AUsedSlotAsksFirstAndOnlyYesLeadsToTheName) {
  std::string error;
  ASSERT_TRUE(sampledata::WriteSampleSavedSlots(Folder(), &error)) << error;
  auto d = Open(EGameVariant::Brask);
  Settle(*d);
  const std::string before = Bytes(SAVEDSLOT_GetDescriptorPath(1).c_str());
  DoubleClick(*d, PanelPoint(*d, 1));
  auto* pQuestion = dynamic_cast<CDDDlgConfirm*>(d->m_pChildDialog);
  ASSERT_NE(pQuestion, nullptr);
  EXPECT_EQ(pQuestion->m_nID,
            g_pLocalTextManager->FindByTag("LOCALTEXT_Brask_OPTIONS_SAVE_CONFIRM_OVERWRITE"));
  Answer(*d, 'n');
  EXPECT_EQ(d->m_pChildDialog, nullptr);
  EXPECT_EQ(Bytes(SAVEDSLOT_GetDescriptorPath(1).c_str()), before);
  // Yes: the old name is offered; a new one typed replaces it, cut to 24 characters.
  SaveAs(*d, 1, "A name much longer than the slot keeps", true);
  CSavedGameSlotInfo info;
  bool bFound = false;
  ASSERT_TRUE(SAVEDSLOT_ReadSlot(1, &info, &bFound));
  const std::string saved = info.m_strSlotName.GetString();
  EXPECT_FALSE(saved.empty());
  EXPECT_LE(saved.size(), static_cast<size_t>(SAVEGAME_NAME_LENGTH));
  EXPECT_EQ(std::string("A name much longer than the slot keeps").rfind(saved, 0), 0u);
  // An empty slot asks no question: the prompt opens with an empty name.
  d->SetSlotName("left over");
  DoubleClick(*d, PanelPoint(*d, 2));
  ASSERT_NE(dynamic_cast<CDDDlgUserInput*>(d->m_pChildDialog), nullptr);
  EXPECT_STREQ(d->m_szSlotName, "");
}

TEST_F(SaveGameTest, ATypedNameGoesIntoTheDescriptorOnly) {
  auto d = Open(EGameVariant::Brask);
  Settle(*d);
  SaveAs(*d, 0, "..\\..\\x/y");
  const std::filesystem::path folder =
      std::filesystem::path(plat::ResolvePath(SAVEDSLOT_GetDescriptorPath(0).c_str())).parent_path();
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string file = entry.path().filename().string();
    EXPECT_TRUE(file.find(".slt") != std::string::npos || file.find(".ste") != std::string::npos)
        << file;
  }
  EXPECT_TRUE(std::filesystem::exists(plat::ResolvePath(SAVEDSLOT_GetCampaignPath(0).c_str())));
}

TEST_F(SaveGameTest, ASaveThatCannotBeWrittenTellsThePlayerAndKeepsTheOldFiles) {
  // Either file blocked once the dialog shows the slot: a folder with a file in it stands where
  // the file goes, so that file cannot be put in place. The other file keeps its old bytes, even
  // when it was put in place first.
  for (bool bBlockDescriptor : {false, true}) {
    SCOPED_TRACE(bBlockDescriptor ? "descriptor blocked" : "campaign blocked");
    std::string error;
    ASSERT_TRUE(sampledata::WriteSampleSavedSlots(Folder(), &error)) << error;
    auto d = Open(EGameVariant::Brask);
    Settle(*d);
    const std::string strDescriptor = SAVEDSLOT_GetDescriptorPath(3);
    const std::string strCampaign = SAVEDSLOT_GetCampaignPath(3);
    const std::string& strKept = bBlockDescriptor ? strCampaign : strDescriptor;
    const std::string kept = Bytes(strKept.c_str());
    ASSERT_FALSE(kept.empty());
    const std::string blocked =
        plat::ResolvePath((bBlockDescriptor ? strDescriptor : strCampaign).c_str());
    std::filesystem::remove(blocked);
    std::filesystem::create_directories(blocked + "/inside");
    SaveAs(*d, 3, "New name", true);
    EXPECT_EQ(d->m_nFailedSlot, 3);
    auto* pMessage = dynamic_cast<CDDDlgConfirm*>(d->m_pChildDialog);
    ASSERT_NE(pMessage, nullptr) << "the player is told";
    const CTextBlock* pText = pMessage->GetTextBlock(CONFIRM_MESSAGE_ID);
    ASSERT_NE(pText, nullptr);
    EXPECT_NE(std::u16string(pText->GetText()).find(u"slot 4"), std::u16string::npos);
    EXPECT_EQ(Bytes(strKept.c_str()), kept);
    EXPECT_TRUE(std::filesystem::exists(blocked + "/inside"));
    // The message closes with its button and leaves the slot shown as it was.
    Answer(*d, 'y');
    EXPECT_EQ(d->m_pChildDialog, nullptr);
    EXPECT_FALSE(d->m_abSlotEmpty[3]);
    std::filesystem::remove_all(blocked);
  }
}

TEST_F(SaveGameTest, WithoutTheNationOfThePlayerNothingIsSavedAndThePlayerIsTold) {
  m_campaign.m_nPlayerNationID = kNationID + 1;  // no nation of the campaign
  auto d = Open(EGameVariant::Brask);
  Settle(*d);
  SaveAs(*d, 0, "Nothing");
  EXPECT_TRUE(d->m_abSlotEmpty[0]);
  EXPECT_FALSE(plat::FileExists(std::string(SAVEDSLOT_GetDescriptorPath(0)).c_str()));
  EXPECT_FALSE(plat::FileExists(std::string(SAVEDSLOT_GetCampaignPath(0)).c_str()));
  auto* pMessage = dynamic_cast<CDDDlgConfirm*>(d->m_pChildDialog);
  ASSERT_NE(pMessage, nullptr);
  EXPECT_NE(pMessage->GetTextBlock(CONFIRM_MESSAGE_ID), nullptr);
  EXPECT_FALSE(CAMPAIGN_AutoSave(&m_campaign));
  EXPECT_FALSE(plat::FileExists(std::string(SAVEDSLOT_GetDescriptorPath(4)).c_str()));
}

TEST_F(SaveGameTest, DeletingTheOnlySavedSlotEmptiesItAndDisablesDelete) {
  auto d = Open(EGameVariant::Brask);
  Settle(*d);
  SaveAs(*d, 2, "Only one");
  EXPECT_TRUE(Visible(*d, LOADGAME_LATEST + 2));
  Click(*d, PanelPoint(*d, 2));
  EXPECT_TRUE(d->IsDeleteEnabled());
  Click(*d, Centre(*d, LOADGAME_DELETE));
  ASSERT_NE(d->m_pChildDialog, nullptr) << "delete asks first";
  Answer(*d, 'y');
  EXPECT_TRUE(d->m_abSlotEmpty[2]);
  EXPECT_FALSE(d->IsAnySlotUsed());
  EXPECT_FALSE(d->IsDeleteEnabled());
  EXPECT_FALSE(Visible(*d, LOADGAME_LATEST + 2));
  EXPECT_TRUE(Visible(*d, LOADGAME_EMPTY + 2));
  EXPECT_FALSE(plat::FileExists(std::string(SAVEDSLOT_GetDescriptorPath(2)).c_str()));
  EXPECT_FALSE(plat::FileExists(std::string(SAVEDSLOT_GetCampaignPath(2)).c_str()));
}

TEST_F(SaveGameTest, TheAutomaticSaveWritesTheFifthSlotAsAutoSave) {
  std::string error;
  ASSERT_TRUE(sampledata::WriteSampleSavedSlots(Folder(), &error)) << error;
  const std::string other = Bytes(SAVEDSLOT_GetDescriptorPath(1).c_str());
  ASSERT_TRUE(CAMPAIGN_AutoSave(&m_campaign));
  CSavedGameSlotInfo info;
  bool bFound = false;
  ASSERT_TRUE(SAVEDSLOT_ReadSlot(SAVEGAME_AUTO_SAVE_SLOT, &info, &bFound));
  EXPECT_STREQ(info.m_strSlotName.GetString(), "AUTO-SAVE");
  EXPECT_EQ(info.m_nNationID, kNationID);
  EXPECT_EQ(Bytes(SAVEDSLOT_GetDescriptorPath(1).c_str()), other) << "no other slot changes";
  // It is the newest save now.
  CDDDlgLoadGameBrask load(true);
  EXPECT_TRUE(Visible(load, LOADGAME_LATEST + SAVEGAME_AUTO_SAVE_SLOT));
  EXPECT_FALSE(Visible(load, LOADGAME_LATEST + 1));
}

// The automatic save writes the slot as the variant's own save dialog writes it: the ruler's
// name in full or short, the campaign date and the mission number as that variant keeps them.
TEST_F(SaveGameTest, TheAutomaticSaveDescribesTheSlotAsTheVariantsOwnDialog) {
  // The short name as the person keeps it once shown; the full one is looked up each time.
  m_ruler.m_wstrDisplayName.Assign(u"Aldric");
  std::u16string strBraskRuler, strUlvoRuler;
  for (EGameVariant v : {EGameVariant::Brask, EGameVariant::Ulvo, EGameVariant::Irda}) {
    SCOPED_TRACE(VariantName(v));
    auto d = Open(v);
    CSavedGameSlotInfo own;
    d->SetSlotName("by hand");
    ASSERT_TRUE(d->WriteSaveSlotDescriptor(0, &own, &m_nation));
    d.reset();
    ASSERT_TRUE(CAMPAIGN_AutoSave(&m_campaign));
    CSavedGameSlotInfo hand, automatic;
    bool bFound = false;
    ASSERT_TRUE(SAVEDSLOT_ReadSlot(0, &hand, &bFound));
    ASSERT_TRUE(SAVEDSLOT_ReadSlot(SAVEGAME_AUTO_SAVE_SLOT, &automatic, &bFound));
    EXPECT_STREQ(automatic.m_strSlotName.GetString(), "AUTO-SAVE");
    const std::u16string strRuler = automatic.m_wstrRulerName.GetString();
    EXPECT_EQ(strRuler, std::u16string(hand.m_wstrRulerName.GetString()));
    EXPECT_EQ(std::u16string(automatic.m_wstrCampaignDate.GetString()),
              std::u16string(hand.m_wstrCampaignDate.GetString()));
    EXPECT_EQ(automatic.m_nMissionNumber, hand.m_nMissionNumber);
    if (v == EGameVariant::Brask) strBraskRuler = strRuler;
    if (v == EGameVariant::Ulvo) strUlvoRuler = strRuler;
  }
  // Brask names the ruler in full, Ulvo short: the two dialogs do differ.
  EXPECT_NE(strBraskRuler, strUlvoRuler);
}

// A slot holds exactly its two records, whoever saved it: the campaign list of the one campaign
// and the descriptor of the save, byte for byte as the records write themselves.
TEST_F(SaveGameTest, TheDialogAndTheAutomaticSaveWriteTheSlotsRecordsByteForByte) {
  for (EGameVariant v : {EGameVariant::Brask, EGameVariant::Ulvo, EGameVariant::Irda}) {
    SCOPED_TRACE(VariantName(v));
    auto d = Open(v);
    d->SetSlotName("by hand");
    CSavedGameSlotInfo hand;
    ASSERT_TRUE(d->WriteSaveSlotDescriptor(1, &hand, &m_nation));
    d.reset();
    // Describing the save looks up the ruler's portrait, which a person without one keeps from
    // then on: the campaign is written as it stands after that.
    const std::string campaign = Written([this](CFileStream& fs) {
      CCampaignDataList list;
      list.Add(&m_campaign);
      const bool ok = list.Write(fs);
      list.Clear(false);
      return ok;
    });
    EXPECT_TRUE(SameBytes(Bytes(SAVEDSLOT_GetCampaignPath(1).c_str()), campaign));
    const std::string descriptor = Written([&hand](CFileStream& fs) { return hand.Write(fs); });
    EXPECT_TRUE(SameBytes(Bytes(SAVEDSLOT_GetDescriptorPath(1).c_str()), descriptor));

    ASSERT_TRUE(CAMPAIGN_AutoSave(&m_campaign));
    EXPECT_TRUE(SameBytes(Bytes(SAVEDSLOT_GetCampaignPath(SAVEGAME_AUTO_SAVE_SLOT).c_str()), campaign));
    // Its name and the moment of the save aside, the automatic save's descriptor is the dialog's.
    CSavedGameSlotInfo automatic;
    bool bFound = false;
    ASSERT_TRUE(SAVEDSLOT_ReadSlot(SAVEGAME_AUTO_SAVE_SLOT, &automatic, &bFound));
    EXPECT_STREQ(automatic.m_strSlotName.GetString(), SAVEGAME_AUTO_SAVE_NAME);
    automatic.m_strSlotName.AssignText("by hand");
    automatic.m_strSaveDate.AssignText(hand.m_strSaveDate.GetString());
    automatic.m_strSaveTime.AssignText(hand.m_strSaveTime.GetString());
    EXPECT_TRUE(SameBytes(Written([&automatic](CFileStream& fs) { return automatic.Write(fs); }), descriptor));
  }
}

}  // namespace
