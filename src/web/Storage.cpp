// SPDX-License-Identifier: MIT
#include "web/Storage.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "stages/FileSystem.h"
#include "stages/Library.h"

// clang-format off
// 0 when the stored files were read in, else the browser's reason.
EM_ASYNC_JS(char*, vx_storage_open, (const char* dir), {
  const why = await VX.storageOpen(UTF8ToString(dir), FS);
  return why ? allocateUTF8(why) : 0;
});
// Reads the stored files afresh (before a save, under the lock).
EM_ASYNC_JS(void, vx_storage_reread, (), { await VX.storageReread(); });
// 0 when everything in memory reached IndexedDB, else the reason.
EM_ASYNC_JS(char*, vx_storage_persist, (), {
  const why = await VX.storagePersist();
  return why ? allocateUTF8(why) : 0;
});
EM_ASYNC_JS(void, vx_lock, (), { await VX.lock(); });
EM_JS(void, vx_unlock, (), { VX.unlock(); });
EM_ASYNC_JS(void, vx_storage_message, (const char* text), {
  await VX.message("VELTRIX", UTF8ToString(text));
});
// clang-format on

namespace veltrix {

namespace {

bool stored = false;  // the browser gave us its storage

// The reason the browser gave, freed.
std::string Reason(char* why) {
  std::string text = why ? why : "";
  free(why);
  return text;
}

void Tell(const std::string& what, const std::string& why) {
  const std::string text = what + "\r\n\r\n（" + why + "）";
  vx_storage_message(text.c_str());
}

bool Exists(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0;
}

void BeginSave() {
  vx_lock();
  // Another tab may have stored its records since: read them in, so that
  // the save merges them with this tab's (SaveMergedLibrary) rather than
  // writing over them.
  if (stored) vx_storage_reread();
}

void EndSave(bool written) {
  if (written && stored) {
    const std::string why = Reason(vx_storage_persist());
    if (!why.empty())
      Tell(
          "記録をブラウザに保存できませんでした。保存済みの記録は元のままです。このままプレイを続けられます"
          "。",
          why);
  }
  vx_unlock();
}

}  // namespace

void OpenRecords() {
  const std::string why = Reason(vx_storage_open(kRecordsDir));
  stored = why.empty();
  if (!stored)
    Tell("このブラウザでは記録を保存できません。記録はこのページを閉じるまでのものになります。", why);
  GuardSaves();
  // The missing shipped files land together, as any save.
  std::vector<FileToSave> missing;
  for (const char* name : {kStageFile, kBestFile, kPlayerFile}) {
    const std::string path = std::string(kRecordsDir) + name;
    if (!Exists(path)) missing.push_back({path, ReadWholeFile(std::string(kShippedDir) + name)});
  }
  if (!missing.empty()) SaveFilesTogether(missing);
}

bool ImportRecords() {
  if (!stored) {
    vx_storage_message("このブラウザでは記録を保存できないため、読み込めません。");
    return false;
  }
  auto lib = std::make_unique<Library>();
  std::int32_t stageCount = 0;
  std::vector<FileToSave> files;
  try {
    LoadLibrary(kImportDir, *lib, stageCount);
    for (const char* name : {kStageFile, kBestFile, kPlayerFile})
      files.push_back({std::string(kRecordsDir) + name, ReadWholeFile(std::string(kImportDir) + name)});
  } catch (const DataFileError& e) {
    vx_storage_message(e.what());
    return false;
  }
  try {
    SaveFilesTogether(files);
  } catch (const DataFileError& e) {
    vx_storage_message(e.what());
    return false;
  }
  return true;
}

void GuardSaves() {
  saveBracket.begin = BeginSave;
  saveBracket.end = EndSave;
}

}  // namespace veltrix
