#pragma once
// The playlist editor: the skinned window holding the list of playlist lines, its frame, its
// menus and commands, and the one operation through which every song is started.
#include "platform/ui/Dialogs.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/PopupMenu.h"
#include "playlist/PlayListSort.h"
#include "playlist/PlaylistLine.h"
#include "shell/GeneralFunctions.h"

#include <QPersistentModelIndex>

#include <string>
#include <vector>

class QPainter;
class QRect;

class TPlayListEditorForm : public TSkinnedForm {
public:
    TPlayListEditorForm();

    TListBox* VisualPlayListListBox;
    TPanel *Panel1, *Panel2, *PLTopPanel, *PLLeftPanel, *PLRightPanel, *PLBottomPanel;
    TPaintBox *PLTopCanvas, *PLLeftCanvas, *PLBottomCanvas, *PLTextWindow;
    TImage *PLTitleBarLeftImage, *PLTitleBarRightImage, *PLTitleBarMainImage, *PLTitleBarHorizontalImage;
    TImage *PLMainMenuButton, *PLToggleWindowButton, *PLCloseWindowButton;
    TImage *PLVerticalLeftImage, *PLVerticalRightImage, *PLRightCanvas, *PLScrollImage, *PLScrollButton;
    TImage *PLBottomLeftImage, *PLBottomRightImage, *PLBottomExtraImage1, *PLBottomExtraImage2;
    TImage* ToggleMenuButtons[5];  // ToggleMenu1Button .. ToggleMenu5Button
    TPanel* PLMenuPanels[5];       // PLMenu1Panel .. PLMenu5Panel
    TImageList *PLTitleBarMainImageList, *PLTitleBarRestImageList, *PLTitleBarButtonsImageList,
        *PLScrollButtonImageList, *PLMenuButtonsImageList;
    TPopupMenu *PLMenu4Button1PopupMenu, *PLMenu4Button3PopupMenu, *ClickFilePopupMenu;
    TOpenDialog OpenSongFilesDialog, OpenPlaylistFileDialog;
    TSaveDialog SavePlaylistFileDialog;

    TPlayListDisplayOptions PlayListDisplayOptions{doFullSongFileName};
    TPlayListSortKind PlayListSortKind = skFileName;
    int PLDragSourceIndex = -1;
    int PLHorizontalTiles = 0;
    int PLVerticalTiles = 0;
    bool PLResizing = false;

    // Chooses the entry Mode names (0 previous, 1 first selected, 2 resume, 3 next, 4 the list's
    // pick) and loads and starts its song through the audio front-end.
    void PlayPlayListSong(int Mode);

    // Playlist files: one playlist line per text line. Loading the player's own file creates
    // a missing one empty; one that exists but cannot be read is then never overwritten. A
    // file over MaxPlaylistFileSize is refused with a message and the list kept.
    static constexpr std::uint64_t MaxPlaylistFileSize = 256u << 20;
    void LoadPlaylistFile(const std::string& FileName);
    // Writes the entries; a failure is shown and leaves the old file whole.
    bool SavePlaylistFile(const std::string& FileName);

    // Adding songs.
    void AddFilesToPlayList();
    void AddDirToPlayList();
    // Appends lines to the list and counts them.
    void AppendToPlayList(const std::vector<std::string>& Lines);

    // Commands.
    void DeleteSelectedItems(TListBox& List);
    void CropSelectedItems(TListBox& List);
    void SelectAllItems(TListBox& List);
    void SelectNoneItems(TListBox& List);
    void InverseSelectedItems(TListBox& List);
    void ClearPlayList();
    void SortPlayList();
    void FileInformation();
    void HideAllPLMenuPanels();
    void ShowPLMenuPanel(int N);
    // "Total Files:" and the count in the text window, in the deck's small font.
    void DrawFileCount();
    void DrawPLText(const std::string& Text);

