/*
 * Builds the file info dialog, fills it from the file of a playlist line and writes ID3 tags back;
 * it also refreshes a line's artist and title from tags. TAGDialogDescription names the components
 * and events, and Bind ties those names to members and handlers, so the two must agree. FormShow
 * clears the pages, picks one by the file's extension, creates the matching reader and fills the
 * page, and FormHide drops the readers. Save and Undo act on the open ID3 page and need both ID3
 * readers, which exist just while an MPEG file is shown.
 */
#include "tags/dialog/TAGDialog.h"

#include "platform/Conversions.h"
#include "platform/MessageService.h"
#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "playlist/PlaylistLine.h"

#include <cmath>
#include <cstdio>

TTAGDialogForm* TAGDialogForm = nullptr;

namespace {

// These names, the fields and the captions below are parallel lists of 11, and the index is also
// that of ID3v2Edits. A new box needs an entry in each of them at the same place, and the loops
// that count to 11 have to grow with it.
const char* const ID3v2EditNames[] = {"ID3v2TitleEdit",    "ID3v2ArtistEdit",   "ID3v2AlbumEdit",   "ID3v2TrackEdit",
                                      "ID3v2YearEdit",     "ID3v2GenreEdit",    "ID3v2ComposerEdit", "ID3v2EncoderEdit",
                                      "ID3v2CopyrightEdit", "ID3v2LanguageEdit", "ID3v2LinkEdit"};
// The field of each ID3v2 box; the track box has none.
constexpr std::size_t ID3v2TrackBox = 3;
// tfCount only holds the place of the track box; ReadID3v2 and SaveID3v2 test for ID3v2TrackBox
// before they use a field.
const TID3v2::TextField ID3v2EditFields[] = {
    TID3v2::tfTitle, TID3v2::tfArtist,  TID3v2::tfAlbum,     TID3v2::tfCount,    TID3v2::tfYear, TID3v2::tfGenre,
    TID3v2::tfComposer, TID3v2::tfEncoder, TID3v2::tfCopyright, TID3v2::tfLanguage, TID3v2::tfLink};
const char* const ID3v2EditCaptions[] = {"Title:", "Artist:", "Album:", "Track:", "Year:", "Genre:",
                                         "Composer:", "Encoder:", "Copyright:", "Language:", "Link:"};
// The order of each caption list is that of the values its page function returns. Captions also
// become component names, so within a list they must still differ once spaces and colons are
// removed.
const std::vector<std::string> OggCaptions = {"Valid Header:", "File Size:", "Channel Mode:", "Bit Rate:", "Sample Rate:",
                                              "Duration:", "Title:", "Artist:", "Album:", "Track:", "Date:", "Genre:",
                                              "Comment:", "Vendor:"};
const std::vector<std::string> WAVCaptions = {"Valid Header:", "File Size:", "Channel Mode:", "Sample Rate:",
                                              "Bits Per Sample:", "Duration:", "Format:", "Bytes Per Second:",
                                              "Block Align:", "Header Size:"};
const std::vector<std::string> WMACaptions = {"Valid Header:", "File Size:", "Channel Mode:", "Bit Rate:", "Sample Rate:",
                                              "Duration:", "Title:", "Artist:", "Album:", "Track:", "Year:", "Genre:",
                                              "Comment:"};

// Leaves room above row 0 for the check box of the ID3 pages, which ends at 23.
constexpr int RowTop = 30;
constexpr int RowStep = 26;

// A label and its edit box in one of the two columns of a page.
void AddRow(std::vector<TComponentDescription>& c, const std::string& sheet, const std::string& name,
            const std::string& caption, int column, int row, int maxLength, bool readOnly = false)
{
    // Column 1 starts at 240 and its edit boxes at 332. The genre and comment controls, which are
    // not made by AddRow, repeat these numbers by hand.
    const int left = 8 + column * 232;
    const int top = RowTop + row * RowStep;
    c.push_back({.Kind = ckLabel, .Name = name + "Label", .Parent = sheet, .Left = left, .Top = top + 3, .Width = 90,
                 .Height = 16, .Caption = caption});
    c.push_back({.Kind = ckEdit, .Name = name, .Parent = sheet, .Left = left + 92, .Top = top, .Width = 130, .Height = 21,
                 .MaxLength = maxLength, .ReadOnly = readOnly});
}

std::string ValueBoxName(const std::string& prefix, const std::string& caption)
{
    // "OGG" with "Bit Rate:" gives "OGGBitRateValue". AddValuePage and Bind both get their names
    // here, so a changed caption stays matched.
    std::string name = prefix;
    for (const char c : caption)
        if (c != ' ' && c != ':')
            name += c;
    return name + "Value";
}

// A page of read-only value boxes, seven to a column.
void AddValuePage(std::vector<TComponentDescription>& c, const std::string& sheet, const std::string& prefix,
                  const std::vector<std::string>& captions)
{
    // Rows start at -1 because these pages have no check box: caption 0 stands at top 4, caption 7
    // at the top of the second column. More than 14 captions would open a third column at 472, in
    // a form 476 wide.
    for (std::size_t i = 0; i < captions.size(); ++i)
        AddRow(c, sheet, ValueBoxName(prefix, captions[i]), captions[i], static_cast<int>(i / 7),
               static_cast<int>(i % 7) - 1, 0, true);
}

TFormDescription TAGDialogDescription()
{
    TFormDescription d{
        .Name = "TAGDialogForm",
        .Caption = "File Info",
        .Position = poScreenCenter,
        .Width = 476,
        .Height = 349,
        .Borderless = false,
        .Events = {{"OnShow", "FormShow"}, {"OnHide", "FormHide"}},
        .Components = {
            {.Kind = ckPanel, .Name = "TopPanel", .Height = 36, .Align = alTop, .Color = clBtnFace},
            {.Kind = ckLabel, .Name = "FileNameLabel", .Parent = "TopPanel", .Left = 8, .Top = 10, .Width = 60,
             .Height = 16, .Caption = "Filename: "},
            {.Kind = ckEdit, .Name = "Edit1", .Parent = "TopPanel", .Left = 70, .Top = 7, .Width = 398, .Height = 21,
             .ReadOnly = true},
            {.Kind = ckPanel, .Name = "BottomPanel", .Height = 38, .Align = alBottom, .Color = clBtnFace},
            {.Kind = ckButton, .Name = "OKBtn", .Parent = "BottomPanel", .Left = 8, .Top = 7, .Width = 75, .Height = 25,
             .Caption = "OK", .Default = true, .ModalResult = mrOK, .Events = {{"OnClick", "OKBtnClick"}}},
            {.Kind = ckButton, .Name = "SaveButton", .Parent = "BottomPanel", .Left = 280, .Top = 7, .Width = 92,
             .Height = 25, .Caption = "Save Changes", .Events = {{"OnClick", "SaveButtonClick"}}},
            {.Kind = ckButton, .Name = "UndoButton", .Parent = "BottomPanel", .Left = 378, .Top = 7, .Width = 92,
             .Height = 25, .Caption = "Undo Changes", .Events = {{"OnClick", "UndoButtonClick"}}},
            {.Kind = ckPageControl, .Name = "TagsPageControl", .Align = alClient},
        }};
    auto& c = d.Components;
    const struct {
        const char* name;
        const char* caption;
    } sheets[] = {{"ID3v1TagTabSheet", "ID3v1 Tag"},
                  {"ID3v2TagTabSheet", "ID3v2 Tag"},
                  {"OGGVorbisTagTabSheet", "OGG Vorbis Tag"},
                  {"WAVTagTabSheet", "WAV Tag"},
                  {"WMATagTabSheet", "WMA Tag"}};
    // The event's handler name is the sheet's name with "Show" added, so a new sheet needs a
    // handler of that name in Bind.
    for (const auto& sheet : sheets)
        c.push_back({.Kind = ckTabSheet, .Name = sheet.name, .Parent = "TagsPageControl", .Caption = sheet.caption,
                     .Events = {{"OnShow", std::string(sheet.name) + "Show"}}});

    c.push_back({.Kind = ckCheckBox, .Name = "ID3v1TagExistsCheckBox", .Parent = "ID3v1TagTabSheet", .Left = 8,
                 .Top = 6, .Width = 120, .Height = 17, .Caption = "ID3v1 Tag",
                 .Events = {{"OnClick", "ID3v1TagExistsCheckBoxClick"}}});
    // The last numbers are column, row and length limit. 30 and 4 are the widths of the ID3v1 text
    // fields. The track box takes two digits although a track can reach 255, which is why
    // SaveID3v1 leaves an unedited track alone.
    AddRow(c, "ID3v1TagTabSheet", "ID3v1TagVersionValue", "Version:", 0, 0, 0, true);
    AddRow(c, "ID3v1TagTabSheet", "ID3v1TitleEdit", "Title:", 0, 1, 30);
    AddRow(c, "ID3v1TagTabSheet", "ID3v1ArtistEdit", "Artist:", 0, 2, 30);
    AddRow(c, "ID3v1TagTabSheet", "ID3v1AlbumEdit", "Album:", 0, 3, 30);
    AddRow(c, "ID3v1TagTabSheet", "ID3v1CommentEdit", "Comment:", 0, 4, 30);
    AddRow(c, "ID3v1TagTabSheet", "ID3v1TrackEdit", "Track:", 1, 0, 2);
    AddRow(c, "ID3v1TagTabSheet", "ID3v1YearEdit", "Year:", 1, 1, 4);
    // Placed as column 1, row 2 of the grid, since AddRow makes edit boxes and not a combo box.
    c.push_back({.Kind = ckLabel, .Name = "ID3v1GenreLabel", .Parent = "ID3v1TagTabSheet", .Left = 240,
                 .Top = RowTop + 2 * RowStep + 3, .Width = 90, .Height = 16, .Caption = "Genre:"});
    c.push_back({.Kind = ckComboBox, .Name = "ID3v1GenreComboBox", .Parent = "ID3v1TagTabSheet", .Left = 332,
                 .Top = RowTop + 2 * RowStep, .Width = 130, .Height = 21, .DropDownList = true});

    c.push_back({.Kind = ckCheckBox, .Name = "ID3v2TagExistsCheckBox", .Parent = "ID3v2TagTabSheet", .Left = 8,
                 .Top = 6, .Width = 120, .Height = 17, .Caption = "ID3v2 Tag",
                 .Events = {{"OnClick", "ID3v2TagExistsCheckBoxClick"}}});
    AddRow(c, "ID3v2TagTabSheet", "ID3v2VersionValue", "Version:", 0, 0, 0, true);
    AddRow(c, "ID3v2TagTabSheet", "ID3v2SizeValue", "Size:", 0, 1, 0, true);
    // The two read-only rows above take places 0 and 1, hence i + 2: box 4 ends the first column
    // at row 6, box 5 opens the second at row 0, and box 10 stands at row 5, leaving row 6 to the
    // comment.
    for (int i = 0; i < 11; ++i)
        AddRow(c, "ID3v2TagTabSheet", ID3v2EditNames[i], ID3v2EditCaptions[i], (i + 2) / 7, (i + 2) % 7, 250);
    c.push_back({.Kind = ckLabel, .Name = "ID3v2CommentLabel", .Parent = "ID3v2TagTabSheet", .Left = 240,
                 .Top = RowTop + 6 * RowStep + 3, .Width = 90, .Height = 16, .Caption = "Comment:"});
    c.push_back({.Kind = ckMemo, .Name = "ID3v2CommentMemo", .Parent = "ID3v2TagTabSheet", .Left = 332,
                 .Top = RowTop + 6 * RowStep, .Width = 130, .Height = 50, .VerticalScrollBar = true});

    // The prefixes must be those given to bindValues in Bind.
    AddValuePage(c, "OGGVorbisTagTabSheet", "OGG", OggCaptions);
    AddValuePage(c, "WAVTagTabSheet", "WAV", WAVCaptions);
    AddValuePage(c, "WMATagTabSheet", "WMA", WMACaptions);
    return d;
}

enum TFileKind { fkNone, fkMPEG, fkOgg, fkWAV, fkWMA };

TFileKind KindOf(const std::string& path)
{
    // The extension alone decides, in either case; the content is not looked at, so a misnamed
    // file goes to the wrong reader and is reported there.
    const std::string ext = UpperCase(ExtractFileExt(path));
    if (ext == ".MP3" || ext == ".MP2" || ext == ".MP1")
        return fkMPEG;
    return ext == ".OGG" ? fkOgg : ext == ".WAV" ? fkWAV : ext == ".WMA" ? fkWMA : fkNone;
}

void Say(const char* text, const std::string& path)
{
    ShowMessage(text + path);
}

std::string TrackText(long track)
{
    return track != 0 ? IntToStr(track) : std::string();
}

// What a box holds for saving: the user's text, or the value read when the box was not edited,
// so that the box's length limit never shortens a longer value.
std::string Edited(const TEdit& edit, const std::string& readValue)
{
    return edit.Modified() ? edit.Text() : readValue;
}

// Sets the line's title and artist from the file's tag, or from the file name where the tag
// has none, as text a line can store; without a tag, GUESS tells whether the file name is used
// or the line kept.
template <class Tag>
void RefreshArtistTitle(const std::string& path, bool (Tag::*found)() const, bool guess, std::string& line)
{
    Tag tag;
    // An unreadable file leaves the line as it was. A file that reads well but has no tag goes on,
    // to be handled by GUESS.
    if (path.empty() || !FileExists(path) || !tag.ReadFromFile(path))
        return;
    const bool hasTag = (tag.*found)();
    if (!hasTag && !guess)
        return;
    std::string guessedArtist, guessedTitle;
    SplitFileNameToArtistTitle(path, guessedArtist, guessedTitle);
    // Title and artist fall back separately: a tag with a title but a blank artist gives the tag's
    // title and the artist guessed from the file name.
    const std::string title = hasTag ? Trim(tag.Title()) : std::string();
    const std::string artist = hasTag ? Trim(tag.Artist()) : std::string();
    SetSongTitle(StorableInPlaylistLine(title.empty() ? guessedTitle : title), line);
    SetSongArtist(StorableInPlaylistLine(artist.empty() ? guessedArtist : artist), line);
}

// The comment box's lines: the comment cut at its line breaks, empty lines dropped.
std::vector<std::string> CommentMemoLines(const std::string& comment)
{
    std::vector<std::string> lines = SplitLines(comment);
    std::erase(lines, std::string());
    return lines;
}

void SetValues(const std::vector<TEdit*>& boxes, const std::vector<std::string>& values)
{
    // The shorter list ends the loop. A page without a valid header has the single value "No", so
    // the other boxes keep the empty text set before the read.
    for (std::size_t i = 0; i < boxes.size() && i < values.size(); ++i)
        boxes[i]->SetText(values[i]);
}

} // namespace

