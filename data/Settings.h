// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace hirasa {

// Where the database file is and its password. Read from the settings file ([database] file=,
// key=); the file the user chose at an earlier start and the password the user set (the
// user's own settings, "Hirasa/Hirasa") come before the settings file's, and HIRASA_DATABASE
// and HIRASA_DB_KEY override both.
struct DatabaseSettings {
    QString file;
    QString key;

    // hirasa.ini beside the executable when there is one (the build folder, a copied program),
    // else the installed program's settings file (/etc/hirasa/hirasa.ini on Linux).
    static QString defaultIniPath();
    static QString chooseIniPath(const QString& besideProgram, const QString& installed);
    static DatabaseSettings load(const QString& iniPath = defaultIniPath());

    // The user's own folder for the program's data, the same for hirasa and hirasa-cli.
    static QString dataFolder();

    // The full path of the file: "{data}" stands for dataFolder(), and a relative name is
    // resolved against the current folder. When the name uses "{data}", the file's folder is
    // created if missing (its owner's only), so a new user's database can be made there.
    QString resolvedPath() const;
    // Whether the name uses "{data}": the file belongs in the user's own data folder.
    bool inDataFolder() const;

    // Remembers `path` as the user's database file for the next starts.
    static void rememberFile(const QString& path);
    // Remembers `key` as the password of the user's database files, in the user's own settings,
    // which only they can read; it comes before the settings file's. Throws a DatabaseError
    // when it cannot be written.
    static void rememberKey(const QString& key);
};

} // namespace hirasa
