/*
 * Drives the real main window through a fixed script of mouse, keyboard and drop events and saves
 * pictures along the way. run() sets the order: application set-up comes before the window, the
 * photos before the rules, and both rules before the first picture, which expects two rules and
 * numbered names. A failure up to that point ends the run, while the picture steps after it are
 * all tried and add up to one result. Widgets are found by object name or English text, so a
 * renamed widget or changed label shows up as a message on stderr. The steps share the window, the
 * temporary photo folder and the output folder.
 */
#include "screenshotsession.h"

#include "shots.h"

#include "app/look.h"
#include "base/appinfo.h"
#include "base/applog.h"
#include "base/apppaths.h"
#include "config/configstore.h"
#include "dialogs/dialogsettings.h"
#include "dialogs/dialogstart.h"
#include "locale/languagemanager.h"
#include "mainwindow/listwidgetfiles.h"
#include "mainwindow/mainwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>
#include <QTreeWidget>
#include <QUrl>

#include <cstdio>

namespace {

// Creating the photos, waiting for the list and naming the extra file all rest on this count: with
// 12, the last new name is Holiday_012.JPG.
constexpr int samplePhotoCount = 12;

void report(const QString &message)
{
    std::fprintf(stderr, "parlevo-screenshots: %s\n", qPrintable(message));
}

// Searches the whole tree below parent, not just its direct children. A miss is reported here and
// returned as null, so callers only have to test the pointer.
template<typename T> T *childNamed(const QWidget *parent, const char *objectName)
{
    T *child = parent->findChild<T *>(QLatin1String(objectName));
    if (!child)
        report(QStringLiteral("no widget named %1").arg(QLatin1String(objectName)));
    return child;
}

// Rule pages carry no object names; a field is found the way a user finds it, by its label.
QWidget *fieldLabelled(const QWidget *page, const QString &labelText)
{
    const QList<QLabel *> labels = page->findChildren<QLabel *>();
    // The text must match exactly, and a label without a buddy is passed over, so a mere heading
    // with the same words does not end the search.
    for (const QLabel *label : labels) {
        if (label->text() == labelText && label->buddy())
            return label->buddy();
    }
    report(QStringLiteral("the rule page has no field labelled \"%1\"").arg(labelText));
    return nullptr;
}

template<typename T> T *buttonWithText(const QWidget *page, const QString &text)
{
    const QList<T *> buttons = page->findChildren<T *>();
    for (T *button : buttons) {
        if (button->text() == text)
            return button;
    }
    report(QStringLiteral("the rule page has no button \"%1\"").arg(text));
    return nullptr;
}

// Accepts null so that callers can pass the result of fieldLabelled() straight in; the missing
// field has been reported by then.
bool typeInto(QWidget *field, const QString &text)
{
    if (!field)
        return false;
    field->setFocus();
    // Select all first, so that the typed text replaces the old content: a field holding "0" that
    // is given "12" ends as "12", not "012".
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
    return true;
}

// Null when the stack is missing or has no pages; chooseRule() turns that into a failure.
QWidget *currentRulePage(const MainWindow *window)
{
    const auto *pages = childNamed<QStackedWidget>(window, "stackedWidgetRules");
    return pages ? pages->currentWidget() : nullptr;
}

} // namespace

// Both paths are made absolute now, so a later change of the working directory does not move them.
// An empty localeDir has to stay empty: QDir would turn it into the current folder, and
// setUpApplication() could no longer tell that none was given.
ScreenshotSession::ScreenshotSession(const QString &outputDir, const QString &localeDir)
    : pictureDir(QDir(outputDir).absolutePath())
    , catalogueDir(localeDir.isEmpty() ? QString() : QDir(localeDir).absolutePath())
{ }

ScreenshotSession::~ScreenshotSession()
{
    // The window goes first, while the session's message handler is still in place for whatever
    // its destruction logs. The flag covers a run that ended before the handler was installed,
    // when there is nothing to put back.
    window.reset();
    if (handlerInstalled)
        qInstallMessageHandler(previousHandler);
}

