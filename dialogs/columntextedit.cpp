/*
 * Turns mouse and key input into a rectangle kept as two corners, a fixed anchor and a moving
 * cursor, in line and column numbers. The event handlers move the corners and call showBlock(),
 * which paints the rectangle as extra selections. Typing, cutting and pasting meet in
 * replaceBlock(), which edits line by line and leaves a block of no width behind the new text. The
 * corners may lie in either order, so code that needs the edges takes the smaller and the larger
 * of them.
 */
#include "dialogs/columntextedit.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QTextBlock>

#include <algorithm>

ColumnTextEdit::ColumnTextEdit(QWidget *parent)
    : QPlainTextEdit(parent)
{ }

void ColumnTextEdit::selectBlock(int firstLine, int firstColumn, int lastLine, int lastColumn)
{
    // A document has at least one line, so the clamp range is valid: with 3 lines, a lastLine of 9
    // becomes 2. Columns get no upper bound, as a block may reach past the end of a line.
    const int lines = document()->blockCount();
    anchorLine = std::clamp(firstLine, 0, lines - 1);
    cursorLine = std::clamp(lastLine, 0, lines - 1);
    anchorColumn = std::max(0, firstColumn);
    cursorColumn = std::max(0, lastColumn);
    blockActive = true;
    showBlock();
}

QString ColumnTextEdit::blockText() const
{
    // Columns 2 to 5 give "cd" from "abcd" and an empty line from "a", so the result has as many
    // lines as the block.
    const int left = std::min(anchorColumn, cursorColumn);
    const int width = std::abs(cursorColumn - anchorColumn);
    QStringList lines;
    for (int line = std::min(anchorLine, cursorLine); line <= std::max(anchorLine, cursorLine);
         ++line)
        lines.append(document()->findBlockByNumber(line).text().mid(left, width));
    return lines.join(QLatin1Char('\n'));
}

int ColumnTextEdit::columnAt(const QPoint &position) const
{
    // The nearest text position stops at the end of the line; the rest is counted in widths of a
    // space. A click 35 pixels past a line of 10 characters, with spaces 8 wide, gives 10 + 4 =
    // 14. The lower bound of 1 avoids a division by zero.
    const QTextCursor at = cursorForPosition(position);
    const QRect end = cursorRect(at);
    // Past the end of a short line the column goes on, so a block can reach beyond it.
    const int beyond = position.x() > end.right() ? (position.x() - end.right())
            / std::max(1, fontMetrics().horizontalAdvance(QLatin1Char(' ')))
                                                  : 0;
    return at.positionInBlock() + beyond;
}

void ColumnTextEdit::mousePressEvent(QMouseEvent *event)
{
    // Starts a block of no width at the click, which a drag then widens. The base class does not
    // see this press, so it starts no text selection of its own.
    if (event->button() == Qt::LeftButton && event->modifiers().testFlag(Qt::AltModifier)) {
        const int line = cursorForPosition(event->position().toPoint()).blockNumber();
        const int column = columnAt(event->position().toPoint());
        selectBlock(line, column, line, column);
        event->accept();
        return;
    }
    endBlock();
    QPlainTextEdit::mousePressEvent(event);
}

void ColumnTextEdit::mouseMoveEvent(QMouseEvent *event)
{
    // Moves one corner and leaves the anchor from the press. Alt is not asked for again, so it may
    // be released during the drag.
    if (blockActive && event->buttons().testFlag(Qt::LeftButton)) {
        cursorLine = cursorForPosition(event->position().toPoint()).blockNumber();
        cursorColumn = columnAt(event->position().toPoint());
        showBlock();
        event->accept();
        return;
    }
    QPlainTextEdit::mouseMoveEvent(event);
}

void ColumnTextEdit::keyPressEvent(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool blockKeys = mods.testFlag(Qt::AltModifier) && mods.testFlag(Qt::ShiftModifier);
    const int key = event->key();
    if (blockKeys
        && (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left
            || key == Qt::Key_Right)) {
        // The first arrow key starts from the text cursor and takes its step at once: from column
        // 5, Right gives columns 5 to 6.
        if (!blockActive) {
            const QTextCursor cursor = textCursor();
            anchorLine = cursorLine = cursor.blockNumber();
            anchorColumn = cursorColumn = cursor.positionInBlock();
            blockActive = true;
        }
        // The comparisons count as 0 or 1, so Down adds one line, Up takes one away and the
        // sideways keys leave the line alone.
        cursorLine = std::clamp(cursorLine + (key == Qt::Key_Down) - (key == Qt::Key_Up), 0,
            document()->blockCount() - 1);
        cursorColumn = std::max(0, cursorColumn + (key == Qt::Key_Right) - (key == Qt::Key_Left));
        showBlock();
        return;
    }
    // Pressing Ctrl sends a key event of its own before the C of a copy. Without this test it
    // would reach endBlock() below and the block would be gone.
    const bool modifierAlone = key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt
        || key == Qt::Key_Meta || key == Qt::Key_AltGr;
    if (!blockActive || isReadOnly() || modifierAlone) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Copy) || event->matches(QKeySequence::Cut)) {
        QApplication::clipboard()->setText(blockText());
        if (event->matches(QKeySequence::Cut))
            replaceBlock({ QString() });
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        // The base class fetches the clipboard and calls insertFromMimeData(), where the block is
        // handled.
        paste();
        return;
    }
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
        if (anchorColumn != cursorColumn)
            replaceBlock({ QString() });
        else
            removeBeside(key == Qt::Key_Backspace);
        return;
    }
    const QString text = event->text();
    // Tab and Enter carry text that is not printable, so they end the block and act as in a plain
    // editor.
    if (!text.isEmpty() && text.at(0).isPrint() && !mods.testFlag(Qt::ControlModifier)) {
        replaceBlock({ text });
        return;
    }
    endBlock();
    QPlainTextEdit::keyPressEvent(event);
}

