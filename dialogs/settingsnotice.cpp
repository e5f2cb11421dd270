/*
 * Builds a fresh box on the stack for each notice and blocks in exec() until it is closed, before
 * building the next.
 */
#include "dialogs/settingsnotice.h"

#include "base/appinfo.h"
#include "config/configstore.h"
#include "dialogs/messageboxes.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace SettingsNotice {

void showPending(QWidget *parent)
{
    // Fetched once, before any box runs its event loop: a notice raised meanwhile is not shown in
    // this pass.
    const QStringList notices = ConfigStore::instance()->takeNotices();
    for (const QString &notice : notices) {
        QMessageBox box(parent);
        box.setObjectName(QStringLiteral("settings_notice"));
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(AppInfo::applicationName());
        // Clears only the title bar's "?" button; the other flags stay.
        box.setWindowFlags(box.windowFlags() & ~Qt::WindowContextHelpButtonHint);
        // The notice holds a path, which is never markup.
        box.setTextFormat(Qt::PlainText);
        box.setText(notice);
        MessageBoxes::addCloseButton(box, QCoreApplication::translate("SettingsNotice", "Close"));
        box.exec();
    }
}

} // namespace SettingsNotice
