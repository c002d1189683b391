// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/PreviewMarginsDialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QPushButton>

namespace hirasa::reports {

// The four fields are built in the order right, left, top, bottom, and the rows appear in that
// order. margins() reads each field through its own member, so moving a row does not change what
// it returns.
PreviewMarginsDialog::PreviewMarginsDialog(const QMarginsF& margins, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(QStringLiteral("إعداد الصفحة"));
    // The form layout has to be installed before the fields are added, because addField reaches it
    // through layout().
    setLayout(new QFormLayout);
    m_right =
        addField(QStringLiteral("الهامش الأيمن:"), QStringLiteral("rightMargin"), margins.right());
    m_left =
        addField(QStringLiteral("الهامش الأيسر:"), QStringLiteral("leftMargin"), margins.left());
    m_top = addField(QStringLiteral("الهامش العلوي:"), QStringLiteral("topMargin"), margins.top());
    m_bottom = addField(QStringLiteral("الهامش السفلي:"), QStringLiteral("bottomMargin"),
                        margins.bottom());

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("موافق"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("إلغاء"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    static_cast<QFormLayout*>(layout())->addRow(buttons);
}

QDoubleSpinBox* PreviewMarginsDialog::addField(const QString& label, const QString& objectName,
                                               double value) {
    auto* box = new QDoubleSpinBox;
    box->setObjectName(objectName);
    // The spin box clamps what it is given to this range and rounds it to one decimal. A margin of
    // 60 mm passed in is shown and returned as 50, and 12.34 comes back as 12.3.
    box->setRange(0.0, 50.0);
    box->setDecimals(1);
    box->setSuffix(QStringLiteral(" مم"));
    box->setValue(value);
    static_cast<QFormLayout*>(layout())->addRow(label, box);
    return box;
}

QMarginsF PreviewMarginsDialog::margins() const {
    // QMarginsF takes left, top, right, bottom, which is not the order the fields were built in.
    return {m_left->value(), m_top->value(), m_right->value(), m_bottom->value()};
}

} // namespace hirasa::reports
