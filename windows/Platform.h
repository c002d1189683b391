#pragma once

namespace hirasa::platform {

// Opens the system's region settings (language for non-Unicode programs, number and date
// formats). Whether they could be opened is not reported: the guide shows the way anyway.
void openRegionSettings();

} // namespace hirasa::platform
