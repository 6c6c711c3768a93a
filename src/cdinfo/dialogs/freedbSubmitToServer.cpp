/*
 * Lets the user edit the disc's entry and then submit it or save it locally. FormShow copies the
 * component's CDInfo into the fields, and the edits stay in the dialog until a button validates
 * them and StoreToCDInfo writes them back. The submission itself and the local save are done by
 * the lookup dialog, whose component owns the data. Track titles live in ListBox1 and the extended
 * track texts in TrackExtList, both indexed from 0 by track; Edit8 and Memo2 edit the entry
 * selected in the list.
 */
#include "cdinfo/dialogs/freedbSubmitToServer.h"

#include "cdinfo/CddbText.h"
#include "cdinfo/dialogs/FreeDBInterface.h"
#include "cdinfo/dialogs/freedbMatchesDialog.h"
#include "platform/Conversions.h"
#include "platform/MessageService.h"
#include "platform/TextFile.h"
#include "playlist/PlaylistLine.h"

TfreedbSubmitToServerForm* freedbSubmitToServerForm = nullptr;

namespace {

// A label sits 3 lower than the given top, which lines its text up with an edit field placed at
// the same top: 101 becomes 104.
TComponentDescription Label(const char* name, const char* parent, int left, int top, const char* caption)
{
    return {.Kind = ckLabel, .Name = name, .Parent = parent, .Left = left, .Top = top + 3, .Width = 180, .Height = 16,
            .Caption = caption};
}

TComponentDescription Edit(const char* name, const char* parent, int left, int top, int width, bool readOnly = false)
{
    return {.Kind = ckEdit, .Name = name, .Parent = parent, .Left = left, .Top = top, .Width = width, .Height = 21,
            .ReadOnly = readOnly};
}

// The names must match the strings in Bind. Components that need more than the helpers set, such
// as a caption or an event, are prepared as variables first.
TFormDescription SubmitDialogDescription()
{
    std::vector<std::string> categories(CddbCategories.begin(), CddbCategories.end());
    TComponentDescription track = Edit("Edit11", "GroupBox1", 64, 101, 30, true);
    track.Caption = "0";
    TComponentDescription count = Edit("Edit10", "GroupBox1", 124, 101, 30, true);
    count.Caption = "0";
    TComponentDescription title = Edit("Edit8", "GroupBox1", 8, 240, 229);
    title.Events = {{"OnChange", "Edit8Change"}};
    return {
        .Name = "freedbSubmitToServerForm",
        .Caption = "Submit CD Information",
        .Position = poDefault,
        .Width = 507,
        .Height = 384,
        .Borderless = false,
        .Events = {{"OnShow", "FormShow"}},
        .Components = {
            {.Kind = ckGroupBox, .Name = "GroupBox1", .Left = 8, .Top = 8, .Width = 245, .Height = 368,
             .Caption = "Required fields"},
            Label("Label1", "GroupBox1", 8, 16, "CD Artist"),
            Edit("Edit1", "GroupBox1", 8, 34, 229),
            Label("Label2", "GroupBox1", 8, 58, "CD Title"),
            Edit("Edit2", "GroupBox1", 8, 76, 229),
            Label("Label12", "GroupBox1", 8, 101, "CD Track"),
            track,
            Label("Label11", "GroupBox1", 102, 101, "of"),
            count,
            {.Kind = ckListBox, .Name = "ListBox1", .Parent = "GroupBox1", .Left = 8, .Top = 126, .Width = 229,
             .Height = 110, .Events = {{"OnClick", "ListBox1Click"}}},
            title,
            Label("Label7", "GroupBox1", 8, 270, "Category"),
            {.Kind = ckComboBox, .Name = "ComboBox1", .Parent = "GroupBox1", .Left = 70, .Top = 270, .Width = 120,
             .Height = 21, .Items = categories, .DropDownList = true},
            Label("Label4", "GroupBox1", 8, 298, "DiscID"),
            Edit("Edit3", "GroupBox1", 70, 298, 120, true),
            Label("Label8", "GroupBox1", 8, 326, "Revision"),
            Edit("Edit7", "GroupBox1", 70, 326, 60, true),
            {.Kind = ckGroupBox, .Name = "GroupBox2", .Left = 258, .Top = 8, .Width = 241, .Height = 300,
             .Caption = "Optional Fields"},
            Label("Label9", "GroupBox2", 8, 16, "Extended CD Information"),
            {.Kind = ckMemo, .Name = "Memo1", .Parent = "GroupBox2", .Left = 8, .Top = 36, .Width = 225, .Height = 86,
             .VerticalScrollBar = true},
            Label("Label10", "GroupBox2", 8, 126, "Extended CD Tracks Information"),
            {.Kind = ckMemo, .Name = "Memo2", .Parent = "GroupBox2", .Left = 8, .Top = 146, .Width = 225, .Height = 86,
             .VerticalScrollBar = true, .Events = {{"OnExit", "Memo2Exit"}}},
            Label("Label6", "GroupBox2", 8, 240, "Genre"),
            Edit("Edit5", "GroupBox2", 60, 240, 173),
            Label("Label5", "GroupBox2", 8, 268, "Year"),
            Edit("Edit4", "GroupBox2", 60, 268, 60),
            {.Kind = ckImage, .Name = "Image1", .Left = 262, .Top = 314, .Width = 88, .Height = 31},
            {.Kind = ckButton, .Name = "Button3", .Left = 262, .Top = 351, .Width = 75, .Height = 25,
             .Caption = "Save Local", .Events = {{"OnClick", "Button3Click"}}},
            {.Kind = ckButton, .Name = "Button1", .Left = 343, .Top = 351, .Width = 75, .Height = 25,
             .Caption = "Submit disk", .Events = {{"OnClick", "Button1Click"}}},
            {.Kind = ckButton, .Name = "Button2", .Left = 424, .Top = 351, .Width = 75, .Height = 25,
             .Caption = "Cancel", .Events = {{"OnClick", "Button2Click"}}},
        }};
}

// Limits the count to the size the per-track loops may use, whatever the table of contents says.
int TrackCount(const TCDInfo& info)
{
    return std::min<int>(info.TOC.NumTracks, MaxCDTracks);
}

} // namespace

