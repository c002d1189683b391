// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ZipArchive.h"

#include "exchange/ExchangeError.h"
#include "exchange/ExchangeTexts.h"

#include <QFile>
#include <QIODevice>
#include <zip.h>

namespace hirasa::exchange {

namespace {

// One entry inflated on demand. Stops with an error once more than the ceiling comes out,
// whatever the archive claimed.
class EntryDevice : public QIODevice {
public:
    // Opens itself read-only at construction, so the caller can read from the device straight
    // away. It takes `file` over and closes it in the destructor.
    EntryDevice(zip_file_t* file, qint64 maxBytes)
        : m_file(file)
        , m_maxBytes(maxBytes) {
        QIODevice::open(QIODevice::ReadOnly);
    }
    ~EntryDevice() override { zip_fclose(m_file); }

    // Sequential because a zip entry is inflated front to back: the device has no seeking and no
    // known size.
    bool isSequential() const override { return true; }
    bool exceeded() const { return m_exceeded; }

protected:
    // Counts the inflated bytes across all calls. Once the total passes `m_maxBytes`, the call
    // fails and every later call fails as well. For example, with a ceiling of 100 and chunks of
    // 64, the second chunk brings the total to 128, so that read returns -1.
    qint64 readData(char* data, qint64 maxSize) override {
        if (m_exceeded)
            return -1;
        const zip_int64_t n = zip_fread(m_file, data, zip_uint64_t(maxSize));
        if (n < 0) {
            setErrorString(QString::fromUtf8(zip_error_strerror(zip_file_get_error(m_file))));
            return -1;
        }
        m_total += n;
        if (m_total > m_maxBytes) {
            m_exceeded = true;
            setErrorString(texts::partTooLarge());
            return -1;
        }
        return n;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    zip_file_t* m_file;
    qint64 m_maxBytes;
    qint64 m_total = 0;
    bool m_exceeded = false;
};

} // namespace

ZipArchive::ZipArchive(const QString& path) {
    int error = 0;
    // Any failure to open, whatever `error` holds, is reported as the file not being a workbook.
    m_zip = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &error);
    if (!m_zip)
        throw ExchangeError(texts::notAWorkbook());
}

ZipArchive::~ZipArchive() {
    zip_discard(m_zip); // read only: nothing to write back
}

qint64 ZipArchive::locate(const QString& name) const {
    // `ZIP_FL_NOCASE` matches entry names without regard to case.
    return zip_name_locate(m_zip, name.toUtf8().constData(), ZIP_FL_NOCASE);
}

bool ZipArchive::contains(const QString& name) const {
    return locate(name) >= 0;
}

std::unique_ptr<QIODevice> ZipArchive::open(const QString& name, qint64 maxBytes) const {
    const qint64 index = locate(name);
    if (index < 0)
        throw ExchangeError(texts::damagedWorkbook());
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat_index(m_zip, zip_uint64_t(index), 0, &stat) != 0)
        throw ExchangeError(texts::damagedWorkbook());
    // The declared size is checked first when the archive gives one. The declared size need not be
    // true, so `EntryDevice` counts the bytes again while inflating.
    if ((stat.valid & ZIP_STAT_SIZE) && stat.size > zip_uint64_t(maxBytes))
        throw ExchangeError(texts::partTooLarge());
    zip_file_t* file = zip_fopen_index(m_zip, zip_uint64_t(index), 0);
    if (!file)
        throw ExchangeError(texts::damagedWorkbook());
    return std::make_unique<EntryDevice>(file, maxBytes);
}

bool ZipArchive::exceeded(const QIODevice& device) {
    // Any device that `open()` did not create gives false.
    const auto* entry = dynamic_cast<const EntryDevice*>(&device);
    return entry && entry->exceeded();
}

// Reads in 64 KiB chunks until a read returns 0. A negative read is reported as too large when the
// ceiling tripped, and as damaged otherwise.
QByteArray ZipArchive::read(const QString& name, qint64 maxBytes) const {
    const std::unique_ptr<QIODevice> device = open(name, maxBytes);
    QByteArray bytes;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = device->read(buffer, sizeof buffer);
        if (n == 0)
            return bytes;
        if (n < 0)
            throw ExchangeError(exceeded(*device) ? texts::partTooLarge()
                                                  : texts::damagedWorkbook());
        bytes.append(buffer, n);
    }
}

} // namespace hirasa::exchange
