#pragma once
// The program's windows with the generated default skin and the audio engine over a manual
// output sink.
#include "audio/KestrovanAudioApi.h"
#include "playlist/PlayListEditor.h"
#include "skins/SkinUnit.h"

#include "PlayerTest.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

// A 16-bit stereo 44100 Hz WAV of a quiet tone.
inline std::string MakeWav(const TempDir& dir, const std::string& name, int seconds)
{
    auto le = [](std::uint32_t v, int bytes) {
        std::string s;
        for (int i = 0; i < bytes; ++i)
            s += static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    const std::uint32_t frames = 44100u * std::uint32_t(seconds), data = frames * 4;
    std::string wav = "RIFF" + le(36 + data, 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(2, 2) + le(44100, 4) +
                      le(44100 * 4, 4) + le(4, 2) + le(16, 2) + "data" + le(data, 4);
    for (std::uint32_t i = 0; i < frames; ++i) {
        const auto v = static_cast<std::uint16_t>(std::lround(3000 * std::sin(i * 0.05)));
        wav += le(v, 2) + le(v, 2);
    }
    return dir.write(name, wav);
}

// What the text drawer puts in a paint box of that size.
inline QImage Rendered(const std::string& text, int count, const TPaintBox& like)
{
    TPaintBox box(nullptr);
    box.SetBounds(0, 0, like.Width(), like.Height());
    DrawBitmapText(text, count, 0, 0, *DeckForm->FontSmallImageList, box);
    return box.Picture().Image();
}

class DeckWindow : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(DeckForm));
        RepeatEnabled = ShuffleEnabled = false;
        CurrentSongIndex = 0;
    }

    void Fill(const std::vector<std::string>& paths)
    {
        TListBox& list = *PlayListEditorForm->VisualPlayListListBox;
        list.Clear();
        for (const std::string& path : paths)
            list.AddItem(MakePlaylistLine(path));
        TotalPlayListFiles = list.Count();
    }
    // A left click at the centre of the deck control.
    void Click(const TControl& control)
    {
        const QPoint at = control.geometry().center();
        QTest::mouseClick(DeckForm->windowHandle(), Qt::LeftButton, {}, at);
    }
    void Tick() { DeckForm->Timer1Timer(nullptr); }
};
