#pragma once

#include <QString>

// One available interface language.
struct LanguageEntry
{
    QString languageName;
    QString countryName;
    QString fileName; // empty for the built-in English entry
    QString iconPath;
    QString code;
};
