/*
 * Asks the update service in one form post whether a newer release exists and shows the outcome in
 * a modal box. check() starts the transfer and returns; the reply's signals then fill answerBody,
 * and the deadline timer or the size cap may abort it. Both aborts and normal ends meet in
 * onFinished(), which tells them apart by pastDeadline, answerTooLarge and the reply's error. The
 * object schedules its own deletion there, or in check() when an automatic check finds today's
 * already done, so it must live on the heap and serves one check.
 */
#include "update/versioncheck.h"

#include "base/appinfo.h"
#include "config/configstore.h"
#include "dialogs/messageboxes.h"
#include "update/versionprotocol.h"

#include <QApplication>
#include <QDate>
#include <QDesktopServices>
#include <QIcon>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace {

// Used to write the stored date and to read it back. After a change here an old entry no longer
// parses, and checkedToday() takes that as not checked.
QString dateFormat()
{
    return QStringLiteral("dd.MM.yyyy");
}
// createResultBox() sets this name and resultBoxExists() searches for it.
QString resultBoxName()
{
    return QStringLiteral("version_check");
}

// Runs a box modally and releases it once control is back in the event loop. Returns the
// standard button that closed it, or NoButton when the box went away with its parent.
int runBox(QMessageBox *box)
{
    // exec() runs its own event loop, in which the parent can be destroyed and take the box along.
    // The guard then turns null, and the box must not be touched again.
    QPointer<QMessageBox> guard(box);
    const int result = box->exec();
    if (!guard)
        return QMessageBox::NoButton;
    // A closed box waiting for deletion must not keep the next check's box from opening.
    box->setObjectName(QString());
    box->deleteLater();
    return result;
}

} // namespace

// In the initialiser list, endpoint inside the brackets is the parameter, so the member gets the
// given address, or the built-in one when that is empty.
VersionCheck::VersionCheck(QObject *parent, const QString &endpoint)
    : QObject(parent)
    , networkManager(new QNetworkAccessManager(this))
    , endpoint(endpoint.isEmpty() ? AppInfo::updateUrl() : endpoint)
    , transferTimeout(VersionProtocol::defaultTransferTimeout)
    , deadline(VersionProtocol::defaultCheckDeadline)
    , deadlineTimer(new QTimer(this))
{
    // Queued, so a reply aborted inside one of its own signals is handled from the event loop.
    connect(networkManager, &QNetworkAccessManager::finished, this, &VersionCheck::onFinished,
        Qt::QueuedConnection);
    deadlineTimer->setSingleShot(true);
}

void VersionCheck::setTransferTimeout(int milliseconds)
{
    transferTimeout = milliseconds;
}

void VersionCheck::setDeadline(int milliseconds)
{
    deadline = milliseconds;
}

void VersionCheck::check(bool forced)
{
    isForced = forced;
    // Only an automatic check stops here, without any request or box. onFinished() will not run
    // for it, so the object has to release itself.
    if (!isForced && checkedToday()) {
        deleteLater();
        return;
    }
    QNetworkRequest request{ QUrl(endpoint) };
    request.setHeader(
        QNetworkRequest::ContentTypeHeader, QStringLiteral("application/x-www-form-urlencoded"));
    // This limit starts again with each bit of progress, so a slow trickle could go on for long;
    // the deadline timer bounds the whole check.
    request.setTransferTimeout(transferTimeout);
    request.setAttribute(
        QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setMaximumRedirectsAllowed(VersionProtocol::maxRedirects);
    QNetworkReply *reply = networkManager->post(
        request, VersionProtocol::encodeForm(VersionProtocol::requestFields()));
    // One byte past the cap is enough to know the answer is too large.
    reply->setReadBufferSize(VersionProtocol::maxAnswerSize + 1);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] { onHeaders(reply); });
    // Not downloadProgress: the reply holds that signal back for a while after each one.
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { onReadyRead(reply); });
    // The reply is the context object, so the connection ends with it and the lambda cannot run on
    // a deleted reply.
    connect(deadlineTimer, &QTimer::timeout, reply, [this, reply] {
        // An answer that is in, waiting for its queued handling, came in time.
        if (reply->isFinished())
            return;
        // abort() leaves a cancellation error on the reply; the flag lets onFinished() report a
        // time-out instead.
        pastDeadline = true;
        reply->abort();
    });
    deadlineTimer->start(deadline);
}

