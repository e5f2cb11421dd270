/*
 * Finds the translation catalogues, lists them as languages and installs the chosen one together
 * with Qt's own. loadLanguages() settles the folder and rebuilds the list; scanFolder() adds an
 * entry per catalogue and passes the stored code, once it turns up, to setLanguage(), which saves
 * it and swaps both translators. The lookups and fillList() read that same list, so they come
 * after a load. installSystemLanguage() stands apart: it needs neither the list nor the settings
 * and works on the caller's translators.
 */
#include "locale/languagemanager.h"

#include "base/appinfo.h"
#include "config/configstore.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QTreeWidget>

#include <algorithm>

namespace {

LanguageManager *self = nullptr;

// "parlevo-de_DE.qm" gives "de_DE": the extension goes, then everything up to the first "-".
QString codeFromFileName(const QString &fileName)
{
    QString code = fileName.left(fileName.lastIndexOf(QLatin1Char('.')));
    const qsizetype dash = code.indexOf(QLatin1Char('-'));
    // Only the first dash cuts, so "parlevo-sr-Latn.qm" gives "sr-Latn"; a name without a dash
    // stays whole, as "fr.qm" gives "fr".
    if (dash >= 0)
        code.remove(0, dash + 1);
    return code;
}

QString storedLanguage()
{
    return ConfigStore::instance()->get(MiscLanguage).toString();
}

} // namespace

LanguageManager::LanguageManager()
    : translator(std::make_unique<QTranslator>())
    , qtTranslator(std::make_unique<QTranslator>())
{ }

// The translator removes itself from the application when it is deleted.
LanguageManager::~LanguageManager() = default;

LanguageManager *LanguageManager::instance()
{
    if (!self)
        self = new LanguageManager;
    return self;
}

void LanguageManager::destroyInstance()
{
    delete self;
    // Without this, a second call would delete the same object again. A later instance() builds a
    // new manager, whose list is empty until loadLanguages().
    self = nullptr;
}

void LanguageManager::loadLanguages()
{
    loadLanguages(catalogueFolder());
}

QString LanguageManager::catalogueFolder()
{
    // Beside the program (a build tree or a portable copy), else where an installation put the
    // catalogues: relative to the program first, so a moved prefix still finds them.
    const QString programDir = QCoreApplication::applicationDirPath();
    const QString candidates[] = { programDir + QStringLiteral("/locale"),
        programDir + QStringLiteral("/../share/parlevo/locale"), AppInfo::installedLocaleDir() };
    for (const QString &folder : candidates) {
        if (QFileInfo(folder).isDir())
            return QDir::cleanPath(folder);
    }
    // None of the three exists: the caller still gets a path, and loadLanguages() finds that it is
    // no folder and stops at English.
    return candidates[0];
}