std::string FormatDuration(double seconds)
{
    char text[64];
    // Infinite and undefined values are shown as zero.
    std::snprintf(text, sizeof text, "%.3f", std::isfinite(seconds) ? seconds : 0.0);
    std::string result = text;
    // The leading zero is dropped: 0.5 gives ".500", -0.25 gives "-.250" and 0 gives ".000". rfind
    // with position 0 matches at the start alone, so "10.500" stays whole.
    if (result.rfind("0.", 0) == 0)
        result.erase(0, 1);
    else if (result.rfind("-0.", 0) == 0)
        result.erase(1, 1);
    return result;
}

std::vector<std::string> OggVorbisPageValues(const TOggVorbis& ogg)
{
    // A single value fills just the "Valid Header:" box.
    if (!ogg.HeaderFound())
        return {"No"};
    // One value for each entry of OggCaptions, in its order; SetValues pairs them by index, so a
    // value left out would shift the rest under wrong captions.
    return {std::string("Yes") + (ogg.IsCorrupted() ? " (file corrupted)" : ""),
            IntToStr(ogg.FileSize()) + " bytes",
            ogg.ChannelModeText(),
            IntToStr(ogg.AverageBitRate()) + " kbit, nominal " + IntToStr(ogg.NominalBitRate()),
            IntToStr(ogg.SampleRate()) + " hz",
            FormatDuration(ogg.Duration()) + " sec.",
            ogg.Title(),
            ogg.Artist(),
            ogg.Album(),
            TrackText(ogg.Track()),
            ogg.Date(),
            ogg.Genre(),
            ogg.Comment(),
            ogg.Vendor()};
}

