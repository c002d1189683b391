// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMarginsF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QMessageBox;
class QPrinter;
class QWidget;

namespace hirasa::reports {

// The dialogs that the preview asks the user through and shows its messages in. Each is a
// plain function, so tests can answer in place of the user; standardPreviewDialogs() gives the
// real dialogs, owned by the preview (`parent`), with captions of the program's own.
struct PreviewDialogs {
    // A file to write or to read; empty when the user cancelled. `filter` is a file dialog
    // filter ("ملفات PDF (*.pdf)").
    using FileChooser =
        std::function<QString(QWidget* parent, const QString& title, const QString& filter)>;

    FileChooser saveFileName;
    FileChooser openFileName;
    // A file to write an export or a saved report to, proposing `proposedName` in the folder
    // the last one went to; empty when the user cancelled.
    std::function<QString(QWidget* parent, const QString& title, const QString& filter,
                          const QString& proposedName)>
        exportFileName;
    // Lets the user set up `printer`; true when printing is to go ahead.
    std::function<bool(QWidget* parent, QPrinter& printer)> setUpPrinter;
    // The page margins in mm, starting from `current`; nothing when the user cancelled.
    std::function<std::optional<QMarginsF>(QWidget* parent, const QMarginsF& current)> margins;
    // A message with one OK button, titled with the program's name.
    std::function<void(QWidget* parent, const QString& text)> inform;
};

PreviewDialogs standardPreviewDialogs();

// The standard dialog for an existing file, with the program's own captions, opening in
// `folder`; empty when the user cancelled.
QString chooseExistingFile(QWidget* parent, const QString& title, const QString& filter,
                           const QString& folder);

// A file name for what `title` names, written today: "الجدول العام - ثانوية الأمل -
// 2025-06-10.pdf", without the characters a file name cannot hold.
QString proposedFileName(const QString& title, const QString& suffix);

// The box the standard `inform` shows: owned by `parent`, titled with the program's name.
std::unique_ptr<QMessageBox> previewMessageBox(QWidget* parent, const QString& text);

} // namespace hirasa::reports
