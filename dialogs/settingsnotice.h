#pragma once

class QWidget;

// The settings store's notices for the user (a broken file kept aside, a failed save), shown
// where an event loop runs: after start-up has shown the main window, and when it closes.
namespace SettingsNotice {

// Shows each pending notice of the store in a modal warning box over parent, one after the
// other; does nothing when there is none.
void showPending(QWidget *parent);

} // namespace SettingsNotice