std::vector<std::string> WAVPageValues(const TWAVfile& wav)
{
    if (!wav.HeaderFound())
        return {"No"};
    // In the order of WAVCaptions, which differs from the other two pages after the channel mode.
    return {"Yes",
            IntToStr(wav.FileSize()) + " bytes",
            wav.ChannelModeText(),
            IntToStr(wav.SampleRate()) + " hz",
            IntToStr(wav.BitsPerSample()) + " bit",
            FormatDuration(wav.Duration()) + " sec.",
            wav.FormatName(),
            IntToStr(wav.BytesPerSecond()) + " bytes",
            IntToStr(wav.BlockAlign()) + " bytes",
            IntToStr(wav.HeaderSize()) + " bytes"};
}

std::vector<std::string> WMAPageValues(const TWMAfile& wma)
{
    if (!wma.HeaderFound())
        return {"No"};
    // In the order of WMACaptions. The track comes from free text as a signed number, so the test
    // is for more than 0 and a negative one shows as blank, like a missing one.
    return {"Yes",
            IntToStr(wma.FileSize()) + " bytes",
            wma.ChannelModeText(),
            IntToStr(wma.BitRate()) + " kbit",
            IntToStr(wma.SampleRate()) + " hz",
            FormatDuration(wma.Duration()) + " sec.",
            wma.Title(),
            wma.Artist(),
            wma.Album(),
            wma.Track() > 0 ? IntToStr(wma.Track()) : std::string(),
            wma.Year(),
            wma.Genre(),
            wma.Comment()};
}

