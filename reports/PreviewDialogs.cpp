#include "reports/PreviewDialogs.h"

#include "reports/PreviewMarginsDialog.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QRegularExpression>

namespace hirasa::reports {

namespace {

const QString cancelCaption = QStringLiteral("إلغاء");

// Large enough for the names, sizes and dates of the list to read whole.
constexpr QSize fileDialogSize(860, 540);

QString chooseFile(QWidget* parent, const QString& title, const QString& filter,
                   QFileDialog::AcceptMode mode, const QString& folder = {}) {
    QFileDialog dialog(parent, title, folder, filter);
    dialog.resize(fileDialogSize);
    dialog.setAcceptMode(mode);
    dialog.setLabelText(QFileDialog::Accept, mode == QFileDialog::AcceptSave
                                                 ? QStringLiteral("حفظ")
                                                 : QStringLiteral("فتح"));
    dialog.setLabelText(QFileDialog::Reject, cancelCaption);
    if (mode == QFileDialog::AcceptSave) {
        dialog.setOption(QFileDialog::DontConfirmOverwrite); // an existing file is replaced
        const QRegularExpressionMatch suffix =
            QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
        if (suffix.hasMatch())
            dialog.setDefaultSuffix(suffix.captured(1));
    } else {
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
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

bool setUpPrinter(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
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
    return {chooseFileToSave, chooseFileToOpen, setUpPrinter, chooseMargins, inform};
}

} // namespace hirasa::reports
