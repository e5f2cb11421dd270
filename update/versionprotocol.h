#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QNetworkReply>
#include <QPair>
#include <QString>
#include <QVariant>

class QUrl;

// The wire format of the update service: the form a check posts and the answer it reads back.
// Headless, so the protocol is tested without a network or a display.
namespace VersionProtocol {

using FormFields = QList<QPair<QString, QString>>;

// Bodies larger than this are not trusted: a check that gets one fails.
constexpr qint64 maxAnswerSize = 64 * 1024;
// How long a request may go without progress before it counts as failed.
constexpr int defaultTransferTimeout = 30000;
// How long a whole check may take, answered or not: a server that drips its answer byte by byte
// never runs into the time-out above.
constexpr int defaultCheckDeadline = 60000;
// Redirects followed within one check, all to the endpoint's own origin.
constexpr int maxRedirects = 5;

// The application name as the service knows it: trimmed, lower case, spaces as "_".
QString itemName(const QString &applicationName);

// The five fields of a request, in the order the service reads them: "itm_name", "itm_vers",
// "sys_type", "sys_arch", "usr_lang".
FormFields requestFields();

// key=value pairs joined by "&", keys and values percent-encoded from UTF-8.
QByteArray encodeForm(const FormFields &fields);

// Reads the answer line by line: each line is trimmed, taken as Latin-1 and kept when it has the
// form key=value with a non-empty key before the first "=" and a non-empty value after it (the
// value may hold further "="). A later line replaces an earlier one with the same key. Every
// other line is ignored. Values are string variants.
QMap<QString, QVariant> parseAnswer(const QByteArray &body);

// The "outdated" rule: false for an empty text, "0" or "false" (any case), true for anything else.
bool isOutdated(const QString &value);

// What went wrong with a request, in a short translated sentence (context "VersionCheck") that
// names no host, for the failure box: the network error's kind, and for an error answer of the
// server its HTTP status.
QString networkErrorText(QNetworkReply::NetworkError error, int httpStatus);

// Whether an address from an answer may be handed to the desktop: absolute http or https only.
bool isWebAddress(const QUrl &url);

} // namespace VersionProtocol