int TrackFromText(const std::string& text, int max)
{
    // Text that is no number from 1 to max gives 0, no track. The callers pass the largest value
    // of the type they cast to, so with a max of 255 the text "300" becomes 0 and not the 44 a
    // bare cast would leave.
    std::int64_t track = 0;
    return TryStrToIntRange(text, 1, max, track) ? static_cast<int>(track) : 0;
}

TTAGDialogForm::TTAGDialogForm() : TForm(TAGDialogDescription())
{
}

void TTAGDialogForm::Bind(TFormBinder& b)
{
    // Each name must be spelled as in TAGDialogDescription, since the two are matched by text and
    // the compiler cannot check it.
    b.Component("Edit1", Edit1);
    b.Component("TagsPageControl", TagsPageControl);
    b.Component("ID3v1TagTabSheet", ID3v1TagTabSheet);
    b.Component("ID3v2TagTabSheet", ID3v2TagTabSheet);
    b.Component("OGGVorbisTagTabSheet", OGGVorbisTagTabSheet);
    b.Component("WAVTagTabSheet", WAVTagTabSheet);
    b.Component("WMATagTabSheet", WMATagTabSheet);
    b.Component("OKBtn", OKBtn);
    b.Component("SaveButton", SaveButton);
    b.Component("UndoButton", UndoButton);
    b.Component("ID3v1TagExistsCheckBox", ID3v1TagExistsCheckBox);
    b.Component("ID3v1TagVersionValue", ID3v1TagVersionValue);
    b.Component("ID3v1TitleEdit", ID3v1TitleEdit);
    b.Component("ID3v1ArtistEdit", ID3v1ArtistEdit);
    b.Component("ID3v1AlbumEdit", ID3v1AlbumEdit);
    b.Component("ID3v1CommentEdit", ID3v1CommentEdit);
    b.Component("ID3v1TrackEdit", ID3v1TrackEdit);
    b.Component("ID3v1YearEdit", ID3v1YearEdit);
    b.Component("ID3v1GenreComboBox", ID3v1GenreComboBox);
    b.Component("ID3v2TagExistsCheckBox", ID3v2TagExistsCheckBox);
    b.Component("ID3v2VersionValue", ID3v2VersionValue);
    b.Component("ID3v2SizeValue", ID3v2SizeValue);
    for (int i = 0; i < 11; ++i)
        b.Component(ID3v2EditNames[i], ID3v2Edits[static_cast<std::size_t>(i)]);
    b.Component("ID3v2CommentMemo", ID3v2CommentMemo);
    const auto bindValues = [&](const std::string& prefix, const std::vector<std::string>& captions,
                                std::vector<TEdit*>& boxes) {
        // The list gets its full size before binding, so each box is bound into its final place
        // and index i stays that of caption i.
        boxes.assign(captions.size(), nullptr);
        for (std::size_t i = 0; i < captions.size(); ++i)
            b.Component(ValueBoxName(prefix, captions[i]), boxes[i]);
    };
    bindValues("OGG", OggCaptions, OggValues);
    bindValues("WAV", WAVCaptions, WAVValues);
    bindValues("WMA", WMACaptions, WMAValues);
    // These are the handler names used in the description's Events, the sheets' composed "...Show"
    // names included.
    b.Handler("FormShow", &TTAGDialogForm::FormShow);
    b.Handler("FormHide", &TTAGDialogForm::FormHide);
    b.Handler("OKBtnClick", &TTAGDialogForm::OKBtnClick);
    b.Handler("SaveButtonClick", &TTAGDialogForm::SaveButtonClick);
    b.Handler("UndoButtonClick", &TTAGDialogForm::UndoButtonClick);
    b.Handler("ID3v1TagExistsCheckBoxClick", &TTAGDialogForm::ID3v1TagExistsCheckBoxClick);
    b.Handler("ID3v2TagExistsCheckBoxClick", &TTAGDialogForm::ID3v2TagExistsCheckBoxClick);
    b.Handler("ID3v1TagTabSheetShow", &TTAGDialogForm::ID3v1TagTabSheetShow);
    b.Handler("ID3v2TagTabSheetShow", &TTAGDialogForm::ID3v2TagTabSheetShow);
    b.Handler("OGGVorbisTagTabSheetShow", &TTAGDialogForm::OGGVorbisTagTabSheetShow);
    b.Handler("WAVTagTabSheetShow", &TTAGDialogForm::WAVTagTabSheetShow);
    b.Handler("WMATagTabSheetShow", &TTAGDialogForm::WMATagTabSheetShow);
}

