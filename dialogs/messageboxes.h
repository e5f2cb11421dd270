#pragma once

#include <QMessageBox>

class QPushButton;

// The program's message-box buttons: a standard button that carries its own text and a 24 by 24
// icon, so the platform still decides the order and the roles.
namespace MessageBoxes {

QPushButton *addButton(QMessageBox &box, QMessageBox::StandardButton which, const QString &text,
    const QString &iconPath);

// The single button of a box that only informs: OK, shown as `closeText` with the cancel icon.
QPushButton *addCloseButton(QMessageBox &box, const QString &closeText);

} // namespace MessageBoxes
