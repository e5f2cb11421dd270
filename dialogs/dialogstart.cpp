/*
 * Leads a new user through a short series of pages in a window without a title bar. Selecting a
 * language switches the interface, and changeEvent() then renews the form and the welcome text.
 * buttonNextPressed() moves through the pages and sets finished at the end, which closeEvent()
 * needs before it lets the window go. The mouse handlers replace the missing title bar, sharing
 * dragOffset between press and move.
 */
#include "dialogs/dialogstart.h"

#include "buildconfig.h"
#include "ui_dialogstart.h"

#include "base/appinfo.h"
#include "config/configstore.h"
#include "dialogs/faderwidget.h"
#include "locale/languagemanager.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Escaping turns an & in the address into &amp; for the HTML. Both texts go in with one arg()
// call, so a %2 inside the address is not mistaken for the second placeholder.
QString linkTo(const QString &url)
{
    return QStringLiteral("<a href='%1'>%2</a>")
        .arg(url.toHtmlEscaped(), AppInfo::shortUrl(url).toHtmlEscaped());
}

} // namespace

DialogStart::DialogStart(QWidget *parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
    , ui(new Ui::DialogStart)
{
    ui->setupUi(this);
#if PARLEVO_VERSION_CHECK
    // The user opts in where the program should talk to no server unasked.
    ui->checkBoxFinal->setChecked(AppInfo::versionCheckByDefault());
#else
    // Kept in the form, hidden: its retranslation sets the box's text.
    ui->checkBoxFinal->hide();
#endif
    // Chosen before currentChanged is connected, so the first page appears without a fade.
    ui->stackedWidget->setCurrentIndex(0);
    setWelcomeText();

    connect(ui->listLocale, &QTreeWidget::itemSelectionChanged, this, &DialogStart::retranslate);
    connect(ui->buttonNext, &QPushButton::clicked, this, &DialogStart::buttonNextPressed);
    connect(ui->stackedWidget, &QStackedWidget::currentChanged, this, &DialogStart::fadeInWidget);

    // Connected first, so that selecting the stored language switches to it.
    LanguageManager::instance()->fillList(ui->listLocale);
    ui->buttonNext->setFocus();
    show();
}

DialogStart::~DialogStart()
{
#if PARLEVO_VERSION_CHECK
    // Has to run before ui is deleted, since the box is reached through it.
    ConfigStore::instance()->set(VersionCheckAuto, ui->checkBoxFinal->isChecked());
#endif
    delete ui;
}

void DialogStart::retranslate()
{
    const QTreeWidgetItem *item = ui->listLocale->currentItem();
    if (!item)
        return;
    LanguageManager::instance()->setLanguage(item->text(0));
    setWelcomeText();
}

void DialogStart::buttonNextPressed()
{
    const int page = ui->stackedWidget->currentIndex();
    // With two pages, Next on page 0 shows page 1, as 1 < 2; the next click finds 2 < 2 false and
    // ends the dialog.
    if (page + 1 < ui->stackedWidget->count()) {
        ui->stackedWidget->setCurrentIndex(page + 1);
        return;
    }
    // Must be set before close(), or closeEvent() would ignore the request.
    finished = true;
    close();
}

void DialogStart::fadeInWidget(int index)
{
    FaderWidget::fadeIn(fader, ui->stackedWidget->widget(index));
}

void DialogStart::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QDialog::mousePressEvent(event);
        return;
    }
    // The distance from the window's corner to the pointer. A window at (100, 80) pressed at (130,
    // 95) gives (30, 15); moving the pointer to (230, 145) then puts the window at (200, 130).
    dragOffset = event->globalPosition().toPoint() - frameGeometry().topLeft();
    event->accept();
}

void DialogStart::mouseMoveEvent(QMouseEvent *event)
{
    // buttons() tells what is held down; button() is always NoButton in a move event.
    if (!(event->buttons() & Qt::LeftButton)) {
        QDialog::mouseMoveEvent(event);
        return;
    }
    move(event->globalPosition().toPoint() - dragOffset);
    event->accept();
}

void DialogStart::keyPressEvent(QKeyEvent *event)
{
    // No key reaches the standard dialog handling, so Escape cannot reject the dialog.
    if (event->key() == Qt::Key_Escape)
        event->ignore();
}

void DialogStart::closeEvent(QCloseEvent *event)
{
    if (!finished) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void DialogStart::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        ui->retranslateUi(this);
        setWelcomeText();
    }
    QDialog::changeEvent(event);
}

void DialogStart::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::Dark));
    // A one-pixel outline reaches one pixel beyond the rectangle's width and height, so without
    // the -1 the right and bottom edges would fall outside the window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

// Builds the whole page anew from translated pieces, so it must run after each language change.
void DialogStart::setWelcomeText()
{
    const QString text = QStringLiteral("<span style='font-weight:bold;color:#333;font-size:14px'>")
        + tr("We would like to thank you for your confidence and hope you'll enjoy this software.")
        + QStringLiteral("<p>") + tr("Discover more products from us:") + QStringLiteral("<br/>")
        + linkTo(AppInfo::productsUrl()) + QStringLiteral("</p><p>")
        + tr("We are looking for native speaking translators.") + QStringLiteral("<br/>")
        + tr("Please contact us at: ") + QStringLiteral("<br/>") + linkTo(AppInfo::contactUrl())
        + QStringLiteral("</p></span>");
    ui->textBrowser->setHtml(text);
}