bool ScreenshotSession::run()
{
    if (!sampleRoot.isValid() || !QDir().mkpath(pictureDir)) {
        report(QStringLiteral("no room for the sample photos or the pictures"));
        return false;
    }
    setUpApplication();
    if (!createMainWindow())
        return false;
    // An empty path means that the photos could not be created. The chain below stops at the first
    // failure, so no rule is added to a list that lacks its photos.
    const QString photos = createSamplePhotos();
    if (photos.isEmpty() || !dropFolder(photos) || !addReplaceRule() || !addEnumerateRule())
        return false;
    bool ok = writeMainWindow();
    // The call stands to the left of "&& ok" so that it runs even after an earlier picture failed;
    // "ok && ..." would skip it.
    ok = writeLeastSize(QStringLiteral("mainwindow-small.png")) && ok;
    ok = writeInGerman() && ok;
    ok = writeSettingsDialog() && ok;
    ok = writeFirstStartDialog() && ok;
    return ok;
}

// The start-up sequence without the first-start dialog and the splash.
void ScreenshotSession::setUpApplication()
{
    AppPaths::setupDataDirectory();
    ConfigStore *store = ConfigStore::instance();
    // Built from the working directory as it stands after setupDataDirectory(), so these two steps
    // cannot change places.
    store->setFilePath(QDir::currentPath() + QStringLiteral("/config/global.xml"));
    store->load();
    // Set after load(), so that it holds whatever the configuration file said.
    store->set(MiscIsFirstStart, false);
    // The daily check would ask the network in the middle of the session.
    store->set(VersionCheckAuto, false);

    AppLog::instance()->setSaveToFile(ConfigStore::instance()->getBool(LogSave, false));
    previousHandler = qInstallMessageHandler(messageHandler);
    handlerInstalled = true;

    // Qt draws Fusion itself, so the pictures do not depend on the desktop's native style.
    QApplication::setStyle(QStringLiteral("Fusion"));
    if (catalogueDir.isEmpty())
        LanguageManager::instance()->loadLanguages();
    else
        LanguageManager::instance()->loadLanguages(catalogueDir);
    Look::applyLook();
}