std::vector<std::string> MemoLinesOf(const std::string& text)
{
    return SplitLines(text);
}

// Joins the lines with line feeds and trims the end, so "a", "b", "" is stored as "a", a line feed
// and "b". Blank lines between others are kept.
std::string StoredMemoText(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return TrimRight(text);
}

TfreedbSubmitToServerForm::TfreedbSubmitToServerForm() : TForm(SubmitDialogDescription())
{
}

void TfreedbSubmitToServerForm::Bind(TFormBinder& b)
{
    b.Component("Edit1", Edit1);
    b.Component("Edit2", Edit2);
    b.Component("Edit3", Edit3);
    b.Component("Edit4", Edit4);
    b.Component("Edit5", Edit5);
    b.Component("Edit7", Edit7);
    b.Component("Edit8", Edit8);
    b.Component("Edit10", Edit10);
    b.Component("Edit11", Edit11);
    b.Component("ListBox1", ListBox1);
    b.Component("ComboBox1", ComboBox1);
    b.Component("Memo1", Memo1);
    b.Component("Memo2", Memo2);
    b.Component("Image1", Image1);
    b.Component("Button1", Button1);
    b.Component("Button2", Button2);
    b.Component("Button3", Button3);
    b.Handler("FormShow", &TfreedbSubmitToServerForm::FormShow);
    b.Handler("ListBox1Click", &TfreedbSubmitToServerForm::ListBox1Click);
    b.Handler("Edit8Change", &TfreedbSubmitToServerForm::Edit8Change);
    b.Handler("Memo2Exit", &TfreedbSubmitToServerForm::Memo2Exit);
    b.Handler("Button1Click", &TfreedbSubmitToServerForm::Button1Click);
    b.Handler("Button2Click", &TfreedbSubmitToServerForm::Button2Click);
    b.Handler("Button3Click", &TfreedbSubmitToServerForm::Button3Click);
    // Drawn here because Image1 is null until it has been bound.
    DrawFreedbPicture(*Image1);
}

