#pragma once
// The whole player on the offscreen platform with the generated default skin and the audio
// engine over a manual output sink.
#include "app/ProgramBody.h"
#include "audio/BASSApi.h"
#include "audio/KestrovanAudioApi.h"
#include "equalizer/EqualizerPresets.h"
#include "equalizer/EqualizerSkinned.h"
#include "platform/audiolib/ManualSink.h"
#include "shell/Deck.h"
#include "skins/SkinUnit.h"

#include "TempDir.h"

#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

class Player : public testing::Test {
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
        Start();
    }
    void TearDown() override
    {
        Stop();
        ::unsetenv("QUORVEL_HOME");
    }
    void Start()
    {
        CreateAllForms();
        DeckForm->InitializePlayer();
        eq = EqualizerFormSkinned;
    }
    void Stop()
    {
        if (DeckForm)
            FreeAllForms();
    }

    // A left click at the centre of a control of the equalizer window.
    void Click(const QWidget& control)
    {
        QTest::mouseClick(eq->windowHandle(), Qt::LeftButton, {}, control.geometry().center());
    }
    // The band knobs 1..10 and the pre-amplifier knob 0, placed at Value and applied.
    void SetSlider(int n, int Value)
    {
        TImage& knob = n == 0 ? *eq->EQPreAmpButton : *eq->EQBandButtons[std::size_t(n - 1)];
        TImage& track = n == 0 ? *eq->EQPreAmpImage : *eq->EQBandImages[std::size_t(n - 1)];
        SliderRecord& record = n == 0 ? PreAmpSliderRecord : EQBandSliderRecords[n - 1];
        SetVerticalSlider(knob, track, *eq->EQBandsImageList, record, Value);
        eq->UpdateEqualizerControl(knob, *eq->EQBandButtonImageList);
    }

    TempDir home;
    std::shared_ptr<audiolib::TManualSink> sink;
    TEqualizerFormSkinned* eq = nullptr;
};

inline bool Shows(const TImage& image, const TImageList& list, int frame)
{
    return image.Picture().Image() == list.Frame(frame).Image();
}
