// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QIODevice;
typedef struct zip zip_t;

namespace hirasa::exchange {

// A zip file opened for reading. Every entry is read with a ceiling on its uncompressed size,
// checked against the size the archive declares and again while inflating, so a zip bomb is
// refused instead of filling memory.
class ZipArchive {
public:
    // Throws ExchangeError when `path` is not a zip archive.
    explicit ZipArchive(const QString& path);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool contains(const QString& name) const;
    // The whole entry. Throws ExchangeError when it is missing, damaged or above `maxBytes`.
    QByteArray read(const QString& name, qint64 maxBytes) const;
    // The entry as a sequential device for streaming; reading fails past `maxBytes`, which
    // `exceeded()` then tells. Throws ExchangeError when the entry is missing or too large.
    std::unique_ptr<QIODevice> open(const QString& name, qint64 maxBytes) const;
    static bool exceeded(const QIODevice& device);

private:
    qint64 locate(const QString& name) const; // -1 when absent

    zip_t* m_zip = nullptr;
};

} // namespace hirasa::exchange
