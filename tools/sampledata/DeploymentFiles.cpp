#include "sampledata/DeploymentFiles.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "battlefield/TctcInfo.h"
#include "campaign/TroopLimits.h"
#include "command/ArmyFormation.h"
#include "command/FormationSet.h"
#include "foundation/io/FileStream.h"
#include "menus/records/Player.h"
#include "persons/Person.h"
#include "persons/PersonList.h"
#include "platform/FileSystem.h"
#include "sampledata/BattleFiles.h"
#include "sampledata/BattlefieldFiles.h"
#include "sampledata/DialogFiles.h"
#include "sampledata/InterfaceArt.h"
#include "sampledata/JpegWriter.h"
#include "sampledata/Paint.h"
#include "sampledata/SampleImages.h"
#include "sampledata/SampleData.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace sampledata {

namespace {

constexpr int kFormationDatabaseFileId = 3728;
constexpr int TCTC_FILE_DEFAULT_FORMATIONS_ID = 3726;
// The number the sample open field's description records (the value the deployment compares
// the database's recorded battlefields with).
constexpr int32_t kOpenFieldRecordedNumber = 16;

bool DeployFail(const std::string& path, std::string* error) {
  if (error) *error = path;
  return false;
}

std::string DeployV(const char* pszRelative) { return FILE_AddVariantFolder(pszRelative); }

const char* const kPortraits[4] = {
    "images\\cmn\\portraits\\varo\\male\\happyFriendly\\cmn_portrait1.bmp",
    "images\\cmn\\portraits\\varo\\male\\happyFriendly\\cmn_portrait2.bmp",
    "images\\cmn\\portraits\\gaul\\male\\happyFriendly\\cmn_portrait1.bmp",
    "images\\cmn\\portraits\\gaul\\male\\happyFriendly\\cmn_portrait2.bmp",
};

CPerson* MakePerson(int32_t id, int32_t superior, int32_t nation, int32_t troopType, int nIndex) {
  auto* p = new CPerson;
  p->m_nID = id;
  p->m_nSuperiorID = superior;
  p->m_nNationID = nation;
  p->m_nBirthYear = 2006 - 30 - nIndex % 7;
  p->m_nTroopType = troopType;
  // Each general leads a full division of his type, within the limits a general may lead.
  p->m_nTroopCount = GetMaxTroopsOfUnitType(troopType);
  p->m_nLeadership = static_cast<int8_t>(40 + (nIndex * 13) % 50);
  p->m_nCombatSkill = 40 + (nIndex * 11) % 50;
  p->m_nBoldness = 40 + (nIndex * 17) % 50;
  p->m_nAmbition = 50;
  p->m_nCharisma = 40;
  // Stored as a load gives it back: the reader replaces a starting integrity outside 0..100 by
  // the current one, so that the lobby's next save of the file would change it.
  p->m_nInitialIntegrity = p->m_nIntegrity;
  p->m_nCommandRating = superior == -1 ? 300 : 250;
  const char* pszName = kSampleTctcNames[nIndex % kSampleTctcNameCount];
  std::snprintf(p->m_szPersonalName, sizeof p->m_szPersonalName, "%s", pszName);
  std::snprintf(p->m_szCommonName, sizeof p->m_szCommonName, "%s", pszName);
  std::snprintf(p->m_szFullName, sizeof p->m_szFullName, "%s", pszName);
  p->m_strShortName = pszName;
  std::snprintf(p->m_szPortrait, sizeof p->m_szPortrait, "%s", kPortraits[(nation - 1) * 2 + nIndex % 2]);
  return p;
}

}  // namespace

