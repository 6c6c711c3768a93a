/*
 * Finds artist and titles for the disc in a drive and turns its table of contents into playlist
 * lines. GetCDInfo selects the drive, reads the table and tries the local database; when that
 * fails it can show the modal dialog, whose search runs from Button1 through HttpQuery, the match
 * event and a queued WMRead to HttpRead and a local save. The results lie in the one TCddb owned
 * by the form and in the globals below, so GetCDInfo or ReadCDTrackCount has to run before
 * IsAudioTrack and FillCDTrackList give answers about a disc. Requests wait inside an event loop,
 * so windows stay live meanwhile; the running flag, the disabled buttons and the checks after each
 * wait exist for that reason.
 */
#include "cdinfo/dialogs/FreeDBInterface.h"

#include "cdinfo/dialogs/freedbMatchesDialog.h"
#include "cdinfo/dialogs/freedbSubmitToServer.h"
#include "platform/Conversions.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "playlist/PlaylistLine.h"

#include <utility>

// The CD functions at the end of the file dereference this pointer and its component directly, so
// the form must exist and FormCreate must have run before they are called.
TFreeDBInterfaceForm* FreeDBInterfaceForm = nullptr;

std::string CDDrive;
bool CDReady = false;
bool CDInfoRetrieved = false;
bool SearchPending = false;
// Filled from the front; the first empty string ends the list.
std::array<std::string, 100> LastMatches;
std::int32_t SelectedMatchIndex = -1;
std::vector<std::string> CDTrackList;
std::uint8_t NumberOfCDTracks = 0;

