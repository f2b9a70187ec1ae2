#include "CalendarPdf.h"
#include "LoopbackHttpsServer.h"
#include "calendar/AcademicCalendarImport.h"

#include <QElapsedTimer>
#include <QTest>

using namespace AcademicCalendarImport;

namespace {

// "N events from SOURCE" for dates that all carry SOURCE, or the failure's text.
QString outcome(const ImportResult& result)
{
    if (!result)
        return result.error().text();
    QStringList sources;
    for (const AcademicEvent& event : *result) {
        if (!sources.contains(event.sourceURL))
            sources << event.sourceURL;
    }
    return QStringLiteral("%1 events from %2").arg(result->size()).arg(sources.join(QLatin1Char(',')));
}

} // namespace

class TestCalendarDownload : public QObject {
    Q_OBJECT

private:
    LoopbackHttpsServer m_server;
    LoopbackHttpsServer m_plain;    // http only
    LoopbackHttpsServer m_stranger; // https with a certificate nobody trusts
    qsizetype m_eventCount = 0;

    QString address(const QString& target) const { return m_server.url(target).toString(); }

    ImportResult import(const QString& page, const Limits& limits = {})
    {
        QObject context;
        std::optional<ImportResult> received;
        AcademicCalendarImport::importFromPage(
            page, &context, [&](const ImportResult& result) { received = result; }, limits);
        if (!QTest::qWaitFor([&] { return received.has_value(); }, 20000))
            return fail(ImportFailure(QStringLiteral("no answer")));
        return *received;
    }

private slots:
    void initTestCase()
    {
        const auto identity = LoopbackHttpsServer::makeIdentity();
        const auto strangerIdentity = LoopbackHttpsServer::makeIdentity();
        if (!identity || !strangerIdentity)
            QSKIP("The openssl program is needed to make the test server's certificate.");
        LoopbackHttpsServer::trust(identity->certificate);
        QVERIFY(m_server.start(identity));
        QVERIFY(m_plain.start(std::nullopt));
        QVERIFY(m_stranger.start(strangerIdentity));

        const calendarpdf::Calendar calendar = calendarpdf::threeColumnCalendar(1);
        m_eventCount = calendar.entries.size();
        LoopbackHttpsServer::Reply pdf;
        pdf.contentType = "application/pdf";
        pdf.body = calendarpdf::write(calendar.pages);
        const auto html = [](const QByteArray& body) {
            LoopbackHttpsServer::Reply reply;
            reply.body = "<!doctype html><html><body>" + body + "</body></html>";
            return reply;
        };

        m_server.route("/calendar.pdf", pdf);
        m_server.route("/page/",
                       html("<a href=\"files/academic-calendar-2025.pdf\">2025</a> <a href=\"" +
                            m_server.url(QStringLiteral("/academic-calendar-2024.pdf")).toEncoded() +
                            "\">2024</a>"));
        m_server.route("/page/files/academic-calendar-2025.pdf", pdf);
        m_server.route("/academic-calendar-2024.pdf", pdf);
        m_server.route("/http-only/",
                       html("<a href=\"" + m_plain.url(QStringLiteral("/academic-calendar.pdf")).toEncoded() +
                            "\">calendar</a>"));
        m_server.route("/amp/", html("<a href='/get?term=fall&amp;file=academic-calendar.pdf'>calendar</a>"));
        m_server.route("/get?term=fall&file=academic-calendar.pdf", pdf);
        m_server.route("/html-instead/", html("<a href=\"/academic-calendar-page.pdf\">calendar</a>"));
        m_server.route("/academic-calendar-page.pdf", html("Moved."));
        m_server.route("/broken-link/", html("<a href=\"/academic-calendar-gone.pdf\">calendar</a>"));
        m_server.route("/no-link/", html("<a href=\"/schedule.pdf\">schedule</a>"));
        LoopbackHttpsServer::Reply latin1 =
            html("Calendrier acad\xE9mique <a href=\"/academic-calendar-2024.pdf\">");
        latin1.contentType = "text/html; charset=iso-8859-1";
        m_server.route("/latin1/", latin1);
        LoopbackHttpsServer::Reply moved;
        moved.status = 302;
        moved.headers = {{"Location", "/calendar.pdf"}};
        m_server.route("/moved/", moved);
        moved.headers = {{"Location", m_plain.url(QStringLiteral("/calendar.pdf")).toEncoded()}};
        m_server.route("/to-http/", moved);
        m_plain.route("/calendar.pdf", pdf);

        LoopbackHttpsServer::Reply silent;
        silent.answers = false;
        m_server.route("/silent/", silent);
        LoopbackHttpsServer::Reply halfway = pdf;
        halfway.stallAfter = pdf.body.size() / 2;
        m_server.route("/halfway.pdf", halfway);
        LoopbackHttpsServer::Reply large = pdf;
        large.body = "%PDF-1.4\n" + QByteArray(4096 - 9, 'x');
        m_server.route("/declared-large/", large);
        large.sendLength = false;
        m_server.route("/streamed-large/", large);
        m_stranger.route("/calendar.pdf", pdf);
    }

