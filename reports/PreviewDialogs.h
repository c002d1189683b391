#pragma once

#include <QMarginsF>
#include <QString>

#include <functional>
#include <optional>

class QPrinter;
class QWidget;

namespace hirasa::reports {

// The dialogs that the preview asks the user through. Each is a plain function, so tests
// can answer in place of the user; standardPreviewDialogs() gives the real dialogs.
struct PreviewDialogs {
    // A file to write or to read; empty when the user cancelled. `filter` is a file dialog
    // filter ("ملفات PDF (*.pdf)").
    using FileChooser =
        std::function<QString(QWidget* parent, const QString& title, const QString& filter)>;

    FileChooser saveFileName;
    FileChooser openFileName;
    // Lets the user set up `printer`; true when printing is to go ahead.
    std::function<bool(QWidget* parent, QPrinter& printer)> setUpPrinter;
    // The page margins in mm, starting from `current`; nothing when the user cancelled.
    std::function<std::optional<QMarginsF>(QWidget* parent, const QMarginsF& current)> margins;
};

PreviewDialogs standardPreviewDialogs();

} // namespace hirasa::reports
