#pragma once

#include "reports/PreparedReport.h"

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

// Gives every page `margins` and moves its contents with them: down by as much as the top
// margin grows, and sideways by as much as the middle of the space between the side margins
// moves, since the templates centre their tables and titles in that space.
void moveToMargins(PreparedReport& report, const QMarginsF& margins);

} // namespace hirasa::reports
