#include "mainwindow/filelistdelegate.h"

#include "engine/renameplan.h"
#include "mainwindow/filelistitem.h"

#include <QApplication>
#include <QPainter>

namespace {

constexpr int gap = 6;
const QString arrow = QStringLiteral(" \u2192 ");

// The current name takes at most this share of the row, so the new name always shows.
constexpr double currentNameShare = 0.45;

} // namespace

FileListDelegate::FileListDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{ }

bool FileListDelegate::isConflict(int status)
{
    const auto planned = RenamePlan::Status(status);
    return planned != RenamePlan::Status::Rename && planned != RenamePlan::Status::Unchanged;
}

void FileListDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant status = index.data(FileListItem::PlanStatusRole);
    if (!status.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const bool conflict = isConflict(status.toInt());
    const bool marked = conflict || index.data(FileListItem::PlanMarkRole).toBool();
    // Red for a file the run will fail, amber for one renamed otherwise than expected.
    if (marked && !(item.state & QStyle::State_Selected))
        item.backgroundBrush = conflict ? QColor(0xf6, 0xd8, 0xd5) : QColor(0xf8, 0xec, 0xc8);
    const QString newName = item.text;
    item.text.clear();
    item.icon = marked ? QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning)
                       : QIcon();
    if (marked)
        item.features |= QStyleOptionViewItem::HasDecoration;
    QStyle *style = item.widget ? item.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);

    QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
    text.adjust(gap / 2, 0, -gap / 2, 0);
    const QString currentName = index.data(FileListItem::CurrentNameRole).toString();
    const QFontMetrics metrics(item.font);
    const QString shownCurrent = metrics.elidedText(
        currentName + arrow, Qt::ElideMiddle, int(text.width() * currentNameShare));
    const QPalette::ColorGroup group
        = item.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    const bool selected = item.state & QStyle::State_Selected;
    QColor dimmed = item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text);
    dimmed.setAlphaF(0.5);
    painter->save();
    painter->setFont(item.font);
    painter->setPen(dimmed);
    painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft, shownCurrent);
    text.setLeft(text.left() + metrics.horizontalAdvance(shownCurrent));
    painter->setPen(item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
        metrics.elidedText(newName, Qt::ElideMiddle, text.width()));
    painter->restore();
}
