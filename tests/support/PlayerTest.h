#pragma once
// The whole player on the offscreen platform: a program folder with the built skins and
// plug-ins, the audio engine over a manual output sink, every window created and started.
// Header only: the test sets that use it link the program's libraries.
#include "app/ProgramBody.h"
#include "audio/BASSApi.h"
#include "audio/KestrovanAudioApi.h"
#include "platform/audiolib/ManualSink.h"
#include "platform/ui/ImageList.h"
#include "shell/Deck.h"

#include "TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

class PlayerTest : public testing::Test {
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
    }
    void Stop()
    {
        if (DeckForm)
            FreeAllForms();
    }

    TempDir home;
    std::shared_ptr<audiolib::TManualSink> sink;
};

// The image shows that frame of the list.
inline bool Shows(const TImage& image, const TImageList& list, int frame)
{
    return image.Picture().Image() == list.Frame(frame).Image();
}
