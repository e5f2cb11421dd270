#include "base/appinfo.h"
#include "config/configstore.h"
#include "mainwindow/mainwindow.h"
#include "platform/platform.h"
#include "update/versioncheck.h"
#include "update/versionprotocol.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDate>
#include <QDesktopServices>
#include <QLocale>
#include <QMessageBox>
#include <QNetworkProxy>
#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QTranslator>
#include <QtTest>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace {

// Uses the same form as the stored value, with day and month padded to two digits, so that it can
// be compared with lastCheck() as plain text.
QString today()
{
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
}
// Fetches the store instance on every call, since init() destroys the old one and a kept pointer
// would dangle.
QString lastCheck()
{
    return ConfigStore::instance()->get(VersionCheckLast).toString();
}
QString skippedVersion()
{
    return ConfigStore::instance()->get(VersionCheckSkip).toString();
}

// The complete text of the error box for a known detail. failures() takes a box text apart by the
// same beginning and end when the detail is not known beforehand, so both places have to change
// together.
QString errorText(const QString &detail)
{
    return QStringLiteral("Error connecting to server. [") + detail
        + QStringLiteral("]\nPlease check manually at: ") + AppInfo::websiteUrl();
}

// The version goes in exactly as given. A caller that expects markup characters in it has to pass
// them already escaped, as the "markup in latest" row does.
QString newReleaseText(const QString &latestShown)
{
    return QStringLiteral("<span style='font:bold 9pt'>There is a new version available!<br/>"
                          "<span style='color:#448'>Parlevo (")
        + latestShown + QStringLiteral(")</span></span>");
}

// The debug lines written while a test runs.
QStringList capturedMessages;
// Qt takes a plain function pointer here, which is why the list lives at namespace scope. Type and
// context are dropped and nothing is passed on, so tests match whole message texts and the lines
// are not printed while this handler is installed.
void captureMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    capturedMessages.append(message);
}

// A minimal HTTP/1.1 server on 127.0.0.1: records every complete request and answers each with
// the configured status and body, or never answers at all.
class FakeUpdateServer final : public QObject
{
public:
    ~FakeUpdateServer() override
    {
        // A socket the client has not closed yet dies with the QTcpServer member and emits
        // disconnected() on its way out, after the buffers are already gone.
        for (QTcpSocket *socket : server.findChildren<QTcpSocket *>())
            socket->disconnect(this);
    }

    // Listens without naming a port, so the system picks a free one. url() therefore gives a
    // usable address only after this has succeeded.
    bool start()
    {
        connect(&server, &QTcpServer::newConnection, this, &FakeUpdateServer::accept);
        return server.listen(QHostAddress::LocalHost);
    }
    QString url(const QString &host = QStringLiteral("127.0.0.1")) const
    {
        return QStringLiteral("http://%1:%2/").arg(host).arg(server.serverPort());
    }

    // The configured answer: status, body, closing the connection.
    void answer(QTcpSocket *socket)
    {
        socket->write("HTTP/1.1 " + status + "\r\nContent-Type: text/plain\r\nContent-Length: "
            + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
        // The socket closes once the bytes queued above have been written, so the client still
        // receives the whole answer.
        socket->disconnectFromHost();
    }

    // Goes into the status line as it stands, so it needs both the number and the phrase.
    QByteArray status = "200 OK";
    QByteArray body;
    // The request is still recorded and the connection stays open, which leaves it to the client
    // to give up. Takes precedence over respond.
    bool silent = false;
    // Answers a complete request in place of answer().
    std::function<void(QTcpSocket *)> respond;
    // Headers and body of each request exactly as received, in order of completion. A request is
    // appended before it is answered, so respond can tell from the size which one it is dealing
    // with.
    QList<QByteArray> requests;
    // Added to by streamBody() alone, over all its connections. It counts bytes handed to the
    // socket, chunk framing included, which is more than the client has actually read.
    qint64 bodyBytesQueued = 0;

private:
    // Takes whatever connections are waiting, so that none is left behind if several arrived
    // before the signal was handled.
    void accept()
    {
        while (QTcpSocket *socket = server.nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { read(socket); });
            // Having this object as context lets the destructor cut the connection with
            // disconnect(this).
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                buffers.remove(socket);
                // The socket is emitting the signal that led here, so it must not be deleted
                // directly.
                socket->deleteLater();
            });
        }
    }

    // Collects bytes until a whole request is there, since TCP may deliver it in pieces of any
    // size. Each call looks at the complete buffer again and returns early while something is
    // missing.
    void read(QTcpSocket *socket)
    {
        QByteArray &buffer = buffers[socket];
        buffer += socket->readAll();
        const qsizetype headerEnd = buffer.indexOf("\r\n\r\n");
        if (headerEnd < 0)
            return;
        // Stays 0 when no length header is found, so a request without a body is complete as soon
        // as its blank line has arrived.
        qsizetype length = 0;
        // Splitting at the line feed leaves a carriage return at the end of each line; trimmed()
        // removes it before the number is read. 15 is the length of "content-length:".
        for (const QByteArray &header : buffer.left(headerEnd).split('\n')) {
            if (header.toLower().startsWith("content-length:"))
                length = header.mid(15).trimmed().toLongLong();
        }
        // The 4 is the blank line's "\r\n\r\n". With the headers ending at 150 and a length of 80,
        // the request is complete at 150 + 4 + 80 = 234 bytes.
        if (buffer.size() < headerEnd + 4 + length)
            return;
        requests.append(buffer.left(headerEnd + 4 + length));
        // The connection may be kept open and carry another request, for instance after a
        // redirect, which has to start with an empty buffer. Bytes already received beyond the
        // first request are dropped too.
        buffer.clear();
        if (silent)
            return;
        if (respond)
            respond(socket);
        else
            answer(socket);
    }

    QTcpServer server;
    // What each open connection has sent of its current request. read() creates the entry on first
    // use and the disconnected() handler removes it.
    QHash<QTcpSocket *, QByteArray> buffers;
};

