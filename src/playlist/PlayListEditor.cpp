/*
 * Runs the playlist window: its skinned frame, the list of songs, the menus that change it, and
 * the start of a song. The form description ties component events to handler names, and Bind ties
 * those names to methods, so both must agree. The list box holds the playlist itself;
 * CurrentSongIndex and TotalPlayListFiles are kept beside it and have to follow its changes. Added
 * songs become lines, get CD and tag information, and only then enter the list. FormDestroy writes
 * the list back to the program's playlist file.
 */
#include "playlist/PlayListEditor.h"

#include "audio/KestrovanAudioApi.h"
#include "cdinfo/dialogs/FreeDBInterface.h"
#include "cdinfo/dialogs/freedbSubmitToServer.h"
#include "equalizer/EqualizerSkinned.h"
#include "platform/Conversions.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"
#include "platform/Random.h"
#include "platform/TextFile.h"
#include "platform/ui/FileDrop.h"
#include "playlist/PlayListAdd.h"
#include "playlist/PlayListCD.h"
#include "playlist/PlayListLayout.h"
#include "playlist/SongChoice.h"
#include "plugins/SoniqueVisPluginRendering.h"
#include "shell/Deck.h"
#include "skins/SkinUnit.h"
#include "skins/SkinnedWindows.h"
#include "tags/dialog/TAGDialog.h"

#include <QPainter>
#include <QScrollBar>

#include <algorithm>

TPlayListEditorForm* PlayListEditorForm = nullptr;
// Position in the list, counted from 0, of the entry drawn in the current colour. It is a plain
// number, so code that removes or moves entries has to adjust it, as RemoveItems and the
// right-button drag do.
int CurrentSongIndex = 0;
// Kept by hand beside the list's own count. The "Total Files" text, the choice of the next song
// and the slider's position all read it, so a change in the number of entries must be matched
// here.
int TotalPlayListFiles = 0;

namespace {

void ReportPlaylistNotCreated(const std::string& FileName, const std::string& Error)
{
    MessageDlg(ApplicationTitle(), "Cannot create file " + FileName + ". " + Error, TMessageKind::mkError);
}


// A menu button of the bottom bar's panels: its caption and its normal frame (the pressed
// frame follows it).
struct TPLMenuButton {
    const char* Name;
    const char* Caption;
    int Frame;
};

// The names are keys used in several places: the form description wires events by them, the mouse
// handlers find the frame by them, and RunMenuCommand compares them as text. Renaming one here
// alone would leave its button without a command.
const TPLMenuButton PLMenuButtons[] = {
    {"PLMenu1Button1", "Add Url", 0},        {"PLMenu1Button2", "Add Dir", 2},
    {"PLMenu1Button3", "Add Files", 4},      {"PLMenu2Button1", "Remove All", 6},
    {"PLMenu2Button2", "Crop Files", 8},     {"PLMenu2Button3", "Remove Files", 10},
    {"PLMenu2Button4", "Miscellaneous", 12}, {"PLMenu3Button1", "Select Inverse", 14},
    {"PLMenu3Button2", "Select Zero", 16},   {"PLMenu3Button3", "Select All", 18},
    {"PLMenu4Button1", "Sort PlayList", 20}, {"PLMenu4Button2", "File Info", 22},
    {"PLMenu4Button3", "Misc Options", 24},  {"PLMenu5Button1", "New PlayList", 26},
    {"PLMenu5Button2", "Save PlayList", 28}, {"PLMenu5Button3", "Load PlayList", 30},
};

// Indexed like ToggleMenuButtons, so the order must follow ToggleMenu1Button to ToggleMenu5Button.
const char* const ToggleMenuCaptions[] = {"Add Tools", "Remove Tools", "Selection Tools", "Display Options",
                                          "PlayList Tools"};

// Returns nullptr for a name outside the table, so it also serves as the test for whether a
// component is a menu button.
const TPLMenuButton* MenuButtonOf(const std::string& name)
{
    for (const TPLMenuButton& b : PLMenuButtons)
        if (name == b.Name)
            return &b;
    return nullptr;
}

// A null sender gives an empty name, which matches no menu button and no command.
std::string NameOf(QObject* Sender) { return Sender ? Sender->objectName().toStdString() : std::string(); }

// The filter only narrows the names shown. Whichever extension is chosen, SavePlaylistFile writes
// the same plain lines.
const char* const PlaylistFileFilter = "PLS PlayList|*.pls|M3U PlayList|*.m3u";

// Takes the description common to the skinned windows and adds what this one needs, finding each
// component by its name. A name that matches no case keeps the alignment and events it came with.
TFormDescription PlayListEditorFormDescription()
{
    TFormDescription d =
        SkinnedWindowDescription("PlayListEditorForm", "Quorvel Audio Player Playlist Editor", 300, 130,
                                 PlaylistSkinComponents());
    d.Events = {{"OnCreate", "FormCreate"},     {"OnDestroy", "FormDestroy"},   {"OnShow", "FormShow"},
                {"OnHide", "FormHide"},         {"OnActivate", "FormActivate"}, {"OnDeactivate", "FormDeactivate"}};
    // Builds the three handler names from a prefix: "PLTitleBar" gives PLTitleBarMouseDown,
    // PLTitleBarMouseMove and PLTitleBarMouseUp, which Bind must register under exactly these
    // names.
    auto mouse = [](const std::string& prefix) {
        return std::vector<TEventBinding>{
            {"OnMouseDown", prefix + "MouseDown"}, {"OnMouseMove", prefix + "MouseMove"}, {"OnMouseUp", prefix + "MouseUp"}};
    };
    // Panel1 fills the window; the bars and sides fill their strips of it around the list.
    const std::pair<const char*, TAlign> aligns[] = {
        {"Panel1", alClient},           {"PLTopPanel", alTop},          {"PLTitleBarLeftImage", alLeft},
        {"PLTitleBarRightImage", alRight}, {"PLTopCanvas", alClient},   {"PLLeftPanel", alLeft},
        {"PLVerticalLeftImage", alTop}, {"PLLeftCanvas", alClient},     {"PLRightPanel", alRight},
        {"PLVerticalRightImage", alTop}, {"PLRightCanvas", alClient},   {"PLBottomPanel", alBottom},
        {"PLBottomLeftImage", alLeft},  {"PLBottomCanvas", alClient},   {"PLBottomRightImage", alRight},
    };
    for (TComponentDescription& c : d.Components) {
        const std::string& n = c.Name;
        for (const auto& [name, align] : aligns)
            if (n == name)
                c.Align = align;
        // A reference, so the assignments below replace the component's whole event list.
        std::vector<TEventBinding>& e = c.Events;
        // The three title bar parts share one set of handlers, so the window can be dragged by any
        // of them.
        if (n == "PLTitleBarLeftImage" || n == "PLTitleBarRightImage" || n == "PLTopCanvas")
            e = mouse("PLTitleBar");
        else if (n == "PLScrollButton" || n == "PLBottomRightImage")
            e = mouse(n);
        else if (n == "PLScrollImage")
            e = {{"OnMouseDown", "PLScrollImageMouseDown"}, {"OnMouseMove", "PLScrollImageMouseMove"}};
        else if (n == "PLMainMenuButton")
            e = {{"OnMouseDown", "PLMainMenuButtonMouseDown"}, {"OnMouseUp", "PLMainMenuButtonMouseUp"}};
        else if (n == "PLCloseWindowButton")
            e = {{"OnMouseDown", "PLCloseWindowButtonMouseDown"}, {"OnMouseUp", "PLCloseWindowButtonMouseUp"},
                 {"OnClick", "PLCloseWindowButtonClick"}};
        else if (n.starts_with("ToggleMenu"))
            e = {{"OnClick", "ToggleMenuButtonClick"}, {"OnMouseMove", "PLButtonCaptionMouseMove"}};
        else if (MenuButtonOf(n)) {
            c.Align = alTop;  // stacked in their panel in the order listed
            e = {{"OnMouseDown", "PLMenuButtonMouseDown"}, {"OnMouseUp", "PLMenuButtonMouseUp"},
                 {"OnMouseMove", "PLButtonCaptionMouseMove"}, {"OnClick", "PLMenuButtonClick"}};
        } else if (n == "Panel1" || n == "PLToggleWindowButton" || n == "PLLeftCanvas" || n == "PLVerticalLeftImage" ||
                 n == "PLRightCanvas" || n == "PLVerticalRightImage" || n == "PLBottomCanvas" ||
                 n == "PLBottomLeftImage")
            e = {{"OnMouseDown", "CloseMenusMouseDown"}};
        // These additions come after the chain above because its assignments would wipe them out.
        // PLTopCanvas thus ends with the title bar's mouse events and OnPaint together.
        if (n == "PLTopCanvas" || n == "PLLeftCanvas" || n == "PLBottomCanvas")
            e.push_back({"OnPaint", "PLCanvasPaint"});
        if (n == "Panel1")
            e.push_back({"OnResize", "Panel1Resize"});
    }
    return d;
}

// Puts the control's far corner on the parent's: a control 150 wide in a parent 300 wide gets Left
// 150.
void PlaceInBottomRightCorner(TControl& Control, const TControl& Parent)
{
    Control.SetLeft(Parent.Width() - Control.Width());
    Control.SetTop(Parent.Height() - Control.Height());
}

} // namespace

