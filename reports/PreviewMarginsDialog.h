// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QMarginsF>

class QDoubleSpinBox;

namespace hirasa::reports {

// Asks for the four page margins in millimetres.
class PreviewMarginsDialog : public QDialog {
    Q_OBJECT
public:
    PreviewMarginsDialog(const QMarginsF& margins, QWidget* parent = nullptr);

    QMarginsF margins() const;

private:
    QDoubleSpinBox* addField(const QString& label, const QString& objectName, double value);

    QDoubleSpinBox* m_right;
    QDoubleSpinBox* m_left;
    QDoubleSpinBox* m_top;
    QDoubleSpinBox* m_bottom;
};

} // namespace hirasa::reports
