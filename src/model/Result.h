#pragma once

// Result<T, E>: a value or an error, returned across module borders instead of exceptions.
// E is usually a module's error type (an enum-like struct whose text() is the exact message
// shown to the user); QString serves where the error is only a text.
//
//   Result<int, ParseError> r = parse(s);
//   if (!r) return r.error();
//   use(*r);

#include <QString>

#include <utility>
#include <variant>

template<typename E> struct Failure {
    E error;
};
template<typename E> Failure(E) -> Failure<E>;

// Wraps an error so that it converts into any Result<T, E>.
template<typename E> Failure<std::decay_t<E>> fail(E&& error)
{
    return {std::forward<E>(error)};
}

template<typename T, typename E = QString> class [[nodiscard]] Result {
public:
    Result(T value)
        : m_data(std::in_place_index<0>, std::move(value))
    {}
    template<typename F>
    Result(Failure<F> failure)
        : m_data(std::in_place_index<1>, E(std::move(failure.error)))
    {}

    bool ok() const { return m_data.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(m_data); }
    const T& value() const& { return std::get<0>(m_data); }
    T&& value() && { return std::get<0>(std::move(m_data)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    const E& error() const { return std::get<1>(m_data); }

private:
    std::variant<T, E> m_data;
};

template<typename E> class [[nodiscard]] Result<void, E> {
public:
    Result() = default;
    template<typename F>
    Result(Failure<F> failure)
        : m_error(E(std::move(failure.error)))
        , m_failed(true)
    {}

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const E& error() const { return m_error; }

private:
    E m_error{};
    bool m_failed = false;
};
