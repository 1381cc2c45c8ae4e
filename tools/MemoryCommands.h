// lgbtool's translation memory commands: memory add, import, export, lookup,
// search and stats, and pretranslate, which fills a destination from it.
#pragma once

namespace MemoryCommands {

// Whether the command line names one of these commands.
bool Handles(int argc, char** argv);
// Runs it and returns the exit status.
int Main(int argc, char** argv);

} // namespace MemoryCommands