std::string TTAGDialogForm::Path() const
{
    // Worked out anew at each call, so FileInfoEntry must keep naming the same file while the
    // dialog is open; a save goes to the file it names at that moment.
    return GetSongPath(FileInfoEntry);
}

void TTAGDialogForm::FormShow(QObject*)
{
    const std::string path = Path();
    Edit1->SetText(path);
    // Clears the pages of the other kinds as well, which would otherwise still show the values of
    // the file opened before.
    ClearAllPages();
    switch (KindOf(path)) {
    case fkOgg:
        TagsPageControl->SetActivePage(OGGVorbisTagTabSheet);
        // The reader has to exist before the read method, which uses it without a test; the same
        // holds for the cases below.
        ogg_ = std::make_unique<TOggVorbis>();
        ReadOggVorbis();
        break;
    case fkWAV:
        TagsPageControl->SetActivePage(WAVTagTabSheet);
        wav_ = std::make_unique<TWAVfile>();
        ReadWAV();
        break;
    case fkWMA:
        TagsPageControl->SetActivePage(WMATagTabSheet);
        wma_ = std::make_unique<TWMAfile>();
        ReadWMA();
        break;
    case fkMPEG:
        TagsPageControl->SetActivePage(ID3v1TagTabSheet);
        // PrepareID3v1 creates the reader and fills the genre list, and both must be there before
        // ReadID3v1 selects a genre.
        PrepareID3v1();
        ReadID3v1();
        id3v2_ = std::make_unique<TID3v2>();
        ClearID3v2Page();
        ReadID3v2();
        break;
    // An unknown kind gets the empty ID3v1 page and no reader, so Save and Undo do nothing.
    case fkNone: TagsPageControl->SetActivePage(ID3v1TagTabSheet); break;
    }
}

