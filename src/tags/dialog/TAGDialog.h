#pragma once
// The file-information dialog: the ID3v1 and ID3v2 tags of MPEG audio files shown, edited,
// saved, undone and removed; the Ogg Vorbis, WAV and WMA headers shown read-only.
#include "platform/ui/Forms.h"
#include "tags/ID3v1.h"
#include "tags/ID3v2.h"
#include "tags/OggVorbis.h"
#include "tags/WAVfile.h"
#include "tags/WMAfile.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

// A duration in seconds with three decimals and no digit before the point below 1 (".500").
std::string FormatDuration(double seconds);
// The values of the read-only pages, in the order of their boxes.
std::vector<std::string> OggVorbisPageValues(const TOggVorbis& ogg);
std::vector<std::string> WAVPageValues(const TWAVfile& wav);
std::vector<std::string> WMAPageValues(const TWMAfile& wma);
// A track box's number: 0 when it is not a whole number from 1 to max.
int TrackFromText(const std::string& text, int max);

class TTAGDialogForm : public TForm {
public:
    TTAGDialogForm();

    // The playlist line whose file the dialog shows.
    std::string FileInfoEntry;
    // The playlist line ReadArtistTitleFromTags reads and rewrites.
    std::string ArtistTitleEntry;
    void ReadArtistTitleFromTags();

    TEdit* Edit1 = nullptr;
    TPageControl* TagsPageControl = nullptr;
    TTabSheet* ID3v1TagTabSheet = nullptr;
    TTabSheet* ID3v2TagTabSheet = nullptr;
    TTabSheet* OGGVorbisTagTabSheet = nullptr;
    TTabSheet* WAVTagTabSheet = nullptr;
    TTabSheet* WMATagTabSheet = nullptr;
    TButton* OKBtn = nullptr;
    TButton* SaveButton = nullptr;
    TButton* UndoButton = nullptr;

    TCheckBox* ID3v1TagExistsCheckBox = nullptr;
    TEdit* ID3v1TagVersionValue = nullptr;
    TEdit* ID3v1TitleEdit = nullptr;
    TEdit* ID3v1ArtistEdit = nullptr;
    TEdit* ID3v1AlbumEdit = nullptr;
    TEdit* ID3v1CommentEdit = nullptr;
    TEdit* ID3v1TrackEdit = nullptr;
    TEdit* ID3v1YearEdit = nullptr;
    TComboBox* ID3v1GenreComboBox = nullptr;

    TCheckBox* ID3v2TagExistsCheckBox = nullptr;
    TEdit* ID3v2VersionValue = nullptr;
    TEdit* ID3v2SizeValue = nullptr;
    // Title, artist, album, track, year, genre, composer, encoder, copyright, language, link.
    std::array<TEdit*, 11> ID3v2Edits{};
    TMemo* ID3v2CommentMemo = nullptr;

    std::vector<TEdit*> OggValues;
    std::vector<TEdit*> WAVValues;
    std::vector<TEdit*> WMAValues;

    void FormShow(QObject* Sender);
    void FormHide(QObject* Sender);
    void OKBtnClick(QObject* Sender);
    void SaveButtonClick(QObject* Sender);
    void UndoButtonClick(QObject* Sender);
    void ID3v1TagExistsCheckBoxClick(QObject* Sender);
    void ID3v2TagExistsCheckBoxClick(QObject* Sender);
    void ID3v1TagTabSheetShow(QObject* Sender);
    void ID3v2TagTabSheetShow(QObject* Sender);
    void OGGVorbisTagTabSheetShow(QObject* Sender);
    void WAVTagTabSheetShow(QObject* Sender);
    void WMATagTabSheetShow(QObject* Sender);

protected:
    void Bind(TFormBinder& binder) override;

private:
    std::string Path() const;
    void PrepareID3v1();
    void ClearID3v1Page();
    void ClearID3v2Page();
    static void ClearValues(const std::vector<TEdit*>& boxes);
    void ClearAllPages();
    // False (after the message) when the path is empty or the file is missing.
    bool FileToRead() const;
    void ReadID3v1();
    void ReadID3v2();
    void ReadOggVorbis();
    void ReadWAV();
    void ReadWMA();
    void SaveID3v1();
    void SaveID3v2();
    void SetID3PageButtons(bool enabled);

    std::unique_ptr<TID3v1> id3v1_;
    std::unique_ptr<TID3v2> id3v2_;
    std::unique_ptr<TOggVorbis> ogg_;
    std::unique_ptr<TWAVfile> wav_;
    std::unique_ptr<TWMAfile> wma_;
    int shownGenreIndex_ = 0;
};

extern TTAGDialogForm* TAGDialogForm;
