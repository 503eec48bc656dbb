// SPDX-License-Identifier: MIT
// Stages from outside the editor: by a code, and new ones by their stars.
#include <fstream>
#include <iterator>
#include <set>

#include "GameFixture.h"
#include "LayoutOf.h"
#include "SearchQueue.h"
#include "TestSeed.h"
#include "play/StageCode.h"
#include "solver/Board.h"
#include "solver/LayoutTable.h"
#include "solver/Solver.h"

namespace veltrix {
namespace {

using testing::GameTest;
using testing::Layout;
using testing::StageDef;

// Tests how stages enter the library from outside the editor: by a sixteen-digit code, or by
// picking a new one for a wanted number of stars. The fixture hands the game a queue for its
// searches, so a test can look at the state while a search waits, then call Run to deliver the
// answer and check what follows. Results are checked on the screen, in Module1 and in the saved
// files, which are read back into a separate Library. The plain tests call the code parser and
// PickNewStage directly, without a game.
class NewStages : public GameTest {
 protected:
  void StartWith(const std::vector<StageDef>& stages) {
    Start(stages);
    game->UseSearches(&searches);
  }
  // Comparing this text before and after a step covers the three saved files at once; a rewrite
  // with the same bytes would go unnoticed.
  std::string Files() const { return dir.Read(kStageFile) + dir.Read(kBestFile) + dir.Read(kPlayerFile); }
  // The library as the next start reads it.
  std::int32_t SavedCount(Library& lib) const {
    std::int32_t count = 0;
    LoadLibrary(dir.path(), lib, count);
    return count;
  }