    // Frame, resizing and scrolling.
    void CalculatePLMultipliers();
    void ConstructPlayListView();
    void Panel1Resize(QObject* Sender);
    // Puts the scroll button where it shows the list's first visible entry.
    void PLScrollButtonFollowList();
    void SetSelectedPlayListScrollPage();
    void PLSaveControlsPositions();
    void PLLoadControlsPositions();
    void HideAllPlayListEditorDebuggingControls();
    void CheckIfPLFormIsSnappedToOtherForm();

    // Drawing the entries.
    void DrawListBoxItemByIndex(QPainter& Painter, const QRect& Rect, int Index, TColor BackgroundColor,
                                TColor TextColor, TPlayListDisplayOptions Options);

    // Handlers.
    void FormCreate(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void FormShow(QObject* Sender);
    void FormHide(QObject* Sender);
    void FormActivate(QObject* Sender);
    void FormDeactivate(QObject* Sender);
    void PLCanvasPaint(QObject* Sender);
    void CloseMenusMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PLTitleBarMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PLTitleBarMouseMove(QObject* Sender, TShiftState Shift, int X, int Y);
    void PLTitleBarMouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PLMainMenuButtonMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PLMainMenuButtonMouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PLCloseWindowButtonMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PLCloseWindowButtonMouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PLCloseWindowButtonClick(QObject* Sender);
    void PLScrollButtonMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PLScrollButtonMouseMove(QObject* Sender, TShiftState Shift, int X, int Y);
    void PLScrollButtonMouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PLScrollImageMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PLScrollImageMouseMove(QObject* Sender, TShiftState Shift, int X, int Y);
    void PLBottomRightImageMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PLBottomRightImageMouseMove(QObject* Sender, TShiftState Shift, int X, int Y);
    void PLBottomRightImageMouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void ToggleMenuButtonClick(QObject* Sender);
    void PLButtonCaptionMouseMove(QObject* Sender, TShiftState Shift, int X, int Y);
    void PLMenuButtonMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PLMenuButtonMouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PLMenuButtonClick(QObject* Sender);
    void PlayFirstSelectedEntry();
    void VisualPlayListListBoxDblClick(QObject* Sender);
    void VisualPlayListListBoxKeyDown(QObject* Sender, int& Key, TShiftState Shift);
    void VisualPlayListListBoxMouseDown(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void VisualPlayListListBoxMouseUp(QObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void VisualPlayListListBoxDrawItem(QPainter& Painter, int Index, const QRect& Rect, bool Selected);

protected:
    void Bind(TFormBinder& binder) override;

private:
    void BuildMenus();
    void ShowPLTitleBar(bool Active);
    // Removes the entries whose selection is Selected; the current index keeps naming the same entry.
    void RemoveItems(TListBox& List, bool Selected);
    void DrawPLTitleBar();
    void DrawPLSides();
    void DrawPLBottomBar();
    // The title buttons, the fifth toggle button, the text window and the menu panels.
    void PlacePLFrameControls();
    // The scroll button's middle at Y of the bar, within it, and the list scrolled there.
    void PLScrollButtonToBarPoint(int Y);
    // The entry at PLDragSourceIndex is still the one the right button pressed.
    bool PLDragSourceIsThePressedEntry() const;
    void RunMenuCommand(const std::string& Name);

    // False when the player's own playlist file exists but could not be read.
    bool PlaylistFileWritable = true;
    // The entry the right button pressed, followed through changes of the list, and its line.
    QPersistentModelIndex PLDragSourceEntry;
    std::string PLDragSourceLine;
};

extern TPlayListEditorForm* PlayListEditorForm;

// Index of the current entry: 0 at start, never reset.
extern int CurrentSongIndex;
// Number of playlist entries, kept equal to the list's count.
extern int TotalPlayListFiles;

// Artist and title of every line that is not a CD entry refreshed from its file's tags.
void GetFileInfoFromTagID(std::vector<std::string>& Lines);

// Index of the first selected entry, -1 when none is selected.
int GetFirstSelection(const TListBox& ListBox);
