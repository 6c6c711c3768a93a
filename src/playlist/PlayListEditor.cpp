#include "playlist/PlayListEditor.h"

#include "audio/KestrovanAudioApi.h"
#include "platform/Conversions.h"
#include "platform/Random.h"
#include "platform/TextFile.h"
#include "platform/ui/FileDrop.h"
#include "platform/ui/PlainForm.h"
#include "playlist/SongChoice.h"
#include "shell/Deck.h"
#include "skins/SkinUnit.h"
#include "skins/SkinnedWindows.h"

TPlayListEditorForm* PlayListEditorForm = nullptr;
int CurrentSongIndex = 0;
int TotalPlayListFiles = 0;

namespace {

TFormDescription PlayListEditorFormDescription()
{
    TFormDescription d =
        PlainFormDescription("PlayListEditorForm", "Quorvel Audio Player Playlist Editor", 300, 130, true);
    d.Components = PlaylistSkinComponents();
    return d;
}

} // namespace

TPlayListEditorForm::TPlayListEditorForm() : TSkinnedForm(PlayListEditorFormDescription())
{
    VisualPlayListListBox = new TListBox(this);
    VisualPlayListListBox->setObjectName("VisualPlayListListBox");
    VisualPlayListListBox->setGeometry(0, 0, 300, 130);
}

void TPlayListEditorForm::Bind(TFormBinder& b)
{
    b.Component("PLTextWindow", PLTextWindow);
    // The list fills the skinned frame's inner panel; files dropped on it go to the deck.
    TPanel* listArea = nullptr;
    b.Component("Panel2", listArea);
    VisualPlayListListBox->setParent(listArea);
    VisualPlayListListBox->setGeometry(0, 0, listArea->Width(), listArea->Height());
    VisualPlayListListBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    VisualPlayListListBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    VisualPlayListListBox->show();
    DragAcceptFiles(VisualPlayListListBox, [](const std::vector<std::string>& files) { DeckForm->DragFunc(files); });
    SnapObjectID = soSnappedToPL;
    VisualPlayListListBox->OnDblClick = [this](QObject* s) { VisualPlayListListBoxDblClick(s); };
    VisualPlayListListBox->OnKeyDown = [this](QObject* s, int& key, TShiftState shift) {
        VisualPlayListListBoxKeyDown(s, key, shift);
    };
}

int GetFirstSelection(const TListBox& ListBox)
{
    for (int i = 0; i < ListBox.Count(); ++i)
        if (ListBox.Selected(i))
            return i;
    return -1;
}

void TPlayListEditorForm::LoadPlaylistFile(const std::string& FileName)
{
    std::vector<std::string> lines;
    const TextReadResult read = ReadTextLines(FileName, lines);
    VisualPlayListListBox->SetItems(lines);
    if (read == TextReadResult::Missing)
        WriteTextLines(FileName, {});
}

void TPlayListEditorForm::PlayPlayListSong(int Mode)
{
    const TSongChoice choice = ChooseSongIndex(Mode, CurrentSongIndex, TotalPlayListFiles,
                                               GetFirstSelection(*VisualPlayListListBox), ShuffleEnabled,
                                               RepeatEnabled, Random);
    if (choice.NoStart)
        DeckForm->PlayerStatusText = "Stopped";
    if (choice.Index < 0)
        return;
    // With nothing to play the current entry stays where it was.
    if (TotalPlayListFiles > 0)
        CurrentSongIndex = choice.Index;
    VisualPlayListListBox->Repaint();
    if (TotalPlayListFiles <= 0)
        return;
    if (Mode == 2) {
        AudioResume();
        return;
    }
    AudioResume();
    AudioStop();
    const int c = CurrentSongIndex;
    CurrentPlaylistLine = VisualPlayListListBox->Item(c);
    VisualPlayListListBox->SetItemIndex(c);

    TDeckForm& deck = *DeckForm;
    if (SkinKind == 1) {
        deck.ArtistMarquee.Text = IntToStr(c + 1) + "." + GetSongArtist(CurrentPlaylistLine);
    } else {
        deck.ArtistMarquee.Text = GetSongArtist(CurrentPlaylistLine);
        deck.TitleMarquee.Text = GetSongTitle(CurrentPlaylistLine);
    }
    deck.ArtistMarquee.Counter = 0;
    deck.TitleMarquee.Counter = 0;

    const bool eq = EQEnabled, autoVolume = AutoVolumeEnabled, dsp = DSPPluginEnabled;
    if (eq)
        AudioRemoveEQ();
    if (autoVolume)
        AudioRemoveAutoVolume();
    if (dsp)
        AudioRemoveDSPPlugin();
    AudioLoadSong();
    if (eq)
        AudioInstallEQ();
    if (autoVolume)
        AudioInstallAutoVolume();
    if (dsp)
        AudioInstallDSPPlugin();

    deck.KbpsText = "128";
    deck.KhzText = "44";
    deck.DisplayFileType();
    SongPositionPercent = 0;
    AudioSeek();
    AudioStop();
    SetHorizontalSlider(*deck.PosBarButton, *deck.PosbarImage, *deck.PosBarImageList, PosBarSliderRecord,
                        SongPositionPercent);
    if (choice.NoStart)
        return;
    BalanceLevel = BalanceSliderRecord.Position;
    AudioSetBalance();
    PitchLevel = PitchSliderRecord.Position;
    AudioSetPitch();
    VolumeLevel = VolumeSliderRecord.Position;
    AudioSetVolume();
    AudioPlay();
}

void TPlayListEditorForm::VisualPlayListListBoxDblClick(QObject*)
{
    PlayPlayListSong(4);
    DeckForm->CheckIfPlayingWasStartedCorrectly();
}

void TPlayListEditorForm::VisualPlayListListBoxKeyDown(QObject*, int& Key, TShiftState)
{
    if (Key == VK_RETURN) {
        PlayPlayListSong(4);
    } else if (Key == VK_DELETE) {
        DeleteSelectedItems(*VisualPlayListListBox);
    }
}

void TPlayListEditorForm::DeleteSelectedItems(TListBox& List)
{
    for (int i = List.Count() - 1; i >= 0; --i) {
        if (!List.Selected(i))
            continue;
        if (i < CurrentSongIndex)
            --CurrentSongIndex;
        List.DeleteItem(i);
        --TotalPlayListFiles;
        DrawFileCount();
    }
}

void TPlayListEditorForm::DrawFileCount()
{
    DrawBitmapText("Total Files:" + IntToStr(TotalPlayListFiles), 18, 0, 0, *DeckForm->FontSmallImageList, *PLTextWindow);
}
