// Sprite, image-set and text-block ids of the map's look: the overlay and its buttons, the marker
// pools, the city status area with its panels, the menus, the splash and the notification icon.
#pragma once

#include <cstdint>
#include <string>

#include "shell/FileDefs.h"
#include "shell/GameFlags.h"

// Depths.
constexpr int32_t WRLD_Z_TOP = 32667;
constexpr int32_t WRLD_Z_BUTTONS = 32666;
// The city status area: over the mini-map's marks (castle dots 25874, their alerts and the army
// markers 25875, the alert icon 25876), under the panels that rise over it (32664 and up).
constexpr int32_t WRLD_Z_STATUS_AREA = 25877;
// The game status parchment (year, era, season, whose turn, Brask's gold) stands over the map's
// lower left, just above the mini-map's frame (577): the interface bar's right part is the city
// status area with its info panel, and the parchment laid over it covered the panel's values.
// What the parchment shows is placed from its top left.
constexpr int32_t WRLD_GAME_STATUS_X = 8;
constexpr int32_t WRLD_GAME_STATUS_Y = 449;
// Brask's treasury and income values on the parchment, the income one row lower, their captions a
// column to their left; the nation's banner stands left of the captions.
constexpr int32_t WRLD_GAME_STATUS_GOLD_X = 320;
constexpr int32_t WRLD_GAME_STATUS_GOLD_Y = 12;
constexpr int32_t WRLD_GAME_STATUS_GOLD_ROW = 20;
constexpr int32_t WRLD_GAME_STATUS_GOLD_CAPTION = 90;
// The zones-of-influence overlay and the two buttons that switch it.
constexpr int32_t WRLD_SET_INFLUENCE_OVERLAY = 2535;
constexpr int32_t WRLD_SET_INFLUENCE_TILES = 2536;  // 16 border columns x 18 colour rows
constexpr int32_t WRLD_FILE_INFLUENCE_TILES = 2876;
constexpr int32_t WRLD_Z_OVERLAY = 16383;
constexpr float WRLD_OVERLAY_ALPHA = 0.25f;
constexpr int32_t WRLD_SPRITE_BTN_INFLUENCE = 60257;
constexpr int32_t WRLD_SPRITE_BTN_TREATY = 60264;
constexpr int32_t WRLD_SET_BTN_INFLUENCE = 2517;
constexpr int32_t WRLD_FILE_BTN_INFLUENCE = 2869;
constexpr int32_t WRLD_SET_BTN_TREATY = 2518;
// The marker pools (all from the tile sheet), hidden at (-1000, -1000).
constexpr int32_t WRLD_SPRITE_REACH_FIRST = 90314;
constexpr int32_t WRLD_REACH_MARKERS = 1000;
constexpr int32_t WRLD_SPRITE_ATTACK_FIRST = 91315;
constexpr int32_t WRLD_ATTACK_MARKERS = 500;
constexpr int32_t WRLD_SPRITE_ROUTE_FIRST = 91816;
constexpr int32_t WRLD_ROUTE_MARKERS = 1000;
constexpr int32_t WRLD_SPRITE_SUPPLY_FIRST = 92817;
constexpr int32_t WRLD_SUPPLY_MARKERS = 1000;
constexpr int32_t WRLD_Z_MARKERS = 16386;
// Route lines of Irda and Ulvo: ids from here.
constexpr int32_t WRLD_ROUTE_LINE_FIRST = 0x60000;
constexpr int32_t WRLD_Z_ROUTE_LINE = 18433;
// The army menu's toggles of the route displays: on while showing column 2.
constexpr int32_t WRLD_SPRITE_BTN_SUPPLY_LINE = 60243;
constexpr int32_t WRLD_SPRITE_BTN_PATH = 60244;
// The mini-map's city status buttons.
constexpr int32_t WRLD_SPRITE_BTN_CITY_SUPPLY = 60258;
constexpr int32_t WRLD_SPRITE_BTN_CITY_GOVERNMENT = 60259;
constexpr int32_t WRLD_SPRITE_BTN_CITY_ARMY = 60260;
// Per castle id: the city status icon and the castle's two other icons.
constexpr int32_t WRLD_SPRITE_CITY_STATUS = 94001;
constexpr int32_t WRLD_SPRITE_CASTLE_BADGE = 94039;
constexpr int32_t WRLD_SPRITE_CASTLE_ARMY = 94077;
constexpr int32_t WRLD_SET_CITY_STATUS = 3062;
// City status area.
constexpr int32_t WRLD_SPRITE_STATUS_AREA = 93820;
constexpr int32_t WRLD_SET_STATUS_AREA = 3021;
constexpr int32_t WRLD_SPRITE_CITY_PANEL = 93819;
constexpr int32_t WRLD_SET_CITY_PANEL = 3017;
constexpr int32_t WRLD_SPRITE_CASTLE_FLAG = 1784583;
constexpr int32_t WRLD_SET_MINI_FLAG = 203219;  // + flag number
constexpr int32_t WRLD_SPRITE_BTN_RAISE_CITY = 94127;
constexpr int32_t WRLD_SPRITE_BTN_LOWER_CITY = 94128;
constexpr int32_t WRLD_SPRITE_BTN_RAISE_ARMY = 94129;
constexpr int32_t WRLD_SPRITE_BTN_LOWER_ARMY = 94130;
constexpr int32_t WRLD_SPRITE_BTN_AUTO_ARMY = 94131;
constexpr int32_t WRLD_SPRITE_BUILDING_HIGHLIGHT = 1805473;
constexpr int32_t WRLD_SPRITE_CASTLE_BLOCK = 1794604;
constexpr int32_t WRLD_SPRITE_INFO_TITLE = 1604426;
constexpr int32_t WRLD_TEXT_INFO_TITLE = 2000245;
// The lowered top of the city panel (its raised top is this minus its height).
constexpr int32_t WRLD_CITY_PANEL_DOWN = 747;
constexpr int32_t WRLD_CITY_PANEL_X = 412;
// Date and menu texts.
constexpr int32_t WRLD_TEXT_TREASURY = 21;
constexpr int32_t WRLD_TEXT_INCOME = 23;
constexpr int32_t WRLD_SPRITE_SEASON_FALL = 1604427;
constexpr int32_t WRLD_SPRITE_SEASON_WINTER = 1604428;
constexpr int32_t WRLD_SPRITE_SEASON_SPRING = 1604429;
constexpr int32_t WRLD_SPRITE_SEASON_SUMMER = 1604430;
constexpr int32_t WRLD_SPRITE_TECH_GAUGE = 1805469;
constexpr int32_t WRLD_SPRITE_TECH_NUMBER = 1805470;
constexpr int32_t WRLD_SPRITE_ARMY_MENU_ROW = 104261;  // five rows
constexpr int32_t WRLD_SPRITE_ARMY_MENU_FIRST_BUTTON = 60236;
constexpr int32_t WRLD_SPRITE_ARMY_MENU_LAST_BUTTON = 60240;
constexpr int32_t WRLD_SPRITE_BTN_FORTIFY = 60247;
// Splash and notification icon.
constexpr int32_t WRLD_SPRITE_SPLASH = 1810931;
constexpr int32_t WRLD_SET_SPLASH = 203370;
constexpr int32_t WRLD_SPRITE_NOTIFICATION = 1810932;
constexpr int32_t WRLD_SET_NOTIFICATION = 203371;
// Ports (port id p): the port animation, one column per clan colour after that of no nation. Its
// own band: the per-castle, panel and person bands below it and the dialogs' above keep apart.
// Right after 93818 the ports would take the city panel (93819), the status area (93820), the
// army panel (93821) and the nations' banners (93823 + nation id).
constexpr int32_t WRLD_SPRITE_PORT_FIRST = 2500000;
constexpr int32_t WRLD_PORT_SPRITES = 100000;
constexpr int32_t WRLD_SET_PORT = 2933;
constexpr int32_t WRLD_FILE_PORT = 2955;
// Castles (castle id k): siege markers, fire icon, labels.
constexpr int32_t WRLD_SPRITE_SIEGE_UPPER = 1784500;
constexpr int32_t WRLD_SPRITE_SIEGE_LOWER = 1784538;
constexpr int32_t WRLD_SET_SIEGE_UPPER = 203216;
constexpr int32_t WRLD_SET_SIEGE_LOWER = 203217;
constexpr int32_t WRLD_SPRITE_CASTLE_FIRE = 1810893;
constexpr int32_t WRLD_SET_CITY_FIRE = 3059;
constexpr int32_t WRLD_SPRITE_CASTLE_LABEL_A = 116;
constexpr int32_t WRLD_SPRITE_CASTLE_LABEL_B = 154;
// Selection rings: own or allied, enemy, neutral castle.
constexpr int32_t WRLD_SPRITE_RING_OWN = 1604431;
constexpr int32_t WRLD_SPRITE_RING_ENEMY = 1604432;
constexpr int32_t WRLD_SPRITE_RING_NEUTRAL = 1604433;
// Territories (territory id t).
constexpr int32_t WRLD_SPRITE_TERRITORY = 1794616;
// Kind bits of the map's territories: gates and villages, and the delay terrain an army builds
// (a gate-like territory whose first value is the delay-terrain facility kind).
constexpr uint32_t WRLD_TERRITORY_GATE = 4;
constexpr uint32_t WRLD_TERRITORY_VILLAGE = 8;
constexpr int32_t WRLD_DELAY_TERRAIN_KIND = 16;
// A nation's state word: it has built its delay terrain.
constexpr uint32_t WRLD_NATION_BUILT_DELAY_TERRAIN = 0x10000;
constexpr int32_t WRLD_SPRITE_TERRITORY_FIRE = 1800033;
// A territory's structure (the stones an army lays) and its tooltip once destroyed.
constexpr int32_t WRLD_SET_STONE = 203362;
constexpr int32_t WRLD_TEXT_STRUCTURE_DESTROYED = 8312;
// The building blocks of a castle are territories with this kind bit.
constexpr uint32_t WRLD_TERRITORY_BUILDING_BLOCK = 2;
// Icons on a person's portrait (person id p): gold stars, job, place in the ruler's family, the
// condition frame and the own troops' kind, each with its image set.
constexpr int32_t WRLD_SPRITE_PORTRAIT_STARS = 1204361;
constexpr int32_t WRLD_SET_PORTRAIT_STARS = 203156;
constexpr int32_t WRLD_SPRITE_PORTRAIT_JOB = 1104359;
constexpr int32_t WRLD_SET_PORTRAIT_JOB = 203155;
constexpr int32_t WRLD_SPRITE_PORTRAIT_RULER = 1354364;
constexpr int32_t WRLD_SET_PORTRAIT_RULER = 203158;
constexpr int32_t WRLD_SPRITE_PORTRAIT_SPOUSE = 1404365;
constexpr int32_t WRLD_SET_PORTRAIT_SPOUSE = 203159;
constexpr int32_t WRLD_SPRITE_PORTRAIT_CHILD = 1454366;
constexpr int32_t WRLD_SET_PORTRAIT_CHILD = 203160;
constexpr int32_t WRLD_SPRITE_PORTRAIT_KIN = 1504367;
constexpr int32_t WRLD_SET_PORTRAIT_KIN = 203161;
constexpr int32_t WRLD_SPRITE_PORTRAIT_CONDITION = 1304363;
constexpr int32_t WRLD_SET_PORTRAIT_CONDITION = 203157;
constexpr int32_t WRLD_SPRITE_PORTRAIT_TROOPS = 1004357;
constexpr int32_t WRLD_SET_PORTRAIT_TROOPS = 203154;
// Army state icons (army id a).
constexpr int32_t WRLD_SPRITE_ARMY_DELAY = 1644485;
constexpr int32_t WRLD_SPRITE_ARMY_BURN = 1654486;
constexpr int32_t WRLD_SPRITE_ARMY_FALSENEWS = 1664487;
constexpr int32_t WRLD_SPRITE_ARMY_RESUPPLY = 1674488;
constexpr int32_t WRLD_SPRITE_ARMY_RECRUIT = 1684489;
constexpr int32_t WRLD_SPRITE_MORALE_UPPER = 1604443;
constexpr int32_t WRLD_SPRITE_MORALE_LOWER = 1614444;
constexpr int32_t WRLD_SPRITE_MONK_UPPER = 1624445;
constexpr int32_t WRLD_SPRITE_MONK_LOWER = 1634446;

// Pemra, Brask and Ozul: the variants with marker pools, season icons and the first tooltip keys.
inline bool WrldLookLetteredVariant() {
  return (g_dwGameFlags & (GAMEFLAG_PEMRA | GAMEFLAG_BRASK | GAMEFLAG_OZUL)) != 0;
}
// The path with the variant's data folder in front.
inline std::string WrldLookPath(const char* pszRelative) { return FILE_AddVariantFolder(pszRelative); }
// Tooltips show in the bar at this screen position.
constexpr int32_t WRLD_TOOLTIP_X = 28;
constexpr int32_t WRLD_TOOLTIP_Y = 744;
