#pragma once

#include <QHash>
#include <QUuid>

// Navigation value that opens one student in place inside a StackedSection. Equal and hashed
// by the student's id.
struct StudentRoute {
    QUuid id;

    friend bool operator==(const StudentRoute&, const StudentRoute&) = default;
};

inline size_t qHash(const StudentRoute& route, size_t seed = 0)
{
    return qHash(route.id, seed);
}