void TTAGDialogForm::FormHide(QObject*)
{
    // The next show creates just the readers its file needs, so none may be left from this one:
    // Save and Undo take the ID3 readers as the sign of an MPEG file.
    id3v1_.reset();
    id3v2_.reset();
    ogg_.reset();
    wav_.reset();
    wma_.reset();
}

void TTAGDialogForm::OKBtnClick(QObject*)
{
    SetModalResult(mrOK);
}

void TTAGDialogForm::SaveButtonClick(QObject*)
{
    // Both readers are missing for files of the other kinds, even when the user turns to an ID3
    // page, where the buttons are enabled.
    if (!id3v1_ || !id3v2_)
        return;
    // Just the page in front is written; edits on the other ID3 page stay in its boxes, unsaved.
    if (TagsPageControl->ActivePage() == ID3v1TagTabSheet)
        SaveID3v1();
    else if (TagsPageControl->ActivePage() == ID3v2TagTabSheet)
        SaveID3v2();
}

void TTAGDialogForm::UndoButtonClick(QObject*)
{
    if (!id3v1_ || !id3v2_)
        return;
    // Undo reads the tag from the file again, so it goes back to the last saved state and not one
    // step.
    if (TagsPageControl->ActivePage() == ID3v1TagTabSheet)
        ReadID3v1();
    else if (TagsPageControl->ActivePage() == ID3v2TagTabSheet)
        ReadID3v2();
}

void TTAGDialogForm::ID3v1TagExistsCheckBoxClick(QObject*)
{
    // A click changes the boxes and not the file. The tag is removed when the page is saved with
    // the check box cleared.
    const bool on = ID3v1TagExistsCheckBox->Checked();
    for (TEdit* edit : {ID3v1TagVersionValue, ID3v1TitleEdit, ID3v1ArtistEdit, ID3v1AlbumEdit, ID3v1CommentEdit,
                        ID3v1TrackEdit, ID3v1YearEdit})
        on ? EnableEdit(*edit) : DisableEdit(*edit);
    on ? EnableComboBox(*ID3v1GenreComboBox) : DisableComboBox(*ID3v1GenreComboBox);
}

void TTAGDialogForm::ID3v2TagExistsCheckBoxClick(QObject*)
{
    const bool on = ID3v2TagExistsCheckBox->Checked();
    on ? EnableEdit(*ID3v2VersionValue) : DisableEdit(*ID3v2VersionValue);
    on ? EnableEdit(*ID3v2SizeValue) : DisableEdit(*ID3v2SizeValue);
    for (TEdit* edit : ID3v2Edits)
        on ? EnableEdit(*edit) : DisableEdit(*edit);
    on ? EnableMemo(*ID3v2CommentMemo) : DisableMemo(*ID3v2CommentMemo);
}

void TTAGDialogForm::SetID3PageButtons(bool enabled)
{
    // Goes by the sheet shown and not by the file; whether a click has any effect is decided in
    // the button handlers.
    SaveButton->SetEnabled(enabled);
    UndoButton->SetEnabled(enabled);
}

void TTAGDialogForm::ID3v1TagTabSheetShow(QObject*) { SetID3PageButtons(true); }
void TTAGDialogForm::ID3v2TagTabSheetShow(QObject*) { SetID3PageButtons(true); }
void TTAGDialogForm::OGGVorbisTagTabSheetShow(QObject*) { SetID3PageButtons(false); }
void TTAGDialogForm::WAVTagTabSheetShow(QObject*) { SetID3PageButtons(false); }
void TTAGDialogForm::WMATagTabSheetShow(QObject*) { SetID3PageButtons(false); }

void TTAGDialogForm::PrepareID3v1()
{
    id3v1_ = std::make_unique<TID3v1>();
    // The list is filled on the first use and kept. Its empty first entry shifts the rest by one,
    // so genre number 17 stands at index 18 and index 0 means no named genre.
    if (ID3v1GenreComboBox->Count() == 0) {
        std::vector<std::string> genres{""};
        genres.insert(genres.end(), GenreNames.begin(), GenreNames.end());
        ID3v1GenreComboBox->SetItems(genres);
    }
    // Repeats the clearing done by FormShow, because on the first show the genre list was still
    // empty then and had no entry 0 to select.
    ClearID3v1Page();
}

void TTAGDialogForm::ClearID3v1Page()
{
    ID3v1TagExistsCheckBox->SetChecked(false);
    // Called directly, so that the boxes are disabled whatever state the check box had before.
    ID3v1TagExistsCheckBoxClick(ID3v1TagExistsCheckBox);
    for (TEdit* edit : {ID3v1TagVersionValue, ID3v1TitleEdit, ID3v1ArtistEdit, ID3v1AlbumEdit, ID3v1TrackEdit,
                        ID3v1YearEdit, ID3v1CommentEdit})
        edit->SetText("");
    ID3v1GenreComboBox->SetItemIndex(0);
    // Kept in step with the selection, because SaveID3v1 compares the two to tell whether the user
    // chose another genre.
    shownGenreIndex_ = 0;
}

