#pragma once
// The program's windows with the generated default skin and the audio engine over a manual
// output sink.
#include "app/ProgramBody.h"
#include "audio/BASSApi.h"
#include "audio/KestrovanAudioApi.h"
#include "platform/audiolib/ManualSink.h"
#include "playlist/PlayListEditor.h"
#include "shell/Deck.h"
#include "skins/SkinUnit.h"

#include "TempDir.h"

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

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

inline bool Shows(const TImage& image, const TImageList& list, int frame)
{
    return image.Picture().Image() == list.Frame(frame).Image();
}

class DeckWindow : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        if (!AudioAPIsToLoad[1].LoadProcedure)
            RegisterBASSApi();
    }
    void SetUp() override
    {
        ::setenv("QUORVEL_HOME", home.path().c_str(), 1);
        ::setenv("XDG_MUSIC_DIR", home.path().c_str(), 1);
        LinkProgramFolders(home);
        sink = std::make_shared<audiolib::TManualSink>();
        audiolib::InstallOutputSink(sink);
        CreateAllForms();
        DeckForm->InitializePlayer();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(DeckForm));
        RepeatEnabled = ShuffleEnabled = false;
        CurrentSongIndex = 0;
    }
    void TearDown() override
    {
        FreeAllForms();
        ::unsetenv("QUORVEL_HOME");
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

    TempDir home;
    std::shared_ptr<audiolib::TManualSink> sink;
};
