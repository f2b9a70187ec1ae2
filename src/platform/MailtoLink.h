#pragma once

// mailto: links built so that no text put into them can change the link's structure.
//
// Addresses keep only the unreserved characters (A-Z a-z 0-9 - . _ ~) and "@" as they are; every
// other byte of their UTF-8 form is percent-encoded, so a stored address such as
// "a@b.c?cc=x@y.z" stays one address and cannot start a query, add a recipient or a body.
// Header values (subject, body, bcc) are percent-encoded fully: only unreserved characters stay.
// Several addresses in one header are joined with a literal ",".

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <utility>

namespace MailtoLink {

// One address, encoded for the address part or a header value of a mailto link.
QByteArray encodeAddress(const QString& address);
// A header value, encoded fully.
QByteArray encodeValue(const QString& value);

// mailto:<to, joined with ",">?<name>=<value>&… with each header in the given order. Addresses in
// `to` and in a "to", "cc" or "bcc" header given as a list are encoded with encodeAddress().
struct Header {
    QString name;
    QStringList addresses; // for recipient headers; joined with ","
    QString value;         // for any other header
};
QUrl build(const QStringList& to, const QList<Header>& headers = {});

// mailto:<address> for a single recipient (the student's and the partner contact's e-mail action).
QUrl forAddress(const QString& address);

} // namespace MailtoLink