namespace {

// The names under Events must equal those registered in Bind. The order of ComboBox1's items
// matters too: index 0 is cddbp and index 1 is http, and the handlers use these numbers.
TFormDescription FreeDBInterfaceDescription()
{
    return {
        .Name = "FreeDBInterfaceForm",
        .Caption = "Retrieve CD Information",
        .Position = poDefault,
        .Width = 313,
        .Height = 413,
        .Borderless = false,
        .Events = {{"OnCreate", "FormCreate"}, {"OnDestroy", "FormDestroy"}, {"OnHide", "FormHide"}},
        .Components = {
            {.Kind = ckStatusBar, .Name = "StatusBar1", .Height = 19, .Align = alBottom},
            {.Kind = ckGroupBox, .Name = "GroupBox1", .Caption = "Retrieve CD information", .Align = alClient},
            {.Kind = ckImage, .Name = "Image1", .Parent = "GroupBox1", .Left = 14, .Top = 26, .Width = 88, .Height = 31},
            {.Kind = ckGroupBox, .Name = "GroupBox2", .Parent = "GroupBox1", .Left = 110, .Top = 14, .Width = 195,
             .Height = 56, .Caption = "Why freedb?"},
            {.Kind = ckMemo, .Name = "Memo1", .Parent = "GroupBox2", .Left = 6, .Top = 18, .Width = 183, .Height = 32,
             .Items = {"  Because a Freeware Audio Player ", "      needs a free CD database !!!"}, .ReadOnly = true},
            {.Kind = ckGroupBox, .Name = "GroupBox3", .Parent = "GroupBox1", .Left = 8, .Top = 74, .Width = 297,
             .Height = 148, .Caption = "freedb options"},
            {.Kind = ckGroupBox, .Name = "GroupBox6", .Parent = "GroupBox3", .Left = 8, .Top = 18, .Width = 281,
             .Height = 46, .Caption = "General"},
            {.Kind = ckLabel, .Name = "Label4", .Parent = "GroupBox6", .Left = 8, .Top = 21, .Width = 40, .Height = 16,
             .Caption = "Email:"},
            {.Kind = ckEdit, .Name = "Edit4", .Parent = "GroupBox6", .Left = 56, .Top = 18, .Width = 216, .Height = 21,
             .Events = {{"OnChange", "Edit4Change"}}},
            {.Kind = ckGroupBox, .Name = "GroupBox4", .Parent = "GroupBox3", .Left = 8, .Top = 66, .Width = 138,
             .Height = 76, .Caption = "http"},
            {.Kind = ckLabel, .Name = "Label3", .Parent = "GroupBox4", .Left = 8, .Top = 21, .Width = 32, .Height = 16,
             .Caption = "Path:"},
            {.Kind = ckEdit, .Name = "Edit3", .Parent = "GroupBox4", .Left = 42, .Top = 18, .Width = 90, .Height = 21,
             .Caption = "/~cddb/cddb.cgi"},
            {.Kind = ckLabel, .Name = "Label5", .Parent = "GroupBox4", .Left = 8, .Top = 48, .Width = 32, .Height = 16,
             .Caption = "Port:"},
            {.Kind = ckEdit, .Name = "Edit5", .Parent = "GroupBox4", .Left = 42, .Top = 45, .Width = 48, .Height = 21,
             .Caption = "80"},
            {.Kind = ckGroupBox, .Name = "GroupBox5", .Parent = "GroupBox3", .Left = 152, .Top = 66, .Width = 137,
             .Height = 76, .Caption = "cddbp"},
            {.Kind = ckLabel, .Name = "Label2", .Parent = "GroupBox5", .Left = 8, .Top = 21, .Width = 32, .Height = 16,
             .Caption = "Port:"},
            {.Kind = ckEdit, .Name = "Edit2", .Parent = "GroupBox5", .Left = 42, .Top = 18, .Width = 48, .Height = 21,
             .Caption = "8880", .Enabled = false},
            {.Kind = ckGroupBox, .Name = "GroupBox7", .Parent = "GroupBox1", .Left = 8, .Top = 226, .Width = 297,
             .Height = 124, .Caption = "Server Configuration"},
            {.Kind = ckLabel, .Name = "Label1", .Parent = "GroupBox7", .Left = 8, .Top = 21, .Width = 60, .Height = 16,
             .Caption = "Address:"},
            {.Kind = ckComboBox, .Name = "ComboBox2", .Parent = "GroupBox7", .Left = 72, .Top = 18, .Width = 217,
             .Height = 21, .Events = {{"OnChange", "ComboBox2Change"}, {"OnSelect", "ComboBox2Select"}}},
            {.Kind = ckLabel, .Name = "Label6", .Parent = "GroupBox7", .Left = 8, .Top = 46, .Width = 60, .Height = 16,
             .Caption = "Type:"},
            {.Kind = ckComboBox, .Name = "ComboBox1", .Parent = "GroupBox7", .Left = 72, .Top = 43, .Width = 80,
             .Height = 21, .Items = {"cddbp", "http"}, .DropDownList = true, .Events = {{"OnChange", "ComboBox1Change"}}},
            {.Kind = ckLabel, .Name = "Label7", .Parent = "GroupBox7", .Left = 8, .Top = 71, .Width = 60, .Height = 16,
             .Caption = "Localtion:"},
            {.Kind = ckEdit, .Name = "Edit1", .Parent = "GroupBox7", .Left = 72, .Top = 68, .Width = 217, .Height = 21,
             .Caption = "Random freedb Server", .ReadOnly = true},
            {.Kind = ckButton, .Name = "Button3", .Parent = "GroupBox7", .Left = 8, .Top = 94, .Width = 96, .Height = 24,
             .Caption = "Get Sites List", .Events = {{"OnClick", "Button3Click"}}},
            {.Kind = ckLabel, .Name = "Label8", .Parent = "GroupBox7", .Left = 110, .Top = 98, .Width = 183, .Height = 16,
             .Caption = "Note : cddbp servers not yet supported..."},
            {.Kind = ckButton, .Name = "Button1", .Parent = "GroupBox1", .Left = 8, .Top = 358, .Width = 140, .Height = 28,
             .Caption = "Search freedb", .Events = {{"OnClick", "Button1Click"}}},
            {.Kind = ckButton, .Name = "Button2", .Parent = "GroupBox1", .Left = 165, .Top = 358, .Width = 140,
             .Height = 28, .Caption = "Cancel", .Events = {{"OnClick", "Button2Click"}}},
        }};
}

// Takes the first line that begins with the key and an equals sign; rfind with position 0 tests
// only the start of the line. For key "Server" the line "Server=host" gives substr(7), which is
// "host". A line with nothing after the sign yields an empty string, not the fallback, which is
// kept for a missing key.
std::string SettingValue(const std::vector<std::string>& lines, const std::string& key, const std::string& fallback)
{
    for (const std::string& line : lines)
        if (line.rfind(key + "=", 0) == 0)
            return line.substr(key.size() + 1);
    return fallback;
}

bool lookUpRunning = false;
// Work handed to AfterCDLookUp, in order of arrival, held until the running lookup's guard object
// is destroyed.
std::vector<std::function<void()>> afterLookUp;

// Marks a lookup as running; the work deferred meanwhile is queued when it ends, also by an error.
class TRunningLookUp {
public:
    TRunningLookUp() { lookUpRunning = true; }
    ~TRunningLookUp()
    {
        // The flag falls before the work is queued, so a work item may itself start a lookup. The
        // list is emptied by the exchange, so nothing is queued twice. Queued calls run from the
        // event loop, after GetCDInfo has returned to its caller, with the form as their context.
        lookUpRunning = false;
        for (std::function<void()>& work : std::exchange(afterLookUp, {}))
            QMetaObject::invokeMethod(FreeDBInterfaceForm, std::move(work), Qt::QueuedConnection);
    }
    TRunningLookUp(const TRunningLookUp&) = delete;
    TRunningLookUp& operator=(const TRunningLookUp&) = delete;
};

} // namespace