  testing::SearchQueue searches;
};

TEST(StageCodes, ACodeIsTheSixteenDigitsAndReadsBack) {
  std::int32_t cells[5][5] = {};
  ASSERT_TRUE(ParseStageCode("0101102102021121", cells));
  // The first index is the column and the second the row, both counted from 1: the code's 2nd
  // digit lands in cells[2][1] and its 7th in cells[3][2].
  EXPECT_EQ(cells[2][1], 1);  // B
  EXPECT_EQ(cells[3][2], 2);  // G
  EXPECT_EQ(StageCode(cells), "0101102102021121");
  // A link from the page, and blanks around a pasted code.
  std::int32_t linked[5][5] = {};
  ASSERT_TRUE(ParseStageCode(" https://example.org/veltrix/#stage=0101102102021121\r\n", linked));
  EXPECT_EQ(StageCode(linked), "0101102102021121");
  // These include one digit too few, one too many, a digit past 2, a blank inside the code, the
  // letter O for a zero, a link without its code, and full-width digits.
  for (const char* bad : {"", "010110210202112", "01011021020211210", "0101102102021123", "0101 102102021121",
                          "O101102102021121", "#stage=", "０１０１１０２１０２０２１１２１"}) {
    SCOPED_TRACE(bad);
    std::int32_t untouched[5][5] = {};
    // No digit of a code can put a 7 here, so the mark survives only if a refused code leaves this
    // cell of the caller's array alone.
    untouched[1][1] = 7;
    EXPECT_FALSE(ParseStageCode(bad, untouched));
    EXPECT_EQ(untouched[1][1], 7);
  }
  std::int32_t odd[5][5] = {};
  odd[4][4] = 3;  // a hand-edited file's code
  EXPECT_EQ(StageCode(odd), "");
}

TEST_F(NewStages, ACodeIsAddedAfterAskingWithItsProvenOptimum) {
  const StageDef first{"0000 0000 0120 0000", 1, 1, 1};
  StartWith({first});
  const std::string files = Files();
  Click("K");  // the play in progress, shown again if the player declines

  // 0000 0010 0020 0001: 3/6 by the atlas, two stars.
  game->OpenStageCode("0000001000200001");
  EXPECT_EQ(searches.jobs.size(), 1u);
  EXPECT_TRUE(screen.questions.empty());  // not before its figures are known
  searches.Run(*game);
  // No onAsk handler is set yet, so the question counts as declined, and the library and files
  // must stay as they were.
  EXPECT_EQ(screen.questions, std::vector<std::string>{"この面をライブラリに追加しますか？|追加する|やめる"});
  EXPECT_EQ(Files(), files);
  EXPECT_EQ(Module1::StageCount, 1);
  EXPECT_EQ(screen.pictures[9], PictureFor(1, kFaceDown));         // J as it was
  EXPECT_EQ(screen.pictures[10], PictureFor(1, kSelectedFaceUp));  // K still selected
  // G is face-down in the offered layout but empty in stage 1, so this picture shows that the old
  // board is back.
  EXPECT_EQ(screen.pictures[6], PictureFor(1, kEmpty));

  screen.onAsk = [](const std::string&) { return true; };
  game->OpenStageCode("0000001000200001");  // known now: no search
  EXPECT_TRUE(searches.jobs.empty());
  EXPECT_EQ(Module1::StageCount, 2);
  EXPECT_EQ(Module1::CurrentStage, 2);
  EXPECT_EQ(Board(), "0000001000200001");
  EXPECT_EQ(screen.Text(Ctl::Label8), "★★");
  EXPECT_EQ(screen.Text(Ctl::Label12), "3");
  EXPECT_EQ(screen.Text(Ctl::Label13), "6");
  auto lib = std::make_unique<Library>();
  ASSERT_EQ(SavedCount(*lib), 2);
  EXPECT_EQ(lib->Difficulty[2], 2);
  EXPECT_EQ(lib->BestMoves[2], 3);
  EXPECT_EQ(lib->BestJumps[2], 6);
  EXPECT_EQ(lib->Solved[2], 0);
  // 99 stands for no record: the proven optimum goes into the best figures, never into the
  // player's own.
  EXPECT_EQ(lib->YourMoves[2], 99);
}

TEST_F(NewStages, ACodeTheLibraryHoldsUpToSymmetryStartsThatStage) {
  StartWith({{"0000 0000 0120 0000"}, {"0000 0010 0020 0001"}});
  const std::string files = Files();
  // A half turn takes cell i to 15 - i: G (6) goes to 9, K (10) to 5 and P (15) to 0. The board
  // must then show the stage as stored, not as the code turned it.
  game->OpenStageCode("1000020001000000");  // stage 2 turned half round
  EXPECT_EQ(Module1::CurrentStage, 2);
  EXPECT_EQ(Board(), "0000001000200001");
  EXPECT_TRUE(screen.questions.empty() && screen.messages.empty() && searches.jobs.empty());
  EXPECT_EQ(Files(), files);
}

TEST_F(NewStages, ABadCodeAnUnsolvableOneAndAFullLibraryAreRefused) {
  struct Case {
    const char* name;
    int stages;
    const char* code;
    const char* message;
  };
  const Case cases[] = {
      {"not sixteen digits", 1, "000000100020001", "面コードは 0 から 2 の数字 16 文字です"},
      {"a digit past 2", 1, "0000001000200003", "面コードは 0 から 2 の数字 16 文字です"},
      {"unsolvable", 1, "0000011000000000", "この面コードの面は解けません"},
      {"a full library", 100, "0000001000200001", "これ以上面を作れません"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartWith(std::vector<StageDef>(static_cast<std::size_t>(c.stages), StageDef{"0000 0000 0120 0000"}));
    const std::string files = Files();
    // Any question would be answered with yes, so one asked by mistake would also show up as an
    // added stage.
    screen.onAsk = [](const std::string&) { return true; };
    game->OpenStageCode(c.code);
    // Run for each case, so that a refusal which has to wait for a search's answer arrives before
    // the checks.
    searches.Run(*game);
    EXPECT_EQ(screen.messages, std::vector<std::string>{c.message});
    EXPECT_TRUE(screen.questions.empty());
    EXPECT_EQ(Module1::StageCount, c.stages);
    EXPECT_EQ(Files(), files);
  }
}

// The stars' bands by the optimum, as the stage tool measured them.
bool InBand(int stars, Record optimum) {
  // Entry stars - 1 is the first optimum of a band and entry stars the first beyond it, so stars
  // must be 1 to 5. An optimum of 3/6 does not beat {3, 6} but beats {5, 8}, which makes it two
  // stars.
  const Record from[] = {{0, 0}, {3, 6}, {5, 8}, {8, 10}, {15, 20}, {99, 99}};
  return !Beats(optimum, from[stars - 1]) && Beats(optimum, from[stars]);
}

TEST_F(NewStages, ANewStageOfEachDifficultyIsNewAndSavedWithItsOptimum) {
  const std::vector<StageDef> library = {{"0000 0000 0120 0000"}, {"0000 0010 0020 0001", 2}};
  StartWith(library);
  game->NewStageSeed = testing::TestSeed(28);
  for (int stars = 1; stars <= 5; ++stars) {
    SCOPED_TRACE(stars);
    // Plays the part of the dialog, which hands back its choice through NewStageStars.
    screen.onDialog = [stars](Dialog d) {
      EXPECT_EQ(d, Dialog::NewStage);
      Module1::NewStageStars = stars;
    };
    const int before = Module1::StageCount;
    // Qualified because the fixture's Board() hides the type's name inside a TEST_F body. The set
    // holds canonical forms, so a turned or mirrored copy of a stage counts as taken.
    std::set<veltrix::Board> taken;
    // Collected afresh each round, so the stages added for fewer stars count as taken too.
    for (int s = 1; s <= before; ++s) {
      veltrix::Board b = 0;
      ASSERT_TRUE(BoardFromCells(game->lib.StageCells[s], b));
      taken.insert(Canonical(b));
    }
    game->メニュー新しい面_Click();
    EXPECT_EQ(Module1::StageCount, before);  // not before the search has answered
    ASSERT_EQ(searches.Run(*game), 1);
    ASSERT_EQ(Module1::StageCount, before + 1);
    const int s = Module1::StageCount;
    EXPECT_EQ(Module1::CurrentStage, s);
    veltrix::Board b = 0;
    ASSERT_TRUE(BoardFromCells(game->lib.StageCells[s], b));
    EXPECT_FALSE(taken.count(Canonical(b))) << FormatLayout(b);
    // Solved here once more, so the saved figures are compared with a proof and not with the
    // game's own numbers.
    const Solution proof = Solve(b);
    ASSERT_TRUE(proof.solvable);
    EXPECT_TRUE(InBand(stars, proof.optimum)) << proof.optimum.moves << "/" << proof.optimum.jumps;
    auto lib = std::make_unique<Library>();
    ASSERT_EQ(SavedCount(*lib), s);
    EXPECT_EQ(lib->Difficulty[s], stars);
    EXPECT_EQ(lib->BestMoves[s], proof.optimum.moves);
    EXPECT_EQ(lib->BestJumps[s], proof.optimum.jumps);
    EXPECT_EQ(lib->YourMoves[s], 99);
  }
  EXPECT_TRUE(screen.messages.empty());
}

TEST_F(NewStages, TheDialogClosedOrAFullLibraryMakesNone) {
  StartWith({{"0000 0000 0120 0000"}});
  const std::string files = Files();
  game->メニュー新しい面_Click();  // closed: NewStageStars stays 0
  EXPECT_EQ(screen.dialogs, std::vector<Dialog>{Dialog::NewStage});
  EXPECT_TRUE(searches.jobs.empty());
  EXPECT_EQ(Files(), files);
  StartWith(std::vector<StageDef>(100, StageDef{"0000 0000 0120 0000"}));
  game->メニュー新しい面_Click();
  EXPECT_EQ(screen.messages, std::vector<std::string>{"これ以上面を作れません"});
  // A full library is reported before the dialog opens, so the player is not asked for stars in
  // vain.
  EXPECT_TRUE(screen.dialogs.empty());
  EXPECT_TRUE(searches.jobs.empty());
}

TEST(PickNewStage, TheSameSeedPicksTheSameStage) {
  for (int stars : {2, 5}) {
    NewStageAsk ask;
    ask.stars = stars;
    ask.seed = 2026;
    const NewStageFound a = PickNewStage(ask), b = PickNewStage(ask);
    ASSERT_TRUE(a.found);
    EXPECT_EQ(a.board, b.board);
    ask.seed = 2027;
    // Two seeds could by chance pick the same stage; this holds for 2026 and 2027, and a change to
    // how stages are picked may call for another pair.
    EXPECT_NE(PickNewStage(ask).board, a.board);
  }
}

// With every five-star class but one in the library, in images of their
// own, the pick is that one.
TEST(PickNewStage, FiveStarsNeverRepeatAStageUpToSymmetry) {
  std::ifstream in(std::string(VELTRIX_ASSETS_DIR) + "five-stars.bin", std::ios::binary);
  std::vector<Board> classes;
  ASSERT_TRUE(ParseLayoutTable(std::string(std::istreambuf_iterator<char>(in), {}), classes));
  ASSERT_EQ(classes.size(), 3312u);
  const Board left = classes[1234];
  NewStageAsk ask;
  ask.stars = 5;
  // k % 8 runs through the eight turns and mirrorings of the square, so the pick has to compare
  // classes and not just boards.
  for (std::size_t k = 0; k < classes.size(); ++k)
    if (classes[k] != left) ask.taken.push_back(Transform(classes[k], static_cast<int>(k % 8)));
  const NewStageFound found = PickNewStage(ask);
  ASSERT_TRUE(found.found);
  EXPECT_EQ(Canonical(found.board), left);
  EXPECT_EQ(found.figures.stars, 5);
  // With the last class taken as well, the answer must be that nothing was found, not a repeat.
  ask.taken.push_back(left);
  EXPECT_FALSE(PickNewStage(ask).found);
}

}  // namespace
}  // namespace veltrix
