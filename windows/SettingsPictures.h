// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>

namespace hirasa {

// Pictures of the settings window and of the regional settings guide, drawn for the program
// as SVG. Names are file names without ".svg".
QString guidePicturePath(const QString& name); // ":/guide/<name>.svg"
QIcon settingsIcon(const QString& name);       // ":/settings/<name>.svg"

} // namespace hirasa
