// Random bytes as the settings file: loading must never crash, and whatever every key reads
// before a save must read the same after saving and loading the file again.
#include "config/configkey.h"
#include "config/configstore.h"

#include <QCoreApplication>
#include <QDir>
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

    QDir().mkpath(dir.filePath(QStringLiteral("config")));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        std::abort();
    file.write(reinterpret_cast<const char *>(data), qint64(size));
    file.close();

    ConfigStore before;
    before.setFilePath(path);
    before.load();
    const QStringList valuesBefore = readAll(before, names);
    if (!before.save())
        std::abort();

    ConfigStore after;
    after.setFilePath(path);
    after.load();
    if (readAll(after, names) != valuesBefore)
        std::abort();
    return 0;
}
