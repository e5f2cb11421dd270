#pragma once

#include <QString>

// The program's identity and the maker's addresses. The addresses are build-time values
// (CMake cache entries of the same names); everything else is fixed.
namespace AppInfo {

QString applicationName(); // "Parlevo"
QString applicationVersion(); // "1.2.0.5"
QString organizationName(); // "Wendrix"
QString organizationDomain(); // host of the website address
QString updateUrl();
QString websiteUrl();
QString contactUrl();
QString contributeUrl();
QString donateUrl();
QString productsUrl();
QString installedLocaleDir(); // where `cmake --install` puts the catalogues
// Whether the automatic version check is on before the user has chosen: off on Linux, where the
// distribution brings the updates and the program talks to no server unasked.
bool versionCheckByDefault();

// An address without its scheme, as shown in link texts ("www.parlevo.example/contact").
QString shortUrl(const QString &url);

} // namespace AppInfo
