// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>

namespace hirasa::fonts {

// The windows' two typefaces at a size in pixels. Where Tahoma or Arial are not installed,
// Arabic comes from Noto Sans Arabic and Latin from a look-alike.
QFont tahoma(int pixelSize, bool bold = false);
QFont arial(int pixelSize, bool bold = false);

// The windows' default font: Tahoma 8 points.
QFont windowDefault();

} // namespace hirasa::fonts
