#include "playlist/PlayListSort.h"

#include "platform/Paths.h"
#include "platform/TextFile.h"
#include "playlist/PlaylistLine.h"

#include <QCollator>
#include <QLocale>
#include <QString>

#include <sys/stat.h>

#include <algorithm>
#include <ctime>

namespace {

// Sizes are 64-bit: twenty digits keep every size in numeric order as text.
std::string SizeKey(const std::string& Path)
{
    struct stat st {};
    const long long size = ::stat(Path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : 0;
    std::string digits = std::to_string(size);
    return std::string(digits.size() < 20 ? 20 - digits.size() : 0, '0') + digits;
}

// The last modification as a packed MS-DOS local date and time; -1 when the file is missing
// or its time has no such form.
std::string DateKey(const std::string& Path)
{
    struct stat st {};
    if (::stat(Path.c_str(), &st) != 0)
        return "-1";
    std::tm t {};
    if (!::localtime_r(&st.st_mtime, &t) || t.tm_year < 80 || t.tm_year > 207)
        return "-1";
    const std::int64_t packed = (std::int64_t(t.tm_year - 80) << 25) | (std::int64_t(t.tm_mon + 1) << 21) |
                                (std::int64_t(t.tm_mday) << 16) | (t.tm_hour << 11) | (t.tm_min << 5) | (t.tm_sec / 2);
    return std::to_string(static_cast<std::int32_t>(packed));
}

// The user's locale; the C locale, which compares code points only, stands for the
// language-neutral order.
QCollator PlayListCollator()
{
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setIgnorePunctuation(false);
    collator.setNumericMode(false);
    return collator;
}

// Puts Lines in the order of their texts (one per line).
void SortByText(std::vector<std::string>& Lines, const std::vector<std::string>& Texts)
{
    const QCollator collator = PlayListCollator();
    std::vector<std::pair<QCollatorSortKey, std::size_t>> keys;
    keys.reserve(Texts.size());
    // Names that are not UTF-8 sort by the letters they show.
    for (std::size_t i = 0; i < Texts.size(); ++i)
        keys.emplace_back(collator.sortKey(QString::fromStdString(DecodeTextBytes(Texts[i]))), i);
    std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    std::vector<std::string> sorted;
    sorted.reserve(Lines.size());
    for (const auto& key : keys)
        sorted.push_back(std::move(Lines[key.second]));
    Lines = std::move(sorted);
}

} // namespace

std::string PlayListSortKey(const std::string& Line, TPlayListSortKind Kind)
{
    switch (Kind) {
    case skFileName: return ExtractFileName(GetSongPath(Line));
    case skFileExtension: {
        const std::string path = GetSongPath(Line);
        return ExtractFileExt(path) + ExtractFileName(path);
    }
    case skFileSize: return SizeKey(GetSongPath(Line));
    case skFileDate: return DateKey(GetSongPath(Line));
    case skSongArtist: return GetSongArtist(Line);
    case skSongTitle: return GetSongTitle(Line);
    default: return Line;
    }
}

void SortPlayListLines(std::vector<std::string>& Lines, TPlayListSortKind Kind, const TRandomIndex& Random)
{
    switch (Kind) {
    case skPathAndFileName: {
        const std::vector<std::string> texts = Lines;
        SortByText(Lines, texts);
        return;
    }
    case skRandomize: {
        std::vector<std::string> scratch = std::move(Lines);
        Lines.clear();
        while (!scratch.empty()) {
            const auto r = static_cast<std::size_t>(Random(static_cast<int>(scratch.size())));
            Lines.push_back(std::move(scratch[r]));
            scratch.erase(scratch.begin() + static_cast<std::ptrdiff_t>(r));
        }
        return;
    }
    case skReverse: std::reverse(Lines.begin(), Lines.end()); return;
    default: break;
    }
    // Key, separator and line compared as one text; the lines themselves are moved, so a
    // key that holds the separator cannot cut a line.
    std::vector<std::string> composites;
    composites.reserve(Lines.size());
    for (const std::string& line : Lines)
        composites.push_back(PlayListSortKey(line, Kind) + PL_SORTING_ID + line);
    SortByText(Lines, composites);
}
