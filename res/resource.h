// Resource numbers: menus, commands, dialogs, controls, strings and help
// topics. Widgets carry these names as their objectName.
#pragma once

// Menus, toolbar, accelerators, icons
inline constexpr int IDR_MAINFRAME = 128;     // menu with no document open; title string "Lorvane"
inline constexpr int IDR_LORVANETYPE = 129;   // menu with a document open
inline constexpr int IDR_ABOUT_ICON = 132;
inline constexpr int IDD_ABOUTBOX = 100;
inline constexpr int IDD_SEARCH_CRITERIA = 104;

// Commands of the frame and the application
inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_SAVE_AS = 57604;
inline constexpr int ID_FILE_PRINT_SETUP = 57606;
inline constexpr int ID_FILE_PRINT = 57607;
inline constexpr int ID_FILE_PRINT_PREVIEW = 57609;
inline constexpr int ID_FILE_MRU_FILE1 = 57616;
inline constexpr int ID_WINDOW_NEW = 57648;
inline constexpr int ID_WINDOW_ARRANGE = 57649;
inline constexpr int ID_WINDOW_CASCADE = 57650;
inline constexpr int ID_WINDOW_TILE_HORZ = 57651;
inline constexpr int ID_WINDOW_TILE_VERT = 57652;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_VIEW_TOOLBAR = 59392;
inline constexpr int ID_VIEW_STATUS_BAR = 59393;

// Commands of the program
inline constexpr int IDC_PREFERENCES = 1909;
inline constexpr int IDC_SYNOPSIS = 1910;
inline constexpr int ID_NEXT_FRAME = 32771;
inline constexpr int ID_PREV_FRAME = 32772;
inline constexpr int ID_CLOSE_ALL = 32773;
inline constexpr int ID_HELP_CONTENTS = 32775;
inline constexpr int ID_FILE_FILTERS = 32777;
inline constexpr int ID_GOTO_PAGE = 32784;

// Help topics
inline constexpr int IDH_CONTENTS = 1500;
inline constexpr int IDH_SEARCH_CRITERIA = 1501;
inline constexpr int IDH_PREFERENCES = 1502;
inline constexpr int IDH_SYNOPSIS = 1503;
inline constexpr int IDH_LISTING = 1504;
inline constexpr int IDH_SELECT_FILES = 1505;
inline constexpr int IDH_FILE_FILTERS = 1506;
inline constexpr int IDH_START_DIRECTORY = 1507;
