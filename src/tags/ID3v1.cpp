/*
 * Reads, writes and removes a fixed 128-byte tag block at the very end of a file. Reading cuts the
 * block into text fields, a track and a genre number held by the object; the setters change only
 * these members, and saving builds a fresh block from them. Each file operation first fetches the
 * last 128 bytes and looks for the "TAG" marker, which decides between tag and audio data. A
 * successful save reads the file back, so text shortened by the format shows up in the object.
 */
#include "tags/ID3v1.h"

#include "platform/Conversions.h"
#include "tags/TagFile.h"
#include "tags/TagText.h"

#include <cstring>

// The position is the genre number stored in a tag, so the order must stay: entry 17 is "Rock".
// The ID3v2 reader looks up references such as "(17)" here too.
const std::array<const char*, 148> GenreNames = {
    "Blues", "Classic Rock", "Country", "Dance", "Disco", "Funk", "Grunge", "Hip-Hop", "Jazz",
    "Metal", "New Age", "Oldies", "Other", "Pop", "R&B", "Rap", "Reggae", "Rock", "Techno",
    "Industrial", "Alternative", "Ska", "Death Metal", "Pranks", "Soundtrack", "Euro-Techno",
    "Ambient", "Trip-Hop", "Vocal", "Jazz+Funk", "Fusion", "Trance", "Classical", "Instrumental",
    "Acid", "House", "Game", "Sound Clip", "Gospel", "Noise", "AlternRock", "Bass", "Soul", "Punk",
    "Space", "Meditative", "Instrumental Pop", "Instrumental Rock", "Ethnic", "Gothic", "Darkwave",
    "Techno-Industrial", "Electronic", "Pop-Folk", "Eurodance", "Dream", "Southern Rock", "Comedy",
    "Cult", "Gangsta", "Top 40", "Christian Rap", "Pop/Funk", "Jungle", "Native American",
    "Cabaret", "New Wave", "Psychadelic", "Rave", "Showtunes", "Trailer", "Lo-Fi", "Tribal",
    "Acid Punk", "Acid Jazz", "Polka", "Retro", "Musical", "Rock & Roll", "Hard Rock", "Folk",
    "Folk-Rock", "National Folk", "Swing", "Fast Fusion", "Bebob", "Latin", "Revival", "Celtic",
    "Bluegrass", "Avantgarde", "Gothic Rock", "Progessive Rock", "Psychedelic Rock",
    "Symphonic Rock", "Slow Rock", "Big Band", "Chorus", "Easy Listening", "Acoustic", "Humour",
    "Speech", "Chanson", "Opera", "Chamber Music", "Sonata", "Symphony", "Booty Bass", "Primus",
    "Porn Groove", "Satire", "Slow Jam", "Club", "Tango", "Samba", "Folklore", "Ballad",
    "Power Ballad", "Rhythmic Soul", "Freestyle", "Duet", "Punk Rock", "Drum Solo", "A capella",
    "Euro-House", "Dance Hall", "Goa", "Drum & Bass", "Club-House", "Hardcore", "Terror", "Indie",
    "BritPop", "Negerpunk", "Polsk Punk", "Beat", "Christian Gangsta Rap", "Heavy Metal",
    "Black Metal", "Crossover", "Contemporary Christian", "Christian Rock", "Merengue", "Salsa",
    "Trash Metal", "Anime", "JPop", "Synthpop"};

namespace {

constexpr std::size_t kBlockSize = sizeof(ID3v1Block);

// The size test comes first because a shorter file would give a negative offset; 1000 bytes are
// read from offset 872, 127 bytes fail.
bool ReadLastBlock(const TagFile& File, ID3v1Block& Block)
{
    return File.Size() >= static_cast<std::int64_t>(kBlockSize) &&
           File.ReadAt(File.Size() - static_cast<std::int64_t>(kBlockSize), Block.Bytes, kBlockSize);
}

bool HasMarker(const ID3v1Block& Block)
{
    return std::memcmp(Block.Bytes, "TAG", 3) == 0;
}

// A field that fills its whole width has no terminating zero, so the view is bounded by Size.
std::string FieldText(const ID3v1Block& Block, std::size_t Offset, std::size_t Size)
{
    return Latin1ToUtf8(TrimRight(BeforeZero(std::string_view(Block.Bytes + Offset, Size))));
}

// Writes no padding or terminator: the rest of the field keeps what the block held, so the caller
// must pass a zeroed block. Size counts ISO-8859-1 bytes, one per character.
void PutField(ID3v1Block& Block, std::size_t Offset, std::size_t Size, const std::string& Text)
{
    const std::string bytes = Utf8ToLatin1(Text);
    std::memcpy(Block.Bytes + Offset, bytes.data(), std::min(Size, bytes.size()));
}

// Trimming precedes the cut, so a cut that falls just after a blank leaves that blank at the end.
std::string Limited(std::string_view Value, std::size_t Chars)
{
    return FirstChars(TrimRight(Value), Chars);
}

}  // namespace

