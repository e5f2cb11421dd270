#include <QDirIterator>
#include <QImage>
#include <QtTest>

using namespace Qt::Literals::StringLiterals;

// The compiled-in pictures and the language flags beside the program.
class TestPictures : public QObject
{
    Q_OBJECT

private slots:
    void resourceFolderHoldsExactlyTheSet();
    void pictureSizes_data();
    void pictureSizes();
    void iconsHaveTransparentCorners_data();
    void iconsHaveTransparentCorners();
    void splashLeavesTheVersionCornerPlain();
    void germanFlagBesideTheCatalogue();

private:
    static QStringList expectedSet();
};

QStringList TestPictures::expectedSet()
{
    QStringList names{ u"about"_s, u"add"_s, u"cancel"_s, u"clear_left"_s, u"clear_top"_s,
        u"contribute"_s, u"debug"_s, u"dock_close"_s, u"dock_config"_s, u"dock_explorer"_s,
        u"dock_log"_s, u"donate"_s, u"folder"_s, u"folder-24"_s, u"forward"_s, u"gear"_s,
        u"general"_s, u"glass"_s, u"glass-24"_s, u"info"_s, u"info_faqs"_s, u"info_home"_s,
        u"info_mail"_s, u"item_down"_s, u"item_remove"_s, u"item_up"_s, u"lang_en"_s,
        u"languages"_s, u"logo"_s, u"pause"_s, u"plugins"_s, u"refresh"_s, u"regexp"_s, u"remove"_s,
        u"save"_s, u"size_grip"_s, u"start"_s, u"stop"_s, u"submit"_s, u"version_check"_s,
        u"version_skip"_s, u"custom/rules"_s, u"custom/splash"_s, u"custom/titlebar"_s,
        u"custom/tray_icon"_s };
    for (QString &name : names)
        name = u":/img/"_s + name + u".png"_s;
    names.sort();
    return names;
}

void TestPictures::resourceFolderHoldsExactlyTheSet()
{
    // A path outside the set (":/img/options.png", ":/img/titlebar.png", ...) must show no
    // picture, so an extra file is as wrong as a missing one.
    QStringList found;
    QDirIterator it(u":/img"_s, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(it.next());
    found.sort();
    QCOMPARE(found, expectedSet());
}

void TestPictures::pictureSizes_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");
    // Icons are 32 pixels and shown at 16 to 28; these are shown at their own size or drawn
    // for a smaller place.
    const QHash<QString, QSize> ownSize{ { u":/img/logo.png"_s, QSize(102, 30) },
        { u":/img/custom/splash.png"_s, QSize(400, 240) },
        { u":/img/custom/titlebar.png"_s, QSize(380, 48) },
        { u":/img/custom/rules.png"_s, QSize(24, 24) }, { u":/img/folder-24.png"_s, QSize(24, 24) },
        { u":/img/glass-24.png"_s, QSize(24, 24) }, { u":/img/size_grip.png"_s, QSize(16, 16) },
        { u":/img/lang_en.png"_s, QSize(20, 15) }, { u":/img/contribute.png"_s, QSize(48, 48) } };
    for (const QString &path : expectedSet())
        QTest::newRow(qPrintable(path)) << path << ownSize.value(path, QSize(32, 32));
}

void TestPictures::pictureSizes()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    const QImage image(path);
    QVERIFY2(!image.isNull(), qPrintable(path));
    QCOMPARE(image.size(), size);
}

void TestPictures::iconsHaveTransparentCorners_data()
{
    QTest::addColumn<QString>("path");
    for (const QString &path : expectedSet()) {
        // A flag is a rectangle by nature.
        if (!path.contains(u"lang_"_s))
            QTest::newRow(qPrintable(path)) << path;
    }
}

void TestPictures::iconsHaveTransparentCorners()
{
    // Icons sit on buttons, toolbars and list rows of any colour: a picture with an opaque
    // background (a placeholder, or one saved without alpha) shows as a square.
    QFETCH(QString, path);
    const QImage image = QImage(path).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(image.hasAlphaChannel());
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(right, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(0, bottom)), 0);
    int opaque = 0;
    for (int y = 0; y <= bottom; ++y)
        for (int x = 0; x <= right; ++x)
            opaque += qAlpha(image.pixel(x, y)) > 200;
    // Something is drawn: the thinnest picture, the size grip's dots, covers about a tenth.
    QVERIFY2(opaque >= image.width() * image.height() / 12, qPrintable(QString::number(opaque)));
}

void TestPictures::splashLeavesTheVersionCornerPlain()
{
    // The program writes two lines of bold #444 text right- and bottom-aligned, ending 28 pixels
    // from the right edge and 20 above the bottom. That area must be an opaque, light, even
    // ground, or the version is hard to read.
    const QImage splash
        = QImage(u":/img/custom/splash.png"_s).convertToFormat(QImage::Format_ARGB32);
    const QRect corner(splash.width() - 28 - 220, splash.height() - 20 - 36, 220, 36);
    int darkest = 255;
    int lightest = 0;
    for (int y = corner.top(); y <= corner.bottom(); ++y) {
        for (int x = corner.left(); x <= corner.right(); ++x) {
            const QColor colour = QColor::fromRgba(splash.pixel(x, y));
            QCOMPARE(colour.alpha(), 255);
            darkest = std::min(darkest, colour.lightness());
            lightest = std::max(lightest, colour.lightness());
        }
    }
    QVERIFY2(darkest >= 215, qPrintable(QString::number(darkest)));
    QVERIFY2(lightest - darkest <= 16, qPrintable(QString::number(lightest - darkest)));
}

void TestPictures::germanFlagBesideTheCatalogue()
{
    // The language list shows the flag found beside the catalogue in the program's locale folder.
    const QImage flag = QImage(QStringLiteral(PARLEVO_BUILD_DIR "/locale/de_DE.png"))
                            .convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!flag.isNull());
    QCOMPARE(flag.size(), QImage(u":/img/lang_en.png"_s).size());
    const int x = flag.width() / 2;
    const QColor top = QColor::fromRgb(flag.pixel(x, flag.height() / 6));
    const QColor middle = QColor::fromRgb(flag.pixel(x, flag.height() / 2));
    const QColor bottom = QColor::fromRgb(flag.pixel(x, flag.height() * 5 / 6));
    QVERIFY2(top.lightness() < 50, "black stripe on top");
    QVERIFY2(middle.red() > 180 && middle.green() < 60 && middle.blue() < 60, "red in the middle");
    QVERIFY2(
        bottom.red() > 200 && bottom.green() > 160 && bottom.blue() < 80, "gold at the bottom");
}

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
