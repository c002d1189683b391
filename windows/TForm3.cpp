/*
 * Builds the room allocation window: a grid of class names with their rooms over Tabsal and a save
 * button. Opening refreshes Tabsal first. Saving commits any open grid editor, posts the current
 * row and runs copyRoomsIntoExams through the shared QryUpdate. It then refreshes ABSQuery1 and
 * closes the window with accept. The window stays open if the commit refuses.
 */
#include "windows/TForm3.h"

#include "data/Dataset.h"
#include "data/SqlCatalogue.h"
#include "data/Tconn.h"
#include "windows/DataGrid.h"
#include "windows/Fonts.h"
#include "windows/FormStyle.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace hirasa {

TForm3::TForm3(Tconn& conn, Interaction& interaction, QWidget* owner)
    : QDialog(owner)
    , m_conn(conn)
    , m_guard(interaction) {
    setObjectName(QStringLiteral("Form3"));
    setLayoutDirection(Qt::RightToLeft);
    style::setUpDialog(*this, QStringLiteral("تخصيص الحجرات"), QSize(645, 602));
    style::keepOpenOnEscape(*this);

    // The rebuild rewrites the mapping behind the dataset's back.
    m_conn.Tabsal->refresh();

    SpeedButton5 =
        style::speedButton(this, QStringLiteral("SpeedButton5"), QStringLiteral("حفظ البيانات"),
                           QStringLiteral("send"), QSize(195, 59));
    SpeedButton5->setFont(fonts::tahoma(19));

    SMDBGrid1 = new DataGrid(this);
    SMDBGrid1->setObjectName(QStringLiteral("SMDBGrid1"));
    SMDBGrid1->setFixedHeight(537);
    SMDBGrid1->bind(*m_conn.Tabsal,
                    {{QStringLiteral("ClassName"), QStringLiteral("القسم"), 300},
                     {QStringLiteral("RoomID"), QStringLiteral("الحجرة"), 181, Qt::AlignCenter}},
                    interaction);

    auto* top = new QHBoxLayout;
    top->addStretch();
    top->addWidget(SpeedButton5); // the far end of a right-to-left row: the top left corner
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 3, 0, 0);
    layout->setSpacing(3);
    layout->addLayout(top);
    layout->addWidget(SMDBGrid1);

    connect(SpeedButton5, &QToolButton::clicked, this, &TForm3::save);
}

void TForm3::showModal(Tconn& conn, Interaction& interaction, QWidget* owner) {
    TForm3 form(conn, interaction, owner);
    form.exec();
}

void TForm3::save() {
    m_guard.run([this] {
        // A refused commit returns before anything is posted, and the window stays open for
        // correction.
        if (!SMDBGrid1->commitEditor())
            return;
        // Editing an empty mapping starts nothing, so no blank row is stored.
        m_conn.Tabsal->edit();
        m_conn.Tabsal->post();
        UpdateQuery& query = m_conn.QryUpdate;
        // QryUpdate is shared through the connection, so it is closed and cleared before new SQL
        // is set on it. It is closed again after running, so later users find it idle.
        query.close();
        query.clear();
        query.setSql(QString::fromUtf8(sql::copyRoomsIntoExams));
        query.execute();
        query.close();
        // ABSQuery1 is refreshed after the copy so that it reads the rows as they now stand.
        m_conn.ABSQuery1->refresh();
        // Reached only when every step above returned, so the window closes only after a complete
        // save.
        accept();
    });
}

} // namespace hirasa
