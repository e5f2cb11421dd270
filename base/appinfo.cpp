/*
 * Answers questions about the program's identity from string literals fixed at compile time, so no
 * call reads a file or a setting. organizationDomain() is cut out of the website address and
 * therefore follows it when the build sets another one.
 */
#include "base/appinfo.h"

#include "buildconfig.h"

#include <QUrl>

namespace AppInfo {

QString applicationName()
{
    return QStringLiteral("Parlevo");
}
QString applicationVersion()
{
    return QStringLiteral(PARLEVO_VERSION);
}
QString organizationName()
{
    return QStringLiteral("Wendrix");
}
QString organizationDomain()
{
    // Empty when the address has no scheme, since QUrl then takes the whole text for a path.
    return QUrl(websiteUrl()).host();
}
QString updateUrl()
{
    return QStringLiteral(PARLEVO_UPDATE_URL);
}
QString websiteUrl()
{
    return QStringLiteral(PARLEVO_WEBSITE_URL);
}
QString contactUrl()
{
    return QStringLiteral(PARLEVO_CONTACT_URL);
}
QString contributeUrl()
{
    return QStringLiteral(PARLEVO_CONTRIBUTE_URL);
}
QString donateUrl()
{
    return QStringLiteral(PARLEVO_DONATE_URL);
}
QString productsUrl()
{
    return QStringLiteral(PARLEVO_PRODUCTS_URL);
}
QString installedLocaleDir()
{
    return QStringLiteral(PARLEVO_INSTALL_LOCALE_DIR);
}

QString shortUrl(const QString &url)
{
    QString text = QUrl(url).toString(QUrl::RemoveScheme | QUrl::StripTrailingSlash);
    while (text.startsWith(QLatin1Char('/')))
        text.remove(0, 1);
    return text;
}

bool versionCheckByDefault()
{
#ifdef Q_OS_LINUX
    return false;
#else
    return true;
#endif
}

} // namespace AppInfo
