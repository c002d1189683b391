// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/MissingDatabaseQuestion.h"

#include "reports/PreviewDialogs.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>

namespace hirasa {

// No standard buttons are given here; the three buttons are added below with their roles, and the
// path is shown with the platform's separators.
MissingDatabaseQuestion::MissingDatabaseQuestion(const QString& path, QWidget* parent)
    : QMessageBox(QMessageBox::Question, QStringLiteral("ملف قاعدة البيانات غير موجود"),
                  QStringLiteral("لا يوجد ملف قاعدة البيانات:\n%1\n\nهل تريد إنشاء قاعدة بيانات "
                                 "جديدة فارغة في هذا المكان، أم اختيار ملف قاعدة بيانات موجود؟")
                      .arg(QDir::toNativeSeparators(path)),
                  QMessageBox::NoButton, parent) {
    setObjectName(QStringLiteral("missingDatabaseQuestion"));
    setLayoutDirection(Qt::RightToLeft); // read right to left whatever starts the program
    m_create = addButton(QStringLiteral("إنشاء قاعدة بيانات جديدة"), QMessageBox::AcceptRole);
    m_create->setObjectName(QStringLiteral("createButton"));
    m_choose = addButton(QStringLiteral("اختيار ملف موجود..."), QMessageBox::ActionRole);
    m_choose->setObjectName(QStringLiteral("chooseButton"));
    m_quit = addButton(QStringLiteral("خروج"), QMessageBox::RejectRole);
    m_quit->setObjectName(QStringLiteral("quitButton"));
    // Return takes the file chooser rather than creating a new database. The cast is needed
    // because setDefaultButton takes a QPushButton while addButton returns a QAbstractButton.
    setDefaultButton(static_cast<QPushButton*>(m_choose));
    setEscapeButton(m_quit);
}

MissingDatabaseAnswer MissingDatabaseQuestion::ask(const QString& path) {
    // A fresh question is shown on each turn. Only a cancelled file chooser, which gives an empty
    // name, loops back to the question.
    for (;;) {
        MissingDatabaseQuestion question(path);
        question.exec();
        if (question.clickedButton() == question.createButton())
            return {MissingDatabaseAnswer::Choice::CreateNew, {}};
        // Quit, Esc or any other way of closing gives the default answer, whose choice is Quit.
        if (question.clickedButton() != question.chooseButton())
            return {};
        // The chooser opens in the folder where the missing file was expected.
        const QString file =
            reports::chooseExistingFile(nullptr, QStringLiteral("اختيار ملف قاعدة البيانات"),
                                        QString(), QFileInfo(path).absolutePath());
        if (!file.isEmpty())
            return {MissingDatabaseAnswer::Choice::OpenExisting, file};
    }
}

} // namespace hirasa
