// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "exchange/Sheet.h"

#include <QByteArray>
#include <QString>

namespace hirasa::exchange {

// The encodings CSV files come in here: spreadsheet programs on Arabic Windows save in the
// system's code page, Windows-1256, unless told to use UTF-8; "Unicode text" is UTF-16 with its
// byte-order mark.
enum class TextEncoding { Utf8, Windows1256, Utf16 };

QString encodingName(TextEncoding encoding);

struct CsvFormat {
    TextEncoding encoding = TextEncoding::Utf8;
    QChar separator = u',';
    bool operator==(const CsvFormat&) const = default;
};

// UTF-16 when the bytes start with its byte-order mark; UTF-8 when they start with its mark or
// are valid UTF-8; else Windows-1256 when they read as text in it. A semicolon separator when
// the first record has more semicolons than commas. Throws ExchangeError naming the first bad
// line when the bytes are UTF-8 with a broken sequence or no text in any of these encodings.
CsvFormat detectCsvFormat(const QByteArray& bytes);

// The records of a CSV text: fields separated by `format.separator`, a field in double quotes
// may hold separators, line breaks and doubled quotes. Throws ExchangeError when the file
// exceeds `limits`, is not valid in its encoding (naming the first bad line) or its encoding
// is not available.
Sheet readCsv(const QByteArray& bytes, const CsvFormat& format, const ReadLimits& limits = {});

} // namespace hirasa::exchange
