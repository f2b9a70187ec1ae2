/*
 * Checks the catalog browsing helpers and the instruction history helpers against small catalogs
 * built in a temporary store. Each test builds a fresh Catalog, which opens a model context on its
 * own TempStore and creates courses and offerings through it. shown() runs the catalog through
 * filteredCourses and renders each result as code/year/campus, so a whole result list can be
 * compared at once. filters_data names a Filters value and the expected list for each row, and
 * filters() rebuilds the same four-course catalog for every row. The other tests check the search
 * text, year listing and code order, offering order, term warnings, group names and credit labels.
 */
#include "catalog/CatalogBrowsing.h"
#include "catalog/InstructionHistory.h"

#include "TempStore.h"
#include "model/Records.h"

#include <QtTest>

using CatalogBrowsing::Filters;
// Registers Filters with the meta-type system so addColumn<Filters> and QFETCH can carry it
// through the data table of filters_data.
Q_DECLARE_METATYPE(CatalogBrowsing::Filters)

namespace {

// Each instance opens its own temporary store; store is declared before ctx, so the context is
// opened from a constructed store and destroyed before it.
struct Catalog {
    TempStore store;
    std::unique_ptr<ModelContext> ctx = store.open();

    // Every course gets 3 credits; campus defaults to unknown, which shown() renders as Unknown
    // and which the campus filters treat as all campuses.
    CatalogCourse* course(const QString& year, const QString& code, const QString& title,
                          Campus campus = Campus::unknown,
                          std::optional<CourseModality> modality = std::nullopt)
    {
        return ctx->create<CatalogCourse>(year, code, title, Decimal(3), campus, modality);
    }
    CourseOffering* offering(CatalogCourse* c, const QString& term, const QString& section = {},
                             const QString& instructor = {})
    {
        auto* o = ctx->create<CourseOffering>(term, section, instructor);
        o->setCourse(c);
        return o;
    }
    // Runs the courses in store order through filteredCourses and renders each as code/year/campus
    // title, so one comparison checks both which courses pass and in what order.
    QStringList shown(const Filters& filters) const
    {
        QStringList out;
        for (const CatalogCourse* c :
             CatalogBrowsing::filteredCourses(ctx->fetchOrEmpty<CatalogCourse>(), filters))
            out << c->courseCode() + u'/' + c->catalogYear() + u'/' + title(c->campus());
        return out;
    }
};

// An empty section leaves a trailing '#', so "2026 summer#" is an offering with no section.
QStringList terms(const QList<CourseOffering*>& offerings)
{
    QStringList out;
    for (const CourseOffering* o : offerings)
        out << o->term() + u'#' + o->section();
    return out;
}

// An unset year, campus or modality applies no filter on that field, as the row with Filters{} and
// the one with a blank search show.
Filters filter(const QString& search, std::optional<QString> year = {}, std::optional<Campus> campus = {},
               std::optional<CourseModality> modality = {})
{
    Filters f;
    f.search = search;
    f.year = std::move(year);
    f.campus = campus;
    f.modality = modality;
    return f;
}

} // namespace

class TestCatalogBrowsing : public QObject {
    Q_OBJECT

private slots:
    void filters_data();
    void filters();
    void searchReadsOfferingsAndJoinedFields();
    void yearsAndOrderByPlainText();
    void instructionHistoryOrder();
    void termWarningGroupNamesAndCredits();
};

