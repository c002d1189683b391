// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/TextMatching.h"

#include "data/Values.h"

namespace hirasa::exchange {

namespace {

constexpr char16_t tatweel = 0x0640;

QChar letterForm(QChar c) {
    switch (c.unicode()) {
    case 0x0622: // alef with madda
    case 0x0623: // alef with hamza above
    case 0x0625: // alef with hamza below
    case 0x0671: // alef wasla
        return QChar(0x0627);
    case 0x0649: // alef maqsura
        return QChar(0x064A);
    default:
        return c;
    }
}

} // namespace

// Tatweel is removed and letter forms are unified before simplified(), which trims and collapses
// whitespace runs to one space; case folding then joins Latin cases, so "  Ali   HASAN " and "ali
// hasan" share a key.
QString matchKey(const QString& text) {
    QString key;
    key.reserve(text.size());
    for (const QChar c : text) {
        if (c != QChar(tatweel))
            key += letterForm(c);
    }
    return key.simplified().toCaseFolded();
}

// Decomposition splits accents and Arabic diacritics into marks, which are neither letters nor
// digits. They are dropped along with spaces and punctuation, so "Café Name" gives "cafename".
QString headerKey(const QString& text) {
    const QString decomposed = matchKey(text).normalized(QString::NormalizationForm_D);
    QString key;
    for (const QChar c : decomposed) {
        if (c.unicode() == 0x0629) // ta marbuta
            key += QChar(0x0647);
        else if (c.isLetterOrNumber())
            key += c;
    }
    return values::plainDigits(key);
}

ListMatcher::ListMatcher(const QStringList& choices) {
    for (const QString& choice : choices)
        add(choice);
}

// Skipping exact duplicates keeps one choice from appearing twice under its key, which would make
// match() see two candidates and return nothing.
void ListMatcher::add(const QString& choice) {
    if (m_exact.contains(choice))
        return;
    m_exact.insert(choice);
    m_byKey[matchKey(choice)] << choice;
}

// Choices "Ali" and "ALI" share the key "ali": typed "Ali " matches exactly, but typed "ali" is
// refused as ambiguous.
std::optional<QString> ListMatcher::match(const QString& text) const {
    const QString trimmed = text.trimmed();
    if (m_exact.contains(trimmed))
        return trimmed;
    const QStringList candidates = m_byKey.value(matchKey(text));
    if (candidates.size() == 1)
        return candidates.first();
    return std::nullopt;
}

} // namespace hirasa::exchange
