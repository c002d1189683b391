#include "data/Transaction.h"

#include "data/Connection.h"

#include <atomic>

namespace hirasa {

namespace {
std::atomic<int> savepointCounter{0};
}

// Savepoints rather than BEGIN, so that a guard inside another guard nests instead of failing.
Transaction::Transaction(Connection& connection)
    : m_connection(connection)
    , m_name(QStringLiteral("hirasa_tx_%1").arg(++savepointCounter)) {
    m_connection.exec(QStringLiteral("SAVEPOINT %1").arg(m_name));
}

Transaction::~Transaction() {
    if (m_done)
        return;
    try {
        m_connection.exec(QStringLiteral("ROLLBACK TO %1").arg(m_name));
        m_connection.exec(QStringLiteral("RELEASE %1").arg(m_name));
    } catch (...) {
        // Nothing sensible is left to do while unwinding; the engine has already rolled back
        // when the connection itself failed.
    }
}

void Transaction::commit() {
    m_connection.exec(QStringLiteral("RELEASE %1").arg(m_name));
    m_done = true;
}

} // namespace hirasa
