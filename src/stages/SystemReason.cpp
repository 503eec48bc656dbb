// SPDX-License-Identifier: MIT
#include "stages/SystemReason.h"

#include <cerrno>
#include <cstring>

namespace veltrix {

// The system's reasons in the game's own words; the rarer ones in the
// system's.
std::string SystemReason(int error) {
  switch (error) {
    case ENOENT: return "見つかりません";
    case EACCES:
    case EPERM: return "アクセスが許可されていません";
    case EROFS: return "読み出し専用のファイルシステムにあります";
    case ENOSPC: return "ディスクに空きがありません";
    case EDQUOT: return "ディスクの使用量の上限に達しています";
    case EISDIR: return "フォルダになっています";
    case ENOTDIR: return "パスの途中にフォルダでないものがあります";
    case ELOOP: return "シンボリックリンクが多すぎるか、輪になっています";
    case ENAMETOOLONG: return "パスが長すぎます";
    case EIO: return "入出力エラーが起きました";
    case EMFILE:
    case ENFILE: return "開いているファイルが多すぎます";
    case ENOMEM: return "メモリが足りません";
    case EBUSY:
    case ETXTBSY: return "使用中です";
    default: return std::strerror(error);
  }
}

}  // namespace veltrix
