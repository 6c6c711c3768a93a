#pragma once
// Which playlist entry a play request means: previous, first selected, resume, next (with
// shuffle and repeat), or the entry the user picked in the list.
#include <functional>

enum TPlayMode : unsigned char {
    pmPrevious = 0,
    pmFirstSelected = 1,
    pmResume = 2,
    pmNext = 3,
    pmListSelection = 4,
};

struct TSongChoice {
    int Index;          // the entry to play; -1 or less: none
    bool NoStart;       // past the end without repeat: load the entry but do not start it
};

// A uniform random integer from 0 to n - 1.
using TRandomIndex = std::function<int(int n)>;

// C is the current index, N the number of entries, FirstSelection the list's first selected
// entry (-1 when none).
TSongChoice ChooseSongIndex(int Mode, int C, int N, int FirstSelection, bool ShuffleEnabled, bool RepeatEnabled,
                            const TRandomIndex& Random);
