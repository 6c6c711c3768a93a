#pragma once
// The playlist editor: the list of playlist lines, and the one operation through which every
// song is started.
#include "platform/ui/ListBox.h"
#include "playlist/PlaylistLine.h"
#include "shell/GeneralFunctions.h"

#include <string>

class TPlayListEditorForm : public TSkinnedForm {
public:
    TPlayListEditorForm();

    TListBox* VisualPlayListListBox;
    TPaintBox* PLTextWindow;

    TPlayListDisplayOptions PlayListDisplayOptions{doFullSongFileName};

    // Chooses the entry Mode names (0 previous, 1 first selected, 2 resume, 3 next, 4 the list's
    // pick) and loads and starts its song through the audio front-end.
    void PlayPlayListSong(int Mode);

    // The playlist file into the list, one playlist line per text line. A missing file is
    // created empty; one that exists but cannot be read is left alone.
    void LoadPlaylistFile(const std::string& FileName);

    // Removes the selected entries; the current index keeps naming the same entry.
    void DeleteSelectedItems(TListBox& List);
    // "Total Files:" and the count in the text window, in the deck's small font.
    void DrawFileCount();

    void VisualPlayListListBoxDblClick(QObject* Sender);
    void VisualPlayListListBoxKeyDown(QObject* Sender, int& Key, TShiftState Shift);

protected:
    void Bind(TFormBinder& binder) override;
};

extern TPlayListEditorForm* PlayListEditorForm;

// Index of the current entry: 0 at start, never reset.
extern int CurrentSongIndex;
// Number of playlist entries, kept equal to the list's count.
extern int TotalPlayListFiles;

// Index of the first selected entry, -1 when none is selected.
int GetFirstSelection(const TListBox& ListBox);
