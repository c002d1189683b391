#pragma once

#include <QString>

namespace hirasa {

class Connection;

// Makes a run of statements take effect whole or not at all. Destroyed without commit() (for
// instance by an exception), it rolls everything back. Guards may nest.
class Transaction {
public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();

private:
    Connection& m_connection;
    QString m_name;
    bool m_done = false;
};

} // namespace hirasa
