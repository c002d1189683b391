// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <stdexcept>

namespace hirasa {

// Every failure of the data store: the engine's own text, or a message of ours that names
// the field or table at fault. Callers show what() to the user as it stands. A failure of the
// engine may carry its result code, so that callers can tell what kind of failure it was.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message, int engineCode = 0)
        : std::runtime_error(message.toStdString())
        , m_message(message)
        , m_engineCode(engineCode) {}
    const QString& message() const { return m_message; }
    int engineCode() const { return m_engineCode; }

private:
    QString m_message;
    int m_engineCode;
};

} // namespace hirasa