std::string CDTrackFileName(int track)
{
    // Track 7 gives "Track07.cda" and track 12 gives "Track12.cda".
    return std::string("Track") + (track < 10 ? "0" : "") + IntToStr(track) + ".cda";
}

void DrawFreedbPicture(TImage& image)
{
    TCanvas& canvas = image.Canvas();
    canvas.Brush.Color = 0x7F3F00;
    canvas.FillRect(Rect(0, 0, image.Width(), image.Height()));
    canvas.Font.Color = clWhite;
    canvas.Font.Size = 12;
    canvas.TextOut(14, 4, "freedb");
}

std::string FreeDBSettingsFileName()
{
    return ChangeFileExt(ProgramExeName(), ".freedb");
}

TFreeDBSettings LoadFreeDBSettings()
{
    // Starts from the defaults of the struct, so an unreadable file or a missing key leaves the
    // e-mail address empty and the server at its preset host.
    TFreeDBSettings settings;
    std::vector<std::string> lines;
    if (ReadTextLines(FreeDBSettingsFileName(), lines) == TextReadResult::Ok) {
        settings.Email = Trim(SettingValue(lines, "Email", settings.Email));
        settings.Server = Trim(SettingValue(lines, "Server", settings.Server));
    }
    return settings;
}

bool SaveFreeDBSettings(const TFreeDBSettings& settings)
{
    // Both values are written each time, so a caller must pass a complete settings object, not
    // just the changed field.
    return WriteTextLines(FreeDBSettingsFileName(), {"Email=" + settings.Email, "Server=" + settings.Server});
}

TFreeDBInterfaceForm::TFreeDBInterfaceForm() : TForm(FreeDBInterfaceDescription())
{
}

// Ties the members to the components of the description by name. The pointers are null until this
// has run, so a component or handler renamed in the description must be renamed here as well.
void TFreeDBInterfaceForm::Bind(TFormBinder& b)
{
    b.Component("StatusBar1", StatusBar1);
    b.Component("Image1", Image1);
    b.Component("Edit1", Edit1);
    b.Component("Edit2", Edit2);
    b.Component("Edit3", Edit3);
    b.Component("Edit4", Edit4);
    b.Component("Edit5", Edit5);
    b.Component("ComboBox1", ComboBox1);
    b.Component("ComboBox2", ComboBox2);
    b.Component("Button1", Button1);
    b.Component("Button2", Button2);
    b.Component("Button3", Button3);
    b.Handler("FormCreate", &TFreeDBInterfaceForm::FormCreate);
    b.Handler("FormDestroy", &TFreeDBInterfaceForm::FormDestroy);
    b.Handler("FormHide", &TFreeDBInterfaceForm::FormHide);
    b.Handler("Button1Click", &TFreeDBInterfaceForm::Button1Click);
    b.Handler("Button2Click", &TFreeDBInterfaceForm::Button2Click);
    b.Handler("Button3Click", &TFreeDBInterfaceForm::Button3Click);
    b.Handler("ComboBox1Change", &TFreeDBInterfaceForm::ComboBox1Change);
    b.Handler("ComboBox2Change", &TFreeDBInterfaceForm::ComboBox2Change);
    b.Handler("ComboBox2Select", &TFreeDBInterfaceForm::ComboBox2Select);
    b.Handler("Edit4Change", &TFreeDBInterfaceForm::Edit4Change);
}

