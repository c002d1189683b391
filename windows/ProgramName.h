// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace hirasa {

// The program's name as its main window and its messages show it.
inline QString programName() {
    return QStringLiteral("برنامج الحراسة");
}

} // namespace hirasa
