/*
 * Drives the tag dialog as a user would, by keys, clicks and page changes, and compares its boxes
 * with the files on disk. The fixture gives each test a new dialog and temporary directory; Show
 * loads a file, an edit follows, and Save writes only the active page. Results are read back
 * mostly through MutagenRead, so a mistake the dialog made both in writing and in reading would
 * still be noticed. Message boxes have to be announced with Expect before the step that raises
 * them. The last test checks the two text conversions without a dialog.
 */
#include "tags/dialog/TAGDialog.h"

#include "MessageRecorder.h"
#include "TagTestSupport.h"
#include "platform/MessageService.h"
#include "platform/TextFile.h"
#include "playlist/PlaylistLine.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

class TAGDialog : public testing::Test {
protected:
    void SetUp() override
    {
        dialog = new TTAGDialogForm();
        dialog->Create();
    }
    // The dialog is a plain pointer made with new in SetUp, so it has to be released here, through
    // its own Free.
    void TearDown() override { dialog->Free(); }

    // Shows the dialog on the file's playlist line.
    void Show(const std::string& path)
    {
        // Hiding comes first because Qt sends no show event to a visible widget, so a second file
        // would not be loaded. The entry must be set before show, which reads it.
        dialog->hide();
        dialog->FileInfoEntry = MakePlaylistLine(path);
        dialog->show();
    }
    static void Type(TEdit* edit, const std::string& text)
    {
        edit->Widget()->selectAll();
        // keyClicks sends nothing for an empty text, so the selected text has to be deleted with a
        // key of its own.
        if (text.empty())
            QTest::keyClick(edit->Widget(), Qt::Key_Delete);
        QTest::keyClicks(edit->Widget(), QString::fromStdString(text));
    }
    // Call this before the step that raises the message; two equal messages need two calls.
    static void Expect(const std::string& text, const std::string& path)
    {
        Messages().Expect(ApplicationTitle(), text + path);
    }
    // The options go to the shell as they stand, so callers quote their own values. With -1 or -2
    // only that tag is written, otherwise both.
    std::string Mp3WithTags(const std::string& name, const std::string& id3v2Options)
    {
        const std::string mp3 = MakeMp3(dir, name);
        MustRun("id3v2 " + id3v2Options + " " + Quote(mp3));
        return mp3;
    }
    // Index 0 is the ID3v1 page and 1 the ID3v2 page.
    void ClickPage(int index)
    {
        QTabBar* bar = dialog->TagsPageControl->TabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    // The source is one second of stereo at 44,100 hz and 16 bit, which the expected values of the
    // read-only pages rest on.
    std::string Tool(const std::string& name, const std::string& command)
    {
        const std::string wav = dir.file("tone.wav");
        const std::string out = dir.file(name);
        MustRun("sox -n -r 44100 -c 2 -b 16 " + Quote(wav) + " synth 1 sine 440");
        std::string c = command;
        // Each placeholder is 5 characters long and has to occur in the command: if find fails,
        // replace throws std::out_of_range. Only the first occurrence is replaced.
        c.replace(c.find("{wav}"), 5, Quote(wav));
        c.replace(c.find("{out}"), 5, Quote(out));
        MustRun(c);
        return out;
    }

    TempDir dir;
    TTAGDialogForm* dialog = nullptr;
};

std::vector<std::string> Texts(const std::vector<TEdit*>& boxes)
{
    std::vector<std::string> texts;
    for (const TEdit* box : boxes)
        texts.push_back(box->Text());
    return texts;
}

} // namespace

