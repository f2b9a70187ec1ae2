#include "model/Decimal.h"

#include <QByteArray>
#include <QVarLengthArray>

#include <array>

// Intermediate results (aligned sums, full products, scaled dividends) need up to 71 decimal
// digits, so they are worked out exactly in a small fixed 256-bit unsigned integer and rounded
// once, at the end, to the coefficient's 34 digits.

class DecimalAccess {
public:
    static Decimal make(bool negative, Decimal::Coefficient coefficient, qint64 exponent)
    {
        Decimal d;
        d.m_negative = negative;
        d.m_coefficient = coefficient;
        d.m_exponent = int(exponent);
        d.normalize();
        return d;
    }
    static Decimal::Coefficient coefficient(const Decimal& d) { return d.m_coefficient; }
    static int exponent(const Decimal& d) { return d.m_exponent; }
};

namespace {

using u128 = Decimal::Coefficient;
constexpr int P = Decimal::maxDigits;
constexpr qint64 maxDigitPosition = 160;

struct U256 {
    std::array<quint64, 4> w{};
    friend bool operator==(const U256&, const U256&) = default;
};

U256 fromU128(u128 v)
{
    U256 r;
    r.w[0] = quint64(v);
    r.w[1] = quint64(v >> 64);
    return r;
}

u128 toU128(const U256& a)
{
    return (u128(a.w[1]) << 64) | a.w[0];
}

int compare(const U256& a, const U256& b)
{
    for (int i = 3; i >= 0; --i) {
        if (a.w[i] != b.w[i])
            return a.w[i] < b.w[i] ? -1 : 1;
    }
    return 0;
}

U256 add(const U256& a, const U256& b)
{
    U256 r;
    u128 carry = 0;
    for (int i = 0; i < 4; ++i) {
        const u128 t = u128(a.w[i]) + b.w[i] + carry;
        r.w[i] = quint64(t);
        carry = t >> 64;
    }
    return r;
}

// a - b, for a >= b.
U256 subtract(const U256& a, const U256& b)
{
    U256 r;
    quint64 borrow = 0;
    for (int i = 0; i < 4; ++i) {
        const quint64 x = a.w[i] - b.w[i];
        const quint64 y = x - borrow;
        borrow = (a.w[i] < b.w[i] || x < borrow) ? 1 : 0;
        r.w[i] = y;
    }
    return r;
}

U256 multiplySmall(const U256& a, quint64 m)
{
    U256 r;
    u128 carry = 0;
    for (int i = 0; i < 4; ++i) {
        const u128 t = u128(a.w[i]) * m + carry;
        r.w[i] = quint64(t);
        carry = t >> 64;
    }
    return r;
}

U256 divideSmall(const U256& a, quint64 d, quint64* remainder)
{
    U256 q;
    u128 r = 0;
    for (int i = 3; i >= 0; --i) {
        const u128 cur = (r << 64) | a.w[i];
        q.w[i] = quint64(cur / d);
        r = cur % d;
    }
    *remainder = quint64(r);
    return q;
}

U256 multiply(u128 a, u128 b)
{
    const quint64 x[2] = {quint64(a), quint64(a >> 64)};
    const quint64 y[2] = {quint64(b), quint64(b >> 64)};
    U256 r;
    for (int i = 0; i < 2; ++i) {
        u128 carry = 0;
        for (int j = 0; j < 2; ++j) {
            const u128 t = u128(x[i]) * y[j] + r.w[i + j] + carry;
            r.w[i + j] = quint64(t);
            carry = t >> 64;
        }
        r.w[i + 2] = quint64(carry);
    }
    return r;
}

// Long division by a divisor below 2^126 (every coefficient is below 10^34 < 2^113).
U256 divide(const U256& n, u128 d)
{
    U256 q;
    u128 r = 0;
    for (int bit = 255; bit >= 0; --bit) {
        r = (r << 1) | ((n.w[bit / 64] >> (bit % 64)) & 1);
        if (r >= d) {
            r -= d;
            q.w[bit / 64] |= quint64(1) << (bit % 64);
        }
    }
    return q;
}

constexpr quint64 tenToThe19 = 10'000'000'000'000'000'000ULL;

quint64 smallPowerOfTen(int k)
{
    quint64 p = 1;
    while (k-- > 0)
        p *= 10;
    return p;
}

U256 multiplyByPowerOfTen(U256 a, qint64 k)
{
    for (; k >= 19; k -= 19)
        a = multiplySmall(a, tenToThe19);
    return k > 0 ? multiplySmall(a, smallPowerOfTen(int(k))) : a;
}

// a / 10^k, truncated; *inexact tells whether a nonzero remainder was dropped.
U256 divideByPowerOfTen(U256 a, qint64 k, bool* inexact)
{
    quint64 rem = 0;
    for (; k >= 19; k -= 19) {
        a = divideSmall(a, tenToThe19, &rem);
        *inexact = *inexact || rem != 0;
    }
    if (k > 0) {
        a = divideSmall(a, smallPowerOfTen(int(k)), &rem);
        *inexact = *inexact || rem != 0;
    }
    return a;
}

int digitCount(U256 a)
{
    int n = 0;
    quint64 rem = 0;
    while (a != U256{}) {
        a = divideSmall(a, 10, &rem);
        ++n;
    }
    return n;
}

int digitCount(u128 a)
{
    int n = 0;
    for (; a != 0; a /= 10)
        ++n;
    return n;
}

// sign × magnitude × 10^exponent, rounded to P significant digits, half away from zero. The
// rounding looks only at the first dropped digit, which is exact as long as any part of the true
// value below the magnitude's last digit is a non-negative fraction of one unit.
Decimal rounded(bool negative, const U256& magnitude, qint64 exponent)
{
    const int digits = digitCount(magnitude);
    if (digits <= P)
        return DecimalAccess::make(negative, toU128(magnitude), exponent);
    const int drop = digits - P;
    bool ignored = false;
    U256 q = divideByPowerOfTen(magnitude, drop - 1, &ignored);
    quint64 firstDropped = 0;
    q = divideSmall(q, 10, &firstDropped);
    if (firstDropped >= 5)
        q = add(q, fromU128(1));
    // A carry to 10^P is still representable: normalisation strips its zeros.
    return DecimalAccess::make(negative, toU128(q), exponent + drop);
}

bool isAsciiDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Reads the longest number at the start of text; the length read is 0 when there is none.
struct Scanned {
    qsizetype length = 0;
    std::optional<Decimal> value;
    bool rounded = false; // the number has more significant digits than a Decimal keeps
};

Scanned scanNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    QVarLengthArray<char, 64> significant; // digits after any leading zeros
    qint64 fractionDigits = 0;
    qsizetype mantissaDigits = 0;
    auto takeDigit = [&](QChar c, bool inFraction) {
        ++mantissaDigits;
        if (inFraction)
            ++fractionDigits;
        if (significant.isEmpty() && c == u'0')
            return;
        significant.append(char(c.unicode() - u'0'));
    };
    while (i < n && isAsciiDigit(text[i]))
        takeDigit(text[i++], false);
    if (i < n && text[i] == u'.') {
        qsizetype j = i + 1;
        while (j < n && isAsciiDigit(text[j]))
            takeDigit(text[j++], true);
        if (mantissaDigits == 0)
            return {}; // "." alone is no number
        i = j;
    }
    if (mantissaDigits == 0)
        return {};