// After the headers, body bytes as fast as the client takes them, in chunked encoding or plain,
// until the client goes away or 256 MB have gone out. Little more than what the kernel has taken
// is ever queued, so bodyBytesQueued tells how much of the body the client let in.
void streamBody(
    FakeUpdateServer *server, QTcpSocket *socket, const QByteArray &headers, bool chunked)
{
    const QByteArray data(64 * 1024, 'x');
    // A chunk is its size in hexadecimal, a line end, the data and another line end: 65536 bytes
    // are announced as 10000. The closing chunk of size zero is never sent, so a chunked body has
    // no proper end.
    const QByteArray piece
        = chunked ? QByteArray::number(data.size(), 16) + "\r\n" + data + "\r\n" : data;
    socket->write(headers);
    // Tops the socket up while fewer than four pieces are waiting. When the client stops reading,
    // the kernel stops taking bytes, bytesWritten() no longer fires and the stream stands still.
    // The captures are copies because the lambda outlives this call.
    const auto refill = [server, socket, piece] {
        while (socket->state() == QAbstractSocket::ConnectedState
            && socket->bytesToWrite() < 4 * piece.size()
            && server->bodyBytesQueued < 256 * 1024 * 1024) {
            socket->write(piece);
            server->bodyBytesQueued += piece.size();
        }
    };
    // With the socket as context the connection ends together with the socket. The server pointer
    // has no such protection, so the server has to outlive its sockets.
    QObject::connect(socket, &QTcpSocket::bytesWritten, socket, refill);
    refill();
}

// Values copied out of a button, because the button is gone with its box by the time a test looks
// at them. The icon is kept as an image since images can be compared pixel by pixel.
struct ButtonRecord
{
    QString text;
    QImage icon;
    QSize iconSize;
};

// A copy of everything the tests ask about a box, taken while it is open. The parent is kept as a
// bare pointer meant for comparing with the test's window.
struct BoxRecord
{
    QString objectName;
    QString title;
    QString text;
    QString informativeText;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    Qt::TextFormat textFormat = Qt::AutoText;
    bool contextHelp = false;
    bool defaultIsYes = false;
    QWidget *parent = nullptr;
    QMap<int, ButtonRecord> buttons; // by standard button
};

// Watches for modal message boxes, records each one and closes it with the chosen button (or
// its escape button when the box has no such button).
class BoxWatcher final : public QObject
{
public:
    // Polls every 10 ms. Timers also fire inside the nested event loop of a modal dialog, so a box
    // that blocks its caller gets closed as well.
    BoxWatcher()
    {
        connect(&timer, &QTimer::timeout, this, &BoxWatcher::poll);
        timer.start(10);
    }

    // Has to be set before the check runs. Left at NoButton, it matches nothing and boxes are
    // closed through the fallbacks in poll().
    QMessageBox::StandardButton press = QMessageBox::NoButton;
    QList<BoxRecord> boxes;

private:
    // Deals with one box per tick. A box that is already modal but not yet visible is left for a
    // later tick, so it is recorded once it is really shown.
    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // Recording comes before the click, which closes the box and may lead to its deletion.
        boxes.append(record(box));
        // Null when the box lacks that button: a test that presses Close still meets boxes with
        // nothing but Ok.
        QAbstractButton *button = box->button(press);
        if (!button)
            button = box->escapeButton();
        // Rejecting is the last resort for a box that reports no escape button either; otherwise
        // it would stay open and hold up the waiting test.
        if (button)
            button->click();
        else
            box->reject();
    }

    static BoxRecord record(QMessageBox *box)
    {
        BoxRecord result;
        result.objectName = box->objectName();
        result.title = box->windowTitle();
        result.text = box->text();
        result.informativeText = box->informativeText();
        result.icon = box->icon();
        result.textFormat = box->textFormat();
        result.contextHelp = box->windowFlags().testFlag(Qt::WindowContextHelpButtonHint);
        // The first half matters when a box has neither a default button nor a Yes button: null
        // would equal null and count as a match.
        result.defaultIsYes
            = box->defaultButton() && box->defaultButton() == box->button(QMessageBox::Yes);
        result.parent = box->parentWidget();
        // Keyed by standard button, which gives the tests a fixed order through the map. Buttons
        // without a standard role would share the key NoButton and replace one another.
        for (QAbstractButton *button : box->buttons()) {
            // Rendered at 24 by 24 like resourceIcon(), so that the two images can be equal.
            result.buttons.insert(box->standardButton(button),
                { button->text(), button->icon().pixmap(24, 24).toImage(), button->iconSize() });
        }
        return result;
    }

    QTimer timer;
};

// Receives what the version check hands to the desktop.
class UrlCatcher final : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    // QDesktopServices calls this by name, so it must remain a slot with this signature and the
    // class needs its Q_OBJECT.
    void openUrl(const QUrl &url) { opened.append(url); }
};

// Takes the same way from icon to pixmap to image as the recorded buttons do, so any scaling
// affects both alike. A path that cannot be loaded yields a null image.
QImage resourceIcon(const char *path)
{
    return QIcon(QString::fromLatin1(path)).pixmap(24, 24).toImage();
}

} // namespace

// Qt Test runs the private slots as tests, once for each row supplied by the slot of the same name
// ending in _data. init() and cleanup() surround each row, not just each function, so rows cannot
// see one another's server, boxes or captured lines.
class TestVersionCheck final : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void itemName_data();
    void itemName();
    void encodeForm_data();
    void encodeForm();
    void parseAnswer_data();
    void parseAnswer();
    void outdatedRule_data();
    void outdatedRule();
    void webAddresses_data();
    void webAddresses();
    void networkErrorText_data();
    void networkErrorText();

    void requestIsAFormPost();
    void answers_data();
    void answers();
    void newReleaseChoices_data();
    void newReleaseChoices();
    void failures_data();
    void failures();
    void dayOfLastCheck_data();
    void dayOfLastCheck();
    void hostileAnswers_data();
    void hostileAnswers();
    void redirectOnTheSameOriginFollowed();
    void openResultBoxKeepsSecondAway();
    void timerStartsTheDailyCheck_data();
    void timerStartsTheDailyCheck();

private:
    // Runs one check against the fake server and waits until it has disposed of itself.
    void runCheck(bool forced, const QString &endpoint = QString(), int timeout = 5000,
        int deadline = VersionProtocol::defaultCheckDeadline);

    // These three are created in init() and deleted in cleanup(). The window is the parent of the
    // checks started by runCheck() and of the boxes they show.
    FakeUpdateServer *server = nullptr;
    BoxWatcher *watcher = nullptr;
    QWidget *window = nullptr;
    // Lives as long as the test object because it stays registered as URL handler for the whole
    // run; init() merely empties its list.
    UrlCatcher urls;
    QtMessageHandler previousHandler = nullptr;
};

