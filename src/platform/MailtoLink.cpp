/*
 * Percent-encodes addresses and header values byte by byte over their UTF-8 form and assembles
 * them into a strictly parsed mailto URL. encodeAddress and encodeValue differ only in whether "@"
 * stays literal.
 */
#include "platform/MailtoLink.h"

namespace MailtoLink {

namespace {

// Bytes at or above 0x80 fall outside every range, so they are always encoded.
bool isUnreserved(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

QByteArray encode(const QString& text, bool keepAt)
{
    static constexpr char hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    // Each byte grows to at most three ("%XX"), so one reservation covers the worst case.
    out.reserve(utf8.size() * 3);
    for (const char c : utf8) {
        if (isUnreserved(c) || (keepAt && c == '@')) {
            out.append(c);
        } else {
            // The cast comes first so the shift and mask see 0 to 255; for example, '?' (0x3F)
            // becomes "%3F".
            const auto byte = static_cast<unsigned char>(c);
            out.append('%');
            out.append(hex[byte >> 4]);
            out.append(hex[byte & 0xF]);
        }
    }
    return out;
}

QByteArray joinAddresses(const QStringList& addresses)
{
    QByteArray out;
    for (const QString& address : addresses) {
        if (!out.isEmpty())
            out.append(',');
        out.append(encodeAddress(address));
    }
    return out;
}

} // namespace

QByteArray encodeAddress(const QString& address)
{
    return encode(address, true);
}

QByteArray encodeValue(const QString& value)
{
    return encode(value, false);
}

QUrl build(const QStringList& to, const QList<Header>& headers)
{
    QByteArray link = "mailto:" + joinAddresses(to);
    // The first header follows "?", and every later one follows "&".
    char separator = '?';
    for (const Header& header : headers) {
        link.append(separator);
        separator = '&';
        link.append(encodeValue(header.name));
        link.append('=');
        link.append(header.addresses.isEmpty() ? encodeValue(header.value) : joinAddresses(header.addresses));
    }
    return QUrl::fromEncoded(link, QUrl::StrictMode);
}

QUrl forAddress(const QString& address)
{
    return build({address});
}

} // namespace MailtoLink
