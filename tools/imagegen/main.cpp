/*
 * Parses one ROOT argument and two options, hands the work to PictureWriter and turns its result
 * into an exit status. The contact sheet comes first and can be combined with either mode; after
 * it the run verifies or writes, not both. A failed write or a difference gives status 1, a wrong
 * number of arguments 2.
 */
#include "picturewriter.h"

#include <QCommandLineParser>
#include <QGuiApplication>

int main(int argc, char *argv[])
{
    // Drawing needs no display; fonts still come from the system.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is loaded by this constructor, so the variable has to be set before it.
    QGuiApplication app(argc, argv);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Draws Parlevo's pictures into the source tree below ROOT: resources/img, the language "
        "flags in locale/translations and the desktop icons in packaging/icons."));
    parser.addHelpOption();
    const QCommandLineOption verifyOption(QStringLiteral("verify"),
        QStringLiteral("Check the pictures below ROOT instead of writing."));
    const QCommandLineOption sheetOption(QStringLiteral("sheet"),
        QStringLiteral("Also write a contact sheet to FILE."), QStringLiteral("FILE"));
    parser.addOption(verifyOption);
    parser.addOption(sheetOption);
    parser.addPositionalArgument(QStringLiteral("ROOT"), QStringLiteral("The repository's root."));
    parser.process(app);

    const QStringList roots = parser.positionalArguments();
    if (roots.size() != 1)
        parser.showHelp(2);
    if (parser.isSet(sheetOption) && !PictureWriter::writeContactSheet(parser.value(sheetOption)))
        return 1;
    // The count is folded to 0 or 1: Unix keeps only the low 8 bits of an exit status, so 256
    // differences would read as success.
    if (parser.isSet(verifyOption))
        return PictureWriter::verify(roots.first()) == 0 ? 0 : 1;
    return PictureWriter::writeAll(roots.first()) ? 0 : 1;
}
