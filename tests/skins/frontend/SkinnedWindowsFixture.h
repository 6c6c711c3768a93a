#pragma once
// The four skinned windows built from their component tables, the own-format loader, and
// the folders of the generated default skin.
#include "shell/DeckLayout.h"
#include "skins/FrontEndSkin.h"
#include "skins/SkinnedWindows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

inline std::string GeneratedDefaultSkin()
{
    return std::string(QUORVEL_PROGRAM_DIR) + "/skins/Default";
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
};
