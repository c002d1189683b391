#pragma once

#include "data/Interaction.h"
#include "reports/Reports.h"

#include <QDate>
#include <QWidget>
#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QToolButton;

namespace hirasa {

class DataGrid;
class MessageBoxInteraction;
class Tconn;

// The main window: the school's header, the column of the nine commands, the wait picture and
// the grid of all invigilation assignments. It is the hub from which every other window, the
// distribution and the reports are reached, and it carries the scheduling operations that the
// other windows call back into.
class TMainForm : public QWidget {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // Binds the header and the grid to the data module's datasets; the commands work on it.
    void bindData(Tconn& conn);
    // Who shows messages and questions (message boxes by default).
    void setInteraction(Interaction& interaction);

    // Scheduling operations, run on the bound data module.
    void PopulatePapersTable();
    void DistributeFairly();
    bool IsTeacherBusy(int teacherId, const QString& timeSlot, const QDate& examDate);
    static QString GetDayName(const QDate& date);

    // The commands of the button column, top to bottom.
    void SpeedButton7Click();
    void btnDistributeClick();
    void SpeedButton2Click();
    void SpeedButton1Click();
    void SpeedButton4Click();
    void SpeedButton6Click();
    void SpeedButton8Click();
    void SpeedButton3Click();
    void SpeedButton5Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // Forwards to the chosen interaction and shows the window's busy state while work runs.
    class WindowInteraction : public Interaction {
    public:
        explicit WindowInteraction(TMainForm& form)
            : m_form(form) {}
        void inform(const QString& text) override;
        bool confirm(const QString& title, const QString& text) override;
        void processEvents() override;
        void setBusy(bool busy) override;

    private:
        TMainForm& m_form;
    };

    QFrame* buildHeader();
    QFrame* buildFooter();
    QFrame* buildButtonColumn();
    void buildGrid();
    QToolButton* addCommand(const char* name, const QString& caption, const QString& iconName,
                            void (TMainForm::*handler)());
    void runCommand(void (TMainForm::*handler)());
    void showBusy(bool busy);
    void showProfile();
    void showReport(reports::ReportKind kind);
    Tconn& data() const;

    Tconn* m_conn = nullptr;
    std::unique_ptr<MessageBoxInteraction> m_messageBoxes;
    Interaction* m_messages = nullptr;
    WindowInteraction m_interaction{*this};
    bool m_busy = false;

    QFrame* Panel1 = nullptr;
    QLabel* DBText1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* DBText2 = nullptr;
    QLabel* Label2 = nullptr;
    QFrame* Panel2 = nullptr;
    QList<QToolButton*> m_commands;
    QLabel* Image1 = nullptr;
    QFrame* Panel3 = nullptr;
    DataGrid* SMDBGrid1 = nullptr;
};

} // namespace hirasa
