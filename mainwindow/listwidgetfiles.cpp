#include "mainwindow/listwidgetfiles.h"

#include <QDragEnterEvent>

ListWidgetFiles::ListWidgetFiles(QWidget *parent)
    : QListWidget(parent)
{
}

void ListWidgetFiles::onClear() { clear(); }
void ListWidgetFiles::dragEnterEvent(QDragEnterEvent *event) { QListWidget::dragEnterEvent(event); }
void ListWidgetFiles::dragMoveEvent(QDragMoveEvent *event) { QListWidget::dragMoveEvent(event); }
void ListWidgetFiles::dragLeaveEvent(QDragLeaveEvent *event) { QListWidget::dragLeaveEvent(event); }
void ListWidgetFiles::dropEvent(QDropEvent *event) { QListWidget::dropEvent(event); }