// The list box is made here by hand, not fetched by name like the skin's components, and Bind
// later moves it into Panel2. It therefore has to exist before Bind runs.
TPlayListEditorForm::TPlayListEditorForm() : TSkinnedForm(PlayListEditorFormDescription())
{
    VisualPlayListListBox = new TListBox(this);
    VisualPlayListListBox->setObjectName("VisualPlayListListBox");
    VisualPlayListListBox->setGeometry(0, 0, 300, 130);
    VisualPlayListListBox->SetItemHeight(15);
    ApplyListBoxStyle(*VisualPlayListListBox, PlaylistListBoxStyle);
    QFont font = VisualPlayListListBox->font();
    font.setPixelSize(9);
    VisualPlayListListBox->setFont(font);
}

// Connects the description with the object: components to members, handler names to methods, then
// the list box to its panel and callbacks. The names are plain strings, so the compiler does not
// notice a mismatch with the description.
void TPlayListEditorForm::Bind(TFormBinder& b)
{
    b.Component("Panel1", Panel1);
    b.Component("Panel2", Panel2);
    b.Component("PLTopPanel", PLTopPanel);
    b.Component("PLLeftPanel", PLLeftPanel);
    b.Component("PLRightPanel", PLRightPanel);
    b.Component("PLBottomPanel", PLBottomPanel);
    b.Component("PLTopCanvas", PLTopCanvas);
    b.Component("PLLeftCanvas", PLLeftCanvas);
    b.Component("PLBottomCanvas", PLBottomCanvas);
    b.Component("PLTextWindow", PLTextWindow);
    b.Component("PLTitleBarLeftImage", PLTitleBarLeftImage);
    b.Component("PLTitleBarRightImage", PLTitleBarRightImage);
    b.Component("PLTitleBarMainImage", PLTitleBarMainImage);
    b.Component("PLTitleBarHorizontalImage", PLTitleBarHorizontalImage);
    b.Component("PLMainMenuButton", PLMainMenuButton);
    b.Component("PLToggleWindowButton", PLToggleWindowButton);
    b.Component("PLCloseWindowButton", PLCloseWindowButton);
    b.Component("PLVerticalLeftImage", PLVerticalLeftImage);
    b.Component("PLVerticalRightImage", PLVerticalRightImage);
    b.Component("PLRightCanvas", PLRightCanvas);
    b.Component("PLScrollImage", PLScrollImage);
    b.Component("PLScrollButton", PLScrollButton);
    b.Component("PLBottomLeftImage", PLBottomLeftImage);
    b.Component("PLBottomRightImage", PLBottomRightImage);
    b.Component("PLBottomExtraImage1", PLBottomExtraImage1);
    b.Component("PLBottomExtraImage2", PLBottomExtraImage2);
    // Component names count from 1 and the arrays from 0: "ToggleMenu3Button" and "PLMenu3Panel"
    // go to index 2.
    for (int m = 1; m <= 5; ++m) {
        b.Component("ToggleMenu" + std::to_string(m) + "Button", ToggleMenuButtons[m - 1]);
        b.Component("PLMenu" + std::to_string(m) + "Panel", PLMenuPanels[m - 1]);
    }
    b.Component("PLTitleBarMainImageList", PLTitleBarMainImageList);
    b.Component("PLTitleBarRestImageList", PLTitleBarRestImageList);
    b.Component("PLTitleBarButtonsImageList", PLTitleBarButtonsImageList);
    b.Component("PLScrollButtonImageList", PLScrollButtonImageList);
    b.Component("PLMenuButtonsImageList", PLMenuButtonsImageList);

    using F = TPlayListEditorForm;
    b.Handler("FormCreate", &F::FormCreate);
    b.Handler("FormDestroy", &F::FormDestroy);
    b.Handler("FormShow", &F::FormShow);
    b.Handler("FormHide", &F::FormHide);
    b.Handler("FormActivate", &F::FormActivate);
    b.Handler("FormDeactivate", &F::FormDeactivate);
    b.Handler("PLCanvasPaint", &F::PLCanvasPaint);
    b.Handler("Panel1Resize", &F::Panel1Resize);
    b.Handler("CloseMenusMouseDown", &F::CloseMenusMouseDown);
    b.Handler("PLTitleBarMouseDown", &F::PLTitleBarMouseDown);
    b.Handler("PLTitleBarMouseMove", &F::PLTitleBarMouseMove);
    b.Handler("PLTitleBarMouseUp", &F::PLTitleBarMouseUp);
    b.Handler("PLMainMenuButtonMouseDown", &F::PLMainMenuButtonMouseDown);
    b.Handler("PLMainMenuButtonMouseUp", &F::PLMainMenuButtonMouseUp);
    b.Handler("PLCloseWindowButtonMouseDown", &F::PLCloseWindowButtonMouseDown);
    b.Handler("PLCloseWindowButtonMouseUp", &F::PLCloseWindowButtonMouseUp);
    b.Handler("PLCloseWindowButtonClick", &F::PLCloseWindowButtonClick);
    b.Handler("PLScrollButtonMouseDown", &F::PLScrollButtonMouseDown);
    b.Handler("PLScrollButtonMouseMove", &F::PLScrollButtonMouseMove);
    b.Handler("PLScrollButtonMouseUp", &F::PLScrollButtonMouseUp);
    b.Handler("PLScrollImageMouseDown", &F::PLScrollImageMouseDown);
    b.Handler("PLScrollImageMouseMove", &F::PLScrollImageMouseMove);
    b.Handler("PLBottomRightImageMouseDown", &F::PLBottomRightImageMouseDown);
    b.Handler("PLBottomRightImageMouseMove", &F::PLBottomRightImageMouseMove);
    b.Handler("PLBottomRightImageMouseUp", &F::PLBottomRightImageMouseUp);
    b.Handler("ToggleMenuButtonClick", &F::ToggleMenuButtonClick);
    b.Handler("PLButtonCaptionMouseMove", &F::PLButtonCaptionMouseMove);
    b.Handler("PLMenuButtonMouseDown", &F::PLMenuButtonMouseDown);
    b.Handler("PLMenuButtonMouseUp", &F::PLMenuButtonMouseUp);
    b.Handler("PLMenuButtonClick", &F::PLMenuButtonClick);

    // The list fills the skinned frame's inner panel; its own scroll bars stay hidden behind
    // the skinned slider.
    VisualPlayListListBox->setParent(Panel2);
    // The list is 16 pixels wider than its panel, and a child widget is clipped to its parent, so
    // that right strip is never seen. Panel1Resize repeats the same 16 and has to change with it.
    VisualPlayListListBox->setGeometry(0, 0, Panel2->Width() + 16, Panel2->Height());
    VisualPlayListListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    VisualPlayListListBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    VisualPlayListListBox->show();
    // The scroll button shows the list's place however the list scrolls (while the button lives).
    const QScrollBar* scroll = VisualPlayListListBox->verticalScrollBar();
    connect(scroll, &QScrollBar::valueChanged, PLScrollButton, [this] { PLScrollButtonFollowList(); });
    // The range is watched as well as the value: adding entries or changing the list's height can
    // alter how far it scrolls while the top entry stays the same.
    connect(scroll, &QScrollBar::rangeChanged, PLScrollButton, [this] { PLScrollButtonFollowList(); });
    VisualPlayListListBox->OnDblClick = [this](QObject* s) { VisualPlayListListBoxDblClick(s); };
    // The key is passed on by reference, so the handler receives the list box's own variable and
    // not a copy.
    VisualPlayListListBox->OnKeyDown = [this](QObject* s, int& key, TShiftState shift) {
        VisualPlayListListBoxKeyDown(s, key, shift);
    };
    VisualPlayListListBox->OnMouseDown = [this](QObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        VisualPlayListListBoxMouseDown(s, b, sh, x, y);
    };
    VisualPlayListListBox->OnMouseUp = [this](QObject* s, TMouseButton b, TShiftState sh, int x, int y) {
        VisualPlayListListBoxMouseUp(s, b, sh, x, y);
    };
    // The list box leaves the painting of each entry to the form, which is how the skin's colours
    // and the display options reach it.
    VisualPlayListListBox->OnDrawItem = [this](QPainter& p, int index, const QRect& rect, bool selected) {
        VisualPlayListListBoxDrawItem(p, index, rect, selected);
    };
    BuildMenus();
}

