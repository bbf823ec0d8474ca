#pragma once
// Reads the program's arguments with Qt's command-line parser.

#include <QStringList>

#include "core/command_line.h"

namespace torineo {

// `arguments` as QCoreApplication gives them, the program first.
CommandLine readCommandLine(const QStringList& arguments);

}  // namespace torineo