void BuildSampleTctcInfo(CTctcInfo& info) {
  info.Reset();
  info.m_nNumArmies = 2;
  info.m_nBattlefieldType = kOpenFieldRecordedNumber;
  info.m_nPersonsFileID = kSampleTctcPersonsFileId;
  info.m_nBattlefieldParam = 5;  // the weather is drawn on the screen
  info.m_nBattleKind = 0;
  info.m_strTerrainDataName.AssignText(kOpenFieldName);
  info.m_bCastleBattle = 0;
  info.m_nCastleID = -1;
  for (int a = 0; a < 4; ++a) {
    info.m_nNationIDs[a] = -1;
    info.m_nLordIDs[a] = -1;
  }
  for (int a = 0; a < 2; ++a) {
    info.m_nLordIDs[a] = kSampleTctcLords[a];
    info.m_nStartDirections[a] = a == 0 ? 4 : 0;
    info.m_Facings[a].SetHeading(a == 0 ? 0.0f : 180.0f);
    info.m_nNationIDs[a] = a + 1;
    info.m_eCivilizations[a] = a == 0 ? 9 : 6;
    info.m_nMorales[a] = 50;
    info.m_nNationColors[a] = a;
    info.m_nNationFlagIDs[a] = a + 1;
    CPlayer& p = info.m_PlayerSet.m_aPlayers[a];
    p.Reset();
    p.m_nSlot = a;
    p.m_nControlType = a == 0 ? 0 : 1;
    p.m_nPlayerID = a == 0 ? g_nLocalPlayerID : 100 + a;
    for (int i = 0; i < 4; ++i) p.m_nRelations[i] = i >= 2 ? 0 : i == a ? 1 : 3;
  }
}

void BuildSampleTctcPersons(CPersonList& persons) {
  // Troop types of the generals in order: riflemen, cavalry, infantry, archers.
  static const int32_t kTypes[kSampleTctcGenerals] = {3, 2, 0, 1, 3, 2, 0, 4, 3, 2, 1, 0};
  for (int a = 0; a < 2; ++a) {
    const int32_t lord = kSampleTctcLords[a];
    persons.AddTail(MakePerson(lord, -1, a + 1, 0, 0));
    for (int g = 1; g <= kSampleTctcGenerals; ++g)
      persons.AddTail(MakePerson(lord + g, lord, a + 1, kTypes[g - 1], g));
  }
}

void BuildSampleFormationDatabase(CFormationSet& set) {
  CFormationSet defaults;
  BuildSampleFormationSet(defaults);
  set.Clear();
  for (CFormation* f : defaults.m_BattFormations.m_lstFormations) set.m_BattFormations.m_lstFormations.push_back(f);
  for (CFormation* f : defaults.m_DivFormations.m_lstFormations) set.m_DivFormations.m_lstFormations.push_back(f);
  defaults.m_BattFormations.m_lstFormations.clear();
  defaults.m_DivFormations.m_lstFormations.clear();
  // Formations learned on the open field, one per offered formation (a list names each id once,
  // and only the offered ids can be picked): the odd ids learned facing north, the even ones
  // facing south, the two facings of the sample battle; each counted as used as often as its id.
  for (int32_t id = 1; id <= 23; ++id) {
    const auto* pSource = static_cast<const CArmyFormation*>(defaults.m_ArmyFormations.FindByID(id));
    if (!pSource) continue;
    auto* f = new CArmyFormation(id);
    f->Assign(*pSource, false);
    f->m_nRecordedBattlefield = kOpenFieldRecordedNumber;
    f->m_RecordedOrientation.SetHeading(id % 2 == 0 ? 180.0f : 0.0f);
    f->m_nParam1 = id;
    set.m_ArmyFormations.m_lstFormations.push_back(f);
  }
}

bool WriteSampleFormationDatabase(const std::string& dir, std::string* error) {
  const std::string rel = FILE_GetFileName(kFormationDatabaseFileId);
  if (rel.empty()) return true;
  CFormationSet set;
  BuildSampleFormationDatabase(set);
  CFileStream fs;
  if (!OpenInDir(fs, dir, rel.c_str(), error)) return false;
  return set.Write(fs) ? true : DeployFail(rel, error);
}

