#pragma once

#include "locale/languageentry.h"

#include <QList>
#include <QString>

#include <memory>

class QTranslator;
class QTreeWidget;

// The available interface languages and the one translator installed for them. The stored
// language (Misc.Language) is the code of a LanguageEntry; English is the untranslated interface.
class LanguageManager
{
public:
    LanguageManager();
    ~LanguageManager();
    LanguageManager(const LanguageManager &) = delete;
    LanguageManager &operator=(const LanguageManager &) = delete;

    // The process's manager, created on the first call (GUI thread only).
    static LanguageManager *instance();
    // Deletes the process's manager and with it the translator (shutdown).
    static void destroyInstance();

    // Uses the folder "locale" beside the program, or the installed catalogue folder when there
    // is none beside it (catalogueFolder).
    void loadLanguages();
    static QString catalogueFolder();

    // For what is printed before the settings are read (the command line's help and errors):
    // loads the program's and Qt's catalogues of the system's language into the two translators
    // and installs those that loaded. The caller keeps the translators while the texts are made.
    static void installSystemLanguage(QTranslator &own, QTranslator &qt);
    // Lists the built-in English entry and the "*.qm" catalogues of folder (sorted by name,
    // letter case ignored), and installs the stored language's catalogue when one is listed.
    // A missing folder leaves English alone.
    void loadLanguages(const QString &folder);

    // Adds a row (flag and code, language, country) per language to a tree with three columns
    // and makes the stored language's row current, or the "English" row when it is not listed.
    void fillList(QTreeWidget *tree) const;

    // Stores code as Misc.Language and replaces the installed translator by its catalogue, and
    // Qt's own catalogue (qtbase, from the Qt installation's translations folder) by the one of
    // that language where the installation has it (the standard buttons, the line edits' menus).
    // "en_EN", an unlisted code or a catalogue that does not load leave the interface in English.
    void setLanguage(const QString &code);

    // The listed language a system locale name should start with: the name itself when it is
    // listed, else the first listed code of the same language (de_AT and de_CH give de_DE),
    // else the name unchanged.
    QString closestLanguage(const QString &localeName) const;

    // The first entry whose code equals code exactly, or null.
    const LanguageEntry *findLanguage(const QString &code) const;

    const QList<LanguageEntry> &languageList() const { return languages; }
    QString localeFolder() const { return localeDir; }

private:
    void scanFolder();

    QList<LanguageEntry> languages;
    std::unique_ptr<QTranslator> translator;
    std::unique_ptr<QTranslator> qtTranslator;
    QString localeDir;
};
