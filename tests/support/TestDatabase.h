// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "data/Settings.h"

#include <QTemporaryDir>

namespace hirasa::test {

// A fresh database location in its own temporary folder, with a test password.
struct TestDatabase {
    QTemporaryDir dir;
    DatabaseSettings settings;

    TestDatabase() {
        settings.file = dir.filePath(QStringLiteral("libeay32.dll"));
        settings.key = QStringLiteral("7391");
    }
    QString path() const { return settings.file; }
};

} // namespace hirasa::test
