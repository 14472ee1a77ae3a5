#pragma once

#include "base/Setting.h"

// Every value of the settings section, with its type and its default when
// missing. The names are what the INI file holds: older and newer versions
// read the same file, so a name or its stored form never changes. Read and write them through SettingsStore.
namespace Settings {

// Start and the main window.
inline const Setting<bool> StartFirstTime { "StartFirstTime", true }; // cleared by the setup wizard
// The program folder. Its default, the folder of the running program, is
// known only at run time and given by the reader.
inline const Setting<QString> Path { "Path", QString() };
inline const Setting<int> versionnumber { "versionnumber", 0 }; // written at every start, never read
inline const Setting<bool> debug { "debug", false };
inline const Setting<int> Left { "Left", 0 };
inline const Setting<int> Top { "Top", 0 };
inline const Setting<int> Width { "Width", 640 };
inline const Setting<int> Height { "Height", 480 };
inline const Setting<bool> Maximized { "Maximized", false };
inline const Setting<int> ProjectPaneWidth { "ProjectPaneWidth", 150 };
inline const Setting<int> LogPanelHeight { "LogPanelHeight", 150 };
inline const Setting<bool> AutoSpell { "AutoSpell", true };
inline const Setting<bool> btnWordWrap { "btnWordWrap", true };
inline const Setting<bool> ShowStructure { "ShowStructure", true };
inline const Setting<bool> AutoHideStructure { "AutoHideStructure", false };
inline const Setting<bool> ShowTips { "ShowTips", true };
// The folder of the Open and Save dialogs; its default is the program
// folder, given by the reader.
inline const Setting<QString> LastDir { "LastDir", QString() };
// The PDF shows in a document tab rather than in the pane beside them.
inline const Setting<bool> PdfInTab { "PdfInTab", false };
// Captions on the buttons of the main, TeX and macro toolbars.
inline const Setting<bool> checkMain { "checkMain", false };
inline const Setting<bool> checkTex { "checkTex", true };
inline const Setting<bool> checkMakros { "checkMakros", true };
inline const Setting<int> style { "style", 0 }; // toolbar style
inline const ListSetting Quickload { "Quickload" }; // the reopen list, most recent first
inline const ListSetting OpenFile { "OpenFile" }; // projects and documents open at the last exit
// "Never show this hint again" of the hints about missing components.
inline const Setting<bool> ScriptingEngineInstalled { "ScriptingEngineInstalled", false };
inline const Setting<bool> ScriptingControlInstalled { "ScriptingControlInstalled", false };
inline const Setting<bool> ScriptingDebuggerInstalled { "ScriptingDebuggerInstalled", false };

// Options.
inline const Setting<bool> UseBIBEdit { "UseBIBEdit", true };
inline const Setting<bool> ScanStructure { "ScanStructure", true };
inline const Setting<bool> AutoSave { "AutoSave", false };
inline const Setting<int> AutoSaveInterval { "AutoSaveInterval", 5 }; // minutes, 1 to 60
inline const Setting<bool> Backups { "Backups", true };
inline const Setting<bool> Reopen { "Reopen", true };
inline const Setting<bool> ReclaimFileExt { "ReclaimFileExt", false }; // file types taken back at start
inline const Setting<bool> Braces { "Braces", true }; // show the matching "{" when "}" is typed
inline const Setting<QString> BraceDelay { "BraceDelay", QStringLiteral("500") }; // ms, digits only
inline const Setting<bool> CompBrace { "CompBrace", true };
inline const Setting<bool> CompPar { "CompPar", true };
inline const Setting<bool> CompBracket { "CompBracket", true };
inline const Setting<bool> CompMath { "CompMath", true };
inline const Setting<QString> SpellColor { "SpellColor", QStringLiteral("clRed") }; // a colour identifier
// Spelling: the Hunspell dictionary ("en_US"; empty: the locale's, else
// en_US) and what the word walk passes over.
inline const Setting<QString> SpellLanguage { "SpellLanguage", QString() };
inline const Setting<bool> SpellIgnoreTags { "SpellIgnoreTags", false };
inline const Setting<bool> SpellIgnoreAddresses { "SpellIgnoreAddresses", true };
inline const Setting<bool> ConvertKeys { "ConvertKeys", true };
// The key-conversion table: KeysName<i> is one typed character, replaced by
// KeysCommand<i>; the table ends at the first empty key.
inline const ListSetting KeysName { "KeysName" };
inline const NumberedSetting<QString> KeysCommand { "KeysCommand", QString() };
// Cleanup: the extensions of the files it deletes (".aux") and the folders
// it cleans ("//" at the end takes the subfolders too).
inline const ListSetting CleanExt { "CleanExt" };
inline const ListSetting CleanDir { "CleanDir" };

// The looks of the TeX highlighting styles the user changed, one value per
// style: "#rrggbb,#rrggbb,bold,italic,underline" (foreground, background or
// empty for the paper, font styles); empty: the style's default look.
inline const Setting<QString> TeXStyleText { "TeXStyleText", QString() };
inline const Setting<QString> TeXStyleComment { "TeXStyleComment", QString() };
inline const Setting<QString> TeXStyleTeXCommand { "TeXStyleTeXCommand", QString() };
inline const Setting<QString> TeXStyleUserCommand { "TeXStyleUserCommand", QString() };
inline const Setting<QString> TeXStyleBrace { "TeXStyleBrace", QString() };
inline const Setting<QString> TeXStyleBracket { "TeXStyleBracket", QString() };
inline const Setting<QString> TeXStyleParanthesis { "TeXStyleParanthesis", QString() };
inline const Setting<QString> TeXStyleMath { "TeXStyleMath", QString() };

// The TeX program list: entry i is TeXProgsName<i> with its other values
// of the same number; the list ends at the first empty name.
inline const ListSetting TeXProgsName { "TeXProgsName" };
inline const NumberedSetting<QString> TeXProgsCommand { "TeXProgsCommand", QString() };
inline const NumberedSetting<QString> TeXProgsCut { "TeXProgsCut", QStringLiteral(" ") };
inline const NumberedSetting<int> TeXProgsIcon { "TeXProgsIcon", 0 };
inline const NumberedSetting<bool> TeXProgsASave { "TeXProgsASave", false };
inline const NumberedSetting<QString> TeXProgsID { "TeXProgsID", QString() };
inline const NumberedSetting<bool> TeXProgsButton { "TeXProgsButton", true }; // read, never written

// The macro list of the Makro menu, numbered as the program list is.
inline const ListSetting MakroName { "MakroName" };
inline const NumberedSetting<int> MakroIcon { "MakroIcon", 1 };
inline const NumberedSetting<QString> MakroID { "MakroID", QString() };
inline const NumberedSetting<QString> MakroCut { "MakroCut", QString() };
inline const NumberedSetting<QString> MakroModule { "MakroModule", QString() };
inline const NumberedSetting<QString> MakroProcedure { "MakroProcedure", QString() };
inline const NumberedSetting<bool> MakroButton { "MakroButton", true }; // read, never written
// "Enable VBScript debugger": kept, though no debugger exists here.
inline const Setting<bool> Debugger { "Debugger", true };

} // namespace Settings
