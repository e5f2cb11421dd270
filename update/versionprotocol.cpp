/*
 * Turns facts about the application and the system into a request body, and turns the reply or a
 * failure back into values the program can use. On the way out, requestFields gathers the pairs,
 * passing the name through itemName, and encodeForm flattens them in list order. On the way back,
 * parseAnswer yields a map of texts, while isOutdated and isWebAddress judge single values. The
 * functions share no state, so none depends on an earlier call.
 */
#include "update/versionprotocol.h"

#include "base/appinfo.h"
#include "platform/platform.h"

#include <QCoreApplication>
#include <QLocale>
#include <QUrl>

namespace VersionProtocol {

QString itemName(const QString &applicationName)
{
    // Trimming comes first so that outer spaces do not turn into underscores. Inner runs are not
    // collapsed: " My  App " becomes "my__app".
    return applicationName.trimmed().toLower().replace(QLatin1Char(' '), QLatin1Char('_'));
}

FormFields requestFields()
{
    return {
        { QStringLiteral("itm_name"), itemName(AppInfo::applicationName()) },
        { QStringLiteral("itm_vers"), AppInfo::applicationVersion() },
        { QStringLiteral("sys_type"), Platform::systemType() },
        { QStringLiteral("sys_arch"), Platform::systemArchitecture() },
        { QStringLiteral("usr_lang"), QLocale::system().name() },
    };
}

QByteArray encodeForm(const FormFields &fields)
{
    QByteArrayList pairs;
    pairs.reserve(fields.size());
    for (const auto &field : fields) {
        // Each side is encoded before joining, so a "=" or "&" inside a value cannot be read as a
        // separator: "a b&c" goes out as "a%20b%26c".
        pairs.append(
            QUrl::toPercentEncoding(field.first) + '=' + QUrl::toPercentEncoding(field.second));
    }
    return pairs.join('&');
}

QMap<QString, QVariant> parseAnswer(const QByteArray &body)
{
    QMap<QString, QVariant> answer;
    const QByteArrayList lines = body.split('\n');
    for (const QByteArray &rawLine : lines) {
        const QString line = QString::fromLatin1(rawLine.trimmed());
        const qsizetype separator = line.indexOf(QLatin1Char('='));
        // The first test covers both a missing "=" (-1) and an empty key (0). A key without a
        // value is left out of the map, so callers see it as absent.
        if (separator <= 0 || separator == line.size() - 1)
            continue;
        answer.insert(line.left(separator), line.mid(separator + 1));
    }
    return answer;
}

bool isOutdated(const QString &value)
{
    const QString text = value.toLower();
    // The text is not trimmed here, so " 0" counts as true, as does "no".
    return !(text.isEmpty() || text == QLatin1String("0") || text == QLatin1String("false"));
}

QString networkErrorText(QNetworkReply::NetworkError error, int httpStatus)
{
    // QT_TRANSLATE_NOOP only marks a literal for extraction; this lambda does the lookup at run
    // time, so both must name the same context.
    const auto text
        = [](const char *source) { return QCoreApplication::translate("VersionCheck", source); };
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return text(QT_TRANSLATE_NOOP("VersionCheck", "The server refused the connection."));
    case QNetworkReply::RemoteHostClosedError:
        return text(QT_TRANSLATE_NOOP("VersionCheck", "The server closed the connection."));
    case QNetworkReply::HostNotFoundError:
        return text(QT_TRANSLATE_NOOP("VersionCheck", "The server was not found."));
    case QNetworkReply::TimeoutError:
        return text(QT_TRANSLATE_NOOP("VersionCheck", "The server did not answer in time."));
    case QNetworkReply::OperationCanceledError:
        return text(QT_TRANSLATE_NOOP("VersionCheck", "The connection was cancelled."));
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::TooManyRedirectsError:
        return text(
            QT_TRANSLATE_NOOP("VersionCheck", "The server sent the check on to another address."));
    case QNetworkReply::SslHandshakeFailedError:
        return text(
            QT_TRANSLATE_NOOP("VersionCheck", "A secure connection could not be established."));
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        return text(QT_TRANSLATE_NOOP("VersionCheck", "The network is not available."));
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
        return text(QT_TRANSLATE_NOOP("VersionCheck", "The proxy server could not be used."));
    default:
        break;
    }
    // Reached only by errors without a case above, so a named network error wins over any status.
    // A 404 is reported by its status; with status 0 the enum's number is shown.
    if (httpStatus > 0)
        return QCoreApplication::translate("VersionCheck", "The server answered with error %1.")
            .arg(httpStatus);
    return QCoreApplication::translate("VersionCheck", "Network error %1.").arg(int(error));
}

bool isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty()
        && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace VersionProtocol