void TFreeDBInterfaceForm::FormCreate(QObject*)
{
    // The dispatcher is set before the component is created and taken away after it is destroyed,
    // so the component has it for its whole life.
    SetHttpDispatcher(&dispatcher_);
    freedb = std::make_unique<TCddb>();
    // The callbacks capture this form; that holds because the form owns the component and
    // FormDestroy releases it.
    freedb->OnStatusMessage = [this](TCddb& s, const std::string& text) { freedbStatusMessage(s, text); };
    freedb->OnDataExchange = [this](TCddb& s, const std::string& text) { freedbDataExchange(s, text); };
    freedb->OnMatch = [this](TCddb& s, const TMatchArray& m, std::int32_t& r) { freedbMatch(s, m, r); };
    settings_ = LoadFreeDBSettings();
    // The component must exist by now: a change of this field leads to Edit4Change, which writes
    // to freedb.
    Edit4->SetText(settings_.Email);
    ComboBox2->SetText(settings_.Server);
    DrawFreedbPicture(*Image1);
    ServerList.clear();
    MatchList.clear();
    // Comes last because it copies the server, port, path and address out of the fields filled
    // above.
    ConfigureCddb();
}

void TFreeDBInterfaceForm::FormDestroy(QObject*)
{
    freedb.reset();
    SetHttpDispatcher(nullptr);
}

void TFreeDBInterfaceForm::FormHide(QObject*)
{
    freedb->HttpClient.Abort();  // a request still waiting ends with the dialog
    // The file is written only when the trimmed address differs from the stored one. The settings
    // take the new address before the save, so a failed write is reported once and not again at
    // the next hide, unless the address changes again.
    if (Trim(Edit4->Text()) != settings_.Email) {
        settings_.Email = Trim(Edit4->Text());
        if (!SaveFreeDBSettings(settings_))
            ShowMessage("Can not save the freedb settings to the file: " + FreeDBSettingsFileName());
    }
}

// Resets the search state and gives the component its identity, server and user address from the
// fields. FormCreate calls it once the fields are filled.
void TFreeDBInterfaceForm::ConfigureCddb()
{
    SearchPending = false;
    CDInfoRetrieved = false;
    freedb->UseProgramLocalCDDB();
    freedb->ServerAddr = ComboBox2->Text();
    freedb->ClientName = "mirtek";
    freedb->ClientVersion = "1.3";
    freedb->EmailUser = Trim(Edit4->Text());
    freedb->SetNoteToUser("Submitted using Quorvel Audio Player v1.3");
    freedb->SubmissionType = TSubmissionType::SUBMIT;
    freedb->ServerDescription = Edit1->Text();
    // A list with no selection, index -1, is put on http, so the branch below then sets the type,
    // port and path.
    if (ComboBox1->ItemIndex() != 0 && ComboBox1->ItemIndex() != 1)
        ComboBox1->SetItemIndex(1);
    if (ComboBox1->ItemIndex() == 1) {
        freedb->ServerType = TServerType::HTTP;
        freedb->ServerAddr = ComboBox2->Text();
        freedb->ServerPort = Edit5->Text();
        freedb->ServerAdditionalAddr = Edit3->Text();
    }
}

// The request returns only when it has ended, but the event loop runs meanwhile, so the two
// buttons that start requests are disabled to keep a second one from nesting in the first. Cancel
// stays enabled. Afterwards the dialog counts as open only if it is visible and has no modal
// result; callers must return at once on false, without touching the result or showing messages.
template <class Request>
bool TFreeDBInterfaceForm::WhileWaiting(Request request)
{
    Button1->SetEnabled(false);
    Button3->SetEnabled(false);
    request();
    Button1->SetEnabled(true);
    Button3->SetEnabled(true);
    const bool open = Visible() && ModalResult() == mrNone;
    if (!open)
        SearchPending = false;
    return open;
}

void TFreeDBInterfaceForm::Button1Click(QObject*)
{
    SearchFreedb();
}

