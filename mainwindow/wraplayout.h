#pragma once

#include <QLayout>
#include <QList>

class QBoxLayout;

// A row of items that carries on in a further line whatever does not fit, so a row whose texts
// are long in some language never cuts them. An item keeps the width of its size hint, except
// that one which expands (a spacer, a line edit) fits into a line at its least width and then
// shares the line's spare width; a line with no such item is aligned as asked.
//
// The least width is that of the widest item. The least height is one line's: a window cannot
// know its least height for a width, so the lines a width needs are asked for through
// heightForWidth(), which the box layouts honour when they place the row.
class WrapLayout final : public QLayout
{
    Q_OBJECT

public:
    explicit WrapLayout(Qt::Alignment lineAlignment = Qt::AlignLeft);
    ~WrapLayout() override;
    Q_DISABLE_COPY_MOVE(WrapLayout)

    // Puts a WrapLayout in the place of row, a layout inside parent (from a form), with row's
    // items, spacing, margins and name, and deletes row. Returns nullptr when row is not in parent.
    static WrapLayout *replaceRow(
        QBoxLayout *parent, QLayout *row, Qt::Alignment lineAlignment = Qt::AlignLeft);

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    int arrange(const QRect &rect, bool place) const;
    void placeLine(const QList<QLayoutItem *> &line, const QRect &area, int y, int height) const;
    int gap() const;

    QList<QLayoutItem *> items;
    Qt::Alignment lineAlignment;
};
