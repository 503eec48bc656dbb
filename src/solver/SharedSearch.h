// SPDX-License-Identifier: MIT
#pragma once
// The search alone with helpers beside it, for the hint. The thread that
// searches (the owner) takes every state itself, in the order of the search
// alone; helpers only look ahead. A big step is cut into the search's own
// batches; a helper claims a batch ahead of the owner, makes its new MOVEs,
// ranks them and drops those their boards' slots already keep out. The
// owner takes a batch a helper has finished from that short list, and any
// other batch as the search alone does, without waiting for anyone. Slots
// only ever keep more out as a search goes on, so what a helper dropped the
// owner would have dropped: the same states are taken in the same order,
// the same path found. A descheduled helper holds up nothing: its batch is
// done again by the owner and its list thrown away.
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "solver/JumpLists.h"
#include "solver/KnownBound.h"
#include "solver/SearchState.h"

namespace veltrix::search {

// One batch of a step and what a helper left of it.
struct SharedBatch {
  enum : std::uint8_t { kFree, kClaimed, kDone, kOwner };
  std::atomic<std::uint8_t> state{kFree};
  std::vector<Node> kept;            // written by the helper that claimed it,
  std::vector<std::uint32_t> ranks;  // read by the owner once kDone
};

// A step shared out: what a helper reads, kept alive by every helper still
// at it, so that the owner may go on and even end the search.
struct SharedStep {
  std::uint32_t m = 0, j = 0;
  int rootLast = -1, pieces = 0;
  const planar::JumpLists* lists = nullptr;
  KnownBound bound;  // as it stood when the step began: keeps out no more than the owner's
  std::shared_ptr<const NodeList> closed;
  std::shared_ptr<planar::ZeroArray<Slot>> slots;
  // The batches: first of the new MOVEs of parents [parentBegin, parentEnd),
  // kParents a batch, then of the followers, kFollowers a batch.
  std::uint32_t parentBegin = 0, parentEnd = 0;
  std::vector<Node> follow;
  std::size_t parentBatches = 0, batchCount = 0;
  std::unique_ptr<SharedBatch[]> batches;
  std::atomic<std::size_t> nextClaim{0};
  std::atomic<std::size_t> ownerAt{0};  // the batch the owner is at
  int helpers = 0;                      // how many may help

  static constexpr std::size_t kParents = 64;
  static constexpr std::size_t kFollowers = kParents * 3 * kCells;
};

// The helper threads, started on first use, as many as the cores the
// process may use allow beside the owner (at most three): none on one core.
class SearchHelpers {
 public:
  static SearchHelpers& Get();
  int Size() const;
  // Hands the step to the helpers; the owner calls Withdraw when it is over.
  void Offer(const std::shared_ptr<SharedStep>& step);
  // Whether a helper looked at the step at all.
  bool Withdraw(const std::shared_ptr<SharedStep>& step);
  // Whether to offer the next big step, by what the steps offered before
  // (in any search) got: when no helper even looked at a step (no core was
  // free for them), the steps after it are done alone, a doubling number
  // of them, up to kMostSkipped, before one is offered again.
  bool ShouldOffer();
  void Helped(bool looked);
  // Offers the next step whatever the steps before got.
  void Forget();
  static constexpr int kMostSkipped = 32;
  struct Crew;

 private:
  SearchHelpers();
  Crew* crew_;
};

// What a helper does with a batch it claimed.
void LookAhead(const SharedStep& step, std::size_t batch);

}  // namespace veltrix::search
