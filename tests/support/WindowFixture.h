#pragma once

#include "data/Dataset.h"
#include "data/Tconn.h"
#include "support/QueryText.h"
#include "support/RecordingInteraction.h"
#include "support/TestDatabase.h"

#include <memory>

namespace hirasa::test {

// A new database with the data module open on it and an interaction recorder, for tests of
// windows and data-aware controls.
struct WindowFixture {
    TestDatabase db;
    std::unique_ptr<Tconn> conn = std::make_unique<Tconn>(db.settings);
    RecordingInteraction ui;

    // Runs SQL of the test's own (seed rows) and reads the standing datasets again.
    void seed(const QString& sql) {
        conn->database().exec(sql);
        for (Dataset* d : {conn->tblClasses, conn->Teachers, conn->QSubject, conn->ABSQuery1,
                           conn->Tabsal, conn->Tabprofil})
            d->refresh();
    }

    // The rows of a query as one text: rows joined by ";", columns by ",", null as "~".
    QString rows(const QString& sql) { return queryText(conn->database(), sql); }
};

} // namespace hirasa::test
