#pragma once

#include <QPlainTextEdit>

// A plain-text editor that also selects a block: a rectangle of lines and columns, chosen by a
// drag with Alt held or by Alt+Shift and the arrow keys. While a block is selected, typing,
// Backspace and Delete act on every line of it at once, a paste of as many lines as the block has
// puts one line on each, a shorter paste goes onto every line, and a copy takes the block's lines.
// Any other key or click ends the block and edits as usual. Columns count characters; a line
// shorter than the block takes the part of it that it has.
class ColumnTextEdit final : public QPlainTextEdit
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ColumnTextEdit)

public:
    explicit ColumnTextEdit(QWidget *parent = nullptr);

    bool hasBlock() const { return blockActive; }
    // Selects lines firstLine to lastLine (from 0), columns first to last (last not included).
    void selectBlock(int firstLine, int firstColumn, int lastLine, int lastColumn);
    // The block's text, one line of it a line.
    QString blockText() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool canInsertFromMimeData(const QMimeData *source) const override;
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;

private:
    int columnAt(const QPoint &position) const;
    // Puts lines[i] (or the one line on all) in place of the block's part of each line.
    void replaceBlock(const QStringList &lines);
    void removeBeside(bool before);
    void endBlock();
    void showBlock();

    bool blockActive = false;
    int anchorLine = 0;
    int anchorColumn = 0;
    int cursorLine = 0;
    int cursorColumn = 0;
};
