#pragma once
// The program body: every window created once in its order, the start-up sequence, and the
// windows destroyed in the reverse order at exit.

// Creates the windows, deck first; each one's creation handler runs as it is created.
void CreateAllForms();
// Destroys the windows in the reverse order; a visible one is hidden first.
void FreeAllForms();
// SIGTERM, SIGINT and SIGHUP close the deck, as its close button does.
void CloseDeckOnTerminationSignals();
