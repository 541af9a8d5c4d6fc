#pragma once

#include "app/CommandLine.h"

namespace glidepath {

// Runs what the command line asks for and returns the exit status. Bad data files throw
// engine::JsonError and bad combinations UsageError; main turns both into status 2.
int runGameApp(const CommandLine& commandLine);

} // namespace glidepath
