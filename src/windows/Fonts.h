// SPDX-License-Identifier: MIT
#pragma once
#include <QFont>
#include <QString>

namespace veltrix {

// The family of the font the game ships, registered with Qt on the first
// call; empty if it could not be loaded.
QString GameFamily();

// Whether family has a face of bold weight, not just a regular one that
// text drawn bold thickens.
bool HasBoldFace(const QString& family);

// The game's font in bold, at the given point size (fractional sizes are
// kept): every text of the windows uses it, menus and message boxes keep
// the system's font.
QFont GameFont(double pointSize, bool italic = false);

}  // namespace veltrix
