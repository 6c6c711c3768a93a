/*
 * Cuts pictures down to the list's frame size, keeps each as its own bitmap, and paints them back
 * into cells of the full size.
 */
#include "platform/ui/ImageList.h"

#include <algorithm>

void TImageList::SetSize(int width, int height)
{
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    frames_.clear();
}

int TImageList::Add(const TBitmap& bitmap)
{
    // Nothing is scaled: with 16 by 16 frames, a 10 by 20 bitmap is stored as 10 by 16.
    const int width = std::min(width_, bitmap.Width()), height = std::min(height_, bitmap.Height());
    TBitmap frame(width, height);
    frame.Canvas().CopyRect(Rect(0, 0, width, height), bitmap.Canvas(), Rect(0, 0, width, height));
    frames_.push_back(frame);
    return Count() - 1;
}

void TImageList::Draw(TCanvas& canvas, int x, int y, int index) const
{
    if (index < 0 || index >= Count())
        return;
    canvas.DrawCell(x, y, frames_[static_cast<std::size_t>(index)].Image(), width_, height_);
}

TBitmap TImageList::Frame(int index) const
{
    if (index < 0 || index >= Count())
        return TBitmap();
    return frames_[static_cast<std::size_t>(index)];
}
