/*
 * Lists what the generator draws by pairing an output path with a pixel size, a drawing grid and a
 * function that paints in grid units. Three helpers build the entries that differ only by name or
 * size; the irregular ones are spelled out in the list. Nothing is painted here: the function
 * pointers are called later, when a picture is rendered or written.
 */
#include "picturecatalog.h"

#include "banners.h"
#include "flags.h"
#include "icons.h"

namespace {

// Ends in a slash because names are appended to it directly.
const QString img = QStringLiteral("resources/img/");

// The name may include a folder: `custom/tray_icon` becomes resources/img/custom/tray_icon.png.
// Size and grid are equal, so one unit is one pixel.
Picture icon(const QString &name, void (*draw)(QPainter &))
{
    return { img + name + QStringLiteral(".png"), QSize(32, 32), QSizeF(32, 32), draw };
}

Picture icon24(const QString &name, void (*draw)(QPainter &))
{
    return { img + name + QStringLiteral(".png"), QSize(24, 24), QSizeF(24, 24), draw };
}

// The grid stays at 32 units whatever the size, so the mark is scaled by size / 32: 0.5 for 16
// pixels, 1.5 for 48.
Picture desktopIcon(int size)
{
    // One arg call replaces both markers, so 48 gives 48x48.
    const QString folder = QStringLiteral("%1x%1").arg(size);
    return { QStringLiteral("packaging/icons/hicolor/") + folder
            + QStringLiteral("/apps/parlevo.png"),
        QSize(size, size), QSizeF(32, 32), &Banners::mark };
}

} // namespace

namespace PictureCatalog {

// Builds a new list on each call. Its order is also the order of writing, of the messages and of
// the cells on the contact sheet. An entry drawn with a font must end in `true`, or verify would
// compare its pixels with those of another machine's fonts.
QVector<Picture> all()
{
    using namespace Icons;
    // Some names, such as `remove`, also belong to C library functions; the pointer type expected
    // here selects the one taking a QPainter.
    return {
        icon(QStringLiteral("about"), &about),
        icon(QStringLiteral("add"), &add),
        icon(QStringLiteral("cancel"), &cancel),
        icon(QStringLiteral("clear_left"), &clearLeft),
        icon(QStringLiteral("clear_top"), &clearTop),
        { img + QStringLiteral("contribute.png"), QSize(48, 48), QSizeF(48, 48), &contribute },
        icon(QStringLiteral("debug"), &debug),
        icon(QStringLiteral("dock_close"), &dockClose),
        icon(QStringLiteral("dock_config"), &dockConfig),
        icon(QStringLiteral("dock_explorer"), &dockExplorer),
        icon(QStringLiteral("dock_log"), &dockLog),
        icon(QStringLiteral("donate"), &donate),
        icon(QStringLiteral("folder"), &folder),
        icon24(QStringLiteral("folder-24"), &folder24),
        icon(QStringLiteral("forward"), &forward),
        icon(QStringLiteral("gear"), &gear),
        icon(QStringLiteral("general"), &general),
        icon(QStringLiteral("glass"), &glass),
        icon24(QStringLiteral("glass-24"), &glass24),
        icon(QStringLiteral("info"), &info),
        icon(QStringLiteral("info_faqs"), &infoFaqs),
        icon(QStringLiteral("info_home"), &infoHome),
        icon(QStringLiteral("info_mail"), &infoMail),
        icon(QStringLiteral("item_down"), &itemDown),
        icon(QStringLiteral("item_remove"), &itemRemove),
        icon(QStringLiteral("item_up"), &itemUp),
        { img + QStringLiteral("lang_en.png"), QSize(20, 15), QSizeF(20, 15),
            &Flags::britishStyle },
        icon(QStringLiteral("languages"), &languages),
        { img + QStringLiteral("logo.png"), QSize(102, 30), QSizeF(102, 30), &Banners::logo, true },
        icon(QStringLiteral("pause"), &pause),
        icon(QStringLiteral("plugins"), &plugins),
        icon(QStringLiteral("refresh"), &refresh),
        icon(QStringLiteral("regexp"), &regexp),
        icon(QStringLiteral("remove"), &remove),
        icon(QStringLiteral("save"), &save),
        { img + QStringLiteral("size_grip.png"), QSize(16, 16), QSizeF(16, 16), &sizeGrip },
        icon(QStringLiteral("start"), &start),
        icon(QStringLiteral("stop"), &stop),
        icon(QStringLiteral("submit"), &submit),
        icon(QStringLiteral("version_check"), &versionCheck),
        icon(QStringLiteral("version_skip"), &versionSkip),
        icon24(QStringLiteral("custom/rules"), &rules),
        { img + QStringLiteral("custom/splash.png"), QSize(400, 240), QSizeF(400, 240),
            &Banners::splash, true },
        { img + QStringLiteral("custom/titlebar.png"), QSize(380, 48), QSizeF(380, 48),
            &Banners::titlebar, true },
        icon(QStringLiteral("custom/tray_icon"), &Banners::mark),
        { QStringLiteral("locale/translations/de_DE.png"), QSize(20, 15), QSizeF(20, 15),
            &Flags::german },
        desktopIcon(16),
        desktopIcon(22),
        desktopIcon(24),
        desktopIcon(32),
        desktopIcon(48),
        desktopIcon(64),
        desktopIcon(128),
        desktopIcon(256),
        // Written as SVG (by its extension), drawn for 128 pixels and scaled from there.
        { QStringLiteral("packaging/icons/hicolor/scalable/apps/parlevo.svg"), QSize(128, 128),
            QSizeF(32, 32), &Banners::mark },
    };
}

} // namespace PictureCatalog