bool ScreenshotSession::createMainWindow()
{
    window = std::make_unique<MainWindow>(Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint
        | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    window->setWindowTitle(AppInfo::applicationName());
    window->setupWindow();
    window->restoreSettings();
    // Only ever enlarges, each dimension by itself: a restored size of 900 by 700 becomes 1180 by
    // 700.
    window->resize(window->size().expandedTo(QSize(1180, 680)));
    window->move(0, 0);
    window->show();
    // show() returns before the display server has put the window up, and the clicks and captures
    // that follow need it there.
    if (QTest::qWaitForWindowExposed(window.get()))
        return true;
    report(QStringLiteral("the main window never appeared on the display"));
    return false;
}

QString ScreenshotSession::createSamplePhotos()
{
    // writeMainWindow() spells this folder name out again for its extra file, so the two must stay
    // alike.
    const QString folder = sampleRoot.filePath(QStringLiteral("Summer holiday"));
    if (!QDir().mkpath(folder))
        return QString();
    for (int i = 1; i <= samplePhotoCount; ++i) {
        // Padded to four digits: IMG_0001.JPG to IMG_0012.JPG. Opening for writing is enough to
        // create each file, which stays empty.
        QFile photo(folder + QStringLiteral("/IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0')));
        if (!photo.open(QIODevice::WriteOnly)) {
            report(QStringLiteral("could not create %1").arg(photo.fileName()));
            return QString();
        }
    }
    return folder;
}

// Delivered like a drop from a file browser: enter, then drop, on the list's viewport.
bool ScreenshotSession::dropFolder(const QString &folder)
{
    auto *list = childNamed<ListWidgetFiles>(window.get(), "listWidgetFiles");
    if (!list)
        return false;
    // Can live on the stack because sendEvent() returns only after delivery, so neither event
    // outlives the data it points to.
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(folder) });
    const QPoint point = list->viewport()->rect().center();
    QDragEnterEvent enter(point, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    if (!enter.isAccepted()) {
        report(QStringLiteral("the file list refused the folder"));
        return false;
    }
    QDropEvent drop(QPointF(point), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &drop);
    // Polled, because the list may still be filling when the drop returns. The count has to match
    // exactly; any other number at the time limit is a failure.
    if (!Shots::waitUntil([list] { return list->count() == samplePhotoCount; })) {
        report(QStringLiteral("the file list took %1 of %2 photos")
                   .arg(list->count())
                   .arg(samplePhotoCount));
        return false;
    }
    return true;
}

bool ScreenshotSession::chooseRule(const QString &name)
{
    auto *chooser = childNamed<QComboBox>(window.get(), "comboBoxRules");
    // -1 stands for a missing chooser as well as for an unknown name, so one test covers both.
    const int index = chooser ? chooser->findText(name) : -1;
    if (index < 0) {
        report(QStringLiteral("the rule chooser has no \"%1\"").arg(name));
        return false;
    }
    chooser->setCurrentIndex(index);
    // The callers use the page without another null test, so a missing page has to fail here.
    return currentRulePage(window.get()) != nullptr;
}

// Returns nothing: a click that added no rule comes to light in writeMainWindow(), which counts
// them.
void ScreenshotSession::clickAddRule()
{
    if (auto *add = childNamed<QPushButton>(window.get(), "buttonAddRule"))
        QTest::mouseClick(add, Qt::LeftButton);
}

// Camera numbers out, a plain "Holiday_" in: the regular expression takes the digits too.
bool ScreenshotSession::addReplaceRule()
{
    if (!chooseRule(QStringLiteral("Replace")))
        return false;
    QWidget *page = currentRulePage(window.get());
    // The tool button is taken by type alone, the first one found on the page, so another tool
    // button there could be picked instead. The pattern typed below is IMG_\d+, which turns
    // IMG_0007.JPG into Holiday_.JPG and leaves the number to the next rule.
    auto *regExp = page->findChild<QToolButton *>();
    if (!regExp
        || !typeInto(
            fieldLabelled(page, QStringLiteral("Replace what")), QStringLiteral("IMG_\\d+"))
        || !typeInto(
            fieldLabelled(page, QStringLiteral("Replace with")), QStringLiteral("Holiday_"))) {
        return false;
    }
    QTest::mouseClick(regExp, Qt::LeftButton);
    clickAddRule();
    return true;
}

// Numbers 001, 002, ... in front of the extension.
bool ScreenshotSession::addEnumerateRule()
{
    if (!chooseRule(QStringLiteral("Enumerate")))
        return false;
    QWidget *page = currentRulePage(window.get());
    auto *end = buttonWithText<QRadioButton>(page, QStringLiteral("End"));
    // Two leading zeros make 1 into 001 and 12 into 012. Position 4 counted from the end is the
    // place before ".JPG", so Holiday_.JPG becomes Holiday_001.JPG.
    if (!end || !typeInto(fieldLabelled(page, QStringLiteral("Start Number")), QStringLiteral("1"))
        || !typeInto(fieldLabelled(page, QStringLiteral("Leading Zeros")), QStringLiteral("2"))
        || !typeInto(fieldLabelled(page, QStringLiteral("Position")), QStringLiteral("4"))) {
        return false;
    }
    // "End" takes the row's spare width, and a radio button answers only on its indicator and
    // text, so the click goes to the indicator at the left, not to the middle.
    QTest::mouseClick(end, Qt::LeftButton, Qt::NoModifier, QPoint(8, end->height() / 2));
    // A click beside the indicator and text is ignored without any error, so the result is checked
    // before the rule is added.
    if (!end->isChecked()) {
        report(QStringLiteral("the click did not choose \"End\""));
        return false;
    }
    clickAddRule();
    return true;
}

bool ScreenshotSession::writeMainWindow()
{
    auto *preview = childNamed<QPushButton>(window.get(), "buttonPreview");
    auto *rules = childNamed<QTreeWidget>(window.get(), "treeWidgetRules");
    if (!preview || !rules)
        return false;
    // A photo copied in from elsewhere holds the last new name: the preview marks that row.
    QFile taken(sampleRoot.filePath(QStringLiteral("Summer holiday/Holiday_%1.JPG")
                                        .arg(samplePhotoCount, 3, 10, QLatin1Char('0'))));
    // Opening creates the empty file, Holiday_012.JPG, next to the photos. It comes after the
    // drop, so it is not among the 12 listed files, and before the preview is switched on, so that
    // the clash is there to be found.
    if (!taken.open(QIODevice::WriteOnly)) {
        report(QStringLiteral("could not create %1").arg(taken.fileName()));
        return false;
    }
    taken.close();
    // The click toggles, so a preview that is already on must be left alone.
    if (!preview->isChecked())
        QTest::mouseClick(preview, Qt::LeftButton);
    // The explorer opens at the home folder, here a throw-away one among the machine's own
    // temporary files: the pictures show the top of the tree instead.
    if (auto *explorer = childNamed<QTreeView>(window.get(), "treeViewExplorer"))
        explorer->scrollToTop();
    // The two rules are the ones from addReplaceRule() and addEnumerateRule().
    if (rules->topLevelItemCount() != 2 || !preview->isChecked()) {
        report(QStringLiteral("the rule list holds %1 rules, the preview is %2")
                   .arg(rules->topLevelItemCount())
                   .arg(preview->isChecked() ? QStringLiteral("on") : QStringLiteral("off")));
        return false;
    }
    // Written either way, so that a wrong picture can be looked at, but it fails the run.
    const bool written
        = Shots::writeWindowPicture(window.get(), outputPath(QStringLiteral("mainwindow.png")));
    return written && previewShows(QStringLiteral("Holiday_001.JPG"));
}

// The window as small as it goes, as on a 1280 by 720 screen at a scale of 1.5; then back to the
// size of the other pictures.
bool ScreenshotSession::writeLeastSize(const QString &fileName)
{
    const QSize size = window->size();
    // Takes the larger of the two in each dimension: a hint of 800 by 450 and a set minimum of 850
    // by 400 give 850 by 450.
    window->resize(window->minimumSizeHint().expandedTo(window->minimumSize()));
    // Kept in a variable so that the old size comes back even when the picture fails.
    const bool written = Shots::writeWindowPicture(window.get(), outputPath(fileName));
    window->resize(size);
    return written;
}

// The same window after a switch to German, as the settings dialog makes it.
bool ScreenshotSession::writeInGerman()
{
    if (!LanguageManager::instance()->findLanguage(QStringLiteral("de_DE"))) {
        report(QStringLiteral("no German catalogue"));
        return false;
    }
    LanguageManager::instance()->setLanguage(QStringLiteral("de_DE"));
    bool ok
        = Shots::writeWindowPicture(window.get(), outputPath(QStringLiteral("mainwindow-de.png")));
    ok = writeLeastSize(QStringLiteral("mainwindow-de-small.png")) && ok;
    // Back to English whatever the pictures gave, because the dialogs that follow are photographed
    // in that language.
    LanguageManager::instance()->setLanguage(QStringLiteral("en_UK"));
    return ok;
}

bool ScreenshotSession::previewShows(const QString &firstName) const
{
    const auto *list = childNamed<ListWidgetFiles>(window.get(), "listWidgetFiles");
    // A missing or empty list yields an empty name, which then counts as a mismatch and is
    // reported like one.
    const QString shown = list && list->count() > 0 ? list->item(0)->text() : QString();
    if (shown == firstName)
        return true;
    report(QStringLiteral("the preview shows \"%1\" instead of \"%2\"").arg(shown, firstName));
    return false;
}

bool ScreenshotSession::writeSettingsDialog()
{
    DialogSettings dialog(window.get(), Qt::Dialog);
    // Shots::writeWindowPicture() uses the object name in its messages.
    dialog.setObjectName(QStringLiteral("DialogSettings"));
    // The session switched the automatic check off; the picture shows the usual choice.
    if (auto *autoCheck = childNamed<QCheckBox>(&dialog, "checkBoxFinal"))
        autoCheck->setChecked(true);
    // show() instead of exec(), which would block here until somebody closed the dialog.
    dialog.show();
    return Shots::writeWindowPicture(&dialog, outputPath(QStringLiteral("settings.png")));
}

bool ScreenshotSession::writeFirstStartDialog()
{
    DialogStart dialog(window.get(), Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint);
    dialog.setObjectName(QStringLiteral("DialogStart"));
    dialog.show();
    if (!Shots::writeWindowPicture(&dialog, outputPath(QStringLiteral("firststart.png"))))
        return false;
    auto *next = childNamed<QPushButton>(&dialog, "buttonNext");
    if (!next)
        return false;
    // The second picture can follow at once: writeWindowPicture() itself waits for a page fade to
    // end.
    QTest::mouseClick(next, Qt::LeftButton);
    return Shots::writeWindowPicture(&dialog, outputPath(QStringLiteral("firststart-welcome.png")));
}

QString ScreenshotSession::outputPath(const QString &fileName) const
{
    return pictureDir + QLatin1Char('/') + fileName;
}
