#pragma once

// Decimal: an exact base-ten number for credits, GPA and every other decimal the caseload keeps.
// Never a binary floating-point value inside: 0.1 + 0.2 is exactly 0.3.
//
// A value is sign × coefficient × 10^exponent with a coefficient of at most 34 significant
// digits, always kept without trailing zeros, so 3, 3.0 and 3.00 are one and the same value
// (equal, same hash, same text "3").
//
// Text:
//   Decimal::fromText(t)         the whole of t must be a number: an optional "+" or "-", then digits
//                                with an optional "." and further digits, or "." and digits; then an
//                                optional exponent ("e" or "E", an optional sign, digits). ASCII digits
//                                only, no grouping, no blanks (callers trim where their rule says so).
//   Decimal::fromExactText(t)    as fromText, but none for a number that would be rounded (more
//                                than 34 significant digits): what a decimal stored as its plain
//                                text must be to read back as the same number.
//   Decimal::fromLeadingText(t)  the longest number of that shape at the start of t; the rest is
//                                ignored ("3 credits" reads 3); none when t does not start with one.
//   decimalText(d)               "-", the integer digits and, when there is a fraction, "." and its
//                                digits: no grouping, no exponent, no trailing zeros ("3", "3.5",
//                                "-0.25", "1234.5"); the empty text for none.
// Texts with more than 34 significant digits are rounded to 34 (half away from zero). A nonzero
// number with a digit beyond 10^160 or whose last nonzero digit lies below 10^-160 is refused, so
// that its plain text stays short; zero is always accepted.
//
// Arithmetic: +, - and * are exact while the result fits 34 significant digits and are otherwise
// rounded to 34 digits, half away from zero. dividedBy() rounds a quotient that does not terminate
// (1/3) the same way and gives none for a zero divisor.

#include <QHashFunctions>
#include <QString>
#include <QStringView>

#include <compare>
#include <concepts>
#include <optional>

class Decimal {
public:
    __extension__ typedef unsigned __int128 Coefficient;

    // Zero.
    constexpr Decimal() = default;
    // Exact conversion from any integer type (bool excluded). There is deliberately no conversion
    // from floating point.
    template<std::integral I>
    requires(!std::same_as<I, bool> && sizeof(I) <= 8) constexpr Decimal(I value)
    {
        if constexpr (std::is_signed_v<I>) {
            m_negative = value < 0;
            m_coefficient = m_negative ? Coefficient(0) - Coefficient(static_cast<long long>(value))
                                       : Coefficient(static_cast<long long>(value));
        } else {
            m_coefficient = Coefficient(static_cast<unsigned long long>(value));
        }
        normalize();
    }
    Decimal(double) = delete;
    Decimal(float) = delete;

    static std::optional<Decimal> fromText(QStringView text);
    static std::optional<Decimal> fromExactText(QStringView text);
    // On success, *length (when given) receives the number of code units read.
    static std::optional<Decimal> fromLeadingText(QStringView text, qsizetype* length = nullptr);

    bool isZero() const { return m_coefficient == 0; }
    bool isNegative() const { return m_negative; }

    Decimal operator-() const;
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b) { return a + (-b); }
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    Decimal& operator+=(const Decimal& other) { return *this = *this + other; }
    Decimal& operator-=(const Decimal& other) { return *this = *this - other; }
    Decimal& operator*=(const Decimal& other) { return *this = *this * other; }
    // The quotient rounded to 34 significant digits; none when divisor is zero.
    std::optional<Decimal> dividedBy(const Decimal& divisor) const;

    friend bool operator==(const Decimal& a, const Decimal& b) = default;
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

    // For drawing (charts, progress) only; never compute with it.
    double toDouble() const;

    friend size_t qHash(const Decimal& value, size_t seed = 0) noexcept
    {
        return qHashMulti(seed, value.m_negative, value.m_exponent, quint64(value.m_coefficient),
                          quint64(value.m_coefficient >> 64));
    }

    static constexpr int maxDigits = 34;

private:
    friend class DecimalAccess;
    constexpr void normalize()
    {
        if (m_coefficient == 0) {
            m_negative = false;
            m_exponent = 0;
            return;
        }
        while (m_coefficient % 10 == 0) {
            m_coefficient /= 10;
            ++m_exponent;
        }
    }

    Coefficient m_coefficient = 0;
    int m_exponent = 0;
    bool m_negative = false;
};

// The plain text of a decimal (see above); never fails.
QString decimalText(const Decimal& value);
// The plain text of a present decimal; the empty text for none.
QString decimalText(const std::optional<Decimal>& value);

// Readable failure output in QCOMPARE.
char* toString(const Decimal& value);
