/*
 * Serialises a picture or a cursor drawing into the bytes of a Windows file, held in a string;
 * nothing here touches the disk. Bytes are only ever appended, so the order of the calls is the
 * file layout, and sizes and offsets have to be worked out before the data they describe.
 */
#include "SkinFiles.h"

#include <cstdint>

namespace {

// Low byte first whatever the host's byte order: 0x1234 is stored as 34 12.
void Put16(std::string& out, unsigned v)
{
    out.push_back(char(v & 0xFF));
    out.push_back(char((v >> 8) & 0xFF));
}

void Put32(std::string& out, std::uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// The info header shared by both formats. A positive height declares the rows bottom-up, which is
// why both writers loop from the last row to the first.
void PutInfoHeader(std::string& out, int width, int height, int bits, std::uint32_t imageBytes)
{
    Put32(out, 40);
    Put32(out, std::uint32_t(width));
    Put32(out, std::uint32_t(height));
    Put16(out, 1);
    Put16(out, unsigned(bits));
    Put32(out, 0);
    Put32(out, imageBytes);
    Put32(out, 2835);
    Put32(out, 2835);
    Put32(out, 0);
    Put32(out, 0);
}

constexpr int CursorSide = 32;

} // namespace

std::string BitmapFileBytes(const Raster& picture)
{
    // Rows are padded to a multiple of four bytes: 5 pixels need 15 bytes, so the stride is 16 and
    // one zero byte follows each row.
    const int stride = (picture.Width() * 3 + 3) / 4 * 4;
    const std::uint32_t imageBytes = std::uint32_t(stride) * std::uint32_t(picture.Height());
    std::string out;
    out += "BM";
    Put32(out, 14 + 40 + imageBytes);
    Put32(out, 0);
    Put32(out, 14 + 40);
    PutInfoHeader(out, picture.Width(), picture.Height(), 24, imageBytes);
    for (int y = picture.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < picture.Width(); ++x) {
            Rgb c = picture.Get(x, y);
            out.push_back(char(c.B));
            out.push_back(char(c.G));
            out.push_back(char(c.R));
        }
        out.append(std::size_t(stride - picture.Width() * 3), '\0');
    }
    return out;
}

std::string CursorFileBytes(const CursorArt& art, Rgb outline, Rgb fill)
{
    // Anything beyond the drawn rows or past the end of a short row reads as a blank, so small
    // drawings fill up with transparency.
    auto cell = [&art](int x, int y) {
        if (y >= int(art.Rows.size()) || x >= int(art.Rows[std::size_t(y)].size()))
            return ' ';
        return art.Rows[std::size_t(y)][std::size_t(x)];
    };
    // 40 + 4096 + 128 gives an image of 4264 bytes.
    const std::uint32_t colourBytes = CursorSide * CursorSide * 4;
    const std::uint32_t maskBytes = CursorSide * 4;
    const std::uint32_t imageBytes = 40 + colourBytes + maskBytes;

    std::string out;
    Put16(out, 0);
    Put16(out, 2); // a cursor
    Put16(out, 1);
    out.push_back(char(CursorSide));
    out.push_back(char(CursorSide));
    out.push_back(0);
    out.push_back(0);
    Put16(out, unsigned(art.HotX));
    Put16(out, unsigned(art.HotY));
    Put32(out, imageBytes);
    Put32(out, 6 + 16);
    // The height is doubled because the header covers the colour image and the mask stacked
    // together, while the directory entry above gives the plain 32.
    PutInfoHeader(out, CursorSide, CursorSide * 2, 32, colourBytes + maskBytes);
    for (int y = CursorSide - 1; y >= 0; --y)
        for (int x = 0; x < CursorSide; ++x) {
            char ch = cell(x, y);
            bool opaque = ch == '#' || ch == '.';
            Rgb c = ch == '#' ? outline : fill;
            out.push_back(char(opaque ? c.B : 0));
            out.push_back(char(opaque ? c.G : 0));
            out.push_back(char(opaque ? c.R : 0));
            out.push_back(char(opaque ? 0xFF : 0));
        }
    // A set mask bit means transparent, and the highest bit is the leftmost pixel: a row "##"
    // starts with the byte 0x3F. Its test must match the opaque test above, or mask and alpha
    // would disagree. Four bytes per row need no padding.
    for (int y = CursorSide - 1; y >= 0; --y)
        for (int byte = 0; byte < 4; ++byte) {
            unsigned bits = 0;
            for (int bit = 0; bit < 8; ++bit) {
                char ch = cell(byte * 8 + bit, y);
                if (ch != '#' && ch != '.')
                    bits |= 0x80u >> bit;
            }
            out.push_back(char(bits));
        }
    return out;
}