bool ColumnTextEdit::canInsertFromMimeData(const QMimeData *source) const
{
    return source->hasText();
}

void ColumnTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (!blockActive) {
        QPlainTextEdit::insertFromMimeData(source);
        return;
    }
    QString text = source->text();
    // Drops the carriage returns and one final line break, so that "a\r\nb\r\n" counts as two
    // lines and fits a block of two. Empty text still splits into one empty entry, so
    // replaceBlock() has a first entry to use.
    text.remove(QLatin1Char('\r'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    replaceBlock(text.split(QLatin1Char('\n')));
}

QMimeData *ColumnTextEdit::createMimeDataFromSelection() const
{
    if (!blockActive)
        return QPlainTextEdit::createMimeDataFromSelection();
    auto *data = new QMimeData;
    data->setText(blockText());
    return data;
}

void ColumnTextEdit::replaceBlock(const QStringList &lines)
{
    const int first = std::min(anchorLine, cursorLine);
    const int last = std::max(anchorLine, cursorLine);
    const int left = std::min(anchorColumn, cursorColumn);
    const int right = std::max(anchorColumn, cursorColumn);
    const bool each = lines.size() == last - first + 1;
    QTextCursor cursor(document());
    // Groups the changes on the separate lines, so one undo takes them back together.
    cursor.beginEditBlock();
    int end = left;
    for (int line = first; line <= last; ++line) {
        // Looked up anew in each round, because the insertions in the lines above have shifted the
        // positions.
        const QTextBlock block = document()->findBlockByNumber(line);
        // A block's length includes its separator. Both edges are cut to the text without it, so a
        // short line gets the text at its end, without padding. With columns 2 to 4 and "X",
        // "abcdef" becomes "abXef" and "a" becomes "aX"; end is then 3.
        const int length = block.length() - 1;
        const QString &text = each ? lines.at(line - first) : lines.constFirst();
        cursor.setPosition(block.position() + std::min(left, length));
        cursor.setPosition(block.position() + std::min(right, length), QTextCursor::KeepAnchor);
        cursor.insertText(text);
        end = std::max(end, std::min(left, length) + int(text.size()));
    }
    cursor.endEditBlock();
    // The block goes on as a column after what was put in, for the next keys.
    anchorColumn = cursorColumn = end;
    showBlock();
}

void ColumnTextEdit::removeBeside(bool before)
{
    const int column = anchorColumn;
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    for (int line = std::min(anchorLine, cursorLine); line <= std::max(anchorLine, cursorLine);
         ++line) {
        const QTextBlock block = document()->findBlockByNumber(line);
        // Used for a block of no width. At column 3, Backspace removes the character at 2 and
        // Delete the one at 3.
        const int at = before ? column - 1 : column;
        // Position length - 1 is the separator, and deleting it would join two lines; lines too
        // short to have the character are left as they are.
        if (at < 0 || at >= block.length() - 1)
            continue;
        cursor.setPosition(block.position() + at);
        cursor.deleteChar();
    }
    cursor.endEditBlock();
    // The column steps back even if some lines had nothing to remove, so repeated Backspace keeps
    // one straight column.
    if (before && column > 0)
        anchorColumn = cursorColumn = column - 1;
    showBlock();
}

void ColumnTextEdit::endBlock()
{
    if (!blockActive)
        return;
    // The corners keep their old values but mean nothing while this is false; whatever starts the
    // next block sets them again.
    blockActive = false;
    setExtraSelections({});
}

void ColumnTextEdit::showBlock()
{
    const int left = std::min(anchorColumn, cursorColumn);
    const int right = std::max(anchorColumn, cursorColumn);
    QList<QTextEdit::ExtraSelection> shown;
    QTextCharFormat format;
    format.setBackground(palette().highlight());
    format.setForeground(palette().highlightedText());
    for (int line = std::min(anchorLine, cursorLine); line <= std::max(anchorLine, cursorLine);
         ++line) {
        const QTextBlock block = document()->findBlockByNumber(line);
        const int length = block.length() - 1;
        QTextCursor part(block);
        part.setPosition(block.position() + std::min(left, length));
        part.setPosition(block.position() + std::min(right, length), QTextCursor::KeepAnchor);
        shown.append({ part, format });
    }
    setExtraSelections(shown);
    // The text cursor stands where the block's keys act, on its moving corner.
    const QTextBlock at = document()->findBlockByNumber(cursorLine);
    QTextCursor cursor(at);
    // Just the text cursor is held to the line's end. cursorColumn keeps its value, so moving on
    // to a longer line brings the full width back.
    cursor.setPosition(at.position() + std::min(cursorColumn, at.length() - 1));
    setTextCursor(cursor);
}