void TestVersionCheck::initTestCase()
{
    // Redirects Qt's standard paths to test locations, and has to come before init() first asks
    // for the store.
    QStandardPaths::setTestModeEnabled(true);
    // Keeps a proxy configured on the machine from getting between the check and the local server.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    // "file" is caught as well, so that opening a local path would show up in the list instead of
    // starting something on the desktop.
    for (const char *scheme : { "http", "https", "file" })
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &urls, "openUrl");
}

void TestVersionCheck::cleanupTestCase()
{
    for (const char *scheme : { "http", "https", "file" })
        QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
}

void TestVersionCheck::init()
{
    // Drops the store object of the previous row before the two settings are given known values.
    ConfigStore::destroyInstance();
    // A day long past makes an automatic check due, and finding it unchanged afterwards shows that
    // a check did not count as successful.
    ConfigStore::instance()->set(VersionCheckLast, QStringLiteral("01.01.2000"));
    // Matches none of the releases the fake server announces, so no box is held back unless a test
    // stores another value.
    ConfigStore::instance()->set(VersionCheckSkip, QStringLiteral("0.0.0.0"));
    server = new FakeUpdateServer;
    QVERIFY(server->start());
    window = new QWidget;
    watcher = new BoxWatcher;
    urls.opened.clear();
    capturedMessages.clear();
    // Installed last, after the list was cleared, so the captured lines belong to this row.
    previousHandler = qInstallMessageHandler(captureMessage);
}

void TestVersionCheck::cleanup()
{
    // Put back first, so that messages from the deletions below are no longer captured.
    qInstallMessageHandler(previousHandler);
    delete watcher;
    delete window;
    delete server;
}

// The time-out limits how long a transfer may stall, the deadline how long the whole check may
// take; hostileAnswers() sets them apart to test the second. An empty endpoint stands for the fake
// server.
void TestVersionCheck::runCheck(bool forced, const QString &endpoint, int timeout, int deadline)
{
    // The check deletes itself when done, which turns this pointer null. That is the sign of its
    // end, so nothing here may delete it.
    QPointer<VersionCheck> check
        = new VersionCheck(window, endpoint.isEmpty() ? server->url() : endpoint);
    check->setTransferTimeout(timeout);
    check->setDeadline(deadline);
    check->check(forced);
    // Waiting runs the event loop that server, network and box watcher depend on. The 15 seconds
    // leave room beyond the default 5 second time-out.
    QTRY_VERIFY_WITH_TIMEOUT(check.isNull(), 15000);
    // Boxes are children of the window, not of the check, and may outlast it. Waiting for them
    // lets the effect of the pressed button arrive before the caller compares.
    QTRY_VERIFY(window->findChildren<QMessageBox *>().isEmpty());
}

void TestVersionCheck::itemName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << u"Parlevo"_s << u"parlevo"_s;
    QTest::newRow("padded, spaces inside") << u"  My File Tool \t"_s << u"my_file_tool"_s;
    // Spaces inside the name are replaced one by one and not merged, while those at the ends are
    // removed.
    QTest::newRow("double space") << u"A  B"_s << u"a__b"_s;
}

void TestVersionCheck::itemName()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QCOMPARE(VersionProtocol::itemName(name), expected);
}

void TestVersionCheck::encodeForm_data()
{
    QTest::addColumn<VersionProtocol::FormFields>("fields");
    QTest::addColumn<QByteArray>("expected");
    // Fields keep the order in which they are given; dots and underscores pass unescaped.
    QTest::newRow("plain") << VersionProtocol::FormFields{ { u"a"_s, u"1.2.0.5"_s },
        { u"b"_s, u"x_y"_s } }
                           << QByteArray("a=1.2.0.5&b=x_y");
    // Names are escaped like values, and a space becomes %20 rather than a plus sign. A literal
    // plus becomes %2B, so a form decoder cannot take it for a space.
    QTest::newRow("reserved characters")
        << VersionProtocol::FormFields{ { u"k&=y"_s, u"a b&c=d/e+f"_s } }
        << QByteArray("k%26%3Dy=a%20b%26c%3Dd%2Fe%2Bf");
    // Escaping works on UTF-8 bytes: the first character takes two, C3 A9, and the second three,
    // E2 82 AC.
    QTest::newRow("UTF-8") << VersionProtocol::FormFields{ { u"usr_lang"_s, u"\u00e9\u20ac"_s } }
                           << QByteArray("usr_lang=%C3%A9%E2%82%AC");
    // A null string still yields the name and its equals sign, so the field does not vanish from
    // the form.
    QTest::newRow("empty value") << VersionProtocol::FormFields{ { u"sys_arch"_s, QString() },
        { u"z"_s, u"1"_s } } << QByteArray("sys_arch=&z=1");
}

void TestVersionCheck::encodeForm()
{
    QFETCH(VersionProtocol::FormFields, fields);
    QFETCH(QByteArray, expected);
    QCOMPARE(VersionProtocol::encodeForm(fields), expected);
}

