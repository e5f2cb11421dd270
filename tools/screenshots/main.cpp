/*
 * Runs one screenshot session and reports the outcome as an exit status. The arguments are checked
 * first, then the home folder, and only after both is the session created, given the output folder
 * and the optional catalogue folder. Status 2 means a wrong number of arguments or an unsuitable
 * home, 1 a session that failed or threw a message.
 */
#include "screenshotsession.h"

#include "app/application.h"

#include <QCommandLineParser>
#include <QDir>

#include <cstdio>

namespace {

// The session writes settings, a data directory and sample files into the home folder, so it
// runs only with a throw-away one below the temporary folder.
bool homeIsThrowAway()
{
    // Both paths have symbolic links resolved, so a link below the temporary folder that leads
    // elsewhere is refused. The added slash keeps /tmpdata from counting as below /tmp.
    const QString home = QDir::home().canonicalPath();
    const QString temp = QDir::temp().canonicalPath();
    return !home.isEmpty() && home != temp && home.startsWith(temp + QLatin1Char('/'));
}

} // namespace

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    Application::setIdentity();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Runs a short session with Parlevo's main window and dialogs and writes their pictures "
        "into OUTDIR. Needs an X display and HOME below the temporary folder; "
        "tools/make-screenshots.sh provides both."));
    parser.addHelpOption();
    const QCommandLineOption localeOption(QStringLiteral("locale"),
        QStringLiteral("List the language catalogues of DIR."), QStringLiteral("DIR"));
    parser.addOption(localeOption);
    parser.addPositionalArgument(
        QStringLiteral("OUTDIR"), QStringLiteral("Where the pictures go."));
    parser.process(app);
    const QStringList outputs = parser.positionalArguments();
    if (outputs.size() != 1)
        parser.showHelp(2);
    if (!homeIsThrowAway()) {
        std::fprintf(stderr, "parlevo-screenshots: HOME must be a folder below %s\n",
            qPrintable(QDir::tempPath()));
        return 2;
    }

    try {
        ScreenshotSession session(outputs.first(), parser.value(localeOption));
        return session.run() ? 0 : 1;
    } catch (const char *message) {
        // Only C strings are caught here; a null one gets a general text, since printing it with
        // %s would be undefined.
        std::fprintf(stderr, "parlevo-screenshots: %s\n", message ? message : "start-up failed");
        return 1;
    }
}
