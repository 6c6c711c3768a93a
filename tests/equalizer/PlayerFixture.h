#pragma once
// The whole player on the offscreen platform with the generated default skin and the audio
// engine over a manual output sink.
#include "equalizer/EqualizerPresets.h"
#include "equalizer/EqualizerSkinned.h"
#include "skins/SkinUnit.h"

#include "PlayerTest.h"

#include <QTest>
#include <QWindow>

#include <gtest/gtest.h>

class Player : public PlayerTest {
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        eq = EqualizerFormSkinned;
    }
    // Starts the player again, as after a restart.
    void Start()
    {
        PlayerTest::Start();
        eq = EqualizerFormSkinned;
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

    TEqualizerFormSkinned* eq = nullptr;
};
