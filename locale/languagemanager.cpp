#include "locale/languagemanager.h"

LanguageManager::LanguageManager() = default;
LanguageManager::~LanguageManager() = default;

LanguageManager *LanguageManager::instance()
{
    static LanguageManager manager;
    return &manager;
}

void LanguageManager::destroyInstance() {}
void LanguageManager::loadLanguages() {}
void LanguageManager::loadLanguages(const QString &folder) { localeDir = folder; }
void LanguageManager::fillList(QTreeWidget *) const {}
void LanguageManager::setLanguage(const QString &) {}
const LanguageEntry *LanguageManager::findLanguage(const QString &) const { return nullptr; }
