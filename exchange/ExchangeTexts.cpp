#include "exchange/ExchangeTexts.h"

#include <QDir>

namespace hirasa::exchange::texts {

QString cannotOpen(const QString& file, const QString& reason) {
    return QStringLiteral("تعذر فتح الملف %1: %2").arg(QDir::toNativeSeparators(file), reason);
}

QString notAWorkbook() {
    return QStringLiteral("هذا الملف ليس مصنف Excel بصيغة xlsx ولا يمكن استيراده");
}

QString oldExcelFormat() {
    return QStringLiteral(
        "هذا الملف بصيغة Excel القديمة (xls): احفظه بصيغة xlsx أو CSV ثم استورده");
}

QString damagedWorkbook() {
    return QStringLiteral("مصنف Excel هذا تالف أو ناقص ولا يمكن قراءته");
}

QString partTooLarge() {
    return QStringLiteral("الملف أكبر مما يمكن استيراده");
}

QString tooManyRows(int maxRows) {
    return QStringLiteral("في الملف أكثر من %1 سطر، وهذا أكثر مما يمكن استيراده").arg(maxRows);
}

QString emptyFile() {
    return QStringLiteral("الملف فارغ: لا سطر فيه");
}

QString encodingUnavailable(const QString& encoding) {
    return QStringLiteral("الترميز %1 غير متاح على هذا النظام").arg(encoding);
}

QString cannotWrite(const QString& file, const QString& reason) {
    return QStringLiteral("تعذر حفظ الملف %1: %2").arg(QDir::toNativeSeparators(file), reason);
}

QString empty(const QString& title) {
    return QStringLiteral("«%1» فارغ").arg(title);
}

QString tooLong(const QString& title, int maxLength) {
    return QStringLiteral("«%1» أطول من %2 حرفا").arg(title).arg(maxLength);
}

QString controlCharacter(const QString& title) {
    return QStringLiteral("«%1» يحوي حرف تحكم غير مسموح (مثل سطر جديد أو الحرف الصفري)").arg(title);
}

QString notWeekday(const QString& text) {
    return QStringLiteral("«%1» ليس يوما من أيام الأسبوع").arg(text);
}

QString unknownSpecialty(const QString& text) {
    return QStringLiteral("التخصص «%1» لا يطابق أي مادة معروفة").arg(text);
}

// A teachers list brought in before any timetable: no specialty can match yet.
QString noSubjectsYet(const QString& text) {
    return QStringLiteral("التخصص «%1» لا يطابق أي مادة: لا توجد مواد بعد، فأدخل جدول "
                          "الاختبارات أو استورده قبل الأساتذة")
        .arg(text);
}

QString notDate(const QString& title, const QString& text) {
    return QStringLiteral("«%1»: «%2» ليس تاريخا").arg(title, text);
}

QString notNumber(const QString& title, const QString& text) {
    return QStringLiteral("«%1»: «%2» ليس عددا صحيحا").arg(title, text);
}

QString outOfBounds(const QString& title, int value, int minimum, int maximum) {
    return QStringLiteral("«%1»: %2 خارج الحدود، من %3 إلى %4")
        .arg(title)
        .arg(value)
        .arg(minimum)
        .arg(maximum);
}

QString unknownLevel(const QString& text) {
    return QStringLiteral("القسم «%1» غير موجود وليس في الملف عدد أفواجه").arg(text);
}

QString repeated(int line) {
    return QStringLiteral("مكرر، سبق في السطر %1").arg(line);
}

QString sectionsDiffer(int line) {
    return QStringLiteral("عدد الأفواج يخالف ما في السطر %1").arg(line);
}

QString missingColumns(const QStringList& titles) {
    return QStringLiteral("لا عمود في الملف يقابل «%1»").arg(titles.join(QStringLiteral("»، «")));
}

} // namespace hirasa::exchange::texts