// A reference to the component's own record, not a copy: what StoreToCDInfo writes is what
// SubmitCDInfo and SaveLocal work with. The lookup form and its component must exist.
TCDInfo& TfreedbSubmitToServerForm::CDInfo() const
{
    return FreeDBInterfaceForm->freedb->CDInfo;
}

void TfreedbSubmitToServerForm::FormShow(QObject*)
{
    FillFromCDInfo();
}

// Discards earlier edits and reloads everything from CDInfo, which happens each time the dialog is
// shown.
void TfreedbSubmitToServerForm::FillFromCDInfo()
{
    const TCDInfo& info = CDInfo();
    Edit3->SetText(info.DiscID);
    Edit1->SetText(info.Artist);
    Edit2->SetText(info.Title);
    Edit4->SetText(info.Year);
    Edit5->SetText(info.Genre);
    Edit7->SetText(IntToStr(info.Revision));
    Edit10->SetText(IntToStr(info.TOC.NumTracks));
    // An empty category clears the choice, so that one left from an earlier disc is not submitted
    // with this one. Otherwise the box is set only to a category that it lists.
    if (info.Category.empty())
        ComboBox1->SetItemIndex(-1);
    else if (const auto items = ComboBox1->Items(); std::find(items.begin(), items.end(), info.Category) != items.end())
        ComboBox1->SetText(info.Category);
    Memo1->SetLines(MemoLinesOf(info.ExtData));
    ListBox1->Clear();
    TrackExtList.clear();
    // The list and TrackExtList grow together, so one index serves both.
    for (int k = 0; k < TrackCount(info); ++k) {
        ListBox1->AddItem(info.TrackTitles[static_cast<std::size_t>(k)]);
        TrackExtList.push_back(info.TrackExtData[static_cast<std::size_t>(k)]);
    }
    Edit8->SetText(ListBox1->Item(0));
}

// Loads the selected track into the editors: index 0 shows as track 1 in Edit11, its title goes to
// Edit8 and its extended text to Memo2.
void TfreedbSubmitToServerForm::ListBox1Click(QObject*)
{
    const int i = FirstSelectedIndex(*ListBox1);
    if (i < 0)
        return;
    Edit11->SetText(IntToStr(i + 1));
    Edit8->SetText(ListBox1->Item(i));
    Memo2->SetLines(MemoLinesOf(TrackExtList[static_cast<std::size_t>(i)]));
}

// Writes each change of the title straight back to the selected list entry, so StoreToCDInfo can
// read the titles from the list alone. Without a selection there is no entry to change.
void TfreedbSubmitToServerForm::Edit8Change(QObject*)
{
    const int i = FirstSelectedIndex(*ListBox1);
    if (i < 0)
        return;
    Edit11->SetText(IntToStr(i + 1));
    ListBox1->SetItem(i, Edit8->Text());
}

// Saves the extended text when the memo loses the focus. The track is taken from the current
// selection, so this has to run before the selection moves to another track.
void TfreedbSubmitToServerForm::Memo2Exit(QObject*)
{
    const int i = FirstSelectedIndex(*ListBox1);
    if (i >= 0 && i < static_cast<int>(TrackExtList.size()))
        TrackExtList[static_cast<std::size_t>(i)] = StoredMemoText(Memo2->Lines());
}

