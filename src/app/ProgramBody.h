#pragma once
// The program body: every window created once in its order, the start-up sequence, and the
// windows destroyed in the reverse order at exit.

// Creates the windows, deck first; each one's creation handler runs as it is created.
void CreateAllForms();
// Marks the player closing and stops every timer, then destroys the windows in the reverse
// order; a visible one is hidden first.
void FreeAllForms();
// SIGTERM, SIGINT and SIGHUP end the player: EndPlayerOnTermination.
void CloseDeckOnTerminationSignals();
// Ends the open modal boxes and dialogs and closes the deck, so that the normal shut-down runs;
// later boxes no longer wait (their messages go to the standard error).
void EndPlayerOnTermination();
// The application's message loop, unless the player is already closing (a termination signal
// during the start-up sequence).
void RunMessageLoop();
