#pragma once

#include <QString>
#include <stdexcept>

namespace tavistra {

// A failure that stops the current command. The UI shows its message in an error box.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const noexcept { return m_message; }

private:
    QString m_message;
};

} // namespace tavistra
