// The camp-flag textures the army flags of the clan variants wear: one per clan of the variant's
// campaign, one per mission of the Ulvo campaign, with fall-backs to a colour and to yellow when
// a clan's picture is missing.
#include <cstdio>
#include <string>

#include "army/ArmyInfo.h"
#include "battle/DDModeBattle3D.h"
#include "campaign/CampaignData.h"
#include "nations/Nation.h"
#include "platform/FileSystem.h"
#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

namespace {
// The clans' keys, by nation id from 1: the first 13 name the camp flags of Pemra, Brask and
// Ozul, the first 8 those of Ulvo.
constexpr const char* kClanKeys[13] = {"Aster", "Birch", "Cedar",   "Dune",    "Elm",
                                       "Fern",  "Gorse", "Heath",   "Iris",    "Juniper",
                                       "Kestrel", "Larch", "Moss"};
constexpr const char* kYellowFlag = "MeshTex_NewFlag_Yellow.bmp";

std::string ClanStem(const char* pszKey) {
  return std::string("MeshTex_clan_") + pszKey + "_campFlag";
}

bool TerrainFileExists(const std::string& name) {
  const std::string path = std::string(FILE_GetVariantFolder()) + "Terrain\\" + name;
  return plat::FileExists(path.c_str());
}
}  // namespace

CMyString CDDModeBattle3D::GetMissionCampFlagTexture(int nMission) {
  if (nMission == 2) return CMyString("MeshTex_mission2_campFlag.bmp");
  if (nMission >= 3 && nMission <= 30)
    return CMyString(("MeshTex_mission" + std::to_string(nMission) + "_campFlag.BMP").c_str());
  return CMyString(kYellowFlag);
}

CMyString CDDModeBattle3D::GetClanCampFlagTexture(int nNationID) {
  switch (GAME_GetVariant()) {
    case EGameVariant::Pemra: {
      std::string key;
      if (nNationID >= 1 && nNationID <= 13) {
        key = ClanStem(kClanKeys[nNationID - 1]);
      } else {
        // Other clans by the flag number of the campaign's nation.
        int nFlag = -1;
        if (m_BattleInfo.m_pCampaignData)
          if (const CNation* n =
                  m_BattleInfo.m_pCampaignData->m_nationList.GetNationByID(nNationID))
            nFlag = n->m_nFlagID;
        char sz[16];
        std::snprintf(sz, sizeof sz, nFlag >= 0 && nFlag <= 9 ? "00%i" : nFlag >= 10 && nFlag <= 99 ? "0%i" : "%i",
                      nFlag);
        key = ClanStem(sz);
      }
      if (!TerrainFileExists(key + ".jpg")) {
        // The colour the set-up gave that clan (the last army of it), red without one.
        const char* pszColour = "Red";
        for (const CArmyInfo& a : m_BattleInfo.m_aArmyInfo)
          if (a.m_nNationID == nNationID) pszColour = CNation::GetColorName(a.m_nNationColor);
        key = ClanStem(pszColour);
        if (!TerrainFileExists(key + ".jpg")) key = ClanStem("Yellow");
      }
      return CMyString((key + ".jpg").c_str());
    }
    case EGameVariant::Brask:
    case EGameVariant::Ozul:
      if (nNationID >= 1 && nNationID <= 13)
        return CMyString((ClanStem(kClanKeys[nNationID - 1]) + ".jpg").c_str());
      return CMyString(kYellowFlag);
    case EGameVariant::Ulvo:
      if (nNationID >= 1 && nNationID <= 8)
        return CMyString((ClanStem(kClanKeys[nNationID - 1]) + ".bmp").c_str());
      return CMyString(kYellowFlag);
    case EGameVariant::Irda:
      break;
  }
  return CMyString("");
}