    void init()
    {
        m_server.clearRequests();
        m_plain.clearRequests();
    }

    void links_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QStringList>("links");

        QTest::newRow("relative first, then absolute")
            << "<a href=\"../files/academic-calendar-2025.pdf\">x</a><a "
               "href=\"https://cdn.example/academic-calendar.pdf\">"
            << QStringList{"https://registrar.example/article/files/academic-calendar-2025.pdf",
                           "https://cdn.example/academic-calendar.pdf"};
        QTest::newRow("case ignored in the search, single quotes")
            << "<A HREF='/docs/Academic-Calendar.PDF'>"
            << QStringList{"https://registrar.example/docs/Academic-Calendar.PDF"};
        QTest::newRow("protocol-relative takes the page's scheme")
            << "<a href=\"//cdn.example/academic-calendar.pdf\">"
            << QStringList{"https://cdn.example/academic-calendar.pdf"};
        QTest::newRow("&amp; read as &")
            << "<a href=\"/get?a=1&amp;f=academic-calendar.pdf\">"
            << QStringList{"https://registrar.example/get?a=1&f=academic-calendar.pdf"};
        QTest::newRow("http link left out")
            << "<a href=\"http://registrar.example/academic-calendar.pdf\">" << QStringList{};
        QTest::newRow("scheme in capitals left out")
            << "<a href=\"HTTPS://registrar.example/academic-calendar.pdf\">" << QStringList{};
        QTest::newRow("space around the equals sign")
            << "<a href = \"/academic-calendar.pdf\">" << QStringList{};
        QTest::newRow("query after .pdf") << "<a href=\"/academic-calendar.pdf?v=2\">" << QStringList{};
        QTest::newRow("not a calendar") << "<a href=\"/files/schedule-2025.pdf\">" << QStringList{};
    }

    void links()
    {
        QFETCH(QString, html);
        QStringList found;
        for (const QUrl& url : calendarPDFLinks(
                 html, QUrl(QStringLiteral("https://registrar.example/article/academic-calendar/"))))
            found << url.toString(QUrl::FullyEncoded);
        QTEST(found, "links");
    }

    void importFromPage_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QStringList>("requests");

        const QString events = QStringLiteral("%1 events from ").arg(m_eventCount);
        const QString invalid = ImportError::invalidURL().text();
        const QString noPDF = ImportError::noPDF().text();

        QTest::newRow("PDF served at the address")
            << address("/calendar.pdf") << events + address("/calendar.pdf") << QStringList{"/calendar.pdf"};
        QTest::newRow("scheme in capitals")
            << address("/calendar.pdf").replace("https", "HTTPS") << events + address("/calendar.pdf")
            << QStringList{"/calendar.pdf"};
        QTest::newRow("first calendar link of the page, resolved")
            << address("/page/") << events + address("/page/files/academic-calendar-2025.pdf")
            << QStringList{"/page/", "/page/files/academic-calendar-2025.pdf"};
        QTest::newRow("&amp; in the link")
            << address("/amp/") << events + address("/get?term=fall&file=academic-calendar.pdf")
            << QStringList{"/amp/", "/get?term=fall&file=academic-calendar.pdf"};
        QTest::newRow("https redirect followed, the page keeps its address")
            << address("/moved/") << events + address("/moved/") << QStringList{"/moved/", "/calendar.pdf"};

        QTest::newRow("http address")
            << address("/calendar.pdf").replace("https:", "http:") << invalid << QStringList{};
        QTest::newRow("empty address") << QString() << invalid << QStringList{};
        QTest::newRow("no scheme") << address("/calendar.pdf").mid(8) << invalid << QStringList{};
        QTest::newRow("not a URL") << "https://registrar example/" << invalid << QStringList{};

        QTest::newRow("page not found")
            << address("/nothing/") << ImportError::badResponse().text() << QStringList{"/nothing/"};
        QTest::newRow("calendar link not found")
            << address("/broken-link/") << ImportError::badResponse().text()
            << QStringList{"/broken-link/", "/academic-calendar-gone.pdf"};
        QTest::newRow("only an http link") << address("/http-only/") << noPDF << QStringList{"/http-only/"};
        QTest::newRow("no calendar link") << address("/no-link/") << noPDF << QStringList{"/no-link/"};
        QTest::newRow("page not UTF-8") << address("/latin1/") << noPDF << QStringList{"/latin1/"};
        QTest::newRow("linked file is HTML")
            << address("/html-instead/") << ImportError::unreadablePDF().text()
            << QStringList{"/html-instead/", "/academic-calendar-page.pdf"};
    }

    void importFromPage()
    {
        QFETCH(QString, page);
        QTEST(outcome(import(page)), "outcome");
        QStringList requests;
        for (const QByteArray& target : m_server.requests())
            requests << QString::fromUtf8(target);
        QTEST(requests, "requests");
    }

    void silenceEndsTheDownload_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("no answer at all") << "/silent/";
        QTest::newRow("half a body") << "/halfway.pdf";
    }

    void silenceEndsTheDownload()
    {
        QFETCH(QString, target);
        Limits limits;
        limits.silence = std::chrono::milliseconds(300);
        QElapsedTimer clock;
        clock.start();
        const ImportResult result = import(address(target), limits);
        QCOMPARE(outcome(result), QStringLiteral("The request timed out."));
        QVERIFY(!result.error().importError);
        QVERIFY(clock.elapsed() < 10000);
    }

    void bodiesOverTheCapAreBadResponses_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("announced length") << "/declared-large/";
        QTest::newRow("read until the connection closes") << "/streamed-large/";
    }

    void bodiesOverTheCapAreBadResponses()
    {
        QFETCH(QString, target);
        Limits limits;
        limits.maxBytes = 1024;
        QCOMPARE(outcome(import(address(target), limits)), ImportError::badResponse().text());
        // The same body passes a cap that holds it.
        limits.maxBytes = 4096;
        QCOMPARE(outcome(import(address(target), limits)), ImportError::unreadablePDF().text());
    }

    void neverLeavesHttps()
    {
        QCOMPARE(outcome(import(address("/to-http/"))),
                 QStringLiteral("The server redirected the download to an address that is not https."));
        QVERIFY(m_plain.requests().isEmpty());
    }

    void untrustedCertificateIsRefused()
    {
        const ImportResult result = import(m_stranger.url(QStringLiteral("/calendar.pdf")).toString());
        QVERIFY(!result);
        QVERIFY(!result.error().importError);
        QVERIFY2(result.error().text().contains(QStringLiteral("certificate")),
                 qPrintable(result.error().text()));
    }

    void callerGoneAbortsQuietly()
    {
        bool called = false;
        auto* context = new QObject;
        AcademicCalendarImport::importFromPage(address("/silent/"), context,
                                               [&](const ImportResult&) { called = true; });
        QTRY_COMPARE(m_server.requests().size(), 1);
        delete context;
        QTest::qWait(200);
        QVERIFY(!called);
    }
};

QTEST_MAIN(TestCalendarDownload)
#include "tst_calendardownload.moc"
