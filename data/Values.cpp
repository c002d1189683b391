#include "data/Values.h"

#include <QLocale>

namespace hirasa::values {

QDate zeroDate() {
    return QDate(1899, 12, 30);
}

int toInt(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return 0;
    bool ok = false;
    const int i = v.toInt(&ok);
    return ok ? i : 0;
}

QString toText(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return QString();
    return v.toString();
}

QDate toDate(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return zeroDate();
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().isValid() ? v.toDate() : zeroDate();
    const QDate d = dateFromStorage(v.toString());
    return d.isValid() ? d : zeroDate();
}

bool toBool(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return false;
    if (v.typeId() == QMetaType::QString)
        return v.toString() != QLatin1String("0") && !v.toString().isEmpty();
    return v.toBool();
}

QString dateToStorage(const QDate& d) {
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QDate dateFromStorage(const QString& s) {
    return QDate::fromString(s.left(10), QStringLiteral("yyyy-MM-dd"));
}

QString shortDateFormat() {
    return QLocale().dateFormat(QLocale::ShortFormat);
}

QString formatShortDate(const QDate& d) {
    // A two-digit year in the system's format would make 1899 and 1999 look alike; show four.
    QString f = shortDateFormat();
    if (!f.contains(QLatin1String("yyyy")))
        f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return QLocale().toString(d, f);
}

QDate parseShortDate(const QString& text) {
    const QString t = text.trimmed();
    QString f = shortDateFormat();
    QDate d = QLocale().toDate(t, f);
    if (!d.isValid() && !f.contains(QLatin1String("yyyy"))) {
        f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
        d = QLocale().toDate(t, f);
    }
    if (!d.isValid())
        d = QDate::fromString(t, Qt::ISODate);
    if (!d.isValid())
        d = QDate::fromString(t, QStringLiteral("yyyy/MM/dd"));
    return d;
}

} // namespace hirasa::values