bool VersionCheck::checkedToday() const
{
    const QString last = ConfigStore::instance()->get(VersionCheckLast, QString()).toString();
    const QDate date = QDate::fromString(last, dateFormat());
    // A missing or unreadable date is invalid and counts as not checked. So does a date in the
    // future, left by a clock that was wrong, because the difference must be exactly 0.
    return date.isValid() && date.daysTo(QDate::currentDate()) == 0;
}

void VersionCheck::onHeaders(QNetworkReply *reply)
{
    // Again: set before the transfer had started, the limit does not reach the thread that
    // reads the socket, which then buffers whatever the server sends.
    reply->setReadBufferSize(VersionProtocol::maxAnswerSize + 1);
    // The header can be absent; then the bytes counted in onReadyRead() enforce the cap alone.
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > VersionProtocol::maxAnswerSize)
        refuseAnswer(reply);
}

void VersionCheck::onReadyRead(QNetworkReply *reply)
{
    // Taken out as it comes: a reply whose small buffer stays full can hold the transfer still.
    takeAnswerBytes(reply);
    if (answerBody.size() > VersionProtocol::maxAnswerSize)
        refuseAnswer(reply);
}

void VersionCheck::takeAnswerBytes(QNetworkReply *reply)
{
    // An aborted reply is closed.
    if (!reply->isOpen())
        return;
    // The allowance shrinks as the body grows: with a cap of 1000 and 990 bytes held, at most 11
    // more are read. The body thus stops at 1001, enough to show that the cap was passed.
    answerBody += reply->read(VersionProtocol::maxAnswerSize + 1 - answerBody.size());
}

void VersionCheck::refuseAnswer(QNetworkReply *reply)
{
    if (answerTooLarge)
        return;
    // Set before abort(), so that further signals from the reply find the refusal already made and
    // do not abort again.
    answerTooLarge = true;
    reply->abort();
}

void VersionCheck::onFinished(QNetworkReply *reply)
{
    if (!reply)
        return;
    // Scheduled first, so that each return below is covered. The deletions wait for the event loop
    // that called this slot; the nested loop of a modal box does not carry them out early.
    reply->deleteLater();
    deleteLater();
    deadlineTimer->stop();

    // A refused answer was aborted too and carries an error of its own. Leaving it out of this
    // test and the next lets it reach the transmission failure below.
    if (pastDeadline && !answerTooLarge) {
        fail(VersionProtocol::networkErrorText(QNetworkReply::TimeoutError, 0));
        return;
    }
    if (reply->error() != QNetworkReply::NoError && !answerTooLarge) {
        fail(VersionProtocol::networkErrorText(
            reply->error(), reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt()));
        return;
    }
    // Picks up bytes that came in after the last readyRead was handled.
    takeAnswerBytes(reply);
    const QByteArray &body = answerBody;
    const QMap<QString, QVariant> answer = VersionProtocol::parseAnswer(body);
    if (answerTooLarge || body.size() > VersionProtocol::maxAnswerSize
        || !answer.contains(QStringLiteral("outdated"))) {
        fail(tr("Data transmission failure"));
        return;
    }

    ConfigStore *store = ConfigStore::instance();
    // Stored only after a usable answer, so a failed check leaves the date alone and the next
    // automatic one tries again on the same day.
    store->set(VersionCheckLast, QDate::currentDate().toString(dateFormat()));
    qDebug("version check successful");

    const QString latest = answer.value(QStringLiteral("latest")).toString();
    const QString skipped = store->get(VersionCheckSkip, QStringLiteral("0.0.0.0")).toString();
    // A skipped version silences automatic checks only; a forced one still reports it.
    if (!isForced && skipped == latest)
        return;
    const bool outdated
        = VersionProtocol::isOutdated(answer.value(QStringLiteral("outdated")).toString());
    if (!outdated && !isForced)
        return;
    if (resultBoxExists())
        return;
    if (outdated)
        showNewRelease(answer);
    else
        showUpToDate();
}

// An automatic check fails without a box, leaving only the log line.
void VersionCheck::fail(const QString &detail)
{
    qDebug("version check failed");
    if (isForced)
        showConnectionError(detail);
}

