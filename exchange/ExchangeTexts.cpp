// SPDX-License-Identifier: GPL-3.0-or-later
#include "exchange/ExchangeTexts.h"

#include <QDir>
#include <QFileInfo>

namespace hirasa::exchange::texts {

// Builds the Arabic messages the user reads while a list is imported or exported, each a
// QStringLiteral whose numbered placeholders are filled by QString::arg. File paths pass through
// QDir::toNativeSeparators so they show with the platform's own separators. Many messages pass a
// cell's text through quoted, so a long value from the file cannot swell them. The functions keep
// no state and may be called in any order; cannotOpenToRead builds on cannotOpen, and several row
// messages build on quoted.
QString cannotOpen(const QString& file, const QString& reason) {
    return QStringLiteral("تعذر فتح الملف %1: %2").arg(QDir::toNativeSeparators(file), reason);
}

QString cannotOpenToRead(const QString& file) {
    const QFileInfo info(file);
    // The general reason stays when none of the checks below applies, for instance when the file
    // exists and is readable yet opening it still failed.
    QString reason = QStringLiteral("لا يمكن قراءته");
    // The checks run from the most basic down and the first that holds gives the reason.
    // QFileInfo::exists follows a link, so a link to a missing file reports false for exists but
    // true for isSymLink, and only the second branch catches it.
    if (!info.exists() && !info.isSymLink())
        reason = QStringLiteral("الملف غير موجود");
    else if (!info.exists())
        reason = QStringLiteral("الملف اختصار إلى ملف غير موجود");
    else if (info.isDir())
        reason = QStringLiteral("هذا مجلد وليس ملفا");
    else if (!info.isFile())
        reason = QStringLiteral("ليس ملفا عاديا (جهاز أو أنبوب)");
    else if (!info.isReadable())
        reason = QStringLiteral("لا إذن لك بقراءة الملف");
    return cannotOpen(file, reason);
}

QString notAWorkbook() {
    return QStringLiteral("هذا الملف ليس مصنف Excel بصيغة xlsx ولا جدولا بصيغة ods ولا يمكن "
                          "استيراده");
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

// The limit arrives as a number and is written in by arg, so the message always states the limit
// the reader applied.
QString tooManyRows(int maxRows) {
    return QStringLiteral("في الملف أكثر من %1 سطر، وهذا أكثر مما يمكن استيراده").arg(maxRows);
}

QString emptyFile() {
    return QStringLiteral("الملف فارغ: لا سطر فيه");
}

QString encodingUnavailable(const QString& encoding) {
    return QStringLiteral("الترميز %1 غير متاح على هذا النظام").arg(encoding);
}

// Each chained arg fills the lowest-numbered placeholder still left, so the encoding's name goes
// into %1 and the line into %2.
QString badEncoding(const QString& encoding, int line) {
    return QStringLiteral("الملف ليس بترميز %1 سليم: أول خطأ في السطر %2، فاحفظه من جديد بترميز "
                          "UTF-8 ثم استورده")
        .arg(encoding)
        .arg(line);
}

QString notText(int line) {
    return QStringLiteral("الملف ليس نصا بترميز UTF-8 ولا Windows-1256: فيه حرف لا يقرأ في السطر "
                          "%1")
        .arg(line);
}

QString unknownSheet(const QString& name, const QStringList& names) {
    // The sheet the user asked for is shortened by quoted, while the workbook's own sheet names
    // are listed in full, joined by an Arabic comma.
    return QStringLiteral("لا ورقة «%1» في المصنف؛ أوراقه: %2")
        .arg(quoted(name), names.join(QStringLiteral("، ")));
}

QString headerRowTaken(int line) {
    return QStringLiteral("عناوين الأعمدة من السطر %1").arg(line);
}

QString sheetTaken(const QString& name, int sheets) {
    // Reports which sheet the preview took, out of how many, so the user can tell when a workbook
    // had more than one.
    return QStringLiteral("الورقة «%1» من %2 أوراق في المصنف").arg(name).arg(sheets);
}

QString nameJoined(const QString& surname, const QString& givenName) {
    return QStringLiteral("الاسم الكامل = «%1» ثم «%2»").arg(surname, givenName);
}

QString replaceRemoves(int rows) {
    return QStringLiteral("الاستبدال يحذف %1 سطرا محفوظا ليس في الملف").arg(rows);
}

QString cannotWrite(const QString& file, const QString& reason) {
    return QStringLiteral("تعذر حفظ الملف %1: %2").arg(QDir::toNativeSeparators(file), reason);
}

// Returns the value unchanged up to 80 UTF-16 units. A 100-unit value becomes its first 79 units
// plus an ellipsis, 80 in all. When unit 78 is a high surrogate, the cut moves back one so a
// surrogate pair is never split, and the result is then 79 units.
QString quoted(const QString& value) {
    constexpr qsizetype longest = 80;
    if (value.size() <= longest)
        return value;
    qsizetype cut = longest - 1;
    if (value.at(cut - 1).isHighSurrogate())
        --cut;
    return value.left(cut) + QChar(0x2026);
}

QString empty(const QString& title) {
    return QStringLiteral("«%1» فارغ").arg(title);
}

QString tooLong(const QString& title, int maxLength) {
    return QStringLiteral("«%1» أطول من %2 حرفا").arg(title).arg(maxLength);
}

QString controlCharacter(const QString& title) {
    // Refuses text holding a control character, for example a line break inside a cell or a null
    // character.
    return QStringLiteral("«%1» يحوي حرف تحكم غير مسموح (مثل سطر جديد أو الحرف الصفري)").arg(title);
}

QString notWeekday(const QString& text) {
    return QStringLiteral("«%1» ليس يوما من أيام الأسبوع").arg(quoted(text));
}

QString unknownSpecialty(const QString& text) {
    return QStringLiteral("التخصص «%1» لا يطابق أي مادة معروفة").arg(quoted(text));
}

QString notDate(const QString& title, const QString& text) {
    return QStringLiteral("«%1»: «%2» ليس تاريخا").arg(title, quoted(text));
}

QString notNumber(const QString& title, const QString& text) {
    return QStringLiteral("«%1»: «%2» ليس عددا صحيحا").arg(title, quoted(text));
}

QString outOfBounds(const QString& title, int value, int minimum, int maximum) {
    // Four chained arg calls fill %1 to %4 in order: the title, the value read, then the allowed
    // minimum and maximum.
    return QStringLiteral("«%1»: %2 خارج الحدود، من %3 إلى %4")
        .arg(title)
        .arg(value)
        .arg(minimum)
        .arg(maximum);
}

QString unknownLevel(const QString& text) {
    return QStringLiteral("القسم «%1» غير موجود وليس في الملف عدد أفواجه").arg(quoted(text));
}

QString repeated(int line) {
    return QStringLiteral("مكرر، سبق في السطر %1").arg(line);
}

QString sectionsDiffer(int line) {
    return QStringLiteral("عدد الأفواج يخالف ما في السطر %1").arg(line);
}

QString errorValue(const QString& title, const QString& text) {
    return QStringLiteral("«%1»: الخلية تحمل خطأ حساب «%2» لا قيمة، فصحح الصيغة في الملف")
        .arg(title, quoted(text));
}

QString hiddenRow() {
    return QStringLiteral("سطر مخفي في الملف: لا يستورد إلا إذا اخترت إبقاء الأسطر المخفية");
}

QString partOfNameOnly(const QString& title) {
    return QStringLiteral("«%1» ناقص: لا يحفظ جزء من الاسم وحده").arg(title);
}

QString timeSlotProblem(const QString& title, const QString& text, const QString& reason) {
    return QStringLiteral("«%1»: «%2»: %3").arg(title, quoted(text), reason);
}

QString noExamForSpecialty() {
    return QStringLiteral("لا امتحان في هذه المادة: يحرس كل الامتحانات");
}

QString replaceWithRefusedRows(int refused) {
    return QStringLiteral("لا تستبدل القائمة والملف فيه %1 سطرا مرفوضا: قد تحذف أسطر محفوظة لم "
                          "تقرأ من الملف، فصحح الأسطر المرفوضة أولا")
        .arg(refused);
}

QString missingColumns(const QStringList& titles) {
    // The titles are joined with a closing quote, an Arabic comma and an opening quote, so inside
    // the outer quotes each title gets its own pair: titles A and B become «A»، «B».
    return QStringLiteral("لا عمود في الملف يقابل «%1»").arg(titles.join(QStringLiteral("»، «")));
}

} // namespace hirasa::exchange::texts
