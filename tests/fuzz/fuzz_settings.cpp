// Random bytes as the settings file: loading must never crash; a file that is refused is kept
// aside; the save that follows must succeed and write a file that reads back within the limits,
// and whatever every key reads before the save must read the same after loading the file again.
#include "base/applog.h"
#include "config/configkey.h"
#include "config/configstore.h"
#include "config/settingsfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

QStringList allNames()
{
    QStringList names;
    for (int key = 0; key <= 30; ++key) {
        const QString name = ConfigKeys::name(key);
        if (!name.isEmpty())
            names.append(name);
    }
    names << ConfigKeys::supportUsHint() << ConfigKeys::showTrayiconHint()
          << QStringLiteral("Window") << QStringLiteral("Misc") << QStringLiteral("A.B.C");
    return names;
}

QStringList readAll(const ConfigStore &store, const QStringList &names)
{
    QStringList values;
    for (const QString &name : names)
        values.append(store.getValue(name, QStringLiteral("<absent>")).toString());
    return values;
}

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static int argc = 1;
    static char arg0[] = "fuzz_settings";
    static char *argv[] = { arg0, nullptr };
    static QCoreApplication app(argc, argv);
    static QTemporaryDir dir;
    static const QStringList names = allNames();
    QDir::setCurrent(dir.path());
    const QString path = dir.filePath(QStringLiteral("config/global.xml"));
    const QString keptPath = path + QStringLiteral(".bad");

    QDir().mkpath(dir.filePath(QStringLiteral("config")));
    QFile::remove(keptPath);
    const QByteArray input(reinterpret_cast<const char *>(data), qsizetype(size));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(input);
    file.close();

    ConfigStore before;
    before.setFilePath(path);
    before.load();
    // A refused file is kept byte for byte; an accepted one is left where it is.
    const bool refused = !before.takeNotices().isEmpty();
    if (refused && fileBytes(keptPath) != input)
        std::abort();
    if (!refused && QFile::exists(keptPath))
        std::abort();
    const QStringList valuesBefore = readAll(before, names);
    if (!before.save())
        std::abort();

    // What was saved of whatever was loaded parses again, as the next start reads it.
    QDomDocument saved;
    if (!SettingsFile::parse(fileBytes(path), &saved).isEmpty()
        || saved.documentElement().tagName() != QLatin1String("Settings"))
        std::abort();

    ConfigStore after;
    after.setFilePath(path);
    after.load();
    if (!after.takeNotices().isEmpty() || readAll(after, names) != valuesBefore)
        std::abort();
    AppLog::instance()->clearPending();
    return 0;
}