void LanguageManager::installSystemLanguage(QTranslator &own, QTranslator &qt)
{
    const QLocale system = QLocale::system();
    if (system.language() == QLocale::English || system.language() == QLocale::C)
        return;
    // The catalogue of the locale itself, else the first of its language (de_AT takes de_DE).
    const QDir folder(catalogueFolder());
    QString file = QStringLiteral("parlevo-%1.qm").arg(system.name());
    if (!folder.exists(file)) {
        // Sorting by name makes the pick repeatable: for de_AT with only de_CH and de_DE present,
        // de_CH is taken.
        const QStringList sameLanguage = folder.entryList(
            { QStringLiteral("parlevo-%1_*.qm").arg(QLocale::languageToCode(system.language())) },
            QDir::Files, QDir::Name);
        if (sameLanguage.isEmpty())
            return;
        file = sameLanguage.first();
    }
    if (qt.load(system, QStringLiteral("qtbase"), QStringLiteral("_"),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(&qt);
    if (own.load(folder.filePath(file)))
        QCoreApplication::installTranslator(&own);
}

void LanguageManager::loadLanguages(const QString &folder)
{
    localeDir = folder;
    // Starting over keeps a second load from doubling the entries; pointers handed out by
    // findLanguage() are invalid from here on.
    languages.clear();
    languages.append({ QStringLiteral("English"), QStringLiteral("United Kingdom"), QString(),
        QStringLiteral(":/img/lang_en.png"), QStringLiteral("en_UK") });
    if (!QFileInfo(localeDir).isDir())
        return;
    scanFolder();
    // Delivers pending events before returning, such as the LanguageChange ones a newly installed
    // catalogue causes. Other queued handlers can run inside this call too.
    QCoreApplication::processEvents();
}

void LanguageManager::scanFolder()
{
    const QStringList names = QDir(localeDir).entryList(
        { QStringLiteral("*.qm") }, QDir::NoFilter, QDir::Name | QDir::IgnoreCase);
    const QString stored = storedLanguage();
    for (const QString &name : names) {
        const QString code = codeFromFileName(name);
        const QLocale locale(code);
        languages.append({ QLocale::languageToString(locale.language()),
            QLocale::territoryToString(locale.territory()), name,
            QStringLiteral("%1/%2.png").arg(localeDir, code), code });
        // The entry has to be in the list by now, because setLanguage() looks the code up there.
        // If no catalogue has the stored code, the setting stays as it is.
        if (stored == code)
            setLanguage(code);
    }
}

void LanguageManager::fillList(QTreeWidget *tree) const
{
    qsizetype longestName = 0;
    for (const LanguageEntry &entry : languages) {
        auto *item = new QTreeWidgetItem(tree);
        // A missing picture would still make a non-null icon and take the icon's space.
        if (QFileInfo::exists(entry.iconPath))
            item->setIcon(0, QIcon(entry.iconPath));
        item->setText(0, entry.code);
        item->setText(1, entry.languageName);
        item->setText(2, entry.countryName);
        longestName = std::max(longestName, entry.languageName.size());
    }
    tree->setColumnWidth(0, int(longestName + 4) * tree->font().pointSize());

    const Qt::MatchFlags exactly = Qt::MatchExactly | Qt::MatchCaseSensitive;
    QList<QTreeWidgetItem *> rows = tree->findItems(storedLanguage(), exactly, 0);
    if (rows.isEmpty())
        rows = tree->findItems(QStringLiteral("English"), exactly, 1);
    if (!rows.isEmpty())
        tree->setCurrentItem(rows.first());
}

void LanguageManager::setLanguage(const QString &code)
{
    // Saved before the catalogue is looked at, so a code stays the stored language even when its
    // catalogue turns out not to load.
    ConfigStore::instance()->set(MiscLanguage, code);
    // Both go before any of the returns below, which is what leaves the interface in English
    // there. Removing a translator that is not installed does nothing.
    QCoreApplication::removeTranslator(translator.get());
    QCoreApplication::removeTranslator(qtTranslator.get());
    if (code == QLatin1String("en_EN"))
        return;
    const LanguageEntry *entry = findLanguage(code);
    // The built-in English entry has no catalogue.
    if (!entry || entry->fileName.isEmpty())
        return;
    // Checked first, because the translator would otherwise fall back to shorter names.
    const QString path = QStringLiteral("%1/%2").arg(localeDir, entry->fileName);
    if (!QFileInfo(path).isFile() || !translator->load(path)) {
        qDebug() << "language catalogue not loaded:" << path;
        return;
    }
    // Installed first, so the program's own catalogue, installed after it, is asked first.
    const QString qtFolder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Here the fallback to shorter names is useful: for de_DE, Qt tries qtbase_de_DE and can
    // settle for qtbase_de.
    if (qtTranslator->load(QLocale(code), QStringLiteral("qtbase"), QStringLiteral("_"), qtFolder))
        QCoreApplication::installTranslator(qtTranslator.get());
    else
        qDebug() << "Qt's catalogue not found for" << code << "in" << qtFolder;
    QCoreApplication::installTranslator(translator.get());
}

QString LanguageManager::closestLanguage(const QString &localeName) const
{
    if (findLanguage(localeName))
        return localeName;
    const QLocale::Language language = QLocale(localeName).language();
    // A name QLocale does not know becomes the C locale. Without this test it would match a
    // catalogue whose own code is just as unknown.
    if (language == QLocale::C || language == QLocale::AnyLanguage)
        return localeName;
    for (const LanguageEntry &entry : languages) {
        // The built-in entry has no file name and is passed over, so "en_US" comes back unchanged
        // unless an English catalogue is listed.
        if (!entry.fileName.isEmpty() && QLocale(entry.code).language() == language)
            return entry.code;
    }
    return localeName;
}

const LanguageEntry *LanguageManager::findLanguage(const QString &code) const
{
    const auto found = std::find_if(languages.cbegin(), languages.cend(),
        [&code](const LanguageEntry &entry) { return entry.code == code; });
    // Points into the list itself, so it must not be kept across a loadLanguages().
    return found == languages.cend() ? nullptr : &*found;
}
