// Resource numbers: menus, commands, dialogs, controls, strings and help
// topics. Widgets carry these names as their objectName.
#pragma once

// Menus, toolbar, accelerators, icons
inline constexpr int IDR_MAINFRAME = 128;   // menu with no document open; title string "Lorvane"
inline constexpr int IDR_LORVANETYPE = 129; // menu with a document open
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

// The results view
inline constexpr int IDD_LORVANE_FORM = 101;
inline constexpr int IDC_LIST = 1933;

// Search criteria dialog ("Multi-Line Lorvane")
inline constexpr int IDC_FIND_STRING = 1900;
inline constexpr int IDC_SELECT_FILES = 1903;
inline constexpr int IDC_WHOLE_WORD = 1904;
inline constexpr int IDC_MATCH_CASE = 1905;
inline constexpr int IDC_CRITERIA_HELP = 1906;
inline constexpr int IDC_BEGIN = 1907;
inline constexpr int IDC_CRITERIA_CANCEL = 1908;
inline constexpr int IDC_FILE_COUNT = 1932;
inline constexpr int IDC_VIA_FILE_DIALOG = 2006;
inline constexpr int IDC_BY_DIRECTORY = 2010;
inline constexpr int IDC_SPECIAL_CHARS = 2023;
inline constexpr int IDC_WILD_CARDS = 2024;
inline constexpr int IDC_REG_EXP = 2025;
inline constexpr int IDC_UNIX_FILE = 2026;

// Start directory and filter dialog
inline constexpr int IDD_START_DIR_FILTER = 107;
inline constexpr int IDC_START_DIR = 2000;
inline constexpr int IDC_SUB_DIRS = 2001;
inline constexpr int IDC_FILTER = 2002;
inline constexpr int IDC_BROWSE = 2003;
inline constexpr int IDC_START_DIR_HELP = 2005;
inline constexpr int IDC_START = 2022;

// Go to Display Page dialog
inline constexpr int IDD_GOTO_PAGE = 109;
inline constexpr int IDC_PAGE = 1034;

// File > Search Again: a new search starting from the active window's criteria
inline constexpr int ID_FILE_SEARCH_AGAIN = 32810;
// The preview pane
inline constexpr int ID_VIEW_PREVIEW = 32821;
// View > Fixed-Pitch Font: the results lists in the system's fixed-pitch font
inline constexpr int ID_VIEW_FIXED_PITCH = 32811;
