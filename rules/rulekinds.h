#pragma once

#include <QMap>
#include <QString>

class RizevaVule;

// The rule kinds by the names a stored chain gives them (RuleChainXml::kindOf), for a chain that
// is read without a window. The kind objects live as long as the process.
namespace RuleKinds {

QMap<QString, const RizevaVule *> byName();

} // namespace RuleKinds