void VersionCheck::showConnectionError(const QString &detail)
{
    auto *box = new QMessageBox(parentWidget());
    box->setIcon(QMessageBox::Warning);
    box->setWindowTitle(tr("Version check failed"));
    box->setWindowFlags(box->windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // The detail holds text from the server (an HTTP reason phrase): never rich text.
    box->setTextFormat(Qt::PlainText);
    box->setText(tr("Error connecting to server.") + QStringLiteral(" [") + detail
        + QStringLiteral("]\n") + tr("Please check manually at:") + QLatin1Char(' ')
        + AppInfo::websiteUrl());
    MessageBoxes::addCloseButton(*box, tr("Close"));
    runBox(box);
}

void VersionCheck::showNewRelease(const QMap<QString, QVariant> &answer)
{
    const QString latest = answer.value(QStringLiteral("latest")).toString();
    QMessageBox *box = createResultBox();
    // Rich text, so the name and the server's version string are escaped below: a version of "1<2"
    // appears as written instead of opening a tag.
    box->setTextFormat(Qt::RichText);
    box->setText(QStringLiteral("<span style='font:bold 9pt'>")
        + tr("There is a new version available!") + QStringLiteral("<br/><span style='color:#448'>")
        + tr("%1 (%2)").arg(AppInfo::applicationName().toHtmlEscaped(), latest.toHtmlEscaped())
        + QStringLiteral("</span></span>"));
    box->setInformativeText(QStringLiteral("<span style='font:bold 9pt;color:#444'>")
        + tr("Would you like to download it now?") + QStringLiteral("</span>"));
    // The standard buttons serve as return values under labels of their own: Retry is "What's
    // new?" and Ignore is "Skip Version". The switch below relies on this pairing.
    MessageBoxes::addButton(
        *box, QMessageBox::Yes, tr("Download"), QStringLiteral(":/img/submit.png"));
    MessageBoxes::addButton(
        *box, QMessageBox::Close, tr("Later"), QStringLiteral(":/img/cancel.png"));
    MessageBoxes::addButton(
        *box, QMessageBox::Retry, tr("What's new?"), QStringLiteral(":/img/glass-24.png"));
    // Not offered on a forced check, which disregards the skipped version anyway.
    if (!isForced) {
        MessageBoxes::addButton(*box, QMessageBox::Ignore, tr("Skip Version"),
            QStringLiteral(":/img/version_skip.png"));
    }
    box->setDefaultButton(QMessageBox::Yes);
    // Escape acts like "Later": nothing is stored, so the release can be offered again.
    box->setEscapeButton(QMessageBox::Close);

    // When the parent went away under the box, this object went with it. NoButton then leads to
    // the default branch, which touches no member.
    switch (runBox(box)) {
    case QMessageBox::Yes:
        openWebAddress(answer.value(QStringLiteral("download")).toString());
        break;
    case QMessageBox::Retry:
        openWebAddress(answer.value(QStringLiteral("changes")).toString());
        break;
    case QMessageBox::Ignore:
        // Compared for equality in onFinished(), so the next release, with another version string,
        // is announced again.
        ConfigStore::instance()->set(VersionCheckSkip, latest);
        break;
    default:
        break;
    }
}

void VersionCheck::showUpToDate()
{
    QMessageBox *box = createResultBox();
    box->setText(tr("You are using the latest version."));
    MessageBoxes::addCloseButton(*box, tr("Close"));
    runBox(box);
}

QMessageBox *VersionCheck::createResultBox() const
{
    auto *box = new QMessageBox(parentWidget());
    box->setObjectName(resultBoxName());
    box->setIcon(QMessageBox::Information);
    box->setWindowTitle(AppInfo::applicationName());
    box->setWindowFlags(box->windowFlags() & ~Qt::WindowContextHelpButtonHint);
    return box;
}

bool VersionCheck::resultBoxExists() const
{
    // findChild() looks at all depths below the parent. Without a parent the boxes are top-level
    // windows, so those are searched by name instead.
    if (parent())
        return parent()->findChild<QObject *>(resultBoxName()) != nullptr;
    const QWidgetList windows = QApplication::topLevelWidgets();
    return std::any_of(windows.cbegin(), windows.cend(),
        [](const QWidget *window) { return window->objectName() == resultBoxName(); });
}

// Null without a parent or when the parent is no widget; the boxes are then created without one.
QWidget *VersionCheck::parentWidget() const
{
    return qobject_cast<QWidget *>(parent());
}

void VersionCheck::openWebAddress(const QString &address) const
{
    // The address comes from the server's answer. Strict parsing does not repair a malformed one,
    // and the scheme is tested before the desktop gets the URL, because openUrl() would pass other
    // schemes on to whatever program handles them.
    const QUrl url(address, QUrl::StrictMode);
    if (!VersionProtocol::isWebAddress(url)) {
        qDebug().noquote() << "version check: refused to open an address that is not http or https";
        return;
    }
    QDesktopServices::openUrl(url);
}
