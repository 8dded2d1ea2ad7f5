#pragma once

namespace tervalis {

// Start-up routine: builds the application and the main window, runs the event loop
// and returns its exit code. Never lets an exception escape.
int run(int argc, char* argv[]);

}  // namespace tervalis