void TTAGDialogForm::ClearID3v2Page()
{
    ID3v2TagExistsCheckBox->SetChecked(false);
    ID3v2TagExistsCheckBoxClick(ID3v2TagExistsCheckBox);
    ID3v2VersionValue->SetText("");
    ID3v2SizeValue->SetText("");
    for (TEdit* edit : ID3v2Edits)
        edit->SetText("");
    ID3v2CommentMemo->Clear();
}

void TTAGDialogForm::ClearValues(const std::vector<TEdit*>& boxes)
{
    for (TEdit* box : boxes)
        box->SetText("");
}

void TTAGDialogForm::ClearAllPages()
{
    ClearID3v1Page();
    ClearID3v2Page();
    ClearValues(OggValues);
    ClearValues(WAVValues);
    ClearValues(WMAValues);
}

bool TTAGDialogForm::FileToRead() const
{
    const std::string path = Path();
    // A line without a path is passed over silently; a path whose file is missing is reported.
    if (path.empty())
        return false;
    if (!FileExists(path)) {
        Say("The file does not exist: ", path);
        return false;
    }
    return true;
}

void TTAGDialogForm::ReadID3v1()
{
    // Clearing first means that a missing tag or a failed read leaves an empty page with the check
    // box cleared, not old values.
    ClearID3v1Page();
    if (!FileToRead())
        return;
    if (!id3v1_->ReadFromFile(Path()))
        Say("Can not read tag from the file: ", Path());
    // Also reached after a failed read: the message is shown, and TagFound decides whether there
    // is something to fill in.
    if (!id3v1_->TagFound())
        return;
    ID3v1TagExistsCheckBox->SetChecked(true);
    ID3v1TagVersionValue->SetText(id3v1_->Version() == 1 ? "1.0" : "1.1");
    ID3v1TitleEdit->SetText(id3v1_->Title());
    ID3v1ArtistEdit->SetText(id3v1_->Artist());
    ID3v1AlbumEdit->SetText(id3v1_->Album());
    ID3v1YearEdit->SetText(id3v1_->Year());
    ID3v1CommentEdit->SetText(id3v1_->Comment());
    ID3v1TrackEdit->SetText(IntToStr(id3v1_->Track()));
    // A number past the end of the list has no entry, so the selection stays on the empty one set
    // by ClearID3v1Page.
    if (id3v1_->GenreNumber() < GenreNames.size())
        ID3v1GenreComboBox->SetItemIndex(id3v1_->GenreNumber() + 1);
    // Remembers what the page shows for this tag, including the empty entry for a genre without a
    // name.
    shownGenreIndex_ = ID3v1GenreComboBox->ItemIndex();
}

void TTAGDialogForm::ReadID3v2()
{
    ClearID3v2Page();
    if (!FileToRead())
        return;
    if (!id3v2_->ReadFromFile(Path()))
        Say("Can not read tag from the file: ", Path());
    if (!id3v2_->TagFound())
        return;
    ID3v2TagExistsCheckBox->SetChecked(true);
    ID3v2VersionValue->SetText("2." + IntToStr(id3v2_->TagVersion()));
    ID3v2SizeValue->SetText(IntToStr(id3v2_->TagSize()) + " bytes");
    // The track is a number with its own accessor and shows as blank when 0; the other boxes take
    // their text by field.
    for (std::size_t i = 0; i < ID3v2Edits.size(); ++i)
        ID3v2Edits[i]->SetText(i == ID3v2TrackBox ? TrackText(id3v2_->Track()) : id3v2_->Text(ID3v2EditFields[i]));
    // The memo may show fewer lines than the comment has, since blank ones are dropped. SaveID3v2
    // therefore writes the comment back only after an edit.
    ID3v2CommentMemo->SetLines(CommentMemoLines(id3v2_->Comment()));
}

void TTAGDialogForm::ReadOggVorbis()
{
    ClearValues(OggValues);
    if (!FileToRead())
        return;
    // False means that the file could not be read. A file that was read but has no valid header
    // gets "No" on the page instead of a message.
    if (!ogg_->ReadFromFile(Path()))
        return Say("Can not read header in the file: ", Path());
    SetValues(OggValues, OggVorbisPageValues(*ogg_));
}

void TTAGDialogForm::ReadWAV()
{
    ClearValues(WAVValues);
    if (!FileToRead())
        return;
    if (!wav_->ReadFromFile(Path()))
        return Say("Can not read header in the file: ", Path());
    SetValues(WAVValues, WAVPageValues(*wav_));
}

void TTAGDialogForm::ReadWMA()
{
    ClearValues(WMAValues);
    if (!FileToRead())
        return;
    if (!wma_->ReadFromFile(Path()))
        return Say("Can not read header in the file: ", Path());
    SetValues(WMAValues, WMAPageValues(*wma_));
}

