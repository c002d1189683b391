// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/OutputTarget.h"

#include "data/DatabaseBackup.h"
#include "data/DatabaseError.h"

#include <QDir>
#include <QFileInfo>

#include <filesystem>
#include <mutex>
#include <vector>

namespace hirasa {

namespace {

namespace fs = std::filesystem;

struct OpenDatabase {
    fs::path file;         // absolute, as it was opened
    fs::path canonical;    // with every link resolved, as it was when opened
    fs::path backupFolder; // where copies of it are kept (backup::folderFor)
    int openings = 0;
};

std::mutex registryMutex;
std::vector<OpenDatabase>& registry() {
    static std::vector<OpenDatabase> databases;
    return databases;
}

fs::path toPath(const QString& path) {
    return fs::path(path.toStdU16String());
}

fs::path absolute(const QString& path) {
    return toPath(QFileInfo(path).absoluteFilePath());
}

fs::path resolved(const fs::path& p) {
    std::error_code ec;
    const fs::path r = fs::weakly_canonical(p, ec);
    return ec ? p.lexically_normal() : r;
}

// The same file or folder: one identity (device and inode), or one resolved path.
bool same(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return fs::equivalent(a, b, ec) || resolved(a) == resolved(b);
}

// Where a write to `p` lands: a symbolic link is followed (the file it names is replaced), also
// when that file does not exist yet.
fs::path landingPlace(const fs::path& p) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(p, ec)))
        return resolved(p);
    const fs::path target = fs::read_symlink(p, ec);
    if (ec)
        return resolved(p);
    return resolved(target.is_absolute() ? target : p.parent_path() / target);
}

// The engine's companion files of a database (its rollback journal, write-ahead log and shared
// memory index): replacing one while the database is open can corrupt it or lose a transaction.
bool isCompanionOf(const fs::path& target, const fs::path& landing, const OpenDatabase& open) {
    for (const char* suffix : databaseCompanionSuffixes) {
        fs::path file = open.file, canonical = open.canonical;
        file += suffix;
        canonical += suffix;
        if (same(target, file) || landing == canonical)
            return true;
    }
    return false;
}

bool isInside(const fs::path& p, const fs::path& folder) {
    for (fs::path dir = p.parent_path(); !dir.empty(); dir = dir.parent_path()) {
        if (same(dir, folder))
            return true;
        if (dir == dir.parent_path())
            break;
    }
    return false;
}

[[noreturn]] void refuse(const QString& path, const QString& reason) {
    throw DatabaseError(
        QStringLiteral("لا يمكن الكتابة في %1: %2").arg(QDir::toNativeSeparators(path), reason));
}

} // namespace

void registerOpenDatabase(const QString& path) {
    const fs::path absoluteFile = absolute(path);
    const std::lock_guard lock(registryMutex);
    for (OpenDatabase& open : registry()) {
        if (open.file == absoluteFile) {
            ++open.openings;
            return;
        }
    }
    registry().push_back(
        {absoluteFile, resolved(absoluteFile), toPath(backup::folderFor(path)), 1});
}

void unregisterOpenDatabase(const QString& path) {
    const fs::path absoluteFile = absolute(path);
    const std::lock_guard lock(registryMutex);
    std::vector<OpenDatabase>& open = registry();
    for (auto it = open.begin(); it != open.end(); ++it) {
        if (it->file == absoluteFile) {
            if (--it->openings == 0)
                open.erase(it);
            return;
        }
    }
}

void checkOutputTarget(const QString& path) {
    const fs::path target = absolute(path);
    std::error_code ec;
    const fs::file_status status = fs::status(target, ec);
    if (fs::is_directory(status))
        refuse(path, QStringLiteral("هذا مجلد وليس ملفا."));
    if (fs::exists(status) && !fs::is_regular_file(status))
        refuse(path, QStringLiteral("هذا ليس ملفا عاديا."));

    const fs::path landing = landingPlace(target);
    const std::lock_guard lock(registryMutex);
    for (const OpenDatabase& open : registry()) {
        if (same(target, open.file) || same(target, open.canonical) || landing == open.canonical)
            refuse(path, QStringLiteral("هذا ملف قاعدة البيانات المفتوحة."));
        if (isCompanionOf(target, landing, open))
            refuse(path, QStringLiteral("هذا ملف مرافق لقاعدة البيانات المفتوحة يستعمله محركها."));
        if (isInside(landing, open.backupFolder) || isInside(target, open.backupFolder))
            refuse(path, QStringLiteral("هذا داخل مجلد النسخ الاحتياطية لقاعدة البيانات."));
    }
}

} // namespace hirasa
