#pragma once
// A font whose frame k is a W-pixel-wide cell: a marker pixel, then the colour k, so that
// what a drawer put where can be read back from the paint box.
#include "platform/ui/Controls.h"
#include "platform/ui/ImageList.h"

#include <QWidget>

#include <utility>
#include <vector>

constexpr TColor GlyphMarker = 0xFF0000;

inline TColor GlyphColor(int frame)
{
    return frame | 0x8000;
}

struct GlyphFixture {
    QWidget parent;
    TPaintBox box{&parent};
    TImageList font;

    GlyphFixture(int frameWidth, int frames, int boxWidth = 400) : font(frameWidth, 1)
    {
        for (int k = 0; k < frames; ++k) {
            TBitmap cell(frameWidth, 1);
            cell.Canvas().Brush.Color = GlyphColor(k);
            cell.Canvas().FillRect(Rect(0, 0, frameWidth, 1));
            cell.Canvas().SetPixel(0, 0, GlyphMarker);
            font.Add(cell);
        }
        box.SetBounds(0, 0, boxWidth, 1);
        box.Canvas().Brush.Color = clWhite;
        box.Canvas().FillRect(Rect(0, 0, boxWidth, 1));
    }

    // Frame drawn in each of the first n cells, -1 for a cell left untouched.
    std::vector<int> Cells(int n)
    {
        std::vector<int> cells;
        for (int i = 0; i < n; ++i) {
            const int x = i * font.Width();
            cells.push_back(box.Canvas().Pixel(x, 0) == clWhite ? -1 : box.Canvas().Pixel(x + 1, 0) & 0xFF);
        }
        return cells;
    }

    // (x, frame) of every frame drawn, left to right.
    std::vector<std::pair<int, int>> Draws()
    {
        std::vector<std::pair<int, int>> draws;
        for (int x = 0; x < box.Width(); ++x)
            if (box.Canvas().Pixel(x, 0) == GlyphMarker)
                draws.emplace_back(x, box.Canvas().Pixel(x + 1, 0) & 0xFF);
        return draws;
    }
};
