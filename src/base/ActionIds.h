#pragma once

// Stable identifiers of the main window's actions: the objectName of each
// QAction, shared by menus, toolbars, shortcuts and macros.
namespace ActionIds {

inline constexpr char FileNew[] = "mnuFileNew";
inline constexpr char FileOpen[] = "mnuFileOpen";
inline constexpr char FileSave[] = "mnuFileSave";
inline constexpr char FileSaveAs[] = "mnuFileSaveAs";
inline constexpr char FileSaveAll[] = "mnuFileSaveAll";
inline constexpr char FileSaveTemplate[] = "mnuFileSaveTemplate";
inline constexpr char FileImportBIB[] = "mnuFileImportBIB";
inline constexpr char FileClose[] = "mnuFileClose";
inline constexpr char FileCloseAll[] = "mnuFileCloseAll";
inline constexpr char FileCleanup[] = "mnuFileCleanup";
inline constexpr char FileExit[] = "mnuFileExit";

inline constexpr char EditUndo[] = "mnuEditUndo";
inline constexpr char EditRedo[] = "mnuEditRedo";
inline constexpr char EditCut[] = "mnuEditCut";
inline constexpr char EditCopy[] = "mnuEditCopy";
inline constexpr char EditPaste[] = "mnuEditPaste";
inline constexpr char EditSelectAll[] = "mnuEditSelectAll";
inline constexpr char EditWordWrap[] = "mnuEditWordWrap";
inline constexpr char EditFind[] = "mnuEditFind";
inline constexpr char EditFindAgain[] = "mnuEditFindAgain";
inline constexpr char EditSpellcheck[] = "mnuEditSpellcheck";
inline constexpr char EditAutoSpell[] = "mnuEditAutoSpell";
inline constexpr char EditThesaurus[] = "mnuEditThesaurus";

// Typing aids: Edit commands, the editor's context menu, the format menu.
inline constexpr char EditReformatBlock[] = "mnuEditReformatBlock";
inline constexpr char EditGotoLine[] = "mnuEditGotoLine";
inline constexpr char InsertCitation[] = "mnuInsertCitation";
inline constexpr char InsertTeXCommand[] = "mnuInsertTeXCommand";
inline constexpr char LookupCommand[] = "mnuLookupCommand";
inline constexpr char DropBookmark[] = "DropBookmark"; // + the number, 0-9
inline constexpr char GotoBookmark[] = "GotoBookmark"; // + the number, 0-9
inline constexpr char FormatBold[] = "mnuFormatBold";
inline constexpr char FormatItalic[] = "mnuFormatItalic";
inline constexpr char FormatUnderline[] = "mnuFormatUnderline";
inline constexpr char FormatRoman[] = "mnuFormatRoman";
inline constexpr char FormatSans[] = "mnuFormatSans";
inline constexpr char FormatSC[] = "mnuFormatSC";
inline constexpr char FormatSlanted[] = "mnuFormatSlanted";
inline constexpr char FormatType[] = "mnuFormatType";
inline constexpr char FormatBoldMath[] = "mnuFormatBoldMath";
inline constexpr char FormatItalicMath[] = "mnuFormatItalicMath";
inline constexpr char FormatCalligraphic[] = "mnuFormatCalligraphic";
inline constexpr char FormatRomanMath[] = "mnuFormatRomanMath";
inline constexpr char FormatSansMath[] = "mnuFormatSansMath";
inline constexpr char FormatTypeMath[] = "mnuFormatTypeMath";

inline constexpr char ShowStructure[] = "mnuShowStructure";
inline constexpr char ViewBuildStructure[] = "mnuViewBuildStructure";
inline constexpr char ViewLog[] = "mnuViewLog";
inline constexpr char ViewErrors[] = "mnuViewErrors";
inline constexpr char ViewOutput[] = "mnuViewOutput";
inline constexpr char ViewPdf[] = "mnuViewPdf";
inline constexpr char ViewPdfSource[] = "mnuViewPdfSource";
inline constexpr char ViewPdfInTab[] = "mnuViewPdfInTab";
inline constexpr char ViewEditorOptions[] = "mnuViewEditorOptions";
inline constexpr char ViewOptions[] = "mnuViewOptions";
inline constexpr char ViewSpellingOptions[] = "mnuViewSpellingOptions";
inline constexpr char ViewCustomize[] = "mnuViewCustomize";

inline constexpr char ProjectAdd[] = "mnuProjectAdd";
inline constexpr char ProjectRemove[] = "mnuProjectRemove";
inline constexpr char ProjectMain[] = "mnuProjectMain";
inline constexpr char ProjectSave[] = "mnuProjectSave";
inline constexpr char ProjectSaveAs[] = "mnuProjectSaveAs";
inline constexpr char ProjectClose[] = "mnuProjectClose";
inline constexpr char ProjectCleanup[] = "mnuProjectCleanup";
inline constexpr char ProjectNewBib[] = "mnuProjectNewBib";
inline constexpr char ProjectDelBib[] = "mnuProjectDelBib";
inline constexpr char AutoHideStructure[] = "mnuAutoHideStructure";

inline constexpr char FormatTable[] = "mnuFormatTable";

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
inline constexpr char MenuReopen[] = "mnuFileReopen";
inline constexpr char MenuEdit[] = "mnuEdit";
inline constexpr char MenuEditSpelling[] = "mnuEditSpelling";
inline constexpr char MenuView[] = "mnuView";
inline constexpr char MenuViewOptions[] = "mnuViewOptionsMenu";
inline constexpr char MenuFormat[] = "mnuFormat";
inline constexpr char MenuFormatText[] = "mnuFormatTextMode";
inline constexpr char MenuFormatMath[] = "mnuFormatMathMode";
inline constexpr char MenuDropBookmark[] = "mnuDropBookmark";
inline constexpr char MenuGotoBookmark[] = "mnuGotoBookmark";
inline constexpr char MenuProject[] = "mnuProject";
inline constexpr char MenuTeX[] = "mnuTeX";
inline constexpr char MenuMakro[] = "mnuMakro";
inline constexpr char MenuWindow[] = "mnuWindow";
inline constexpr char MenuHelp[] = "mnuHelp";

} // namespace ActionIds
