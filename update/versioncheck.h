#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

class QMessageBox;
class QNetworkAccessManager;
class QNetworkReply;
class QWidget;

// One check with the update service: created on the heap with the main window as parent, check()
// called once; the object deletes itself when the check is over. A forced check always ends with
// a box; an automatic one speaks only of a release the user has not skipped. Result boxes carry
// the object name "version_check", and no second one opens while one exists below the parent.
// Every request ends: a transfer without progress for the time-out fails like any network error,
// and an answer larger than VersionProtocol::maxAnswerSize fails as a transmission failure.
class VersionCheck final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VersionCheck)

public:
    // endpoint: the update service's address; empty means the build's PARLEVO_UPDATE_URL.
    explicit VersionCheck(QObject *parent, const QString &endpoint = QString());

    // Milliseconds without progress after which a request fails; takes effect at check().
    void setTransferTimeout(int milliseconds);

public Q_SLOTS:
    void check(bool isForced);
    void onFinished(QNetworkReply *reply);

private:
    bool checkedToday() const;
    void onDownloadProgress(QNetworkReply *reply, qint64 received, qint64 total);
    // Logs the failure and, on a forced check, shows the error box with the detail.
    void fail(const QString &detail);
    void showConnectionError(const QString &detail);
    void showNewRelease(const QMap<QString, QVariant> &answer);
    void showUpToDate();
    QMessageBox *createResultBox() const;
    bool resultBoxExists() const;
    QWidget *parentWidget() const;
    void openWebAddress(const QString &address) const;

    QNetworkAccessManager *networkManager = nullptr;
    QString endpoint;
    bool isForced = false;
    int transferTimeout;
    bool answerTooLarge = false;
};