void TestVersionCheck::parseAnswer_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QVariantMap>("expected");
    QTest::newRow("one line") << QByteArray("outdated=0")
                              << QVariantMap{ { u"outdated"_s, u"0"_s } };
    QTest::newRow("full answer, CRLF")
        << QByteArray("outdated=1\r\nlatest=2.0.0.1\r\ndownload=https://x.example/d\r\n")
        << QVariantMap{ { u"outdated"_s, u"1"_s }, { u"latest"_s, u"2.0.0.1"_s },
               { u"download"_s, u"https://x.example/d"_s } };
    QTest::newRow("spaces around lines")
        << QByteArray("  \toutdated=0  \n   latest=3 \n")
        << QVariantMap{ { u"outdated"_s, u"0"_s }, { u"latest"_s, u"3"_s } };
    // Trimming applies to the line as a whole, not to the parts around the equals sign, so the key
    // here is "key" with a trailing space.
    QTest::newRow("spaces inside stay")
        << QByteArray("key = value") << QVariantMap{ { u"key "_s, u" value"_s } };
    // The line is split at its first equals sign; the later ones belong to the value, as query
    // strings in addresses need.
    QTest::newRow("value holding =")
        << QByteArray("download=https://x.example/get?f=a.zip&v==2")
        << QVariantMap{ { u"download"_s, u"https://x.example/get?f=a.zip&v==2"_s } };
    // Splitting at the first sign leaves an empty key, which drops the line rather than moving on
    // to the second sign.
    QTest::newRow("line starting with =")
        << QByteArray("=outdated=1\noutdated=0") << QVariantMap{ { u"outdated"_s, u"0"_s } };
    // Three ways to yield nothing: no value, a value that is gone after the line is trimmed, and a
    // line without an equals sign.
    QTest::newRow("nothing after =") << QByteArray("outdated=\nlatest=  \nx") << QVariantMap{};
    QTest::newRow("later key wins")
        << QByteArray("outdated=1\noutdated=0") << QVariantMap{ { u"outdated"_s, u"0"_s } };
    QTest::newRow("HTML page") << QByteArray("<html>\n<body><p>It works</p></body>\n</html>\n")
                               << QVariantMap{};
    // A lone E9 byte is not valid UTF-8 but reads as an accented e, which pins the body's encoding
    // to Latin-1.
    QTest::newRow("Latin-1 bytes")
        << QByteArray("latest=2\xe9") << QVariantMap{ { u"latest"_s, u"2\u00e9"_s } };
    QTest::newRow("empty body") << QByteArray() << QVariantMap{};
}

void TestVersionCheck::parseAnswer()
{
    QFETCH(QByteArray, body);
    QFETCH(QVariantMap, expected);
    QCOMPARE(VersionProtocol::parseAnswer(body), expected);
}

// Zero, "false" in any case and an empty value mean up to date. Other texts mean outdated, even
// "no" and "00": the comparison is with the text, not with a number or a meaning.
void TestVersionCheck::outdatedRule_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("outdated");
    QTest::newRow("0") << u"0"_s << false;
    QTest::newRow("false") << u"false"_s << false;
    QTest::newRow("FALSE") << u"FALSE"_s << false;
    QTest::newRow("fAlSe") << u"fAlSe"_s << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("1") << u"1"_s << true;
    QTest::newRow("yes") << u"yes"_s << true;
    QTest::newRow("no") << u"no"_s << true;
    QTest::newRow("00") << u"00"_s << true;
}

void TestVersionCheck::outdatedRule()
{
    QFETCH(QString, value);
    QFETCH(bool, outdated);
    QCOMPARE(VersionProtocol::isOutdated(value), outdated);
}

void TestVersionCheck::webAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("https") << u"https://www.parlevo.example/get?f=a.zip"_s << true;
    QTest::newRow("http, upper case scheme") << u"HTTP://www.parlevo.example/"_s << true;
    QTest::newRow("file URL") << u"file:///etc/passwd"_s << false;
    // Has no scheme at all, so it is refused like the schemes other than http and https.
    QTest::newRow("program path") << u"/usr/bin/xterm"_s << false;
    QTest::newRow("Windows program") << u"C:\\Windows\\System32\\cmd.exe"_s << false;
    QTest::newRow("script") << u"javascript:alert(1)"_s << false;
    QTest::newRow("ftp") << u"ftp://files.parlevo.example/p.zip"_s << false;
    QTest::newRow("no host") << u"http://"_s << false;
    QTest::newRow("empty") << QString() << false;
}

void TestVersionCheck::webAddresses()
{
    QFETCH(QString, address);
    QFETCH(bool, accepted);
    // Strict mode keeps QUrl from repairing a malformed address before it is judged.
    QCOMPARE(VersionProtocol::isWebAddress(QUrl(address, QUrl::StrictMode)), accepted);
}

void TestVersionCheck::requestIsAFormPost()
{
    server->body = "outdated=0";
    runCheck(true);

    QCOMPARE(server->requests.size(), 1);
    const QByteArray request = server->requests.first();
    const qsizetype headerEnd = request.indexOf("\r\n\r\n");
    const QByteArrayList head = request.left(headerEnd).split('\n');
    QCOMPARE(head.first().trimmed(), QByteArray("POST / HTTP/1.1"));
    QByteArrayList headers;
    // Skips the request line. Header names are case-insensitive, so lines are lower-cased and the
    // expected texts below are written that way.
    for (const QByteArray &line : head.mid(1))
        headers.append(line.trimmed().toLower());
    QVERIFY2(headers.contains("content-type: application/x-www-form-urlencoded"),
        headers.join(" / ").constData());

#ifdef Q_OS_WIN
    const QByteArray type = "windows";
#else
    const QByteArray type = "linux";
#endif
    // The common architecture is spelled out, which checks the mapping from x86_64 to x64
    // independently. For others the expectation comes from the platform function itself and covers
    // just the escaping.
    const QByteArray arch = QSysInfo::currentCpuArchitecture() == u"x86_64"_s
        ? QByteArray("x64")
        : QUrl::toPercentEncoding(Platform::systemArchitecture());
    const QByteArray expectedBody = "itm_name=parlevo&itm_vers=1.2.0.5&sys_type=" + type
        + "&sys_arch=" + arch + "&usr_lang=" + QUrl::toPercentEncoding(QLocale::system().name());
    // Compared as a whole, so the order of the fields, their names and their escaping are all part
    // of the expectation.
    QCOMPARE(request.mid(headerEnd + 4), expectedBody);
    QVERIFY(headers.contains("content-length: " + QByteArray::number(expectedBody.size())));
}

