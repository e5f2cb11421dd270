#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QVariant>

class QMessageBox;
class QNetworkAccessManager;
class QNetworkReply;
class QTimer;
class QWidget;

// One check with the update service: created on the heap with the main window as parent, check()
// called once; the object deletes itself when the check is over. A forced check always ends with
// a box; an automatic one speaks only of a release the user has not skipped. Result boxes carry
// the object name "version_check", and no second one opens while one exists below the parent.
// Every check ends, answered or failed, within its deadline (a minute unless set), and a transfer
// without progress for the time-out fails like any network error. An answer larger than
// VersionProtocol::maxAnswerSize fails as a transmission failure as soon as its length header or
// its bytes pass the cap; the reply never buffers much more. Redirects are followed only to the
// endpoint's own origin (scheme, host and port), so the form goes nowhere else.
class VersionCheck final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VersionCheck)

public:
    // endpoint: the update service's address; empty means the build's PARLEVO_UPDATE_URL.
    explicit VersionCheck(QObject *parent, const QString &endpoint = QString());

    // Milliseconds without progress after which a request fails; takes effect at check().
    void setTransferTimeout(int milliseconds);
    // Milliseconds after check() by which the check has failed unless it was answered; takes
    // effect at check().
    void setDeadline(int milliseconds);

public Q_SLOTS:
    void check(bool isForced);
    void onFinished(QNetworkReply *reply);

private:
    bool checkedToday() const;
    void onHeaders(QNetworkReply *reply);
    void onReadyRead(QNetworkReply *reply);
    // Moves what the reply holds into answerBody, never past one byte over the cap.
    void takeAnswerBytes(QNetworkReply *reply);
    void refuseAnswer(QNetworkReply *reply);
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
    int deadline;
    QTimer *deadlineTimer = nullptr;
    QByteArray answerBody;
    bool answerTooLarge = false;
    bool pastDeadline = false;
};