TEST_F(TAGDialog, ShowsBothTagsOfAnMp3)
{
    REQUIRE_TOOL("id3v2");
    const std::string mp3 = Mp3WithTags("song.mp3", "-t Title -a Artist -A Album -y 1999 -T 5 -g 0 -c 'a/b'");
    Show(mp3);
    EXPECT_EQ(dialog->Edit1->Text(), mp3);
    EXPECT_EQ(dialog->TagsPageControl->ActivePage(), dialog->ID3v1TagTabSheet);
    EXPECT_TRUE(dialog->SaveButton->Enabled());
    EXPECT_TRUE(dialog->ID3v1TagExistsCheckBox->Checked());
    EXPECT_TRUE(dialog->ID3v1TitleEdit->Enabled());
    EXPECT_EQ(dialog->ID3v1TagVersionValue->Text(), "1.1");
    EXPECT_EQ(dialog->ID3v1TitleEdit->Text(), "Title");
    EXPECT_EQ(dialog->ID3v1TrackEdit->Text(), "5");
    EXPECT_EQ(dialog->ID3v1YearEdit->Text(), "1999");
    // Entry 0 of the list is empty, so a genre's index is its number plus one, and the 149 entries
    // are 148 names and the empty one.
    EXPECT_EQ(dialog->ID3v1GenreComboBox->ItemIndex(), 1);  // Blues, number 0
    EXPECT_EQ(dialog->ID3v1GenreComboBox->Text(), "Blues");
    EXPECT_EQ(dialog->ID3v1GenreComboBox->Count(), 149);
    EXPECT_TRUE(dialog->ID3v2TagExistsCheckBox->Checked());
    EXPECT_EQ(dialog->ID3v2VersionValue->Text(), "2.3");
    EXPECT_NE(dialog->ID3v2SizeValue->Text().find(" bytes"), std::string::npos);
    EXPECT_EQ(dialog->ID3v2Edits[0]->Text(), "Title");
    EXPECT_EQ(dialog->ID3v2Edits[3]->Text(), "5");
    // The comment is split at line breaks only.
    EXPECT_EQ(dialog->ID3v2CommentMemo->Lines(), std::vector<std::string>{"a/b"});
    // Showing the dialog again must not append the genres to the list a second time.
    for (int i = 0; i < 50; ++i)
        Show(mp3);
    EXPECT_EQ(dialog->ID3v1GenreComboBox->Count(), 149);
}

TEST_F(TAGDialog, SavedEditsAreReadBackAndUntouchedValuesKeptWhole)
{
    REQUIRE_TOOL("eyeD3");
    const std::string longTitle(300, 'x');
    const std::string mp3 = MakeMp3(dir, "song.mp3");
    // The ID3v2 tag gets a title longer than its box can hold. The next command uses -1 and so
    // leaves that tag alone.
    MustRun("eyeD3 --quiet --to-v2.3 -t " + longTitle + " -a Artist -c 'one/two' " + Quote(mp3));
    MustRun("id3v2 -1 -t Old -a Artist -T 7 -g 17 " + Quote(mp3));
    Show(mp3);
    EXPECT_LE(dialog->ID3v2Edits[0]->Text().size(), 250u);  // the box holds less than the tag

    Type(dialog->ID3v1TitleEdit, "New title");
    // Text that is no number saves as no track.
    Type(dialog->ID3v1TrackEdit, "ab");
    dialog->ID3v1GenreComboBox->SetItemIndex(0);  // the empty entry
    // The ID3v1 page is active, so this writes that tag alone; the ID3v2 edits below need their
    // own page and their own save.
    dialog->SaveButton->Click();
    auto v1 = MutagenRead("id3v1", mp3);
    EXPECT_EQ(v1["Title"], "New title");
    EXPECT_EQ(v1["Artist"], "Artist");
    EXPECT_EQ(v1["Track"], "");  // no track
    EXPECT_EQ(v1["Genre"], "");  // 255

    dialog->TagsPageControl->SetActivePage(dialog->ID3v2TagTabSheet);
    Type(dialog->ID3v2Edits[1], "  New Artist ");
    Type(dialog->ID3v2Edits[6], "Composer");
    // The line break typed as \n is stored as \r\n, and the outer spaces of the artist are
    // dropped.
    dialog->ID3v2CommentMemo->Widget()->setPlainText("first\nsecond");
    dialog->SaveButton->Click();
    auto v2 = MutagenRead("id3v2", mp3);
    EXPECT_EQ(v2["Title"], longTitle);  // the box was not edited: the whole value stays
    EXPECT_EQ(v2["Artist"], "New Artist");
    EXPECT_EQ(v2["Composer"], "Composer");
    EXPECT_EQ(v2["Comment"], "first\r\nsecond");
    EXPECT_EQ(dialog->ID3v2Edits[1]->Text(), "New Artist");  // the page is read again
    // A second save without a new Show: the page read again after the first must still know that
    // the title box, cut to 250 characters, was not edited. Otherwise the cut title would replace
    // the 300 characters in the tag.
    Type(dialog->ID3v2Edits[2], "Album");
    dialog->SaveButton->Click();
    EXPECT_EQ(MutagenRead("id3v2", mp3)["Title"], longTitle);
}

