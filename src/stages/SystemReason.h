// SPDX-License-Identifier: MIT
#pragma once
#include <string>

namespace veltrix {

// Why a file operation failed, for a report to the player: the common
// errno values in Japanese, any other in the system's own text.
std::string SystemReason(int error);

}  // namespace veltrix
