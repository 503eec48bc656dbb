// SPDX-License-Identifier: MIT
// The stage tool for authors: checks a library against the solver, solves
// one layout, and makes candidate stages. One file a command.
#include <iostream>
#include <string_view>

#include "commands.h"
#include "options.h"
#include "shared/Texts.h"

namespace {

const char kMainHelp[] =
    "usage: veltrix-stages COMMAND [ARGS]\n"
    "\n"
    "Commands:\n"
    "  check [DIR]     check the stage library in DIR against the solver\n"
    "  solve LAYOUT    solve one layout\n"
    "  generate ...    make candidate stages, or a whole library\n"
    "  atlas ...       solve every layout at once and keep the table\n"
    "  five-stars ...  the table of five-star layouts the game picks from\n"
    "  hint-book ...   the search's answers on a library's optimal lines\n"
    "\n"
    "veltrix-stages COMMAND --help tells more about each;\n"
    "veltrix-stages --version (or -v) prints the version.\n";

}  // namespace

int main(int argc, char** argv) {
  using namespace veltrix::tool;
  // The reports of the game's own reader (a broken file) in the language
  // the game would speak here; the tool's own words are English.
  veltrix::SetLanguage(veltrix::LanguageFor(veltrix::EnvironmentLanguages()));
  const std::string_view command = argc > 1 ? argv[1] : "";
  // -v or --version anywhere on the line, as the game takes them.
  for (int i = 1; i < argc; ++i) {
    if (const std::string_view a = argv[i]; a == "--version" || a == "-v") {
      std::cout << "veltrix-stages " << VELTRIX_VERSION << "\n";
      return 0;
    }
  }
  if (command == "check") return Check(argc, argv);
  if (command == "solve") return SolveOne(argc, argv);
  if (command == "generate") return Generate(argc, argv);
  if (command == "atlas") return AtlasCommand(argc, argv);
  if (command == "five-stars") return FiveStars(argc, argv);
  if (command == "hint-book") return HintBookCommand(argc, argv);
  if (command == "--help" || command == "-h" || command == "help") {
    std::cout << kMainHelp;
    return 0;
  }
  std::cerr << kMainHelp;
  return kUsage;
}
