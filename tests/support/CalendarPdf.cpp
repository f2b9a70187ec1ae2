/*
 * Writes small PDF files byte by byte for tests. write turns pages of text runs into a catalog, a
 * page tree, two Helvetica font objects and one page object plus one content stream per page. It
 * hands the object bodies to assemble, which numbers them, records their byte offsets and appends
 * the cross-reference table and trailer. lockedPdf lays out its own four-object file the same way,
 * with MD5 and RC4 deriving its encryption dictionary. threeColumnCalendar lays out a registrar
 * calendar as runs and also returns the entries it placed, so a test can compare the text it
 * extracts from the PDF of those pages against them.
 */
#include "CalendarPdf.h"

#include <QCryptographicHash>
#include <QLocale>
#include <QStringList>

namespace calendarpdf {
namespace {

// WinAnsiEncoding bytes of the few characters beyond Latin-1 that calendars use.
char winAnsi(QChar c)
{
    switch (c.unicode()) {
    case 0x2013:
        return char(0x96);
    case 0x2014:
        return char(0x97);
    case 0x2018:
        return char(0x91);
    case 0x2019:
        return char(0x92);
    case 0x201C:
        return char(0x93);
    case 0x201D:
        return char(0x94);
    case 0x2022:
        return char(0x95);
    default:
        // Characters below 0x100 pass through as their Latin-1 byte. Anything else outside the
        // cases above becomes '?', so a character is replaced rather than dropped and the string
        // length is kept.
        return c.unicode() < 0x100 ? char(c.unicode()) : '?';
    }
}

QByteArray pdfString(const QString& text)
{
    // Writes a PDF literal string. The escape check runs on the byte actually written, after
    // mapping. All other bytes, line breaks included, go in unescaped.
    QByteArray out = "(";
    for (const QChar c : text) {
        const char byte = winAnsi(c);
        if (byte == '(' || byte == ')' || byte == '\\')
            out += '\\';
        out += byte;
    }
    return out + ")";
}

QByteArray number(double value)
{
    // Always two decimals in fixed notation, so 612 becomes "612.00" and 72.5 becomes "72.50".
    return QByteArray::number(value, 'f', 2);
}

} // namespace

QByteArray write(const QList<PageRuns>& pages, QSizeF pageSize)
{
    // Objects: 1 catalog, 2 page tree, 3 regular font, 4 bold font, then a page and its content each.
    QList<QByteArray> objects;
    // Object numbers are fixed by append order: four shared objects, then page i as object 5 + 2i
    // and its content as 6 + 2i. Two pages give Kids "[5 0 R 7 0 R ]" and contents 6 and 8. The
    // loop below must append in that same order.
    QByteArray kids;
    for (int i = 0; i < pages.size(); ++i)
        kids += QByteArray::number(5 + 2 * i) + " 0 R ";
    objects << "<< /Type /Catalog /Pages 2 0 R >>";
    objects << "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(pages.size()) + " >>";
    objects << "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
    objects << "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>";
    for (int i = 0; i < pages.size(); ++i) {
        QByteArray content;
        for (const Run& run : pages.at(i)) {
            // Each run gets its own BT/ET block. BT resets the text matrix, so Td places the run
            // at its absolute (x, y). F1 and F2 are the regular and bold fonts bound to objects 3
            // and 4 in the page resources.
            content += "BT /" + QByteArray(run.bold ? "F2 " : "F1 ") + number(run.size) + " Tf " +
                       number(run.x) + ' ' + number(run.y) + " Td " + pdfString(run.text) + " Tj ET\n";
        }
        objects << "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + number(pageSize.width()) + ' ' +
                       number(pageSize.height()) +
                       "] /Resources << /Font << /F1 3 0 R /F2 4 0 R >> >> /Contents " +
                       QByteArray::number(6 + 2 * i) + " 0 R >>";
        // Length counts the bytes between "stream\n" and "endstream", including the newline that
        // ends the last run.
        objects << "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content +
                       "endstream";
    }

    // The second header line is a comment of non-ASCII bytes that marks the file as binary.
    return assemble(objects, "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

QByteArray assemble(const QList<QByteArray>& objects, const QByteArray& header)
{
    QByteArray pdf = header;
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        // The offset is taken before the object is appended, because the cross-reference entry
        // must point at its "N 0 obj" line. With a 9-byte header, object 1 gets the entry
        // "0000000009 00000 n".
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The table starts at object 0, the head of the free list with generation 65535, so its count
    // and /Size are one more than the number of objects. Every entry is exactly 20 bytes,
    // including the " \n" at its end.
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    // startxref gives the byte offset of the "xref" keyword, recorded before the table was
    // written.
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n" +
           QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

namespace {

QByteArray rc4(const QByteArray& key, const QByteArray& data)
{
    // Key scheduling repeats the key cyclically, so the key must not be empty. The same call both
    // encrypts and decrypts, since the keystream is XORed onto the data.
    unsigned char s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = static_cast<unsigned char>(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + static_cast<unsigned char>(key[i % key.size()])) & 0xFF;
        std::swap(s[i], s[j]);
    }
    QByteArray out(data.size(), Qt::Uninitialized);
    // Each output byte is the input byte XORed with the next keystream byte. i and j carry state
    // across the whole buffer, so data must be passed in one call, not in pieces.
    for (qsizetype n = 0, i = 0, j = 0; n < data.size(); ++n) {
        i = (i + 1) & 0xFF;
        j = (j + s[i]) & 0xFF;
        std::swap(s[i], s[j]);
        out[n] = char(static_cast<unsigned char>(data[n]) ^ s[(s[i] + s[j]) & 0xFF]);
    }
    return out;
}

} // namespace

QByteArray lockedPdf()
{
    // A fixed 32-byte padding. padded() appends it to a password and keeps the first 32 bytes, so
    // a short password is filled out and a longer one is cut.
    const QByteArray padding =
        QByteArray::fromHex("28BF4E5E4E758A4164004E56FFFA01082E2E00B6D0683E802F0CA9FE6453697A");
    auto padded = [&](const QByteArray& password) { return QByteArray(password + padding).left(32); };
    const QByteArray fileId = QByteArray::fromHex("0123456789ABCDEF0123456789ABCDEF");
    // O: the owner key is the first 5 bytes (40 bits) of the MD5 of the padded owner password, and
    // O is the padded user password encrypted under it.
    const QByteArray ownerKey = QCryptographicHash::hash(padded("owner"), QCryptographicHash::Md5).left(5);
    const QByteArray o = rc4(ownerKey, padded("secret"));
    const qint32 permissions = -4;
    // The permissions go into the key as 4 bytes, low byte first, of their two's-complement value;
    // -4 gives FC FF FF FF. The /P written below must be the same number, or a reader derives a
    // different key.
    QByteArray p(4, 0);
    for (int i = 0; i < 4; ++i)
        p[i] = char((quint32(permissions) >> (8 * i)) & 0xFF);
    // The file key is the first 5 bytes of the MD5 of the padded user password, O, the permission
    // bytes and the first file ID. U is the padding encrypted under that key. A reader recomputes
    // U to check a password, so the file opens only with the user password.
    const QByteArray key =
        QCryptographicHash::hash(QByteArray(padded("secret") + o + p + fileId), QCryptographicHash::Md5)
            .left(5);
    const QByteArray u = rc4(key, padding);

    // The page has no contents or resources. Object 4 is the encryption dictionary, and only the
    // trailer refers to it.
    const QList<QByteArray> objects{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>",
        "<< /Filter /Standard /V 1 /R 2 /O <" + o.toHex() + "> /U <" + u.toHex() + "> /P -4 >>",
    };
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects.at(i) + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // "0 5" and /Size 5 are written out for four objects plus the free entry. Adding an object
    // means changing both.
    pdf += "xref\n0 5\n0000000000 65535 f \n";
    for (const qsizetype offset : offsets)
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    // The /ID pair repeats the file ID that the key derivation hashed; its first element must stay
    // equal to fileId.
    pdf += "trailer\n<< /Size 5 /Root 1 0 R /Encrypt 4 0 R /ID [<" + fileId.toHex() + "> <" + fileId.toHex() +
           ">] >>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

namespace {

const char* const kTitles[] = {
    "Classes begin",
    "Last day to add/drop classes without academic penalty",
    "Registration period opens for continuing students",
    "CAN: Thanksgiving \u2014 no classes, university offices closed",
    "USA: Labor Day (no classes)",
    "Withdrawal period begins for full-term courses",
    "Last day to withdraw from a course with a W grade",
    "Quellby only: Reading week",
    "Graduation application deadline for students completing their programme this term",
    "Degree conferral",
    "Final examination period",
    "Grades due from instructors by noon",
    "Winter break begins after the last examination",
    "First day of classes for the accelerated session",
    "Co-op work-term reports due to the programme office",
    "Tuition payment deadline; late fees apply after this date",
};

// Words of a title split into lines of at most `width` characters.
QStringList wrapped(const QString& title, int width)
{
    // Greedy wrapping: a word joins the current line while line, space and word fit in width. A
    // word longer than width still gets a line to itself. An empty title gives no lines. With
    // width 30, "Last day to add/drop classes" (28 characters) fills a line, because adding "
    // without" would make 36.
    QStringList lines;
    QString line;
    for (const QString& word : title.split(QLatin1Char(' '))) {
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

} // namespace

Calendar threeColumnCalendar(int pageCount, bool withFooter)
{
    // A fixed English locale keeps the month abbreviations independent of the machine's locale.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const int titleCount = int(std::size(kTitles));
    Calendar calendar;
    // The day and the serial carry across columns and pages, so entries continue from one column
    // to the next and dates keep rising through the document.
    QDate day(2025, 8, 25);
    int serial = 0;
    for (int page = 0; page < pageCount; ++page) {
        PageRuns runs;
        // The heading's years step every four pages: pages 0 to 3 read 2025–2026, and page 4 reads
        // 2026–2027.
        runs << Run{150, 752,
                    QStringLiteral("Halvern University \u2013 Academic Calendar ") +
                        QString::number(2025 + page / 4) + QStringLiteral("\u2013") +
                        QString::number(2026 + page / 4),
                    14, true};
        runs << Run{36, 734,
                    QStringLiteral("Dates are subject to change. Check with the Office of the Registrar."),
                    7};
        for (int column = 0; column < 3; ++column) {
            // Columns start at x = 18, 222 and 426, each 204 points wide. Descriptions start 60
            // points to the right of the date.
            const double left = 18 + 204 * column;
            double y = 706;
            while (true) {
                // Every third entry (serial % 3 == 1) gets a session suffix whose letter cycles by
                // serial % 4: serial 1 gives "(Session B)", and serial 4 gets no suffix because 4
                // % 3 is 1 only for 1, 4, 7…, so serial 4 gives "(Session A)".
                const QString title = QString::fromUtf8(kTitles[serial % titleCount]) +
                                      (serial % 3 == 1 ? QStringLiteral(" (Session ") +
                                                             QChar(u'A' + serial % 4) + QStringLiteral(")")
                                                       : QString());
                const QStringList lines = wrapped(title, 30);
                // Ten points per line plus a 6-point gap, so a two-line entry takes 26 points.
                const double height = 10.0 * lines.size() + 6;
                // An entry that does not fit ends the column before day or serial advance, so it
                // becomes the first entry of the next column. The footer raises the bottom limit
                // from 40 to 52 so that entries stay clear of the footer at y = 30.
                if (y - height < (withFooter ? 52 : 40))
                    break;
                runs << Run{left, y, english.toString(day, QStringLiteral("MMM d, yyyy")), 8, true};
                // The first description line shares the date's baseline; line l sits 10·l points
                // lower.
                for (int l = 0; l < lines.size(); ++l)
                    runs << Run{left + 60, y - 10.0 * l, lines.at(l), 8};
                calendar.entries << Entry{day, lines.join(QLatin1Char(' '))};
                y -= height;
                // The gap between dates cycles from 1 to 5 days by serial % 5, so serial 0 is
                // followed one day later and serial 4 five days later.
                day = day.addDays(1 + serial % 5);
                ++serial;
            }
        }
        if (withFooter)
            runs << Run{180, 30,
                        QStringLiteral("Office of the Registrar \u2022 registrar@halvern.edu \u2022 Page ") +
                            QString::number(page + 1),
                        7};
        calendar.pages << runs;
    }
    return calendar;
}

QByteArray overlappingRuns(int count)
{
    PageRuns runs;
    runs.reserve(count);
    // x varies by at most 3 points (72 to 75) and y by at most 2 (698 to 700), so every run lands
    // on the same spot. The text repeats every 97 runs, and each run uses the default 8-point
    // regular font on one Letter page.
    for (int i = 0; i < count; ++i)
        runs.append(Run{72 + (i % 7) * 0.5, 700 - (i % 5) * 0.5, QStringLiteral("Overlap %1").arg(i % 97)});
    return write({runs});
}

} // namespace calendarpdf
