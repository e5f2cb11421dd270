#pragma once

#include <QString>
#include <QStringList>

// What a chain says beyond its rules: what the plan does with a row whose new name is taken, and
// which files travel with a renamed one. Stored with the chain (one <Options> element before the
// rules) and kept with the active rules and the presets; a chain without it has the defaults.
struct RuleChainOptions
{
    enum class WhenTaken {
        MarkConflict, // the row fails, marked as a conflict
        AddNumber, // the row takes the first free name with a number (numberPattern)
        LeaveUnchanged, // the row keeps its name and counts as unchanged
    };
    WhenTaken whenTaken = WhenTaken::MarkConflict;
    // How "Add a number" writes the number before the extension, shown as for the number 2.
    QString numberPattern = QStringLiteral(" (2)");

    // Listed files of one folder that share a base name are renamed as one, and the unlisted
    // files of that base name with one of these extensions (lower case, no dot) follow them.
    bool companions = false;
    QStringList sidecarExtensions = defaultSidecarExtensions();

    static QStringList defaultSidecarExtensions()
    {
        return { QStringLiteral("xmp"), QStringLiteral("aae"), QStringLiteral("thm"),
            QStringLiteral("pp3"), QStringLiteral("dop"), QStringLiteral("srt") };
    }

    bool operator==(const RuleChainOptions &other) const
    {
        return whenTaken == other.whenTaken && numberPattern == other.numberPattern
            && companions == other.companions && sidecarExtensions == other.sidecarExtensions;
    }
    bool operator!=(const RuleChainOptions &other) const { return !(*this == other); }
};
