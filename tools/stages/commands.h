// SPDX-License-Identifier: MIT
// The commands of the stage tool: each takes main's arguments, the command
// name in argv[1], and returns the exit status.
#pragma once

namespace veltrix::tool {

int Check(int argc, char** argv);
int SolveOne(int argc, char** argv);
int Generate(int argc, char** argv);
int AtlasCommand(int argc, char** argv);
int FiveStars(int argc, char** argv);
int HintBookCommand(int argc, char** argv);

}  // namespace veltrix::tool