void TPlayListEditorForm::BuildMenus()
{
    PLMenu4Button1PopupMenu = new TPopupMenu(this, "PLMenu4Button1PopupMenu");
    const struct {
        const char* Name;
        const char* Caption;
        TPlayListSortKind Kind;
    } sorts[] = {
        {"SortBySongTitle1", "Sort By Song Title", skSongTitle},
        {"SortBySongArtist1", "Sort By Song Artist", skSongArtist},
        {"SortByPathandFilename1", "Sort By Path and Filename", skPathAndFileName},
        {"SortByFilename1", "Sort By File Name", skFileName},
        {"SortByFileExtension1", "Sort By File Extension", skFileExtension},
        {"SortByFileSize1", "Sort By File Size", skFileSize},
        {"SortByFilenameDate1", "Sort By File Date", skFileDate},
        {"RandomizeList1", "Randomize List", skRandomize},
        {"ReverseList1", "Reverse List", skReverse},
    };
    // Each callback takes its own copy of the kind, because it runs long after the loop variable
    // and the local table are gone.
    for (const auto& s : sorts)
        PLMenu4Button1PopupMenu->AddItem(s.Name, s.Caption, [this, kind = s.Kind](QObject*) {
            // The kind is stored before the sort because SortPlayList takes no argument and reads
            // it from the form.
            PlayListSortKind = kind;
            SortPlayList();
        });

    PLMenu4Button3PopupMenu = new TPopupMenu(this, "PLMenu4Button3PopupMenu");
    const struct {
        const char* Name;
        const char* Caption;
        TPlayListDisplayOption Option;
    } names[] = {
        {"ShowArtistTitle1", "Show Artist and Title", doSongArtistTitle},
        {"ShowFullFileNames1", "Show Full File Names", doFullSongFileName},
        {"ShowOnlyFileNames1", "Show Only File Names", doOnlySongFileName},
    };
    for (const auto& n : names)
        PLMenu4Button3PopupMenu->AddItem(n.Name, n.Caption, [this, option = n.Option](QObject*) {
            // Only the way entries are drawn changes. The lines in the list stay as they are, so a
            // repaint is enough and nothing has to be read again.
            PlayListDisplayOptions = WithNameOption(PlayListDisplayOptions, option);
            VisualPlayListListBox->Repaint();
        });
    // The option is stored the other way round: the counter shows when doHideCounter is absent, so
    // showing it takes the option out.
    PLMenu4Button3PopupMenu->AddItem("ShowCounter1", "Show Counter", [this](QObject*) {
        PlayListDisplayOptions.Exclude(doHideCounter);
        VisualPlayListListBox->Repaint();
    });
    PLMenu4Button3PopupMenu->AddItem("HideCounter1", "Hide Counter", [this](QObject*) {
        PlayListDisplayOptions.Include(doHideCounter);
        VisualPlayListListBox->Repaint();
    });

    // Opened by a right click that ends on the entry where it began; see
    // VisualPlayListListBoxMouseUp.
    ClickFilePopupMenu = new TPopupMenu(this, "ClickFilePopupMenu");
    ClickFilePopupMenu->AddItem("FileInformation1", "File Info", [this](QObject*) { FileInformation(); });
}

// ---- Creation, destruction, show and hide

void TPlayListEditorForm::FormCreate(QObject*)
{
    SnapObjectID = soSnappedToPL;
    // Dropped files go through the deck, not straight into the list. DeckForm is read when the
    // drop happens, not when the handler is set.
    DragAcceptFiles(VisualPlayListListBox, [](const std::vector<std::string>& files) { DeckForm->DragFunc(files); });
}

// The position and display options are stored first, so they are handed to the deck even when the
// playlist cannot be written. The list must still hold its entries here, since they are what gets
// saved.
void TPlayListEditorForm::FormDestroy(QObject*)
{
    // The list, the drop target, goes with the window.
    PLSaveControlsPositions();
    // Without the program folder there is no attempt to write the playlist and no message about
    // it.
    if (ProgramFolderMissing())
        return;
    const std::string file = TDeckForm::PlaylistFileName();
    // The flag is false when the file was there at loading but could not be read properly. Writing
    // now would replace its contents with a list that never held them, so the file is kept and the
    // user is told.
    if (PlaylistFileWritable)
        SavePlaylistFile(file);
    else
        ReportPlaylistNotCreated(file, UnreadableFileKeptError(file));
}

void TPlayListEditorForm::FormShow(QObject*)
{
    // The deck's playlist button mirrors this window: frame 6 while it shows and frame 4 while it
    // is hidden. Keeping this in the show and hide events covers every way the window is opened or
    // closed.
    PlaylistButtonState = 6;
    ImageListToImage(*DeckForm->PlaylistButton, *DeckForm->EQPLButtonImageList, PlaylistButtonState);
    PLScrollButtonFollowList();
    CheckIfSkinnedFormsAreSnapped();
}

void TPlayListEditorForm::FormHide(QObject*)
{
    PlaylistButtonState = 4;
    ImageListToImage(*DeckForm->PlaylistButton, *DeckForm->EQPLButtonImageList, PlaylistButtonState);
    // Hiding also happens while the program ends; the snapping between windows is then not worked
    // out again.
    if (!ApplicationClosing)
        CheckIfSkinnedFormsAreSnapped();
}

void TPlayListEditorForm::FormActivate(QObject*) { ShowPLTitleBar(true); }

void TPlayListEditorForm::FormDeactivate(QObject*) { ShowPLTitleBar(false); }

void TPlayListEditorForm::ShowPLTitleBar(bool Active)
{
    // Active and inactive pictures lie side by side, the inactive one second: the left image uses
    // frame 0 or 1, the horizontal one 2 or 3, the right one 4 or 5.
    const int inactive = Active ? 0 : 1;
    ImageListToImage(*PLTitleBarLeftImage, *PLTitleBarRestImageList, 0 + inactive);
    ImageListToImage(*PLTitleBarHorizontalImage, *PLTitleBarRestImageList, 2 + inactive);
    ImageListToImage(*PLTitleBarRightImage, *PLTitleBarRestImageList, 4 + inactive);
    ImageListToImage(*PLTitleBarMainImage, *PLTitleBarMainImageList, inactive);
    // The main and horizontal images are the sources the canvas is tiled from. After their frames
    // change, the tile counts and the drawn bars have to be made again for the change to be seen.
    CalculatePLMultipliers();
    ConstructPlayListView();
}

// ---- Playing

int GetFirstSelection(const TListBox& ListBox)
{
    // Goes upwards, so the lowest selected position wins; -1 means that nothing is selected.
    for (int i = 0; i < ListBox.Count(); ++i)
        if (ListBox.Selected(i))
            return i;
    return -1;
}