void TFreeDBInterfaceForm::SearchFreedb()
{
    if (!CDReady) {
        StatusBar1->SetSimpleText("No CD in CD/DVD drive!");
        return;
    }
    // Set before the query, because the match event can arrive while HttpQuery is still running
    // and is ignored by freedbMatch without this flag.
    SearchPending = true;
    std::int32_t result = 0;
    if (!WhileWaiting([&] { result = freedb->HttpQuery(); }))
        return;
    // Only -1 is handled here. When matches arrive, the rest of the search happens in WMRead,
    // which freedbMatch has queued.
    if (result == -1) {
        ShowMessage("Error: \rQuerying CD Info at freedb Servers Failed");
        SetModalResult(mrCancel);
    }
}

void TFreeDBInterfaceForm::freedbMatch(TCddb& Sender, const TMatchArray& Matches, std::int32_t& RightOne)
{
    LastMatches = Matches;
    MatchList.clear();
    // MatchList gets only the filled front part of the array, so its size is the number of matches
    // and bounds the index chosen in the matches dialog.
    for (const std::string& match : LastMatches) {
        if (match.empty())
            break;
        MatchList.push_back(match);
    }
    RightOne = 0;
    if (SearchPending && Sender.ServerType == TServerType::HTTP) {
        // This event is raised from inside the component, so the answer is queued instead of
        // handled here: WMRead opens a dialog and starts another request, which should not happen
        // within the query. Clearing the flag next allows one WMRead per search.
        QMetaObject::invokeMethod(this, [this] { WMRead(); }, Qt::QueuedConnection);
        SearchPending = false;
    }
}

void TFreeDBInterfaceForm::WMRead()
{
    if (!Visible() || ModalResult() != mrNone)
        return;  // closed while the query waited
    // States 3 and 4 lead to the choice of a match and state 5 to the offer of a new submission.
    // Any other state shows an error and sets no modal result, so the dialog stays open for
    // another try.
    switch (freedb->State) {
    case 3:
    case 4: {
        StatusBar1->SetSimpleText("Match(es) found at freedb Servers");
        // A cancelled choice, or an index outside MatchList such as -1, ends here with the lookup
        // dialog still open, so the user can search again.
        if (freedbMatchesDialogForm->ShowModal() != mrOK || SelectedMatchIndex < 0 ||
            SelectedMatchIndex >= static_cast<std::int32_t>(MatchList.size()))
            return;
        // The record must name the chosen entry by category and disc ID before HttpRead asks for
        // it.
        SetMatchFromLine(MatchList[static_cast<std::size_t>(SelectedMatchIndex)]);
        // Starts as a failure, so only a request that really returns 0 is taken as success.
        std::int32_t result = -1;
        if (!WhileWaiting([&] { result = freedb->HttpRead(); }))
            return;
        if (result == 0) {
            // GetCDInfo returns CDReady whatever the dialog's outcome, so this flag is what tells
            // callers that artist and titles are there. The entry is also saved locally, where a
            // later GetCDInfo looks before it shows the dialog.
            CDInfoRetrieved = true;
            freedb->SaveLocal();
            SetModalResult(mrOK);
        } else {
            ShowMessage("Error While retrieving Matches");
            SetModalResult(mrCancel);
        }
        break;
    }
    case 5:
        if (MessageDlg(ApplicationTitle(), "No Match(es) found at freedb Servers, Sumbit New?",
                       TMessageKind::mkConfirmation, TMessageButtons::mbYesNo) == TMessageResult::mrYes)
            freedbSubmitToServerForm->ShowModal();
        // The lookup ends as cancelled whether or not the user submitted an entry.
        SetModalResult(mrCancel);
        break;
    default: ShowMessage("Error While retrieving Matches"); break;
    }
}

// Cuts a match line at its first two spaces. "rock 8a0b1c0d Artist / Title" gives the category
// "rock"; the trimmed rest begins with the disc ID, so "8a0b1c0d" is taken and the remaining text
// is ignored. The trims remove blanks left at the cuts.
void TFreeDBInterfaceForm::SetMatchFromLine(const std::string& line)
{
    const std::size_t space = FirstSpacePos(line);
    const std::string rest = Trim(RightPart(line, line.size() - space));
    freedb->CDInfo.Category = Trim(LeftPart(line, space));
    freedb->CDInfo.DiscID = Trim(LeftPart(rest, FirstSpacePos(rest)));
}

