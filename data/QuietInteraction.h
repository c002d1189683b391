// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/Interaction.h"

namespace hirasa {

// For work that runs without anyone watching (filling a demo school, benchmarks): messages
// are dropped and questions declined.
class QuietInteraction : public Interaction {
public:
    void inform(const QString&) override {}
    bool confirm(const QString&, const QString&) override { return false; }
};

} // namespace hirasa
