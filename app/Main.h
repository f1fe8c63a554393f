#pragma once

class frmMain;

// Prepares the common controls, then creates and shows the one main window. Must run once,
// first, on the user-interface thread; the event loop takes over afterwards.
void Main();

// True when initialising the common controls raised no error.
bool InitCommonControlClasses();

// The program-wide main window that Main created, or nullptr before Main ran.
frmMain *mainForm();
// Destroys it at the end of the program.
void releaseMainForm();