// One catalog for every row: the rows name the filters and the courses (code/year/campus) shown.
void TestCatalogBrowsing::filters_data()
{
    QTest::addColumn<Filters>("filters");
    QTest::addColumn<QStringList>("expected");

    // Unfiltered order for the catalog of filters(): by code, with the two VORN 5101 courses in
    // creation order, 2025-2026 before 2026-2027.
    const QStringList all{"VORN 5101/2025-2026/Unknown", "VORN 5101/2026-2027/Marrisford",
                          "VORN 5105/2025-2026/Online", "VORN 5210/2025-2026/Quellby"};
    QTest::newRow("no filter, code order, equal codes keep store order") << Filters{} << all;
    QTest::newRow("a search of blanks filters nothing") << filter(QStringLiteral(" \t\n ")) << all;
    QTest::newRow("year is exact") << filter({}, QStringLiteral("2026-2027"))
                                   << QStringList{"VORN 5101/2026-2027/Marrisford"};
    // The year is compared as typed, without trimming, unlike the search text.
    QTest::newRow("year with blanks matches nothing")
        << filter({}, QStringLiteral(" 2026-2027")) << QStringList{};
    QTest::newRow("all-campus course passes Online, Marrisford course does not")
        << filter({}, {}, Campus::online)
        << QStringList{"VORN 5101/2025-2026/Unknown", "VORN 5105/2025-2026/Online"};
    QTest::newRow("campus Quellby") << filter({}, {}, Campus::quellby)
                                    << QStringList{"VORN 5101/2025-2026/Unknown",
                                                   "VORN 5210/2025-2026/Quellby"};
    QTest::newRow("modality leaves out courses without one")
        << filter({}, {}, {}, CourseModality::asynchronousOnline)
        << QStringList{"VORN 5105/2025-2026/Online"};
    // Traced: the search "5" matches all four codes, the year drops the 2026-2027 course, and the
    // campus drops the Online course while keeping the unknown-campus one.
    QTest::newRow("filters combine") << filter(QStringLiteral("5"), QStringLiteral("2025-2026"),
                                               Campus::quellby)
                                     << QStringList{"VORN 5101/2025-2026/Unknown",
                                                    "VORN 5210/2025-2026/Quellby"};
    // The search is trimmed and compared without regard to case, and it reads offerings of every
    // term, not just the latest.
    QTest::newRow("instructor of any term, any case")
        << filter(QStringLiteral("  okafor ")) << QStringList{"VORN 5210/2025-2026/Quellby"};
    // Passes because the search text joins term, section and instructor with single spaces, so
    // "Spring 2026 02" appears in it for the second offering.
    QTest::newRow("section and term")
        << filter(QStringLiteral("spring 2026 02")) << QStringList{"VORN 5210/2025-2026/Quellby"};
    QTest::newRow("code then the start of the title")
        << filter(QStringLiteral("5105 health")) << QStringList{"VORN 5105/2025-2026/Online"};
    QTest::newRow("notes and description")
        << filter(QStringLiteral("capstone prep")) << QStringList{"VORN 5101/2026-2027/Marrisford"};
}

void TestCatalogBrowsing::filters()
{
    QFETCH(Filters, filters);
    QFETCH(QStringList, expected);
    Catalog c;
    c.course("2025-2026", "VORN 5210", "Data Systems", Campus::quellby);
    CatalogCourse* intro = c.course("2025-2026", "VORN 5101", "Foundations");
    c.course("2026-2027", "VORN 5101", "Foundations", Campus::marrisford)->setNotes("Capstone prep");
    c.course("2025-2026", "VORN 5105", "Health Care Systems", Campus::online,
             CourseModality::asynchronousOnline);
    intro->setCourseDescription(QStringLiteral("An introduction"));
    // Both offerings go to the first course fetchOrEmpty returns; the rows expect that to be VORN
    // 5210, the first one created.
    auto* data = c.ctx->fetchOrEmpty<CatalogCourse>().first();
    c.offering(data, "Fall 2025", "01", "A. Lindqvist");
    c.offering(data, "Spring 2026", "02", "M. OKAFOR");
    QCOMPARE(c.shown(filters), expected);
}

void TestCatalogBrowsing::searchReadsOfferingsAndJoinedFields()
{
    Catalog c;
    CatalogCourse* course = c.course("2025-2026", "vorn5101", "Foundations");
    c.offering(course, "Fall 2025", "", "Lee");
    // Empty fields keep their separating spaces: code, title, description, notes, then the offering.
    QCOMPARE(CatalogBrowsing::searchText(*course), QStringLiteral("VORN 5101 Foundations   Fall 2025  Lee"));
    // Matches because "Foundations" follows the code after one space and case is ignored.
    QVERIFY(CatalogBrowsing::matchesSearch(*course, QStringLiteral("5101 found")));
    // Fails because the empty description and notes leave three spaces between the title and the
    // term.
    QVERIFY(!CatalogBrowsing::matchesSearch(*course, QStringLiteral("Foundations Fall")));
}

