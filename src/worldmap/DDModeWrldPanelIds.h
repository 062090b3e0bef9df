// Ids of the campaign screen's city management panel, person rows, portraits and pop-ups: image
// sets, sprites and text blocks of the map's scene, most of them a base plus a person's id.
#pragma once

#include <cstdint>

#include "campaignturn/CampaignEvents.h"
#include "worldmap/DDModeWrldLookIds.h"

// Portrait image sets of a person (base + person id), one per size.
constexpr int32_t WRLD_SET_PORTRAIT = 103136;
constexpr int32_t WRLD_SET_PORTRAIT_MINI = 53135;
constexpr int32_t WRLD_SET_PORTRAIT_TINY = 3134;
constexpr int32_t WRLD_SET_PORTRAIT_SMALL = 153137;

// The army selection's unit-type box and its buttons (+ unit type 0..4).
constexpr int32_t WRLD_SPRITE_TYPE_BOX = 904338;
constexpr int32_t WRLD_SPRITE_UNIT_TYPE_BUTTON = 904339;
// The army information panel's portraits (+ person id): the commander's, the cover over it and
// the generals' strip along the panel's foot.
constexpr int32_t WRLD_SPRITE_ARMY_INFO_COMMANDER = 404328;
constexpr int32_t WRLD_SPRITE_ARMY_INFO_COMMANDER_COVER = 454329;
constexpr int32_t WRLD_SPRITE_ARMY_INFO_GENERAL = 304326;
// The army panel's sliders: the troops track in the unit-type box and the supplies track, each
// with its knob.
constexpr int32_t WRLD_SPRITE_TROOPS_TRACK = 1004351;
constexpr int32_t WRLD_SPRITE_SUPPLIES_TRACK = 1004352;
constexpr int32_t WRLD_SPRITE_TROOPS_KNOB = 1004354;
constexpr int32_t WRLD_SPRITE_SUPPLIES_KNOB = 1004355;

// Person rows of the personnel table (base + person id).
constexpr int32_t WRLD_SPRITE_PERSON_ROW = 104320;  // the row base, made by the personnel page
constexpr int32_t WRLD_SPRITE_PERSON_TINY = 154323;  // the row's tiny portrait, hidden on page 1
constexpr int32_t WRLD_SPRITE_SPOUSE_TINY = 204324;  // + the id of the row's person
constexpr int32_t WRLD_SET_ROW_BUSY = 203138;
constexpr int32_t WRLD_SET_ROW_IDLE = 203139;
constexpr int32_t WRLD_SET_ROW_IN_ARMY = 203140;
constexpr int32_t WRLD_SPRITE_ROW_BUSY = 604332;
constexpr int32_t WRLD_SPRITE_ROW_IDLE = 654333;
constexpr int32_t WRLD_SPRITE_ROW_IN_ARMY = 704334;
// The status value block of each row kind 1..5.
constexpr int32_t kWrldRowStatusValue[5] = {500206, 950216, 1300224, 1650232, 1950239};

// The city management panel (WRLD_SPRITE_CITY_PANEL) and its value cells.
constexpr int32_t WRLD_SET_PANEL_CELL = 3083;
constexpr int32_t WRLD_SPRITE_PANEL_CELL_FIRST = 104168;
constexpr int32_t WRLD_SPRITE_PANEL_CELL_LAST = 104254;
constexpr int32_t WRLD_SPRITE_BUILDING_BLOCK_FIRST = 1794605;  // ten ids
constexpr int32_t WRLD_CAPTION_FONT = 28;

// The person strip: the strip parent, a portrait per person (+ id) and its army badges.
constexpr int32_t WRLD_SPRITE_STRIP = 93822;
constexpr int32_t WRLD_SPRITE_STRIP_PERSON = 254325;
constexpr int32_t WRLD_SPRITE_STRIP_BADGE_BUSY = 954350;
constexpr int32_t WRLD_SPRITE_STRIP_BADGE_ARMY = 904349;
constexpr int32_t WRLD_SPRITE_STRIP_PREV_PAGE = 1805468;
constexpr int32_t WRLD_SPRITE_STRIP_NEXT_PAGE = 1805467;
constexpr int kWrldStripPageSize = 14;
// The army management panel's create-army-mode, marshal, OK and cancel buttons.
constexpr int32_t WRLD_SPRITE_BTN_CREATE_MODE = 1554368;
constexpr int32_t WRLD_SPRITE_BTN_MARSHAL = 904348;
constexpr int32_t WRLD_SPRITE_BTN_ARMY_OK = 904346;
constexpr int32_t WRLD_SPRITE_BTN_ARMY_CANCEL = 904347;
// An army of the selected castle on the army management panel (+ army id up to 10000).
constexpr int32_t WRLD_SPRITE_ARMY_ENTRY = 94134;

// Event questions and answer pictures.
constexpr int32_t WRLD_EVENT_GENERAL = 1;
constexpr int32_t WRLD_EVENT_VAREK = 2;
constexpr int32_t WRLD_EVENT_VELMAR = 4;
constexpr int32_t WRLD_EVENT_DORRIM = 8;
constexpr int32_t WRLD_EVENT_QUELM = 16;
constexpr int32_t WRLD_EVENT_TELETH = 32;
// The message id of an advisor-talk picture: its closing does nothing more.
constexpr int32_t WRLD_TALK_MESSAGE_ID = 38;
// Where a dialog of the map keeps its event values: the category (or the castle id of a talk)
// and two event values in the owner data; the event flag is the owner flag and the message id the
// dialog's id.
constexpr int WRLD_DLG_CATEGORY = 0;
constexpr int WRLD_DLG_VALUE1 = 1;
constexpr int WRLD_DLG_VALUE2 = 2;
// The campaign's stored event flag words: general events, clan events, further clan events.
constexpr int WRLD_EVENT_WORD_GENERAL = CCampaignEvents::kEventWordGeneral;
constexpr int WRLD_EVENT_WORD_CLAN = 1;
constexpr int WRLD_EVENT_WORD_CLAN2 = CCampaignEvents::kEventWordClan2;
constexpr uint32_t WRLD_CLAN2_REFUGE_GRANTED = 0x1;
