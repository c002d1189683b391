// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QSet>
#include <QStringList>

#include <optional>

namespace hirasa::exchange {

// The form in which a typed value is compared with a list: surrounding blanks, runs of inner
// blanks and tatweel ignored, alef with hamza or madda read as bare alef, alef maqsura as ya,
// Latin letters in one case.
QString matchKey(const QString& text);

// The form in which a column header is compared with the headers users write: the match key
// with ta marbuta read as ha, accents and diacritics dropped, letters and digits only.
QString headerKey(const QString& text);

// Finds a typed value in a list of choices: the choice equal to it after trimming, else the one
// choice equal to it by matchKey. Several such choices, or none, match nothing: a value is
// never guessed.
class ListMatcher {
public:
    ListMatcher() = default;
    explicit ListMatcher(const QStringList& choices);

    void add(const QString& choice);
    std::optional<QString> match(const QString& text) const;
    bool isEmpty() const { return m_exact.isEmpty(); }

private:
    QSet<QString> m_exact;
    QHash<QString, QStringList> m_byKey;
};

} // namespace hirasa::exchange