std::string SampleTctcRecordPath() { return FILE_AddVariantFolder(kSampleTctcRecordFile); }

namespace {

// A battlefield preview seen from above: meadows, two woods, a road across and, on a castle
// field, the castle's walls in the middle; muted, so that the armies' markers stand out on it.
bool WriteBattlefieldPreview(const std::string& dir, const std::string& rel, bool bCastle, std::string* error) {
  constexpr int kSize = 560;
  CMyImage img;
  if (!MakeCanvas(img, kSize, kSize)) return DeployFail(rel, error);
  CPaint p(img);
  const CRect2i all(0, 0, kSize, kSize);
  const uint32_t seed = SeedOfName(rel);
  p.Mottle(all, MakeColorValue(70, 96, 52), MakeColorValue(112, 138, 78), seed, 120.0f);
  for (int i = 0; i < 2; ++i) {
    const double cx = 110 + 330 * i + (seed >> (3 + i)) % 40, cy = 140 + 260 * i;
    for (int k = 0; k < 9; ++k)
      p.Disc(cx + (k * 37 % 90) - 45, cy + (k * 53 % 70) - 35, 26, MakeColorValue(40, 66, 36), 0.8);
  }
  p.Line(0, kSize * 0.62, kSize, kSize * 0.38, 14, MakeColorValue(150, 128, 88));
  if (bCastle) {
    const CRect2i walls(190, 190, 370, 370);
    p.Fill(walls, palette::kStoneDark);
    p.Fill(CRect2i(204, 204, 356, 356), MakeColorValue(120, 112, 96));
    for (int cx : {190, 370})
      for (int cy : {190, 370}) p.Disc(cx, cy, 18, palette::kStoneLight);
  }
  p.GoldFrame(all, 4);
  const std::string path = PrepareSamplePath(dir, rel);
  return WriteJpeg(img, path) || DeployFail(path, error);
}

bool WriteDeploymentFilesOfBuild(const std::string& dir, std::string* error) {
  {
    CPersonList persons;
    BuildSampleTctcPersons(persons);
    // The lobby writes this file ordered by person id, highest first.
    persons.m_lstPersons.sort([](const CPerson* a, const CPerson* b) { return a->m_nID > b->m_nID; });
    const std::string rel = FILE_GetFileName(kSampleTctcPersonsFileId);
    CFileStream fs;
    const bool ok = OpenInDir(fs, dir, rel.c_str(), error) && persons.Write(fs, false);
    persons.Clear(true);
    if (!ok) return DeployFail(rel, error);
  }
  if (!GAME_IsIrda()) {
    // Irda's deployment keeps no record on disk.
    CTctcInfo info;
    BuildSampleTctcInfo(info);
    const std::string rel = SampleTctcRecordPath();
    CFileStream fs;
    if (!OpenInDir(fs, dir, rel.c_str(), error)) return false;
    info.Write(fs);
  }
  // The previews of the sample's battlefields; one of a field without its own, open.
  if (!WriteBattlefieldPreview(dir, DeployV("images\\tctc\\tctc_bttl_data_TerrainDataDefault.jpg"), false, error) ||
      !WriteBattlefieldPreview(dir, DeployV((std::string("images\\tctc\\tctc_") + kOpenFieldName + ".jpg").c_str()),
                               false, error) ||
      !WriteBattlefieldPreview(dir, DeployV((std::string("images\\tctc\\tctc_") + kCastleFieldName + ".jpg").c_str()),
                               true, error))
    return false;
  std::vector<DialogPicture> pictures = {
      {FILE_GetFileName(280), 1024, 768, 1, 1, false},
      // The bottom row's buttons stand at y 747: 20 high, they end above the screen's edge.
      {FILE_GetFileName(282), 90, 20, 3, 1, true},
      {FILE_GetFileName(283), 90, 20, 3, 1, true},
      {FILE_GetFileName(299), 28, 28, 3, 1, true},
      {FILE_GetFileName(300), 28, 28, 3, 1, true},
      {FILE_GetFileName(302), 4, 4, 3, 1, false},
      {FILE_GetFileName(322), 14, 12, 1, 1, true},
      {DeployV("images\\tctc\\tctc_btn_autodeploy.bmp"), 120, 26, 3, 1, true},
      {DeployV("images\\tctc\\tctc_icon_HQDivSlot.bmp"), 14, 12, 1, 1, true},
      {DeployV("images\\tctc\\tctc_icon_ReserveDivSlot.bmp"), 14, 12, 1, 1, true},
      {DeployV("images\\tctc\\tctc_btn_BttlReplay.bmp"), 90, 20, 3, 1, true},
      {DeployV("images\\tctc\\tctc_btn_delCustArmyFormation.bmp"), 28, 28, 3, 1, true},
      {DeployV("images\\tctc\\tctc_btn_init_div_behaviour.bmp"), 150, 24, 3, 1, true},
      {DeployV("images\\tctc\\tctc_btn_attack_time.BMP"), 150, 24, 3, 1, true},
      {DeployV("images\\tctc\\tctc_btn_GeneralSort.BMP"), 150, 24, 3, 1, true},
      {DeployV("images\\tctc\\tctc_btn_formation_ability.BMP"), 120, 24, 3, 1, true},
  };
  for (int id = 284; id <= 295; ++id) pictures.push_back({FILE_GetFileName(id), 24, 24, 1, 1, true});
  for (int id = 323; id <= 326; ++id) pictures.push_back({FILE_GetFileName(id), 10, 10, 1, 1, true});
  for (const char* name : {"aggressive", "defend", "standground", "reserve_aggressive", "reserve_defend",
                           "reserve_standground", "HQ_aggressive", "HQ_defend", "HQ_standground"})
    pictures.push_back({DeployV((std::string("images\\tctc\\tctc_icon_divslot_") + name + ".bmp").c_str()),
                        14, 12, 1, 1, true});
  // The drag pictures of the sample generals' portraits, and the tiny ones of the rows that list
  // them (the network battle's generals, the person rows), in as many states as the variant's
  // palace rows cut them into: three in Brask and Pemra, two elsewhere.
  const EGameVariant v = GAME_GetVariant();
  const int32_t nTinyCells = v == EGameVariant::Brask || v == EGameVariant::Pemra ? 3 : 2;
  for (const char* portrait : kPortraits) {
    const std::string base = std::string(portrait).substr(0, std::strlen(portrait) - 4);
    pictures.push_back({DeployV((base + "Mini.bmp").c_str()), 40, 48, 3, 1, true});
    pictures.push_back({DeployV((base + "Tiny.bmp").c_str()), 18, 22, nTinyCells, 1, false});
  }
  for (const DialogPicture& pic : pictures) {
    // A file id the build's table has no name for is no file of that build.
    if (pic.path.empty()) continue;
    // A picture another part of the set already drew stays as it is.
    if (plat::FileExists(PrepareSamplePath(dir, pic.path).c_str())) continue;
    if (!WritePicture(dir, pic, error)) return false;
  }
  return true;
}
}  // namespace