    qint64 exponent = 0;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        qsizetype j = i + 1;
        bool exponentNegative = false;
        if (j < n && (text[j] == u'+' || text[j] == u'-')) {
            exponentNegative = text[j] == u'-';
            ++j;
        }
        if (j < n && isAsciiDigit(text[j])) {
            while (j < n && isAsciiDigit(text[j])) {
                // Saturate: anything this large is refused by the range check below.
                exponent = std::min<qint64>(exponent * 10 + (text[j].unicode() - u'0'), 1'000'000'000);
                ++j;
            }
            if (exponentNegative)
                exponent = -exponent;
            i = j;
        } // else the "e" is not part of the number
    }
    exponent -= fractionDigits;

    Scanned result;
    result.length = i;
    if (significant.isEmpty()) {
        result.value = Decimal();
        return result;
    }
    qsizetype needed = significant.size();
    while (significant[needed - 1] == 0)
        --needed;
    result.rounded = needed > P;
    // Keep P digits plus one to round on.
    const qsizetype kept = std::min<qsizetype>(significant.size(), P + 1);
    U256 magnitude;
    for (qsizetype k = 0; k < kept; ++k)
        magnitude = add(multiplySmall(magnitude, 10), fromU128(u128(significant[k])));
    exponent += significant.size() - kept;
    const Decimal value = rounded(negative, magnitude, exponent);
    const qint64 e = DecimalAccess::exponent(value);
    if (e < -maxDigitPosition || e + digitCount(DecimalAccess::coefficient(value)) - 1 > maxDigitPosition)
        return {};
    result.value = value;
    return result;
}

// |a| compared with |b|.
std::strong_ordering compareMagnitudes(const Decimal& a, const Decimal& b)
{
    const u128 ca = DecimalAccess::coefficient(a);
    const u128 cb = DecimalAccess::coefficient(b);
    if (ca == 0 || cb == 0)
        return (ca != 0) <=> (cb != 0);
    const qint64 ea = DecimalAccess::exponent(a);
    const qint64 eb = DecimalAccess::exponent(b);
    const qint64 topA = ea + digitCount(ca);
    const qint64 topB = eb + digitCount(cb);
    if (topA != topB)
        return topA <=> topB;
    // Same leading position: the exponents differ by fewer than P, so both align exactly.
    const qint64 e = std::min(ea, eb);
    const int c =
        compare(multiplyByPowerOfTen(fromU128(ca), ea - e), multiplyByPowerOfTen(fromU128(cb), eb - e));
    return c <=> 0;
}

} // namespace

std::optional<Decimal> Decimal::fromText(QStringView text)
{
    const Scanned s = scanNumber(text);
    if (!s.value || s.length != text.size())
        return std::nullopt;
    return s.value;
}

