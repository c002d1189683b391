#pragma once

#include <QString>
#include <stdexcept>

namespace hirasa {

// Every failure of the data store: the engine's own text, or a message of ours that names
// the field or table at fault. Callers show what() to the user as it stands.
class DatabaseError : public std::runtime_error {
public:
    explicit DatabaseError(const QString& message)
        : std::runtime_error(message.toStdString())
        , m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

} // namespace hirasa