TEST_F(TAGDialog, AnEditedLinkKeepsItsDescriptionAndTheCommentBoxShowsNoEmptyLines)
{
    REQUIRE_TOOL("eyeD3");
    REQUIRE_TOOL("mid3v2");
    // The shell's printf turns the escapes into real line breaks, both \r\n and \n, with empty
    // lines between the words. The spaces at both ends separate the option from the command and
    // the path.
    const std::string comment = " -c \"$(printf 'first\\r\\n\\r\\nsecond\\n\\nthird')\" ";
    const struct {
        const char* tagger;
        const char* description;
    } cases[] = {
        {"eyeD3 --quiet --to-v2.3 --encoding utf16 --user-url-frame 'h\xC3\xB6me:http://x.example/'", "h\xC3\xB6me"},
        {"mid3v2 --WXXX 'desc:http://m.example/'", "desc"},
    };
    for (const auto& c : cases) {
        const std::string mp3 = MakeMp3(dir, "song.mp3");
        MustRun(c.tagger + comment + Quote(mp3));
        Show(mp3);
        EXPECT_EQ(dialog->ID3v2CommentMemo->Lines(), (std::vector<std::string>{"first", "second", "third"})) << c.tagger;
        ClickPage(1);
        // Box 10 holds the link. Only the address is typed, so the description has to be carried
        // over from the frame in the file.
        Type(dialog->ID3v2Edits[10], "http://new.example/");
        QTest::mouseClick(dialog->SaveButton->Widget(), Qt::LeftButton);
        const auto v2 = MutagenRead("id3v2", mp3);
        EXPECT_EQ(v2.at("Link"), "http://new.example/") << c.tagger;
        const std::string frame = "frame:WXXX:" + std::string(c.description);
        ASSERT_TRUE(v2.count(frame)) << c.tagger;
        EXPECT_NE(v2.at(frame).find("url='http://new.example/'"), std::string::npos) << v2.at(frame);
        // The memo showed three lines without the empty ones, so saving its text would have
        // changed the comment.
        EXPECT_EQ(v2.at("Comment"), "first\r\n\r\nsecond\n\nthird") << c.tagger;  // the box was not edited

        // Once edited, the memo is saved with its empty line, here as two \r\n in a row; the line
        // is dropped only from what is shown when the page is read again.
        dialog->ID3v2CommentMemo->Widget()->setPlainText("one\n\ntwo");
        QTest::mouseClick(dialog->SaveButton->Widget(), Qt::LeftButton);
        EXPECT_EQ(MutagenRead("id3v2", mp3).at("Comment"), "one\r\n\r\ntwo") << c.tagger;
        EXPECT_EQ(dialog->ID3v2CommentMemo->Lines(), (std::vector<std::string>{"one", "two"})) << c.tagger;
    }
}

TEST_F(TAGDialog, AValueTypedBackAfterASaveIsSavedToo)
{
    REQUIRE_TOOL("id3v2");
    const std::string mp3 = Mp3WithTags("song.mp3", "-2 -t Old -a Artist");
    Show(mp3);
    ClickPage(1);
    // The second round types the value the page was first loaded with. Compared with that first
    // value instead of the last saved one, "Old" would look untouched and "New" would stay in the
    // file.
    for (const char* title : {"New", "Old"}) {
        Type(dialog->ID3v2Edits[0], title);
        QTest::mouseClick(dialog->SaveButton->Widget(), Qt::LeftButton);
        EXPECT_EQ(MutagenRead("id3v2", mp3)["Title"], title);
        EXPECT_EQ(dialog->ID3v2Edits[0]->Text(), title);
    }
}