void TFreeDBInterfaceForm::Button2Click(QObject*)
{
    SetModalResult(mrCancel);
}

void TFreeDBInterfaceForm::Button3Click(QObject*)
{
    GetSites();
}

void TFreeDBInterfaceForm::GetSites()
{
    // If the dialog was closed during the wait, the server list stays as it was.
    if (!WhileWaiting([this] { freedb->HttpSites(); }))
        return;
    FillServerList();
    ComboBox2->SetItems(ServerList);
}

// Keeps the HTTP servers and remembers where each came from, stopping at the first empty address.
// With cddbp, http, cddbp, http in Servers, the list gets two entries and ServerIndexMap holds 1
// and 3 for them.
void TFreeDBInterfaceForm::FillServerList()
{
    ServerList.clear();
    for (std::size_t i = 0; i < freedb->Servers.size() && !freedb->Servers[i].Addr.empty(); ++i) {
        if (freedb->Servers[i].ServerType != TServerType::HTTP)
            continue;
        // Must precede the push_back: the size before it is the index the new entry will get.
        ServerIndexMap[ServerList.size()] = static_cast<int>(i);
        ServerList.push_back(freedb->Servers[i].Addr);
    }
}

void TFreeDBInterfaceForm::ComboBox1Change(QObject*)
{
    // Whatever the user picks, the type goes back to http.
    ComboBox1->SetItemIndex(1);
}

void TFreeDBInterfaceForm::ComboBox2Change(QObject*)
{
}

void TFreeDBInterfaceForm::ComboBox2Select(QObject*)
{
    // An index in the combo box counts HTTP servers only, so it has to pass through ServerIndexMap
    // to find the server in the component's list. The test also covers -1, when the text was typed
    // and not selected.
    const int index = ComboBox2->ItemIndex();
    if (index < 0 || index >= static_cast<int>(ServerList.size()))
        return;
    const TServer server = freedb->GetServer(ServerIndexMap[static_cast<std::size_t>(index)]);
    const bool http = server.ServerType == TServerType::HTTP;
    ComboBox1->SetItemIndex(http ? 1 : 0);
    Edit3->SetEnabled(http);
    Edit5->SetEnabled(http);
    Edit2->SetEnabled(!http);
    // An HTTP server without a path of its own leaves the present path in Edit3, while the port is
    // always replaced.
    if (http) {
        if (!server.AdditionalAddr.empty())
            Edit3->SetText(server.AdditionalAddr);
        Edit5->SetText(IntToStr(server.Port));
    } else {
        Edit2->SetText(IntToStr(server.Port));
    }
    Edit1->SetText(server.Location.Description);
}

void TFreeDBInterfaceForm::Edit4Change(QObject*)
{
    // The one field that reaches the component after creation: the user's own address.
    freedb->EmailUser = Trim(Edit4->Text());
}

void TFreeDBInterfaceForm::freedbStatusMessage(TCddb&, const std::string& Text)
{
    // Status texts and exchanged data share the one status line, so the latest of either is shown.
    // Trailing blanks and line ends are cut off first.
    StatusBar1->SetSimpleText(TrimRight(Text));
}

void TFreeDBInterfaceForm::freedbDataExchange(TCddb&, const std::string& Text)
{
    StatusBar1->SetSimpleText(TrimRight(Text));
}

// Works on the component's current disc record in a fixed order: address, entry lines, then the
// request. Each failure reports and returns without closing the submission dialog, so the user's
// input stays there to correct or resend. Only an accepted submission is saved locally and closes
// that dialog.
void TFreeDBInterfaceForm::SubmitCDInfo()
{
    if (freedb->EmailUser.empty()) {
        ShowMessage("Submittion needs your e-mail address: type it under \"freedb options\" in \"Retrieve CD Information\"");
        return;
    }
    if (freedb->CreateEntryLines() != 0) {
        ShowMessage("Submittion Failed");
        return;
    }
    if (freedb->HttpSubmit() != 0) {
        ShowMessage("Submittion Failed due to an Internal Error");
        return;
    }
    ShowMessage("CD Information Successfully Submitted to freedb Servers");
    SaveLocal();
    freedbSubmitToServerForm->SetModalResult(mrOK);
}

