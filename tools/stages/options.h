// SPDX-License-Identifier: MIT
// What the commands of the stage tool share: their option parsing, the
// table they read, and how they print and check an answer.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "solver/Atlas.h"
#include "solver/Solver.h"

namespace veltrix::tool {

// The exit status of wrong usage.
constexpr int kUsage = 2;

// True when an argument from argv[from] on asks for help.
bool WantsHelp(int argc, char** argv, int from);

// A whole decimal number in lo..hi; false (out untouched) otherwise.
bool ParseInt(std::string_view text, long lo, long hi, long& out);

// The table given with --atlas, else the one in the user's cache directory
// (places.h) if any; where names the file either way. False
// with a message when a table was there but could not be read.
bool OpenAtlas(const std::string& given, std::unique_ptr<Atlas>& atlas, std::string& where);

// True when a file can be made in the folder dir (one is made and removed);
// else false with the system's reason in why.
bool CanWriteInto(const std::string& dir, std::string& why);

// A move list as the game writes it: "A-CK, F-H".
std::string Join(const std::vector<std::string>& moves);

// "3 MOVEs 7 JUMPs".
std::string Counts(Record r);

// The path played by the rules: every jump one the piece may make, the
// board after it as given, solved at the end, and the counts as claimed.
bool Replays(Board start, const std::vector<Jump>& path, Record claimed);

}  // namespace veltrix::tool
