// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/PreviewDialogs.h"

#include "reports/PreviewMarginsDialog.h"

#include <QDate>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>

namespace hirasa::reports {

namespace {

// Shared by the file dialogs and the print dialog, so their cancel buttons read the same.
const QString cancelCaption = QStringLiteral("إلغاء");

// Large enough for the names, sizes and dates of the list to read whole.
constexpr QSize fileDialogSize(860, 540);

// The folder the last export went to, kept in the user's own settings.
QSettings exportSettings() {
    // An INI file in the user's scope; in this file it holds only the key exports/folder.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("hirasa"),
                     QStringLiteral("windows"));
}

QString chooseFile(QWidget* parent, const QString& title, const QString& filter,
                   QFileDialog::AcceptMode mode, const QString& folder = {}) {
    // `folder` is the dialog's starting directory; chooseExportFile() passes the remembered folder
    // joined with the proposed name.
    QFileDialog dialog(parent, title, folder, filter);
    dialog.resize(fileDialogSize);
    // The names alone: the patterns of a filter read backwards in a right-to-left list.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setAcceptMode(mode);
    dialog.setLabelText(QFileDialog::Accept, mode == QFileDialog::AcceptSave
                                                 ? QStringLiteral("حفظ")
                                                 : QStringLiteral("فتح"));
    dialog.setLabelText(QFileDialog::Reject, cancelCaption);
    if (mode == QFileDialog::AcceptSave) {
        dialog.setOption(QFileDialog::DontConfirmOverwrite); // an existing file is replaced
        // The first "*.ext" in the filter gives the default suffix: for "ملفات PDF (*.pdf)" it is
        // "pdf", which is added when the user types a name without one.
        const QRegularExpressionMatch suffix =
            QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
        if (suffix.hasMatch())
            dialog.setDefaultSuffix(suffix.captured(1));
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    // Cancelling and an empty selection both give the empty string that callers take as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString chooseFileToSave(QWidget* parent, const QString& title, const QString& filter) {
    return chooseFile(parent, title, filter, QFileDialog::AcceptSave);
}

QString chooseFileToOpen(QWidget* parent, const QString& title, const QString& filter) {
    return chooseFile(parent, title, filter, QFileDialog::AcceptOpen);
}

QString chooseExportFile(QWidget* parent, const QString& title, const QString& filter,
                         const QString& proposedName) {
    QSettings settings = exportSettings();
    // While no folder has been remembered, the export starts in the user's Documents folder.
    const QString folder =
        settings
            .value(QStringLiteral("exports/folder"),
                   QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation))
            .toString();
    const QString chosen = chooseFile(parent, title, filter, QFileDialog::AcceptSave,
                                      QDir(folder).filePath(proposedName));
    // The folder is remembered only when the user chose a file, taken from the chosen file's
    // absolute path.
    if (!chosen.isEmpty())
        settings.setValue(QStringLiteral("exports/folder"), QFileInfo(chosen).absolutePath());
    return chosen;
}

bool setUpPrinter(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    // Captions change only where the dialog holds a button box with these buttons; otherwise it
    // keeps its own.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>()) {
        if (QPushButton* print = buttons->button(QDialogButtonBox::Ok))
            print->setText(QStringLiteral("طباعة"));
        if (QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel))
            cancel->setText(cancelCaption);
    }
    return dialog.exec() == QDialog::Accepted;
}

std::optional<QMarginsF> chooseMargins(QWidget* parent, const QMarginsF& current) {
    PreviewMarginsDialog dialog(current, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.margins();
}

void inform(QWidget* parent, const QString& text) {
    // The box is held by the unique_ptr and destroyed as soon as exec() returns.
    previewMessageBox(parent, text)->exec();
}

} // namespace

QString chooseExistingFile(QWidget* parent, const QString& title, const QString& filter,
                           const QString& folder) {
    return chooseFile(parent, title, filter, QFileDialog::AcceptOpen, folder);
}

std::unique_ptr<QMessageBox> previewMessageBox(QWidget* parent, const QString& text) {
    auto box = std::make_unique<QMessageBox>(QMessageBox::NoIcon, QStringLiteral("برنامج الحراسة"),
                                             text, QMessageBox::Ok, parent);
    box->button(QMessageBox::Ok)->setText(QStringLiteral("موافق"));
    return box;
}

PreviewDialogs standardPreviewDialogs() {
    // The order must match the fields of PreviewDialogs: saveFileName, openFileName,
    // exportFileName, setUpPrinter, margins, inform.
    return {chooseFileToSave, chooseFileToOpen, chooseExportFile,
            setUpPrinter,     chooseMargins,    inform};
}

QString proposedFileName(const QString& title, const QString& suffix) {
    QString name = title + QStringLiteral(" - ") + QDate::currentDate().toString(Qt::ISODate);
    // Matches path separators, characters reserved in file names, and control characters 0x00 to
    // 0x1F.
    static const QRegularExpression unfit(QStringLiteral("[\\\\/:*?\"<>|\\x00-\\x1f]"));
    name.replace(unfit, QStringLiteral(" "));
    // simplified() collapses the spaces left by the replacements and trims the ends: the title
    // "A/B" with suffix "pdf" becomes "A B - ", then today's ISO date, then ".pdf".
    return name.simplified() + u'.' + suffix;
}

} // namespace hirasa::reports
