// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

namespace hirasa::platform {

// Opens the system's region settings (language for non-Unicode programs, number and date
// formats). False when the system has no settings tool that could be started.
bool openRegionSettings();

// Starts the program's own executable anew in the current folder, without arguments, so the new
// copy finds the same database file. Whether it started is not reported. `owner` owns anything
// the system shows on the way.
void restartProgram(QWidget* owner);

} // namespace hirasa::platform