// The boxes' limits count characters: 249 letters and an emoji fill the title box of 250 and
// are saved whole; the title box of ID3v1 takes 30 characters, which a 31st typed does not change.
TEST_F(TAGDialog, TheLimitsCountCharactersAndAnEmojiIsSavedWhole)
{
    REQUIRE_TOOL("id3v2");
    const std::string mp3 = Mp3WithTags("song.mp3", "-2 -t Old -a Artist");
    Show(mp3);
    ClickPage(1);
    const std::string emoji = "\xF0\x9F\x8E\xB5";  // U+1F3B5
    // Sends the whole text in one key event. The emoji is two UTF-16 units in a QString, and
    // keyClicks would send each as a key of its own.
    const auto typeKey = [](TEdit* edit, const std::string& text) {
        QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QString::fromStdString(text));
        QCoreApplication::sendEvent(edit->Widget(), &typed);
    };
    TEdit* title = dialog->ID3v2Edits[0];
    Type(title, std::string(249, 'a'));
    typeKey(title, emoji);
    QTest::keyClicks(title->Widget(), "b");
    // 249 letters and the emoji are 250 characters, though 251 UTF-16 units, so the emoji fits and
    // the b is refused.
    EXPECT_EQ(title->Text(), std::string(249, 'a') + emoji);
    QTest::mouseClick(dialog->SaveButton->Widget(), Qt::LeftButton);
    EXPECT_EQ(MutagenRead("id3v2", mp3)["Title"], std::string(249, 'a') + emoji);

    ClickPage(0);
    // The file has an ID3v2 tag only, and the ID3v1 boxes take no input until this box is checked.
    dialog->ID3v1TagExistsCheckBox->SetChecked(true);
    Type(dialog->ID3v1TitleEdit, std::string(29, 'c'));
    typeKey(dialog->ID3v1TitleEdit, "\xC3\xA9");
    QTest::keyClicks(dialog->ID3v1TitleEdit->Widget(), "d");
    // 29 letters and the accented one make 30 characters, though 31 bytes in UTF-8; the d is the
    // 31st and is refused.
    EXPECT_EQ(dialog->ID3v1TitleEdit->Text(), std::string(29, 'c') + "\xC3\xA9");
}

TEST_F(TAGDialog, AfterARemovalOnlyWhatTheBoxesShowIsSaved)
{
    REQUIRE_TOOL("id3v2");
    const std::string mp3 = Mp3WithTags("song.mp3", "-t Old -a Artist -A Album -T 7 -c Comment");
    Show(mp3);
    const struct {
        int page;
        TCheckBox* box;
        TEdit* title;
        const char* kind;
    } pages[] = {{0, dialog->ID3v1TagExistsCheckBox, dialog->ID3v1TitleEdit, "id3v1"},
                 {1, dialog->ID3v2TagExistsCheckBox, dialog->ID3v2Edits[0], "id3v2"}};
    for (const auto& p : pages) {
        ClickPage(p.page);
        QTest::mouseClick(p.box->Widget(), Qt::LeftButton);
        ASSERT_FALSE(p.box->Checked()) << p.kind;
        // Saving with the box cleared removes the tag. Checking it again and saving a title must
        // build a new tag from the boxes, without the artist, album, comment or track of the
        // removed one.
        QTest::mouseClick(dialog->SaveButton->Widget(), Qt::LeftButton);
        QTest::mouseClick(p.box->Widget(), Qt::LeftButton);
        ASSERT_TRUE(p.box->Checked()) << p.kind;
        Type(p.title, "Only a title");
        QTest::mouseClick(dialog->SaveButton->Widget(), Qt::LeftButton);
        auto tag = MutagenRead(p.kind, mp3);
        EXPECT_EQ(tag["Title"], "Only a title") << p.kind;
        for (const char* field : {"Artist", "Album", "Comment"})
            EXPECT_EQ(tag[field], "") << p.kind << " " << field;
        // A missing track may be read back as an empty text or as 0.
        EXPECT_TRUE(tag["Track"] == "" || tag["Track"] == "0") << p.kind << " track " << tag["Track"];
    }
}

