// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/Fonts.h"

#include <QStringList>

namespace hirasa::fonts {

namespace {

// Builds a font from a list of families tried in order. The size is set in pixels.
QFont font(const QStringList& families, int pixelSize, bool bold) {
    QFont f;
    f.setFamilies(families);
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    return f;
}

// Built once and shared by tahoma() and windowDefault(), so both fall back the same way.
const QStringList& tahomaFamilies() {
    static const QStringList families{QStringLiteral("Tahoma"), QStringLiteral("Noto Sans Arabic"),
                                      QStringLiteral("DejaVu Sans")};
    return families;
}

} // namespace

QFont tahoma(int pixelSize, bool bold) {
    return font(tahomaFamilies(), pixelSize, bold);
}

QFont arial(int pixelSize, bool bold) {
    static const QStringList families{QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                                      QStringLiteral("Noto Sans Arabic")};
    return font(families, pixelSize, bold);
}

QFont windowDefault() {
    QFont f;
    f.setFamilies(tahomaFamilies());
    // Set in points, not pixels, unlike tahoma() and arial().
    f.setPointSize(8);
    return f;
}

} // namespace hirasa::fonts
