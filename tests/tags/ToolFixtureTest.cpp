// Files made by real tools; every value read is compared with what mutagen reads, and every
// file written is read back by mutagen and exiftool.
#include "tags/ID3v1.h"
#include "tags/ID3v2.h"
#include "tags/OggVorbis.h"
#include "tags/WAVfile.h"
#include "tags/WMAfile.h"

#include "TagTestSupport.h"
#include "platform/Conversions.h"
#include "platform/TextFile.h"

#include <cstdlib>
#include <regex>

namespace {

// A fixture command with {mp3}, {wav} and {png} standing for files in the folder.
std::string Expand(std::string command, const TempDir& dir)
{
    // Each placeholder becomes the quoted path of a file called a with that extension, so {mp3}
    // turns into the path of a.mp3. The braces are escaped because they have a meaning of their
    // own in a regular expression.
    for (const char* name : {"mp3", "wav", "png", "ogg", "wma"})
        command = std::regex_replace(command, std::regex(std::string("\\{") + name + "\\}"), Quote(dir.file(std::string("a.") + name)));
    return command;
}

// Source audio a.wav, a tagless a.mp3 made from it and a small picture a.png.
void MakeSources(const TempDir& dir)
{
    MustRun(Expand("sox -n -r 44100 -c 2 -b 16 {wav} synth 1 sine 440 && lame --quiet -b 128 {wav} {mp3}", dir));
    // The length is given as 8 bytes of PNG signature plus 12 of text. There is no image behind
    // the signature, so this serves for embedding and not for decoding.
    dir.write("a.png", std::string("\x89PNG\r\n\x1A\nfake picture", 20));
}

// The tool is what must be installed for the fixture to run, and the command is expanded with the
// folder's paths before it goes to the shell.
struct Mp3Fixture {
    const char* tool;
    const char* command;
};
const Mp3Fixture kMp3Fixtures[] = {
    {"id3v2", "id3v2 -t Title -a Artist -A Album -y 1999 -T 5 -g 17 -c comm {mp3}"},
    {"mid3v2", "mid3v2 -t Title -a \xC3\x84rtist -A Album -y 1999 -T 3/12 -g '(17)' -c 'A comment' --TCOM Comp "
               "--TCOP '(c) 2020' --TLAN eng --TENC Enc --WXXX 'desc:http://m.example/' {mp3}"},
    {"eyeD3", "eyeD3 --quiet --to-v2.4 --encoding utf8 -t 'T\xC3\xADtle \xE2\x98\x83' -a '\xC3\x84rtist' -A Album "
              "-n 3 -N 12 -Y 2001 -G Jazz -c 'Komment/AC' --text-frame TCOM:Composer "
              "--user-url-frame 'home:http://x.example/' --user-text-frame 'RG:-6 dB' --add-image {png}:FRONT_COVER {mp3}"},
    {"eyeD3", "eyeD3 --quiet --to-v2.3 --encoding utf16 -t '\xCE\xA9mega' -a '\xC3\x84rtist' -A 'Alb\xC3\xBCm' -n 7 "
              "-G Rock -c 'Line/two' --text-frame TCOM:Compo --add-image {png}:FRONT_COVER {mp3}"},
    {"lame", "lame --quiet -b 128 --add-id3v2 --tt Title --ta Artist --tl Album --ty 2005 --tc 'lame comment' "
             "--tn 2 --tg Rock {wav} {mp3}"},
    {"ffmpeg", "ffmpeg -loglevel error -y -i {wav} -c:a libmp3lame -id3v2_version 3 -metadata title=Ffmpeg "
               "-metadata artist=Artist -metadata album=Album -metadata date=2010 -metadata track=4/9 "
               "-metadata genre=Pop -metadata comment=C {mp3}"},
};

// The reference is taken by value because looking up a missing key with [] inserts an empty
// string. A field mutagen didn't report must therefore be empty in the tag as well. The checks are
// not fatal, so one run shows every field that differs.
void ExpectSameFields(const TID3v2& tag, std::map<std::string, std::string> ref, const std::string& context)
{
    const std::pair<const char*, std::string> fields[] = {
        {"Title", tag.Title()},       {"Artist", tag.Artist()},       {"Album", tag.Album()},
        {"Year", tag.Year()},         {"Genre", tag.Genre()},         {"Comment", tag.Comment()},
        {"Composer", tag.Composer()}, {"Encoder", tag.Encoder()},     {"Copyright", tag.Copyright()},
        {"Language", tag.Language()}, {"Link", tag.Link()},           {"Track", IntToStr(tag.Track())}};
    for (const auto& [name, value] : fields)
        EXPECT_EQ(value, ref[name]) << context << ": " << name;
}

// Keeps the entries whose key starts with "frame:", which hold whole frames, and leaves out the
// named fields such as Title.
std::map<std::string, std::string> Frames(const std::map<std::string, std::string>& ref)
{
    std::map<std::string, std::string> frames;
    for (const auto& [key, value] : ref)
        if (key.rfind("frame:", 0) == 0)
            frames[key] = value;
    return frames;
}

TEST(ToolFixtures, ID3v2ValuesMatchMutagen)
{
    for (const Mp3Fixture& f : kMp3Fixtures) {
        // A missing tool ends the whole test as skipped at this point; the fixtures before it have
        // been checked by then.
        REQUIRE_TOOL(f.tool);
        TempDir dir;
        MakeSources(dir);
        MustRun(Expand(f.command, dir));
        TID3v2 tag;
        ASSERT_TRUE(tag.ReadFromFile(dir.file("a.mp3"))) << f.command;
        ASSERT_TRUE(tag.TagFound()) << f.command;
        const auto ref = MutagenRead("id3v2", dir.file("a.mp3"));
        // The tag gives the part after the dot, so 3 is compared as "2.3".
        EXPECT_EQ("2." + IntToStr(tag.TagVersion()), ref.at("version")) << f.command;
        ExpectSameFields(tag, ref, f.command);
    }
}

TEST(ToolFixtures, ID3v2SaveKeepsEveryOtherFrameAndTheAudio)
{
    for (const Mp3Fixture& f : kMp3Fixtures) {
        REQUIRE_TOOL(f.tool);
        TempDir dir;
        MakeSources(dir);
        MustRun(Expand(f.command, dir));
        const std::string file = dir.file("a.mp3");
        TID3v2 tag;
        ASSERT_TRUE(tag.ReadFromFile(file));
        // Taken after the command has run, since some fixtures encode the audio again. TagSize
        // counts the header and the padding, so the rest of the file starts right behind the tag.
        const std::string audio = ReadAll(file).substr(static_cast<std::size_t>(tag.TagSize()));
        const auto before = MutagenRead("id3v2", file);

        // The title needs Unicode and has a slash, and the comment below has a slash and a line
        // break. All of it must come back as plain text, neither split into several values nor
        // normalised.
        tag.SetTitle("\xD0\x9D\xD0\xBE\xD0\xB2\xD1\x8B\xD0\xB9 / new");
        tag.SetComment("AC/DC\r\nlive");
        tag.SetTrack(9);
        ASSERT_TRUE(tag.SaveToFile(file)) << f.command;

        // A fresh object makes sure the values come from the file and not from what was set above.
        TID3v2 again;
        ASSERT_TRUE(again.ReadFromFile(file));
        // The new tag may have another size, so the audio is found again by the new TagSize and
        // must match byte for byte.
        EXPECT_EQ(ReadAll(file).substr(static_cast<std::size_t>(again.TagSize())), audio) << f.command;
        const auto after = MutagenRead("id3v2", file);
        EXPECT_EQ(after.at("version"), before.at("version")) << f.command;
        ExpectSameFields(again, after, f.command);
        EXPECT_EQ(after.at("Title"), "\xD0\x9D\xD0\xBE\xD0\xB2\xD1\x8B\xD0\xB9 / new") << f.command;
        EXPECT_EQ(after.at("Comment"), "AC/DC\r\nlive") << f.command;
        EXPECT_EQ(after.at("Track"), "9") << f.command;

        // Every frame but the three edited ones is unchanged; one comment was replaced.
        int replacedComments = 0;
        const auto framesAfter = Frames(after);
        for (const auto& [key, value] : Frames(before)) {
            // These two were edited on purpose. The comment is the third edit, but its frames need
            // the looser test below, as a file can hold several.
            if (key == "frame:TIT2" || key == "frame:TRCK")
                continue;
            const auto it = framesAfter.find(key);
            // A comment frame may have vanished or changed its value, because SetComment replaces
            // one of them. It is counted here instead of failing at once, and more than one such
            // frame fails after the loop.
            if (key.rfind("frame:COMM", 0) == 0 && (it == framesAfter.end() || it->second != value)) {
                ++replacedComments;
                continue;
            }
            EXPECT_TRUE(it != framesAfter.end() && it->second == value) << f.command << ": " << key;
        }
        EXPECT_LE(replacedComments, 1) << f.command;

        const auto exif = ExifToolRead(file);
        // ExifToolRead returns an empty map when exiftool reports an error, so this is the check
        // that it accepts the file.
        ASSERT_FALSE(exif.empty()) << f.command;
        EXPECT_EQ(exif.count("Warning"), 0u) << f.command << ": " << (exif.count("Warning") ? exif.at("Warning") : "");
        EXPECT_EQ(exif.at("Title"), "\xD0\x9D\xD0\xBE\xD0\xB2\xD1\x8B\xD0\xB9 / new") << f.command;

        // Removing the tag must give back exactly the audio that was there before the save, with
        // no padding left in front.
        ASSERT_TRUE(again.RemoveFromFile(file));
        EXPECT_EQ(ReadAll(file), audio) << f.command;
    }
}

// kid3-cli with one of its two ID3v2 back-ends; its settings live in the folder.
std::string Kid3(const TempDir& dir, const std::string& backEnd, const std::string& commands)
{
    // Each back-end gets its own settings folder, so the plugin choice stored for one doesn't
    // carry over to the other or touch the user's settings.
    const std::string env = "XDG_CONFIG_HOME=" + Quote(dir.file("kid3-" + backEnd)) + " HOME=" + Quote(dir.path()) + " ";
    const std::string other = backEnd == "id3lib" ? "TaglibMetadata" : "Id3libMetadata";
    // The settings are written right away by a separate run. The command itself is returned
    // without being run, so the caller can still expand {mp3} in it or capture its output.
    MustRun(env + "kid3-cli -c 'config Tag.disabledPlugins Mp4v2Metadata " + other + "'");
    return env + "kid3-cli " + commands;
}

TEST(ToolFixtures, ID3v2CommentsAndFallbacksAsOtherTaggersShowThem)
{
    REQUIRE_TOOL("kid3-cli");
    // Creates three comments: a German one, an English one, and one described as iTunNORM. A
    // reader has to choose among them for its single Comment field.
    const char* kid3Comments = "-c 'set comment Erste' -c 'set comment.Language deu' -c 'set comment[1] English' "
                               "-c 'set comment[2] Norm' -c 'set comment[2].Description iTunNORM' -c 'set title Title' -c save {mp3}";
    // A null back-end means the command runs as it stands; otherwise Kid3 puts the environment and
    // the program name in front of it.
    struct Fixture {
        const char* tool;
        const char* kid3BackEnd;
        std::string command;
    } fixtures[] = {
        {"mid3v2", nullptr, "mid3v2 -c ':Deutsch:deu' -c ':English:eng' -c 'iTunNORM: 0001:eng' -t Title --TIT1 Group --TOPE Original {mp3}"},
        {"eyeD3", nullptr, "eyeD3 --quiet --to-v2.3 --add-comment 'Deutsch::deu' --add-comment 'Francais::fra' "
                           "--add-comment ' 0001:iTunNORM:eng' --text-frame TIT1:Group -t Title --text-frame TOPE:Original {mp3}"},
        {"kid3-cli", "id3lib", kid3Comments},
        {"kid3-cli", "taglib", kid3Comments},
    };
    for (const Fixture& f : fixtures) {
        REQUIRE_TOOL(f.tool);
        TempDir dir;
        MakeSources(dir);
        const std::string command = f.kid3BackEnd ? Kid3(dir, f.kid3BackEnd, f.command) : f.command;
        MustRun(Expand(command, dir));
        const std::string file = dir.file("a.mp3");
        TID3v2 tag;
        ASSERT_TRUE(tag.ReadFromFile(file));
        const auto before = MutagenRead("id3v2", file);
        // Nothing has been edited yet, so this compares which comment is chosen, and what stands
        // in for an absent field, with the reference.
        ExpectSameFields(tag, before, command);

        tag.SetComment("Neu/AC");
        // The mid3v2 and eyeD3 fixtures also carry TIT1 and TOPE frames. Once title and artist are
        // cleared, the checks below want both to read as empty, so neither "Group" nor "Original"
        // may show up in their place.
        tag.SetTitle("");
        tag.SetArtist("");
        ASSERT_TRUE(tag.SaveToFile(file)) << command;
        const auto after = MutagenRead("id3v2", file);
        // This uses the object that did the save and not a fresh one, so its fields must agree
        // with the file straight after saving.
        ExpectSameFields(tag, after, command);
        EXPECT_EQ(after.at("Comment"), "Neu/AC") << command;
        // The German and English comments have given way to the single new one. The iTunNORM frame
        // is no comment for the user and must keep its value, as checked below.
        EXPECT_EQ(after.at("CommentValues"), "1") << command;
        EXPECT_EQ(after.at("Title"), "") << command;
        EXPECT_EQ(after.at("Artist"), "") << command;
        EXPECT_EQ(after.at("frame:COMM:iTunNORM:eng"), before.at("frame:COMM:iTunNORM:eng")) << command;
        // id3lib reads no version 2.4 tag.
        for (const char* backEnd : {"id3lib", "taglib"})
            if (std::string(backEnd) == "taglib" || after.at("version") == "2.3") {
                // The path is quoted here because this command doesn't go through Expand. The
                // program ends its output with a line break, which is part of the expected text.
                EXPECT_EQ(Capture(Kid3(dir, backEnd, "-c 'get comment' " + Quote(file))), "Neu/AC\n")
                    << command << " read by kid3-cli with " << backEnd;
            }
    }
}

TEST(ToolFixtures, ID3v1MatchesMutagen)
{
    REQUIRE_TOOL("id3v2");
    TempDir dir;
    MakeSources(dir);
    const std::string file = dir.file("a.mp3");
    // The option -1 writes just the ID3v1 tag, so the file has its 128 bytes at the end and
    // nothing new in front.
    MustRun("id3v2 -1 -t 'Old title' -a Artist -A Album -y 1987 -T 4 -g 13 -c Comment " + Quote(file));
    TID3v1 tag;
    ASSERT_TRUE(tag.ReadFromFile(file));
    ASSERT_TRUE(tag.TagFound());
    auto ref = MutagenRead("id3v1", file);
    EXPECT_EQ(tag.Title(), ref["Title"]);
    EXPECT_EQ(tag.Artist(), ref["Artist"]);
    EXPECT_EQ(tag.Album(), ref["Album"]);
    EXPECT_EQ(tag.Year(), ref["Year"]);
    EXPECT_EQ(tag.Comment(), ref["Comment"]);
    // The reference gives text, so the number is converted. The genre is compared by name, with
    // the stored number as the index into GenreNames.
    EXPECT_EQ(IntToStr(tag.Track()), ref["Track"]);
    EXPECT_EQ(GenreNames[tag.GenreNumber()], ref["Genre"]);

    // An ID3v1 tag is always the last 128 bytes, so what comes before them is the audio that the
    // save must leave alone.
    const std::string audio = ReadAll(file).substr(0, ReadAll(file).size() - 128);
    // The accented letter takes two bytes in UTF-8. Both mutagen and exiftool must read it back as
    // the same letter, which tests the conversion on saving.
    tag.SetTitle("Caf\xC3\xA9 del Mar");
    tag.SetTrack(12);
    tag.SetGenreNumber(17);
    ASSERT_TRUE(tag.SaveToFile(file));
    EXPECT_EQ(ReadAll(file).substr(0, audio.size()), audio);
    ref = MutagenRead("id3v1", file);
    EXPECT_EQ(ref["Title"], "Caf\xC3\xA9 del Mar");
    EXPECT_EQ(ref["Track"], "12");
    EXPECT_EQ(ref["Genre"], "Rock");
    // The artist was never set here, so its value shows that a save carries over the fields it
    // read.
    EXPECT_EQ(ref["Artist"], "Artist");
    EXPECT_EQ(ExifToolRead(file)["Title"], "Caf\xC3\xA9 del Mar");
}

TEST(ToolFixtures, GenreNamesFollowMutagensList)
{
    // Where the table keeps the published spellings and mutagen modernised them.
    const std::map<int, std::string> own = {{40, "Alt. Rock"}, {59, "Gangsta Rap"}, {67, "Psychedelic"},
                                            {84, "Fast-Fusion"}, {85, "Bebop"}, {92, "Progressive Rock"},
                                            {123, "A Cappella"}, {133, "Afro-Punk"}, {144, "Thrash Metal"}};
    // Prints one genre per line, so that a line's position is the genre's number.
    const std::string names = Capture("/usr/bin/python3 -c 'from mutagen.id3 import TCON; print(\"\\n\".join(TCON.GENRES))'");
    std::vector<std::string> mutagen = SplitLines(names);
    // Mutagen may know more genres than the table, but not fewer, since the loop uses each index
    // of the table in both lists.
    ASSERT_GE(mutagen.size(), GenreNames.size());
    for (std::size_t i = 0; i < GenreNames.size(); ++i) {
        // Where the table has its own spelling, the map supplies mutagen's, so for 40 "Alt. Rock"
        // is compared and the table's entry is not. The other numbers compare the table directly.
        const auto it = own.find(static_cast<int>(i));
        EXPECT_EQ(it != own.end() ? it->second : std::string(GenreNames[i]), mutagen[i]) << i;
    }
}

TEST(ToolFixtures, OggVorbisMatchesMutagen)
{
    REQUIRE_TOOL("oggenc");
    // The first file has a track given twice, as 3 and as 3/12. The second repeats the title under
    // names that differ in case and has an artist outside Latin script. The third is encoded
    // without any comment options, so absent fields are covered too.
    const char* commands[] = {
        "sox -n -r 44100 -c 2 -b 16 {wav} synth 2 sine 440 && oggenc -Q -b 128 -t 'T\xC3\xADtle' -a Artist -l Album "
        "-N 3 -d 2004 -G Jazz -c 'COMMENT=AC/DC' -c 'TRACKNUMBER=3/12' -o {ogg} {wav}",
        "sox -n -r 22050 -c 1 -b 16 {wav} synth 1.5 sine 300 && oggenc -Q -q 2 -c 'title=first' -c 'TITLE=second' "
        "-c 'ARTIST=\xE6\x97\xA5\xE6\x9C\xAC' -o {ogg} {wav}",
        "sox -n -r 48000 -c 2 -b 16 {wav} synth 0.5 sine 1000 && oggenc -Q -q 6 -o {ogg} {wav}",
    };
    for (const char* command : commands) {
        TempDir dir;
        MustRun(Expand(command, dir));
        TOggVorbis ogg;
        ASSERT_TRUE(ogg.ReadFromFile(dir.file("a.ogg"))) << command;
        ASSERT_TRUE(ogg.HeaderFound()) << command;
        auto ref = MutagenRead("ogg", dir.file("a.ogg"));
        EXPECT_EQ(IntToStr(ogg.Channels()), ref["Channels"]) << command;
        EXPECT_EQ(IntToStr(ogg.SampleRate()), ref["SampleRate"]) << command;
        EXPECT_EQ(IntToStr(ogg.NominalBitRate()), ref["NominalBitRate"]) << command;
        // The reference is printed text, so the durations are compared with a small tolerance and
        // not for equality.
        EXPECT_NEAR(ogg.Duration(), std::atof(ref["Duration"].c_str()), 1e-5) << command;
        EXPECT_FALSE(ogg.IsCorrupted()) << command;
        EXPECT_EQ(ogg.Vendor(), ref["Vendor"]) << command;
        EXPECT_EQ(ogg.Title(), ref["TITLE"]) << command;
        EXPECT_EQ(ogg.Artist(), ref["ARTIST"]) << command;
        EXPECT_EQ(ogg.Album(), ref["ALBUM"]) << command;
        EXPECT_EQ(ogg.Date(), ref["DATE"]) << command;
        EXPECT_EQ(ogg.Genre(), ref["GENRE"]) << command;
        EXPECT_EQ(ogg.Comment(), ref["COMMENT"]) << command;
        // atoi stops at the slash, so "3/12" counts as 3, and a missing track gives 0.
        EXPECT_EQ(ogg.Track(), std::atoi(ref["TRACKNUMBER"].c_str())) << command;
    }
}

TEST(ToolFixtures, OggVorbisAfterAnID3v2Tag)
{
    REQUIRE_TOOL("oggenc");
    TempDir dir;
    MustRun(Expand("sox -n -r 44100 -c 2 -b 16 {wav} synth 2 sine 440 && oggenc -Q -b 128 -t Title -o {ogg} {wav}", dir));
    const std::string plain = dir.file("a.ogg");
    TOggVorbis reference;
    ASSERT_TRUE(reference.ReadFromFile(plain));
    // The header takes 10 bytes and the frame 10 + 4, so with 4096 - 24 bytes of padding the tag
    // in front is exactly 4096 bytes long.
    const std::string tagged = dir.write("tagged.ogg", Tag(3, Frame23("TIT2", std::string("\0Tag", 4)), 4096 - 24) + ReadAll(plain));
    TOggVorbis ogg;
    ASSERT_TRUE(ogg.ReadFromFile(tagged));
    EXPECT_TRUE(ogg.HeaderFound());
    EXPECT_EQ(ogg.LeadingTag().TagSize(), 4096);
    // The title must come from the Vorbis comments and not from the ID3v2 frame, which says "Tag".
    EXPECT_EQ(ogg.Title(), "Title");
    EXPECT_EQ(ogg.Duration(), reference.Duration());
    // Equal rates mean that the 4096 bytes in front are not counted as audio.
    EXPECT_EQ(ogg.AverageBitRate(), reference.AverageBitRate());
}

TEST(ToolFixtures, WavMatchesMutagen)
{
    struct Case {
        const char* command;
        // The offset of the samples. 44 is 12 for RIFF, 24 for the format chunk and 8 for the data
        // chunk's header. The u-law file has 2 more format bytes and a 12-byte fact chunk, which
        // gives 58. With -1 the offset isn't fixed in advance.
        std::int64_t headerSize;
    } cases[] = {
        {"sox -n -r 44100 -c 2 -b 16 {wav} synth 1 sine 440", 44},
        {"sox -n -r 8000 -c 1 -e u-law {wav} synth 0.5 sine 440", 58},
        {"sox -n -r 22050 -c 1 -b 16 -t wav - synth 1 sine 440 | ffmpeg -loglevel error -y -i - -metadata title=T {wav}", -1},
    };
    for (const Case& c : cases) {
        TempDir dir;
        MustRun(Expand(c.command, dir));
        TWAVfile wav;
        ASSERT_TRUE(wav.ReadFromFile(dir.file("a.wav"))) << c.command;
        ASSERT_TRUE(wav.HeaderFound()) << c.command;
        auto ref = MutagenRead("wav", dir.file("a.wav"));
        EXPECT_EQ(IntToStr(wav.Channels()), ref["Channels"]) << c.command;
        EXPECT_EQ(IntToStr(wav.SampleRate()), ref["SampleRate"]) << c.command;
        EXPECT_EQ(IntToStr(wav.BitsPerSample()), ref["BitsPerSample"]) << c.command;
        EXPECT_NEAR(wav.Duration(), std::atof(ref["Duration"].c_str()), 1e-3) << c.command;
        EXPECT_EQ(wav.FileSize(), static_cast<std::int64_t>(ReadAll(dir.file("a.wav")).size())) << c.command;
        // Without a known offset, the file itself is asked: the 8 bytes before the samples are the
        // data chunk's header, which starts with its name.
        if (c.headerSize > 0)
            EXPECT_EQ(wav.HeaderSize(), c.headerSize) << c.command;
        else
            EXPECT_EQ(ReadAll(dir.file("a.wav")).substr(static_cast<std::size_t>(wav.HeaderSize()) - 8, 4), "data") << c.command;
    }
}

TEST(ToolFixtures, WmaMatchesMutagen)
{
    REQUIRE_TOOL("ffmpeg");
    // Covers both WMA versions, in stereo and mono. The second file sets just a title, so its
    // other fields must match the reference as empty.
    const char* commands[] = {
        "sox -n -r 44100 -c 2 -b 16 {wav} synth 10 sine 440 && ffmpeg -loglevel error -y -i {wav} -c:a wmav2 -b:a 128k "
        "-metadata 'title=WMA T\xC3\xADtle' -metadata artist=Artist -metadata album=Album -metadata genre=Jazz {wma}",
        "sox -n -r 22050 -c 1 -b 16 {wav} synth 10 sine 440 && ffmpeg -loglevel error -y -i {wav} -c:a wmav1 -b:a 32k "
        "-metadata title=Mono {wma}",
    };
    for (const char* command : commands) {
        TempDir dir;
        MustRun(Expand(command, dir));
        TWMAfile wma;
        ASSERT_TRUE(wma.ReadFromFile(dir.file("a.wma"))) << command;
        ASSERT_TRUE(wma.HeaderFound()) << command;
        auto ref = MutagenRead("wma", dir.file("a.wma"));
        EXPECT_EQ(IntToStr(wma.Channels()), ref["Channels"]) << command;
        EXPECT_EQ(IntToStr(wma.SampleRate()), ref["SampleRate"]) << command;
        EXPECT_EQ(IntToStr(wma.BitRate()), ref["BitRate"]) << command;
        // The duration is estimated from the size and the maximum bit rate, packet overhead included.
        const double duration = std::atof(ref["Duration"].c_str());
        // The tolerance grows with the length, so a file of 10 seconds may be off by 2.5.
        EXPECT_NEAR(wma.Duration(), duration, duration * 0.25) << command;
        EXPECT_EQ(wma.Title(), ref["Title"]) << command;
        EXPECT_EQ(wma.Artist(), ref["Artist"]) << command;
        EXPECT_EQ(wma.Album(), ref["Album"]) << command;
        EXPECT_EQ(wma.Year(), ref["Year"]) << command;
        EXPECT_EQ(wma.Genre(), ref["Genre"]) << command;
        EXPECT_EQ(wma.Comment(), ref["Comment"]) << command;
        // The tag gives 0 when there is no track, while the reference has no text at all, so an
        // empty reference is read as "0".
        EXPECT_EQ(IntToStr(wma.Track()), ref["Track"].empty() ? "0" : ref["Track"]) << command;
    }
}

TEST(ToolFixtures, AWmaCutInsideItsHeaderFailsItsRead)
{
    REQUIRE_TOOL("ffmpeg");
    TempDir dir;
    MustRun(Expand("sox -n -r 44100 -c 2 -b 16 {wav} synth 1 sine 440 && ffmpeg -loglevel error -y -i {wav} -c:a wmav2 "
                   "-b:a 128k -metadata title=Wtitle {wma}",
                   dir));
    std::string bytes;
    ASSERT_EQ(ReadFileBytes(dir.file("a.wma"), bytes), TextReadResult::Ok);
    // Taken from the file itself, so the cuts below stay at the header's edge whatever size ffmpeg
    // gives it.
    const std::size_t header = AsfHeaderSize(bytes);
    // Above 200, half the header is at least 100 bytes, so the cuts keep their ascending order.
    // The next check makes sure that data follows the header.
    ASSERT_GT(header, 200u);
    ASSERT_LT(header, bytes.size());
    // 20 bytes end inside the header's own size field, which covers bytes 16 to 23. One byte short
    // of the header must fail and the exact header must pass, even with no audio after it.
    const struct {
        std::size_t length;
        bool read;
    } cuts[] = {{20, false}, {100, false}, {header / 2, false}, {header - 26, false}, {header - 1, false},
                {header, true}, {header + 100, true}, {bytes.size(), true}};
    for (const auto& cut : cuts) {
        const std::string path = dir.write("cut.wma", bytes.substr(0, cut.length));
        TWMAfile wma;
        EXPECT_EQ(wma.ReadFromFile(path), cut.read) << cut.length << " of " << header << " header bytes";
        EXPECT_EQ(wma.HeaderFound(), cut.read) << cut.length;
        EXPECT_EQ(wma.Title(), cut.read ? "Wtitle" : "") << cut.length;
        // A failed read must leave nothing half-filled: no title and a size of 0, even though the
        // cut file has bytes in it.
        EXPECT_EQ(wma.FileSize(), cut.read ? static_cast<std::int64_t>(cut.length) : 0) << cut.length;
    }
}

}  // namespace
