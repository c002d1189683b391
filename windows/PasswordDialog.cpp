// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/PasswordDialog.h"

#include "data/DatabaseKey.h"
#include "data/Interaction.h"
#include "data/SchoolData.h"
#include "widgets/ActionGuard.h"
#include "windows/FormStyle.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace hirasa {

PasswordDialog::PasswordDialog(SchoolData& school, Interaction& interaction, QWidget* owner)
    : QDialog(owner)
    , m_school(school)
    , m_interaction(interaction) {
    setObjectName(QStringLiteral("passwordDialog"));
    style::setUpDialog(*this, QStringLiteral("تغيير كلمة السر"), QSize(520, 230));

    auto* heading =
        new QLabel(QStringLiteral("تُحفظ نسخة احتياطية ثم يُشفَّر ملف قاعدة البيانات ونسخه بكلمة السر "
                                  "الجديدة، وتُحفظ كلمة السر في إعداداتك الخاصة."),
                   this);
    heading->setWordWrap(true);
    // Both entries hide what is typed and run left to right, whatever the dialog's own direction.
    m_first = newPasswordEdit(QStringLiteral("newPasswordEdit"));
    m_second = newPasswordEdit(QStringLiteral("repeatedPasswordEdit"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("كلمة السر الجديدة"), m_first);
    form->addRow(QStringLiteral("أعد كتابتها"), m_second);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("changePasswordButton"));
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("تغيير"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("إلغاء"));
    // OK does not close the dialog by itself: changePassword decides whether to accept, so a
    // mismatch or a failed change keeps the dialog open with what was typed.
    connect(buttons, &QDialogButtonBox::accepted, this, &PasswordDialog::changePassword);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(form);
    layout->addStretch();
    layout->addWidget(buttons);
}

QLineEdit* PasswordDialog::newPasswordEdit(const QString& objectName) {
    auto* edit = new QLineEdit(this);
    edit->setObjectName(objectName);
    edit->setEchoMode(QLineEdit::Password);
    edit->setLayoutDirection(Qt::LeftToRight);
    return edit;
}

void PasswordDialog::changePassword() {
    // The texts are compared exactly. Two empty entries are equal, so they pass this check and go
    // on to databasekey::change.
    if (m_first->text() != m_second->text()) {
        m_interaction.inform(QStringLiteral("كلمتا السر غير متطابقتين، أعد كتابتهما."));
        return;
    }
    // The change runs inside an ActionGuard built for this call. When run gives false, nothing
    // more is said here and the dialog stays open.
    const bool changed = ActionGuard(m_interaction).run([this] {
        databasekey::change(m_school.database(), m_first->text());
    });
    if (!changed)
        return;
    // The message is shown before accept, so it appears while the dialog is still open.
    m_interaction.inform(QStringLiteral("تم تغيير كلمة السر."));
    accept();
}

} // namespace hirasa
