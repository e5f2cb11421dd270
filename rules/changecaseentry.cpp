/*
 * Rewrites the letter case of a name: applyTo sets the extension aside, converts the rest in one
 * mode and joins the two again. The mode flags are tested in a fixed order, and lowerCase starts
 * out true, so choosing another mode means clearing it as well.
 */
#include "rules/changecaseentry.h"

#include <QChar>
#include <QCoreApplication>

std::unique_ptr<RuleEntry> ChangeCaseEntry::clone() const
{
    return std::make_unique<ChangeCaseEntry>(*this);
}

QString ChangeCaseEntry::upperFirstLetters(const QString &text)
{
    QString result;
    result.reserve(text.size());
    bool afterLetter = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t code = text.at(i).unicode();
        // A pair is read as one code point and uses up both units; half a pair on its own goes
        // through as a single unit.
        if (QChar::isHighSurrogate(code) && i + 1 < text.size()
            && text.at(i + 1).isLowSurrogate()) {
            code = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        if (!afterLetter)
            code = QChar::toUpper(code);
        // Digits and apostrophes end a word too: "2nd don't" becomes "2Nd Don'T".
        afterLetter = QChar::isLetter(code);
        result.append(QStringView(QChar::fromUcs4(code)));
    }
    return result;
}

QString ChangeCaseEntry::applyTo(QString name) const
{
    QString extension;
    if (ignoreExtension) {
        // Only the last dot counts: "A.TAR.GZ" in lower case gives "a.tar.GZ", and ".Profile" is
        // all extension and stays unchanged.
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0) {
            extension = name.mid(dot);
            name.truncate(dot);
        }
    }
    if (firstLetters)
        name = upperFirstLetters(name);
    else if (lowerCase)
        name = name.toLower();
    else if (upperCase)
        name = name.toUpper();
    return name + extension;
}

QString ChangeCaseEntry::describe() const
{
    if (lowerCase)
        return QCoreApplication::translate("Rules", "Lowercase letters");
    if (upperCase)
        return QCoreApplication::translate("Rules", "Uppercase letters");
    return QCoreApplication::translate("Rules", "Uppercase first letter of each word");
}