// Picks an entry by Mode, makes it current, loads it and normally starts it. Mode 2 goes on with
// the song already loaded and skips the loading. The order matters: the old song is stopped and
// its effects are taken off before the new one is loaded, and the levels are set before playing
// begins.
void TPlayListEditorForm::PlayPlayListSong(int Mode)
{
    const TSongChoice choice = ChooseSongIndex(Mode, CurrentSongIndex, TotalPlayListFiles,
                                               GetFirstSelection(*VisualPlayListListBox), ShuffleEnabled,
                                               RepeatEnabled, Random);
    // NoStart still runs the loading and display steps below; only the final start is left out, so
    // the deck shows the song without playing it.
    if (choice.NoStart)
        DeckForm->PlayerStatusText = "Stopped";
    CurrentSongIndex = choice.Index;
    // A negative index means that no entry was chosen. It is stored all the same, so no entry is
    // drawn as the current one.
    if (CurrentSongIndex < 0)
        return;
    // Moves the current colour to the newly chosen entry.
    VisualPlayListListBox->Repaint();
    if (TotalPlayListFiles <= 0)
        return;
    // Nothing is loaded again on this path, so the position, texts and effects stay as they were.
    if (Mode == 2) {
        AudioResume();
        EqualizerFormSkinned->WakeVisualEffects();
        return;
    }
    AudioResume();
    AudioStop();
    const int c = CurrentSongIndex;
    // The line is fixed before the artist and title are taken from it and before AudioLoadSong,
    // which is given no argument.
    CurrentPlaylistLine = VisualPlayListListBox->Item(c);
    VisualPlayListListBox->SetItemIndex(c);

    TDeckForm& deck = *DeckForm;
    // With this skin kind one text carries both number and artist: index 2 shows as "3." followed
    // by the artist. The title text is not set here.
    if (SkinKind == 1) {
        deck.ArtistMarquee.Text = IntToStr(c + 1) + "." + GetSongArtist(CurrentPlaylistLine);
    } else {
        deck.ArtistMarquee.Text = GetSongArtist(CurrentPlaylistLine);
        deck.TitleMarquee.Text = GetSongTitle(CurrentPlaylistLine);
    }
    deck.ArtistMarquee.Counter = 0;
    deck.TitleMarquee.Counter = 0;

    // The settings are copied so that exactly the effects taken off before loading are put back
    // afterwards, even if a call in between changes the shared flags.
    const bool eq = EQEnabled, autoVolume = AutoVolumeEnabled, dsp = DSPPluginEnabled;
    if (eq)
        AudioRemoveEQ();
    if (autoVolume)
        AudioRemoveAutoVolume();
    if (dsp)
        AudioRemoveDSPPlugin();
    // The effects are put back only after this call, in the order in which they were removed.
    AudioLoadSong();
    if (eq)
        AudioInstallEQ();
    if (autoVolume)
        AudioInstallAutoVolume();
    if (dsp)
        AudioInstallDSPPlugin();

    if (SongFileType != sftNone) {  // provisional rates of a song that loaded
        deck.KbpsText = "128";
        deck.KhzText = "44";
    }
    deck.DisplayFileType();
    // The position is zeroed first because both the seek and the slider below are to start from 0,
    // not from where the last song stood.
    SongPositionPercent = 0;
    AudioSeek();
    AudioStop();
    SetHorizontalSlider(*deck.PosBarButton, *deck.PosbarImage, *deck.PosBarImageList, PosBarSliderRecord,
                        SongPositionPercent);
    if (choice.NoStart)
        return;
    // The sliders hold the user's settings. Each one is copied to its level before the matching
    // call, so a newly loaded song starts with the balance, pitch and volume shown on the deck.
    BalanceLevel = BalanceSliderRecord.Position;
    AudioSetBalance();
    PitchLevel = PitchSliderRecord.Position;
    AudioSetPitch();
    VolumeLevel = VolumeSliderRecord.Position;
    AudioSetVolume();
    AudioPlay();
    EqualizerFormSkinned->WakeVisualEffects();
}

// The deck's start check follows Enter too: the deck shows the song playing, not the state a
// failed song or Stop left.
void TPlayListEditorForm::PlayFirstSelectedEntry()
{
    PlayPlayListSong(4);
    DeckForm->CheckIfPlayingWasStartedCorrectly();
}

void TPlayListEditorForm::VisualPlayListListBoxDblClick(QObject*)
{
    PlayFirstSelectedEntry();
}

void TPlayListEditorForm::VisualPlayListListBoxKeyDown(QObject*, int& Key, TShiftState)
{
    if (Key == VK_RETURN) {
        // Enter does the same as a double click: the first selected entry is played, which need
        // not be the one with the focus when several are selected.
        PlayFirstSelectedEntry();
    } else if (Key == VK_DELETE) {
        DeleteSelectedItems(*VisualPlayListListBox);
    }
}

// ---- Playlist files

namespace {

// Only a file over the size limit is reported here. Every other result goes back to the caller
// without a message, and both callers test for TooLarge before they touch the list.
TextReadResult ReadPlaylistFile(const std::string& FileName, std::vector<std::string>& Lines)
{
    const TextReadResult read = ReadOwnTextLines(FileName, Lines, TPlayListEditorForm::MaxPlaylistFileSize);
    if (read == TextReadResult::TooLarge)
        MessageDlg(ApplicationTitle(), "Cannot open file " + FileName + ". File too large", TMessageKind::mkError);
    return read;
}

} // namespace

void TPlayListEditorForm::LoadPlaylistFile(const std::string& FileName)
{
    std::vector<std::string> lines;
    const TextReadResult read = ReadPlaylistFile(FileName, lines);
    // A file that is too large leaves the list alone; any other result replaces it, with an empty
    // list when no lines were read.
    if (read != TextReadResult::TooLarge)
        VisualPlayListListBox->SetItems(lines);
    // Remembers for FormDestroy whether the file may be overwritten at exit. A missing file counts
    // as writable, since there is nothing in it to lose.
    PlaylistFileWritable = read == TextReadResult::Ok || read == TextReadResult::Missing;
    // Created empty without a message; a write that fails now is reported at exit.
    if (read == TextReadResult::Missing)
        WriteTextLines(FileName, {});
}

bool TPlayListEditorForm::SavePlaylistFile(const std::string& FileName)
{
    std::string error;
    // The user has already been told when this returns false, so a caller need not show a second
    // message.
    if (WriteTextLines(FileName, VisualPlayListListBox->Items(), &error))
        return true;
    ReportPlaylistNotCreated(FileName, error);
    return false;
}

// ---- Adding songs

void TPlayListEditorForm::AppendToPlayList(const std::vector<std::string>& Lines)
{
    // The lines are taken as finished: titles from the disc or the tags must be in them already.
    // The count grows by the whole batch, and the text is drawn once at the end instead of once
    // per line.
    TotalPlayListFiles += static_cast<int>(Lines.size());
    for (const std::string& line : Lines)
        VisualPlayListListBox->AddItem(line);
    DrawFileCount();
}

// Takes the dialog's files through four steps: lines, CD information, tag information, list. If a
// disc lookup is already running, the CD entries are added untitled and filled in when their own
// lookup ends.
void TPlayListEditorForm::AddFilesToPlayList()
{
    // The dialog object outlives this call, so everything it needs is set each time and
    // MultiSelect is turned off again at the end.
    OpenSongFilesDialog.MultiSelect = true;
    OpenSongFilesDialog.Title = "Add Files To PlayList";
    OpenSongFilesDialog.Filter = OpenSongFilesFilter;
    OpenSongFilesDialog.FilterIndex = 1;
    OpenSongFilesDialog.InitialDir = DeckForm->SongsFolder;
    OpenSongFilesDialog.Places = CDDrivePlaces(true);
    if (OpenSongFilesDialog.Execute()) {
        std::vector<std::string> scratch = SongNamesToPlaylistLines(OpenSongFilesDialog.Files);
        CheckPlaylistForCDTracksAndGetCDInfo(scratch);
        // CD entries are skipped in this step, so the titles set by the step before it are not
        // overwritten.
        GetFileInfoFromTagID(scratch);
        AppendToPlayList(scratch);
        // The next add dialog opens where the user left off: "/music/a.mp3" leaves "/music".
        DeckForm->SongsFolder = FolderWithoutTrailingSlash(ExtractFilePath(OpenSongFilesDialog.FileName));
    }
    OpenSongFilesDialog.MultiSelect = false;
}

