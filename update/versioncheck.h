#pragma once

#include <QObject>
#include <QString>

class QNetworkAccessManager;
class QNetworkReply;

// One check with the update service: created on the heap with the main window as parent, check()
// called once; the object deletes itself when the check is over. A forced check always ends with
// a box; an automatic one speaks only of a release the user has not skipped.
class VersionCheck final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VersionCheck)

public:
    // endpoint: the update service's address; empty means the build's PARLEVO_UPDATE_URL.
    explicit VersionCheck(QObject *parent, const QString &endpoint = QString());

public Q_SLOTS:
    void check(bool isForced);
    void onFinished(QNetworkReply *reply);

private:
    QNetworkAccessManager *networkManager = nullptr;
    QString endpoint;
    bool isForced = false;
};
