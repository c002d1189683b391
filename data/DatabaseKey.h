// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace hirasa {

class Connection;

// Changing the password of a database file.
namespace databasekey {

// Why `key` cannot be a password (too short, a control character), or "" when it can.
QString problemWith(const QString& key);

// Gives the open database the password `newKey`: keeps a copy first, re-encrypts the file in
// place, remembers the password in the user's own settings (readable by them only), so that
// removing the program never leaves their file unreadable, and re-encrypts the kept copies so
// they can still be restored. When the password cannot be remembered the file keeps its old
// one. The password is never shown or written anywhere else.
void change(Connection& database, const QString& newKey);

} // namespace databasekey
} // namespace hirasa