void TFreeDBInterfaceForm::SaveLocal()
{
    freedb->SaveLocal();
}

bool GetCDInfo(const std::string& Drive, bool UseFreedb)
{
    // Refused before the guard object below is made; otherwise its destructor would clear the flag
    // of the lookup still running and release the deferred work early.
    if (lookUpRunning)
        return false;
    const TRunningLookUp running;
    TCddb& cddb = *FreeDBInterfaceForm->freedb;
    // Cleared first, so that titles of an earlier disc are not taken for those of this one when
    // the function leaves early.
    CDInfoRetrieved = false;
    CDDrive = Drive;
    CDReady = cddb.SelectDrive(Drive);
    // The table is read only from a drive that could be selected; CDReady ends true only if both
    // steps succeed.
    if (CDReady)
        CDReady = cddb.ReadTOC();
    if (!CDReady)
        return false;
    TMatchList matches;
    cddb.FindLocalMatches(matches);
    // A result of 0 or more counts as found, and the dialog is then skipped.
    if (cddb.ReadLocal() >= 0) {
        CDInfoRetrieved = true;
    } else {
        // After a failed local read the table is read from the disc again, so the dialog's query
        // starts from fresh contents and CDReady reflects this second read. Button1 refuses to
        // search if it failed.
        CDReady = cddb.ReadTOC();
        // Returns when the dialog is closed. Its modal result is not needed, since WMRead sets
        // CDInfoRetrieved on success.
        if (UseFreedb)
            FreeDBInterfaceForm->ShowModal();
    }
    return CDReady;
}

bool CDLookUpRunning()
{
    return lookUpRunning;
}

void AfterCDLookUp(std::function<void()> Work)
{
    // Nothing is run here. Work added while no lookup is running waits until the end of the next
    // one, so callers should ask CDLookUpRunning first.
    afterLookUp.push_back(std::move(Work));
}

// Reads the table into the same record that GetCDInfo uses, but leaves CDDrive and CDInfoRetrieved
// alone. On failure NumberOfCDTracks keeps its previous value, so the result must be checked
// before it is used.
bool ReadCDTrackCount(const std::string& Drive)
{
    TCddb& cddb = *FreeDBInterfaceForm->freedb;
    CDReady = cddb.SelectDrive(Drive);
    if (CDReady)
        CDReady = cddb.ReadTOC();
    if (!CDReady)
        return false;
    NumberOfCDTracks = cddb.CDInfo.TOC.NumTracks;
    return true;
}

bool IsAudioTrack(std::int32_t Index)
{
    const TCDTOC& toc = FreeDBInterfaceForm->freedb->CDInfo.TOC;
    // Track 1 has index 0. The bound is the size of the table, not the number of tracks on the
    // disc, so the caller has to stay below the track count itself.
    return Index >= 0 && Index < CDTOCEntryCount && toc.Tracks[static_cast<std::size_t>(Index)].IsAudio != 0;
}

void FillCDTrackList()
{
    const TCDInfo& info = FreeDBInterfaceForm->freedb->CDInfo;
    // Gives one slash between root and file name: "/dev/sr0" and "/dev/sr0/" both become
    // "/dev/sr0/".
    const std::string root = !CDDrive.empty() && CDDrive.back() == '/' ? CDDrive : CDDrive + "/";
    CDTrackList.clear();
    // Track numbers start at 1 and titles at 0: track 3 becomes "/dev/sr0/Track03.cda" with title
    // index 2. The cap at MaxCDTracks limits the list and the title index if the table claims more
    // tracks. Data tracks get a line too, so the position in the list plus 1 is the track number.
    for (int k = 1; k <= std::min<int>(info.TOC.NumTracks, MaxCDTracks); ++k) {
        std::string line = MakePlaylistLine(root + CDTrackFileName(k));
        // Without retrieved information the line stays as MakePlaylistLine built it from the path.
        // The disc's artist is used for every track, and both texts pass through
        // StorableInPlaylistLine before they enter the line.
        if (CDInfoRetrieved) {
            SetSongArtist(StorableInPlaylistLine(info.Artist), line);
            SetSongTitle(StorableInPlaylistLine(info.TrackTitles[static_cast<std::size_t>(k - 1)]), line);
        }
        CDTrackList.push_back(line);
    }
}