namespace {
// What the Ulvo, Irda, Pemra and Ozul screens read beyond the Brask screen's files: the default formation
// set of their own table, the sample generals' portraits in their folder and their own pictures.
bool WriteVariantDeploymentExtras(const std::string& dir, std::string* error) {
  {
    CFormationSet set;
    BuildSampleFormationSet(set);
    const std::string rel = FILE_GetFileName(TCTC_FILE_DEFAULT_FORMATIONS_ID);
    CFileStream fs;
    if (!OpenInDir(fs, dir, rel.c_str(), error)) return false;
    if (!set.Write(fs)) return DeployFail(rel, error);
  }
  // The sample fields' descriptions and path databases in the variant's terrain folder.
  for (const char* field : {kOpenFieldName, kCastleFieldName})
    for (const char* ext : {".ted", ".tnf", ".tlf", ".tnv", ".tfz"}) {
      const std::string from = PrepareSamplePath(dir, std::string("Brask/terrain/") + field + ext);
      const std::string to = PrepareSamplePath(dir, std::string(FILE_GetTerrainFolder()) + field + ext);
      std::error_code ec;
      // A file linked from a shared set is replaced, never written through.
      std::filesystem::remove(to, ec);
      std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
      if (ec) return DeployFail(to, error);
    }
  std::vector<DialogPicture> pictures;
  // Pemra and Ozul lay the portraits' bars and troop icon out on Brask's 100 x 128 portraits.
  const EGameVariant v = GAME_GetVariant();
  const bool bBraskPortraits = v == EGameVariant::Pemra || v == EGameVariant::Ozul;
  for (const char* portrait : kPortraits)
    pictures.push_back({DeployV(portrait), bBraskPortraits ? 100 : 80, bBraskPortraits ? 128 : 100, 1, 1, false});
  const bool bUlvo = v == EGameVariant::Ulvo;
  if (bUlvo) {
    pictures.push_back({DeployV("images\\cmn\\general_info_btn_next.bmp"), 28, 28, 3, 1, true});
    pictures.push_back({DeployV("images\\cmn\\general_info_btn_prev.bmp"), 28, 28, 3, 1, true});
    pictures.push_back({DeployV("images\\cmn\\cmn_portraits_cover.bmp"), 80, 20, 1, 1, true});
  } else {
    pictures.push_back({DeployV("images\\tctc\\tctc_btn_Next_General_Arrow.bmp"), 28, 28, 2, 1, true});
    pictures.push_back({DeployV("images\\tctc\\tctc_btn_Prev_General_Arrow.bmp"), 28, 28, 2, 1, true});
    for (const char* name : {"Default", "Fish", "Wing", "Half Moon", "Circle", "Yoke", "Geese", "Spear", "Wheel",
                             "Tiger", "Dragon", "Open Wing", "Custom", "Castle"})
      pictures.push_back({DeployV((std::string("images\\tctc\\tctc_icon_Army_Formation_") + name + ".bmp").c_str()),
                          64, 64, 1, 1, false});
  }
  for (const DialogPicture& pic : pictures) {
    if (plat::FileExists(PrepareSamplePath(dir, pic.path).c_str())) continue;
    if (!WritePicture(dir, pic, error)) return false;
  }
  return true;
}
}  // namespace

