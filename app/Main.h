#pragma once

#include <memory>

class frmMain;

// Prepares the common controls, then creates and shows the one main window, which the caller
// owns. Must run once, first, on the user-interface thread; the event loop takes over afterwards.
std::unique_ptr<frmMain> Main();

// True when initialising the common controls raised no error.
bool InitCommonControlClasses();
