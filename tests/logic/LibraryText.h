// SPDX-License-Identifier: MIT
#pragma once
#include <initializer_list>
#include <string>
#include <vector>

// The one writer of data-file text for the tests: whole libraries from
// stage definitions, and the CR LF lines of hand-made (often broken) files.

namespace veltrix::testing {

// Lines joined with CR LF, each line ended.
inline std::string Crlf(std::initializer_list<const char*> lines) {
  std::string out;
  for (const char* line : lines) out += std::string(line) + "\r\n";
  return out;
}

// A player file block for a stage without a record.
inline std::string FreshPlayerBlock() {
  std::string out = "99,99,0\r\n";
  for (int i = 0; i < 99; ++i) out += "\"\"\r\n";
  return out;
}

// One stage of a test library: 16 cell codes row by row from the top left
// ("2100 0000 0000 0000", blanks ignored), and its records.
struct StageDef {
  std::string layout;
  int difficulty = 1;
  int bestMoves = 99, bestJumps = 99;
  int yourMoves = 99, yourJumps = 99, solved = 0;
  std::vector<std::string> notation = {};  // the player's move list if any
};

inline std::string StageFileFor(const std::vector<StageDef>& stages) {
  std::string out = std::to_string(stages.size()) + "\r\n";
  for (const StageDef& s : stages) {
    out += std::to_string(s.difficulty) + "\r\n";
    std::string digits;
    for (char c : s.layout)
      if (c != ' ') digits += c;
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 4; ++x) {
        out += digits.at(static_cast<std::size_t>(4 * y + x));
        out += x < 3 ? "," : "\r\n";
      }
    }
  }
  return out;
}

inline std::string BestFileFor(const std::vector<StageDef>& stages) {
  std::string out = std::to_string(stages.size()) + "\r\n";
  for (const StageDef& s : stages)
    out += std::to_string(s.bestMoves) + "," + std::to_string(s.bestJumps) + "\r\n";
  return out;
}

inline std::string PlayerFileFor(const std::vector<StageDef>& stages) {
  int solved = 0;
  for (const StageDef& s : stages) solved += s.solved == 1;
  std::string out = std::to_string(solved) + "\r\n";
  for (const StageDef& s : stages) {
    out += std::to_string(s.yourMoves) + "," + std::to_string(s.yourJumps) + "," + std::to_string(s.solved) +
           "\r\n";
    for (int j = 0; j < s.yourMoves; ++j)
      out += "\"" +
             (j < static_cast<int>(s.notation.size()) ? s.notation[static_cast<std::size_t>(j)]
                                                      : std::string()) +
             "\"\r\n";
  }
  return out;
}

}  // namespace veltrix::testing