// A 1.0 comment fills bytes 97 to 126, while 1.1 gives up its last two for a separator and the
// track. Bytes 0 and 5 mean track 5; two blanks are just the padding of a 1.0 comment.
std::uint8_t BlockVersion(const ID3v1Block& Block)
{
    const char b125 = Block.Bytes[125], b126 = Block.Bytes[126];
    return ((b125 == 0 && b126 != 0) || (b125 == 0x20 && b126 != 0x20)) ? 2 : 1;
}

TID3v1::TID3v1()
{
    ResetData();
}

void TID3v1::ResetData()
{
    tagFound_ = false;
    version_ = 1;
    title_.clear();
    artist_.clear();
    album_.clear();
    year_.clear();
    comment_.clear();
    track_ = 0;
    // 255 lies past the 148 names and so stands for no genre; 0 would mean "Blues".
    genreNumber_ = 255;
}

void TID3v1::SetTitle(std::string_view Value) { title_ = Limited(Value, 30); }
void TID3v1::SetArtist(std::string_view Value) { artist_ = Limited(Value, 30); }
void TID3v1::SetAlbum(std::string_view Value) { album_ = Limited(Value, 30); }
void TID3v1::SetYear(std::string_view Value) { year_ = Limited(Value, 4); }
void TID3v1::SetComment(std::string_view Value) { comment_ = Limited(Value, 30); }

bool TID3v1::ReadFromFile(const std::string& FileName)
{
    // Clearing first means a failed read leaves an empty object, not the previous file's values.
    ResetData();
    TagFile file;
    ID3v1Block block;
    if (!file.Open(FileName) || !ReadLastBlock(file, block))
        return false;
    if (!HasMarker(block))
        return true;
    tagFound_ = true;
    version_ = BlockVersion(block);
    title_ = FieldText(block, 3, 30);
    artist_ = FieldText(block, 33, 30);
    album_ = FieldText(block, 63, 30);
    year_ = FieldText(block, 93, 4);
    if (version_ == 2) {
        comment_ = FieldText(block, 97, 28);
        track_ = static_cast<std::uint8_t>(block.Bytes[126]);
    } else {
        comment_ = FieldText(block, 97, 30);
    }
    genreNumber_ = static_cast<std::uint8_t>(block.Bytes[127]);
    return true;
}

bool TID3v1::SaveToFile(const std::string& FileName)
{
    ID3v1Block block {};
    std::memcpy(block.Bytes, "TAG", 3);
    PutField(block, 3, 30, title_);
    PutField(block, 33, 30, artist_);
    PutField(block, 63, 30, album_);
    PutField(block, 93, 4, year_);
    PutField(block, 97, 30, comment_);
    // Must follow the comment, whose characters 29 and 30 it overwrites. With track 0 the comment
    // keeps all 30.
    if (track_ != 0) {
        block.Bytes[125] = 0;
        block.Bytes[126] = static_cast<char>(track_);
    }
    block.Bytes[127] = static_cast<char>(genreNumber_);

    TagFile file;
    ID3v1Block last;
    if (!file.Open(FileName, true) || !ReadLastBlock(file, last))
        return false;
    // In a 1000-byte file a tag is overwritten at 872; without one the block goes to 1000 and the
    // file grows to 1128.
    const std::int64_t at = HasMarker(last) ? file.Size() - static_cast<std::int64_t>(kBlockSize) : file.Size();
    if (!file.WriteRegion(at, std::string_view(block.Bytes, kBlockSize)))
        return false;
    ReadFromFile(FileName);
    return true;
}

bool TID3v1::RemoveFromFile(const std::string& FileName)
{
    TagFile file;
    ID3v1Block last;
    if (!file.Open(FileName) || !ReadLastBlock(file, last))
        return false;
    TagFile writable;
    // A file without a marker is never opened for writing. The size is compared again because the
    // marker was checked through the first handle, and a changed length would put the cut
    // elsewhere.
    if (HasMarker(last) && !(writable.Open(FileName, true) && writable.Size() == file.Size() &&
                             writable.Truncate(file.Size() - static_cast<std::int64_t>(kBlockSize))))
        return false;
    ResetData();
    return true;
}