std::optional<Decimal> Decimal::fromExactText(QStringView text)
{
    const Scanned s = scanNumber(text);
    if (!s.value || s.rounded || s.length != text.size())
        return std::nullopt;
    return s.value;
}

std::optional<Decimal> Decimal::fromLeadingText(QStringView text, qsizetype* length)
{
    const Scanned s = scanNumber(text);
    if (s.value && length)
        *length = s.length;
    return s.value;
}

Decimal Decimal::operator-() const
{
    Decimal d = *this;
    d.m_negative = !m_negative && m_coefficient != 0;
    return d;
}

Decimal operator+(const Decimal& a, const Decimal& b)
{
    if (a.isZero())
        return b;
    if (b.isZero())
        return a;
    const bool aHigher = a.m_exponent >= b.m_exponent;
    const Decimal& hi = aHigher ? a : b;
    const Decimal& lo = aHigher ? b : a;
    const qint64 gap = qint64(hi.m_exponent) - lo.m_exponent;

    // Guard digits: when the exponents are far apart, the smaller operand is cut off this many
    // digits below the larger operand's last digit, which still leaves the first digit that the
    // final rounding drops exact.
    constexpr qint64 guard = P + 3;
    U256 hiM;
    U256 loM;
    qint64 exponent = 0;
    bool cutOff = false;
    if (gap <= guard) {
        exponent = lo.m_exponent;
        hiM = multiplyByPowerOfTen(fromU128(hi.m_coefficient), gap);
        loM = fromU128(lo.m_coefficient);
    } else {
        exponent = hi.m_exponent - guard;
        hiM = multiplyByPowerOfTen(fromU128(hi.m_coefficient), guard);
        const qint64 shift = exponent - lo.m_exponent;
        if (shift > 2 * P) {
            cutOff = true; // loM stays zero
        } else {
            loM = divideByPowerOfTen(fromU128(lo.m_coefficient), shift, &cutOff);
        }
    }
    if (hi.m_negative == lo.m_negative)
        return rounded(hi.m_negative, add(hiM, loM), exponent);

    const int c = compare(hiM, loM);
    if (c == 0 && !cutOff)
        return Decimal();
    if (c > 0 || cutOff) {
        // With a cut-off part the larger operand dominates by far; taking one unit off and
        // leaving a positive fraction keeps the rounding exact.
        U256 difference = subtract(hiM, loM);
        if (cutOff)
            difference = subtract(difference, fromU128(1));
        return rounded(hi.m_negative, difference, exponent);
    }
    return rounded(lo.m_negative, subtract(loM, hiM), exponent);
}

Decimal operator*(const Decimal& a, const Decimal& b)
{
    if (a.isZero() || b.isZero())
        return Decimal();
    return rounded(a.m_negative != b.m_negative, multiply(a.m_coefficient, b.m_coefficient),
                   qint64(a.m_exponent) + b.m_exponent);
}

std::optional<Decimal> Decimal::dividedBy(const Decimal& divisor) const
{
    if (divisor.isZero())
        return std::nullopt;
    if (isZero())
        return Decimal();
    // Scale the dividend so that the truncated quotient has P + 1 or P + 2 digits; the rounding
    // then drops at least one known digit, and the remainder is a fraction below that.
    const qint64 scale = P + 1 + digitCount(divisor.m_coefficient) - digitCount(m_coefficient);
    const U256 quotient = divide(multiplyByPowerOfTen(fromU128(m_coefficient), scale), divisor.m_coefficient);
    return rounded(m_negative != divisor.m_negative, quotient,
                   qint64(m_exponent) - scale - divisor.m_exponent);
}

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b)
{
    if (a.m_negative != b.m_negative)
        return a.m_negative ? std::strong_ordering::less : std::strong_ordering::greater;
    const std::strong_ordering m = compareMagnitudes(a, b);
    return a.m_negative ? 0 <=> m : m;
}

double Decimal::toDouble() const
{
    return decimalText(*this).toDouble();
}

QString decimalText(const Decimal& value)
{
    u128 c = DecimalAccess::coefficient(value);
    const int exponent = DecimalAccess::exponent(value);
    QString digits;
    do {
        digits.prepend(QChar(u'0' + int(c % 10)));
        c /= 10;
    } while (c != 0);

    QString text;
    if (value.isNegative())
        text += u'-';
    if (exponent >= 0) {
        text += digits;
        if (!value.isZero())
            text += QString(exponent, u'0');
        return text;
    }
    const qsizetype point = digits.size() + exponent;
    if (point > 0) {
        text += QStringView(digits).left(point);
        text += u'.';
        text += QStringView(digits).mid(point);
    } else {
        text += QStringLiteral("0.");
        text += QString(-point, u'0');
        text += digits;
    }
    return text;
}

QString decimalText(const std::optional<Decimal>& value)
{
    return value ? decimalText(*value) : QString();
}

char* toString(const Decimal& value)
{
    return qstrdup(decimalText(value).toUtf8().constData());
}