void TPlayListEditorForm::AddDirToPlayList()
{
    std::string folder = DeckForm->SongsFolder;
    // Cancelling leaves both the playlist and the remembered folder as they were.
    if (!SelectDirectory("Add Directory To Playlist", "/", folder, CDDrivePlaces(false)))
        return;
    std::vector<std::string> scratch;
    // The chosen folder may be a CD drive from the places offered, so a disc's tracks are tried
    // first. The folder is then searched for files in either case.
    if (ReadCDTrackCount(FolderWithoutTrailingSlash(folder) + "/"))
        AddCDTracksToList(folder, "*.cda", scratch);
    // One pass per mask groups the songs by type: all "*.mp3" files in name order, then all
    // "*.mp2" files, and so on. No two masks share an ending, so a file is added at most once.
    for (const char* mask : SongFolderMasks)
        AddDirFilesByMask(folder, mask, scratch);
    CheckPlaylistForCDTracksAndGetCDInfo(scratch);
    GetFileInfoFromTagID(scratch);
    AppendToPlayList(scratch);
    DeckForm->SongsFolder = FolderWithoutTrailingSlash(folder);
}

// ---- Commands

void TPlayListEditorForm::DeleteSelectedItems(TListBox& List) { RemoveItems(List, true); }

// Cropping is removal turned round: what is not selected goes.
void TPlayListEditorForm::CropSelectedItems(TListBox& List) { RemoveItems(List, false); }

// Removes the entries whose selection state equals Selected, and keeps CurrentSongIndex on the
// same song. With the current song at 5 and entries 1, 3 and 7 removed, 7 changes nothing, 3 makes
// it 4 and 1 makes it 3.
void TPlayListEditorForm::RemoveItems(TListBox& List, bool Selected)
{
    // Goes from the end, so a deletion shifts only entries that have been looked at already.
    for (int i = List.Count() - 1; i >= 0; --i) {
        if (List.Selected(i) != Selected)
            continue;
        // Removing the current entry itself leaves the number alone; the entry after it, if there
        // is one, then stands at that position.
        if (i < CurrentSongIndex)
            --CurrentSongIndex;
        List.DeleteItem(i);
        --TotalPlayListFiles;
        DrawFileCount();
    }
}

void TPlayListEditorForm::SelectAllItems(TListBox& List)
{
    for (int i = List.Count() - 1; i >= 0; --i)
        List.SetSelected(i, true);
}

void TPlayListEditorForm::SelectNoneItems(TListBox& List)
{
    for (int i = List.Count() - 1; i >= 0; --i)
        List.SetSelected(i, false);
}

void TPlayListEditorForm::InverseSelectedItems(TListBox& List)
{
    for (int i = List.Count() - 1; i >= 0; --i)
        List.SetSelected(i, !List.Selected(i));
}

void TPlayListEditorForm::ClearPlayList()
{
    // No audio call is made here: emptying the list does not stop the song that is loaded.
    VisualPlayListListBox->Clear();
    TotalPlayListFiles = 0;
    DrawFileCount();
}

void TPlayListEditorForm::SortPlayList()
{
    // Works on a copy and puts it back in one step. The playlist file is not written; the new
    // order reaches it when the list is next saved.
    std::vector<std::string> lines = VisualPlayListListBox->Items();
    SortPlayListLines(lines, PlayListSortKind, Random);
    VisualPlayListListBox->SetItems(lines);
}

// Shows and edits the details of the focused entry. A CD entry goes to the disc dialog and any
// other to the tag dialog, after which its line is built again from the file's tags.
void TPlayListEditorForm::FileInformation()
{
    HideAllPLMenuPanels();
    TListBox& list = *VisualPlayListListBox;
    const int focused = list.ItemIndex();
    // Both are asked for: the focus can rest on an entry that is no longer selected, and then
    // nothing counts as chosen.
    if (focused < 0 || GetFirstSelection(list) < 0) {
        ShowMessage("Please Select a CD Track");
        return;
    }
    const std::string line = list.Item(focused);
    if (IsCDEntry(line)) {
        // For a CD entry the whole disc is looked up by its drive path. The track list is filled
        // after the dialog closes, so it is built from the data as the dialog left it.
        if (GetCDInfo(ExtractFilePath(GetSongPath(line)), DeckForm->UseFreedb)) {
            freedbSubmitToServerForm->ShowModal();
            FillCDTrackList();
        } else {
            ShowMessage("Please Select a CD Track");
        }
        return;
    }
    TAGDialogForm->FileInfoEntry = line;
    // Closing the dialog in any other way than OK leaves the line unchanged.
    if (TAGDialogForm->ShowModal() != mrOK)
        return;
    // ArtistTitleEntry carries the line both ways: it is set, ReadArtistTitleFromTags works on it,
    // and the result is read back from the same field.
    TAGDialogForm->ArtistTitleEntry = list.Item(focused);
    TAGDialogForm->ReadArtistTitleFromTags();
    list.SetItem(focused, TAGDialogForm->ArtistTitleEntry);
}

// Replaces each line in place, so the order and number of lines stay the same. TAGDialogForm is
// used without being shown, and must exist before songs are added.
void GetFileInfoFromTagID(std::vector<std::string>& Lines)
{
    for (std::string& line : Lines) {
        if (IsCDEntry(line))
            continue;
        TAGDialogForm->ArtistTitleEntry = line;
        TAGDialogForm->ReadArtistTitleFromTags();
        line = TAGDialogForm->ArtistTitleEntry;
    }
}

void TPlayListEditorForm::HideAllPLMenuPanels()
{
    for (TPanel* panel : PLMenuPanels)
        panel->SetVisible(false);
    // Also brings the file count back to the text window, where a button's caption may have been
    // left by the mouse passing over it.
    DrawFileCount();
}

// Shows panel N, from 1 to 5, and hides the other four, so at most one menu is open.
void TPlayListEditorForm::ShowPLMenuPanel(int N)
{
    for (int m = 1; m <= 5; ++m)
        PLMenuPanels[m - 1]->SetVisible(m == N);
    // The panel overlaps other controls of the window, so it is brought to the front.
    if (PLMenuPanels[N - 1]->Visible())
        PLMenuPanels[N - 1]->raise();
}

void TPlayListEditorForm::DrawFileCount() { DrawPLText("Total Files:" + IntToStr(TotalPlayListFiles)); }

// The text is put together from the pictures of the deck's small font, so DeckForm and its image
// list must exist before anything is written here.
void TPlayListEditorForm::DrawPLText(const std::string& Text)
{
    DrawBitmapText(Text, 18, 0, 0, *DeckForm->FontSmallImageList, *PLTextWindow);
}

void TPlayListEditorForm::ToggleMenuButtonClick(QObject* Sender)
{
    for (int m = 1; m <= 5; ++m)
        if (Sender == ToggleMenuButtons[m - 1])
            ShowPLMenuPanel(m);
}

// Shows what the button under the pointer does, in place of the file count. There is no handler
// for leaving a button, so the caption stays until the count or another caption is drawn.
void TPlayListEditorForm::PLButtonCaptionMouseMove(QObject* Sender, TShiftState, int, int)
{
    for (int m = 1; m <= 5; ++m)
        if (Sender == ToggleMenuButtons[m - 1])
            return DrawPLText(ToggleMenuCaptions[m - 1]);
    if (const TPLMenuButton* button = MenuButtonOf(NameOf(Sender)))
        DrawPLText(button->Caption);
}

void TPlayListEditorForm::PLMenuButtonMouseDown(QObject* Sender, TMouseButton, TShiftState Shift, int, int)
{
    // The cast and the unchecked table lookup rely on the form description, which ties this
    // handler only to components that MenuButtonOf finds.
    if (Shift.Contains(ssLeft))
        ImageListToImage(*static_cast<TImage*>(Sender), *PLMenuButtonsImageList, MenuButtonOf(NameOf(Sender))->Frame + 1);
}

void TPlayListEditorForm::PLMenuButtonMouseUp(QObject* Sender, TMouseButton, TShiftState, int, int)
{
    // The normal frame comes back on any button's release, whether or not the press changed it.
    ImageListToImage(*static_cast<TImage*>(Sender), *PLMenuButtonsImageList, MenuButtonOf(NameOf(Sender))->Frame);
}