TEST_F(TAGDialog, AnUnnamedGenreStaysUntilAnotherIsChosen)
{
    const std::string mp3 = MakeMp3(dir, "song.mp3");
    std::string title = "Title";
    title.resize(30, '\0');
    // The fields fill 3 + 30 + 60 + 4 + 30 + 1 = 128 bytes; the last is the genre, 0xC8 or 200,
    // which has no name in the list.
    const std::string block = "TAG" + title + std::string(60, '\0') + "2001" + std::string(30, '\0') + '\xC8';
    ASSERT_EQ(block.size(), 128u);
    // The stream is a temporary, so the block is flushed and the file closed before Show reads it.
    std::ofstream(mp3, std::ios::binary | std::ios::app) << block;
    Show(mp3);
    // The unnamed genre shows as the empty entry, yet saving another field keeps 200. Only
    // choosing an entry changes it: index 2 stores number 1.
    EXPECT_EQ(dialog->ID3v1GenreComboBox->ItemIndex(), 0);
    Type(dialog->ID3v1TitleEdit, "Changed");
    dialog->SaveButton->Click();
    TID3v1 tag;
    ASSERT_TRUE(tag.ReadFromFile(mp3));
    EXPECT_EQ(tag.Title(), "Changed");
    EXPECT_EQ(tag.GenreNumber(), 200);
    dialog->ID3v1GenreComboBox->SetItemIndex(2);
    dialog->SaveButton->Click();
    ASSERT_TRUE(tag.ReadFromFile(mp3));
    EXPECT_EQ(tag.GenreNumber(), 1);
}

TEST_F(TAGDialog, AnID3v1TagIsAddedAndRemovedAndUndoRereads)
{
    const std::string mp3 = MakeMp3(dir, "song.mp3");
    const auto size = std::filesystem::file_size(mp3);
    Show(mp3);
    EXPECT_FALSE(dialog->ID3v1TagExistsCheckBox->Checked());
    EXPECT_FALSE(dialog->ID3v1TitleEdit->Enabled());
    dialog->ID3v1TagExistsCheckBox->SetChecked(true);
    EXPECT_TRUE(dialog->ID3v1TitleEdit->Enabled());
    EXPECT_TRUE(dialog->ID3v1GenreComboBox->Enabled());
    Type(dialog->ID3v1TitleEdit, "Added");
    dialog->SaveButton->Click();
    // The new tag adds exactly 128 bytes, and removing it below brings the file back to its first
    // size.
    EXPECT_EQ(std::filesystem::file_size(mp3), size + 128);
    EXPECT_EQ(MutagenRead("id3v1", mp3)["Title"], "Added");
    EXPECT_EQ(MutagenRead("id3v1", mp3)["Genre"], "");

    Type(dialog->ID3v1TitleEdit, "Not saved");
    // Undo takes the values from the file, so the title saved before comes back, not the empty one
    // the page started with.
    dialog->UndoButton->Click();
    EXPECT_EQ(dialog->ID3v1TitleEdit->Text(), "Added");

    dialog->ID3v1TagExistsCheckBox->SetChecked(false);
    dialog->SaveButton->Click();
    EXPECT_EQ(std::filesystem::file_size(mp3), size);
    EXPECT_EQ(dialog->ID3v1TitleEdit->Text(), "");
}

