#pragma once
// Settings-store keys and shared names of the hexagon cover puzzle. Levels are 0 to 3 in values
// and 1 to 4 inside key names; passes are 0-based in values and 1-based inside key names.

namespace qorvex {
constexpr const char* kChooseLevel = "qorvex_choose_level";
constexpr const char* kChoosePass = "qorvex_choose_pass";
constexpr const char* kChallengePassFormat = "now_challenge_pass_%d";  // level 0 to 3
constexpr const char* kPassNumFormat = "qorvex_pass_num_%d";
constexpr const char* kMinPassTimeFormat = "qorvex_min_pass_time_%d_%d";
constexpr const char* kOpenBoxFormat = "qorvex_is_open_box_%d_%d";
constexpr const char* kCurPageFormat = "choose_pass_cur_page_%d";
constexpr const char* kHintTimes = "qorvex_game_hint_times";
constexpr const char* kHintAddNum = "qorvex_hint_add_num";
constexpr const char* kGameGuide = "qorvex_game_guide";
constexpr const char* kStitial = "qorvex_game_stitial";
constexpr const char* kHasPopup = "qorvex_has_popup_layer";
constexpr const char* kIsGameLayer = "is_qorvex_gameLayer";
constexpr const char* kEndLayer = "qorvex_end_layer";
constexpr const char* kWatchVideo = "is_watch_video";
constexpr const char* kHadUpdated = "qorvex_had_updated";
constexpr const char* kPassNewFormat = "qorvex_pass_new_%d";

constexpr int kLevels = 4;
constexpr int kPackagedPasses = 60;
constexpr const char* kPackagedMapFormat = "levelsLayer/pass/%d_%d.tmx";
constexpr const char* kUpdatedMapFormat = "hex_update/%d_%d.tmx";
constexpr const char* kPopupLayout = "popupLayer/PopupLayer_1.json";
constexpr const char* kButtonSound = "gv_sound/button.mp3";
}  // namespace qorvex
