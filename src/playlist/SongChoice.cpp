/*
 * Maps a play mode and the current position to the entry to play, wrapping at the list's ends.
 */
#include "playlist/SongChoice.h"

TSongChoice ChooseSongIndex(int Mode, int C, int N, int FirstSelection, bool ShuffleEnabled, bool RepeatEnabled,
                            const TRandomIndex& Random)
{
    bool noStart = false;
    switch (Mode) {
    case pmPrevious:
        C = C - 1;
        // With an empty list, N - 1 is -1, which means no entry.
        if (C < 0)
            C = N - 1;
        if (C > N - 1)
            C = 0;
        break;
    case pmFirstSelected:
        C = FirstSelection;
        if (C > N - 1)
            C = 0;
        break;
    case pmResume:
        if (C > N - 1)
            C = 0;
        break;
    case pmNext:
        // The redraw until the entry differs needs two entries; with one it would never end. A
        // draw stays below N, so shuffle does not reach the end-of-list case.
        if (ShuffleEnabled && N >= 2) {
            int r;
            do
                r = Random(N);
            while (r == C);
            C = r;
        } else {
            C = C + 1;
        }
        if (C > N - 1) {
            C = 0;
            noStart = !RepeatEnabled;
        }
        break;
    case pmListSelection:
        C = FirstSelection;
        break;
    default:
        break;
    }
    return {C, noStart};
}
