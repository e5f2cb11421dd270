/*
 * Draws the preview's rows as "current name → new name" and lets the new name be edited in place.
 * The row's roles steer it: without a valid plan status, paint() leaves the row to the base class
 * and createEditor() opens nothing. For an edit, createEditor() makes the line edit,
 * setEditorData() fills it from the name source, and setModelData() sends the result out as a
 * signal, so whoever listens has to store it and refresh the row.
 */
#include "mainwindow/filelistdelegate.h"

#include "engine/renameplan.h"
#include "mainwindow/filelistitem.h"

#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>

namespace {

// Split over both sides of the text: 3 pixels left and 3 right.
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
    // Tested by exclusion, so a status added to RenamePlan later counts as a conflict until it is
    // named here.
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
    const auto kind = FileListItem::PlanKind(index.data(FileListItem::PlanKindRole).toInt());
    const bool marked = conflict || index.data(FileListItem::PlanMarkRole).toBool();
    // Red for a file the run will fail, blue for a numbered name, green for a name by hand,
    // amber for one renamed otherwise than expected.
    const bool chosen = !conflict && kind != FileListItem::PlanKind::Chain;
    // A selected row keeps the style's highlight and shows its mark by the icon alone. A conflict
    // comes first whatever the kind: a name by hand that is in conflict is red, not green.
    if (marked && !(item.state & QStyle::State_Selected)) {
        if (conflict)
            item.backgroundBrush = QColor(0xf6, 0xd8, 0xd5);
        else if (kind == FileListItem::PlanKind::Numbered)
            item.backgroundBrush = QColor(0xd8, 0xe6, 0xf6);
        else if (kind == FileListItem::PlanKind::ByHand)
            item.backgroundBrush = QColor(0xdc, 0xf0, 0xd8);
        else
            item.backgroundBrush = QColor(0xf8, 0xec, 0xc8);
    }
    const QString newName = item.text;
    // Emptied so that the style draws only the background, selection and icon; both names are
    // painted over that below.
    item.text.clear();
    item.icon = marked ? QApplication::style()->standardIcon(
                    chosen ? QStyle::SP_MessageBoxInformation : QStyle::SP_MessageBoxWarning)
                       : QIcon();
    // The style leaves room for an icon only with this flag, so it must be set before the text
    // rectangle is asked for.
    if (marked)
        item.features |= QStyleOptionViewItem::HasDecoration;
    QStyle *style = item.widget ? item.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, item.widget);

    QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &item, item.widget);
    text.adjust(gap / 2, 0, -gap / 2, 0);
    const QString currentName = index.data(FileListItem::CurrentNameRole).toString();
    const QFontMetrics metrics(item.font);
    // The arrow is elided together with the name; as the cut falls in the middle, the arrow at the
    // end stays. With 200 pixels of text width the two get at most 90.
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
    // Moves on by the width really used, so a short current name leaves more to the new one: 50 of
    // 200 pixels used leave 150.
    text.setLeft(text.left() + metrics.horizontalAdvance(shownCurrent));
    painter->setPen(item.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
        metrics.elidedText(newName, Qt::ElideMiddle, text.width()));
    // The view paints its other rows with the same painter, so the font and pen must not leak out.
    painter->restore();
}

QWidget *FileListDelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    Q_UNUSED(option)
    // Only the preview shows new names to edit.
    if (!index.data(FileListItem::PlanStatusRole).isValid() || !nameSource)
        return nullptr;
    auto *editor = new QLineEdit(parent);
    editor->setObjectName(QStringLiteral("lineEditNewName"));
    editor->setAccessibleName(tr("New name"));
    editor->setToolTip(tr("Enter makes this the file's own name; Escape leaves it as it was"));
    editor->setFrame(false);
    return editor;
}

void FileListDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line)
        return;
    // There is a source to call here, because createEditor() gives no editor without one.
    const QString name = nameSource(index.row());
    line->setText(name);
    // The part before the extension; a name that starts with its only dot has none. Selected once
    // the view has opened the editor, which selects all of it.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // "photo.tar.gz" has its last dot at 9, so "photo.tar" is selected; ".profile" (dot at 0) and
    // "README" (no dot) are selected whole.
    const int base = int(dot > 0 ? dot : name.size());
    // With the editor as context object, the call is dropped if the editor is gone before the
    // timer fires.
    QTimer::singleShot(0, line, [line, base] { line->setSelection(0, base); });
}

void FileListDelegate::setModelData(
    QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    // The text goes out as typed, even when empty or unchanged.
    Q_UNUSED(model)
    if (auto *line = qobject_cast<QLineEdit *>(editor))
        Q_EMIT nameEdited(index.row(), line->text());
}
