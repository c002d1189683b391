// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace hirasa {

// Registers the pictures compiled into this library (":/icons", ":/guide", ":/settings"). They live
// in a static library, whose resource registration the linker drops unless something refers to
// it; every use of the pictures calls this first, so it is kept. Registers once only.
void registerPictureResources();

} // namespace hirasa
