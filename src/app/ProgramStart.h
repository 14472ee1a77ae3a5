#pragma once

// The program's entry: hands the command line to a running instance, or
// starts the setup wizard on the first run, or builds the main window
// behind the splash and runs the event loop. Returns the exit status.
int RunTavrel(int argc, char **argv);
