#include "reports/PreviewDialogs.h"

#include "reports/PreviewMarginsDialog.h"

#include <QFileDialog>
#include <QPrintDialog>
#include <QRegularExpression>

namespace hirasa::reports {

namespace {

QString chooseFileToSave(QWidget* parent, const QString& title, const QString& filter) {
    QFileDialog dialog(parent, title, QString(), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setOption(QFileDialog::DontConfirmOverwrite); // an existing file is replaced
    const QRegularExpressionMatch suffix =
        QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
    if (suffix.hasMatch())
        dialog.setDefaultSuffix(suffix.captured(1));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString chooseFileToOpen(QWidget* parent, const QString& title, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, title, QString(), filter);
}

bool setUpPrinter(QWidget* parent, QPrinter& printer) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

std::optional<QMarginsF> chooseMargins(QWidget* parent, const QMarginsF& current) {
    PreviewMarginsDialog dialog(current, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.margins();
}

} // namespace

PreviewDialogs standardPreviewDialogs() {
    return {chooseFileToSave, chooseFileToOpen, setUpPrinter, chooseMargins};
}

} // namespace hirasa::reports