void TPlayListEditorForm::PLMenuButtonClick(QObject* Sender)
{
    // The command runs first, so the count drawn while the menus close already includes its
    // changes.
    RunMenuCommand(NameOf(Sender));
    HideAllPLMenuPanels();
}

// Carries out the command of a menu button by its component name; an unknown name does nothing.
// Popup positions are given in screen coordinates, hence the window's own Left and Top in them.
void TPlayListEditorForm::RunMenuCommand(const std::string& Name)
{
    TListBox& list = *VisualPlayListListBox;
    const TImage& toggle4 = *ToggleMenuButtons[3];
    if (Name == "PLMenu1Button1" || Name == "PLMenu2Button4") {
        MessageDlg("Message", "Not Implemented Yet");
    } else if (Name == "PLMenu1Button2") {
        AddDirToPlayList();
    } else if (Name == "PLMenu1Button3") {
        AddFilesToPlayList();
    } else if (Name == "PLMenu2Button1" || Name == "PLMenu5Button1") {
        ClearPlayList();
    } else if (Name == "PLMenu2Button2") {
        CropSelectedItems(list);
    } else if (Name == "PLMenu2Button3") {
        DeleteSelectedItems(list);
    } else if (Name == "PLMenu3Button1") {
        InverseSelectedItems(list);
    } else if (Name == "PLMenu3Button2") {
        SelectNoneItems(list);
    } else if (Name == "PLMenu3Button3") {
        SelectAllItems(list);
    } else if (Name == "PLMenu4Button1") {
        // The sort menu starts higher than the display menu below: with Top 50, height 300 and a
        // button 18 high, it opens at 296 and the other one at 332.
        PLMenu4Button1PopupMenu->Popup(Left() + toggle4.Left() + 20, Top() + Height() - 3 * toggle4.Height());
    } else if (Name == "PLMenu4Button2") {
        FileInformation();
    } else if (Name == "PLMenu4Button3") {
        PLMenu4Button3PopupMenu->Popup(Left() + toggle4.Left() + 20, Top() + Height() - toggle4.Height());
    } else if (Name == "PLMenu5Button2") {
        SavePlaylistFileDialog.Title = "Save PlayList";
        SavePlaylistFileDialog.Filter = PlaylistFileFilter;
        // The outcome is not looked at because SavePlaylistFile shows its own error message.
        if (SavePlaylistFileDialog.Execute())
            SavePlaylistFile(SavePlaylistFileDialog.FileName);
    } else if (Name == "PLMenu5Button3") {
        OpenPlaylistFileDialog.Title = "Load PlayList";
        OpenPlaylistFileDialog.Filter = PlaylistFileFilter;
        std::vector<std::string> lines;
        // Cancelling or choosing a file that is too large keeps the present list.
        // PlaylistFileWritable is left alone, as it speaks of the program's own playlist file and
        // not of the one opened here.
        if (OpenPlaylistFileDialog.Execute() &&
            ReadPlaylistFile(OpenPlaylistFileDialog.FileName, lines) != TextReadResult::TooLarge) {
            list.SetItems(lines);
            TotalPlayListFiles = list.Count();
            DrawFileCount();
        }
    }
}

// ---- Reordering with the right button

void TPlayListEditorForm::VisualPlayListListBoxMouseDown(QObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    // A right press may begin a move, so the entry is remembered in three ways: its position, a
    // persistent index that follows rows as they shift, and its text. Any other button stores -1,
    // which makes the release do nothing.
    HideAllPLMenuPanels();
    TListBox& list = *VisualPlayListListBox;
    PLDragSourceIndex = Button == mbRight ? list.ItemAtPos(X, Y) : -1;
    PLDragSourceEntry = QPersistentModelIndex(list.model()->index(PLDragSourceIndex, 0));
    PLDragSourceLine = list.Item(PLDragSourceIndex);
}

bool TPlayListEditorForm::PLDragSourceIsThePressedEntry() const
{
    // The row test catches entries inserted or removed above it, and the validity test its own
    // removal. The text comparison catches a line replaced in place, which the index alone would
    // not show.
    return PLDragSourceEntry.isValid() && PLDragSourceEntry.row() == PLDragSourceIndex &&
           VisualPlayListListBox->Item(PLDragSourceIndex) == PLDragSourceLine;
}

void TPlayListEditorForm::VisualPlayListListBoxMouseUp(QObject*, TMouseButton, TShiftState, int X, int Y)
{
    if (PLDragSourceIndex < 0)
        return;
    TListBox& list = *VisualPlayListListBox;
    const int s = PLDragSourceIndex;
    const bool same = PLDragSourceIsThePressedEntry();
    // Cleared before the checks below can return, so a second release does not repeat the move.
    PLDragSourceIndex = -1;
    if (!same)
        return;  // removed, replaced or moved while the button was held
    const int r = list.rect().contains(X, Y) ? list.ItemAtPos(X, Y) : -1;
    // A release outside the entries means the end of the list: with 5 entries, t is 4.
    const int t = r < 0 ? list.Count() - 1 : r;
    // Worked out from the positions before the move, so the current song stays the same song
    // wherever the entries end up.
    CurrentSongIndex = CurrentIndexAfterMove(s, t, CurrentSongIndex);
    // An entry released where it stands stays, selection and all.
    if (t != s) {
        // The text is copied first because deleting the entry destroys it. The position t holds
        // after the deletion: moving entry 1 to the end of 5 leaves 4 entries, and inserting at 4
        // appends it.
        const std::string line = list.Item(s);
        list.DeleteItem(s);
        list.InsertItem(t, line);
    }
    // Press and release on one entry count as a click. The focus is set before the menu opens
    // because its File Info command works on the focused entry.
    if (r == s) {
        list.SetItemIndex(r);
        ClickFilePopupMenu->Popup(Left() + Panel2->Left() + X, Top() + Panel2->Top() + Y);
    }
    list.Repaint();
}

// ---- Drawing the entries

void TPlayListEditorForm::VisualPlayListListBoxDrawItem(QPainter& Painter, int Index, const QRect& Rect, bool Selected)
{
    const QPalette& palette = VisualPlayListListBox->palette();
    // Background and text colour are chosen separately, so an entry that is both selected and
    // playing shows the selection's background with the current song's text colour.
    const TColor background = Selected ? PlaylistSelectedBGColor : QRgbToColor(palette.color(QPalette::Base).rgb());
    const TColor text = Index == CurrentSongIndex ? PlaylistCurrentColor : QRgbToColor(palette.color(QPalette::Text).rgb());
    DrawListBoxItemByIndex(Painter, Rect, Index, background, text, PlayListDisplayOptions);
}

