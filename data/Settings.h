#pragma once

#include <QString>

namespace hirasa {

// Where the database file is and its password. Read from hirasa.ini beside the executable
// ([database] file=, key=), then overridden by HIRASA_DATABASE and HIRASA_DB_KEY.
struct DatabaseSettings {
    QString file;
    QString key;

    static QString defaultIniPath();
    static DatabaseSettings load(const QString& iniPath = defaultIniPath());

    // The file name resolved against the current folder.
    QString resolvedPath() const;
};

} // namespace hirasa