bool WriteVariantDeploymentFiles(const std::string& dir, std::string* error) {
  const uint32_t flags = g_dwGameFlags;
  const uint32_t flags2 = g_dwGameFlags2;
  bool ok = true;
  // Ulvo, Irda (no variant bit), then Pemra and Ozul, whose screen is Brask's in their folders.
  for (uint32_t bit : {GAMEFLAG_ULVO, 0u, GAMEFLAG_PEMRA, GAMEFLAG_OZUL}) {
    g_dwGameFlags = 0;
    g_dwGameFlags2 = 0;
    GAME_SetBuildGameFlags();
    g_dwGameFlags = (g_dwGameFlags & ~GAMEFLAG_ANY_VARIANT) | bit;
    ok = ok && WriteDeploymentFilesOfBuild(dir, error) && WriteVariantDeploymentExtras(dir, error);
  }
  g_dwGameFlags = flags;
  g_dwGameFlags2 = flags2;
  return ok;
}

bool WriteDeploymentFiles(const std::string& dir, std::string* error) {
  const uint32_t flags = g_dwGameFlags;
  const uint32_t flags2 = g_dwGameFlags2;
  g_dwGameFlags = 0;
  g_dwGameFlags2 = 0;
  GAME_SetBuildGameFlags();
  const bool ok = WriteDeploymentFilesOfBuild(dir, error);
  g_dwGameFlags = flags;
  g_dwGameFlags2 = flags2;
  return ok;
}

}  // namespace sampledata
