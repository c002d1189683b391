// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace hirasa {

class Connection;

// Makes a run of statements take effect whole or not at all. Destroyed without commit() (for
// instance by an exception), it rolls everything back. Guards may nest. The outermost guard
// holds the file's write lock from its start, waiting for another writer as long as a
// statement does (Connection::busyTimeoutMs).
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Connection& m_connection;
    bool m_outermost;
    QString m_name;
    bool m_done = false;
};

} // namespace hirasa
