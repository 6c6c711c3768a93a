/*
 * Keeps equally sized picture copies: Add crops or pads a bitmap to the frame size, and Draw and
 * Frame find it again by the index Add returned.
 */
#include "platform/ui/ImageList.h"

#include <algorithm>

void TImageList::SetSize(int width, int height)
{
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Done even when the size stays the same, so indexes from earlier Add calls stop being valid.
    frames_.clear();
}

int TImageList::Add(const TBitmap& bitmap)
{
    TBitmap frame(width_, height_);
    frame.Canvas().CopyRect(Rect(0, 0, width_, height_), bitmap.Canvas(), Rect(0, 0, width_, height_));
    frames_.push_back(frame);
    return Count() - 1;
}

void TImageList::Draw(TCanvas& canvas, int x, int y, int index) const
{
    if (index < 0 || index >= Count())
        return;
    canvas.Draw(x, y, frames_[static_cast<std::size_t>(index)].Image());
}

TBitmap TImageList::Frame(int index) const
{
    if (index < 0 || index >= Count())
        return TBitmap();
    return frames_[static_cast<std::size_t>(index)];
}
