#pragma once
#include <QFont>

namespace veltrix {

// The bold Japanese proportional Gothic every window text uses, at the given
// point size (fractional sizes are kept).
QFont GameFont(double pointSize, bool italic = false);

}  // namespace veltrix
