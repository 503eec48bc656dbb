// SPDX-License-Identifier: MIT
#include "stages/SharedSave.h"

#include <memory>
#include <vector>

#include "stages/FileSystem.h"

namespace veltrix {

MergedSave SaveMergedLibrary(const std::string& dir, Library& lib, std::int32_t& stageCount,
                             std::int32_t& baseCount, unsigned files, const StageRemoval* removal) {
  // A page's bracket takes the lock shared by its tabs and reads the stored
  // files afresh, so it must hold the reading as well as the writing.
  MergedSave result;
  WithSaveBracket([&] {
    DirectoryLock lock(dir);
    FinishInterruptedSaves(dir);
    const char* const names[3] = {kStageFile, kPlayerFile, kBestFile};
    std::string onDisk[3];
    bool loads = true;
    try {
      for (int f = 0; f < 3; ++f) onDisk[f] = ReadWholeFile(dir + names[f]);
    } catch (const DataFileError&) {
      loads = false;
    }
    SavePlan plan = PlanMergedSave(onDisk, loads, lib, stageCount, baseCount, files, removal);
    std::vector<FileToSave> save;
    for (int f = 0; f < 3; ++f)
      if (plan.write[f]) save.push_back({dir + names[f], plan.text[f]});
    SaveFilesTogether(save);
    lib = *plan.merged;
    stageCount = plan.mergedCount;
    baseCount = plan.mergedCount;
    result = plan.result;
  });
  return result;
}

}  // namespace veltrix
