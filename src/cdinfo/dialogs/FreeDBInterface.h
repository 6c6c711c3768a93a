#pragma once
// The freedb lookup dialog, which owns the CDDB component, and the playlist's CD hooks: the
// disc's information from the local database or freedb, and the track list of the disc.
#include "cdinfo/Cddb.h"
#include "cdinfo/dialogs/QtHttpDispatcher.h"
#include "platform/ui/Forms.h"
#include "platform/ui/ListBox.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// The drive root of the last GetCDInfo ("/dev/sr0/").
extern std::string CDDrive;
// The drive was selected and its table of contents read.
extern bool CDReady;
// The disc's information came from the local database or from freedb.
extern bool CDInfoRetrieved;
// A search was started from the dialog and its match list is awaited.
extern bool SearchPending;
extern std::array<std::string, 100> LastMatches;
// The match chosen in the matches dialog, -1 for none.
extern std::int32_t SelectedMatchIndex;
// One playlist line per track of the last disc.
extern std::vector<std::string> CDTrackList;
extern std::uint8_t NumberOfCDTracks;

// Selects the drive (its root, as in a track's path) and reads its table of contents; then the
// disc's information from the local database, else, with UseFreedb, through the lookup dialog.
// The result is CDReady; CDInfoRetrieved tells whether artist and titles are known.
// While a lookup runs (its dialog may wait for a server) another is refused: false, and the disc's
// record left to the running one.
bool GetCDInfo(const std::string& Drive, bool UseFreedb);
// True while GetCDInfo runs.
bool CDLookUpRunning();
// Queues WORK to run once the running GetCDInfo has returned.
void AfterCDLookUp(std::function<void()> Work);
// True when the disc's table of contents was read; NumberOfCDTracks then holds its track count.
bool ReadCDTrackCount(const std::string& Drive);
// Index counts from 0.
bool IsAudioTrack(std::int32_t Index);
// Rebuilds CDTrackList from the current table of contents.
void FillCDTrackList();
// "Track" + the track number in two digits + ".cda".
std::string CDTrackFileName(int track);

// The freedb picture of the dialogs.
void DrawFreedbPicture(TImage& image);

// The user's freedb settings, kept beside the executable: the e-mail address (none until the
// user types one) and the server host.
struct TFreeDBSettings {
    std::string Email;
    std::string Server = "gnudb.gnudb.org";
};
std::string FreeDBSettingsFileName();
TFreeDBSettings LoadFreeDBSettings();
// False when the file could not be written; the old one then stays whole.
bool SaveFreeDBSettings(const TFreeDBSettings& settings);

class TFreeDBInterfaceForm : public TForm {
    // Declared before the component, whose requests post to it.
    TQtHttpDispatcher dispatcher_;

public:
    TFreeDBInterfaceForm();

    // The CDDB component.
    std::unique_ptr<TCddb> freedb;
    std::vector<std::string> ServerList;
    std::vector<std::string> MatchList;
    std::array<int, 100> ServerIndexMap{};

    TStatusBar* StatusBar1 = nullptr;
    TImage* Image1 = nullptr;
    TEdit* Edit1 = nullptr;
    TEdit* Edit2 = nullptr;
    TEdit* Edit3 = nullptr;
    TEdit* Edit4 = nullptr;
    TEdit* Edit5 = nullptr;
    TComboBox* ComboBox1 = nullptr;
    TComboBox* ComboBox2 = nullptr;
    TButton* Button1 = nullptr;
    TButton* Button2 = nullptr;
    TButton* Button3 = nullptr;

    void FormCreate(QObject* Sender);
    void FormDestroy(QObject* Sender);
    void FormHide(QObject* Sender);
    void Button1Click(QObject* Sender);
    void Button2Click(QObject* Sender);
    void Button3Click(QObject* Sender);
    void ComboBox1Change(QObject* Sender);
    void ComboBox2Change(QObject* Sender);
    void ComboBox2Select(QObject* Sender);
    void Edit4Change(QObject* Sender);
    void freedbStatusMessage(TCddb& Sender, const std::string& Text);
    void freedbDataExchange(TCddb& Sender, const std::string& Text);
    void freedbMatch(TCddb& Sender, const TMatchArray& Matches, std::int32_t& RightOne);
    // The match list's answer, handled once the query has returned.
    void WMRead();

    // For the submission dialog.
    void SubmitCDInfo();
    void SaveLocal();

protected:
    void Bind(TFormBinder& binder) override;

private:
    void ConfigureCddb();
    void SearchFreedb();
    void GetSites();
    void FillServerList();
    void SetMatchFromLine(const std::string& line);
    // Runs a request with the dialog's request buttons disabled; false when the dialog was
    // closed while it waited.
    template <class Request>
    bool WhileWaiting(Request request);

    TFreeDBSettings settings_;
};

extern TFreeDBInterfaceForm* FreeDBInterfaceForm;
