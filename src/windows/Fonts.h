// SPDX-License-Identifier: MIT
#pragma once
#include <QFont>
#include <QString>

namespace veltrix {

// Starts loading the machine's font configuration on a thread of its own,
// while the application connects to the display and the main thread
// mostly waits; the first font asked for would otherwise load it then.
// Call once, before the application is made; GameFamily() waits for it.
void PrepareFonts();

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
