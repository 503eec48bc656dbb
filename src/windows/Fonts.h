#pragma once
#include <QFont>
#include <QString>
#include <QStringList>
#include <functional>

namespace veltrix {

// Whether family has a face of bold weight, not just a regular one that
// text drawn bold thickens.
bool HasBoldFace(const QString& family);

// families, in the order fonts are tried, with the first installed one that
// has a bold face moved to the front, unless the first installed one is the
// design's font or has a bold face itself.
QStringList PreferRealBold(const QStringList& families, const std::function<bool(const QString&)>& installed,
                           const std::function<bool(const QString&)>& hasBold);

// The bold Japanese proportional Gothic every window text uses, at the given
// point size (fractional sizes are kept).
QFont GameFont(double pointSize, bool italic = false);

}  // namespace veltrix