TEST_F(TAGDialog, ReadOnlyPagesOfOggWavAndWma)
{
    REQUIRE_TOOL("oggenc");
    REQUIRE_TOOL("ffmpeg");
    const std::string ogg = Tool("a.ogg", "oggenc -Q -b 128 -t Otitle -a Oartist -N 4 -c comment=hello -o {out} {wav}");
    const std::string wav = Tool("a.wav", "cp {wav} {out}");
    // No track is given here, so box 9 of the WMA page must stay empty and not show 0.
    const std::string wma = Tool("a.wma", "ffmpeg -loglevel error -y -i {wav} -c:a wmav2 -b:a 128k -metadata title=Wtitle "
                                          "-metadata artist=Wartist {out}");
    const struct {
        std::string path;
        TTabSheet* page;
        const std::vector<TEdit*>* boxes;
        // Pairs of box index and expected text; boxes not listed are not compared. For the WAV, 2
        // channels of 2 bytes give the 4 bytes, and 44,100 of these for one second give 176,400.
        std::vector<std::pair<std::size_t, std::string>> values;
    } cases[] = {
        {ogg, dialog->OGGVorbisTagTabSheet, &dialog->OggValues,
         {{0, "Yes"}, {2, "Stereo"}, {4, "44100 hz"}, {6, "Otitle"}, {7, "Oartist"}, {9, "4"}, {12, "hello"}}},
        {wav, dialog->WAVTagTabSheet, &dialog->WAVValues,
         {{0, "Yes"}, {1, std::to_string(std::filesystem::file_size(wav)) + " bytes"}, {2, "Stereo"},
          {3, "44100 hz"}, {4, "16 bit"}, {5, "1.000 sec."}, {7, "176400 bytes"}, {8, "4 bytes"}}},
        {wma, dialog->WMATagTabSheet, &dialog->WMAValues,
         {{0, "Yes"}, {2, "Stereo"}, {4, "44100 hz"}, {6, "Wtitle"}, {7, "Wartist"}, {9, ""}}},
    };
    for (const auto& c : cases) {
        Show(c.path);
        EXPECT_EQ(dialog->TagsPageControl->ActivePage(), c.page) << c.path;
        EXPECT_FALSE(dialog->SaveButton->Enabled());
        EXPECT_FALSE(dialog->UndoButton->Enabled());
        const auto texts = Texts(*c.boxes);
        for (const auto& [index, value] : c.values)
            EXPECT_EQ(texts[index], value) << c.path << " box " << index;
    }
    // Showing the file has left its title as it was.
    EXPECT_EQ(MutagenRead("ogg", ogg)["TITLE"], "Otitle");

    // The same file cut inside its header.
    std::string bytes;
    ASSERT_EQ(ReadFileBytes(wma, bytes), TextReadResult::Ok);
    const std::size_t header = AsfHeaderSize(bytes);
    // Three lengths that all end before the header does.
    for (const std::size_t length : {std::size_t(100), header / 2, header - 26}) {
        const std::string cut = dir.write("cut" + std::to_string(length) + ".wma", bytes.substr(0, length));
        Expect("Can not read header in the file: ", cut);
        Show(cut);
        Messages().VerifyAndClear();
        EXPECT_EQ(dialog->TagsPageControl->ActivePage(), dialog->WMATagTabSheet);
        // All boxes must be empty, so nothing stays from the WMA shown before, although the page
        // itself is still chosen.
        EXPECT_EQ(Texts(dialog->WMAValues), std::vector<std::string>(dialog->WMAValues.size())) << length;
    }
}

TEST_F(TAGDialog, EveryFailureNamesTheFile)
{
    const std::string tiny = dir.write("tiny.mp3", "ID3");
    const std::string tinyOgg = dir.write("tiny.ogg", "Og");
    const std::string missing = dir.file("missing.wma");
    // Three bytes are too few for either tag, and the ID3v1 and ID3v2 reads each report it, so the
    // same message is expected twice.
    Expect("Can not read tag from the file: ", tiny);
    Expect("Can not read tag from the file: ", tiny);
    Show(tiny);
    Expect("Can not read header in the file: ", tinyOgg);
    Show(tinyOgg);
    Expect("The file does not exist: ", missing);
    Show(missing);

    const std::string mp3 = MakeMp3(dir, "song.mp3");
    Show(mp3);
    dialog->TagsPageControl->SetActivePage(dialog->ID3v2TagTabSheet);
    // With the check box cleared, Save means remove, which fails here.
    Expect("Can not remove tag from the file: ", mp3);  // there is no ID3v2 tag to remove
    dialog->SaveButton->Click();
    dialog->ID3v2TagExistsCheckBox->SetChecked(true);
    Type(dialog->ID3v2Edits[0], "Title");
    // The file goes away while the page is open, so the save below has nothing to write to.
    std::filesystem::remove(mp3);
    Expect("Can not save tag to the file: ", mp3);
    dialog->SaveButton->Click();
    EXPECT_EQ(dialog->ID3v2Edits[0]->Text(), "Title");  // the page keeps what it showed
    dialog->TagsPageControl->SetActivePage(dialog->ID3v1TagTabSheet);
    // The ID3v1 box was never checked, so this save is a removal too, and it fails because the
    // file is gone.
    Expect("Can not remove tag from the file: ", mp3);
    dialog->SaveButton->Click();
}

