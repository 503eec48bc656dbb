// SPDX-License-Identifier: MIT
#include "stages/SystemReason.h"

#include <cerrno>
#include <cstring>

#include "shared/Texts.h"

namespace veltrix {

// The system's reasons in the game's own words; the rarer ones in the
// system's.
std::string SystemReason(int error) {
  // Chooses by the value passed in, not by errno, so calls made on the way cannot change the
  // reason. Labels that share a text stand together; two labels of equal value would not compile.
  switch (error) {
    case ENOENT: return Text(Txt::ReasonNotFound);
    case EACCES:
    case EPERM: return Text(Txt::ReasonDenied);
    case EROFS: return Text(Txt::ReasonReadOnly);
    case ENOSPC: return Text(Txt::ReasonNoSpace);
    case EDQUOT: return Text(Txt::ReasonQuota);
    case EISDIR: return Text(Txt::ReasonIsFolder);
    case ENOTDIR: return Text(Txt::ReasonNotFolder);
    case ELOOP: return Text(Txt::ReasonLoop);
    case ENAMETOOLONG: return Text(Txt::ReasonTooLong);
    case EIO: return Text(Txt::ReasonIo);
    case EMFILE:
    case ENFILE: return Text(Txt::ReasonTooManyFiles);
    case ENOMEM: return Text(Txt::ReasonNoMemory);
    case EBUSY:
    case ETXTBSY: return Text(Txt::ReasonBusy);
    // strerror may reuse its buffer on a later call; the returned string holds its own copy.
    default: return std::strerror(error);
  }
}

}  // namespace veltrix
