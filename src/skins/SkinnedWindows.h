#pragma once
// What the skin loaders dress: the four skinned windows, the components each of them holds
// for the skin, the frame painters a load calls, and the state a load leaves for the windows.
#include "platform/ui/Forms.h"
#include "skins/SkinUnit.h"

#include <functional>
#include <string>
#include <vector>

enum TSkinWindow { swDeck, swEqualizer, swPlaylist, swVisEx };

struct TSkinnedWindows {
    TForm* Deck = nullptr;
    TForm* Equalizer = nullptr;
    TForm* Playlist = nullptr;
    TForm* VisEx = nullptr;
    // The windows' own painters, run by a load after their pictures are cut.
    std::function<void()> DrawEQDiagramImage;
    std::function<void()> CalculatePLMultipliers;
    std::function<void()> ConstructPlayListView;
    std::function<void()> PlaylistPanel1Resize;
    std::function<void()> CalculateVisExMultipliers;
    std::function<void()> ConstructVisExView;
    // Applies the skin text file's list colours and font to the playlist's list.
    std::function<void(const TPlaylistListBoxStyle&)> ApplyPlaylistListBoxStyle;
    // The list the skin text file is read into (the deck's).
    std::vector<std::string>* PlaylistTextList = nullptr;

    TForm& Window(TSkinWindow window) const;
};

// Set by the program once the windows exist.
extern TSkinnedWindows SkinnedWindows;

// A component of the window by name; throws EFormDescriptionError when it is missing or of
// another kind.
template <class T> T& SkinComponent(TSkinWindow window, const std::string& name)
{
    T* component = dynamic_cast<T*>(SkinnedWindows.Window(window).FindComponent(name));
    if (!component)
        throw EFormDescriptionError("no component " + name + " of that kind");
    return *component;
}

// The smallest inner sizes of the playlist editor and the visualisation window.
extern int PLMinWidth, PLMinHeight, VisExMinWidth, VisExMinHeight;

// Gives a list widget the colours and font (when named) of the style.
void ApplyListBoxStyle(QWidget& List, const TPlaylistListBoxStyle& Style);

// The list look the skin text files give.
extern TPlaylistListBoxStyle PlaylistListBoxStyle;

// The skinned components of the equalizer, the playlist editor and the visualisation window,
// for their form descriptions (all windows 300 by 130 until a skin sizes them).
std::vector<TComponentDescription> EqualizerSkinComponents();
std::vector<TComponentDescription> PlaylistSkinComponents();
std::vector<TComponentDescription> VisExSkinComponents();
// A borderless window's description holding the components.
TFormDescription SkinnedWindowDescription(const char* Name, const char* Caption, int Width, int Height,
                                          std::vector<TComponentDescription> Components);