TEST_F(TAGDialog, AnOtherFileShowsAnEmptyDisabledPageAndSavesNothing)
{
    const std::string xm = dir.write("song.xm", "Extended Module: ");
    Show(xm);
    EXPECT_EQ(dialog->Edit1->Text(), xm);
    EXPECT_EQ(dialog->TagsPageControl->ActivePage(), dialog->ID3v1TagTabSheet);
    EXPECT_FALSE(dialog->ID3v1TitleEdit->Enabled());
    EXPECT_EQ(dialog->ID3v1TitleEdit->Color(), clInactiveCaptionText);
    // Checked from code although the page is disabled: neither Save nor Undo may act on it, and
    // the file must keep its bytes.
    dialog->ID3v1TagExistsCheckBox->SetChecked(true);
    dialog->SaveButton->Click();
    dialog->UndoButton->Click();
    EXPECT_EQ(ReadAll(xm), "Extended Module: ");
}

TEST_F(TAGDialog, ArtistAndTitleComeFromTheTags)
{
    REQUIRE_TOOL("id3v2");
    // The first command writes both tags and the second overwrites ID3v1 only, so the two differ
    // and the result shows which one was used.
    const std::string both = Mp3WithTags("A1 - T1.mp3", "-t V2title -a V2artist");
    MustRun("id3v2 -1 -t V1title -a V1artist " + Quote(both));
    const std::string emptyV2 = Mp3WithTags("A2 - T2.mp3", "-2 -a V2artist");
    MustRun("id3v2 -1 -t V1title -a V1artist " + Quote(emptyV2));
    const std::string v1Only = Mp3WithTags("A3 - T3.mp3", "-1 -t V1title -a V1artist");
    const std::string noTag = MakeMp3(dir, "A4 - T4.mp3");
    const std::string wav = dir.write("A5 - T5.wav", "RIFF");
    // Tag text that would break the line or read as one of its markers.
    const std::string unsafe =
        Mp3WithTags("A7 - T7.mp3", "-t \"$(printf 'One\\nInjected')\" -a 'X;PL_SONGTITLE_ID=Y'");
    // An ID3v2 tag wins as a whole: with its title empty, the file name gives T2 and V1title is
    // not used. ID3v1 counts only without an ID3v2 tag, and with no tag at all both texts come
    // from the file name.
    const struct {
        std::string path;
        std::string artist, title;
    } cases[] = {
        {both, "V2artist", "V2title"},
        {emptyV2, "V2artist", "T2"},  // an empty ID3v2 title gives the file-name guess
        {v1Only, "V1artist", "V1title"},
        {noTag, "A4", "T4"},
        {wav, "kept", "kept"},
        {dir.file("A6 - T6.mp3"), "kept", "kept"},  // missing
        {unsafe, "XY", "One Injected"},
    };
    for (const auto& c : cases) {
        dialog->ArtistTitleEntry = MakePlaylistLine(c.path);
        // Both fields start with a known text, so the WAV and the missing file can show that their
        // lines were left alone.
        SetSongArtist("kept", dialog->ArtistTitleEntry);
        SetSongTitle("kept", dialog->ArtistTitleEntry);
        dialog->ReadArtistTitleFromTags();
        EXPECT_EQ(GetSongArtist(dialog->ArtistTitleEntry), c.artist) << c.path;
        EXPECT_EQ(GetSongTitle(dialog->ArtistTitleEntry), c.title) << c.path;
        EXPECT_EQ(GetSongPath(dialog->ArtistTitleEntry), c.path);
    }
}

TEST(TAGDialogValues, DurationsAndTrackBoxes)
{
    // Three decimals, rounded, and no zero before the point for values below one second.
    EXPECT_EQ(FormatDuration(0.5), ".500");
    EXPECT_EQ(FormatDuration(12.3456), "12.346");
    EXPECT_EQ(FormatDuration(0), ".000");
    const struct {
        const char* text;
        int max, track;
    } cases[] = {{"7", 255, 7}, {"ab", 255, 0}, {"0", 255, 0}, {"-3", 255, 0}, {"", 255, 0}, {"70000", 65535, 0},
                 {"65535", 65535, 65535}};
    // Anything but a whole number from 1 to max gives 0. 70000 is refused, not wrapped to 4464,
    // while 65535 itself is still accepted.
    for (const auto& c : cases)
        EXPECT_EQ(TrackFromText(c.text, c.max), c.track) << c.text;
}