void TestCatalogBrowsing::yearsAndOrderByPlainText()
{
    Catalog c;
    // An empty course list gives no years; otherwise each year is listed once, ascending.
    QCOMPARE(CatalogBrowsing::catalogYears({}), QStringList{});
    c.course("2025-2026", "VORN 5101", "A");
    c.course("2024-2025", "VORN 12000", "B");
    // Created in lower case but shown below as VORN 5101, after the upper-case course of the same
    // year created before it.
    c.course("2025-2026", "vorn 5101", "C", Campus::online);
    c.course("2024-2025", "ABC 9", "D");
    QCOMPARE(CatalogBrowsing::catalogYears(c.ctx->fetchOrEmpty<CatalogCourse>()),
             (QStringList{"2024-2025", "2025-2026"}));
    // Character by character: a five-digit number starting with 1 sorts before one starting with 5.
    QCOMPARE(c.shown({}), (QStringList{"ABC 9/2024-2025/Unknown", "VORN 12000/2024-2025/Unknown",
                                       "VORN 5101/2025-2026/Unknown", "VORN 5101/2025-2026/Online"}));
}

void TestCatalogBrowsing::instructionHistoryOrder()
{
    Catalog c;
    CatalogCourse* course = c.course("2025-2026", "VORN 5101", "A");
    c.offering(course, "TBD", "1");
    c.offering(course, "Fall 2025", "10");
    c.offering(course, "Spring 2026", "");
    c.offering(course, "Fall 2025", "2");
    c.offering(course, "", "0");
    c.offering(course, "2026 summer", "");
    const QStringList before = terms(course->offerings());
    // Expected: later terms first, with "2026 summer" counted later than Spring 2026; sections in
    // number order, 2 before 10; the empty term and then TBD last.
    QCOMPARE(terms(InstructionHistory::sortedOfferings(*course)),
             (QStringList{"2026 summer#", "Spring 2026#", "Fall 2025#2", "Fall 2025#10", "#0", "TBD#1"}));
    // Sorting returns a new list; the course's own offerings keep their order.
    QCOMPARE(terms(course->offerings()), before);

    // Same term and section: the id text decides.
    Catalog d;
    CatalogCourse* twin = d.course("2025-2026", "VORN 5101", "A");
    CourseOffering* a = d.offering(twin, "Fall 2025", "01");
    CourseOffering* b = d.offering(twin, "Fall 2025", "01");
    // Term and section are equal, so only the ids differ; b's id text sorts first, so b leads.
    a->setId(QUuid("{BBBBBBBB-0000-0000-0000-000000000000}"));
    b->setId(QUuid("{AAAAAAAA-0000-0000-0000-000000000000}"));
    QCOMPARE(InstructionHistory::sortedOfferings(*twin), (QList<CourseOffering*>{b, a}));
}

void TestCatalogBrowsing::termWarningGroupNamesAndCredits()
{
    // Accepted: empty text, a season and a four-digit year in either order and any case, and extra
    // text after them.
    for (const char* ok : {"", "Fall 2026", "fall 2026", "2026 Fall", "Spring 2026 (online)"})
        QVERIFY2(!InstructionHistory::showsTermWarning(QString::fromUtf8(ok)), ok);
    // Warned: another season name, short years, no space between, and blanks only, although the
    // empty term is accepted.
    for (const char* bad : {"Autumn 2026", "Fall '26", "FA26", "Fall2026", "   "})
        QVERIFY2(InstructionHistory::showsTermWarning(QString::fromUtf8(bad)), bad);

    Catalog c;
    CatalogCourse* course = c.course("2025-2026", "VORN 5101", "A");
    QCOMPARE(InstructionHistory::groupNames(*course), QStringList{});
    for (const char* name : {"core", "Technical", "Core", "Technical"}) {
        auto* g = c.ctx->create<RequirementGroup>("2025-2026", QString::fromUtf8(name),
                                                  QString::fromUtf8(name), 1, 0);
        g->setCourses({course});
    }
    // Each name is listed once and sorting puts upper case before lower case, so core comes last.
    QCOMPARE(InstructionHistory::groupNames(*course), (QStringList{"Core", "Technical", "core"}));

    // Credits are printed without trailing zeros, 1.50 as 1.5, and the plural is used even for 1.
    QCOMPARE(InstructionHistory::creditsLine(Decimal(1)), QStringLiteral("1 credits"));
    QCOMPARE(InstructionHistory::creditsLine(*Decimal::fromText(u"1.50")), QStringLiteral("1.5 credits"));
}

QTEST_MAIN(TestCatalogBrowsing)
#include "tst_catalogbrowsing.moc"
