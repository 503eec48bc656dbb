#include "stages/SharedSave.h"

#include <memory>
#include <vector>

#include "stages/FileSystem.h"
#include "stages/Merge.h"

namespace veltrix {

MergedSave SaveMergedLibrary(const std::string& dir, Library& lib, std::int32_t& stageCount,
                             std::int32_t& baseCount, unsigned files) {
  DirectoryLock lock(dir);
  FinishInterruptedSaves(dir);
  const char* const names[3] = {kStageFile, kPlayerFile, kBestFile};
  const unsigned bits[3] = {kSaveStageFile, kSavePlayerFile, kSaveBestFile};
  std::string onDisk[3];
  auto disk = std::make_unique<Library>();
  std::int32_t diskCount = 0;
  bool loads = true;
  try {
    for (int f = 0; f < 3; ++f) onDisk[f] = ReadWholeFile(dir + names[f]);
    ParseLibrary(onDisk[0], onDisk[2], onDisk[1], *disk, diskCount);
  } catch (const DataFileError&) {
    loads = false;  // what this copy holds is the library that loads
  }

  auto merged = std::make_unique<Library>();
  std::int32_t mergedCount = stageCount;
  MergedSave result;
  if (loads) {
    result.otherStages = diskCount;
    result.lostStages = MergeLibrary(*disk, diskCount, lib, stageCount, baseCount, *merged, mergedCount);
  } else {
    *merged = lib;
    result.otherStages = baseCount;
    files = kSaveAllFiles;
  }
  if (mergedCount != diskCount) files = kSaveAllFiles;

  const std::string text[3] = {FormatStageFile(*merged, mergedCount), FormatPlayerFile(*merged, mergedCount),
                               FormatBestFile(*merged, mergedCount)};
  std::vector<FileToSave> save;
  for (int f = 0; f < 3; ++f)
    if ((files & bits[f]) != 0 && (!loads || text[f] != onDisk[f])) save.push_back({dir + names[f], text[f]});
  SaveFilesTogether(save);
  lib = *merged;
  stageCount = mergedCount;
  baseCount = mergedCount;
  return result;
}

}  // namespace veltrix