void TTAGDialogForm::SaveID3v1()
{
    const std::string path = Path();
    TID3v1& tag = *id3v1_;
    // Saving with the check box cleared removes the tag. The page is emptied only once that
    // succeeded, so after a failure the values are still there.
    if (!ID3v1TagExistsCheckBox->Checked()) {
        if (FileExists(path) && tag.RemoveFromFile(path))
            ClearID3v1Page();
        else
            Say("Can not remove tag from the file: ", path);
        return;
    }
    tag.SetTitle(Edited(*ID3v1TitleEdit, tag.Title()));
    tag.SetArtist(Edited(*ID3v1ArtistEdit, tag.Artist()));
    tag.SetAlbum(Edited(*ID3v1AlbumEdit, tag.Album()));
    tag.SetYear(Edited(*ID3v1YearEdit, tag.Year()));
    // An unedited track is not parsed back from the box, whose two digits could not hold a track
    // such as 120.
    if (ID3v1TrackEdit->Modified())
        tag.SetTrack(static_cast<std::uint8_t>(TrackFromText(ID3v1TrackEdit->Text(), 255)));
    // A genre number without a name shows as the empty entry and stays until another is chosen.
    const int genre = ID3v1GenreComboBox->ItemIndex();
    // For an existing tag with a nameless genre and an untouched selection the three tests are
    // false, and the number is kept. Otherwise index 18 stores 17, and the empty entry stores 255
    // for no genre; a new tag takes this way too, so it gets a defined number.
    if (genre != shownGenreIndex_ || tag.GenreNumber() < GenreNames.size() || !tag.TagFound())
        tag.SetGenreNumber(static_cast<std::uint8_t>(genre <= 0 ? 255 : genre - 1));
    tag.SetComment(Edited(*ID3v1CommentEdit, tag.Comment()));
    // Reading back shows what the file now holds, with the version and any text the tag had to
    // shorten. After a failure the boxes keep the user's input for another try.
    if (FileExists(path) && tag.SaveToFile(path))
        ReadID3v1();
    else
        Say("Can not save tag to the file: ", path);
}

void TTAGDialogForm::SaveID3v2()
{
    const std::string path = Path();
    TID3v2& tag = *id3v2_;
    if (!ID3v2TagExistsCheckBox->Checked()) {
        if (FileExists(path) && tag.RemoveFromFile(path))
            ClearID3v2Page();
        else
            Say("Can not remove tag from the file: ", path);
        return;
    }
    // The track box is left out because its entry in ID3v2EditFields is no real field; it is set
    // as a number below.
    for (std::size_t i = 0; i < ID3v2Edits.size(); ++i)
        if (i != ID3v2TrackBox)
            tag.SetText(ID3v2EditFields[i], Edited(*ID3v2Edits[i], tag.Text(ID3v2EditFields[i])));
    if (ID3v2Edits[ID3v2TrackBox]->Modified())
        tag.SetTrack(static_cast<std::uint16_t>(TrackFromText(ID3v2Edits[ID3v2TrackBox]->Text(), 65535)));
    // Lines are joined with CR LF, so "a" and "b" give "a\r\nb". The separator depends on text
    // being there already, so blank lines at the start vanish while later ones stay. An unedited
    // comment is not touched and keeps the blank lines the memo did not show.
    if (ID3v2CommentMemo->Modified()) {
        std::string comment;
        for (const std::string& line : ID3v2CommentMemo->Lines())
            comment += (comment.empty() ? "" : "\r\n") + line;
        tag.SetComment(comment);
    }
    if (FileExists(path) && tag.SaveToFile(path))
        ReadID3v2();
    else
        Say("Can not save tag to the file: ", path);
}

void TTAGDialogForm::ReadArtistTitleFromTags()
{
    // The path is taken before the line is changed, so both passes for an MPEG file read the same
    // file. WAV files and unknown kinds leave the line as it is.
    const std::string path = GetSongPath(ArtistTitleEntry);
    switch (KindOf(path)) {
    case fkOgg: RefreshArtistTitle<TOggVorbis>(path, &TOggVorbis::HeaderFound, true, ArtistTitleEntry); break;
    case fkWMA: RefreshArtistTitle<TWMAfile>(path, &TWMAfile::HeaderFound, true, ArtistTitleEntry); break;
    case fkMPEG:
        // ID3v1 goes first and may guess from the file name. ID3v2 then overrides it where such a
        // tag exists; with GUESS false a file without one keeps the first result, which a second
        // guess would overwrite.
        RefreshArtistTitle<TID3v1>(path, &TID3v1::TagFound, true, ArtistTitleEntry);
        RefreshArtistTitle<TID3v2>(path, &TID3v2::TagFound, false, ArtistTitleEntry);
        break;
    case fkWAV:
    case fkNone: break;
    }
}