void TPlayListEditorForm::DrawListBoxItemByIndex(QPainter& Painter, const QRect& Rect, int Index,
                                                 TColor BackgroundColor, TColor TextColor,
                                                 TPlayListDisplayOptions Options)
{
    // The whole row is filled before the text, so nothing of an earlier state shows through.
    Painter.fillRect(Rect, ColorToQColor(BackgroundColor));
    // Plain pixels in the two colours, as the skin names them.
    QFont font = VisualPlayListListBox->font();
    font.setStyleStrategy(QFont::NoAntialias);
    Painter.setFont(font);
    Painter.setPen(ColorToQColor(TextColor));
    // The text is composed at drawing time from the stored line, the index and the options, so the
    // counter is right after every move or removal.
    const QString text =
        DisplayString(PlayListEntryText(VisualPlayListListBox->Item(Index), Index, Options));
    // The text starts two pixels in from the left and the top, while the background and the clip
    // cover the full row.
    const QRect textRect(Rect.left() + 2, Rect.top() + 2, Rect.width() - 2, Rect.height() - 2);
    Painter.setClipRect(Rect);
    Painter.drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

// ---- Frame

// Each paint box redraws its own part while it paints: drawing on another one would make
// that one paint again.
void TPlayListEditorForm::PLCanvasPaint(QObject* Sender)
{
    // The canvases may have changed size since the last drawing, so the tile counts are taken
    // afresh before any part is drawn.
    CalculatePLMultipliers();
    if (Sender == PLTopCanvas)
        DrawPLTitleBar();
    else if (Sender == PLLeftCanvas)
        DrawPLSides();
    else
        DrawPLBottomBar();
    PlacePLFrameControls();
}

// Counts the tiles from the present sizes. A title canvas 400 wide with a main image of 100 and
// fillers of 25 has room for 12 fillers, which makes 6 for each side. The drawing loops run up to
// and including the count, so they draw one more.
void TPlayListEditorForm::CalculatePLMultipliers()
{
    PLHorizontalTiles =
        DivOrZero(PLTopCanvas->Width() - PLTitleBarMainImage->Width(), PLTitleBarHorizontalImage->Width()) / 2;
    PLVerticalTiles = DivOrZero(PLLeftCanvas->Height(), PLVerticalLeftImage->Height());
}

// Draws the entire frame at once, using the counts as they stand; call CalculatePLMultipliers
// first when a size or picture has changed.
void TPlayListEditorForm::ConstructPlayListView()
{
    DrawPLTitleBar();
    DrawPLSides();
    DrawPLBottomBar();
    PlacePLFrameControls();
}

void TPlayListEditorForm::DrawPLTitleBar()
{
    TCanvas& top = PLTopCanvas->Canvas();
    const int filler = PLTitleBarHorizontalImage->Width();
    int x = 0;
    for (int i = 0; i <= PLHorizontalTiles; ++i, x += filler)
        DrawImageAt(*PLTitleBarHorizontalImage, x, 0, top);
    // Going back half a filler keeps the title near the middle. With 6 tiles per side and fillers
    // of 25, seven end at 175 and the 100-wide title starts at 163; seven more run from 263 to
    // 438, past a canvas of 400.
    x -= filler / 2;
    DrawImageAt(*PLTitleBarMainImage, x, 0, top);
    x += PLTitleBarMainImage->Width();
    for (int i = 0; i <= PLHorizontalTiles; ++i, x += filler)
        DrawImageAt(*PLTitleBarHorizontalImage, x, 0, top);
}

void TPlayListEditorForm::DrawPLSides()
{
    // The one tile above the count covers the remainder: a side 100 high with tiles of 30 gives a
    // count of 3, and four tiles reach 120.
    for (int i = 0; i <= PLVerticalTiles; ++i)
        DrawImageAt(*PLVerticalLeftImage, 0, i * PLVerticalLeftImage->Height(), PLLeftCanvas->Canvas());
    // The right side's picture grows with the window, so no part of it is left undrawn.
    TBitmap& picture = PLRightCanvas->Picture();
    // The picture only ever grows, so making the window smaller does not throw it away.
    picture.SetSize(std::max(picture.Width(), PLRightCanvas->Width()), std::max(picture.Height(), PLRightCanvas->Height()));
    TCanvas& right = PLRightCanvas->Canvas();
    for (int i = 0; i <= PLVerticalTiles; ++i)
        DrawImageAt(*PLVerticalRightImage, 0, i * PLVerticalRightImage->Height(), right);
    PLRightCanvas->update();
}

void TPlayListEditorForm::DrawPLBottomBar()
{
    // The first slot is empty because tile images are numbered from 1; a tile must carry 1 or 2.
    const TImage* const extras[] = {nullptr, PLBottomExtraImage1, PLBottomExtraImage2};
    for (const TBottomTile& tile :
         PlaylistBottomTiles(PLBottomCanvas->Width(), PLBottomExtraImage1->Width(), PLBottomExtraImage2->Width()))
        DrawImageAt(*extras[tile.Image], tile.X, 0, PLBottomCanvas->Canvas());
}

// Moves the buttons, text window and menu panels that hang on the frame's right or bottom parts.
// The offsets are measured from those images, so they must be in their final places before this
// runs; skin kind 0 has offsets of its own.
void TPlayListEditorForm::PlacePLFrameControls()
{
    const int r = PLTitleBarRightImage->Left();
    const int b = PLBottomRightImage->Left();
    const bool own = SkinKind == 0;
    PLCloseWindowButton->SetLeft(r + (own ? 13 : 14));
    PLToggleWindowButton->SetLeft(r + 4);
    ToggleMenuButtons[4]->SetLeft(b + (own ? 121 : 106));
    PLTextWindow->SetLeft(b + (own ? 0 : 6));
    for (int m = 0; m < 5; ++m) {
        TPanel& panel = *PLMenuPanels[m];
        const TImage& toggle = *ToggleMenuButtons[m];
        panel.SetLeft(toggle.Left() - 3);
        // Lines up the panel's lower edge with its toggle button's. For a window 200 high, a
        // bottom bar of 40, a button 18 high at 10 and a panel of 54, the top is 134 and both end
        // at 188.
        panel.SetTop(Panel1->Height() - PLBottomLeftImage->Height() + toggle.Top() + toggle.Height() - panel.Height());
    }
}

void TPlayListEditorForm::Panel1Resize(QObject*)
{
    // The scroll track, panel and list take their new sizes first, because the slider's position
    // at the end is computed from them.
    PLScrollImage->SetHeight(PLRightPanel->Height());
    Panel2->SetBounds(Panel2->Left(), Panel2->Top(), PLBottomPanel->Width() - 32, PLLeftPanel->Height());
    VisualPlayListListBox->setGeometry(VisualPlayListListBox->x(), VisualPlayListListBox->y(), Panel2->Width() + 16,
                                       Panel2->Height());
    PLScrollButtonFollowList();
}

// Moves the scroll button to match the list. It is called for scrolling, for a changed range, on
// show and on resize, and it leaves the button alone when its place already stands for the list's
// top entry.
void TPlayListEditorForm::PLScrollButtonFollowList()
{
    // The scroll bar's own value: called while the list lays out, which TopIndex would start again.
    const TListBox& list = *VisualPlayListListBox;
    const int top = list.verticalScrollBar()->value(), total = list.Count();
    // Asks which top entry the button's present place would select, with the same calculation that
    // SetSelectedPlayListScrollPage uses. Without it, dragging would make the button jump to the
    // exact spot of each entry.
    const int shown = PlaylistScrollTopIndex(PLScrollButton->Top(), PLScrollImage->Top(), PLScrollImage->Height(),
                                             PLScrollButton->Height(), list.height(), list.ItemHeight(), total);
    // A button dragged to a place that shows the same entry stays under the pointer.
    if (shown == top && PlaylistLastTopIndex(list.height(), list.ItemHeight(), total) > 0)
        return;
    // Reached also when the list has nothing to scroll, so a button left low by a longer list is
    // placed anew.
    PLScrollButton->SetTop(PlaylistScrollButtonTop(top, PLScrollImage->Top(), PLScrollImage->Height(),
                                                   PLScrollButton->Height(), list.height(), list.ItemHeight(), total));
}

// The other direction: scrolls the list to the place of the button. The scroll bar then reports
// back to PLScrollButtonFollowList, which finds the same entry and leaves the button where it is.
void TPlayListEditorForm::SetSelectedPlayListScrollPage()
{
    TListBox& list = *VisualPlayListListBox;
    list.SetTopIndex(PlaylistScrollTopIndex(PLScrollButton->Top(), PLScrollImage->Top(), PLScrollImage->Height(),
                                            PLScrollButton->Height(), list.height(), list.ItemHeight(),
                                            TotalPlayListFiles));
}

void TPlayListEditorForm::CloseMenusMouseDown(QObject*, TMouseButton, TShiftState, int, int) { HideAllPLMenuPanels(); }

void TPlayListEditorForm::PLScrollButtonMouseDown(QObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    HideAllPLMenuPanels();
    if (Button != mbLeft)
        return;
    // The point grabbed inside the button is kept, so the drag can be measured against it.
    PLScrollSliderRecord.DownX = X;
    PLScrollSliderRecord.DownY = Y;
    ImageListToImage(*PLScrollButton, *PLScrollButtonImageList, 1);
}

void TPlayListEditorForm::PLScrollButtonMouseMove(QObject*, TShiftState Shift, int X, int Y)
{
    if (!Shift.Contains(ssLeft))
        return;
    PLScrollSliderRecord.MoveX = X;
    PLScrollSliderRecord.MoveY = Y;
    // The button moves first, since the list's new top entry is read from the button's position.
    DragVerticalSliderButton(*PLScrollButton, *PLScrollImage, PLScrollSliderRecord);
    SetSelectedPlayListScrollPage();
}

void TPlayListEditorForm::PLScrollButtonMouseUp(QObject*, TMouseButton, TShiftState, int, int)
{
    ImageListToImage(*PLScrollButton, *PLScrollButtonImageList, 0);
    // Once the button is released, its place is compared with what the list really shows.
    PLScrollButtonFollowList();
}

void TPlayListEditorForm::PLScrollImageMouseDown(QObject*, TMouseButton Button, TShiftState, int, int Y)
{
    HideAllPLMenuPanels();
    if (Button == mbLeft)
        PLScrollButtonToBarPoint(Y);
}

void TPlayListEditorForm::PLScrollImageMouseMove(QObject*, TShiftState Shift, int, int Y)
{
    // Holding the left button and moving along the track keeps the scroll button under the
    // pointer.
    if (Shift.Contains(ssLeft))
        PLScrollButtonToBarPoint(Y);
}

// Centres the button on the clicked point and keeps it within the track. For a track at 20, 100
// high, and a button of 18, Y 50 gives 61, Y 98 gives 102 instead of 109, and Y 0 gives 20 instead
// of 11.
void TPlayListEditorForm::PLScrollButtonToBarPoint(int Y)
{
    const int top = PLScrollImage->Top() + Y - PLScrollButton->Height() / 2;
    const int lowest = PLScrollImage->Top() + PLScrollImage->Height() - PLScrollButton->Height();
    // The upper limit is applied last, so a button taller than the track rests at the track's top.
    PLScrollButton->SetTop(std::max(std::min(top, lowest), PLScrollImage->Top()));
    SetSelectedPlayListScrollPage();
}

void TPlayListEditorForm::PLBottomRightImageMouseDown(QObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    HideAllPLMenuPanels();
    if (Button != mbLeft)
        return;
    const int w = PLBottomRightImage->Width(), h = PLBottomRightImage->Height();
    // Resizing starts only in the corner of 22 by 22 pixels; in an image 150 wide, X has to be
    // above 128. The result is kept for the whole drag, as the pointer leaves the corner while
    // moving.
    PLResizing = X > w - 22 && Y > h - 22;
}

void TPlayListEditorForm::PLBottomRightImageMouseMove(QObject*, TShiftState Shift, int X, int Y)
{
    const int w = PLBottomRightImage->Width(), h = PLBottomRightImage->Height();
    // Set on every move, pressed or not, with the same corner test as the press, so the cursor
    // shows beforehand where a resize can begin.
    PLBottomRightImage->SetCursor(X > w - 22 && Y > h - 22 ? 22 : 17);
    if (!Shift.Contains(ssLeft) || !PLResizing)
        return;
    const int stepX = PLBottomExtraImage1->Width(), stepY = PLBottomExtraImage1->Height();
    // The window is sized in steps of the first extra image. With the corner image 150 wide and
    // steps of 25, X above 150 sets the first flag, X below 125 the second, and anything between
    // sets neither, which keeps the size from flickering to and fro.
    const int width = PLResizedLength(Panel1->Width(), stepX, PLMinWidth, X > w, X < w - stepX);
    const int height = PLResizedLength(Panel1->Height(), stepY, PLMinHeight, Y > h, Y < 0);
    Panel1->SetBounds(Panel1->Left(), Panel1->Top(), width, height);
    SetBounds(Left(), Top(), width, height);
    // The corner image has to sit in the new corner before the frame is drawn, because other
    // controls are placed by its left edge.
    PlaceInBottomRightCorner(*PLBottomRightImage, *PLBottomPanel);
    CalculatePLMultipliers();
    ConstructPlayListView();
}

void TPlayListEditorForm::PLBottomRightImageMouseUp(QObject*, TMouseButton, TShiftState, int, int)
{
    PlaceInBottomRightCorner(*PLBottomRightImage, *PLBottomPanel);
    PLResizing = false;
    // Snapping is checked once, when the final size is known, and not during the resize.
    CheckIfPLFormIsSnappedToOtherForm();
}

void TPlayListEditorForm::PLTitleBarMouseDown(QObject*, TMouseButton Button, TShiftState, int X, int Y)
{
    HideAllPLMenuPanels();
    if (Button != mbLeft)
        return;
    // The grabbed point is not updated during the drag: the pointer's position is relative to the
    // title bar, which moves along with the window.
    PLDragRecord.DownX = X;
    PLDragRecord.DownY = Y;
}

void TPlayListEditorForm::PLTitleBarMouseMove(QObject*, TShiftState Shift, int X, int Y)
{
    if (!Shift.Contains(ssLeft))
        return;
    MoveFormByMouse(*this, PLDragRecord.DownX, PLDragRecord.DownY, X, Y);
    // Snapping is tested on each step, so the window can catch on another one while it is still
    // being dragged.
    CheckIfPLFormIsSnappedToOtherForm();
}

// After the drag, the snapping of the skinned windows is worked out for the group as a whole.
void TPlayListEditorForm::PLTitleBarMouseUp(QObject*, TMouseButton, TShiftState, int, int) { CheckIfSkinnedFormsAreSnapped(); }

void TPlayListEditorForm::PLMainMenuButtonMouseDown(QObject*, TMouseButton Button, TShiftState, int, int)
{
    if (Button == mbLeft)
        ImageListToImage(*PLMainMenuButton, *PLTitleBarButtonsImageList, 1);
}

void TPlayListEditorForm::PLMainMenuButtonMouseUp(QObject*, TMouseButton, TShiftState, int, int)
{
    ImageListToImage(*PLMainMenuButton, *PLTitleBarButtonsImageList, 0);
}

void TPlayListEditorForm::PLCloseWindowButtonMouseDown(QObject*, TMouseButton Button, TShiftState, int, int)
{
    HideAllPLMenuPanels();
    // The two title bar buttons share one image list: frames 0 and 1 are the main menu button's, 2
    // and 3 the close button's, each with the pressed frame second.
    if (Button == mbLeft)
        ImageListToImage(*PLCloseWindowButton, *PLTitleBarButtonsImageList, 3);
}

void TPlayListEditorForm::PLCloseWindowButtonMouseUp(QObject*, TMouseButton, TShiftState, int, int)
{
    ImageListToImage(*PLCloseWindowButton, *PLTitleBarButtonsImageList, 2);
}

void TPlayListEditorForm::PLCloseWindowButtonClick(QObject*)
{
    SetVisible(false);
    // Hiding alone does not record that the window was closed: FormHide leaves this flag alone. It
    // is cleared here so that PLLoadControlsPositions does not open the window again.
    DeckForm->SavedPLVisible = false;
}

void TPlayListEditorForm::CheckIfPLFormIsSnappedToOtherForm()
{
    // This window is the one being moved; the other three are what it may snap to.
    CheckIfFormIsSnappedToOtherForm(*this, *SoniqueVisPluginRenderingForm, *EqualizerFormSkinned, *DeckForm);
}

void TPlayListEditorForm::HideAllPlayListEditorDebuggingControls()
{
    // These images only supply the pictures that are tiled onto the canvases, so they stay hidden
    // while still being drawn from.
    for (TImage* image : {PLTitleBarMainImage, PLTitleBarHorizontalImage, PLBottomExtraImage1, PLBottomExtraImage2})
        image->SetVisible(false);
}

void TPlayListEditorForm::PLSaveControlsPositions()
{
    TDeckForm& deck = *DeckForm;
    deck.SavedPLLeft = Left();
    deck.SavedPLTop = Top();
    // The size is taken from Panel1, which the resize drag sets to the same width and height as
    // the window.
    deck.SavedPLWidth = Panel1->Width();
    deck.SavedPLHeight = Panel1->Height();
    deck.SavedPlayListDisplayOptions = PlayListDisplayOptions;
}

void TPlayListEditorForm::PLLoadControlsPositions()
{
    const TDeckForm& deck = *DeckForm;
    SetVisible(deck.SavedPLVisible);
    move(deck.SavedPLLeft, deck.SavedPLTop);
    // Panel1 and the window get the same saved size, just as in the resize drag, so the inner
    // frame and the window agree.
    Panel1->SetBounds(Panel1->Left(), Panel1->Top(), deck.SavedPLWidth, deck.SavedPLHeight);
    SetBounds(Left(), Top(), deck.SavedPLWidth, deck.SavedPLHeight);
    PlayListDisplayOptions = deck.SavedPlayListDisplayOptions;
}