// Runs all the checks and shows a message for each failure, rather than stopping at the first.
// Only the result false tells the callers to store nothing.
bool TfreedbSubmitToServerForm::ValidateFields()
{
    bool valid = true;
    const auto check = [&](bool failed, const std::string& message) {
        if (failed) {
            ShowMessage(message);
            valid = false;
        }
    };
    check(Edit1->Text().empty(), "The Artist field is Empty");
    check(Edit2->Text().empty(), "The Title field is Empty");
    check(Edit3->Text().empty(), "The DiscID field is Invalid");
    check(Edit7->Text().empty(), "The Revision field is Invalid");
    check(ComboBox1->Text().empty(), "The Category field is Empty");
    const std::string year = Edit4->Text();
    int number = 0;
    // Handles four characters that are not a number, such as "19x5": one message, and the field is
    // cleared. The copy in year still has length 4, so the next check adds no second message. "85"
    // fails only that next check, and an empty year passes both.
    if (Utf8Length(year) == 4 && !TryStrToInt(year, number)) {
        check(true, "The Year field is Invalid");
        Edit4->SetText("");
    }
    check(!year.empty() && Utf8Length(year) != 4, "The Year field is Invalid");
    for (int k = 1; k <= TrackCount(CDInfo()); ++k)
        check(ListBox1->Item(k - 1).empty(), "Track " + IntToStr(k) + " field is Empty");
    return valid;
}

// Copies the fields into CDInfo and expects ValidateFields to have passed.
void TfreedbSubmitToServerForm::StoreToCDInfo()
{
    TCDInfo& info = CDInfo();
    info.Artist = Edit1->Text();
    info.Title = Edit2->Text();
    info.Year = Edit4->Text();
    info.Genre = Edit5->Text();
    TryStrToInt(Edit7->Text(), info.Revision);
    // The range check makes the cast to eight bits lossless. NumTracks is set before the loop
    // because TrackCount reads it there.
    if (std::int64_t tracks = 0; TryStrToIntRange(Edit10->Text(), 0, MaxCDTracks, tracks))
        info.TOC.NumTracks = static_cast<std::uint8_t>(tracks);
    info.Category = ComboBox1->Text();
    info.ExtData = StoredMemoText(Memo1->Lines());
    for (int k = 0; k < TrackCount(info); ++k) {
        const auto track = static_cast<std::size_t>(k);
        info.TrackTitles[track] = ListBox1->Item(k);
        // A track without an entry in TrackExtList gets an empty text instead of a read past the
        // end.
        const std::string ext = track < TrackExtList.size() ? TrackExtList[track] : std::string();
        Memo2->SetLines(MemoLinesOf(ext));
        info.TrackExtData[track] = StoredMemoText(Memo2->Lines());
    }
}

void TfreedbSubmitToServerForm::SetButtonsEnabled(bool enabled)
{
    Button1->SetEnabled(enabled);
    Button3->SetEnabled(enabled);
}

// SubmitCDInfo reports its own outcome and, on success, sets this dialog's modal result, so
// nothing is returned or tested here. The data must be stored first, as the submission is built
// from CDInfo.
void TfreedbSubmitToServerForm::Button1Click(QObject*)
{
    if (!ValidateFields())
        return;
    StoreToCDInfo();
    SetButtonsEnabled(false);  // no second submission while this one waits
    FreeDBInterfaceForm->SubmitCDInfo();
    SetButtonsEnabled(true);
}

void TfreedbSubmitToServerForm::Button2Click(QObject*)
{
    SetModalResult(mrCancel);
}

// Goes through the same validation and storing as a submission, but needs no e-mail address, since
// the check for one is in SubmitCDInfo.
void TfreedbSubmitToServerForm::Button3Click(QObject*)
{
    if (!ValidateFields())
        return;
    StoreToCDInfo();
    FreeDBInterfaceForm->SaveLocal();
    ShowMessage("CD Information Successfully Saved to Local Database");
    SetModalResult(mrOK);
}
