/*
 * Gives a message box's standard buttons the caller's text and an icon; they keep their identity,
 * so exec() still returns QMessageBox::Ok for the button labelled as Close.
 */
#include "dialogs/messageboxes.h"

#include <QIcon>
#include <QPushButton>

namespace MessageBoxes {

QPushButton *addButton(QMessageBox &box, QMessageBox::StandardButton which, const QString &text,
    const QString &iconPath)
{
    QPushButton *button = box.addButton(which);
    button->setText(text);
    button->setIcon(QIcon(iconPath));
    button->setIconSize(QSize(24, 24));
    return button;
}

QPushButton *addCloseButton(QMessageBox &box, const QString &closeText)
{
    return addButton(box, QMessageBox::Ok, closeText, QStringLiteral(":/img/cancel.png"));
}

} // namespace MessageBoxes
