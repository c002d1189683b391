// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QString>

namespace hirasa::reports {

// The preview's toolbar pictures, drawn for it as SVG: "print", "open", "save", "export-pdf",
// "export-xlsx", "find", "zoom-in", "zoom-out", "whole-page", "full-screen", "thumbnails",
// "page-settings", "first", "previous", "next", "last", "close".
QIcon previewIcon(const QString& name);

} // namespace hirasa::reports
