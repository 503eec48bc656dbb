#pragma once
#include <QFont>
#include <QString>

namespace veltrix {

// Whether family has a face of bold weight, not just a regular one that
// text drawn bold thickens.
bool HasBoldFace(const QString& family);

// The bold Japanese proportional Gothic every window text uses, at the given
// point size (fractional sizes are kept).
QFont GameFont(double pointSize, bool italic = false);

}  // namespace veltrix
