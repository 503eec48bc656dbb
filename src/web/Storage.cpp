// SPDX-License-Identifier: MIT
#include "web/Storage.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <utility>
#include <vector>

#include "shared/Texts.h"
#include "stages/Archive.h"
#include "stages/FileSystem.h"
#include "stages/Library.h"
#include "stages/PlayerFiles.h"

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
// 1 when the stored set lasts only as long as the window, told once.
EM_ASYNC_JS(int, vx_storage_ephemeral, (), { return (await VX.storageEphemeral()) ? 1 : 0; });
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

void Say(const std::string& text) { vx_storage_message(text.c_str()); }

void Tell(Txt what, const std::string& why) {
  const std::string text = Text(Txt::WebWithReason, {{"what", Text(what)}, {"why", why}});
  vx_storage_message(text.c_str());
}

void BeginSave() {
  vx_lock();
  // Another tab may have stored its records since: read them in, so that
  // the save merges them with this tab's (SaveMergedLibrary) rather than
  // writing over them.
  if (stored) vx_storage_reread();
}

void EndSave(bool written) {
  const std::string why = written && stored ? Reason(vx_storage_persist()) : "";
  // Let go before the box, so the other tabs' saves need not wait for it.
  vx_unlock();
  if (!why.empty()) Tell(Txt::WebNotStored, why);
}

// The tabs' lock, let go however the start ends.
struct TabsLock {
  TabsLock() { vx_lock(); }
  ~TabsLock() { vx_unlock(); }
  TabsLock(const TabsLock&) = delete;
  TabsLock& operator=(const TabsLock&) = delete;
};

std::string upgradeNotice;  // what the start's upgrade changed, until told

}  // namespace

void OpenRecords() {
  std::string shippedText[3];  // MEN, BEST, DATA
  const char* const names[3] = {kStageFile, kBestFile, kPlayerFile};
  for (int f = 0; f < 3; ++f) shippedText[f] = ReadWholeFile(std::string(kShippedDir) + names[f]);
  std::string why, notStored;
  {
    // The start reads the stored set and writes what it changes as one
    // step among the other tabs' saves. No save bracket yet: this holds it.
    TabsLock lock;
    why = Reason(vx_storage_open(kRecordsDir));
    stored = why.empty();
    const PlayerFilesUpdate update = UpdatePlayerFiles(kRecordsDir, shippedText, VELTRIX_VERSION);
    if (update.wrote && stored) notStored = Reason(vx_storage_persist());
    if (!update.notice.empty()) {
      // A name a line: the page's box does not wrap.
      upgradeNotice = Text(Txt::WebKept, {{"notice", update.notice}});
      for (const std::string& name : update.kept) upgradeNotice += "\r\n" + name;
    }
  }
  if (!stored)
    Tell(Txt::WebNoStorage, why);
  else if (!notStored.empty())
    Tell(Txt::WebNotStored, notStored);
  GuardSaves();
}

void TellUpgrade() {
  if (upgradeNotice.empty()) return;
  const std::string text = std::move(upgradeNotice);
  upgradeNotice.clear();
  vx_storage_message(text.c_str());
}

void TellPrivate() {
  if (stored && vx_storage_ephemeral()) vx_storage_message(Text(Txt::WebPrivate));
}

bool CanImport() {
  if (!stored) vx_storage_message(Text(Txt::WebNoImport));
  return stored;
}

namespace {

// What the player reads for the browser's reason a chosen file was not read.
std::string UnreadReason(const std::string& why) {
  if (why == "NotReadableError") return Text(Txt::WebFileChanged);
  if (why == "NotFoundError") return Text(Txt::WebFileGone);
  if (why == "TooLarge") return Text(Txt::FileTooLarge, {{"size", static_cast<long long>(kMaxDataFileSize)}});
  return why;
}

}  // namespace

bool ImportRecords(const std::vector<ChosenFile>& chosen) {
  if (!CanImport()) return false;
  const char* const names[3] = {kStageFile, kBestFile, kPlayerFile};
  std::string texts[3];
  std::string archive;  // the archive's name, when the set came in one
  try {
    std::vector<ArchiveFile> files;
    for (std::size_t k = 0; k < chosen.size(); ++k) {
      if (!chosen[k].why.empty())
        throw DataFileError(
            Text(Txt::FileCannotRead, {{"path", chosen[k].name}, {"why", UnreadReason(chosen[k].why)}}));
      files.push_back({chosen[k].name, ReadWholeFile(kImportDir + std::to_string(k))});
    }
    if (files.size() == 1 && LooksLikeArchive(files[0].bytes)) {
      archive = files[0].name;
      files = ReadArchive(files[0].bytes, archive);
    }
    for (int f = 0; f < 3; ++f) {
      auto found =
          std::find_if(files.begin(), files.end(), [&](const ArchiveFile& a) { return a.name == names[f]; });
      if (found == files.end()) {
        Say(archive.empty() ? Text(Txt::WebImportThree, {{"files", TextList({names[0], names[1], names[2]})}})
                            : Text(Txt::ArchiveMissing, {{"archive", archive}, {"file", names[f]}}));
        return false;
      }
      texts[f] = std::move(found->bytes);
    }
  } catch (const DataFileError& e) {
    vx_storage_message(e.what());
    return false;
  }
  auto lib = std::make_unique<Library>();
  std::int32_t stageCount = 0;
  try {
    ParseLibrary(texts[0], texts[1], texts[2], *lib, stageCount);
  } catch (const DataFileError& e) {
    // The reader names the file alone, as the player chose it; from an
    // archive, the archive too.
    Say(archive.empty() ? std::string(e.what())
                        : Text(Txt::ArchiveInside, {{"archive", archive}, {"report", e.what()}}));
    return false;
  }
  std::vector<FileToSave> files;
  for (int f = 0; f < 3; ++f) files.push_back({std::string(kRecordsDir) + names[f], std::move(texts[f])});
  try {
    SaveFilesTogether(files);
  } catch (const DataFileError& e) {
    vx_storage_message(e.what());
    return false;
  }
  return true;
}

bool WriteBackup() {
  std::vector<ArchiveFile> files;
  try {
    for (const char* name : {kStageFile, kBestFile, kPlayerFile})
      files.push_back({name, ReadWholeFile(std::string(kRecordsDir) + name)});
  } catch (const DataFileError& e) {
    vx_storage_message(e.what());
    return false;
  }
  const std::time_t now = std::time(nullptr);
  const std::tm local = *std::localtime(&now);
  const ArchiveTime when{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                         local.tm_hour,        local.tm_min,     local.tm_sec};
  std::FILE* out = std::fopen(kBackupPath, "wb");
  const std::string bytes = WriteArchive(files, when);
  const bool written = out && std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
  if (out) std::fclose(out);
  return written;
}

void TellBackupFailed(const std::string& why) { Say(Text(Txt::WebBackupFailed, {{"why", why}})); }

void GuardSaves() {
  saveBracket.begin = BeginSave;
  saveBracket.end = EndSave;
}

}  // namespace veltrix