void TestVersionCheck::answers_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<bool>("forced");
    QTest::addColumn<QString>("skip");
    // "" no box, "latest" the up-to-date box, "new" the new-release box, "error" the error box
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    // Whether the answer could be read, regardless of what it said and whether a box appeared.
    // Decides about the stored day and the debug line.
    QTest::addColumn<bool>("succeeded");

    const QString upToDate = u"You are using the latest version."_s;
    const QString failure = errorText(u"Data transmission failure"_s);
    const QString skipNone = u"0.0.0.0"_s;
    // Filled up to exactly the permitted size. The filler forms a second line without an equals
    // sign, so the parser sees nothing but outdated=0.
    const QByteArray atCap
        = QByteArray("outdated=0\n").leftJustified(VersionProtocol::maxAnswerSize, '#');

    QTest::newRow("0, forced") << QByteArray("outdated=0") << true << skipNone << u"latest"_s
                               << upToDate << true;
    QTest::newRow("0, automatic") << QByteArray("outdated=0") << false << skipNone << QString()
                                  << QString() << true;
    QTest::newRow("false, automatic")
        << QByteArray("outdated=false") << false << skipNone << QString() << QString() << true;
    QTest::newRow("FALSE, forced")
        << QByteArray("outdated=FALSE") << true << skipNone << u"latest"_s << upToDate << true;
    QTest::newRow("1, automatic") << QByteArray("outdated=1\nlatest=2.0.0.0") << false << skipNone
                                  << u"new"_s << newReleaseText(u"2.0.0.0"_s) << true;
    QTest::newRow("1, forced") << QByteArray("outdated=1\nlatest=2.0.0.0") << true << skipNone
                               << u"new"_s << newReleaseText(u"2.0.0.0"_s) << true;
    // Without a version the box still appears, with nothing between the parentheses.
    QTest::newRow("yes, no latest") << QByteArray("outdated=yes") << false << skipNone << u"new"_s
                                    << newReleaseText(QString()) << true;
    QTest::newRow("no") << QByteArray("outdated=no\nlatest=2") << false << skipNone << u"new"_s
                        << newReleaseText(u"2"_s) << true;
    QTest::newRow("lines with spaces") << QByteArray("  outdated=0 \r\n\tlatest=1.2.0.5  \r\n")
                                       << true << skipNone << u"latest"_s << upToDate << true;
    // The version comes from the server and lands in rich text, so it has to be shown as
    // characters and not take effect as markup.
    QTest::newRow("markup in latest")
        << QByteArray("outdated=1\nlatest=<img src=x>") << true << skipNone << u"new"_s
        << newReleaseText(u"&lt;img src=x&gt;"_s) << true;
    QTest::newRow("answer at the size limit")
        << atCap << true << skipNone << u"latest"_s << upToDate << true;
    // A skipped release suppresses the box in an automatic check, but the check itself succeeded
    // and the day is stored. The next row shows that a forced check ignores the skip.
    QTest::newRow("skipped release, automatic") << QByteArray("outdated=1\nlatest=2.0.0.0") << false
                                                << u"2.0.0.0"_s << QString() << QString() << true;
    QTest::newRow("skipped release, forced")
        << QByteArray("outdated=1\nlatest=2.0.0.0") << true << u"2.0.0.0"_s << u"new"_s
        << newReleaseText(u"2.0.0.0"_s) << true;
    // The skipped version is compared with regard to case, so 2.0A does not hold back 2.0a.
    QTest::newRow("skip differs in case")
        << QByteArray("outdated=1\nlatest=2.0a") << false << u"2.0A"_s << u"new"_s
        << newReleaseText(u"2.0a"_s) << true;
    QTest::newRow("HTML page, forced") << QByteArray("<html><body>outdated</body></html>") << true
                                       << skipNone << u"error"_s << failure << false;
    // An automatic check that fails stays silent; the debug line and the unchanged day are what
    // shows it.
    QTest::newRow("HTML page, automatic") << QByteArray("<html><body>outdated</body></html>")
                                          << false << skipNone << QString() << QString() << false;
    QTest::newRow("line starting with =")
        << QByteArray("=outdated=0") << true << skipNone << u"error"_s << failure << false;
    // parseAnswer() drops the empty value, so the key is missing altogether. That is a failure,
    // although isOutdated() would call an empty value up to date.
    QTest::newRow("outdated without value")
        << QByteArray("outdated=\nlatest=2") << true << skipNone << u"error"_s << failure << false;
}

void TestVersionCheck::answers()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, forced);
    QFETCH(QString, skip);
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(bool, succeeded);

    ConfigStore::instance()->set(VersionCheckSkip, skip);
    server->body = body;
    // In the new-release box this is "Later", which leaves the settings alone. The other boxes
    // have no such button and close through the fallbacks in poll().
    watcher->press = QMessageBox::Close;
    runCheck(forced);

    QCOMPARE(server->requests.size(), 1);
    QCOMPARE(lastCheck(), succeeded ? today() : u"01.01.2000"_s);
    QCOMPARE(skippedVersion(), skip);
    // Compares whole lines, so extra text in the message would make these two checks fail.
    QCOMPARE(capturedMessages.contains(u"version check successful"_s), succeeded);
    QCOMPARE(capturedMessages.contains(u"version check failed"_s), !succeeded);

    if (box.isEmpty()) {
        QCOMPARE(watcher->boxes.size(), 0);
        return;
    }
    QCOMPARE(watcher->boxes.size(), 1);
    const BoxRecord &shown = watcher->boxes.first();
    QCOMPARE(shown.parent, window);
    QCOMPARE(shown.text, text);
    QVERIFY(!shown.contextHelp);
    const QImage cancel = resourceIcon(":/img/cancel.png");
    if (box == u"error"_s) {
        QCOMPARE(shown.title, u"Version check failed"_s);
        QCOMPARE(shown.icon, QMessageBox::Warning);
        QCOMPARE(shown.textFormat, Qt::PlainText);
        QCOMPARE(shown.buttons.keys(), QList<int>{ QMessageBox::Ok });
        QCOMPARE(shown.buttons.value(QMessageBox::Ok).text, u"Close"_s);
        return;
    }
    QCOMPARE(shown.objectName, u"version_check"_s);
    QCOMPARE(shown.title, u"Parlevo"_s);
    QCOMPARE(shown.icon, QMessageBox::Information);
    if (box == u"latest"_s) {
        QCOMPARE(shown.buttons.keys(), QList<int>{ QMessageBox::Ok });
        QCOMPARE(shown.buttons.value(QMessageBox::Ok).text, u"Close"_s);
        QCOMPARE(shown.buttons.value(QMessageBox::Ok).icon, cancel);
        QCOMPARE(shown.buttons.value(QMessageBox::Ok).iconSize, QSize(24, 24));
        return;
    }
    QCOMPARE(shown.textFormat, Qt::RichText);
    QCOMPARE(shown.informativeText,
        u"<span style='font:bold 9pt;color:#444'>Would you like to download it now?</span>"_s);
    QVERIFY(shown.defaultIsYes);
    struct Expected
    {
        QMessageBox::StandardButton button;
        QString text;
        const char *icon;
    };
    QList<Expected> expected{ { QMessageBox::Yes, u"Download"_s, ":/img/submit.png" },
        { QMessageBox::Close, u"Later"_s, ":/img/cancel.png" },
        { QMessageBox::Retry, u"What's new?"_s, ":/img/glass-24.png" } };
    // Skipping is offered in automatic checks only, as a forced check does not heed it.
    if (!forced)
        expected.append({ QMessageBox::Ignore, u"Skip Version"_s, ":/img/version_skip.png" });
    // Together with the loop below this also rules out any additional button.
    QCOMPARE(shown.buttons.size(), expected.size());
    for (const Expected &button : expected) {
        QVERIFY2(shown.buttons.contains(button.button), qPrintable(button.text));
        const ButtonRecord &record = shown.buttons.value(button.button);
        QCOMPARE(record.text, button.text);
        // Two null images are equal, so without this a missing resource would pass the comparison
        // that follows.
        QVERIFY(!record.icon.isNull());
        QCOMPARE(record.icon, resourceIcon(button.icon));
        QCOMPARE(record.iconSize, QSize(24, 24));
    }
}

