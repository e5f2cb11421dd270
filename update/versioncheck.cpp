#include "update/versioncheck.h"

VersionCheck::VersionCheck(QObject *parent, const QString &endpoint)
    : QObject(parent)
    , endpoint(endpoint)
{
}

void VersionCheck::check(bool forced)
{
    isForced = forced;
    deleteLater();
}

void VersionCheck::onFinished(QNetworkReply *) {}
