/*
 * Gives each rule kind a fixed name and one shared object, which takes its parameters from the
 * entry it is called with.
 */
#include "rules/rulekinds.h"

#include "rules/changecaserule.h"
#include "rules/enumeraterule.h"
#include "rules/formatrule.h"
#include "rules/insertmetadatarule.h"
#include "rules/inserttextrule.h"
#include "rules/replacerule.h"
#include "rules/scriptrule.h"
#include "rules/trimrule.h"

namespace RuleKinds {

QMap<QString, const RizevaVule *> byName()
{
    // Built on the first call, and only once even when several threads make it. Each call returns
    // a new map, but its pointers lead to these same objects, so a caller must not delete them.
    static const TrimRule trim;
    static const ReplaceRule replace;
    static const InsertTextRule insertText;
    static const EnumerateRule enumerate;
    static const ChangeCaseRule changeCase;
    static const InsertMetadataRule insertMetadata;
    static const FormatRule format;
    static const ScriptRule script;
    return { { QStringLiteral("Trim"), &trim }, { QStringLiteral("Replace"), &replace },
        { QStringLiteral("InsertText"), &insertText }, { QStringLiteral("Enumerate"), &enumerate },
        { QStringLiteral("ChangeCase"), &changeCase },
        { QStringLiteral("InsertMetadata"), &insertMetadata },
        { QStringLiteral("Format"), &format }, { QStringLiteral("Script"), &script } };
}

} // namespace RuleKinds
