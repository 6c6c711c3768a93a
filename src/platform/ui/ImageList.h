#pragma once
// Frames of at most one size, appended in order and addressed by index from 0.
#include "platform/ui/Graphics.h"

#include <QObject>

#include <vector>

class TImageList : public QObject {
public:
    explicit TImageList(QObject* owner = nullptr) : QObject(owner) {}
    TImageList(int width, int height) { SetSize(width, height); }

    int Width() const { return width_; }
    int Height() const { return height_; }
    // A new frame size empties the list.
    void SetSize(int width, int height);
    int Count() const { return static_cast<int>(frames_.size()); }
    void Clear() { frames_.clear(); }

    // Appends the bitmap's top-left frame-sized part; a smaller bitmap gives a frame that small,
    // whose missing part an image showing it leaves transparent. Returns the new frame's index.
    int Add(const TBitmap& bitmap);
    // Draws frame Index at (X, Y) in a cell of the frame size, black where the frame is
    // smaller; an index outside the list draws nothing.
    void Draw(TCanvas& canvas, int x, int y, int index) const;
    // A copy of frame Index; empty for an index outside the list.
    TBitmap Frame(int index) const;

private:
    int width_ = 16;
    int height_ = 16;
    std::vector<TBitmap> frames_;
};
