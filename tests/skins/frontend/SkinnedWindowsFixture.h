#pragma once
// The four skinned windows built from their component tables, the own-format loader, and
// the folders of the generated default skin.
#include "platform/ui/ListBox.h"
#include "shell/DeckLayout.h"
#include "skins/FrontEndSkin.h"
#include "skins/SkinnedWindows.h"

#include <QImage>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

inline std::string GeneratedDefaultSkin()
{
    return std::string(QUORVEL_PROGRAM_DIR) + "/skins/Default";
}

// ---- Test sheets whose every rectangle has a colour of its own

// A colour of its own for the n-th rectangle.
inline TColor PieceColor(int n)
{
    return TColor(((n * 37 + 11) & 0xFF) | (((n * 91 + 5) & 0xFF) << 8) | (((n / 7 * 53 + 97) & 0xFF) << 16));
}

inline TColor PixelOf(const TBitmap& b, int x, int y)
{
    return b.Canvas().Pixel(x, y);
}

inline void SaveBitmap(const QImage& image, const std::string& path)
{
    ASSERT_TRUE(image.save(QString::fromStdString(path), "BMP")) << path;
}

inline void FillRect(QImage& image, const QRect& rect, TColor color)
{
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x)
            image.setPixel(x, y, ColorToQColor(color).rgb());
}

// The rectangle a piece takes from its sheet.
inline QRect PieceRect(const TSkinSheet& sheet, const TSkinPiece& p)
{
    const QSize target = SkinTargetSize(sheet.Window, p.Target);
    return {p.X, p.Y, p.W == NotSet ? target.width() : p.W, p.H == NotSet ? target.height() : p.H};
}

inline QSize SheetExtent(const TSkinSheet& sheet)
{
    QSize extent(1, 1);
    for (const TSkinPiece& p : sheet.Pieces)
        extent = extent.expandedTo({PieceRect(sheet, p).right() + 1, PieceRect(sheet, p).bottom() + 1});
    return extent;
}

// The colour of each rectangle: file -> corner -> colour (rectangles sharing a corner share one).
using TPieceColors = std::map<std::string, std::map<std::pair<int, int>, TColor>>;

// Paints every rectangle of the sheet into the image in its own colour, counting on from n.
inline void PaintPieces(const TSkinSheet& sheet, QImage& image, TPieceColors& colors, int& n)
{
    for (const TSkinPiece& p : sheet.Pieces) {
        const TColor c = PieceColor(++n);
        FillRect(image, PieceRect(sheet, p), c);
        colors[*sheet.FileName][{p.X, p.Y}] = c;
    }
}

// Each picture and frame holds the colour of its rectangle, blank where the rectangle is
// smaller than the frame; each list holds its pieces and extraFrames more; each control shows
// its frame (blank for a frame the list does not hold).
inline void ExpectPiecesLanded(const TSkinSheet& sheet, TPieceColors& colors, int extraFrames = 0)
{
    std::map<std::string, int> nextFrame;
    for (const TSkinPiece& p : sheet.Pieces) {
        const TColor want = colors[*sheet.FileName][{p.X, p.Y}];
        QObject* target = SkinnedWindows.Window(sheet.Window).FindComponent(p.Target);
        auto* list = dynamic_cast<TImageList*>(target);
        const TBitmap got = list ? list->Frame(nextFrame[p.Target]++) : dynamic_cast<TImage*>(target)->Picture();
        const std::string what =
            *sheet.FileName + " " + p.Target + " at " + std::to_string(p.X) + "," + std::to_string(p.Y);
        ASSERT_FALSE(got.Empty()) << what;
        const QRect r = PieceRect(sheet, p);
        const int w = std::min(r.width(), got.Width()), h = std::min(r.height(), got.Height());
        EXPECT_EQ(PixelOf(got, 0, 0), want) << what;
        EXPECT_EQ(PixelOf(got, w - 1, h - 1), want) << what;
        if (w < got.Width() || h < got.Height()) {
            EXPECT_EQ(PixelOf(got, got.Width() - 1, got.Height() - 1), clBlack)
                << what << ": blank beyond the rectangle";
        }
    }
    for (const auto& [list, count] : nextFrame)
        EXPECT_EQ(SkinComponent<TImageList>(sheet.Window, list).Count(), count + extraFrames) << list;
    for (const TSkinShow& show : sheet.Shows) {
        const TImageList& list = SkinComponent<TImageList>(sheet.Window, show.List);
        const TBitmap& shown = SkinComponent<TImage>(sheet.Window, show.Image).Picture();
        if (show.Frame < list.Count())
            EXPECT_EQ(shown.Image(), list.Frame(show.Frame).Image()) << show.Image;
        else
            EXPECT_TRUE(shown.Empty()) << show.Image;
    }
}

// Frame Frame of the list is cut from the rectangle at (X, Y) of the file.
struct TSheetSpot {
    const std::string* File;
    int X, Y;
    TSkinWindow Window;
    const char* List;
    int Frame;
};

inline void ExpectSpots(std::initializer_list<TSheetSpot> spots, TPieceColors& colors)
{
    for (const TSheetSpot& s : spots)
        EXPECT_EQ(PixelOf(SkinComponent<TImageList>(s.Window, s.List).Frame(s.Frame), 0, 0),
                  (colors[*s.File][{s.X, s.Y}]))
            << *s.File << " " << s.X << "," << s.Y;
}

// A plain window holding the components, without their handlers.
inline TForm* MakeWindow(const std::string& name, std::vector<TComponentDescription> components)
{
    for (TComponentDescription& c : components)
        c.Events.clear();
    auto* form =
        new TForm(TFormDescription{.Name = name, .Width = 300, .Height = 130, .Components = std::move(components)});
    form->Create();
    return form;
}

class SkinnedWindowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SkinnedWindows = TSkinnedWindows{};
        SkinnedWindows.Deck = deck_ = MakeWindow("DeckForm", DeckComponents());
        SkinnedWindows.Equalizer = eq_ = MakeWindow("EqualizerFormSkinned", EqualizerSkinComponents());
        SkinnedWindows.Playlist = pl_ = MakeWindow("PlayListEditorForm", PlaylistSkinComponents());
        SkinnedWindows.VisEx = vis_ = MakeWindow("SoniqueVisPluginRenderingForm", VisExSkinComponents());
        // The playlist editor makes its list in code, inside a panel of its own.
        list_ = new TListBox(new QWidget(pl_));
        list_->setObjectName("VisualPlayListListBox");
        DefaultSkinFolder = GeneratedDefaultSkin();
    }
    void TearDown() override
    {
        for (TForm* form : {deck_, eq_, pl_, vis_})
            form->Free();
        SkinnedWindows = TSkinnedWindows{};
    }

    template <class T> T& Deck(const std::string& name) { return SkinComponent<T>(swDeck, name); }
    template <class T> T& Get(TSkinWindow window, const std::string& name) { return SkinComponent<T>(window, name); }

    TFrontEndSkinForm loader_;
    TForm* deck_ = nullptr;
    TForm* eq_ = nullptr;
    TForm* pl_ = nullptr;
    TForm* vis_ = nullptr;
    TListBox* list_ = nullptr;
};
