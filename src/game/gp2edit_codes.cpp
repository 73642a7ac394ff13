/*
 * Builds the captions of GP2Edit sections and checks a text of section codes, both from the
 * section table's entries.
 */
#include "game/gp2edit_codes.h"

namespace velmora::game {

QString gp2EditCaption(const Gp2EditSection& section, int count)
{
    QString caption = QString::fromLatin1(section.caption);
    if (!section.counted)
        return caption;
    return caption + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')');
}

bool isGp2EditCodeRun(const QString& codes)
{
    QString run = codes;
    // "TD CC" becomes six characters, two whole codes; "TDCC" becomes five and fails the length
    // test.
    if (!run.isEmpty() && !run.endsWith(QLatin1Char(' ')))
        run += QLatin1Char(' ');
    if (run.size() % kGp2EditCodeSize != 0)
        return false;
    // Order and repeats are not checked, so "CC TD TD" passes.
    for (qsizetype at = 0; at < run.size(); at += kGp2EditCodeSize) {
        const QStringView code = QStringView(run).mid(at, kGp2EditCodeSize);
        bool known = false;
        for (const Gp2EditSection& section : kGp2EditSections)
            known = known || code == QLatin1String(section.code);
        if (!known)
            return false;
    }
    return true;
}

} // namespace velmora::game
