#include "config/configstore.h"

ConfigStore::ConfigStore() = default;
ConfigStore::~ConfigStore() = default;

ConfigStore *ConfigStore::instance()
{
    static ConfigStore store;
    return &store;
}

void ConfigStore::destroyInstance() {}
QVariant ConfigStore::get(ConfigKey, const QVariant &defaultValue, const QString &) const { return defaultValue; }
void ConfigStore::set(ConfigKey, const QVariant &, const QString &) {}
QVariant ConfigStore::getValue(const QString &, const QVariant &defaultValue, const QString &) const { return defaultValue; }
void ConfigStore::setValue(const QString &, const QVariant &, const QString &) {}
void ConfigStore::setFilePath(const QString &path) { filePath = path; }
void ConfigStore::load() {}
bool ConfigStore::save() { return false; }
QByteArray ConfigStore::toXml() const { return document.toByteArray(2); }