void TestVersionCheck::newReleaseChoices_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("press");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("skip");

    // The download address holds equals signs and an ampersand, which have to reach the desktop
    // uncut.
    const QByteArray answer = "outdated=1\nlatest=2.1.0.0\n"
                              "download=https://dl.parlevo.example/get?file=parlevo.zip&v=2\n"
                              "changes=http://www.parlevo.example/changes\n";
    QTest::newRow("Download") << answer << int(QMessageBox::Yes)
                              << u"https://dl.parlevo.example/get?file=parlevo.zip&v=2"_s
                              << u"0.0.0.0"_s;
    QTest::newRow("What's new?") << answer << int(QMessageBox::Retry)
                                 << u"http://www.parlevo.example/changes"_s << u"0.0.0.0"_s;
    QTest::newRow("Skip Version") << answer << int(QMessageBox::Ignore) << QString()
                                  << u"2.1.0.0"_s;
    QTest::newRow("Later") << answer << int(QMessageBox::Close) << QString() << u"0.0.0.0"_s;
    // An address that is no web address is not opened, yet the answer as a whole remains valid and
    // the day is stored.
    QTest::newRow("download is a file URL")
        << QByteArray("outdated=1\nlatest=2\ndownload=file:///etc/passwd") << int(QMessageBox::Yes)
        << QString() << u"0.0.0.0"_s;
    QTest::newRow("changes is a program")
        << QByteArray("outdated=1\nlatest=2\nchanges=/usr/bin/xterm") << int(QMessageBox::Retry)
        << QString() << u"0.0.0.0"_s;
    QTest::newRow("download missing")
        << QByteArray("outdated=1\nlatest=2") << int(QMessageBox::Yes) << QString() << u"0.0.0.0"_s;
}

void TestVersionCheck::newReleaseChoices()
{
    QFETCH(QByteArray, body);
    QFETCH(int, press);
    QFETCH(QString, opened);
    QFETCH(QString, skip);

    server->body = body;
    watcher->press = QMessageBox::StandardButton(press);
    // Automatic, because the "Skip Version" button exists only then.
    runCheck(false);

    QCOMPARE(watcher->boxes.size(), 1);
    // Comparing the whole list also shows that nothing is opened twice or in addition.
    QCOMPARE(urls.opened, opened.isEmpty() ? QList<QUrl>() : QList<QUrl>{ QUrl(opened) });
    QCOMPARE(skippedVersion(), skip);
    QCOMPARE(lastCheck(), today());
}

void TestVersionCheck::failures_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<bool>("forced");
    QTest::addColumn<QString>("detail"); // expected detail; empty: the network layer's own text

    // Each failure runs in both modes: a forced check has to report it, an automatic one must not.
    for (bool forced : { true, false }) {
        const char *suffix = forced ? ", forced" : ", automatic";
        QTest::addRow("connection refused%s", suffix) << u"refused"_s << forced << QString();
        QTest::addRow("404%s", suffix) << u"404"_s << forced << QString();
        QTest::addRow("never answers%s", suffix) << u"silent"_s << forced << QString();
        QTest::addRow("answer over the limit%s", suffix)
            << u"large"_s << forced << u"Data transmission failure"_s;
    }
}

void TestVersionCheck::failures()
{
    QFETCH(QString, failure);
    QFETCH(bool, forced);
    QFETCH(QString, detail);

    // By name, so that the host's name has a chance to turn up in the network layer's texts.
    QString endpoint = server->url(u"localhost"_s);
    // A plausible new release, so that taking the body of a 404 for an answer would show up as the
    // wrong box.
    server->body = "outdated=1\nlatest=9.9.9.9\n";
    if (failure == u"refused"_s) {
        // Borrows a free port from the system. The server closes at the end of this block, so by
        // the time the check runs nothing listens there and the connection is refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        endpoint = QStringLiteral("http://localhost:%1/").arg(closed.serverPort());
    } else if (failure == u"404"_s) {
        server->status = "404 Not Found";
    } else if (failure == u"silent"_s) {
        server->silent = true;
    } else {
        // The valid lines come on top of a filler that is already as long as the limit, so the
        // body exceeds it by their 26 bytes.
        server->body += QByteArray(VersionProtocol::maxAnswerSize, '#');
    }
    // A shorter time-out lets the server that never answers fail after about a second.
    runCheck(forced, endpoint, 1000);

    QCOMPARE(lastCheck(), u"01.01.2000"_s);
    QVERIFY(capturedMessages.contains(u"version check failed"_s));
    QVERIFY(!capturedMessages.contains(u"version check successful"_s));
    if (!forced) {
        QCOMPARE(watcher->boxes.size(), 0);
        return;
    }
    QCOMPARE(watcher->boxes.size(), 1);
    const BoxRecord &shown = watcher->boxes.first();
    QCOMPARE(shown.title, u"Version check failed"_s);
    QCOMPARE(shown.icon, QMessageBox::Warning);
    // The network layer may put the host's name into its own messages; the text shown to the user
    // must not carry it.
    QVERIFY2(!shown.text.contains(u"localhost"_s), qPrintable(shown.text));
    if (!detail.isEmpty()) {
        QCOMPARE(shown.text, errorText(detail));
        return;
    }
    const QString prefix = u"Error connecting to server. ["_s;
    const QString suffix = u"]\nPlease check manually at: "_s + AppInfo::websiteUrl();
    QVERIFY2(shown.text.startsWith(prefix) && shown.text.endsWith(suffix), qPrintable(shown.text));
    // Cuts out what stands between the fixed beginning and end, since the wording of these details
    // is not laid down here.
    const QString networkText
        = shown.text.mid(prefix.size(), shown.text.size() - prefix.size() - suffix.size());
    QVERIFY(!networkText.trimmed().isEmpty());
    QVERIFY(networkText != u"Data transmission failure"_s);
}

