// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <functional>

namespace hirasa {

class Interaction;

// What a data window does when it is closed, by a button, Esc or its frame: what is still
// pending is stored by `store`. When a value is refused (`store` returned false after saying
// why), the user is asked whether to drop the pending edits of `window`: Yes runs `discard`
// and lets the window close, No (the default) keeps it open for the value to be corrected.
// Returns true when the window may close.
bool storeBeforeClosing(Interaction& interaction, const QString& window,
                        const std::function<bool()>& store, const std::function<void()>& discard);

} // namespace hirasa
