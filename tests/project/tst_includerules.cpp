// The source tree is read as floors: src/app/ (composition) on top, the subsystems below it, the shell
// state below them, and model/, ui/ and platform/ at the ground. Includes point down only. This test
// reads every #include of src/ and names each file and include that breaks the rule.

#include "SourceScan.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One quoted include found in a file under src/, reduced to the two top folders that the floor
// rules compare.
struct Include {
    QString file;   // path below src/, e.g. "students/views/StudentsView.cpp"
    QString folder; // the file's top folder under src/ ("main" for src/main.cpp)
    QString target; // the top folder the include names, e.g. "app"
    QString text;   // the include as written
};

// The ground floor; isSubsystem excludes these folders along with app, main and shell.
const QSet<QString> kGround = {QStringLiteral("model"), QStringLiteral("ui"), QStringLiteral("platform")};

// What each low floor may include besides itself.
const QHash<QString, QSet<QString>> kAllowedBelow = {
    {QStringLiteral("model"), {}},
    {QStringLiteral("platform"), {QStringLiteral("model")}},
    {QStringLiteral("ui"), {QStringLiteral("model"), QStringLiteral("platform")}},
    {QStringLiteral("shell"), {QStringLiteral("model"), QStringLiteral("platform")}},
};

QList<Include> readIncludes(const QString& srcRoot)
{
    // Matches only quoted includes whose path starts with lowercase letters and a slash, e.g.
    // "model/R.h". Spaces are allowed before and after the #, and MultilineOption lets ^ match at
    // every line. Angle-bracket includes and includes without a folder are not matched.
    static const QRegularExpression pattern(QStringLiteral(R"re(^\s*#\s*include\s*"(([a-z]+)/[^"]*)")re"),
                                            QRegularExpression::MultilineOption);
    QList<Include> includes;
    forEachSourceFile(srcRoot, [&](const QString& relative, const QString& text, bool) {
        // A file directly in src/ has no slash and gets the folder name main.
        const QString folder = relative.contains(QLatin1Char('/')) ? relative.section(QLatin1Char('/'), 0, 0)
                                                                   : QStringLiteral("main");
        for (auto match = pattern.globalMatch(text); match.hasNext();) {
            const auto m = match.next();
            includes.append({relative, folder, m.captured(2), m.captured(1)});
        }
    });
    // Sorting by file and then by include text fixes the order of the messages. It also decides
    // which include is recorded first for each subsystem edge.
    std::sort(includes.begin(), includes.end(), [](const Include& a, const Include& b) {
        return a.file < b.file || (a.file == b.file && a.text < b.text);
    });
    return includes;
}

bool isSubsystem(const QString& folder)
{
    // Any other top folder counts as a subsystem, so a new folder falls under the circle check
    // without being listed.
    return folder != QLatin1String("app") && folder != QLatin1String("main") &&
           folder != QLatin1String("shell") && !kGround.contains(folder);
}

// Every include that points up a floor or closes a circle between subsystems, one line each.
QStringList violations(const QString& srcRoot)
{
    const QList<Include> includes = readIncludes(srcRoot);
    QStringList out;
    QHash<QString, QHash<QString, Include>> edges; // subsystem -> subsystem it uses -> first include
    for (const Include& inc : includes) {
        // Includes within the same folder, and all includes from app or from src/main.cpp, are
        // never faults.
        if (inc.folder == inc.target || inc.folder == QLatin1String("app") ||
            inc.folder == QLatin1String("main"))
            continue;
        const QString line = QStringLiteral("src/%1 includes \"%2\"").arg(inc.file, inc.text);
        // An include of app from anywhere else is reported before the per-floor rules are looked
        // at.
        if (inc.target == QLatin1String("app")) {
            out << line + QStringLiteral(": only src/app/ includes from src/app/");
        } else if (kAllowedBelow.contains(inc.folder)) {
            if (!kAllowedBelow.value(inc.folder).contains(inc.target))
                out << line + QStringLiteral(": src/%1/ may include only %2").arg(inc.folder, [&] {
                    QStringList allowed = kAllowedBelow.value(inc.folder).values();
                    allowed << inc.folder;
                    allowed.sort();
                    return allowed.join(QStringLiteral(", "));
                }());
        } else if (isSubsystem(inc.target)) {
            // The dashboard is reported directly and kept out of the edge graph, so it never shows
            // up in a circle.
            if (inc.target == QLatin1String("dashboard"))
                out << line + QStringLiteral(": nothing uses the dashboard");
            else if (!edges[inc.folder].contains(inc.target))
                edges[inc.folder].insert(inc.target, inc);
        }
    }

    // A subsystem edge a -> b is in a circle when a can be reached again from b.
    const auto reaches = [&](const QString& from, const QString& to) {
        // Depth-first search with an explicit stack; seen keeps it from looping forever on the
        // very circles it looks for.
        QSet<QString> seen;
        QStringList stack{from};
        while (!stack.isEmpty()) {
            const QString at = stack.takeLast();
            if (at == to)
                return true;
            if (seen.contains(at))
                continue;
            seen.insert(at);
            stack << edges.value(at).keys();
        }
        return false;
    };
    QStringList circles;
    for (auto from = edges.cbegin(); from != edges.cend(); ++from) {
        for (auto to = from->cbegin(); to != from->cend(); ++to) {
            // Every edge on a circle is reported, so two subsystems that use each other give two
            // lines, one from each side.
            if (reaches(to.key(), from.key()))
                circles << QStringLiteral("src/%1 includes \"%2\": %3 and %4 use each other (a circle)")
                               .arg(to->file, to->text, from.key(), to.key());
        }
    }
    // The hash gives no stable order, so the circle lines are sorted on their own and placed after
    // the floor faults.
    circles.sort();
    return out + circles;
}

void writeFile(const QString& root, const QString& relative, const QByteArray& text)
{
    const QString path = root + QLatin1Char('/') + relative;
    // Missing parent folders are created, so a test tree can be built from relative paths alone.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

class TestIncludeRules : public QObject {
    Q_OBJECT

private slots:
    void sourceTreeIncludesPointDown()
    {
        // ORVANE_SOURCE_DIR must be a string literal, because it is joined to "/src" by literal
        // concatenation.
        const QStringList found = violations(QStringLiteral(ORVANE_SOURCE_DIR "/src"));
        // The leading newline puts the first violation on a line of its own in the failure
        // message.
        QVERIFY2(found.isEmpty(), qPrintable(QStringLiteral("\n") + found.join(QLatin1Char('\n'))));
    }

    // The checker itself, on a small tree with one fault of each kind.
    void checkerNamesEachFaultyInclude()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        // main.cpp including app, and app/Wiring.cpp including anything, are both allowed, so
        // neither appears in the expected list.
        writeFile(root, QStringLiteral("main.cpp"), "#include \"app/views/MyApp.h\"\n");
        writeFile(root, QStringLiteral("app/Wiring.cpp"),
                  "#include \"students/A.h\"\n#include \"shell/S.h\"\n");
        writeFile(root, QStringLiteral("platform/Feed.cpp"),
                  "#include \"shell/AppSettings.h\"\n#include \"model/R.h\"\n");
        writeFile(root, QStringLiteral("ui/Card.cpp"), "#include \"students/StudentPhoto.h\"\n");
        // Spaces around the # still match the include pattern, so this include of app is caught.
        writeFile(root, QStringLiteral("shell/Nav.cpp"), "  #  include \"app/Old.h\"\n");
        // The angle-bracket include is not read; students and interactions include each other,
        // which forms the circle.
        writeFile(root, QStringLiteral("students/A.cpp"),
                  "#include \"interactions/B.h\"\n#include <QString>\n");
        writeFile(root, QStringLiteral("interactions/B.cpp"), "#include \"students/views/A.h\"\n");
        // matters uses students with no way back, so that include passes and only the dashboard
        // include is reported.
        writeFile(root, QStringLiteral("matters/C.cpp"),
                  "#include \"dashboard/D.h\"\n#include \"students/A.h\"\n");
        // Floor faults come first, in file order, and the circle lines follow, sorted as text.
        QCOMPARE(
            violations(root),
            QStringList({
                QStringLiteral("src/matters/C.cpp includes \"dashboard/D.h\": nothing uses the dashboard"),
                QStringLiteral("src/platform/Feed.cpp includes \"shell/AppSettings.h\": src/platform/ may "
                               "include only model, platform"),
                QStringLiteral(
                    "src/shell/Nav.cpp includes \"app/Old.h\": only src/app/ includes from src/app/"),
                QStringLiteral(
                    "src/ui/Card.cpp includes \"students/StudentPhoto.h\": src/ui/ may include only "
                    "model, platform, ui"),
                QStringLiteral("src/interactions/B.cpp includes \"students/views/A.h\": interactions and "
                               "students use each other (a circle)"),
                QStringLiteral("src/students/A.cpp includes \"interactions/B.h\": students and interactions "
                               "use each other (a circle)"),
            }));
    }
};

QTEST_GUILESS_MAIN(TestIncludeRules)
#include "tst_includerules.moc"
