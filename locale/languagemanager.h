#pragma once

#include "locale/languageentry.h"

#include <QList>
#include <QString>

class QTranslator;
class QTreeWidget;

// The available interface languages and the one installed translator.
class LanguageManager
{
public:
    LanguageManager();
    ~LanguageManager();
    LanguageManager(const LanguageManager &) = delete;
    LanguageManager &operator=(const LanguageManager &) = delete;

    static LanguageManager *instance();
    static void destroyInstance();

    // Lists the built-in English entry and the catalogues of the locale folder beside the program
    // (or the installed one), and applies the stored language.
    void loadLanguages();
    void loadLanguages(const QString &folder);
    void fillList(QTreeWidget *tree) const;
    void setLanguage(const QString &code);
    const LanguageEntry *findLanguage(const QString &code) const;
    const QList<LanguageEntry> &languageList() const { return languages; }
    QString localeFolder() const { return localeDir; }

private:
    QList<LanguageEntry> languages;
    QTranslator *translator = nullptr;
    QString localeDir;
};