void TestVersionCheck::dayOfLastCheck_data()
{
    QTest::addColumn<QString>("last");
    QTest::addColumn<bool>("forced");
    QTest::addColumn<int>("requests");
    // An automatic check sends nothing once the stored day is today. It still has to delete
    // itself, or runCheck() would wait in vain.
    QTest::newRow("today, automatic") << today() << false << 0;
    QTest::newRow("today, forced") << today() << true << 1;
    QTest::newRow("yesterday, automatic")
        << QDate::currentDate().addDays(-1).toString(u"dd.MM.yyyy"_s) << false << 1;
    // A day that does not exist cannot be read as a date, so the check counts as due, like the
    // other unreadable values below.
    QTest::newRow("not a date, automatic") << u"31.02.2026"_s << false << 1;
    QTest::newRow("other format, automatic")
        << QDate::currentDate().toString(u"yyyy-MM-dd"_s) << false << 1;
    QTest::newRow("empty, automatic") << QString() << false << 1;
}

void TestVersionCheck::dayOfLastCheck()
{
    QFETCH(QString, last);
    QFETCH(bool, forced);
    QFETCH(int, requests);

    ConfigStore::instance()->set(VersionCheckLast, last);
    server->body = "outdated=0";
    runCheck(forced);
    QCOMPARE(server->requests.size(), requests);
    QCOMPARE(watcher->boxes.size(), forced ? 1 : 0);
}

void TestVersionCheck::hostileAnswers_data()
{
    QTest::addColumn<QString>("answer");
    QTest::addColumn<QByteArray>("redirect"); // the status of a redirect answer
    QTest::addColumn<QString>("detail");

    const QString tooLarge = u"Data transmission failure"_s;
    const QString elsewhere = u"The server sent the check on to another address."_s;
    // Keeps arriving and so never stalls; the deadline is what ends it.
    QTest::newRow("one byte at a time")
        << u"drip"_s << QByteArray() << u"The server did not answer in time."_s;
    QTest::newRow("Content-Length of 100 MB") << u"length"_s << QByteArray() << tooLarge;
    QTest::newRow("endless body without a length") << u"endless"_s << QByteArray() << tooLarge;
    QTest::newRow("endless chunks") << u"chunked"_s << QByteArray() << tooLarge;
    QTest::newRow("302 to another host") << u"other host"_s << QByteArray("302 Found") << elsewhere;
    QTest::newRow("307 to another host")
        << u"other host"_s << QByteArray("307 Temporary Redirect") << elsewhere;
    // Same host and port, but another scheme makes it another origin, so even a move to HTTPS is
    // not followed.
    QTest::newRow("307 to HTTPS on the same host")
        << u"https"_s << QByteArray("307 Temporary Redirect") << elsewhere;
}

// Each ends well before the server would have finished, as a failure, having taken in little of
// what was sent, and posting nothing anywhere else.
void TestVersionCheck::hostileAnswers()
{
    QFETCH(QString, answer);
    QFETCH(QByteArray, redirect);
    QFETCH(QString, detail);

    // The place the redirects point to. It would announce a release, so a followed redirect would
    // show in the box as well as in its list of requests.
    FakeUpdateServer elsewhere;
    QVERIFY(elsewhere.start());
    elsewhere.body = "outdated=1\nlatest=6.6.6.6";
    const QString target = answer == u"https"_s
        ? u"https://127.0.0.1:%1/"_s.arg(QUrl(server->url()).port())
        : elsewhere.url(u"localhost"_s);
    server->respond = [&](QTcpSocket *socket) {
        if (!redirect.isEmpty()) {
            socket->write("HTTP/1.1 " + redirect + "\r\nLocation: " + target.toLatin1()
                + "\r\nContent-Length: 0\r\n\r\n");
        } else if (answer == u"drip"_s) {
            // A minute's worth of bytes, each well within the transfer time-out of the last.
            socket->write("HTTP/1.1 200 OK\r\nContent-Length: 3000\r\n\r\n");
            // 3000 bytes at 20 ms apiece take 60 seconds; the deadline of one second passes after
            // some 50 of them. As a child of the socket the timer stops with it.
            auto *drip = new QTimer(socket);
            connect(drip, &QTimer::timeout, socket, [socket] { socket->write("o"); });
            drip->start(20);
        } else {
            // With neither header set the body runs until the connection closes, so the client
            // cannot know in advance how long it will be.
            const QByteArray length = answer == u"length"_s ? "Content-Length: 100000000\r\n" : "";
            const QByteArray encoding
                = answer == u"chunked"_s ? "Transfer-Encoding: chunked\r\n" : "";
            streamBody(server, socket,
                "HTTP/1.1 200 OK\r\n" + length + encoding + "Connection: close\r\n\r\n",
                answer == u"chunked"_s);
        }
    };
    // The deadline is well below the time-out, so what ends the slow answer can only be the
    // deadline.
    runCheck(true, QString(), 5000, 1000);

    QCOMPARE(watcher->boxes.size(), 1);
    // On a loaded machine the deadline can end an endless answer before its size cap does; it
    // ends as a failure either way, and the bytes queued, checked below, show the cap at work.
    const QString shown = watcher->boxes.first().text;
    const bool cutByDeadline = detail == u"Data transmission failure"_s
        && shown == errorText(u"The server did not answer in time."_s);
    if (!cutByDeadline)
        QCOMPARE(shown, errorText(detail));
    QCOMPARE(lastCheck(), u"01.01.2000"_s);
    QVERIFY(capturedMessages.contains(u"version check failed"_s));
    QCOMPARE(server->requests.size(), 1);
    QCOMPARE(elsewhere.requests.size(), 0);
    // Counts what the system's socket buffers took in as well, hence the generous limit. It is
    // still a sixteenth of the 256 MB streamBody() would send to a client that kept reading.
    QVERIFY2(server->bodyBytesQueued < 16 * 1024 * 1024,
        qPrintable(QString::number(server->bodyBytesQueued)));
}

