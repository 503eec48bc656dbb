// SPDX-License-Identifier: MIT
#include "web/Storage.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "shared/Texts.h"
#include "stages/FileSystem.h"
#include "stages/Library.h"
#include "stages/PlayerFiles.h"

// clang-format off
// 0 when the stored files were read in, else the browser's reason.
EM_ASYNC_JS(char*, vx_storage_open, (const char* dir), {
  const why = await VX.storageOpen(UTF8ToString(dir), FS);
  return why ? allocateUTF8(why) : 0;
});
// Reads the stored files afresh (before a save, under the lock): 0 when
// they were read, else the reason.
EM_ASYNC_JS(char*, vx_storage_reread, (), {
  const why = await VX.storageReread();
  return why ? allocateUTF8(why) : 0;
});
// Stores the files named (one a line) as the set, in one transaction: 0
// when they reached IndexedDB, else the reason.
EM_ASYNC_JS(char*, vx_storage_persist_files, (const char* names), {
  const why = await VX.storagePersist(UTF8ToString(names).split('\n'));
  return why ? allocateUTF8(why) : 0;
});
// 1 when the stored set lasts only as long as the window, told once.
EM_ASYNC_JS(int, vx_storage_ephemeral, (), { return (await VX.storageEphemeral()) ? 1 : 0; });
// The regular files in dir, one a line.
EM_JS(char*, vx_files_in, (const char* dir), {
  const path = UTF8ToString(dir);
  return allocateUTF8(FS.readdir(path).filter(name => FS.isFile(FS.lstat(path + name).mode)).join('\n'));
});
EM_ASYNC_JS(void, vx_lock, (), { await VX.lock(); });
EM_JS(void, vx_unlock, (), { VX.unlock(); });
EM_ASYNC_JS(void, vx_storage_message, (const char* text), {
  await VX.message("VELTRIX", UTF8ToString(text));
});
// clang-format on

namespace veltrix {

namespace {

bool stored = false;    // the browser gave us its storage
std::string notReread;  // why the save under way could not read the stored files afresh

// The player's set (InPlayerSet) as the files in memory now hold it: 0
// when it reached IndexedDB, else the reason.
char* PersistSet() {
  char* listing = vx_files_in(kRecordsDir);
  const std::string_view files(listing);
  std::string set;
  for (std::size_t at = 0; at <= files.size();) {
    const std::size_t end = std::min(files.find('\n', at), files.size());
    const std::string_view name = files.substr(at, end - at);
    if (InPlayerSet(name)) set += (set.empty() ? "" : "\n") + std::string(name);
    at = end + 1;
  }
  free(listing);
  return vx_storage_persist_files(set.c_str());
}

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
  notReread = stored ? Reason(vx_storage_reread()) : "";
}

void EndSave(bool written) {
  // Files merged with a stale set would be stored over the other tab's
  // records: a save that could not read the set stores nothing.
  const std::string why = !written || !stored ? "" : !notReread.empty() ? notReread : Reason(PersistSet());
  notReread.clear();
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
    if (update.wrote && stored) notStored = Reason(PersistSet());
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

// Why a backup archive is not read, for zip.js's kinds.
std::string ArchiveReason(const std::string& kind, const std::string& entry) {
  const struct {
    const char* kind;
    Txt text;
  } reasons[] = {{"bad-directory", Txt::ArchiveBadDirectory}, {"encrypted", Txt::ArchiveEncrypted},
                 {"compressed", Txt::ArchiveCompressed},      {"file-broken", Txt::ArchiveFileBroken},
                 {"file-cut", Txt::ArchiveFileCut},           {"twice", Txt::ArchiveTwice}};
  if (kind == "too-large")
    return Text(Txt::ArchiveTooLarge, {{"name", entry}, {"size", static_cast<long long>(kMaxDataFileSize)}});
  for (const auto& r : reasons)
    if (kind == r.kind) return Text(r.text, {{"name", entry}});
  return Text(Txt::ArchiveNotZip);
}

}  // namespace

bool ImportRecords(ImportProblem problem, const std::string& archive, const std::string& name,
                   const std::string& detail) {
  if (!CanImport()) return false;
  const char* const names[3] = {kStageFile, kBestFile, kPlayerFile};
  switch (problem) {
    case ImportProblem::None: break;
    case ImportProblem::Unreadable:
      Say(Text(Txt::FileCannotRead, {{"path", name}, {"why", UnreadReason(detail)}}));
      return false;
    case ImportProblem::ArchiveBroken:
      Say(Text(Txt::FileCannotRead, {{"path", archive}, {"why", ArchiveReason(detail, name)}}));
      return false;
    case ImportProblem::ArchiveMissing:
      Say(Text(Txt::ArchiveMissing, {{"archive", archive}, {"file", name}}));
      return false;
  }
  std::vector<FileToSave> files;
  auto lib = std::make_unique<Library>();
  std::int32_t stageCount = 0;
  try {
    for (const char* file : names)
      files.push_back({std::string(kRecordsDir) + file, ReadWholeFile(std::string(kImportDir) + file)});
    // The reader names the files alone, as the player chose them.
    ParseLibrary(files[0].content, files[1].content, files[2].content, *lib, stageCount);
  } catch (const DataFileError& e) {
    Say(archive.empty() ? std::string(e.what())
                        : Text(Txt::ArchiveInside, {{"archive", archive}, {"report", e.what()}}));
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

void TellBackupFailed(const std::string& why) { Say(Text(Txt::WebBackupFailed, {{"why", why}})); }

void GuardSaves() {
  saveBracket.begin = BeginSave;
  saveBracket.end = EndSave;
}

}  // namespace veltrix
