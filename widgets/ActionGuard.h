// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <exception>
#include <functional>

namespace hirasa {

class Interaction;

// The edge of every user action: runs it, and when it fails shows the failure's own text in
// a message box, so the program keeps running and no exception reaches Qt's event loop.
//
//     connect(button, &QAbstractButton::clicked, this, [this] { m_guard.run([this] { ... }); });
class ActionGuard {
public:
    explicit ActionGuard(Interaction& interaction)
        : m_interaction(interaction) {}

    // True when the action ran to its end, false when it failed (and was reported).
    bool run(const std::function<void()>& action) const noexcept;

    // The text a failure is shown with: the engine's or our own message as it stands.
    static QString describe(const std::exception& failure);

private:
    Interaction& m_interaction;
};

} // namespace hirasa
