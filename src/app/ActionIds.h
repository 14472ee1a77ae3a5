#pragma once

// Stable identifiers of the main window's actions: the objectName of each
// QAction, shared by menus, toolbars, shortcuts and macros.
namespace ActionIds {

inline constexpr char FileExit[] = "mnuFileExit";
inline constexpr char WindowTileHorz[] = "mnuWindowTileHorz";
inline constexpr char WindowTileVert[] = "mnuWindowTileVert";
inline constexpr char WindowCascade[] = "mnuWindowCascade";
inline constexpr char WindowArrange[] = "mnuWindowArrange";
inline constexpr char HelpDoc[] = "mnuHelpDoc";
inline constexpr char HelpLatex[] = "mnuHelpLatex";
inline constexpr char HelpTips[] = "mnuHelpTips";
inline constexpr char HelpAbout[] = "mnuHelpAbout";

// Menus that other parts of the program fill.
inline constexpr char MenuFile[] = "mnuFile";
inline constexpr char MenuTeX[] = "mnuTeX";
inline constexpr char MenuMakro[] = "mnuMakro";
inline constexpr char MenuWindow[] = "mnuWindow";
inline constexpr char MenuHelp[] = "mnuHelp";

} // namespace ActionIds