// A 307 keeps the method and the form; on the endpoint's own origin it is followed.
void TestVersionCheck::redirectOnTheSameOriginFollowed()
{
    server->body = "outdated=0";
    server->respond = [this](QTcpSocket *socket) {
        // The current request is already in the list, so the size is 1 for the original post and 2
        // for the one that follows the redirect.
        if (server->requests.size() > 1) {
            server->answer(socket);
            return;
        }
        socket->write("HTTP/1.1 307 Temporary Redirect\r\nLocation: /moved\r\n"
                      "Content-Length: 0\r\n\r\n");
    };
    runCheck(true);

    QCOMPARE(server->requests.size(), 2);
    QVERIFY(server->requests.at(1).startsWith("POST /moved "));
    // From the blank line on, the second request has to end just like the first, which shows that
    // the form was posted again unchanged.
    QVERIFY(server->requests.at(1).endsWith(
        server->requests.at(0).mid(server->requests.at(0).indexOf("\r\n\r\n"))));
    QCOMPARE(watcher->boxes.size(), 1);
    QCOMPARE(watcher->boxes.first().text, u"You are using the latest version."_s);
    QCOMPARE(lastCheck(), today());
}

void TestVersionCheck::openResultBoxKeepsSecondAway()
{
    // A bare widget carrying the name is enough, so the check must look for an open box by object
    // name and not by type. Not being a message box, it also does not hold up runCheck().
    auto *openBox = new QWidget(window);
    openBox->setObjectName(u"version_check"_s);
    server->body = "outdated=1\nlatest=3";
    runCheck(true);
    QCOMPARE(watcher->boxes.size(), 0);
    // The box is withheld, but the check has succeeded and the day is stored. That is why the next
    // run has to be forced.
    QCOMPARE(lastCheck(), today());

    delete openBox;
    runCheck(true);
    QCOMPARE(watcher->boxes.size(), 1);
}

void TestVersionCheck::timerStartsTheDailyCheck_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::newRow("automatic check on") << true;
    QTest::newRow("automatic check off") << false;
}

void TestVersionCheck::timerStartsTheDailyCheck()
{
    QFETCH(bool, automatic);
    ConfigStore::instance()->set(VersionCheckAuto, automatic);
    server->body = "outdated=0";
    MainWindow mainWindow;
    // Has to be set before the ticks, since the check takes its address from the window when it is
    // started.
    mainWindow.setUpdateUrl(server->url());
    // A check is a child of the window until it deletes itself, so counting children shows both
    // its start and its end.
    const auto runningChecks
        = [&mainWindow] { return mainWindow.findChildren<VersionCheck *>().size(); };

    // Four ticks a second: the first check is due 8 seconds in, on the 33rd tick.
    for (int tick = 1; tick <= 32; ++tick)
        mainWindow.onTimeout();
    // Eight seconds at four ticks are 32, after which nothing may have started; the next tick is
    // the first one past them.
    QCOMPARE(runningChecks(), 0);
    mainWindow.onTimeout();
    if (!automatic) {
        QCOMPARE(runningChecks(), 0);
        QCOMPARE(server->requests.size(), 0);
        return;
    }
    QCOMPARE(runningChecks(), 1);
    // Runs the event loop, without which the request would not go out and the check would not end.
    QTRY_COMPARE(runningChecks(), 0);
    QCOMPARE(server->requests.size(), 1);
    QCOMPARE(lastCheck(), today());

    // The next one comes a day of ticks (4 * 86400) plus one later, and sends nothing: today's
    // check has already succeeded.
    for (int tick = 1; tick <= 4 * 86400; ++tick)
        mainWindow.onTimeout();
    QCOMPARE(runningChecks(), 0);
    mainWindow.onTimeout();
    // The timer starts a check regardless of the stored day; it is the check that finds today's
    // date and leaves without a request, so the server's count stays at 1.
    QCOMPARE(runningChecks(), 1);
    QTRY_COMPARE(runningChecks(), 0);
    QCOMPARE(server->requests.size(), 1);
}

void TestVersionCheck::networkErrorText_data()
{
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("german");
    QTest::newRow("refused") << int(QNetworkReply::ConnectionRefusedError) << 0
                             << u"The server refused the connection."_s
                             << u"Der Server hat die Verbindung abgelehnt."_s;
    QTest::newRow("not found") << int(QNetworkReply::HostNotFoundError) << 0
                               << u"The server was not found."_s
                               << u"Der Server wurde nicht gefunden."_s;
    // With an HTTP status present, the text names that status instead of the network layer's error
    // number.
    QTest::newRow("HTTP 404") << int(QNetworkReply::ContentNotFoundError) << 404
                              << u"The server answered with error 404."_s
                              << u"Der Server hat mit dem Fehler 404 geantwortet."_s;
    // An error without a text of its own is reported by its number; ProtocolFailure has the value
    // 399.
    QTest::newRow("other") << int(QNetworkReply::ProtocolFailure) << 0 << u"Network error 399."_s
                           << u"Netzwerkfehler 399."_s;
}

void TestVersionCheck::networkErrorText()
{
    QFETCH(int, error);
    QFETCH(int, status);
    QFETCH(QString, english);
    QFETCH(QString, german);
    // Evaluated once without and once with the translator, so the text has to be looked up at each
    // call and must not be kept from the first.
    const auto text = [&] {
        return VersionProtocol::networkErrorText(QNetworkReply::NetworkError(error), status);
    };
    QCOMPARE(text(), english);
    QTranslator translator;
    // Loads the compiled catalogue from the build directory, so the translations have to be built
    // before this test can pass.
    QVERIFY(translator.load(QStringLiteral(PARLEVO_BUILD_DIR "/locale/parlevo-de_DE.qm")));
    QCoreApplication::installTranslator(&translator);
    const QString translated = text();
    // Removed before the comparison, because a failing QCOMPARE leaves the function at once.
    QCoreApplication::removeTranslator(&translator);
    QCOMPARE(translated, german);
}

// Creates the application object that the widgets and message boxes need before any test runs.
QTEST_MAIN(TestVersionCheck)
#include "tst_versioncheck.moc"
